// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange-rate field with Apply, and the two keypad menus.
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <bit>
#include <cmath>

#include "converter/ConverterWindow.h"
#include "core/SettingsFile.h"
#include "tests/app/ProgramFixture.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// Drives the converter window with simulated clicks, keys, touches and menu actions, then checks
// the rate field, the output list, the stored rate and the keypads. Money mode loads the stored
// rate into the field, so a test enters it first and types afterwards. A typed rate reaches the
// settings file only through Apply, and ReadRate reads it back from there. The keypad and touch
// fixtures build on this one and so start from the same default settings.
class Rate : public ProgramFixture {
protected:
    // The defaults include a stored rate of 30. Tests rely on it as the text money mode shows and
    // as the value a refused Apply leaves behind.
    void SetUp() override {
        ProgramFixture::SetUp();
        StartWithDefaults();
    }
    QLineEdit *Field() const { return FrmTempConv->edtUSA; }
    // The button named radTemp selects money mode. The switch replaces the text of the rate field
    // with the stored rate, so anything typed before this call is lost unless the file cannot be
    // read.
    void Money() { QTest::mouseClick(FrmTempConv->radTemp, Qt::LeftButton); }
    // Clearing comes first because key clicks insert at the caret and would otherwise extend the
    // loaded rate. An empty text sends no keys and leaves the field empty, which is how the empty
    // rate is tested.
    void TypeRate(const QString &text) {
        Field()->clear();
        QTest::keyClicks(Field(), text);
    }
    void Apply() { QTest::mouseClick(FrmTempConv->PRIMcurs, Qt::LeftButton); }
    QString Output() const { return FrmTempConv->memOutput->toPlainText(); }
};

TEST_F(Rate, MoneyModeShowsTheStoredRate) {
    Money();
    EXPECT_EQ(Field()->text(), QStringLiteral("30.00"));
    EXPECT_TRUE(messages_.empty());
}

// Parsing "12a" fails at the letter, but the 12 read up to there is positive and is what gets
// stored. No refusal line is written in that case.
TEST_F(Rate, ApplyStoresAPositiveRateEvenFromAFailedParse) {
    Money();
    TypeRate(QStringLiteral("45.5"));
    Apply();
    EXPECT_EQ(ReadRate(), 45.5);
    TypeRate(QStringLiteral("12a"));
    Apply();
    EXPECT_EQ(ReadRate(), 12.0);
    EXPECT_TRUE(Output().isEmpty());
}

// Each refused rate adds one line, so three attempts leave three equal lines. The null string
// types nothing and stands for an empty field.
TEST_F(Rate, ZeroNegativeOrEmptyRateIsRefusedWithALineAndTheFileKept) {
    Money();
    for (const QString &typed : {QStringLiteral("0"), QStringLiteral("-5"), QString()}) {
        TypeRate(typed);
        Apply();
    }
    EXPECT_EQ(Output(), QStringLiteral("введите курс больше 0\nвведите курс больше 0\n"
                                       "введите курс больше 0"));
    EXPECT_EQ(ReadRate(), 30.0);
}

// The conversion reads the field, not the file: 2 × 45.5 = 91.00 although 30 is still stored.
// Going to another mode and back loads the stored rate again and drops the typed one.
TEST_F(Rate, TypedRateIsUsedWithoutApplyUntilMoneyModeReloadsTheStoredOne) {
    Money();
    TypeRate(QStringLiteral("45.5"));
    QTest::keyClicks(FrmTempConv->edtTempData, QStringLiteral("2"));
    QTest::mouseClick(FrmTempConv->btnFtoC, Qt::LeftButton);
    EXPECT_EQ(Output(), QStringLiteral("2.00 $ = 91.00 руб."));
    QTest::mouseClick(FrmTempConv->radTime, Qt::LeftButton);
    Money();
    EXPECT_EQ(Field()->text(), QStringLiteral("30.00"));
}

// 2 to the power of 120 is about 1.33E36. Its text has ten characters counting the leading blank,
// well over the five that already fill the rate field, so Cli turns the digits off.
TEST_F(Rate, HugeStoredRateShowsInExponentFormAndFillsTheKeypad) {
    WriteRate(std::ldexp(1.0, 120));
    Money();
    EXPECT_EQ(Field()->text(), QStringLiteral(" 1.3E+0036"));
    FrmTempConv->Cli();
    EXPECT_FALSE(FrmTempConv->N12->isEnabled());
}

