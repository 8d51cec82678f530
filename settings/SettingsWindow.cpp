// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window and the loader of the stored settings.
#include "settings/SettingsWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>

#include "core/IoError.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "ui/LanguageTexts.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

constexpr int kClientWidth = 384;
constexpr int kClientHeight = 177;

using namespace colour;
constexpr Look kGroupLook{.text = kYellow, .px = 15, .family = "Arial", .italic = true};
// Each colour button shows its name in the very colour it selects. The silver behind it is fixed,
// so the name does not vanish when the window takes that same colour.
Look ColourButtonLook(const QColor &text) {
    return {.text = text,
            .background = kSilver,
            .px = 12,
            .family = "Arial",
            .italic = true,
            .hand = true};
}
const Look kOptionLook{.text = kAqua, .px = 12, .family = "Arial", .italic = true, .hand = true};

// A row that names a group box as its last field is placed relative to that box: rus at 8, 24
// inside L2 at 280, 0 lies at 288, 24 in the window.
const ControlRow kLayout[] = {
    {"L1", Kind::GroupBox, 8, 0, 257, 97, kGroupLook},
    {"rbtZel", Kind::Radio, 8, 24, 113, 17, ColourButtonLook(kGreen), "L1"},
    {"RbtSin", Kind::Radio, 8, 48, 113, 17, ColourButtonLook(kNavy), "L1"},
    {"RbtRoz", Kind::Radio, 8, 72, 113, 17, ColourButtonLook(kTeal), "L1"},
    {"RbtOL", Kind::Radio, 136, 24, 113, 17, ColourButtonLook(kOlive), "L1"},
    {"RbtSer", Kind::Radio, 136, 48, 113, 17, ColourButtonLook(kGrey), "L1"},
    {"black", Kind::Radio, 136, 72, 113, 17, ColourButtonLook(kBlack), "L1"},
    {"L2", Kind::GroupBox, 280, 0, 97, 97, kGroupLook},
    {"rus", Kind::Radio, 8, 24, 81, 17, kOptionLook, "L2"},
    {"eng", Kind::Radio, 8, 48, 81, 17, kOptionLook, "L2"},
    {"GBox", Kind::GroupBox, 8, 96, 369, 49, kGroupLook},
    {"Yesokr", Kind::CheckBox, 8, 24, 193, 17, kOptionLook, "GBox"},
    {"Nookr", Kind::CheckBox, 208, 24, 121, 17, kOptionLook, "GBox"},
    {"btnOkNast", Kind::Button, 312, 152, 73, 25, {.px = 13, .family = "Arial", .hand = true}},
};

// The background colours by ColourIndex 1 to 6.
const QColor kBackgrounds[] = {kGreen, kNavy, kTeal, kOlive, kGrey, kBlack};
// Position of the last entry in kBackgrounds, counted from 1, and also the fallback for stored
// values outside the range. It must change with the table.
constexpr int kBlackIndex = 6;

// The fixed texts a language switch sets. The language buttons' captions and OK never change, so
// they are not here.
const FixedText kTexts[] = {
    {nullptr, "Настройки", "Options"},
    {"L2", "Язык :", "Language :"},
    {"L1", "Изменение цвета фона :", "Change of colour of a background :"},
    {"rbtZel", "Зелёный", "Green"},
    {"RbtSin", "Тёмно-синий", "dark blue"},
    {"RbtRoz", "Бирюзовый", "Turquoise"},
    {"RbtOL", "Оливковый", "Olive"},
    {"RbtSer", "Серый", "Gray"},
    {"black", "Чёрный", "Black"},
    {"GBox", "Результат :", "Result :"},
    {"Yesokr", "Округлять до целых чисел", "Round under whole numbers"},
    {"Nookr", "Не округлять", "Not round"},
};

constexpr const char *kLoadFailure =
    "не обнаружен файл USAN.dat, или он повреждён, все значения программа установит по "
    "умолчанию, создав новый файл USAN.dat запустите программу ещё раз.";

}  // namespace

// The other windows are held by reference, not owned, so they must outlive this one.
SettingsWindow::SettingsWindow(Navigation &navigation, Form &converter, Form &about, Form &help)
    : Form(navigation), converter_(converter), about_(about), help_(help) {}

