// SPDX-License-Identifier: GPL-3.0-or-later
// The two interface languages, and each window's fixed texts in both of them as a table that reads
// line by line against the window's design. Applying a table never looks at what a control
// currently shows.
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

// Sets every text of the table on the window's controls (and menu items) in the given language.
void ApplyTexts(QWidget *window, std::span<const FixedText> texts, Language language);

}  // namespace vemo
