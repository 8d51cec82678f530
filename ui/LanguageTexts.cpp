// SPDX-License-Identifier: GPL-3.0-or-later
// Applying a window's table of fixed texts.
#include "ui/LanguageTexts.h"

#include <QAction>
#include <QWidget>

#include "ui/Layout.h"

namespace vemo {

// Each name is looked up among the window's actions first, then its widgets, as a QAction is no
// QWidget; a name matching neither is skipped silently.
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
                // Going through SetCaption also refreshes the screen-reader names that NameAfter
                // derives from this caption; a button's own setText would leave them in the old
                // language.
                SetCaption(control, text);
            }
        }
    }
}

}  // namespace vemo