// Must run before FormCreate, which selects buttons through the pointers filled here and relies on
// the handlers bound here to apply the settings.
void SettingsWindow::Build() {
    setObjectName(QStringLiteral("frmNastroici"));
    setWindowTitle(QStringLiteral("Настройки"));
    SetUpWindow(TitleBar::None, kClientWidth, kClientHeight, {"MS Sans Serif", 11, true});
    BuildControls(this, kLayout);

    L1 = Control<QGroupBox>(this, "L1");
    rbtZel = Control<QRadioButton>(this, "rbtZel");
    RbtSin = Control<QRadioButton>(this, "RbtSin");
    RbtRoz = Control<QRadioButton>(this, "RbtRoz");
    RbtOL = Control<QRadioButton>(this, "RbtOL");
    RbtSer = Control<QRadioButton>(this, "RbtSer");
    black = Control<QRadioButton>(this, "black");
    L2 = Control<QGroupBox>(this, "L2");
    rus = Control<QRadioButton>(this, "rus");
    eng = Control<QRadioButton>(this, "eng");
    GBox = Control<QGroupBox>(this, "GBox");
    Yesokr = Control<QCheckBox>(this, "Yesokr");
    Nookr = Control<QCheckBox>(this, "Nookr");
    btnOkNast = Control<QPushButton>(this, "btnOkNast");

    GBox->setTitle(QStringLiteral("Результат :"));
    Nookr->setText(QStringLiteral("Не округлять"));
    // The captions of rus, eng and btnOkNast are set here because no row of kTexts supplies them.
    rus->setText(QStringLiteral("Русский"));
    eng->setText(QStringLiteral("English"));
    btnOkNast->setText(QStringLiteral("OK"));

    OnClick(rbtZel, [this] { zel(); });
    OnClick(RbtSin, [this] { RbtSinClick(); });
    OnClick(RbtRoz, [this] { RbtRozClick(); });
    OnClick(RbtOL, [this] { RbtOLClick(); });
    OnClick(RbtSer, [this] { RbtSerClick(); });
    OnClick(black, [this] { blackClick(); });
    OnClick(rus, [this] { Ru(); });
    OnClick(eng, [this] { en(); });
    OnClick(Nookr, [this] { NookrClick(); });
    OnClick(Yesokr, [this] { YesokrClick(); });
    OnClick(btnOkNast, [this] { btnOkin(); });
    CentreOnDesktop(this);
}

void SettingsWindow::FormCreate() {
    try {
        LoadSettings({ColourIndex, LanguageFlag, NookrFlag, YesokrFlag});
    } catch (const IoError &) {
        // The default file is written, and the end asked for, once the user has read the box.
        ShowMessage({QString::fromUtf8(kLoadFailure), QStringLiteral("ошибка ввода-вывода"),
                     MessageIcon::Error},
                    [this] {
                        // The file is created before the buttons are selected, because their
                        // handlers write single bytes to it.
                        CreateDefaults();
                        // The same defaults in memory: green background, Russian, and both
                        // rounding boxes unchecked.
                        ColourIndex = 1;
                        LanguageFlag = 1;
                        NookrFlag = 0;
                        YesokrFlag = 0;
                        RequestTermination();
                        SelectStoredSettings();
                    });
        // Selection is left to the callback above. Going on here would apply whatever the failed
        // load left in the members, before the user had answered the box.
        return;
    }
    SelectStoredSettings();
}

// Selects the buttons of the settings in memory; their handlers apply them.
void SettingsWindow::SelectStoredSettings() {
    QRadioButton *const colours[] = {rbtZel, RbtSin, RbtRoz, RbtOL, RbtSer, black};
    // Indexes 1 to 5 are kept and everything else becomes 6: a stored 3 picks colours[2], RbtRoz,
    // while 0 or 200 picks black. This keeps the subscript below within the array.
    const int colour = ColourIndex >= 1 && ColourIndex < kBlackIndex ? ColourIndex : kBlackIndex;
    SetChecked(colours[colour - 1], true);
    // Any stored value other than 1 selects English.
    SetChecked(LanguageFlag == 1 ? rus : eng, true);
    // Nookr goes first, so that its handler can settle a contradictory pair. With both flags
    // stored as 1, NookrClick sets YesokrFlag to 0, and the next line then leaves Yesokr
    // unchecked.
    SetChecked(Nookr, NookrFlag == 1);
    SetChecked(Yesokr, YesokrFlag == 1);
}

