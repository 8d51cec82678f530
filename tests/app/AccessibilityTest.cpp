// SPDX-License-Identifier: GPL-3.0-or-later
// What a keyboard or screen-reader user meets in the four windows: every control they can act on
// has a name, in the interface language; accelerators press their buttons; the output list gives
// its lines to the clipboard; and pasting into the typed fields takes what fits.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "about/AboutWindow.h"
#include "converter/ConverterWindow.h"
#include "core/SettingsFile.h"
#include "help/HelpWindow.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// Tests the windows through the same ways in that a user has: the accessibility tree, the
// keyboard, the mouse and the clipboard. Reachability starts the program, shows all four windows
// and supplies the helpers that click, switch language and read the output; the other fixtures
// build on it. Walk gathers every control a user can act on, and later tests compare names, press
// accelerators, copy from the output list and paste into the fields. Controls are addressed by
// window and object name, so those names tie the tables here to the program. The clipboard is
// shared by the tests, so those that read it fill it first.
template <typename T = QWidget>
T *Find(const char *window, const char *control) {
    QWidget *owner = WindowNamed(window);
    // Null when the window or the control is not found, or when the control is not a T; callers
    // that may meet this check it before use.
    return owner ? owner->findChild<T *>(QLatin1String(control)) : nullptr;
}

// Texts compared as UTF-8, so that a failure shows them readably.
std::string U8(const QString &text) {
    return text.toStdString();
}
// An empty list becomes an empty string, so comparing with "" both checks that nothing was
// collected and prints the offenders when something was.
std::string U8(const QStringList &texts) {
    return texts.join(QStringLiteral(" | ")).toStdString();
}

// Asks the interface a screen reader would use, so a name that Qt derives from a caption counts as
// well as one set explicitly. The control must not be null.
QString AccessibleName(QWidget *control) {
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

// All four windows on screen, as a user sees them after opening each.
class Reachability : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        CreateDefaults();
        Start();
        for (QWidget *window :
             std::initializer_list<QWidget *>{FrmTempConv, frmSubform, frmPom, frmNastroici}) {
            // A control in a hidden window reports itself invisible and Walk would pass over it,
            // so all four have to be shown.
            window->show();
        }
    }
    // Goes through the radio buttons of the settings window, so the language changes by the
    // program's own handlers and not by setting a flag.
    static void Switch(bool english) {
        QTest::mouseClick(english ? frmNastroici->eng : frmNastroici->rus, Qt::LeftButton);
    }
    static void Click(const char *window, const char *control) {
        QTest::mouseClick(Find(window, control), Qt::LeftButton);
    }
    // Keys reach a window's shortcuts and focus only while it is the active one.
    static void Activate(QWidget *window) {
        window->activateWindow();
        // A failed assertion here leaves only this helper: the test is marked as failed but its
        // body goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    static QStringList Lines() {
        const QString text = FrmTempConv->memOutput->toPlainText();
        // Splitting an empty string would give one empty line, so no output is mapped to no lines;
        // otherwise the counts below would be one too high for an empty list.
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
};

// The kinds of control a user acts on: pressing, choosing, typing, reading or clicking.
bool ActedOn(const QWidget *control) {
    // An image or a link text is no button, so the two clickable kinds are listed by their own
    // classes. A new kind of control has to be added here, or Walk will not record it.
    return qobject_cast<const QAbstractButton *>(control) ||
           qobject_cast<const QLineEdit *>(control) ||
           qobject_cast<const QPlainTextEdit *>(control) ||
           qobject_cast<const ClickableImage *>(control) || qobject_cast<const LinkText *>(control);
}

QString WithoutAccelerator(QString caption) {
    // Takes out every '&', a doubled one too, so it suits captions in which the sign only marks
    // the accelerator. The caption is passed by value, and the button keeps its own.
    return caption.remove(QLatin1Char('&'));
}

