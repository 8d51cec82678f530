// SPDX-License-Identifier: GPL-3.0-or-later
// The converter window: layout, the six modes in both languages, conversions through clicks.
#include "converter/ConverterWindow.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/Settings.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// The fixture starts the program with its default settings before each test, then drives the
// converter window as a user would, with simulated clicks and key strokes. Helpers look controls
// up by object name in the global FrmTempConv, so start-up has to come before any of them. A
// conversion needs a mode first: its radio button enables the conversion buttons, and the pressed
// button appends a line to memOutput. Tests read back that output, the control states, or the
// errors collected in messages_. Modes and Conversions build on this fixture to run tables of
// cases.
class Converter : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartWithDefaults();
    }
    // Searches all descendants for both the object name and the type, and returns nullptr when
    // either does not match. The default type is enough for QWidget members; pass a concrete class
    // to reach members such as isChecked() or clear().
    template <typename T = QWidget>
    T *Find(const char *name) const {
        return FrmTempConv->findChild<T *>(QLatin1String(name));
    }
    void Click(const char *name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
    // Replaces the field's content instead of adding to it. The text arrives as key strokes, so
    // typing limits and the disabled state apply, which setText() would bypass. An empty text just
    // leaves the field cleared.
    void Type(const char *name, const QString &text) {
        Find<QLineEdit>(name)->clear();
        QTest::keyClicks(Find(name), text);
    }
    QStringList Lines() const {
        const QString text = FrmTempConv->memOutput->toPlainText();
        // Splitting an empty string would give a list holding one empty string, so empty output is
        // turned into an empty list here; the isEmpty() checks on Lines() depend on it.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
};

struct Geometry {
    const char *name;
    QRect rect;  // an empty size: the control sizes itself to its text
};

TEST_F(Converter, ControlsStandWhereTheLayoutPutsThem) {
    const Geometry rows[] = {
        {"Image1", {0, 0, 33, 33}},
        {"pre", {40, 8, 0, 0}},
        {"edtTempData", {520, 8, 265, 24}},
        {"memOutput", {520, 40, 265, 129}},
        {"radTemp", {72, 40, 153, 17}},
        {"radTime", {72, 64, 153, 17}},
        {"radMassa", {72, 88, 153, 17}},
        {"rbtTemp", {72, 112, 153, 17}},
        {"rbtCon", {72, 136, 185, 17}},
        {"rbtdlin", {72, 160, 145, 17}},
        {"CURS", {236, 40, 0, 0}},
        {"edtUSA", {400, 40, 41, 24}},
        {"PRIMcurs", {400, 72, 89, 25}},
        {"rez", {272, 112, 0, 0}},
        {"btnFtoC", {0, 184, 265, 33}},
        {"btnCtoF", {0, 232, 265, 33}},
        {"TimeChastoMin", {272, 184, 265, 33}},
        {"btnMintoChas", {272, 232, 265, 33}},
        {"btnKgtoGr", {544, 184, 265, 33}},
        {"btnGrtoKg", {544, 232, 265, 33}},
        {"Close", {32, 272, 145, 25}},
        {"Vixod", {224, 272, 145, 25}},
        {"btnAbout", {424, 272, 145, 25}},
        {"Button1", {632, 272, 145, 25}},
    };
    for (const Geometry &row : rows) {
        // Adds the control's name to any failure in this round of the loop, since every row shares
        // the same checks.
        SCOPED_TRACE(row.name);
        const QWidget *control = Find(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->pos(), row.rect.topLeft());
        // isNull() holds only when width and height are both 0, as for "pre" with {40, 8, 0, 0}.
        // Such rows have their position checked but not their size, which depends on the font.
        if (!row.rect.size().isNull()) {
            EXPECT_EQ(control->size(), row.rect.size());
        }
    }
    EXPECT_EQ(FrmTempConv->size(), QSize(792, 297));
    EXPECT_EQ(FrmTempConv->windowTitle(), QStringLiteral("Vemo3.PRO.CL"));
}

TEST_F(Converter, StartsWithNoModeAndEveryConversionControlDisabled) {
    for (const char *name : {"btnFtoC", "btnCtoF", "TimeChastoMin", "btnMintoChas", "btnKgtoGr",
                             "btnGrtoKg", "CURS", "edtUSA", "PRIMcurs"}) {
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
    }
    for (const char *name : {"radTemp", "radTime", "radMassa", "rbtTemp", "rbtCon", "rbtdlin"}) {
        EXPECT_FALSE(Find<QRadioButton>(name)->isChecked()) << name;
    }
    // The prompt stays empty until a mode is chosen, while the tool tip and the result caption
    // already carry their text.
    EXPECT_TRUE(FrmTempConv->ibiTempData->text().isEmpty());
    EXPECT_EQ(FrmTempConv->Image1->toolTip(), QStringLiteral("Справка"));
    EXPECT_EQ(FrmTempConv->rez->text(), QStringLiteral("Полученный результат :"));
}

TEST_F(Converter, TypingLimitsDoNotCutTheProgramsOwnText) {
    Type("edtUSA", QStringLiteral("1234567"));
    EXPECT_EQ(FrmTempConv->edtUSA->text(), QString());  // disabled before money mode
    // Money mode enables edtUSA, so the same seven keys now reach it, and the first five are kept.
    Click("radTemp");
    Type("edtUSA", QStringLiteral("1234567"));
    EXPECT_EQ(FrmTempConv->edtUSA->text(), QStringLiteral("12345"));
    Type("edtTempData", QString(300, QLatin1Char('7')));
    EXPECT_EQ(FrmTempConv->edtTempData->text().size(), 255);
    // QLineEdit's own maxLength also truncates setText(), so the 300 characters can survive only
    // if the limit of 255 acts on typing alone.
    FrmTempConv->edtTempData->setText(QString(300, QLatin1Char('7')));
    EXPECT_EQ(FrmTempConv->edtTempData->text().size(), 300);
}

// What one mode must show in one language. firstName and secondName are the object names of the
// two buttons the mode enables; first and second are the captions expected on them.
struct ModeCase {
    const char *radio;
    bool english;
    int promptLeft;
    const char *prompt;
    const char *first;
    const char *firstName;
    const char *second;
    const char *secondName;
    const char *rate;  // nullptr: the rate controls are off
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, for
// example "radTime in English", instead of dumping the struct's bytes.
void PrintTo(const ModeCase &c, std::ostream *os) {
    *os << c.radio << (c.english ? " in English" : " in Russian");
}

class Modes : public Converter, public testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, SetPromptPairAndRateControls) {
    const ModeCase &c = GetParam();
    // The language button is set before the mode is clicked, so that the click writes its texts in
    // that language.
    SetChecked(c.english ? frmNastroici->eng : frmNastroici->rus, true);
    Click(c.radio);
    EXPECT_EQ(FrmTempConv->ibiTempData->x(), c.promptLeft);
    EXPECT_EQ(FrmTempConv->ibiTempData->text(), QString::fromUtf8(c.prompt));
    EXPECT_EQ(Find<QPushButton>(c.firstName)->text(), QString::fromUtf8(c.first));
    EXPECT_EQ(Find<QPushButton>(c.secondName)->text(), QString::fromUtf8(c.second));
    // All six buttons are checked, not just the mode's pair, so a button wrongly left enabled is
    // caught too. The names are wrapped in QLatin1String to compare their characters; comparing
    // the bare pointers would compare addresses.
    for (const char *name :
         {"btnFtoC", "btnCtoF", "TimeChastoMin", "btnMintoChas", "btnKgtoGr", "btnGrtoKg"}) {
        const bool own = QLatin1String(name) == QLatin1String(c.firstName) ||
                         QLatin1String(name) == QLatin1String(c.secondName);
        EXPECT_EQ(Find(name)->isEnabled(), own) << name;
    }
    const bool money = c.rate != nullptr;
    EXPECT_EQ(FrmTempConv->CURS->text(), money ? QString::fromUtf8(c.rate) : QString());
    EXPECT_EQ(FrmTempConv->edtUSA->isEnabled(), money);
    EXPECT_EQ(FrmTempConv->PRIMcurs->isEnabled(), money);
}

// Six modes share three pairs of buttons: radTemp and rbtTemp, radTime and rbtCon, radMassa and
// rbtdlin. Captions are compared exactly, including the & that marks the shortcut letter and
// trailing spaces such as the one after КМ/Ч.
INSTANTIATE_TEST_SUITE_P(
    Russian, Modes,
    testing::Values(ModeCase{"radTemp", false, 310, "Введите число :", "Перевод ДОЛЛАРОВ в &РУБЛИ",
                             "btnFtoC", "Перевод РУБЛЕЙ в &ДОЛЛАРЫ", "btnCtoF",
                             "Введите курс доллара :"},
                    ModeCase{"radTime", false, 310, "Введите время :", "Перевод ЧАСОВ в &МИНУТЫ",
                             "TimeChastoMin", "Перевод МИНУТ в &ЧАСЫ", "btnMintoChas", nullptr},
                    ModeCase{"radMassa", false, 270, "Введите скорость :", "Перевод КМ/Ч в &М/С",
                             "btnKgtoGr", "Перевод М/С в &КМ/Ч ", "btnGrtoKg", nullptr},
                    ModeCase{"rbtTemp", false, 219,
                             "Введите температуру :", "Перевод градусов С в градусы F", "btnFtoC",
                             "Перевод градусов F в градусы C", "btnCtoF", nullptr},
                    ModeCase{"rbtCon", false, 270, "Введите скорость :", "Перевод Кбит/с в Кбайт/с",
                             "TimeChastoMin", "Перевод Кбайт/с в Кбит/с", "btnMintoChas", nullptr},
                    ModeCase{"rbtdlin", false, 315, "Введите длину :", "Перевод миль в км",
                             "btnKgtoGr", "Перевод км в мили", "btnGrtoKg", nullptr}));

// The same modes and button pairs as in the Russian table; only the texts and the prompt's left
// edge differ. For radTime the prompt moves from 310 to 375.
INSTANTIATE_TEST_SUITE_P(
    English, Modes,
    testing::Values(
        ModeCase{"radTemp", true, 330, "Enter number :", "Translation of DOLLARS in &ROBLES",
                 "btnFtoC", "Translation of ROBLES in &DOLLARS", "btnCtoF",
                 "Enter a rate of dollar :"},
        ModeCase{"radTime", true, 375, "Enter time :", "Translation O`CLOCK of at &MINUTES",
                 "TimeChastoMin", "Translation of MINUTES at &O`CLOCK", "btnMintoChas", nullptr},
        ModeCase{"radMassa", true, 355, "Enter speed :", "Translation of KM/ch in &M/C ",
                 "btnKgtoGr", "Translation М/С in &КМ/ch", "btnGrtoKg", nullptr},
        ModeCase{"rbtTemp", true, 265, "Enter temperatures :", "Translation of C in &F", "btnFtoC",
                 "Translation of F in &C", "btnCtoF", nullptr},
        ModeCase{"rbtCon", true, 355, "Enter speed :", "Translation of Kbit/c in &Kbyte/c",
                 "TimeChastoMin", "Translation of Kbyte/c in K&bit/c", "btnMintoChas", nullptr},
        ModeCase{"rbtdlin", true, 355, "Enter length :", "Translation of mile in &km", "btnKgtoGr",
                 "Translation of km in m&le", "btnGrtoKg", nullptr}));

// Modes compares only the text of CURS, so its enabled state across mode changes is pinned here:
// switching from money to temperature empties the label but leaves it enabled, and the time mode
// then disables it.
TEST_F(Converter, TemperatureAfterMoneyLeavesTheRatePromptEnabledButEmpty) {
    Click("radTemp");
    Click("rbtTemp");
    EXPECT_TRUE(FrmTempConv->CURS->isEnabled());
    EXPECT_TRUE(FrmTempConv->CURS->text().isEmpty());
    Click("radTime");
    EXPECT_FALSE(FrmTempConv->CURS->isEnabled());
}

// One press and the line it must append. A null rate leaves edtUSA alone, while an empty string
// clears it and so tests a missing rate.
struct ClickCase {
    const char *radio;
    const char *input;
    const char *rate;
    const char *button;
    const char *line;
};

void PrintTo(const ClickCase &c, std::ostream *os) {
    *os << c.button << " " << c.input;
}

class Conversions : public Converter, public testing::WithParamInterface<ClickCase> {};

TEST_P(Conversions, AppendOneLinePerPress) {
    const ClickCase &c = GetParam();
    Click(c.radio);
    Type("edtTempData", QString::fromUtf8(c.input));
    // This tests the pointer, not the text, so "" still goes through Type(). The rate has to
    // follow the click on the radio button, because edtUSA is disabled until money mode.
    if (c.rate) {
        Type("edtUSA", QString::fromUtf8(c.rate));
    }
    Click(c.button);
    EXPECT_EQ(Lines(), QStringList{QString::fromUtf8(c.line)});
    // Refused input, such as a speed of -1, is also answered by a line in the output and not by a
    // message.
    EXPECT_TRUE(messages_.empty());
}

// The same button converts differently by mode: TimeChastoMin turns 1.5 hours into 90 minutes, but
// divides 1 by 8 in rbtCon, where 0.125 is shown as 0.13. For 31.999°F the result is about
// -0.0006, which keeps its sign as -0.00, while the input itself is shown as 32.00. An empty time
// is refused with the same kind of line as a negative value.
INSTANTIATE_TEST_SUITE_P(
    EachButtonInEachMode, Conversions,
    testing::Values(
        ClickCase{"rbtTemp", "100", nullptr, "btnFtoC", "100.00°C = 212.00°F"},
        ClickCase{"rbtTemp", "31.999", nullptr, "btnCtoF", "32.00°F = -0.00°C"},
        ClickCase{"radTemp", "10", "30", "btnFtoC", "10.00 $ = 300.00 руб."},
        ClickCase{"radTemp", "300", "30", "btnCtoF", "300.00 руб. = 10.00 $"},
        ClickCase{"radTemp", "10", "", "btnFtoC", "число <0, а меньше нуля денежных единиц НЕТ"},
        ClickCase{"radTime", "1.5", nullptr, "TimeChastoMin", "1.50 ч. = 90.00 мин."},
        ClickCase{"radTime", "90", nullptr, "btnMintoChas", "90.00 мин. = 1.50 ч."},
        ClickCase{"radTime", "", nullptr, "TimeChastoMin", "часов меньше 0 НЕТ"},
        ClickCase{"rbtCon", "1", nullptr, "TimeChastoMin", "1.00 Kбит/с = 0.13 Кбайт/с"},
        ClickCase{"rbtCon", "1", nullptr, "btnMintoChas", "1.00 Kбайт/с = 8.00 Кбит/с"},
        ClickCase{"radMassa", "36", nullptr, "btnKgtoGr", "36.00 КМ/Ч = 10.00 М/С"},
        ClickCase{"radMassa", "-1", nullptr, "btnGrtoKg", "Cкорости меньше 0 НЕТ"},
        ClickCase{"rbtdlin", "1", nullptr, "btnKgtoGr", "1.00 миль = 1.61 км"},
        ClickCase{"rbtdlin", "-1", nullptr, "btnGrtoKg", "длины меньше 0 НЕТ"}));

// The number is typed before any mode is chosen and used by two modes in turn: 5 * 60 = 300, then
// 5 / 3.6 = 1.39. Lines from earlier modes stay in the list.
TEST_F(Converter, InputSurvivesModeChangesAndClearEmptiesTheList) {
    Type("edtTempData", QStringLiteral("5"));
    Click("radTime");
    Click("TimeChastoMin");
    Click("radMassa");
    Click("btnKgtoGr");
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("5.00 ч. = 300.00 мин."),
                                    QStringLiteral("5.00 КМ/Ч = 1.39 М/С")}));
    EXPECT_EQ(FrmTempConv->edtTempData->text(), QStringLiteral("5"));
    // The button named Close empties the output and leaves the window open.
    Click("Close");
    EXPECT_TRUE(Lines().isEmpty());
}