// Takes an index from 1 to 6, unchecked, since it subscripts kBackgrounds with index - 1. The
// colour changes in memory and on screen only; btnOkin writes it to the file.
void SettingsWindow::ApplyColour(int index) {
    ColourIndex = static_cast<std::uint8_t>(index);
    const QColor &background = kBackgrounds[index - 1];
    // All four windows are recoloured together, so one opened later already has the chosen
    // background.
    for (QWidget *window : std::initializer_list<QWidget *>{&converter_, &about_, this, &help_}) {
        SetWindowColour(window, background);
    }
}

void SettingsWindow::zel() {
    ApplyColour(1);
}
void SettingsWindow::RbtSinClick() {
    ApplyColour(2);
}
void SettingsWindow::RbtRozClick() {
    ApplyColour(3);
}
void SettingsWindow::RbtOLClick() {
    ApplyColour(4);
}
void SettingsWindow::RbtSerClick() {
    ApplyColour(5);
}
void SettingsWindow::blackClick() {
    ApplyColour(kBlackIndex);
}

void SettingsWindow::btnOkin() {
    // Colour is saved on OK, unlike language and rounding, whose handlers write their bytes at
    // once.
    WriteSettingByte(kColourOffset, ColourIndex);
    Navigate().BackFromSettings();
}

void SettingsWindow::NookrClick() {
    if (Nookr->isChecked()) {
        // The two options exclude each other: while Nookr is checked, Yesokr is disabled and
        // cleared.
        Yesokr->setEnabled(false);
        NookrFlag = 1;
        WriteSettingByte(kNookrOffset, NookrFlag);
        SetChecked(Yesokr, false);
        // Cleared here too, not left to YesokrClick alone, because SelectStoredSettings reads this
        // flag right after setting Nookr.
        YesokrFlag = 0;
    } else {
        // Yesokr becomes available again but is not restored, so both flags may be 0.
        Yesokr->setEnabled(true);
        NookrFlag = 0;
        WriteSettingByte(kNookrOffset, NookrFlag);
    }
}

// Nookr needs no change here, as the user cannot click Yesokr while Nookr is checked.
void SettingsWindow::YesokrClick() {
    YesokrFlag = Yesokr->isChecked() ? 1 : 0;
    WriteSettingByte(kYesokrOffset, YesokrFlag);
}

void SettingsWindow::Ru() {
    // The flag is 1 for Russian and 0 for English, in memory and in the file.
    ApplyLanguage(1);
}
void SettingsWindow::en() {
    ApplyLanguage(0);
}

void SettingsWindow::ApplyFixedTexts(Language language) {
    ApplyTexts(this, kTexts, language);
}

// Both language handlers: the fixed texts of this window, the converter, About and help; then,
// only when the language really changes, what each window relabels by its own state (the
// converter's checked mode); then the flag and its byte in the file.
void SettingsWindow::ApplyLanguage(int flag) {
    const Language language = flag == 1 ? Language::Russian : Language::English;
    const std::array<Form *, 4> windows{this, &converter_, &about_, &help_};
    // Every window gets its fixed texts before any relabels by state, so the second loop can
    // override captions set in this one.
    for (Form *window : windows) {
        window->ApplyFixedTexts(language);
    }
    // Compares with the old flag, so it must come before the assignment below. Switching to
    // Russian passes 1 and needs an old value of 0; choosing the current language again, or
    // selecting the stored one at start, skips the relabelling.
    if (LanguageFlag == 1 - flag) {
        for (Form *window : windows) {
            window->LanguageSwitched(language);
        }
    }
    LanguageFlag = static_cast<std::uint8_t>(flag);
    WriteSettingByte(kLanguageOffset, LanguageFlag);
}

}  // namespace vemo