// Filled by one walk through all windows. A control can stand in several lists: a button that has
// a caption but no name is reached, unnamed and misnamed at once.
struct Reached {
    QStringList controls;  // window/control of every enabled, visible control acted on
    QStringList unnamed;
    QStringList misnamed;  // buttons whose name is not their caption
};

// Walks the accessibility tree the way a screen reader does, from the window down.
void Walk(QAccessibleInterface *node, const QString &window, Reached &reached) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        // An interface may report a child and still return null for it.
        if (!child) {
            continue;
        }
        // Nodes without a widget behind them, such as the parts of a complex control, give null
        // here. They are not recorded, but their children are still visited.
        auto *control = qobject_cast<QWidget *>(child->object());
        const QAccessible::State state = child->state();
        // Disabled and hidden controls are left out, because they change with the chosen mode and
        // the user cannot act on them at that moment.
        if (control && ActedOn(control) && !state.disabled && !state.invisible) {
            const QString path = window + QLatin1Char('/') + control->objectName();
            const QString name = child->text(QAccessible::Name);
            reached.controls << path;
            if (name.trimmed().isEmpty()) {
                reached.unnamed << path;
            }
            // Only buttons are held to their caption: one captioned "&Exit" must be read as
            // "Exit". Fields and images have no caption of their own, so for them any name that is
            // not blank will do.
            if (const auto *button = qobject_cast<const QAbstractButton *>(control);
                button && name != WithoutAccelerator(button->text())) {
                reached.misnamed << path + QStringLiteral(" \"") + name + QLatin1Char('"');
            }
        }
        // Runs for each child, recorded or not, so controls nested in group boxes are found too.
        // The path keeps only the window and the control, not the boxes between.
        Walk(child, window, reached);
    }
}

Reached WalkAllWindows() {
    Reached reached;
    for (QWidget *window :
         std::initializer_list<QWidget *>{FrmTempConv, frmSubform, frmPom, frmNastroici}) {
        Walk(QAccessible::queryAccessibleInterface(window), window->objectName(), reached);
    }
    return reached;
}

TEST_F(Reachability, EveryControlAUserCanActOnHasANameInEveryModeAndLanguage) {
    // Nothing chosen yet first: the input field has no prompt then. Then every mode, and last the
    // history in the help window.
    const std::pair<const char *, const char *> steps[] = {
        {nullptr, nullptr},          {"FrmTempConv", "radTemp"}, {"FrmTempConv", "radTime"},
        {"FrmTempConv", "radMassa"}, {"FrmTempConv", "rbtTemp"}, {"FrmTempConv", "rbtCon"},
        {"FrmTempConv", "rbtdlin"},  {"frmPom", "Rist"}};
    for (const auto &[window, mode] : steps) {
        // The first step has no click, which leaves the converter as it started.
        if (mode) {
            Click(window, mode);
        }
        // Russian comes twice, so its names are checked again after a switch to English. Eight
        // steps with three switches each make 24 walks.
        for (const bool english : {false, true, false}) {
            Switch(english);
            SCOPED_TRACE(std::string(mode ? mode : "no mode") +
                         (english ? " in English" : " in Russian"));
            const Reached reached = WalkAllWindows();
            EXPECT_EQ(U8(reached.unnamed), "");
            EXPECT_EQ(U8(reached.misnamed), "");
            // The walk really meets the controls that need more than a caption of their own.
            for (const char *control :
                 {"FrmTempConv/Image1", "FrmTempConv/edtTempData", "FrmTempConv/memOutput",
                  "FrmTempConv/radTemp", "FrmTempConv/Vixod", "frmSubform/stxTop",
                  "frmSubform/Button1", "frmPom/textwqw", "frmPom/RPom", "frmNastroici/rbtZel",
                  "frmNastroici/Yesokr", "frmNastroici/btnOkNast"}) {
                EXPECT_TRUE(reached.controls.contains(QLatin1String(control))) << control;
            }
        }
    }
}