TEST_F(Rate, UnreadableFileOnLoadOrApplyShowsTheErrorAndKeepsTheField) {
    Money();
    TypeRate(QStringLiteral("7"));
    // The file goes away only after money mode was entered once. The next switch to money mode and
    // then Apply each fail, giving one message each, and the typed 7 survives both.
    std::remove(kSettingsFileName);
    QTest::mouseClick(FrmTempConv->radTime, Qt::LeftButton);
    Money();
    EXPECT_EQ(Field()->text(), QStringLiteral("7"));
    Apply();
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    EXPECT_TRUE(messages_[0].text.contains(QStringLiteral("USAN.dat")));
}

// A keypad press: an item name, then what the field shows and where the caret stands.
struct Press {
    const char *item;
    const char *text;
    int caret;
};

// The presses of a case build on each other. In RateDigits the empty field becomes "0", then "0.",
// then "0.5", so each expected text includes the effect of the earlier presses.
struct KeypadCase {
    const char *name;
    const char *field;
    const char *start;
    std::vector<Press> presses;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. The suite has no name generator, so this is where the case name shows up in a failure.
void PrintTo(const KeypadCase &c, std::ostream *os) {
    *os << c.name;
}

class Keypad : public Rate, public testing::WithParamInterface<KeypadCase> {};

TEST_P(Keypad, EditsTheFieldAndPlacesTheCaret) {
    const KeypadCase &c = GetParam();
    // Money mode has to come before the start text is set, because entering it would overwrite the
    // rate field.
    Money();
    auto *field = FrmTempConv->findChild<QLineEdit *>(QLatin1String(c.field));
    field->setText(QString::fromUtf8(c.start));
    for (const Press &press : c.presses) {
        // Triggering the action by its object name runs the key without opening the menu.
        FrmTempConv->findChild<QAction *>(QLatin1String(press.item))->trigger();
        EXPECT_EQ(field->text(), QString::fromUtf8(press.text)) << press.item;
        EXPECT_EQ(field->cursorPosition(), press.caret) << press.item;
    }
}

// A point on an empty field brings its own zero, but a second point is not held back: "49.0"
// becomes "49.0.". Undo removes the last character and does nothing on an empty field. Mind the
// names: N2 undoes and N1 clears the input, while N5 undoes and N6 clears the rate.
INSTANTIATE_TEST_SUITE_P(
    Items, Keypad,
    testing::Values(
        KeypadCase{"PointOnEmptyInput", "edtTempData", "", {{"N3", "0.", 2}, {"N11", "0.1", 3}}},
        KeypadCase{"DigitsAndPoint",
                   "edtTempData",
                   "4",
                   {{"N91", "49", 2}, {"N3", "49.", 3}, {"N01", "49.0", 4}, {"N3", "49.0.", 5}}},
        KeypadCase{"UndoTwiceThenNothing",
                   "edtTempData",
                   "12",
                   {{"N2", "1", 1}, {"N2", "", 0}, {"N2", "", 0}}},
        KeypadCase{"ClearInput", "edtTempData", "123", {{"N1", "", 0}}},
        KeypadCase{
            "RateDigits", "edtUSA", "", {{"f1", "0", 1}, {"N4", "0.", 2}, {"N52", "0.5", 3}}},
        KeypadCase{"RatePointOnEmpty", "edtUSA", "", {{"N4", "0.", 2}}},
        KeypadCase{"RateUndoAndClear", "edtUSA", "30.00", {{"N5", "30.0", 4}, {"N6", "", 0}}}));

TEST_F(Rate, InputUndoIsOfferedOnlyWhenTheFieldHoldsText) {
    FrmTempConv->edtTempData->setText(QStringLiteral("1"));
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    // The menu opens without blocking, so its state can be checked as soon as the event returns.
    // The second right click below is needed because the undo item is checked again when the menu
    // opens.
    QApplication::sendEvent(FrmTempConv->edtTempData, &rightClick);
    EXPECT_TRUE(FrmTempConv->PmuEditor->isVisible());
    EXPECT_TRUE(FrmTempConv->N2->isEnabled());
    FrmTempConv->PmuEditor->hide();
    FrmTempConv->N2->trigger();
    QApplication::sendEvent(FrmTempConv->edtTempData, &rightClick);
    EXPECT_FALSE(FrmTempConv->N2->isEnabled());
    FrmTempConv->PmuEditor->hide();
}

TEST_F(Rate, FullRateFieldDisablesDigitsAndPointUntilUndo) {
    Money();  // 30.00: five characters
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(Field(), &rightClick);
    EXPECT_TRUE(FrmTempConv->PoupCurs->isVisible());
    const QList<QAction *> items = FrmTempConv->PoupCurs->actions();
    ASSERT_EQ(items.size(), 13);
    // The first eleven items are the ten digits and the point. The last two, undo and clear, must
    // stay usable, or a full field could not be shortened from the keypad.
    for (int i = 0; i < 11; ++i) {
        EXPECT_FALSE(items[i]->isEnabled()) << items[i]->objectName().toStdString();
    }
    EXPECT_TRUE(FrmTempConv->N5->isEnabled());
    EXPECT_TRUE(FrmTempConv->N6->isEnabled());
    FrmTempConv->PoupCurs->hide();
    FrmTempConv->N5->trigger();
    // Undo leaves "30.0", four characters, and Cli then works out the item states again without
    // opening the menu.
    FrmTempConv->Cli();
    for (int i = 0; i < 11; ++i) {
        EXPECT_TRUE(items[i]->isEnabled()) << items[i]->objectName().toStdString();
    }
}

// Names and captions are compared in menu order. The rate menu begins with 0 where the input menu
// ends its digits with it, and the two menus list undo and clear in opposite order.
TEST_F(Rate, MenusListTheirItemsInOrder) {
    QStringList editor, rate;
    for (const QAction *item : FrmTempConv->PmuEditor->actions()) {
        editor << item->objectName() + QLatin1Char('=') + item->text();
    }
    for (const QAction *item : FrmTempConv->PoupCurs->actions()) {
        rate << item->objectName() + QLatin1Char('=') + item->text();
    }
    EXPECT_EQ(editor.join(QLatin1Char(' ')),
              QStringLiteral("N11=1 N21=2 N31=3 N41=4 N51=5 N61=6 N71=7 N81=8 N91=9 N01=0 N3=. "
                             "N1=Очистить всё N2=« Отменить ввод"));
    EXPECT_EQ(rate.join(QLatin1Char(' ')),
              QStringLiteral("f1=0 N12=1 N22=2 N32=3 N42=4 N52=5 N62=6 N72=7 N82=8 N92=9 N4=. "
                             "N5=« Отменить ввод N6=Очистить всё"));
}

TEST_F(Rate, KeypadKeepsWorkingPastTwoHundredFiftyFiveCharacters) {
    FrmTempConv->edtTempData->setText(QString(255, QLatin1Char('1')));
    FrmTempConv->N21->trigger();
    EXPECT_EQ(FrmTempConv->edtTempData->text().size(), 256);
    EXPECT_EQ(FrmTempConv->edtTempData->cursorPosition(), 256);
    // The recorded length is the one before the key press, kept modulo 256: 255 after the first
    // press, then 256, which wraps to 0.
    EXPECT_EQ(EntryLength, 255);
    FrmTempConv->N21->trigger();
    EXPECT_EQ(EntryLength, 0);  // the recorded length wraps; the field does not care
    FrmTempConv->N2->trigger();
    FrmTempConv->N2->trigger();
    EXPECT_EQ(FrmTempConv->edtTempData->text(), QString(255, QLatin1Char('1')));
    EXPECT_EQ(FrmTempConv->edtTempData->cursorPosition(), 255);
}

// A touch screen has no right button: a finger held on a field opens its keypad, and a tap on a
// key picks it. A tap, or a finger that moves, opens nothing.
class Touch : public Rate {
protected:
    void SetUp() override {
        Rate::SetUp();
#ifdef __EMSCRIPTEN__
        // In the browser Qt's timers run only when the page gets control back, which a test that
        // waits in place never gives it; the page test holds a finger on the real page instead.
        GTEST_SKIP() << "no timers while a test waits in the browser";
#endif
    }
    // One device serves the whole run. Press, move and release must come from the same device for
    // Qt to see them as one touch.
    static QPointingDevice *Finger() {
        static QPointingDevice *const finger = QTest::createTouchDevice();
        return finger;
    }
    // The position is mapped to the window, which receives the event. The temporary sequence sends
    // its event when it is destroyed at the end of the statement. Point 0 is the same finger in
    // the move and release helpers.
    static void Press(QWidget *widget, QPoint at) {
        QTest::touchEvent(widget->window(), Finger())
            .press(0, widget->mapTo(widget->window(), at), widget->window());
    }
    static void Move(QWidget *widget, QPoint to) {
        QTest::touchEvent(widget->window(), Finger())
            .move(0, widget->mapTo(widget->window(), to), widget->window());
    }
    static void Release(QWidget *widget, QPoint at) {
        QTest::touchEvent(widget->window(), Finger())
            .release(0, widget->mapTo(widget->window(), at), widget->window());
    }
    static void Tap(QWidget *widget, QPoint at) {
        Press(widget, at);
        Release(widget, at);
    }
    // Long enough for a long press, and then some.
    static void Hold() {
        // Waiting this way keeps the event loop running, so the long-press timer can fire.
        // Multiplying before dividing matters, since 3 / 2 alone would be 1 in integers.
        QTest::qWait(EditField::kLongPressMs * 3 / 2);
    }
};

TEST_F(Touch, LongPressOnAFieldOpensItsKeypadAndATapPicksAKey) {
    Money();
    Field()->setText(QStringLiteral("4"));
    struct Case {
        QLineEdit *field;
        QMenu *keypad;
        QAction *key;
        const char *before;
        const char *after;
    };
    for (const Case &c :
         {Case{FrmTempConv->edtTempData, FrmTempConv->PmuEditor, FrmTempConv->N51, "", "5"},
          Case{FrmTempConv->edtUSA, FrmTempConv->PoupCurs, FrmTempConv->N82, "4", "48"}}) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        c.field->setText(QString::fromUtf8(c.before));
        const QPoint middle = c.field->rect().center();
        Press(c.field, middle);
        // The wait ends as soon as the keypad is visible, with five seconds as the limit. It is an
        // assertion because the taps below need an open menu.
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.keypad->isVisible(); }, 5000));
        // The finger lifted where it was picks nothing.
        Release(c.field, middle);
        EXPECT_TRUE(c.keypad->isVisible());
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.before));

        // The key's rectangle is in the menu's own coordinates, which is what Tap expects.
        Tap(c.keypad, c.keypad->actionGeometry(c.key).center());
        EXPECT_FALSE(c.keypad->isVisible());
        EXPECT_EQ(c.field->text(), QString::fromUtf8(c.after));
    }
}