// The flags are changed between presses without choosing the mode again, so each press must read
// them afresh. 20 / 8 = 2.5 appears as 2.50 with NookrFlag and as 2, not 3, with YesokrFlag; the
// input keeps its two decimals either way.
TEST_F(Converter, RoundingFlagsApplyAtThePress) {
    Click("rbtCon");
    Type("edtTempData", QStringLiteral("20"));
    NookrFlag = 1;
    Click("TimeChastoMin");
    NookrFlag = 0;
    YesokrFlag = 1;
    Click("TimeChastoMin");
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("20.00 Kбит/с = 2.50 Кбайт/с"),
                                    QStringLiteral("20.00 Kбит/с = 2 Кбайт/с")}));
}

TEST_F(Converter, OverflowShowsTheErrorAppendsNothingAndTheProgramGoesOn) {
    Click("rbtTemp");
    // A double ends near 1.8e308, so this number cannot be represented.
    Type("edtTempData", QStringLiteral("1e400"));
    Click("btnFtoC");
    EXPECT_TRUE(Lines().isEmpty());
    // Stops the test here if no message came, before messages_[0] would read past the end.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    EXPECT_FALSE(messages_[0].text.isEmpty());
    Type("edtTempData", QStringLiteral("0"));
    Click("btnFtoC");
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("0.00°C = 32.00°F")});
}

