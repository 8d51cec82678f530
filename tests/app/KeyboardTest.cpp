// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard as a keyboard user meets it, with key events sent to whatever has the focus: the
// typing limits hold however the text got there, Enter presses the focused push button in every
// window, and Alt with a letter that is no accelerator never types.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <string>

#include "about/AboutWindow.h"
#include "converter/ConverterWindow.h"
#include "core/SettingsFile.h"
#include "help/HelpWindow.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"

namespace vemo {
namespace {

// Texts are compared as UTF-8 std::string, which GoogleTest can print when a check fails, Cyrillic
// included.
std::string U8(const QString &text) {
    return text.toStdString();
}

// Each test starts from a new program with default settings and the converter on screen. Key and
// Type go to whatever widget has the focus at that moment, so a test calls Focus before them.
class Keyboard : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartWithDefaults();
    }
    // Splitting an empty text would give one empty string, so an empty output box is answered with
    // an empty list. That lets Lines().isEmpty() mean that no line was added.
    static QStringList Lines() {
        const QString text = FrmTempConv->memOutput->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    // Shows and activates the window and gives the control the focus, as Tab would.
    static void Focus(QWidget *control) {
        QWidget *window = control->window();
        window->show();
        window->activateWindow();
        // The application has a focus widget only while one of its windows is active, so the wait
        // has to come before setFocus. The assertions here return from this helper alone; the
        // calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
    // A key as the keyboard sends it, to the control that has the focus.
    static void Key(Qt::Key key, const QString &text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Click sends the press and then the release. An input field inserts `text`, while
        // shortcuts and editing keys are recognised by `key` and `modifiers`.
        QTest::sendKeyEvent(QTest::Click, focus, key, text, modifiers);
    }
    static void Type(const QString &text) {
        for (const QChar c : text) {
            // For the characters typed here the Qt key code is the Unicode value of the upper-case
            // form: 'q' gives Key_Q (0x51), while '4' and '.' stay as they are.
            Key(static_cast<Qt::Key>(c.toUpper().unicode()), QString(c));
        }
    }
};

// ---- Typing limits

enum class Action { Type, Backspace, Paste };

struct LimitCase {
    const char *what;
    const char *field;  // edtTempData or edtUSA
    QString before;     // the text before, set by the program (or typed, see `typedBefore`)
    bool typedBefore;
    int selectionStart;   // the caret when nothing is selected
    int selectionLength;  // 0: nothing selected
    Action action;
    // For Backspace this is the number of presses as decimal text, so "2" deletes twice.
    QString input;  // typed or pasted
    QString after;
};

// GoogleTest finds this by argument lookup and names the failing case with it, instead of dumping
// the bytes of the struct.
void PrintTo(const LimitCase &c, std::ostream *os) {
    *os << c.field << ": " << c.what;
}

class TypingLimit : public Keyboard, public testing::WithParamInterface<LimitCase> {};

// Each case puts the starting text in, places the caret or selection, performs one action through
// the focused field and compares the whole text. The mode is chosen before Focus, because a
// disabled field cannot take the focus.
TEST_P(TypingLimit, HoldsWhateverPutTheTextThere) {
    const LimitCase &c = GetParam();
    QTest::mouseClick(FrmTempConv->radTemp, Qt::LeftButton);  // the rate field is on in money mode
    auto *field = FrmTempConv->findChild<QLineEdit *>(QLatin1String(c.field));
    Focus(field);
    if (c.typedBefore) {
        // Typing the starting text sends it through the limit as a user's keys would go; setText
        // below stands for text the program puts there, which may be longer than the limit.
        field->clear();
        Type(c.before);
    } else {
        field->setText(c.before);
    }
    // Proves the starting state before the action: a 256-character text set by the program must
    // still be whole, or the cases about overlong text would test nothing.
    ASSERT_EQ(U8(field->text()), U8(c.before));
    if (c.selectionLength) {
        field->setSelection(c.selectionStart, c.selectionLength);
    } else {
        // Taking the focus by Tab selects the whole text of a line edit. Setting the caret drops
        // any selection, so the action inserts at this place and does not replace everything.
        field->setCursorPosition(c.selectionStart);
    }

    switch (c.action) {
        case Action::Type:
            Type(c.input);
            break;
        case Action::Backspace:
            for (int i = 0; i < c.input.toInt(); ++i) {
                Key(Qt::Key_Backspace, QStringLiteral("\b"));
            }
            break;
        case Action::Paste:
            QGuiApplication::clipboard()->setText(c.input);
            // Ctrl+V carries no text of its own; the field recognises the key combination and
            // reads the clipboard, which therefore has to be filled first.
            Key(Qt::Key_V, {}, Qt::ControlModifier);
            break;
    }

    EXPECT_EQ(U8(field->text()), U8(c.after));
}

const QString k255 = QString(255, u'1');
// The last character differs from the rest, so a result shows whether the end of the text was
// kept, cut or replaced.
const QString k256 = k255 + u'2';

// The cases expect 255 characters in edtTempData and 5 in edtUSA, counted after the selection is
// replaced. In "12345.68", selecting 4 from index 1 leaves 4 characters, and the typed 9 makes
// "19.68", which fits. Selecting only 2 would give 7 characters, so the key is refused and the
// selected text stays. A paste is taken as far as there is room: "1" plus "23456" becomes "12345".
// Deleting works at any length.
INSTANTIATE_TEST_SUITE_P(
    BothFields, TypingLimit,
    testing::Values(
        LimitCase{"typed up to the limit", "edtTempData", {}, true, 0, 0, Action::Type, k255, k255},
        LimitCase{"typed past the limit", "edtTempData", k255, true, 255, 0, Action::Type,
                  QStringLiteral("78"), k255},
        LimitCase{"set past the limit, then typed", "edtTempData", k256, false, 256, 0,
                  Action::Type, QStringLiteral("7"), k256},
        LimitCase{"set past the limit, typed in the middle", "edtTempData", k256, false, 3, 0,
                  Action::Type, QStringLiteral("7"), k256},
        LimitCase{"set past the limit, two deleted", "edtTempData", k256, false, 256, 0,
                  Action::Backspace, QStringLiteral("2"), k255.left(254)},
        LimitCase{"set past the limit, typed over a selection that makes room", "edtTempData", k256,
                  false, 0, 2, Action::Type, QStringLiteral("9"), u'9' + k256.mid(2)},
        LimitCase{"set past the limit, typed over too small a selection", "edtTempData", k256,
                  false, 0, 1, Action::Type, QStringLiteral("9"), k256},
        LimitCase{"set past the limit, pasted into", "edtTempData", k256, false, 256, 0,
                  Action::Paste, QStringLiteral("5"), k256},
        LimitCase{"typed up to the limit",
                  "edtUSA",
                  {},
                  true,
                  0,
                  0,
                  Action::Type,
                  QStringLiteral("45.5"),
                  QStringLiteral("45.5")},
        LimitCase{"typed past the limit",
                  "edtUSA",
                  {},
                  true,
                  0,
                  0,
                  Action::Type,
                  QStringLiteral("123456"),
                  QStringLiteral("12345")},
        LimitCase{"a stored rate of 12345.678, then typed", "edtUSA", QStringLiteral("12345.68"),
                  false, 8, 0, Action::Type, QStringLiteral("9"), QStringLiteral("12345.68")},
        LimitCase{"a stored rate of 100, then typed", "edtUSA", QStringLiteral("100.00"), false, 6,
                  0, Action::Type, QStringLiteral("5"), QStringLiteral("100.00")},
        LimitCase{"a stored rate of 100, one deleted, then typed", "edtUSA",
                  QStringLiteral("100.0"), false, 5, 0, Action::Type, QStringLiteral("5"),
                  QStringLiteral("100.0")},
        LimitCase{"a stored rate of 100, two deleted", "edtUSA", QStringLiteral("100.00"), false, 6,
                  0, Action::Backspace, QStringLiteral("2"), QStringLiteral("100.")},
        LimitCase{"set past the limit, typed over a selection that fits", "edtUSA",
                  QStringLiteral("12345.68"), false, 1, 4, Action::Type, QStringLiteral("9"),
                  QStringLiteral("19.68")},
        LimitCase{"set past the limit, typed over too small a selection", "edtUSA",
                  QStringLiteral("12345.68"), false, 1, 2, Action::Type, QStringLiteral("9"),
                  QStringLiteral("12345.68")},
        LimitCase{"set past the limit, pasted into", "edtUSA", QStringLiteral("100.00"), false, 6,
                  0, Action::Paste, QStringLiteral("1"), QStringLiteral("100.00")},
        LimitCase{"pasted past the limit", "edtUSA", QStringLiteral("1"), true, 1, 0, Action::Paste,
                  QStringLiteral("23456"), QStringLiteral("12345")}));

TEST_F(Keyboard, AStoredRateBeyondTheLimitShowsWholeAndTakesNoTypedKey) {
    // The rate is stored before money mode is chosen, and the field is expected to show it rounded
    // to two decimals after that click: 12345.678 as 12345.68, eight characters in a field that
    // takes five by typing.
    WriteRate(12345.678);
    QTest::mouseClick(FrmTempConv->radTemp, Qt::LeftButton);
    ASSERT_EQ(U8(FrmTempConv->edtUSA->text()), "12345.68");
    Focus(FrmTempConv->edtUSA);
    // Focus by Tab has selected the whole rate. Without moving the caret to the end and dropping
    // the selection, the 9 would replace the text and fit.
    FrmTempConv->edtUSA->end(false);
    Type(QStringLiteral("9"));
    EXPECT_EQ(U8(FrmTempConv->edtUSA->text()), "12345.68");
    // Three deletions turn "12345.68" into "12345", which is exactly five characters, so the next
    // 9 is refused as well.
    for (int i = 0; i < 3; ++i) {
        Key(Qt::Key_Backspace, QStringLiteral("\b"));
    }
    Type(QStringLiteral("9"));
    EXPECT_EQ(U8(FrmTempConv->edtUSA->text()), "12345") << "full again at five characters";
}

TEST_F(Keyboard, TheKeypadStillGoesPastTheLimitAndTypingThenStops) {
    Focus(FrmTempConv->edtTempData);
    Type(k255);
    // EditorDigit is called directly, with no key event, and may add the 256th character. The 7
    // typed afterwards must not add a 257th.
    FrmTempConv->EditorDigit('7');
    ASSERT_EQ(FrmTempConv->edtTempData->text().size(), 256);
    Type(QStringLiteral("7"));
    EXPECT_EQ(FrmTempConv->edtTempData->text().size(), 256);
}

// ---- Enter on a focused push button

struct EnterCase {
    // An object name that WindowNamed knows; it is needed beside the button's name because Button1
    // exists both in FrmTempConv and in frmSubform.
    const char *window;
    const char *button;
    const char *mode;  // the converter's mode chosen first, or nullptr
    bool keypad;       // the keypad's Enter, not Return
};

void PrintTo(const EnterCase &c, std::ostream *os) {
    *os << c.window << "/" << c.button << (c.keypad ? " keypad Enter" : " Return");
}

class EnterOnButton : public Keyboard, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterOnButton, PressesIt) {
    const EnterCase &c = GetParam();
    if (c.mode) {
        QTest::mouseClick(FrmTempConv->findChild<QRadioButton *>(QLatin1String(c.mode)),
                          Qt::LeftButton);
    }
    // The conversion buttons read this field, so a number is in place before the press.
    FrmTempConv->edtTempData->setText(QStringLiteral("2"));
    auto *button = WindowNamed(c.window)->findChild<QPushButton *>(QLatin1String(c.button));
    ASSERT_NE(button, nullptr);
    Focus(button);
    // Created after the mode click and Focus, so it counts only what the Enter key causes.
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    // Qt has separate codes for the two keys, Key_Return for the main one and Key_Enter for the
    // keypad's, so handling one does not cover the other.
    Key(c.keypad ? Qt::Key_Enter : Qt::Key_Return, QStringLiteral("\r"),
        c.keypad ? Qt::KeypadModifier : Qt::NoModifier);