// A finger held down right after a tap comes as a double click; held, it opens the keypad too.
TEST_F(Touch, FingerHeldRightAfterATapOpensTheKeypad) {
    QLineEdit *field = FrmTempConv->edtTempData;
    const QPoint middle = field->rect().center();
    // No wait separates the tap from the next press, so the two fall within the double-click
    // interval.
    Tap(field, middle);
    Press(field, middle);
    EXPECT_TRUE(QTest::qWaitFor([] { return FrmTempConv->PmuEditor->isVisible(); }, 5000));
    Release(field, middle);
    FrmTempConv->PmuEditor->hide();
}

TEST_F(Touch, TapOrMovingFingerOpensNoKeypad) {
    QLineEdit *field = FrmTempConv->edtTempData;
    const QPoint middle = field->rect().center();
    Tap(field, middle);
    // Focus proves that the tap reached the field, so the missing keypad below is not just a lost
    // event.
    EXPECT_TRUE(field->hasFocus());
    Hold();
    EXPECT_FALSE(FrmTempConv->PmuEditor->isVisible());

    Press(field, middle);
    // Ten pixels beyond the drag distance make this a clear movement, not the tremor of a resting
    // finger.
    Move(field, middle + QPoint(QApplication::startDragDistance() + 10, 0));
    Hold();
    Release(field, middle);
    EXPECT_FALSE(FrmTempConv->PmuEditor->isVisible());
}

TEST_F(Rate, TypedTextAndClipboardKeysStillWork) {
    QTest::keyClicks(FrmTempConv->edtTempData, QStringLiteral("12"));
    QTest::keyClick(FrmTempConv->edtTempData, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(FrmTempConv->edtTempData, Qt::Key_C, Qt::ControlModifier);
    // End drops the selection and puts the caret behind the text. Without it the paste would
    // replace the selected "12" and the field would not grow.
    QTest::keyClick(FrmTempConv->edtTempData, Qt::Key_End);
    QTest::keyClick(FrmTempConv->edtTempData, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(FrmTempConv->edtTempData->text(), QStringLiteral("1212"));
}

}  // namespace
}  // namespace vemo
