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

std::span<const FixedText> ConverterTexts();

// Sets every text of the table on the window's controls (and menu items) in the given language.
void ApplyTexts(QWidget *window, std::span<const FixedText> texts, Language language);

}  // namespace vemo
