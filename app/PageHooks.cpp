// SPDX-License-Identifier: GPL-3.0-or-later
// What the web page may ask the running program (built into the page only): the state of its
// widgets by name, as a screen reader would see them. The page's tests read results through it,
// and the page learns when the converter is on screen. It only reads.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QWidget>

#include <emscripten.h>

#include <string>

namespace {

QString TextOf(const QWidget *widget) {
    if (const auto *box = qobject_cast<const QMessageBox *>(widget)) {
        return box->text();
    }
    if (widget->isWindow()) {
        return widget->windowTitle();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        return button->text();
    }
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        return label->text();
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        return edit->text();
    }
    if (const auto *list = qobject_cast<const QPlainTextEdit *>(widget)) {
        return list->toPlainText();
    }
    return {};
}

// Whether it shows, its text, and its rectangle on the page's screen in CSS pixels.
QJsonObject StateOf(const QWidget *widget) {
    const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    QJsonObject state{
        {QLatin1String("visible"), widget->isVisible()},
        {QLatin1String("enabled"), widget->isEnabled()},
        {QLatin1String("focus"), widget->hasFocus()},
        {QLatin1String("text"), TextOf(widget)},
        {QLatin1String("window"), widget->window()->objectName()},
        {QLatin1String("x"), rect.x()},
        {QLatin1String("y"), rect.y()},
        {QLatin1String("width"), rect.width()},
        {QLatin1String("height"), rect.height()},
    };
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
        state[QLatin1String("checked")] = button->isChecked();
    }
    return state;
}

// A menu item, while its menu is open: where it shows, and whether it can be picked.
QJsonObject StateOf(const QMenu *menu, QAction *item) {
    const QRect rect(menu->mapToGlobal(menu->actionGeometry(item).topLeft()),
                     menu->actionGeometry(item).size());
    return {
        {QLatin1String("visible"), menu->isVisible()},
        {QLatin1String("enabled"), item->isEnabled()},
        {QLatin1String("text"), item->text()},
        {QLatin1String("x"), rect.x()},
        {QLatin1String("y"), rect.y()},
        {QLatin1String("width"), rect.width()},
        {QLatin1String("height"), rect.height()},
    };
}

}  // namespace

// Every named widget of the program's windows, as JSON: a window by its name, a control as
// "window/control" (two windows may name a control alike), and so the items of an open menu;
// "@modal" is the box or window that holds the input, when one does. Called from the page while the
// program waits for input, so it must not wait itself: it takes no argument that the page would
// have to place in the program's memory.
extern "C" EMSCRIPTEN_KEEPALIVE const char *vemo_widgets() {
    static std::string text;
    QJsonObject widgets;
    if (!qApp) {
        // The page may ask while the program is still being started, before main has run.
        text = "{}";
        return text.c_str();
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->objectName().isEmpty()) {
            widgets[window->objectName()] = StateOf(window);
        }
        for (const QWidget *child : window->findChildren<QWidget *>()) {
            if (!child->objectName().isEmpty() &&
                !child->objectName().startsWith(QLatin1String("qt_"))) {
                widgets[window->objectName() + QLatin1Char('/') + child->objectName()] =
                    StateOf(child);
            }
            if (const auto *menu = qobject_cast<const QMenu *>(child); menu && menu->isVisible()) {
                for (QAction *item : menu->actions()) {
                    widgets[window->objectName() + QLatin1Char('/') + item->objectName()] =
                        StateOf(menu, item);
                }
            }
        }
    }
    if (const QWidget *modal = QApplication::activeModalWidget()) {
        widgets[QLatin1String("@modal")] = StateOf(modal);
    }
    text = QJsonDocument(widgets).toJson(QJsonDocument::Compact).toStdString();
    return text.c_str();
}