// The rule behind the names of the input field and the help text, on controls of its own.
TEST(NameAfter, TakesTheFirstCaptionShownWithoutItsAcceleratorMark) {
    QWidget window;
    auto *prompt = new AutoSizeLabel(&window);
    auto *option = new RadioButton(&window);
    auto *heading = new AutoSizeLabel(&window);
    auto *field = new EditField(&window);
    SetCaption(heading, QStringLiteral("&Heading"));
    // "&&" stands for a real ampersand and a single "&" for the accelerator mark, so the name
    // expected is "Rate & tax".
    SetCaption(option, QStringLiteral("Rate && &tax"));
    // The order of the list is the order of preference: the prompt first, then the option, then
    // the heading.
    NameAfter(field, {prompt, option, heading});
    // The steps build on each other, so their order matters. Recaptioning the option to "Fee"
    // changes nothing while the prompt has text; once the prompt is cleared, "Fee" must appear,
    // which shows that the caption change was not missed. Unchecking the option falls back to the
    // heading, and with that emptied no name is left.
    const std::pair<std::function<void()>, const char *> steps[] = {
        {[] {}, "Heading"},  // the option counts only while checked
        {[option] { option->setChecked(true); }, "Rate & tax"},
        {[prompt] { prompt->setText(QStringLiteral("Prompt")); }, "Prompt"},
        {[option] { SetCaption(option, QStringLiteral("Fee")); }, "Prompt"},
        {[prompt] { prompt->setText(QString()); }, "Fee"},
        {[option] { option->setChecked(false); }, "Heading"},
        {[heading] { SetCaption(heading, QString()); }, ""},
    };
    for (const auto &[step, name] : steps) {
        step();
        EXPECT_EQ(U8(AccessibleName(field)), name);
    }
}

// One control with the name expected in each language; window and control are the object names
// that Find takes.
struct NameRow {
    const char *window;
    const char *control;
    const char *russian;
    const char *english;
};

// What a screen reader says for a control, in each language, after a step of the user's. Blanks
// around a name are not read, so they are not compared.
struct NameStep {
    bool english;             // the language the step is taken in
    const char *clickWindow;  // nullptr: as the program starts
    const char *click;
    std::vector<NameRow> names;
};

// The steps run one after another in the same program, so each starts from the mode the last one
// left. The input field shows why names are checked after each: it is "Transformation :" before a
// mode is chosen, "Enter number :" after radTemp and "Enter temperatures :" after rbtTemp.
const NameStep kNameSteps[] = {
    {false,
     nullptr,
     nullptr,
     {
         {"FrmTempConv", "Image1", "Справка", "Help"},
         {"FrmTempConv", "edtTempData", "Преобразование :", "Transformation :"},
         {"FrmTempConv", "memOutput", "Полученный результат :", "The received result :"},
         {"FrmTempConv", "btnAbout", "О программе", "About"},
         {"FrmTempConv", "Vixod", "Выход", "Exit"},
         {"FrmTempConv", "radTemp", "денежных единиц", "Monetary units"},
         {"frmNastroici", "rbtZel", "Зелёный", "Green"},
         {"frmNastroici", "Nookr", "Не округлять", "Not round"},
         {"frmSubform", "stxTop", "Подробное описание", "The detailed description"},
         {"frmPom", "RPom", "Помощь", "Help"},
         {"frmPom", "textwqw", "Помощь", "Help"},
     }},
    {false,
     "FrmTempConv",
     "radTemp",
     {
         {"FrmTempConv", "edtTempData", "Введите число :", "Enter number :"},
         {"FrmTempConv", "edtUSA", "Введите курс доллара :", "Enter a rate of dollar"},
         {"FrmTempConv", "btnFtoC", "Перевод ДОЛЛАРОВ в РУБЛИ", "Translation of DOLLARS in ROBLES"},
     }},
    {true,
     "FrmTempConv",
     "rbtTemp",
     {
         {"FrmTempConv", "edtTempData", "Введите температуру :", "Enter temperatures :"},
         {"FrmTempConv", "btnCtoF", "Перевод градусов F в градусы C", "Translation of F in C"},
     }},
    {true, "frmPom", "Rist", {{"frmPom", "textwqw", "История", "History"}}},
};

