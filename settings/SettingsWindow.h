// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window: background colour, interface language and the two result options. Its
// creation handler loads the stored settings at start by selecting the window's own buttons,
// whose handlers do the work.
#pragma once

#include "ui/Form.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vemo {

class SettingsWindow : public Form {
public:
    // The colour and the language reach `converter`, `about` and `help` as well as this window.
    SettingsWindow(Navigation &navigation, Form &converter, Form &about, Form &help);

    void Build() override;
    void FormCreate() override;
    void ApplyFixedTexts(Language language) override;

    QGroupBox *L1 = nullptr;
    QRadioButton *rbtZel = nullptr;
    QRadioButton *RbtSin = nullptr;
    QRadioButton *RbtRoz = nullptr;
    QRadioButton *RbtOL = nullptr;
    QRadioButton *RbtSer = nullptr;
    QRadioButton *black = nullptr;
    QGroupBox *L2 = nullptr;
    QRadioButton *rus = nullptr;
    QRadioButton *eng = nullptr;
    QGroupBox *GBox = nullptr;
    QCheckBox *Yesokr = nullptr;
    QCheckBox *Nookr = nullptr;
    QPushButton *btnOkNast = nullptr;

    // Colour handlers: set ColourIndex and recolour all four windows.
    void zel();
    void RbtSinClick();
    void RbtRozClick();
    void RbtOLClick();
    void RbtSerClick();
    void blackClick();

    void Ru();  // Russian interface
    void en();  // English interface

    void NookrClick();   // truncate results to hundredths
    void YesokrClick();  // round results to whole numbers
    void btnOkin();      // store the colour and return to the converter

private:
    void SelectStoredSettings();
    void ApplyColour(int index);
    void ApplyLanguage(int language);

    Form &converter_;
    Form &about_;
    Form &help_;
};

}  // namespace vemo
