// SPDX-License-Identifier: GPL-3.0-or-later
// The language tables and how they are applied.
#include "settings/LanguageTexts.h"

#include <QAction>
#include <QRadioButton>
#include <QWidget>

#include <array>

#include "about/AboutWindow.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// The language buttons' captions and OK never change, so they are not here.
const FixedText kSettings[] = {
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

// "&" marks the accelerator letter. "Translation М/С in &КМ/ch" writes М, С and К in Cyrillic.
const FixedText kConverter[] = {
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

// The About link goes back to its unclicked form on every switch.
const FixedText kAbout[] = {
    {nullptr, "О программе", "About"},
    {"Label1", "Разработчик : ", "The developer :"},
    {"Label2", "Версия программы :", "The version of the program :"},
    {"Label3", "2.3.2 (от 31.03.04)", "2.3.2 (From 31.03.04)"},
    {"stxTop", "Подробное описание", "The detailed description"},
    {"Label4", kDeveloperRussian, kDeveloperEnglish},
};

// The title and RPom share their words, but each needs its own row because rows are matched by
// object name, not by text.
const FixedText kHelp[] = {
    {nullptr, "Помощь", "Help"},
    {"RPom", "Помощь", "Help"},
    {"Rist", "История", "History"},
};

// What a switch gives the checked mode: the prompt's position and text, and up to three more
// captions (the money mode's rate prompt among them).
struct ModeRelabel {
    // Object name of the mode's radio button. The row applies when that button is checked, so the
    // order of rows in a table does not matter.
    const char *radio;
    // The prompt's x position inside its parent. It differs by language as well as by mode: for
    // rbtTemp it is 220 in Russian and 285 in English.
    int promptLeft;
    const char *prompt;
    // Pairs of object name and new caption. Entries a row leaves out are null pairs, which
    // RelabelCheckedMode skips; a mode that needs a fourth caption needs a larger array.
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

// Shared by all modes in both languages; only the left edge varies.
constexpr int kPromptTop = 8;

}  // namespace

// This and the three functions below return views of constant arrays with static lifetime, so a
// caller may keep the span and must not expect a copy.
std::span<const FixedText> SettingsTexts() {
    return kSettings;
}
std::span<const FixedText> ConverterTexts() {
    return kConverter;
}
std::span<const FixedText> AboutTexts() {
    return kAbout;
}
std::span<const FixedText> HelpTexts() {
    return kHelp;
}

// Run this after ApplyTexts with ConverterTexts, not before. That table writes the money captions
// to btnFtoC and btnCtoF, which the temperature row here then replaces. Some rows also rely on it:
// the Russian radTime row carries no captions, and the English radTemp row sets only CURS, so
// their buttons keep what the fixed table gave them.
void RelabelCheckedMode(QWidget *converter, Language language) {
    // Wrapping both tables as spans gives the conditional a single type that keeps the length,
    // even if one table gains a row the other lacks.
    const std::span<const ModeRelabel> modes = language == Language::Russian
                                                   ? std::span<const ModeRelabel>(kRussianModes)
                                                   : std::span<const ModeRelabel>(kEnglishModes);
    for (const ModeRelabel &mode : modes) {
        const auto *radio = converter->findChild<QRadioButton *>(QLatin1String(mode.radio));
        // A radio button that is not found is treated like an unchecked one, so the search goes on
        // to the next row.
        if (!radio || !radio->isChecked()) {
            continue;
        }
        // The converter must have a widget of this name once a mode is checked: the pointer is
        // dereferenced below.
        QWidget *prompt = converter->findChild<QWidget *>(QStringLiteral("ibiTempData"));
        SetCaption(prompt, QString::fromUtf8(mode.prompt));
        // The position is set along with the text because the prompts differ in length between
        // languages.
        prompt->move(mode.promptLeft, kPromptTop);
        for (const auto &[control, text] : mode.captions) {
            // Null marks an unused entry. With two captions in a row, the third pass stops here
            // before a string is built from the null name.
            if (control) {
                SetCaption(converter->findChild<QWidget *>(QLatin1String(control)),
                           QString::fromUtf8(text));
            }
        }
        // The first checked mode found ends the search, so at most one row is applied per call.
        return;
    }
}

// Each row is resolved by object name at the time of the call, so the window's controls must
// already exist. A name that matches neither an action nor a widget is passed over silently, which
// means a misspelt row shows up only as a text that does not change.
void ApplyTexts(QWidget *window, std::span<const FixedText> texts, Language language) {
    for (const FixedText &row : texts) {
        // Every value other than Russian takes the English column. The literals are read as UTF-8,
        // so the source must be compiled with that encoding for the Cyrillic to survive.
        const QString text =
            QString::fromUtf8(language == Language::Russian ? row.russian : row.english);
        if (!row.control) {
            window->setWindowTitle(text);
        } else if (auto *item = window->findChild<QAction *>(QLatin1String(row.control))) {
            // Menu items need a lookup of their own: QAction is a QObject but not a QWidget, so
            // the widget search below would not find them.
            item->setText(text);
        } else if (auto *control = window->findChild<QWidget *>(QLatin1String(row.control))) {
            // In these tables only Image1 sets this flag; its text goes to the tooltip and its
            // caption is left alone.
            if (row.toolTip) {
                control->setToolTip(text);
            } else {
                SetCaption(control, text);
            }
        }
    }
}

}  // namespace vemo