TEST_F(Reachability, NamesReadInTheInterfaceLanguage) {
    for (const NameStep &step : kNameSteps) {
        // The language is set before the click, so the click's handler is the one that writes the
        // texts first in that language; the switches below then test the translation of what it
        // left.
        Switch(step.english);
        if (step.click) {
            Click(step.clickWindow, step.click);
        }
        // Right after the step, then in the other language and back.
        for (const bool english : {step.english, !step.english, step.english}) {
            // A step taken in English is read in English, Russian and English again, so a text
            // that is lost on the way back shows up.
            Switch(english);
            for (const NameRow &row : step.names) {
                QWidget *control = Find(row.window, row.control);
                // Must come before AccessibleName, which uses the control without a check.
                ASSERT_NE(control, nullptr) << row.control;
                EXPECT_EQ(U8(AccessibleName(control).trimmed()),
                          english ? row.english : row.russian)
                    << row.window << "/" << row.control << (english ? " in English" : " in Russian")
                    << " after " << (step.click ? step.click : "start");
            }
        }
    }
}

struct AcceleratorCase {
    bool english;
    const char *mode;
    char16_t letter;     // the letter pressed with Alt, as its capital
    const char *button;  // the button it reaches
    bool presses;        // false: the button is off in this mode and must stay up
};

void PrintTo(const AcceleratorCase &c, std::ostream *os) {
    *os << c.mode << (c.english ? " English " : " Russian ") << c.button;
}

class Accelerators : public Reachability, public testing::WithParamInterface<AcceleratorCase> {};

TEST_P(Accelerators, AltWithTheUnderlinedLetterPressesTheButton) {
    const AcceleratorCase &c = GetParam();
    Switch(c.english);
    Click("FrmTempConv", c.mode);
    // Gives the conversion a number to work on, so that a press leaves a line in the output.
    FrmTempConv->edtTempData->setText(QStringLiteral("2"));
    Activate(FrmTempConv);
    auto *button = Find<QPushButton>("FrmTempConv", c.button);
    // Both spies have to listen before the key is sent, or a signal sent at once would be missed.
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    // Qt numbers letter keys by the Unicode value of the capital, so the letter converts directly:
    // u'D' is Qt::Key_D, and Cyrillic letters work the same way. The text sent along is the small
    // letter, as a keyboard gives it without Shift.
    QTest::sendKeyEvent(QTest::Click, FrmTempConv, static_cast<Qt::Key>(c.letter),
                        QString(QChar(c.letter).toLower()), Qt::AltModifier);

    // For a button that is off, staying up is the whole test; there is no output to compare.
    if (!c.presses) {
        EXPECT_EQ(pressed.count(), 0);
        EXPECT_FALSE(button->isDown());
        return;
    }
    EXPECT_EQ(pressed.count(), 1);
    // The button shows itself pressed for a moment and then clicks; wait for that click.
    ASSERT_TRUE(clicked.count() == 1 || clicked.wait());
    // One line shows that the key made exactly one conversion. The mouse click adds a second from
    // the same input, and the two must be equal.
    ASSERT_EQ(Lines().size(), 1);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(Lines().size(), 2);
    EXPECT_EQ(U8(Lines().at(0)), U8(Lines().at(1))) << "the key does what a click does";
}

