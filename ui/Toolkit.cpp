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

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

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

// The boxes: the one open, and those waiting to show, each with the work that follows it. A request
// for work alone (AfterMessages) waits among them without a box.
struct Pending {
    std::optional<Message> message;
    std::function<void()> then;
};

struct Boxes {
    QPointer<QMessageBox> open;
    std::function<void()> afterOpen;
    // The window that was active when the box opened; it is active again once the box closes.
    QPointer<QWidget> activeBefore;
    std::deque<Pending> waiting;
    // While what follows a closed box runs, where the requests it makes go: in front of those that
    // were waiting already. kAtTheEnd otherwise.
    std::size_t insertAt = kAtTheEnd;
    static constexpr std::size_t kAtTheEnd = static_cast<std::size_t>(-1);
};

Boxes &TheBoxes() {
    static Boxes boxes;
    return boxes;
}

void Open(Pending pending);

// Runs what follows a closed box. It runs from the event loop, so nothing it throws may pass: the
// default exception display shows it, in a box that takes its turn like any other.
void RunFollowing(const std::function<void()> &work) {
    if (!work) {
        return;
    }
    Boxes &boxes = TheBoxes();
    const std::size_t outer = std::exchange(boxes.insertAt, 0);
    Guarded(work);
    boxes.insertAt = outer;
}

// Shows the waiting boxes in turn, running the work between them, until a box is open or nothing
// waits.
void ShowWaiting() {
    Boxes &boxes = TheBoxes();
    while (!boxes.open && !boxes.waiting.empty()) {
        Pending next = std::move(boxes.waiting.front());
        boxes.waiting.pop_front();
        if (next.message) {
            Open(std::move(next));
        } else {
            RunFollowing(next.then);
        }
    }
}

void Closed(QMessageBox *box) {
    Boxes &boxes = TheBoxes();
    if (boxes.open != box) {
        return;
    }
    box->deleteLater();
    boxes.open = nullptr;
    const std::function<void()> then = std::exchange(boxes.afterOpen, {});
    // The window the box stood over is active again at once, as a desktop's window manager makes
    // it, before the next click or key (the browser's Qt leaves no window active until a click).
    if (QWidget *active = boxes.activeBefore; active && active->isVisible()) {
        ActivateAtOnce(active);
    }
    RunFollowing(then);
    ShowWaiting();
}

void Open(Pending pending) {
    Boxes &boxes = TheBoxes();
    const Message &message = *pending.message;
    auto *box = new QMessageBox(
        message.icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
        message.caption, message.text, QMessageBox::Ok);
    box->setWindowModality(Qt::ApplicationModal);
    boxes.open = box;
    boxes.afterOpen = std::move(pending.then);
    // A box that opens as another closes stands over the window that one stood over.
    if (QWidget *active = QApplication::activeWindow(); !qobject_cast<QMessageBox *>(active)) {
        boxes.activeBefore = active;
    }
    // OK, Enter, Escape and the close box all end in finished.
    QObject::connect(box, &QDialog::finished, box, [box] { Closed(box); });
    box->show();
}

// Whether something already asked for has to come first: then the request waits its turn.
bool SomethingComesFirst() {
    const Boxes &boxes = TheBoxes();
    if (boxes.open) {
        return true;
    }
    return boxes.insertAt == Boxes::kAtTheEnd ? !boxes.waiting.empty() : boxes.insertAt > 0;
}

void Wait(Pending pending) {
    Boxes &boxes = TheBoxes();
    if (boxes.insertAt == Boxes::kAtTheEnd) {
        boxes.waiting.push_back(std::move(pending));
    } else {
        boxes.waiting.insert(boxes.waiting.begin() + static_cast<std::ptrdiff_t>(boxes.insertAt++),
                             std::move(pending));
    }
}

}  // namespace

void ShowMessage(const Message &message, std::function<void()> then) {
    if (Sink()) {
        Sink()(message);
        if (then) {
            then();
        }
        return;
    }
    Pending pending{message, std::move(then)};
    if (SomethingComesFirst()) {
        Wait(std::move(pending));
    } else {
        Open(std::move(pending));
    }
}

void AfterMessages(std::function<void()> work) {
    if (SomethingComesFirst()) {
        Wait({std::nullopt, std::move(work)});
    } else if (work) {
        work();
    }
}

bool MessagesPending() {
    const Boxes &boxes = TheBoxes();
    return boxes.open || !boxes.waiting.empty();
}

void DiscardMessages() {
    Boxes &boxes = TheBoxes();
    boxes.waiting.clear();
    boxes.afterOpen = {};
    if (QMessageBox *box = boxes.open) {
        boxes.open = nullptr;
        QObject::disconnect(box, nullptr, nullptr, nullptr);
        delete box;
    }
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
