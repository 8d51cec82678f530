// The converter window, the program's main window: the input field, the output list, the six mode
// buttons, the three pairs of conversion buttons, the exchange-rate controls and the way to the
// other windows. Also home of the program-wide settings bytes.
#pragma once

#include <cstdint>
#include <string>

#include "app/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vemo {

class AutoSizeLabel;
class ClickableImage;
struct ModeRow;
enum class Conversion;

// The settings read from USAN.dat: zero until the file is read.
extern std::uint8_t ColourIndex;   // 1 green .. 6 black
extern std::uint8_t LanguageFlag;  // 1 Russian, 0 English
extern std::uint8_t NookrFlag;     // 1: results truncated to hundredths
extern std::uint8_t YesokrFlag;    // 1: results rounded to whole numbers

class TFrmTempConv : public Form {
public:
    void Build() override;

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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ApplyMode(const ModeRow &mode);
    void Convert(Conversion conversion);
};

extern TFrmTempConv *FrmTempConv;

}  // namespace vemo