INSTANTIATE_TEST_SUITE_P(
    ConverterButtons, Accelerators,
    testing::Values(AcceleratorCase{false, "radTemp", u'Р', "btnFtoC", true},
                    AcceleratorCase{false, "radTemp", u'Д', "btnCtoF", true},
                    AcceleratorCase{true, "radTemp", u'R', "btnFtoC", true},
                    AcceleratorCase{true, "radTemp", u'D', "btnCtoF", true},
                    // Two buttons carry "&М"; only the one of the chosen mode answers.
                    AcceleratorCase{false, "radTime", u'М', "TimeChastoMin", true},
                    AcceleratorCase{false, "radMassa", u'М', "btnKgtoGr", true},
                    AcceleratorCase{true, "rbtTemp", u'F', "btnFtoC", true},
                    AcceleratorCase{true, "rbtdlin", u'L', "btnGrtoKg", true},
                    AcceleratorCase{false, "radTime", u'Р', "btnFtoC", false},
                    AcceleratorCase{true, "radMassa", u'R', "btnFtoC", false}));

// The output list: read-only, but its lines select and copy by keyboard and by mouse.
class OutputList : public Reachability {
protected:
    // Leaves three known lines in the list, from 0, 100 and -40 degrees: 100 × 9 / 5 + 32 gives
    // 212, and -40 is the same on both scales. The tests below compare what they copy with exactly
    // these lines.
    void SetUp() override {
        Reachability::SetUp();
        Click("FrmTempConv", "rbtTemp");
        for (const char *celsius : {"0", "100", "-40"}) {
            FrmTempConv->edtTempData->setText(QString::fromLatin1(celsius));
            Click("FrmTempConv", "btnFtoC");
        }
        ASSERT_EQ(Lines(), (QStringList{QStringLiteral("0.00°C = 32.00°F"),
                                        QStringLiteral("100.00°C = 212.00°F"),
                                        QStringLiteral("-40.00°C = -40.00°F")}));
        // A marker text: if it is still there at the end, nothing was copied in between.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    }
    // A scrolling text widget takes its mouse events on the viewport, so clicks are sent there,
    // while keys go to the list itself.
    static QWidget *Viewport() { return FrmTempConv->memOutput->viewport(); }
    // Where the caret stands at a line's start or end, in the list's own coordinates.
    static QPoint At(int line, bool end) {
        QPlainTextEdit *list = FrmTempConv->memOutput;
        // A cursor made on the document is separate from the visible one, so asking for a position
        // does not move the caret or the selection. Lines count from 0.
        QTextCursor cursor(list->document()->findBlockByNumber(line));
        cursor.movePosition(end ? QTextCursor::EndOfBlock : QTextCursor::StartOfBlock);
        // cursorRect gives viewport coordinates, which is what the mouse calls on Viewport()
        // expect.
        return list->cursorRect(cursor).center();
    }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

// The modifiers default to none, so a plain key is written as {Qt::Key_Down}.
struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct SelectionCase {
    const char *what;
    std::vector<KeyStroke> keys;
    const char *copied;
};

TEST_F(OutputList, KeyboardSelectsAndCopiesLinesAfterAClickGivesItTheFocus) {
    // The cases share one list and its selection, so each has to begin with a key that does not
    // depend on what the last one left: Ctrl+A or Ctrl+Home. In the third, Down moves from the
    // first line to the second and Ctrl+Shift+End selects to the end, which makes two lines.
    const SelectionCase cases[] = {
        {"all",
         {{Qt::Key_A, Qt::ControlModifier}},
         "0.00°C = 32.00°F\n100.00°C = 212.00°F\n"
         "-40.00°C = -40.00°F"},
        {"the first line",
         {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_End, Qt::ShiftModifier}},
         "0.00°C = 32.00°F"},
        {"the last two lines",
         {{Qt::Key_Home, Qt::ControlModifier},
          {Qt::Key_Down},
          {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier}},
         "100.00°C = 212.00°F\n-40.00°C = -40.00°F"},
    };
    Activate(FrmTempConv);
    // The focus must come from a click, as for a user, and the keys below act only if it was
    // given.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(0, false));
    ASSERT_TRUE(FrmTempConv->memOutput->hasFocus());
    for (const SelectionCase &c : cases) {
        for (const KeyStroke &stroke : c.keys) {
            QTest::keyClick(FrmTempConv->memOutput, stroke.key, stroke.modifiers);
        }
        QTest::keyClick(FrmTempConv->memOutput, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(U8(Clipboard()), c.copied) << c.what;
    }
}

TEST_F(OutputList, MouseDragSelectsLinesToCopy) {
    // Drags from the start of the second line to the end of the third; the line numbers 1 and 2
    // count from 0.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, At(1, false));
    QTest::mouseMove(Viewport(), At(2, true));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At(2, true));
    // Inside the document Qt parts the lines with its paragraph separator; in the clipboard they
    // must be parted by an ordinary line break, as checked below.
    EXPECT_EQ(U8(FrmTempConv->memOutput->textCursor().selectedText()),
              U8(QStringLiteral("100.00°C = 212.00°F") + QChar(QChar::ParagraphSeparator) +
                 QStringLiteral("-40.00°C = -40.00°F")));
    QTest::keyClick(FrmTempConv->memOutput, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(U8(Clipboard()), "100.00°C = 212.00°F\n-40.00°C = -40.00°F");
}

TEST_F(OutputList, TypingCuttingAndPastingChangeNothing) {
    const QString before = FrmTempConv->memOutput->toPlainText();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(0, false));
    // Ctrl+A comes first so that the cut and both deletions have a selection they could remove.
    // The text is compared after each stroke, so the failing key is named.
    const KeyStroke strokes[] = {
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_Delete},
        {Qt::Key_Backspace},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ShiftModifier},
        {Qt::Key_7},
        {Qt::Key_Return},
    };
    for (const KeyStroke &stroke : strokes) {
        QTest::keyClick(FrmTempConv->memOutput, stroke.key, stroke.modifiers);
        EXPECT_EQ(U8(FrmTempConv->memOutput->toPlainText()), U8(before)) << stroke.key;
    }
    // Ctrl+X on a list that cannot be changed must not copy either, so the marker from SetUp is
    // still there.
    EXPECT_EQ(U8(Clipboard()), "untouched");
}