    // Exactly one click: the release that follows the press must not click again.
    EXPECT_EQ(clicked.count(), 1);
}

// Every push button of the four windows, each with both Enter keys.
std::vector<EnterCase> AllButtons() {
    const EnterCase buttons[] = {
        {"FrmTempConv", "btnFtoC", "rbtTemp"},
        {"FrmTempConv", "btnCtoF", "radTemp"},
        {"FrmTempConv", "TimeChastoMin", "radTime"},
        {"FrmTempConv", "btnMintoChas", "rbtCon"},
        {"FrmTempConv", "btnKgtoGr", "radMassa"},
        {"FrmTempConv", "btnGrtoKg", "rbtdlin"},
        {"FrmTempConv", "PRIMcurs", "radTemp"},
        {"FrmTempConv", "Close", nullptr},
        {"FrmTempConv", "Vixod", nullptr},
        {"FrmTempConv", "btnAbout", nullptr},
        {"FrmTempConv", "Button1", nullptr},
        {"frmNastroici", "btnOkNast", nullptr},
        {"frmPom", "ok1", nullptr},
        {"frmSubform", "Button1", nullptr},
    };
    std::vector<EnterCase> cases;
    // Each entry is copied, so `keypad`, left out of the table, can be set for both values. The 14
    // buttons give 28 cases.
    for (EnterCase c : buttons) {
        for (bool keypad : {false, true}) {
            c.keypad = keypad;
            cases.push_back(c);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, EnterOnButton, testing::ValuesIn(AllButtons()));

TEST_F(Keyboard, EnterOnAConversionButtonAddsTheLineAClickAdds) {
    QTest::mouseClick(FrmTempConv->rbtTemp, Qt::LeftButton);
    FrmTempConv->edtTempData->setText(QStringLiteral("100"));
    Focus(FrmTempConv->btnFtoC);
    Key(Qt::Key_Return, QStringLiteral("\r"));
    // 100 × 9/5 + 32 = 212. Joining all lines also catches a second conversion, which would add a
    // "|" and another line.
    EXPECT_EQ(U8(Lines().join(u'|')), "100.00°C = 212.00°F");
}

TEST_F(Keyboard, EnterOnSettingsOkStoresTheColourAndReturnsToTheConverter) {
    QTest::mouseClick(FrmTempConv->Button1, Qt::LeftButton);
    QTest::mouseClick(frmNastroici->RbtSer, Qt::LeftButton);
    // Enter must reach the OK button after the colour is chosen, since it is the press that stores
    // the choice.
    Focus(frmNastroici->btnOkNast);
    Key(Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
    EXPECT_FALSE(frmNastroici->isVisible());
    // The relative name leads to the test's temporary folder, which the fixture has made the
    // current directory.
    QFile file(QStringLiteral("USAN.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The colour is stored as a byte of value 5, not as the character '5'.
    EXPECT_EQ(file.readAll().at(kColourOffset), 5);
}

TEST_F(Keyboard, EnterElsewherePressesNoButton) {
    QTest::mouseClick(FrmTempConv->rbtTemp, Qt::LeftButton);
    QSignalSpy clicked(FrmTempConv->btnFtoC, &QAbstractButton::clicked);
    // The three controls have different types, so the list names their common base. Focus on Nookr
    // also shows the settings window, which the visibility check below relies on.
    for (QWidget *control : std::initializer_list<QWidget *>{
             FrmTempConv->edtTempData, FrmTempConv->rbtTemp, frmNastroici->Nookr}) {
        Focus(control);
        Key(Qt::Key_Return, QStringLiteral("\r"));
        Key(Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
    }
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_TRUE(frmNastroici->isVisible()) << "Enter on a check box is no OK";
    // Enter must not toggle the focused check box either.
    EXPECT_FALSE(frmNastroici->Nookr->isChecked());
}

TEST_F(Keyboard, SpaceStillPressesTheFocusedButton) {
    QTest::mouseClick(FrmTempConv->radTime, Qt::LeftButton);
    FrmTempConv->edtTempData->setText(QStringLiteral("1.5"));
    Focus(FrmTempConv->TimeChastoMin);
    // A button goes down when Space is pressed and clicks when it is released, so the test needs
    // both events that Key sends. 1.5 × 60 = 90.
    Key(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(U8(Lines().join(u'|')), "1.50 ч. = 90.00 мин.");
}

// ---- Alt never types

struct AltCase {
    // The object name of the converter's radio button that selects the mode.
    const char *mode;
    bool english;
};

void PrintTo(const AltCase &c, std::ostream *os) {
    *os << c.mode << (c.english ? " English" : " Russian");
}

class AltLetter : public Keyboard, public testing::WithParamInterface<AltCase> {};

TEST_P(AltLetter, ThatIsNoAcceleratorNeverTypes) {
    const AltCase &c = GetParam();
    QTest::mouseClick(c.english ? frmNastroici->eng : frmNastroici->rus, Qt::LeftButton);
    QTest::mouseClick(FrmTempConv->findChild<QRadioButton *>(QLatin1String(c.mode)),
                      Qt::LeftButton);
    Focus(FrmTempConv->edtTempData);
    // An ordinary key shows that typing reaches the field, so an unchanged "2" at the end means
    // that the Alt keys were ignored, not that they went elsewhere.
    Type(QStringLiteral("2"));

    // Letters that no caption underlines, from both alphabets, a digit and a shifted letter.
    Key(Qt::Key_Q, QStringLiteral("q"), Qt::AltModifier);
    // Qt has no named constant for Cyrillic keys; their code is the Unicode value of the capital
    // letter.
    Key(static_cast<Qt::Key>(u'Й'), QStringLiteral("й"), Qt::AltModifier);
    Key(Qt::Key_2, QStringLiteral("2"), Qt::AltModifier);
    Key(Qt::Key_C, QStringLiteral("C"), Qt::AltModifier | Qt::ShiftModifier);

    EXPECT_EQ(U8(FrmTempConv->edtTempData->text()), "2");
    EXPECT_TRUE(Lines().isEmpty());
    // An Alt key that matched a caption could move the focus even without typing or converting, so
    // the focus is checked too.
    EXPECT_EQ(QApplication::focusWidget(), FrmTempConv->edtTempData);
}

std::vector<AltCase> EveryModeInBothLanguages() {
    std::vector<AltCase> cases;
    for (const char *mode : {"radTemp", "radTime", "radMassa", "rbtTemp", "rbtCon", "rbtdlin"}) {
        // Six modes in two languages give 12 cases; false stands for Russian.
        for (bool english : {false, true}) {
            cases.push_back({mode, english});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, AltLetter, testing::ValuesIn(EveryModeInBothLanguages()));

TEST_F(Keyboard, AltWithAnAcceleratorStillPressesItsButtonFromTheField) {
    QTest::mouseClick(FrmTempConv->radTemp, Qt::LeftButton);
    Focus(FrmTempConv->edtTempData);
    Type(QStringLiteral("100"));
    QSignalSpy clicked(FrmTempConv->btnFtoC, &QAbstractButton::clicked);
    Key(static_cast<Qt::Key>(u'Р'), QStringLiteral("р"), Qt::AltModifier);  // "… в &РУБЛИ"
    // A button pressed by its accelerator is shown down for a moment and clicks later, so the
    // signal may still be on its way. The count is tested first because wait() looks only for a
    // further signal and would time out if the click had already come.
    ASSERT_TRUE(clicked.count() == 1 || clicked.wait());
    // The accelerator letter must not also land in the field.
    EXPECT_EQ(U8(FrmTempConv->edtTempData->text()), "100");
}

TEST_F(Keyboard, AltGrStillTypesItsCharacters) {
    // Windows reports AltGr as Ctrl with Alt; the character it gives goes in.
    Focus(FrmTempConv->edtTempData);
    // The text passed with the key is the character the layout produced. Ctrl together with Alt
    // must therefore not be refused as plain Alt is.
    Key(Qt::Key_E, QStringLiteral("€"), Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(U8(FrmTempConv->edtTempData->text()), "€");
}

}  // namespace
}  // namespace vemo
