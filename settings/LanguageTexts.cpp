// The language tables and how they are applied.
#include "settings/LanguageTexts.h"

#include <QAction>
#include <QWidget>

#include "app/Layout.h"

namespace vemo {
namespace {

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

}  // namespace

std::span<const FixedText> ConverterTexts() {
    return kConverter;
}

void ApplyTexts(QWidget *window, std::span<const FixedText> texts, Language language) {
    for (const FixedText &row : texts) {
        const QString text =
            QString::fromUtf8(language == Language::Russian ? row.russian : row.english);
        if (!row.control) {
            window->setWindowTitle(text);
        } else if (auto *item = window->findChild<QAction *>(QLatin1String(row.control))) {
            item->setText(text);
        } else if (auto *control = window->findChild<QWidget *>(QLatin1String(row.control))) {
            if (row.toolTip) {
                control->setToolTip(text);
            } else {
                SetCaption(control, text);
            }
        }
    }
}

}  // namespace vemo