// Pasting into the typed fields: as much as the typing limit leaves room for goes in, at the
// caret or over the selection, the way typing it would.
struct PasteCase {
    // The fields up to the key set the scene; the last two give the text and the caret expected
    // after the paste.
    const char *what;
    const char *field;
    QString before;
    int selectionStart;   // the caret when nothing is selected
    int selectionLength;  // 0: nothing selected
    QString clipboard;
    KeyStroke key;
    QString after;
    int caret;
};

void PrintTo(const PasteCase &c, std::ostream *os) {
    *os << c.field << " " << c.what;
}

class Paste : public Reachability, public testing::WithParamInterface<PasteCase> {};

TEST_P(Paste, InsertsWhatFitsAndUndoesAsOneStep) {
    const PasteCase &c = GetParam();
    Click("FrmTempConv", "radTemp");  // the rate field takes input in money mode only
    auto *field = Find<QLineEdit>("FrmTempConv", c.field);
    field->setText(c.before);
    // With a length the range is selected and the paste replaces it; with 0 the start is only the
    // place of the caret.
    if (c.selectionLength) {
        field->setSelection(c.selectionStart, c.selectionLength);
    } else {
        field->setCursorPosition(c.selectionStart);
    }
    QGuiApplication::clipboard()->setText(c.clipboard);

    QTest::keyClick(field, c.key.key, c.key.modifiers);

    EXPECT_EQ(U8(field->text()), U8(c.after));
    EXPECT_EQ(field->cursorPosition(), c.caret);
    EXPECT_EQ(U8(QGuiApplication::clipboard()->text()), U8(c.clipboard));
    // setText clears the undo history of a QLineEdit, so a single Ctrl+Z brings back the old text
    // only if removing the selection and inserting the new text count as one step.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(U8(field->text()), U8(c.before));
}

