// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian keyboard on Windows. Keys go in as a keyboard sends them (SendInput), so they pass
// through Windows' keyboard layout and Qt's Windows key mapper before they reach a window: Alt with
// an underlined Cyrillic letter presses its button, Cyrillic types into the input field, and Alt
// with any other letter types nothing. Needs the Russian layout active; under wine that is the X
// server's layout (scripts/windows-build.sh sets it).
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "converter/ConverterWindow.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace vemo {
namespace {

std::string U8(const QString &text) {
    return text.toStdString();
}

// The keys of the Russian layout (ЙЦУКЕН) that the tests press, by the letter each types. Windows
// names a key by the Latin letter it carries on a US keyboard.
struct RussianKey {
    char16_t letter;
    WORD key;
};
constexpr RussianKey kKeys[] = {
    // The Cyrillic letters that captions underline.
    {u'р', 'H'},
    {u'д', 'L'},
    {u'м', 'V'},
    {u'ч', 'X'},
    {u'к', 'R'},
    // Letters no caption underlines, and the rest of "час".
    {u'й', 'Q'},
    {u'ф', 'A'},
    {u'я', 'Z'},
    {u'ы', 'S'},
    {u'а', 'F'},
    {u'с', 'C'},
};
constexpr char16_t kAcceleratorLetters[] = u"рдмчк";
constexpr char16_t kOtherLetters[] = u"йфяы";

WORD KeyOf(char16_t letter) {
    for (const RussianKey &k : kKeys) {
        if (k.letter == letter) {
            return k.key;
        }
    }
    ADD_FAILURE() << "no key for this letter";
    return 0;
}

// What a key types on the active layout, as Windows itself translates it.
QString TypedBy(WORD key) {
    BYTE state[256] = {};
    wchar_t text[4] = {};
    const int n = ToUnicodeEx(key, MapVirtualKeyW(key, MAPVK_VK_TO_VSC), state, text, 4, 0,
                              GetKeyboardLayout(0));
    return n > 0 ? QString::fromWCharArray(text, n) : QString();
}

// Notes when the application has seen a key come up again, the last event a key press makes.
class ReleaseWatch : public QObject {
public:
    explicit ReleaseWatch(WORD key) : key_(key) { qApp->installEventFilter(this); }
    ~ReleaseWatch() override { qApp->removeEventFilter(this); }
    bool Seen() const { return seen_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyRelease &&
            static_cast<QKeyEvent *>(event)->nativeVirtualKey() == key_) {
            seen_ = true;
        }
        return false;
    }

private:
    WORD key_;
    bool seen_ = false;
};

INPUT Stroke(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    return input;
}

class RussianKeyboard : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        for (const RussianKey &k : kKeys) {
            ASSERT_EQ(U8(TypedBy(k.key)), U8(QString(QChar(k.letter))))
                << "the keyboard layout is not Russian (under wine: setxkbmap -layout ru,us)";
        }
        StartWithDefaults();
    }

    // Presses and lets go of the key that types `letter`, with Alt held when `alt`, through the
    // system's input queue; returns once the application has processed the last release.
    static void Press(char16_t letter, bool alt) {
        const WORD key = KeyOf(letter);
        std::vector<INPUT> strokes;
        if (alt) {
            strokes.push_back(Stroke(VK_MENU, true));
        }
        strokes.push_back(Stroke(key, true));
        strokes.push_back(Stroke(key, false));
        if (alt) {
            strokes.push_back(Stroke(VK_MENU, false));
        }
        ReleaseWatch watch(alt ? VK_MENU : key);
        ASSERT_EQ(SendInput(static_cast<UINT>(strokes.size()), strokes.data(), sizeof(INPUT)),
                  strokes.size());
        ASSERT_TRUE(QTest::qWaitFor([&watch] { return watch.Seen(); }, 5000))
            << "the key never reached the program";
    }

    static void Activate(QWidget *window) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    static void Choose(bool english, const char *mode) {
        QTest::mouseClick(english ? frmNastroici->eng : frmNastroici->rus, Qt::LeftButton);
        QTest::mouseClick(FrmTempConv->findChild<QRadioButton *>(QLatin1String(mode)),
                          Qt::LeftButton);
    }
    static QStringList Lines() {
        const QString text = FrmTempConv->memOutput->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    static std::vector<QPushButton *> ConversionButtons() {
        return {FrmTempConv->btnFtoC,      FrmTempConv->btnCtoF,   FrmTempConv->TimeChastoMin,
                FrmTempConv->btnMintoChas, FrmTempConv->btnKgtoGr, FrmTempConv->btnGrtoKg};
    }
};

// ---- Accelerators

// For one mode in one language: the button each of the keys of р, д, м, ч and к presses with Alt,
// or none.
struct AcceleratorCase {
    bool english;
    const char *mode;
    const char *pressed[5];
};

void PrintTo(const AcceleratorCase &c, std::ostream *os) {
    *os << c.mode << (c.english ? " English" : " Russian");
}

class RussianAccelerators : public RussianKeyboard,
                            public testing::WithParamInterface<AcceleratorCase> {};

