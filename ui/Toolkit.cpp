// SPDX-License-Identifier: GPL-3.0-or-later
// The click rule, the default exception display, termination, the message seam and the style.
#include "ui/Toolkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
// uxtheme.h needs the types of windows.h, so it comes after it.
#include <windows.h>

#include <uxtheme.h>
#endif

#include "ui/Platform.h"

Q_LOGGING_CATEGORY(lcStyle, "vemo3.style", QtWarningMsg)

namespace vemo {
namespace {

// The style a program on the desktop normally has: on Windows the one Qt itself picks there, which
// asks the system's theme to draw each control.
#ifdef Q_OS_WIN
constexpr const char *kPlatformStyle = "windowsvista";
#else
constexpr const char *kPlatformStyle = "Fusion";
#endif

MessageSink &Sink() {
    static MessageSink sink;
    return sink;
}

int terminationRequests = 0;
bool eventLoopRuns = false;

constexpr const char *kHandlerProperty = "vemoClickHandler";

// The handler lives in a small child object of the control, so it goes with the control.
class ClickBinding : public QObject {
public:
    ClickBinding(QAbstractButton *control, std::function<void()> handler)
        : QObject(control), handler_(std::move(handler)) {
        setObjectName(kHandlerProperty);
    }
    void Run() const { handler_(); }

private:
    std::function<void()> handler_;
};

// Found by its name: findChild knows a class only by a meta-object, which the binding has no
// need of (Qt 6.8 refuses the class outright).
const ClickBinding *BindingOf(const QAbstractButton *control) {
    for (const QObject *child : control->children()) {
        if (child->objectName() == QLatin1String(kHandlerProperty)) {
            return static_cast<const ClickBinding *>(child);
        }
    }
    return nullptr;
}

bool IsRadio(const QAbstractButton *control) {
    return qobject_cast<const QRadioButton *>(control) != nullptr;
}

}  // namespace

void ShowMessage(const Message &message) {
    if (Sink()) {
        Sink()(message);
        return;
    }
    const QPointer<QWidget> active = QApplication::activeWindow();
    {
        QMessageBox box(
            message.icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
            message.caption, message.text, QMessageBox::Ok);
        box.exec();
    }
    // The window the box stood over is active again at once, as a desktop's window manager makes
    // it, before the next click or key: the browser's Qt leaves no window active until a click,
    // and activates the clicked one only after the keys that follow it, which are lost.
    if (active && active->isVisible() && QApplication::activeWindow() != active) {
        active->activateWindow();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

MessageSink SetMessageSink(MessageSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void ShowException(const std::exception &error) {
    ShowMessage({QString::fromUtf8(error.what()), QStringLiteral("Vemo3"), MessageIcon::Error});
}

void Guarded(const std::function<void()> &handler) {
    try {
        handler();
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("Неизвестная ошибка"));
    }
}

void OnClick(QAbstractButton *control, std::function<void()> handler) {
    auto *binding = new ClickBinding(control, std::move(handler));
    if (control->isCheckable()) {
        // toggled, not clicked: a click on a checked radio button changes nothing and runs nothing.
        const bool radio = IsRadio(control);
        QObject::connect(control, &QAbstractButton::toggled, binding, [binding, radio](bool on) {
            if (on || !radio) {
                Guarded([binding] { binding->Run(); });
            }
        });
    } else {
        QObject::connect(control, &QAbstractButton::clicked, binding,
                         [binding] { Guarded([binding] { binding->Run(); }); });
    }
}

void SetChecked(QAbstractButton *control, bool checked) {
    if (control->isChecked() == checked || (IsRadio(control) && !checked)) {
        return;
    }
    {
        // Qt's own toggled signals stay silent; the handler runs below, outside Qt's frames.
        const QSignalBlocker blockControl(control);
        control->setChecked(checked);
    }
    if (const ClickBinding *binding = BindingOf(control)) {
        binding->Run();
    }
}

void UsePlatformStyle() {
    QApplication::setStyle(QLatin1String(kPlatformStyle));
    qCInfo(lcStyle).noquote() << StyleReport();
}

QString StyleReport() {
    QString report = QApplication::style()->name();
#ifdef Q_OS_WIN
    // The style falls back to the classic look by itself when the system draws no theme.
    report += IsThemeActive() && IsAppThemed() ? QLatin1String(", system theme active")
                                               : QLatin1String(", no system theme (classic look)");
#endif
    return report;
}

void RequestTermination() {
    ++terminationRequests;
#ifdef Q_OS_WASM
    // In the browser the event loop never returns to main, so the program ends here, as soon as the
    // loop runs; the page then says that it has ended. Every file was closed by the handler that
    // opened it. Without a running loop (window tests) the request is only posted, as elsewhere.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (eventLoopRuns) {
                EndInPage();
            }
        },
        Qt::QueuedConnection);
#else
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
#endif
}

int RunEventLoop() {
    eventLoopRuns = true;
    return QApplication::exec();
}

int TerminationRequests() {
    return terminationRequests;
}

}  // namespace vemo
