// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed texts of the windows in both interface languages, as tables that read line by line
// against the windows' designs. Applying a table never looks at what a control currently shows.
#pragma once

#include <span>

class QWidget;

namespace vemo {

enum class Language { Russian, English };

struct FixedText {
    const char *control;  // object name; nullptr is the window's own caption
    const char *russian;
    const char *english;
    bool toolTip = false;  // the text is the control's tooltip, not its caption
};

std::span<const FixedText> SettingsTexts();
std::span<const FixedText> ConverterTexts();
std::span<const FixedText> AboutTexts();
std::span<const FixedText> HelpTexts();

// Sets every text of the table on the window's controls (and menu items) in the given language.
void ApplyTexts(QWidget *window, std::span<const FixedText> texts, Language language);

// On a language switch, gives the converter's checked mode its prompt (text and position) and
// captions in the new language; these differ in places from what the mode buttons themselves set.
// Does nothing when no mode is checked.
void RelabelCheckedMode(QWidget *converter, Language language);

}  // namespace vemo