TEST_F(Converter, TabWalksTheControlsInTheirOrderAndSkipsTheOutput) {
    const char *order[] = {"edtTempData",  "btnFtoC",   "btnCtoF",   "Close",    "Vixod",
                           "btnAbout",     "radTemp",   "radTime",   "radMassa", "TimeChastoMin",
                           "btnMintoChas", "btnKgtoGr", "btnGrtoKg", "edtUSA",   "PRIMcurs",
                           "Button1",      "rbtTemp",   "rbtCon",    "rbtdlin"};
    QStringList chain;
    QWidget *widget = Find(order[0]);
    // nextInFocusChain() also passes through widgets that are disabled or refuse Tab, so no mode
    // is needed here, and any other widget slipping in between these names breaks the comparison.
    for (std::size_t i = 0; i < std::size(order); ++i, widget = widget->nextInFocusChain()) {
        chain << widget->objectName();
    }
    QStringList expected;
    for (const char *name : order) {
        expected << QLatin1String(name);
    }
    EXPECT_EQ(chain, expected);
    // TabFocus is a single bit that StrongFocus and WheelFocus also contain, so testing the bit
    // rules those policies out as well.
    EXPECT_EQ(FrmTempConv->memOutput->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(Converter, ScreenReadersNameTheImageTheFieldsAndTheOutput) {
    // The fields are expected to be named after their prompts, which are empty until a mode is
    // chosen; money mode fills both.
    Click("radTemp");
    auto name = [](QWidget *w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(FrmTempConv->Image1), QStringLiteral("Справка"));
    // Drawn, not a bitmap, yet still an image to a screen reader.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(FrmTempConv->Image1)->role(),
              QAccessible::Graphic);
    EXPECT_EQ(name(FrmTempConv->edtTempData), QStringLiteral("Введите число :"));
    EXPECT_EQ(name(FrmTempConv->edtUSA), QStringLiteral("Введите курс доллара :"));
    EXPECT_EQ(name(FrmTempConv->memOutput), QStringLiteral("Полученный результат :"));
}

}  // namespace
}  // namespace vemo