TEST_P(RussianAccelerators, AltWithEachLetterPressesOnlyTheButtonThatUnderlinesIt) {
    const AcceleratorCase &c = GetParam();
    Choose(c.english, c.mode);
    FrmTempConv->edtTempData->setText(QStringLiteral("2"));
    Activate(FrmTempConv);
    FrmTempConv->edtTempData->setFocus(Qt::TabFocusReason);

    for (int i = 0; i < 5; ++i) {
        const char16_t letter = kAcceleratorLetters[i];
        std::vector<std::unique_ptr<QSignalSpy>> pressed;
        for (QPushButton *button : ConversionButtons()) {
            pressed.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::pressed));
        }
        const qsizetype linesBefore = Lines().size();
        Press(letter, true);

        const std::string which = "Alt+" + U8(QString(QChar(letter)));
        for (std::size_t b = 0; b < pressed.size(); ++b) {
            QPushButton *button = ConversionButtons()[b];
            const bool expected =
                c.pressed[i] && button->objectName() == QLatin1String(c.pressed[i]);
            EXPECT_EQ(pressed[b]->count(), expected ? 1 : 0)
                << which << " on " << U8(button->objectName());
        }
        if (c.pressed[i]) {
            // The button shows itself pressed for a moment, then clicks: one line more.
            EXPECT_TRUE(QTest::qWaitFor([&] { return Lines().size() == linesBefore + 1; }))
                << which << " added no line";
        } else {
            EXPECT_EQ(Lines().size(), linesBefore) << which;
        }
        EXPECT_EQ(U8(FrmTempConv->edtTempData->text()), "2") << which << " typed";
    }
}

// In Russian the captions underline Cyrillic letters in three modes. In English only "Translation
// М/С in &КМ/ch" does; the other English captions underline Latin letters, which answer to their
// own keys whatever the layout types on them, as shortcuts do on Windows: the key of к is R (in
// "&ROBLES"), the key of д is L (in "m&le").
INSTANTIATE_TEST_SUITE_P(
    EveryMode, RussianAccelerators,
    testing::Values(
        AcceleratorCase{false, "radTemp", {"btnFtoC", "btnCtoF"}},
        AcceleratorCase{false, "radTime", {nullptr, nullptr, "TimeChastoMin", "btnMintoChas"}},
        AcceleratorCase{false, "radMassa", {nullptr, nullptr, "btnKgtoGr", nullptr, "btnGrtoKg"}},
        AcceleratorCase{false, "rbtTemp", {}}, AcceleratorCase{false, "rbtCon", {}},
        AcceleratorCase{false, "rbtdlin", {}},
        AcceleratorCase{true, "radTemp", {nullptr, nullptr, nullptr, nullptr, "btnFtoC"}},
        AcceleratorCase{true, "radTime", {}},
        AcceleratorCase{true, "radMassa", {nullptr, nullptr, nullptr, nullptr, "btnGrtoKg"}},
        AcceleratorCase{true, "rbtTemp", {}}, AcceleratorCase{true, "rbtCon", {}},
        AcceleratorCase{true, "rbtdlin", {nullptr, "btnGrtoKg"}}),
    [](const testing::TestParamInfo<AcceleratorCase> &info) {
        return std::string(info.param.mode) + (info.param.english ? "English" : "Russian");
    });

TEST_F(RussianKeyboard, InTheSettingsWindowAltWithALetterPressesNothing) {
    Choose(false, "radTemp");
    QTest::mouseClick(FrmTempConv->Button1, Qt::LeftButton);
    Activate(frmNastroici);
    QSignalSpy converted(FrmTempConv->btnFtoC, &QAbstractButton::pressed);
    const QList<QAbstractButton *> choices = frmNastroici->findChildren<QAbstractButton *>();
    QList<bool> checked;
    for (const QAbstractButton *choice : choices) {
        checked << choice->isChecked();
    }

    for (const char16_t letter : std::u16string_view(u"рдмчкйфяы")) {
        Press(letter, true);
    }

    EXPECT_EQ(converted.count(), 0) << "the converter's accelerators are its own";
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(frmNastroici->isVisible());
    for (qsizetype i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(choices[i]->isChecked(), checked[i]) << U8(choices[i]->objectName());
    }
}

// ---- Typing

TEST_F(RussianKeyboard, CyrillicTypedIntoTheInputFieldAddsTheFailureLine) {
    Choose(false, "radTime");
    Activate(FrmTempConv);
    FrmTempConv->edtTempData->setFocus(Qt::TabFocusReason);
    for (const char16_t letter : std::u16string_view(u"час")) {
        Press(letter, false);
    }
    ASSERT_EQ(U8(FrmTempConv->edtTempData->text()), "час");
    QTest::mouseClick(FrmTempConv->TimeChastoMin, Qt::LeftButton);
    EXPECT_EQ(U8(Lines().join(u'|')), "часов меньше 0 НЕТ");
}

TEST_F(RussianKeyboard, AltWithALetterNoCaptionUnderlinesTypesNothingInAnyMode) {
    Activate(FrmTempConv);
    for (const bool english : {false, true}) {
        for (const char *mode :
             {"radTemp", "radTime", "radMassa", "rbtTemp", "rbtCon", "rbtdlin"}) {
            Choose(english, mode);
            FrmTempConv->edtTempData->setText(QStringLiteral("2"));
            Activate(FrmTempConv);
            FrmTempConv->edtTempData->setFocus(Qt::TabFocusReason);
            for (const char16_t letter : std::u16string_view(kOtherLetters)) {
                Press(letter, true);
            }
            EXPECT_EQ(U8(FrmTempConv->edtTempData->text()), "2")
                << mode << (english ? " English" : " Russian");
            EXPECT_EQ(QApplication::focusWidget(), FrmTempConv->edtTempData) << mode;
        }
    }
    EXPECT_TRUE(Lines().isEmpty());
}

}  // namespace
}  // namespace vemo
