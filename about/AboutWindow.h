// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: who made the program, its version, and a pointer to the read-me file.
#pragma once

#include "ui/Form.h"

class QPushButton;

namespace vemo {

class AutoSizeLabel;
class LinkText;

// The developer line in each interface language.
inline constexpr const char *kDeveloperRussian = "Команда Vemo3";
inline constexpr const char *kDeveloperEnglish = "Команда Vemo3 (Komanda Vemo3)";

class AboutWindow : public Form {
public:
    using Form::Form;

    void Build() override;
    void ApplyFixedTexts(Language language) override;

    LinkText *stxTop = nullptr;
    AutoSizeLabel *Label1 = nullptr;
    AutoSizeLabel *Label4 = nullptr;
    AutoSizeLabel *Label2 = nullptr;
    AutoSizeLabel *Label3 = nullptr;
    AutoSizeLabel *Label5 = nullptr;
    QPushButton *Button1 = nullptr;

    void ChangeFocus();   // the link tells where the detailed description is
    void ReturnToMein();  // back to the converter

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Keeps the designed client area, grown where a control reaches past it.
    void FitToControls();
};

}  // namespace vemo
