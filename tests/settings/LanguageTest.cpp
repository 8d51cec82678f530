// SPDX-License-Identifier: GPL-3.0-or-later
// Switching the interface language: every fixed text of the four windows, the checked mode's
// relabelling, what never changes, and the stored byte.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "about/AboutWindow.h"
#include "converter/ConverterWindow.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "help/HelpWindow.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// Clicks the language buttons of the settings window in a running program, then reads back window
// texts, the global LanguageFlag and the stored byte. Texts that don't depend on the conversion
// mode come from one table, walked after each switch; a second set of cases covers the prompt and
// captions of the checked mode. The program starts on its defaults, with Russian selected and no
// mode checked. English is 0 and Russian 1, in memory and in the file alike. The last tests remove
// the file or change its byte before acting.
class LanguageSwitch : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartWithDefaults();
    }
    // A real mouse click, so the program's own handler does the work. Clicking the language
    // already selected runs no handler.
    static void Switch(bool english) {
        QTest::mouseClick(english ? frmNastroici->eng : frmNastroici->rus, Qt::LeftButton);
    }
    // A null control means the window's caption. An unknown name gives "<missing>", so a mistyped
    // row fails as a text mismatch instead of crashing. Captions and actions return before toolTip
    // is looked at.
    static QString TextOf(const QWidget *window, const char *control, bool toolTip) {
        if (!control) {
            return window->windowTitle();
        }
        // Actions are tried first because a QAction is not a QWidget, so the search below could
        // not find one.
        if (const auto *item = window->findChild<QAction *>(QLatin1String(control))) {
            return item->text();
        }
        const QWidget *widget = window->findChild<QWidget *>(QLatin1String(control));
        if (!widget) {
            return QStringLiteral("<missing>");
        }
        if (toolTip) {
            return widget->toolTip();
        }
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            return label->text();
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            return button->text();
        }
        // What is left has to be a group box: the cast gives null for other types, so a further
        // kind of widget needs its own branch above.
        return qobject_cast<const QGroupBox *>(widget)->title();
    }
    // Opens the file afresh on each call, so it tells what has reached the disk. The language is
    // byte 12, so the file must hold at least 13 bytes. -1 means it could not be opened and
    // matches neither language.
    static char StoredLanguage() {
        QFile file(QString::fromLatin1(kSettingsFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll().at(12) : char(-1);
    }
};

// window and control are object names, and the texts are UTF-8. A text that must not change has
// the same string in both columns, as rus has.
struct TextRow {
    const char *window;
    const char *control;  // nullptr: the window's caption
    const char *russian;
    const char *english;
    bool toolTip = false;
};

// The list is built on each call, so it holds the windows of the program running now. An unknown
// name gives null, which the caller must check.
const QWidget *WindowNamed(const char *name) {
    for (const QWidget *window :
         std::initializer_list<const QWidget *>{FrmTempConv, frmSubform, frmPom, frmNastroici}) {
        if (window->objectName() == QLatin1String(name)) {
            return window;
        }
    }
    return nullptr;
}

// Every text the switch sets, window by window, and the ones it must leave alone.
const TextRow kTexts[] = {
    {"FrmTempConv", nullptr, "Vemo3.PRO.CL", "Vemo3.PRO.CL"},
    {"FrmTempConv", "Image1", "Справка", "Help", true},
    {"FrmTempConv", "pre", "Преобразование :", "Transformation :"},
    {"FrmTempConv", "rez", "Полученный результат :", "The received result :"},
    {"FrmTempConv", "PRIMcurs", "Применить", "Apply"},
    {"FrmTempConv", "Close", "Очистить результат", "Clear result"},
    {"FrmTempConv", "Vixod", "Выход", "Exit"},
    {"FrmTempConv", "btnAbout", "О программе", "About"},
    {"FrmTempConv", "Button1", "Настройки", "Options"},
    {"FrmTempConv", "radTemp", "денежных единиц", "Monetary units"},
    {"FrmTempConv", "radTime", "времени", "Time"},
    {"FrmTempConv", "radMassa", "скорости", "Speeds"},
    {"FrmTempConv", "rbtTemp", "температуры", "Temperatures"},
    {"FrmTempConv", "rbtCon", "скорости соединения", "speeds connected"},
    {"FrmTempConv", "rbtdlin", "меры длины", "linear measures"},
    {"FrmTempConv", "btnFtoC", "Перевод ДОЛЛАРОВ в &РУБЛИ", "Translation of DOLLARS in &ROBLES"},
    {"FrmTempConv", "btnCtoF", "Перевод РУБЛЕЙ в &ДОЛЛАРЫ", "Translation of ROBLES in &DOLLARS"},
    {"FrmTempConv", "TimeChastoMin", "Перевод ЧАСОВ в &МИНУТЫ",
     "Translation O`CLOCK of at &MINUTES"},
    {"FrmTempConv", "btnMintoChas", "Перевод МИНУТ в &ЧАСЫ", "Translation of MINUTES at &O`CLOCK"},
    {"FrmTempConv", "btnKgtoGr", "Перевод КМ/Ч в &М/С", "Translation of KM/ch in &M/C "},
    {"FrmTempConv", "btnGrtoKg", "Перевод М/С в &КМ/Ч ", "Translation М/С in &КМ/ch"},
    {"FrmTempConv", "N1", "Очистить всё", "Clear all"},
    {"FrmTempConv", "N2", "« Отменить ввод", "« Undo"},
    {"FrmTempConv", "N5", "« Отменить ввод", "« Undo"},
    {"FrmTempConv", "N6", "Очистить всё", "Clear all"},
    {"frmNastroici", nullptr, "Настройки", "Options"},
    {"frmNastroici", "L2", "Язык :", "Language :"},
    {"frmNastroici", "L1", "Изменение цвета фона :", "Change of colour of a background :"},
    {"frmNastroici", "rbtZel", "Зелёный", "Green"},
    {"frmNastroici", "RbtSin", "Тёмно-синий", "dark blue"},
    {"frmNastroici", "RbtRoz", "Бирюзовый", "Turquoise"},
    {"frmNastroici", "RbtOL", "Оливковый", "Olive"},
    {"frmNastroici", "RbtSer", "Серый", "Gray"},
    {"frmNastroici", "black", "Чёрный", "Black"},
    {"frmNastroici", "GBox", "Результат :", "Result :"},
    {"frmNastroici", "Yesokr", "Округлять до целых чисел", "Round under whole numbers"},
    {"frmNastroici", "Nookr", "Не округлять", "Not round"},
    {"frmNastroici", "rus", "Русский", "Русский"},
    {"frmNastroici", "eng", "English", "English"},
    {"frmNastroici", "btnOkNast", "OK", "OK"},
    {"frmSubform", nullptr, "О программе", "About"},
    {"frmSubform", "Label1", "Разработчик : ", "The developer :"},
    {"frmSubform", "Label2", "Версия программы :", "The version of the program :"},
    {"frmSubform", "Label3", "2.3.2 (от 31.03.04)", "2.3.2 (From 31.03.04)"},
    {"frmSubform", "stxTop", "Подробное описание", "The detailed description"},
    {"frmSubform", "Label4", kDeveloperRussian, kDeveloperEnglish},
    {"frmSubform", "Button1", "OK", "OK"},
    {"frmPom", nullptr, "Помощь", "Help"},
    {"frmPom", "RPom", "Помощь", "Help"},
    {"frmPom", "Rist", "История", "History"},
    {"frmPom", "ok1", "ОК", "ОК"},
};

TEST_F(LanguageSwitch, EveryFixedTextFollowsTheLanguageAndTheRestStays) {
    // From the Russian start this goes to English, back, and to English again, so a text that is
    // set in one direction but forgotten in the other shows up.
    for (const bool english : {true, false, true}) {
        Switch(english);
        for (const TextRow &row : kTexts) {
            const QWidget *window = WindowNamed(row.window);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(TextOf(window, row.control, row.toolTip),
                      QString::fromUtf8(english ? row.english : row.russian))
                << row.window << "." << (row.control ? row.control : "caption")
                << (english ? " in English" : " in Russian");
        }
        // The click alone has stored the byte; no OK was pressed.
        EXPECT_EQ(StoredLanguage(), english ? 0 : 1);
        EXPECT_EQ(LanguageFlag, english ? 0 : 1);
    }
}

// One mode and one direction of switching. promptLeft is the prompt's x position, and captions may
// also list a button that the mode leaves with its fixed text.
struct RelabelCase {
    const char *radio;
    bool toEnglish;
    int promptLeft;
    const char *prompt;
    std::vector<std::pair<const char *, const char *>> captions;
};

// googletest calls this to print the parameter, for instance as "rbtTemp to Russian", instead of
// dumping the struct's bytes.
void PrintTo(const RelabelCase &c, std::ostream *os) {
    *os << c.radio << (c.toEnglish ? " to English" : " to Russian");
}

class Relabel : public LanguageSwitch, public testing::WithParamInterface<RelabelCase> {};

TEST_P(Relabel, TheCheckedModeGetsTheSwitchsOwnTexts) {
    const RelabelCase &c = GetParam();
    // The mode is chosen in the other language, so the texts checked below must come from the
    // switch and not from the click on the mode. When the target is English this first switch does
    // nothing, as the program starts in Russian.
    Switch(!c.toEnglish);
    QTest::mouseClick(FrmTempConv->findChild<QRadioButton *>(QLatin1String(c.radio)),
                      Qt::LeftButton);
    Switch(c.toEnglish);
    EXPECT_EQ(FrmTempConv->ibiTempData->text(), QString::fromUtf8(c.prompt));
    // The prompt's left edge depends on mode and language: time mode has 300 in Russian and 375 in
    // English.
    EXPECT_EQ(FrmTempConv->ibiTempData->pos(), QPoint(c.promptLeft, 8));
    for (const auto &[control, text] : c.captions) {
        EXPECT_EQ(TextOf(FrmTempConv, control, false), QString::fromUtf8(text)) << control;
    }
}

// Modes share the conversion buttons, so one name has several captions here. TimeChastoMin
// converts bits to bytes under rbtCon, but keeps its fixed hours text under rbtTemp and rbtdlin,
// which relabel other buttons.
INSTANTIATE_TEST_SUITE_P(
    ToRussian, Relabel,
    testing::Values(RelabelCase{"rbtTemp",
                                false,
                                220,
                                "Введите температуру :",
                                {{"btnFtoC", "Перевод градусов С в градусы F"},
                                 {"btnCtoF", "Перевод градусов F в градусы C"},
                                 {"TimeChastoMin", "Перевод ЧАСОВ в &МИНУТЫ"}}},
                    RelabelCase{"radTime",
                                false,
                                300,
                                "Введите время :",
                                {{"TimeChastoMin", "Перевод ЧАСОВ в &МИНУТЫ"},
                                 {"btnMintoChas", "Перевод МИНУТ в &ЧАСЫ"}}},
                    RelabelCase{"radMassa",
                                false,
                                275,
                                "Введите скорость:",
                                {{"btnKgtoGr", "Перевод КМ/Ч в &М/С"},
                                 {"btnGrtoKg", "Перевод М/С в &КМ/Ч "}}},
                    RelabelCase{"rbtCon",
                                false,
                                275,
                                "Введите скорость:",
                                {{"TimeChastoMin", "Перевод Кбит/с в Кбайт/с"},
                                 {"btnMintoChas", "Перевод Кбайт/с в Кбит/с"}}},
                    RelabelCase{"radTemp",
                                false,
                                300,
                                "Введите число :",
                                {{"CURS", "Введите курс доллара : "},
                                 {"btnFtoC", "Перевод ДОЛЛАРОВ в &РУБЛИ"},
                                 {"btnCtoF", "Перевод РУБЛЕЙ в &ДОЛЛАРЫ"}}},
                    RelabelCase{"rbtdlin",
                                false,
                                315,
                                "Введите длину :",
                                {{"btnKgtoGr", "Перевод миль в км"},
                                 {"btnGrtoKg", "Перевод км в мили"},
                                 {"TimeChastoMin", "Перевод ЧАСОВ в &МИНУТЫ"}}}));

// An & marks a button's shortcut letter and text() returns it as written, so "K&bit/c" also checks
// that the shortcut is b. The two speed modes share prompt and position but label different
// buttons.
INSTANTIATE_TEST_SUITE_P(
    ToEnglish, Relabel,
    testing::Values(
        RelabelCase{"radTemp", true, 330, "Enter number :", {{"CURS", "Enter a rate of dollar "}}},
        RelabelCase{"rbtTemp",
                    true,
                    285,
                    "Enter temperatures :",
                    {{"btnFtoC", "Translation of C in &F"}, {"btnCtoF", "Translation of F in &C"}}},
        RelabelCase{"rbtCon",
                    true,
                    355,
                    "Enter speed :",
                    {{"TimeChastoMin", "Translation of Kbit/c in &Kbyte/c"},
                     {"btnMintoChas", "Translation of Kbyte/c in K&bit/c"}}},
        RelabelCase{"rbtdlin",
                    true,
                    355,
                    "Enter length :",
                    {{"btnKgtoGr", "Translation of mile in &km"},
                     {"btnGrtoKg", "Translation of km in m&le"},
                     {"btnFtoC", "Translation of DOLLARS in &ROBLES"}}},
        RelabelCase{"radTime",
                    true,
                    375,
                    "Enter time :",
                    {{"TimeChastoMin", "Translation O`CLOCK of at &MINUTES"},
                     {"btnMintoChas", "Translation of MINUTES at &O`CLOCK"}}},
        RelabelCase{"radMassa",
                    true,
                    355,
                    "Enter speed :",
                    {{"btnKgtoGr", "Translation of KM/ch in &M/C "},
                     {"btnGrtoKg", "Translation М/С in &КМ/ch"}}}));

// Without a checked mode there is no prompt to translate, so it stays empty, while the buttons
// still take their texts from the fixed table.
TEST_F(LanguageSwitch, WithNoModeCheckedOnlyFixedTextsChange) {
    Switch(true);
    EXPECT_TRUE(FrmTempConv->ibiTempData->text().isEmpty());
    EXPECT_EQ(FrmTempConv->btnFtoC->text(), QStringLiteral("Translation of DOLLARS in &ROBLES"));
}

TEST_F(LanguageSwitch, MoneyModeKeepsTheRateFieldsText) {
    QTest::mouseClick(FrmTempConv->radTemp, Qt::LeftButton);
    // The rate is user input, not a label, so the switch must leave it as typed while translating
    // CURS.
    FrmTempConv->edtUSA->setText(QStringLiteral("45.5"));
    Switch(true);
    EXPECT_EQ(FrmTempConv->edtUSA->text(), QStringLiteral("45.5"));
    EXPECT_EQ(FrmTempConv->CURS->text(), QStringLiteral("Enter a rate of dollar "));
}

TEST_F(LanguageSwitch, TheSelectedLanguageAgainDoesNothing) {
    // With the file gone, storing a language shows an error, as the next test has it. Empty
    // messages_ therefore prove that the click tried to store nothing.
    QFile::remove(QString::fromLatin1(kSettingsFileName));
    Switch(false);  // Russian is already selected: no handler, so no write to fail
    EXPECT_TRUE(messages_.empty());
}

// A failed write is reported once and rolls nothing back: the running program stays in English
// although the choice was not stored.
TEST_F(LanguageSwitch, FailedWriteComesAfterTheTextsWithTheFlagAlreadyChanged) {
    QFile::remove(QString::fromLatin1(kSettingsFileName));
    QTest::mouseClick(FrmTempConv->rbtTemp, Qt::LeftButton);
    Switch(true);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    EXPECT_EQ(FrmTempConv->ibiTempData->text(), QStringLiteral("Enter temperatures :"));
    EXPECT_EQ(LanguageFlag, 0);
}

TEST_F(LanguageSwitch, AnyStoredLanguageOtherThanOneStartsEnglishAndIsStoredAsZero) {
    // The running program ends before the byte is changed, so the new start reads 5. That is not
    // 1, so English is selected, and the start itself writes the byte back as 0.
    program_.reset();
    WriteSettingByte(kLanguageOffset, 5);
    Start();
    EXPECT_TRUE(frmNastroici->eng->isChecked());
    EXPECT_EQ(StoredLanguage(), 0);
    EXPECT_EQ(frmSubform->windowTitle(), QStringLiteral("About"));
}

}  // namespace
}  // namespace vemo
