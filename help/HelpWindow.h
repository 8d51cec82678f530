// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: shows the help text or the version history, both delivered beside the program.
#pragma once

#include "ui/Form.h"

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

class HelpWindow : public Form {
public:
    using Form::Form;

    void Build() override;
    void ApplyFixedTexts(Language language) override;

    QRadioButton *RPom = nullptr;
    QRadioButton *Rist = nullptr;
    QPlainTextEdit *textwqw = nullptr;
    QPushButton *ok1 = nullptr;

    // Opens the help: selects the help text, then shows the window with the text of ReadMe.vemo.
    // The converter's help image and the help radio button both come here.
    void ShowHelp();

    void RPomClick();  // help text
    void RistClick();  // version history from L2r3.vemo
    void ok1Click();   // back to the converter

private:
    void ClearText();
    // Appends the lines of a text file; a file that cannot be read is reported in a box.
    void AppendFile(const char *fileName);
    void AppendLines(const char *fileName);

    int lineCount_ = 1;  // the text holds one empty line when built
};

}  // namespace vemo