// As long as edtTempData lets the user type; edtUSA stops at 5.
const QString k255 = QString(255, QLatin1Char('1'));
constexpr KeyStroke kCtrlV{Qt::Key_V, Qt::ControlModifier};
constexpr KeyStroke kShiftInsert{Qt::Key_Insert, Qt::ShiftModifier};

// The room is the limit less what stays after the selection is removed. With 250 of 255 used,
// "98765432" gives "98765". A full field with 3 selected takes "abc" and leaves the caret at 10 +
// 3 = 13. The overfilled field keeps 300 - 50 = 250, so five characters go in. In edtUSA "12345"
// keeps "1" and "5" and takes "987". The emoji needs two UTF-16 units where one is free, so it is
// left out whole.
INSTANTIATE_TEST_SUITE_P(
    TypedFields, Paste,
    testing::Values(PasteCase{"longer than the field",
                              "edtTempData",
                              {},
                              0,
                              0,
                              QString(300, u'7'),
                              kCtrlV,
                              QString(255, u'7'),
                              255},
                    PasteCase{"into the room left", "edtTempData", QString(250, u'1'), 250, 0,
                              QStringLiteral("98765432"), kShiftInsert,
                              QString(250, u'1') + QStringLiteral("98765"), 255},
                    PasteCase{"at the caret", "edtTempData", QStringLiteral("15"), 1, 0,
                              QStringLiteral("234"), kCtrlV, QStringLiteral("12345"), 4},
                    PasteCase{"over a selection of a full field", "edtTempData", k255, 10, 3,
                              QStringLiteral("abcdef"), kCtrlV,
                              k255.left(10) + QStringLiteral("abc") + k255.mid(13), 13},
                    PasteCase{"over a selection of a field the program overfilled", "edtTempData",
                              QString(300, u'1'), 0, 50, QString(60, u'2'), kShiftInsert,
                              QString(5, u'2') + QString(250, u'1'), 5},
                    PasteCase{"first line only",
                              "edtTempData",
                              {},
                              0,
                              0,
                              QStringLiteral("12\n34"),
                              kCtrlV,
                              QStringLiteral("12"),
                              2},
                    PasteCase{"longer than the field",
                              "edtUSA",
                              {},
                              0,
                              0,
                              QStringLiteral("123456789"),
                              kCtrlV,
                              QStringLiteral("12345"),
                              5},
                    PasteCase{"into the room left", "edtUSA", QStringLiteral("12"), 2, 0,
                              QStringLiteral("3.14159"), kShiftInsert, QStringLiteral("123.1"), 5},
                    PasteCase{"over a selection", "edtUSA", QStringLiteral("12345"), 1, 3,
                              QStringLiteral("9876"), kCtrlV, QStringLiteral("19875"), 4},
                    PasteCase{"a character that would be split",
                              "edtUSA",
                              {},
                              0,
                              0,
                              QStringLiteral("1234") + QString::fromUtf8("\U0001F600"),
                              kCtrlV,
                              QStringLiteral("1234"),
                              4}));

TEST_F(Reachability, PasteIntoAFullFieldChangesNothing) {
    Click("FrmTempConv", "radTemp");
    // Both fields are filled to their limits, 255 and 5 characters, so there is no room for even
    // the one character on the clipboard.
    struct {
        QLineEdit *field;
        QString full;
    } const cases[] = {{FrmTempConv->edtTempData, k255},
                       {FrmTempConv->edtUSA, QStringLiteral("12345")}};
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    for (const auto &c : cases) {
        c.field->setText(c.full);
        // A caret in the middle would show a paste that pushes out the last character or moves the
        // caret although nothing goes in.
        c.field->setCursorPosition(3);
        QTest::keyClick(c.field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(U8(c.field->text()), U8(c.full)) << U8(c.field->objectName());
        EXPECT_EQ(c.field->cursorPosition(), 3);
    }
}

}  // namespace
}  // namespace vemo
