// SPDX-License-Identifier: GPL-3.0-or-later
// The converter window, the program's main window: the input field, the output list, the six mode
// buttons, the three pairs of conversion buttons, the exchange-rate controls and the way to the
// other windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/Form.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

class AutoSizeLabel;
class ClickableImage;
struct ModeRow;
enum class Conversion;

// The input and rate fields' lengths as the keypads last read them, modulo 256.
extern std::uint8_t EntryLength;
extern std::uint8_t RateEntryLength;

class ConverterWindow : public Form {
public:
    // `englishChosen` tells the modes whether the interface speaks English.
    ConverterWindow(Navigation &navigation, std::function<bool()> englishChosen);

    void Build() override;
    void ApplyFixedTexts(Language language) override;
    void LanguageSwitched(Language language) override;  // relabels the checked mode

    ClickableImage *Image1 = nullptr;
    AutoSizeLabel *pre = nullptr;
    AutoSizeLabel *ibiTempData = nullptr;
    QLineEdit *edtTempData = nullptr;
    QPlainTextEdit *memOutput = nullptr;
    QRadioButton *radTemp = nullptr;
    QRadioButton *radTime = nullptr;
    QRadioButton *radMassa = nullptr;
    QRadioButton *rbtTemp = nullptr;
    QRadioButton *rbtCon = nullptr;
    QRadioButton *rbtdlin = nullptr;
    AutoSizeLabel *CURS = nullptr;
    QLineEdit *edtUSA = nullptr;
    QPushButton *PRIMcurs = nullptr;
    AutoSizeLabel *rez = nullptr;
    QPushButton *btnFtoC = nullptr;
    QPushButton *btnCtoF = nullptr;
    QPushButton *TimeChastoMin = nullptr;
    QPushButton *btnMintoChas = nullptr;
    QPushButton *btnKgtoGr = nullptr;
    QPushButton *btnGrtoKg = nullptr;
    QPushButton *Close = nullptr;
    QPushButton *Vixod = nullptr;
    QPushButton *btnAbout = nullptr;
    QPushButton *Button1 = nullptr;

    // The keypad menus of the input field and of the rate field, and their items.
    QMenu *PmuEditor = nullptr;
    QAction *N11 = nullptr, *N21 = nullptr, *N31 = nullptr, *N41 = nullptr, *N51 = nullptr,
            *N61 = nullptr, *N71 = nullptr, *N81 = nullptr, *N91 = nullptr, *N01 = nullptr,
            *N3 = nullptr, *N1 = nullptr, *N2 = nullptr;
    QMenu *PoupCurs = nullptr;
    QAction *f1 = nullptr, *N12 = nullptr, *N22 = nullptr, *N32 = nullptr, *N42 = nullptr,
            *N52 = nullptr, *N62 = nullptr, *N72 = nullptr, *N82 = nullptr, *N92 = nullptr,
            *N4 = nullptr, *N5 = nullptr, *N6 = nullptr;

    // Mode handlers.
    void radTempClick();
    void radTimeClick();
    void radMassaClick();
    void rbtTempClick();
    void rbtConClick();
    void rbtdlinClick();

    // Conversion handlers: each appends one line to the output list.
    void ConvertFtoC();
    void ConvertCtoF();
    void CHtoM();
    void MtoCH();
    void KgtoGr();
    void GrtoKg();

    void all();       // clears the output list
    void TfrmExit();  // ends the program
    void abount();    // opens About
    void nast();      // opens the settings
    void Pom();       // opens the help

    void PR();  // applies the typed exchange rate

    // Keypad of the input field.
    void PmuEditorPopup();
    void EditorDigit(char digit);  // N11Click .. N91Click, N01Click
    void N3Click();                // point
    void N1Click();                // clear
    void N2Click();                // undo
    // Keypad of the rate field.
    void Cli();
    void RateDigit(char digit);  // f1Click, N12Click .. N92Click
    void N4Click();              // point
    void N6Click();              // clear
    void N5Click();              // undo

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ApplyMode(const ModeRow &mode);
    void LoadRate();
    void BuildKeypads();
    void Convert(Conversion conversion);

    std::function<bool()> englishChosen_;
};

}  // namespace vemo
