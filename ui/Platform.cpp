// SPDX-License-Identifier: GPL-3.0-or-later
// Platform preparation: the browser's fonts, the icon's images and the on-screen keyboard.
#include "ui/Platform.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <QWidget>

#ifdef Q_OS_WASM
#include <emscripten.h>
#include <qpa/qwindowsysteminterface.h>
#endif

namespace vemo {

namespace {
#ifdef Q_OS_WASM
// Whether a control that has the focus takes typed text.
bool Editable(const QWidget *widget) {
    const auto *edit = qobject_cast<const QLineEdit *>(widget);
    return edit && edit->isEnabled() && !edit->isReadOnly();
}

// Calls the page's function of that name with a field's rectangle on the page's screen and the id
// of its accessible node (which names its element in the page's mirror), if the page has one (the
// test pages have none).
EM_JS(void, CallPage, (const char *name, int x, int y, int width, int height, unsigned node), {
    const f = Module[UTF8ToString(name)];
    if (f) {
        f(x, y, width, height, node);
    }
});

class ActivateOnPress : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            if (!window->isActiveWindow()) {
                ActivateAtOnce(window);
            }
        }
        return false;
    }
};

void TellPage(const char *function, const QWidget *field) {
    const QPoint at = field->mapToGlobal(QPoint());
    QAccessibleInterface *node =
        QAccessible::queryAccessibleInterface(const_cast<QWidget *>(field));
    CallPage(function, at.x(), at.y(), field->width(), field->height(),
             node ? QAccessible::uniqueId(node) : 0);
}
#endif
}  // namespace

void PrepareProcess() {
#ifdef Q_OS_WASM
    // Qt 6.4's own input element for touch devices only works on some systems and, on Android,
    // types every key twice beside the page's: no input context at all.
    qputenv("QT_IM_MODULE", "none");
#endif
}

void PreparePlatform() {
#ifdef Q_OS_WASM
    // The browser's Qt has only the fonts it carries; Liberation Sans has Arial's metrics.
    for (const char *face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/vemo3/fonts/LiberationSans-%1.ttf").arg(QLatin1String(face)));
    }
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    // A click or tap on a window that is not active activates it before the click itself is
    // handled, as on a desktop: the browser's Qt activates it only later, after the keys that
    // follow at once, which then go nowhere.
    qApp->installEventFilter(new ActivateOnPress(qApp));
    // The keyboard follows the focus: it goes when a control that takes no text gets it, and moves
    // along to another field that does.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        if (Editable(now)) {
            TellPage("vemoKeyboardFollows", now);
        } else {
            HideKeyboard();
        }
    });
#endif
}

void AddIconImage(QIcon &icon, const QString &file) {
#ifdef Q_OS_WASM
    icon.addFile(file);
#else
    icon.addPixmap(QPixmap(file));
#endif
}

#ifndef Q_OS_WASM
void MirrorAccessibility() {}
#endif

void ShowKeyboardFor([[maybe_unused]] const QWidget *field) {
#ifdef Q_OS_WASM
    TellPage("vemoShowKeyboard", field);
#endif
}

void ActivateAtOnce(QWidget *window) {
#ifdef Q_OS_WASM
    // Delivered now, not queued behind the input that the page hands Qt directly.
    if (QWindow *handle = window->windowHandle()) {
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            handle, Qt::ActiveWindowFocusReason);
        return;
    }
#endif
    window->activateWindow();
}

void EndInPage() {
#ifdef Q_OS_WASM
    HideKeyboard();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    CallPage("vemoEnded", 0, 0, 0, 0, 0);
#endif
}

void HideKeyboard() {
#ifdef Q_OS_WASM
    CallPage("vemoHideKeyboard", 0, 0, 0, 0, 0);
#endif
}

}  // namespace vemo
