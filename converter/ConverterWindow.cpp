// SPDX-License-Identifier: GPL-3.0-or-later
// The converter window: its layout, the six modes and the conversion buttons.
#include "converter/ConverterWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <utility>

#include "core/Conversions.h"
#include "core/FormatFixed.h"
#include "core/ParseNumber.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "ui/LanguageTexts.h"
#include "ui/Layout.h"

namespace vemo {

// Runs the converter's main window: tables describe the controls, the six modes and their texts,
// and Build turns them into widgets wired to handlers. Clicking a mode goes through ApplyMode,
// which sets the prompt and enables one pair of buttons; a press on one of them picks a conversion
// by the checked mode, and Convert appends a line to the output. A language switch takes another
// path, through ApplyFixedTexts and LanguageSwitched, with tables of its own. The methods work on
// the pointers Build stores, so Build comes first.
std::uint8_t EntryLength = 0;
// Holds the rate field's length before the latest keypad addition, as EntryLength does for the
// input field. Cli also refreshes it whenever the rate keypad is about to open.
std::uint8_t RateEntryLength = 0;

namespace {

constexpr int kClientWidth = 792;
constexpr int kClientHeight = 297;
constexpr int kPromptTop = 8;
constexpr int kInputLimit = 255;
// Serves twice: as the typing limit Build sets on the rate field, and as the length at which Cli
// stops offering digits and the point.
constexpr int kRateLimit = 5;
constexpr int kImageSide = 33;

using namespace colour;

// Positions are left, top within the client area; pair C runs 17 pixels past the right edge.
const ControlRow kLayout[] = {
    {"Image1", Kind::Image, 0, 0, kImageSide, kImageSide},
    {"pre", Kind::Label, 40, 8, 0, 0, {.text = kYellow, .px = 19, .bold = true}},
    {"ibiTempData",
     Kind::Label,
     0,
     8,
     0,
     0,
     {.text = kAqua, .px = 24, .bold = true, .italic = true}},
    {"edtTempData", Kind::Edit, 520, 8, 265, 24, {.background = kButtonFace, .px = 13}},
    {"memOutput", Kind::Output, 520, 40, 265, 129, {.text = kYellow, .px = 13, .italic = true}},
    {"radTemp", Kind::Radio, 72, 40, 153, 17, {.text = kYellow, .px = 15, .hand = true}},
    {"radTime", Kind::Radio, 72, 64, 153, 17, {.text = kYellow, .px = 15, .hand = true}},
    {"radMassa", Kind::Radio, 72, 88, 153, 17, {.text = kYellow, .px = 15, .hand = true}},
    {"rbtTemp", Kind::Radio, 72, 112, 153, 17, {.text = kYellow, .px = 15, .hand = true}},
    {"rbtCon", Kind::Radio, 72, 136, 185, 17, {.text = kYellow, .px = 15, .hand = true}},
    {"rbtdlin", Kind::Radio, 72, 160, 145, 17, {.text = kYellow, .px = 15, .hand = true}},
    {"CURS", Kind::Label, 236, 40, 0, 0, {.text = kYellow, .px = 15}},
    {"edtUSA", Kind::Edit, 400, 40, 41, 24, {.background = kButtonFace, .px = 13}},
    {"PRIMcurs", Kind::Button, 400, 72, 89, 25, {.px = 13, .italic = true, .hand = true}},
    {"rez", Kind::Label, 272, 112, 0, 0, {.text = kYellow, .px = 19, .bold = true}},
    {"btnFtoC", Kind::Button, 0, 184, 265, 33, {.px = 15, .italic = true, .hand = true}},
    {"btnCtoF", Kind::Button, 0, 232, 265, 33, {.px = 15, .italic = true, .hand = true}},
    {"TimeChastoMin", Kind::Button, 272, 184, 265, 33, {.px = 15, .italic = true, .hand = true}},
    {"btnMintoChas", Kind::Button, 272, 232, 265, 33, {.px = 15, .italic = true, .hand = true}},
    {"btnKgtoGr", Kind::Button, 544, 184, 265, 33, {.px = 15, .italic = true, .hand = true}},
    {"btnGrtoKg", Kind::Button, 544, 232, 265, 33, {.px = 15, .italic = true, .hand = true}},
    {"Close", Kind::Button, 32, 272, 145, 25, {.text = kRed, .px = 13, .hand = true}},
    {"Vixod", Kind::Button, 224, 272, 145, 25, {.text = kRed, .px = 13, .hand = true}},
    {"btnAbout", Kind::Button, 424, 272, 145, 25, {.px = 13, .hand = true}},
    {"Button1", Kind::Button, 632, 272, 145, 25, {.px = 13, .hand = true}},
};

// The help image: the program icon's drawing without its green square, in the icon's 32 x 32 units
// (resources/icons/vemo3.svg holds the same shapes): a yellow "V3" over a white two-way arrow.
// Kept as drawing commands, not pixels, so it is drawn sharp at any screen scale and sits on every
// background colour.
QPicture HelpPicture() {
    QPicture picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the filled shapes get no outline, which would make them larger than their
    // coordinates.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kYellow);
    painter.drawPolygon(
        QPolygonF({{4, 4}, {6.4, 4}, {10, 14.5}, {13.6, 4}, {16, 4}, {11.2, 18}, {8.8, 18}}));
    QPainterPath three;
    // The "3" is a centre line that is stroked later. It runs from y = 5 to y = 17, and the pen of
    // width 2 adds 1 on each side, so it covers 4 to 18, the same height as the "V".
    three.moveTo(18, 5);
    three.lineTo(24.5, 5);
    three.quadTo(27, 5, 27, 7.5);
    three.lineTo(27, 8.5);
    three.quadTo(27, 11, 24.5, 11);
    three.lineTo(21, 11);
    // The upper half ended with the short middle bar at x = 21, so the path is taken up again
    // where that bar meets the curve, and the lower half starts there.
    three.moveTo(24.5, 11);
    three.quadTo(27, 11, 27, 13.5);
    three.lineTo(27, 14.5);
    three.quadTo(27, 17, 24.5, 17);
    three.lineTo(18, 17);
    painter.strokePath(three, QPen(kYellow, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // The shaft spans x = 8 to 24 while the heads reach in to 9 and 23, so each overlaps it by 1
    // unit and no seam shows between them.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(8, 24, 16, 2));
    painter.drawPolygon(QPolygonF({{2, 25}, {9, 20}, {9, 30}}));
    painter.drawPolygon(QPolygonF({{30, 25}, {23, 20}, {23, 30}}));
    // Ends the recording before the picture is changed and returned; the painter writes into it
    // until then.
    painter.end();
    // The whole image's area, so that the drawing keeps its place in it.
    picture.setBoundingRect(QRect(0, 0, kImageSide, kImageSide));
    return picture;
}

// The order Tab walks; the output list is left out.
constexpr const char *kTabOrder[] = {
    "edtTempData", "btnFtoC",  "btnCtoF",       "Close",        "Vixod",     "btnAbout",  "radTemp",
    "radTime",     "radMassa", "TimeChastoMin", "btnMintoChas", "btnKgtoGr", "btnGrtoKg", "edtUSA",
    "PRIMcurs",    "Button1",  "rbtTemp",       "rbtCon",       "rbtdlin",
};

}  // namespace

// The values are indexes into the array of button pairs in ApplyMode, so the order here and there
// must match: A is btnFtoC and btnCtoF, B is TimeChastoMin and btnMintoChas, C is btnKgtoGr and
// btnGrtoKg.
enum class Pair { A, B, C };

// What a mode does with the rate prompt, the rate field and Apply.
enum class RateControls {
    Money,        // rate prompt shown; prompt, field and Apply enabled
    Off,          // prompt emptied; prompt, field and Apply disabled
    Temperature,  // prompt emptied (its enabled state unchanged); field and Apply disabled
};

// The prompt's left edge is stored with its text because the widths differ: a longer prompt starts
// further left, as "Enter temperatures :" at 265 against "Enter time :" at 375, to stay clear of
// the input field at 520.
struct ModeTexts {
    int promptLeft;
    const char *prompt;
    const char *first;  // the pair's first button
    const char *second;
};

// ApplyMode is a member function that takes this type, so it stands outside the unnamed namespaces
// around it.
struct ModeRow {
    Pair pair;
    RateControls rate;
    ModeTexts english;
    ModeTexts russian;
};

namespace {

// In "Перевод градусов С в градусы F" the first С is Cyrillic; in the other temperature caption
// both F and C are Latin.
const ModeRow kMoney{
    Pair::A,
    RateControls::Money,
    {330, "Enter number :", "Translation of DOLLARS in &ROBLES",
     "Translation of ROBLES in &DOLLARS"},
    {310, "Введите число :", "Перевод ДОЛЛАРОВ в &РУБЛИ", "Перевод РУБЛЕЙ в &ДОЛЛАРЫ"}};
const ModeRow kTime{Pair::B,
                    RateControls::Off,
                    {375, "Enter time :", "Translation O`CLOCK of at &MINUTES",
                     "Translation of MINUTES at &O`CLOCK"},
                    {310, "Введите время :", "Перевод ЧАСОВ в &МИНУТЫ", "Перевод МИНУТ в &ЧАСЫ"}};
const ModeRow kSpeed{
    Pair::C,
    RateControls::Off,
    {355, "Enter speed :", "Translation of KM/ch in &M/C ", "Translation М/С in &КМ/ch"},
    {270, "Введите скорость :", "Перевод КМ/Ч в &М/С", "Перевод М/С в &КМ/Ч "}};
const ModeRow kConnection{
    Pair::B,
    RateControls::Off,
    {355, "Enter speed :", "Translation of Kbit/c in &Kbyte/c",
     "Translation of Kbyte/c in K&bit/c"},
    {270, "Введите скорость :", "Перевод Кбит/с в Кбайт/с", "Перевод Кбайт/с в Кбит/с"}};
const ModeRow kLength{
    Pair::C,
    RateControls::Off,
    {355, "Enter length :", "Translation of mile in &km", "Translation of km in m&le"},
    {315, "Введите длину :", "Перевод миль в км", "Перевод км в мили"}};
const ModeRow kTemperature{
    Pair::A,
    RateControls::Temperature,
    {265, "Enter temperatures :", "Translation of C in &F", "Translation of F in &C"},
    {219, "Введите температуру :", "Перевод градусов С в градусы F",
     "Перевод градусов F в градусы C"}};

// The fixed texts a language switch sets. "&" marks the accelerator letter; "Translation М/С in
// &КМ/ch" writes М, С and К in Cyrillic.
const FixedText kTexts[] = {
    {"Image1", "Справка", "Help", true},
    {"pre", "Преобразование :", "Transformation :"},
    {"rez", "Полученный результат :", "The received result :"},
    {"PRIMcurs", "Применить", "Apply"},
    {"Close", "Очистить результат", "Clear result"},
    {"Vixod", "Выход", "Exit"},
    {"btnAbout", "О программе", "About"},
    {"Button1", "Настройки", "Options"},
    {"radTemp", "денежных единиц", "Monetary units"},
    {"radTime", "времени", "Time"},
    {"radMassa", "скорости", "Speeds"},
    {"rbtTemp", "температуры", "Temperatures"},
    {"rbtCon", "скорости соединения", "speeds connected"},
    {"rbtdlin", "меры длины", "linear measures"},
    {"btnFtoC", "Перевод ДОЛЛАРОВ в &РУБЛИ", "Translation of DOLLARS in &ROBLES"},
    {"btnCtoF", "Перевод РУБЛЕЙ в &ДОЛЛАРЫ", "Translation of ROBLES in &DOLLARS"},
    {"TimeChastoMin", "Перевод ЧАСОВ в &МИНУТЫ", "Translation O`CLOCK of at &MINUTES"},
    {"btnMintoChas", "Перевод МИНУТ в &ЧАСЫ", "Translation of MINUTES at &O`CLOCK"},
    {"btnKgtoGr", "Перевод КМ/Ч в &М/С", "Translation of KM/ch in &M/C "},
    {"btnGrtoKg", "Перевод М/С в &КМ/Ч ", "Translation М/С in &КМ/ch"},
    {"N1", "Очистить всё", "Clear all"},
    {"N2", "« Отменить ввод", "« Undo"},
    {"N5", "« Отменить ввод", "« Undo"},
    {"N6", "Очистить всё", "Clear all"},
};

// What a language switch gives the checked mode: the prompt's position and text, and up to three
// more captions (the money mode's rate prompt among them). These differ in places from the modes'
// own texts above.
struct ModeRelabel {
    // The radio button's object name. LanguageSwitched finds the row by it and not by position, as
    // the Russian and English tables list the modes in different orders.
    const char *radio;
    int promptLeft;
    const char *prompt;
    // Control name and new text. Entries a row leaves out are null pairs, which LanguageSwitched
    // skips.
    std::array<std::pair<const char *, const char *>, 3> captions;
};

// "Введите скорость:" has no blank before the colon here, and the money rate prompt ends with
// a blank; in "Перевод градусов С в градусы F" the first С is Cyrillic.
const ModeRelabel kRussianModes[] = {
    {"rbtTemp",
     220,
     "Введите температуру :",
     {{{"btnFtoC", "Перевод градусов С в градусы F"},
       {"btnCtoF", "Перевод градусов F в градусы C"}}}},
    {"radTime", 300, "Введите время :", {}},
    {"radMassa",
     275,
     "Введите скорость:",
     {{{"btnKgtoGr", "Перевод КМ/Ч в &М/С"}, {"btnGrtoKg", "Перевод М/С в &КМ/Ч "}}}},
    {"rbtCon",
     275,
     "Введите скорость:",
     {{{"TimeChastoMin", "Перевод Кбит/с в Кбайт/с"},
       {"btnMintoChas", "Перевод Кбайт/с в Кбит/с"}}}},
    {"radTemp",
     300,
     "Введите число :",
     {{{"CURS", "Введите курс доллара : "},
       {"btnFtoC", "Перевод ДОЛЛАРОВ в &РУБЛИ"},
       {"btnCtoF", "Перевод РУБЛЕЙ в &ДОЛЛАРЫ"}}}},
    {"rbtdlin",
     315,
     "Введите длину :",
     {{{"btnKgtoGr", "Перевод миль в км"}, {"btnGrtoKg", "Перевод км в мили"}}}},
};

// The English money rate prompt has no colon here.
const ModeRelabel kEnglishModes[] = {
    {"radTemp", 330, "Enter number :", {{{"CURS", "Enter a rate of dollar "}}}},
    {"rbtTemp",
     285,
     "Enter temperatures :",
     {{{"btnFtoC", "Translation of C in &F"}, {"btnCtoF", "Translation of F in &C"}}}},
    {"rbtCon",
     355,
     "Enter speed :",
     {{{"TimeChastoMin", "Translation of Kbit/c in &Kbyte/c"},
       {"btnMintoChas", "Translation of Kbyte/c in K&bit/c"}}}},
    {"rbtdlin",
     355,
     "Enter length :",
     {{{"btnKgtoGr", "Translation of mile in &km"}, {"btnGrtoKg", "Translation of km in m&le"}}}},
    {"radTime",
     375,
     "Enter time :",
     {{{"TimeChastoMin", "Translation O`CLOCK of at &MINUTES"},
       {"btnMintoChas", "Translation of MINUTES at &O`CLOCK"}}}},
    {"radMassa",
     355,
     "Enter speed :",
     {{{"btnKgtoGr", "Translation of KM/ch in &M/C "},
       {"btnGrtoKg", "Translation М/С in &КМ/ch"}}}},
};

// The keypads edit a field the same way for both fields. The lengths they record wrap at 256 as
// the program-wide bytes do, but the caret and undo use the real length, so a field the keypad
// pushed past 255 characters keeps working.
void KeypadAppend(QLineEdit *field, std::uint8_t &recordedLength, const QString &characters) {
    // The length is taken before the text changes, so the recorded byte tells where the addition
    // began; a field of 300 characters records 300 - 256 = 44. The addition goes to the end of the
    // text wherever the caret stood, and the caret then follows it.
    const qsizetype before = field->text().size();
    recordedLength = static_cast<std::uint8_t>(before);
    field->setText(field->text() + characters);
    field->setCursorPosition(static_cast<int>(before + characters.size()));
}

// In an empty field the point brings its own zero: the text becomes "0.", the recorded length is 0
// and the caret stands at 2, ready for the decimals.
void KeypadPoint(QLineEdit *field, std::uint8_t &recordedLength) {
    KeypadAppend(field, recordedLength,
                 field->text().isEmpty() ? QStringLiteral("0.") : QStringLiteral("."));
}

// Takes off the last character, whether it was typed or came from the keypad and wherever the
// caret is. An empty field is left alone, and the recorded length is not touched.
void KeypadUndo(QLineEdit *field) {
    QString text = field->text();
    if (!text.isEmpty()) {
        text.chop(1);
        field->setText(text);
        field->setCursorPosition(static_cast<int>(text.size()));
    }
}

// Replaces a field's right-click menu by a keypad menu, prepared just before it shows.
void AttachKeypad(QLineEdit *field, QMenu *menu, std::function<void()> prepare) {
    field->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context object, so the connection ends with the menu and the
    // lambda cannot run on a destroyed one.
    QObject::connect(field, &QWidget::customContextMenuRequested, menu,
                     [field, menu, prepare = std::move(prepare)](const QPoint &at) {
                         // Preparing comes first because it enables or disables items, and the
                         // menu should open with the right ones. The position arrives in the
                         // field's own coordinates, while popup wants screen coordinates.
                         Guarded(prepare);
                         menu->popup(field->mapToGlobal(at));
                     });
}

// The object name lets a language switch find an item: N1, N2, N5 and N6 have rows in kTexts. The
// handler runs inside Guarded, like the other handlers connected here.
QAction *AddItem(QMenu *menu, const char *name, const QString &caption,
                 std::function<void()> handler) {
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    QObject::connect(item, &QAction::triggered, menu,
                     [handler = std::move(handler)] { Guarded(handler); });
    return item;
}

// Adds the ten digit items of a keypad, `digits` giving their order; `items` and `names` follow it.
void AddDigitItems(QMenu *menu, const char *digits, QAction **const (&items)[10],
                   const char *const (&names)[10], const std::function<void(char)> &handler) {
    // Each entry of `items` is the address of a window member, which the loop fills. With
    // "1234567890" the last round, i = 9, makes the "0" item and stores it in N01. The digit is
    // captured by value because the handler runs long after the loop has ended.
    for (int i = 0; i < 10; ++i) {
        const char digit = digits[i];
        *items[i] = AddItem(menu, names[i], QString(QLatin1Char(digit)),
                            [handler, digit] { handler(digit); });
    }
}

// Copies nothing, so the view is good only while the string lives and stays unchanged. Passing
// View(field->text()) straight into a call works, as the temporary string lasts until the full
// expression ends; keeping the view in a variable would leave it dangling.
std::u16string_view View(const QString &text) {
    return {reinterpret_cast<const char16_t *>(text.utf16()),
            static_cast<std::size_t>(text.size())};
}

}  // namespace

// The language is handed over as a function and not as a value because Program creates the
// settings window, which knows the answer, after this one. ApplyMode asks again on each mode
// click.
ConverterWindow::ConverterWindow(Navigation &navigation, std::function<bool()> englishChosen)
    : Form(navigation), englishChosen_(std::move(englishChosen)) {}

// The order matters: the controls are created first, then looked up by name, and only then given
// limits, tab order and handlers. The keypads come near the end because they attach to the two
// edit fields.
void ConverterWindow::Build() {
    setObjectName(QStringLiteral("FrmTempConv"));
    setWindowTitle(QStringLiteral("Vemo3.PRO.CL"));
    SetUpWindow(TitleBar::SystemMenuAndMinimise, kClientWidth, kClientHeight, {"Arial", 19});
    BuildControls(this, kLayout);

    Image1 = Control<ClickableImage>(this, "Image1");
    pre = Control<AutoSizeLabel>(this, "pre");
    ibiTempData = Control<AutoSizeLabel>(this, "ibiTempData");
    edtTempData = Control<QLineEdit>(this, "edtTempData");
    memOutput = Control<QPlainTextEdit>(this, "memOutput");
    radTemp = Control<QRadioButton>(this, "radTemp");
    radTime = Control<QRadioButton>(this, "radTime");
    radMassa = Control<QRadioButton>(this, "radMassa");
    rbtTemp = Control<QRadioButton>(this, "rbtTemp");
    rbtCon = Control<QRadioButton>(this, "rbtCon");
    rbtdlin = Control<QRadioButton>(this, "rbtdlin");
    CURS = Control<AutoSizeLabel>(this, "CURS");
    edtUSA = Control<QLineEdit>(this, "edtUSA");
    PRIMcurs = Control<QPushButton>(this, "PRIMcurs");
    rez = Control<AutoSizeLabel>(this, "rez");
    btnFtoC = Control<QPushButton>(this, "btnFtoC");
    btnCtoF = Control<QPushButton>(this, "btnCtoF");
    TimeChastoMin = Control<QPushButton>(this, "TimeChastoMin");
    btnMintoChas = Control<QPushButton>(this, "btnMintoChas");
    btnKgtoGr = Control<QPushButton>(this, "btnKgtoGr");
    btnGrtoKg = Control<QPushButton>(this, "btnGrtoKg");
    Close = Control<QPushButton>(this, "Close");
    Vixod = Control<QPushButton>(this, "Vixod");
    btnAbout = Control<QPushButton>(this, "btnAbout");
    Button1 = Control<QPushButton>(this, "Button1");

    Image1->setPicture(HelpPicture());
    Image1->setCursor(Qt::WhatsThisCursor);
    Image1->setToolTip(QStringLiteral("Справка"));
    // The output takes the focus from a click but not from Tab, which agrees with its absence from
    // kTabOrder.
    memOutput->setFocusPolicy(Qt::ClickFocus);
    SetTypingLimit(edtTempData, kInputLimit);
    SetTypingLimit(edtUSA, kRateLimit);
    // Screen readers name each field by the text beside it; until a mode gives the input field its
    // prompt, by the heading before it.
    ibiTempData->setBuddy(edtTempData);
    // A label's buddy is the field it names, so the rate prompt stands for edtUSA and the result
    // heading for memOutput.
    CURS->setBuddy(edtUSA);
    rez->setBuddy(memOutput);
    NameAfter(edtTempData, {ibiTempData, pre});

    // No mode is checked at the start, so there is nothing to convert by: the six conversion
    // buttons and the rate controls wait until ApplyMode enables what the chosen mode needs.
    for (QWidget *control :
         std::initializer_list<QWidget *>{btnFtoC, btnCtoF, TimeChastoMin, btnMintoChas, btnKgtoGr,
                                          btnGrtoKg, CURS, edtUSA, PRIMcurs}) {
        control->setEnabled(false);
    }
    // setTabOrder puts its second widget after its first, so the chain is built link by link from
    // the front: 19 names make 18 calls, and the loop starts at 1.
    for (std::size_t i = 1; i < std::size(kTabOrder); ++i) {
        setTabOrder(Control<QWidget>(this, kTabOrder[i - 1]), Control<QWidget>(this, kTabOrder[i]));
    }

    // The names mislead: radTemp is the money mode and rbtTemp the temperature mode, while
    // radMassa is speed.
    OnClick(radTemp, [this] { radTempClick(); });
    OnClick(radTime, [this] { radTimeClick(); });
    OnClick(radMassa, [this] { radMassaClick(); });
    OnClick(rbtTemp, [this] { rbtTempClick(); });
    OnClick(rbtCon, [this] { rbtConClick(); });
    OnClick(rbtdlin, [this] { rbtdlinClick(); });
    OnClick(btnFtoC, [this] { ConvertFtoC(); });
    OnClick(btnCtoF, [this] { ConvertCtoF(); });
    OnClick(TimeChastoMin, [this] { CHtoM(); });
    OnClick(btnMintoChas, [this] { MtoCH(); });
    OnClick(btnKgtoGr, [this] { KgtoGr(); });
    OnClick(btnGrtoKg, [this] { GrtoKg(); });
    OnClick(Close, [this] { all(); });
    OnClick(Vixod, [this] { TfrmExit(); });
    OnClick(btnAbout, [this] { abount(); });
    OnClick(Button1, [this] { nast(); });
    OnClick(PRIMcurs, [this] { PR(); });
    connect(Image1, &ClickableImage::clicked, this, [this] { Guarded([this] { Pom(); }); });

    BuildKeypads();
    CentreOnDesktop(this);
}

// Builds one menu for each edit field. Both menus are children of the window and are deleted with
// it. They differ in what is checked before opening: the input keypad looks at its undo item, the
// rate keypad at the room left for more characters.
void ConverterWindow::BuildKeypads() {
    PmuEditor = new QMenu(this);
    PmuEditor->setObjectName(QStringLiteral("PmuEditor"));
    AddDigitItems(PmuEditor, "1234567890",
                  {&N11, &N21, &N31, &N41, &N51, &N61, &N71, &N81, &N91, &N01},
                  {"N11", "N21", "N31", "N41", "N51", "N61", "N71", "N81", "N91", "N01"},
                  [this](char digit) { EditorDigit(digit); });
    N3 = AddItem(PmuEditor, "N3", QStringLiteral("."), [this] { N3Click(); });
    N1 = AddItem(PmuEditor, "N1", QStringLiteral("очистить"), [this] { N1Click(); });
    N2 = AddItem(PmuEditor, "N2", QStringLiteral("отменить"), [this] { N2Click(); });
    AttachKeypad(edtTempData, PmuEditor, [this] { PmuEditorPopup(); });

    PoupCurs = new QMenu(this);
    PoupCurs->setObjectName(QStringLiteral("PoupCurs"));
    AddDigitItems(PoupCurs, "0123456789",
                  {&f1, &N12, &N22, &N32, &N42, &N52, &N62, &N72, &N82, &N92},
                  {"f1", "N12", "N22", "N32", "N42", "N52", "N62", "N72", "N82", "N92"},
                  [this](char digit) { RateDigit(digit); });
    N4 = AddItem(PoupCurs, "N4", QStringLiteral("."), [this] { N4Click(); });
    N5 = AddItem(PoupCurs, "N5", QStringLiteral("<< Отменить ввод"), [this] { N5Click(); });
    N6 = AddItem(PoupCurs, "N6", QStringLiteral("Очистить всё"), [this] { N6Click(); });
    AttachKeypad(edtUSA, PoupCurs, [this] { Cli(); });
}

void ConverterWindow::PmuEditorPopup() {
    // Undo is offered only when there is a character to take off.
    N2->setEnabled(!edtTempData->text().isEmpty());
}
void ConverterWindow::EditorDigit(char digit) {
    KeypadAppend(edtTempData, EntryLength, QString(QLatin1Char(digit)));
}
void ConverterWindow::N3Click() {
    KeypadPoint(edtTempData, EntryLength);
}
void ConverterWindow::N1Click() {
    edtTempData->clear();
}
void ConverterWindow::N2Click() {
    KeypadUndo(edtTempData);
}

// Digits and the point are offered while the rate field holds fewer than 5 characters.
void ConverterWindow::Cli() {
    RateEntryLength = static_cast<std::uint8_t>(edtUSA->text().size());
    // A menu closes after a pick, so this check comes before each further addition. At 4
    // characters a digit still fits and makes 5; at the next opening the digits and the point are
    // greyed, while undo and clear remain so that the field can be shortened.
    const bool room = edtUSA->text().size() < kRateLimit;
    for (QAction *item : {f1, N12, N22, N32, N42, N52, N62, N72, N82, N92, N4}) {
        item->setEnabled(room);
    }
}
// Does not check the length itself: it relies on Cli having disabled the digits when the field is
// full.
void ConverterWindow::RateDigit(char digit) {
    KeypadAppend(edtUSA, RateEntryLength, QString(QLatin1Char(digit)));
}
void ConverterWindow::N4Click() {
    KeypadPoint(edtUSA, RateEntryLength);
}
void ConverterWindow::N6Click() {
    edtUSA->clear();
}
void ConverterWindow::N5Click() {
    KeypadUndo(edtUSA);
}

// Puts the window into one mode from its table row: prompt, button captions, and which buttons and
// rate controls respond. It does not touch the input field or the output, so a typed number
// carries over to the next mode.
void ConverterWindow::ApplyMode(const ModeRow &mode) {
    const bool english = englishChosen_();
    const ModeTexts &texts = english ? mode.english : mode.russian;
    ibiTempData->move(texts.promptLeft, kPromptTop);
    ibiTempData->setText(QString::fromUtf8(texts.prompt));

    const std::pair<QPushButton *, QPushButton *> pairs[] = {
        {btnFtoC, btnCtoF}, {TimeChastoMin, btnMintoChas}, {btnKgtoGr, btnGrtoKg}};
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        // With Pair::B the value is 1, so just the second pair gets new captions and is enabled.
        // The other two are disabled and keep their old captions until a mode or a language switch
        // sets them.
        const bool chosen = static_cast<std::size_t>(mode.pair) == i;
        if (chosen) {
            pairs[i].first->setText(QString::fromUtf8(texts.first));
            pairs[i].second->setText(QString::fromUtf8(texts.second));
        }
        pairs[i].first->setEnabled(chosen);
        pairs[i].second->setEnabled(chosen);
    }

    const bool money = mode.rate == RateControls::Money;
    CURS->setText(
        money ? QString::fromUtf8(english ? "Enter a rate of dollar :" : "Введите курс доллара :")
              : QString());
    // Outside the money mode the rate prompt is emptied, not hidden. The temperature mode leaves
    // its enabled state as the previous mode set it, which does not show while the text is empty.
    if (mode.rate != RateControls::Temperature) {
        CURS->setEnabled(money);
    }
    edtUSA->setEnabled(money);
    PRIMcurs->setEnabled(money);
}

// The rate is loaded again on each click of the money mode, so a rate typed but not applied is
// replaced by the stored one.
void ConverterWindow::radTempClick() {
    ApplyMode(kMoney);
    LoadRate();
}

// Two decimals suit the field's limit for rates below 100: 28.5 becomes "28.50", exactly 5
// characters.
void ConverterWindow::LoadRate() {
    edtUSA->setText(QString::fromStdString(FormatFixed(ReadRate(), 2)));
}

// Stores the rate only if it is above zero; zero, a negative number or NaN leaves the stored rate
// alone and adds a message to the output list. The number goes through StoreDouble before the
// test, so the value tested is the value written.
void ConverterWindow::PR() {
    const double rate = StoreDouble(ParseNumber(View(edtUSA->text())).value);
    if (rate > 0) {
        WriteRate(rate);
    } else {
        memOutput->appendPlainText(QStringLiteral("введите курс больше 0"));
    }
}
void ConverterWindow::radTimeClick() {
    ApplyMode(kTime);
}
void ConverterWindow::radMassaClick() {
    ApplyMode(kSpeed);
}
void ConverterWindow::rbtTempClick() {
    ApplyMode(kTemperature);
}
void ConverterWindow::rbtConClick() {
    ApplyMode(kConnection);
}
void ConverterWindow::rbtdlinClick() {
    ApplyMode(kLength);
}

// The table gives the three button pairs their money, time and speed captions whatever mode is
// checked. When another mode is checked, LanguageSwitched has to follow to put its captions back:
// with temperature, btnFtoC gets the dollar caption here and "Translation of C in &F" there.
void ConverterWindow::ApplyFixedTexts(Language language) {
    ApplyTexts(this, kTexts, language);
}

// Gives the checked mode its prompt (text and position) and captions in the new language. Does
// nothing when no mode is checked.
void ConverterWindow::LanguageSwitched(Language language) {
    // A span lets the one loop below walk either table.
    const std::span<const ModeRelabel> modes = language == Language::Russian
                                                   ? std::span<const ModeRelabel>(kRussianModes)
                                                   : std::span<const ModeRelabel>(kEnglishModes);
    for (const ModeRelabel &mode : modes) {
        const auto *radio = findChild<QRadioButton *>(QLatin1String(mode.radio));
        if (!radio || !radio->isChecked()) {
            continue;
        }
        QWidget *prompt = findChild<QWidget *>(QStringLiteral("ibiTempData"));
        SetCaption(prompt, QString::fromUtf8(mode.prompt));
        prompt->move(mode.promptLeft, kPromptTop);
        for (const auto &[control, text] : mode.captions) {
            // The Russian row for time has no captions at all: it depends on ApplyFixedTexts
            // having set the right ones already.
            if (control) {
                SetCaption(findChild<QWidget *>(QLatin1String(control)), QString::fromUtf8(text));
            }
        }
        // Radio buttons with the same parent exclude each other, so once the checked one is found
        // the remaining rows cannot match.
        return;
    }
}

// ConvertLine gets both fields as raw text, and the rate as it stands in the field, not the stored
// one. The two flags are read at each press and count as set only at 1, so a changed setting
// applies from the next conversion on.
void ConverterWindow::Convert(Conversion conversion) {
    const std::string line = ConvertLine(conversion, View(edtTempData->text()),
                                         View(edtUSA->text()), {NookrFlag == 1, YesokrFlag == 1});
    memOutput->appendPlainText(QString::fromStdString(line));
}

// Each pair serves two modes; the button converts by the mode that is checked.
void ConverterWindow::ConvertFtoC() {
    // Testing one radio button is enough: this pair is enabled only by the money and temperature
    // modes, so if it is not temperature it is money. A further mode on pair A would need a test
    // of its own here and in ConvertCtoF.
    Convert(rbtTemp->isChecked() ? Conversion::CelsiusToFahrenheit : Conversion::DollarsToRoubles);
}
void ConverterWindow::ConvertCtoF() {
    Convert(rbtTemp->isChecked() ? Conversion::FahrenheitToCelsius : Conversion::RoublesToDollars);
}
void ConverterWindow::CHtoM() {
    // Pair B works the same way: it belongs to time or, failing that, to connection speed.
    Convert(radTime->isChecked() ? Conversion::HoursToMinutes : Conversion::KbitToKbyte);
}
void ConverterWindow::MtoCH() {
    Convert(radTime->isChecked() ? Conversion::MinutesToHours : Conversion::KbyteToKbit);
}
void ConverterWindow::KgtoGr() {
    // For pair C the unchecked case is length, so despite its name this button converts km/h to
    // m/s or miles to kilometres.
    Convert(radMassa->isChecked() ? Conversion::KmhToMs : Conversion::MilesToKm);
}
void ConverterWindow::GrtoKg() {
    Convert(radMassa->isChecked() ? Conversion::MsToKmh : Conversion::KmToMiles);
}

// Empties the output list alone; the number, the rate and the chosen mode stay.
void ConverterWindow::all() {
    memOutput->clear();
}

void ConverterWindow::TfrmExit() {
    RequestTermination();
}

void ConverterWindow::abount() {
    Navigate().OpenAbout();
}

void ConverterWindow::nast() {
    Navigate().OpenSettings();
}

void ConverterWindow::Pom() {
    Navigate().OpenHelp();
}

// ConfigureApplication turns off quitting with the last window, so closing this one would merely
// hide it and leave the program running. The request makes the close box end the program just as
// the Exit button does.
void ConverterWindow::closeEvent(QCloseEvent *event) {
    RequestTermination();
    event->accept();
}

}  // namespace vemo
