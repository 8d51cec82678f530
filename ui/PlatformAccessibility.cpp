// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's accessibility: Qt 6.4 gives assistive technology nothing in a browser but a canvas,
// so the windows' accessibility tree, as Qt's widgets describe it to AT-SPI and UI Automation on
// the desktop, is mirrored into elements of the page (ui/PlatformAccessibility.js writes them),
// where a screen reader reads and drives it. Qt's accessibility events mark the mirror out of
// date; a zero timer then walks the tree and sends what changed in one message, once the widgets
// are built. What a screen reader does in the page (a click, a choice, the focus moved, the keypad
// asked for) comes back here as a call queued into Qt's loop, never run inside the page's event.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <emscripten.h>

#include "core/Settings.h"
#include "ui/Layout.h"
#include "ui/Platform.h"

// The page's half (ui/PlatformAccessibility.js).
extern "C" {
void vemo_mirror_start();
void vemo_mirror_update(const char *message);
}

namespace vemo {
namespace {

// What the page makes of a node. Its names are the page's too.
constexpr const char *kDialog = "dialog";
constexpr const char *kAlert = "alertdialog";
constexpr const char *kMenu = "menu";
constexpr const char *kMenuItem = "menuitem";
constexpr const char *kSeparator = "separator";
constexpr const char *kButton = "button";
constexpr const char *kRadio = "radio";
constexpr const char *kCheckBox = "checkbox";
constexpr const char *kEdit = "edit";
constexpr const char *kLog = "log";
constexpr const char *kDocument = "document";
constexpr const char *kText = "text";
constexpr const char *kImage = "img";
constexpr const char *kGroup = "group";
constexpr const char *kGeneric = "generic";

// What the page asks for (the same numbers in ui/PlatformAccessibility.js).
enum class Action { Press = 0, Focus = 1, ContextMenu = 2 };

bool IsLeaf(const char *kind) {
    for (const char *container : {kDialog, kAlert, kMenu, kGroup, kGeneric}) {
        if (kind == container) {
            return false;
        }
    }
    return true;
}

QAccessible::Id IdOf(QAccessibleInterface *node) {
    return node ? QAccessible::uniqueId(node) : 0;
}

QAccessible::Id IdOf(QObject *object) {
    return IdOf(QAccessible::queryAccessibleInterface(object));
}

// The output list (Kind::Output), whose lines are news; other read-only texts are documents.
bool IsOutputList(const QWidget *widget) {
    return widget && widget->property(kOutputListProperty).toBool();
}

// Where a node is, in the page's coordinates (Qt's global ones): a widget's whole area, which is
// where it takes clicks (Qt gives a radio button's or check box's indicator and caption only).
QRect AreaOf(QAccessibleInterface *node, const QWidget *widget) {
    if (widget) {
        return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
    }
    return node->rect();
}

// A button's accelerator, as a key shortcut: Alt with the letter its caption marks ("&&" is an
// "&").
QString ShortcutOf(const QAbstractButton *button) {
    const QString caption = button->text();
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (caption[i + 1] != u'&') {
                return QStringLiteral("Alt+") + caption[i + 1].toUpper();
            }
            ++i;
        }
    }
    return {};
}

const char *KindOf(QAccessibleInterface *node, QWidget *widget) {
    const QAccessible::State state = node->state();
    if (widget && widget->isWindow()) {
        if (qobject_cast<QMessageBox *>(widget)) {
            return kAlert;
        }
        return qobject_cast<QMenu *>(widget) ? kMenu : kDialog;
    }
    switch (node->role()) {
        case QAccessible::MenuItem:
            return kMenuItem;
        case QAccessible::Separator:
            return kSeparator;
        case QAccessible::Button:
        case QAccessible::ButtonMenu:
            return kButton;
        case QAccessible::RadioButton:
            return kRadio;
        case QAccessible::CheckBox:
            return kCheckBox;
        case QAccessible::EditableText:
            if (!state.multiLine) {
                return kEdit;
            }
            return IsOutputList(widget) ? kLog : kDocument;
        case QAccessible::StaticText:
            return kText;
        case QAccessible::Graphic:
            return kImage;
        case QAccessible::Grouping:
            return node->text(QAccessible::Name).isEmpty() ? kGeneric : kGroup;
        default:
            return kGeneric;
    }
}

// Nodes that nobody reads: scroll bars and grips, tooltips (their text is the description of what
// they stand beside), pictures without a name, and empty texts.
bool Skipped(QAccessibleInterface *node, const char *kind) {
    switch (node->role()) {
        case QAccessible::ScrollBar:
        case QAccessible::Grip:
        case QAccessible::ToolTip:
            return true;
        default:
            break;
    }
    return (kind == kImage || kind == kText) && node->text(QAccessible::Name).isEmpty();
}

class Mirror : public QObject {
public:
    Mirror() {
        flush_.setSingleShot(true);
        flush_.setInterval(0);
        connect(&flush_, &QTimer::timeout, this, &Mirror::Flush);
    }

    void Schedule() {
        if (!flush_.isActive()) {
            flush_.start();
        }
    }

    void Changed(QAccessibleEvent *event) {
        switch (event->type()) {
            case QAccessible::TextRemoved:
            case QAccessible::TextUpdated:
                rewritten_.insert(event->object());
                [[fallthrough]];
            case QAccessible::TextInserted:
            case QAccessible::ValueChanged:
                textChanged_.insert(event->object());
                break;
            default:
                break;
        }
        Schedule();
    }

    // Writes what changed since the last message into the page, at once.
    void Flush();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                Schedule();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    struct Sent {
        QByteArray record;
        qsizetype lines = 0;  // of an output list
        bool seen = false;
    };

    QList<QWidget *> Windows();
    void Walk(QAccessibleInterface *node, QAccessible::Id parent, QJsonArray &order,
              QJsonArray &changed, QJsonArray &texts, QJsonArray &logs);
    QJsonObject Record(QAccessibleInterface *node, QWidget *widget, const char *kind);
    QJsonObject LogLines(QAccessible::Id id, const QPlainTextEdit *list, Sent &sent);
    QAccessible::Id FocusId();

    QTimer flush_;
    QHash<QAccessible::Id, Sent> sent_;
    QSet<const QObject *> textChanged_;
    QSet<const QObject *> rewritten_;
    // The windows from the bottom up, as they were last raised: the order their elements overlap.
    QList<QPointer<QWidget>> stack_;
    QSet<QWidget *> watched_;
};

Mirror *theMirror = nullptr;

QList<QWidget *> Mirror::Windows() {
    QList<QPointer<QWidget>> stack;
    for (const QPointer<QWidget> &window : std::as_const(stack_)) {
        if (window && window->isVisible()) {
            stack << window;
        }
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip || stack.contains(window)) {
            continue;
        }
        stack << window;
        if (!watched_.contains(window)) {
            watched_.insert(window);
            window->installEventFilter(this);
            connect(window, &QObject::destroyed, this, [this, window] { watched_.remove(window); });
        }
    }
    // Qt raises the window it activates, and a box or a menu above all.
    for (QWidget *top : {QApplication::activeWindow(), QApplication::activeModalWidget(),
                         QApplication::activePopupWidget()}) {
        if (top && stack.contains(top) && stack.last() != top) {
            stack.removeAll(top);
            stack << top;
        }
    }
    stack_ = stack;
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &window : std::as_const(stack_)) {
        windows << window.data();
    }
    return windows;
}

QJsonObject Mirror::Record(QAccessibleInterface *node, QWidget *widget, const char *kind) {
    const QAccessible::State state = node->state();
    const QRect area = AreaOf(node, widget);
    QJsonObject record{
        {QStringLiteral("id"), static_cast<qint64>(IdOf(node))},
        {QStringLiteral("k"), QLatin1String(kind)},
        {QStringLiteral("n"), node->text(QAccessible::Name).trimmed()},
        {QStringLiteral("x"), area.x()},
        {QStringLiteral("y"), area.y()},
        {QStringLiteral("w"), area.width()},
        {QStringLiteral("h"), area.height()},
    };
    if (state.disabled) {
        record[QStringLiteral("dis")] = 1;
    }
    if (state.checked) {
        record[QStringLiteral("chk")] = 1;
    }
    if (const auto *button = qobject_cast<QAbstractButton *>(widget); button && kind == kButton) {
        const QString keys = ShortcutOf(button);
        if (!keys.isEmpty()) {
            record[QStringLiteral("keys")] = keys;
        }
    }
    if (kind == kRadio && widget) {
        // Qt checks one radio button of those with the same parent.
        record[QStringLiteral("grp")] = static_cast<qint64>(IdOf(widget->parentWidget()));
    }
    if (kind == kEdit) {
        record[QStringLiteral("v")] = node->text(QAccessible::Value);
        if (QAccessibleTextInterface *text = node->textInterface()) {
            int start = 0;
            int end = 0;
            if (text->selectionCount() > 0) {
                text->selection(0, &start, &end);
            } else {
                start = end = text->cursorPosition();
            }
            record[QStringLiteral("sel")] = QJsonArray{start, end};
        }
        if (state.readOnly) {
            record[QStringLiteral("ro")] = 1;
        }
        if (widget && widget->contextMenuPolicy() == Qt::CustomContextMenu) {
            record[QStringLiteral("popup")] = 1;  // the keypad
        }
    }
    if (kind == kImage || kind == kText) {
        // A picture or a text that takes clicks.
        if (qobject_cast<ClickableImage *>(widget) || qobject_cast<LinkText *>(widget)) {
            record[QStringLiteral("click")] = 1;
        }
        const QString description = node->text(QAccessible::Description);
        if (!description.isEmpty() && description != record[QStringLiteral("n")].toString()) {
            record[QStringLiteral("d")] = description;
        }
    }
    if (kind == kMenu && record[QStringLiteral("n")].toString().isEmpty()) {
        // A keypad is named after the field it types into, which keeps Qt's focus while it is open.
        if (QAccessibleInterface *field =
                QAccessible::queryAccessibleInterface(QApplication::focusWidget())) {
            record[QStringLiteral("n")] = field->text(QAccessible::Name).trimmed();
        }
    }
    if (kind == kAlert) {
        // The box's text, as read from its label, is what the box says.
        const QString text = node->text(QAccessible::Value);
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (child && child->role() == QAccessible::StaticText &&
                child->text(QAccessible::Name) == text) {
                record[QStringLiteral("desc")] = static_cast<qint64>(IdOf(child));
                break;
            }
        }
    }
    // The program's messages, its result lines and its help files are Russian in either language.
    if (kind == kAlert || kind == kLog || kind == kDocument) {
        record[QStringLiteral("lang")] = QStringLiteral("ru");
    }
    if (widget && widget->isWindow() && QApplication::activeModalWidget() == widget) {
        record[QStringLiteral("modal")] = 1;
    }
    return record;
}

// The lines of the output list that the page lacks: those added since the last message (the last
// one sent again, in case it changed), or all when any was removed or changed.
QJsonObject Mirror::LogLines(QAccessible::Id id, const QPlainTextEdit *list, Sent &sent) {
    const QTextDocument *document = list->document();
    const qsizetype count = document->isEmpty() ? 0 : document->blockCount();
    qsizetype from = std::max<qsizetype>(sent.lines - 1, 0);
    if (rewritten_.contains(list) || count < sent.lines || !sent.seen) {
        from = 0;
    }
    QJsonArray lines;
    for (QTextBlock block = document->findBlockByNumber(static_cast<int>(from));
         block.isValid() && count > 0; block = block.next()) {
        lines.append(block.text());
    }
    sent.lines = count;
    return {{QStringLiteral("id"), static_cast<qint64>(id)},
            {QStringLiteral("from"), static_cast<qint64>(from)},
            {QStringLiteral("lines"), lines}};
}

void Mirror::Walk(QAccessibleInterface *node, QAccessible::Id parent, QJsonArray &order,
                  QJsonArray &changed, QJsonArray &texts, QJsonArray &logs) {
    if (!node || !node->isValid() || node->state().invisible) {
        return;
    }
    auto *widget = qobject_cast<QWidget *>(node->object());
    const char *kind = KindOf(node, widget);
    if (Skipped(node, kind)) {
        return;
    }
    const QAccessible::Id id = IdOf(node);
    order.append(static_cast<qint64>(id));
    order.append(static_cast<qint64>(parent));
    Sent &sent = sent_[id];
    const bool known = sent.seen;
    const QJsonObject record = Record(node, widget, kind);
    const QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Compact);
    if (bytes != sent.record) {
        changed.append(record);
        sent.record = bytes;
    }
    QObject *object = node->object();
    if (kind == kLog) {
        const auto *list = qobject_cast<QPlainTextEdit *>(widget);
        if (list && (!known || textChanged_.contains(object))) {
            logs.append(LogLines(id, list, sent));
        }
    } else if (kind == kDocument && (!known || textChanged_.contains(object))) {
        const auto *text = qobject_cast<QPlainTextEdit *>(widget);
        texts.append(QJsonObject{
            {QStringLiteral("id"), static_cast<qint64>(id)},
            {QStringLiteral("v"), text ? text->toPlainText() : node->text(QAccessible::Value)}});
    }
    sent.seen = true;
    if (IsLeaf(kind)) {
        return;
    }
    for (int i = 0; i < node->childCount(); ++i) {
        Walk(node->child(i), id, order, changed, texts, logs);
    }
}

QAccessible::Id Mirror::FocusId() {
    if (QWidget *popup = QApplication::activePopupWidget()) {
        if (auto *menu = qobject_cast<QMenu *>(popup); menu && menu->activeAction()) {
            return IdOf(menu->activeAction());
        }
        return IdOf(popup);
    }
    QWidget *focus = QApplication::focusWidget();
    return focus ? IdOf(focus) : 0;
}

void Mirror::Flush() {
    flush_.stop();
    QJsonArray order;
    QJsonArray changed;
    QJsonArray texts;
    QJsonArray logs;
    const QAccessible::Id focus = FocusId();
    for (QWidget *window : Windows()) {
        Walk(QAccessible::queryAccessibleInterface(window), 0, order, changed, texts, logs);
    }
    // The nodes gone are forgotten, so that they come whole if they show again.
    QSet<QAccessible::Id> present;
    for (qsizetype i = 0; i < order.size(); i += 2) {
        present.insert(static_cast<QAccessible::Id>(order[i].toInteger()));
    }
    for (auto it = sent_.begin(); it != sent_.end();) {
        it = present.contains(it.key()) ? std::next(it) : sent_.erase(it);
    }
    textChanged_.clear();
    rewritten_.clear();
    const QJsonObject message{
        {QStringLiteral("lang"), LanguageFlag == 1 ? QStringLiteral("ru") : QStringLiteral("en")},
        {QStringLiteral("focus"), static_cast<qint64>(present.contains(focus) ? focus : 0)},
        {QStringLiteral("modal"),
         static_cast<qint64>(IdOf(static_cast<QObject *>(QApplication::activeModalWidget())))},
        {QStringLiteral("order"), order},
        {QStringLiteral("changed"), changed},
        {QStringLiteral("texts"), texts},
        {QStringLiteral("logs"), logs},
    };
    vemo_mirror_update(QJsonDocument(message).toJson(QJsonDocument::Compact).constData());
}

void OnAccessibilityEvent(QAccessibleEvent *event) {
    if (theMirror) {
        theMirror->Changed(event);
    }
}

// A window behind a box takes no input, as with the mouse.
bool Blocked(const QWidget *widget) {
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && widget->window() != modal;
}

void FocusOn(QWidget *widget) {
    if (widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled()) {
        return;
    }
    if (!widget->window()->isActiveWindow()) {
        widget->window()->activateWindow();
    }
    widget->setFocus(Qt::OtherFocusReason);
}

// A click of the left button in the middle of a widget, as the mouse gives it.
void ClickAt(QWidget *widget) {
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A menu item picked: the menu closes, then the item does its work, as on a click.
void Pick(QAccessibleInterface *node, QAction *item, Action action) {
    QAccessibleInterface *owner = node->parent();
    auto *menu = owner ? qobject_cast<QMenu *>(owner->object()) : nullptr;
    if (!menu || !menu->isVisible()) {
        return;
    }
    if (action == Action::Focus) {
        menu->setActiveAction(item);
    } else if (action == Action::Press && item->isEnabled()) {
        menu->hide();
        item->trigger();
    }
}

void Act(QAccessible::Id id, Action action) {
    QAccessibleInterface *node = QAccessible::accessibleInterface(id);
    if (!node || !node->isValid()) {
        return;
    }
    if (auto *item = qobject_cast<QAction *>(node->object())) {
        Pick(node, item, action);
        return;
    }
    auto *widget = qobject_cast<QWidget *>(node->object());
    if (!widget || !widget->isVisible() || Blocked(widget)) {
        return;
    }
    switch (action) {
        case Action::Focus:
            FocusOn(widget);
            break;
        case Action::Press:
            if (!widget->isEnabled()) {
                break;
            }
            if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
                // As a click: the button takes the focus, then does its work.
                FocusOn(button);
                button->click();
            } else if (qobject_cast<QLineEdit *>(widget)) {
                // A field activated: the device's keyboard comes up for it.
                FocusOn(widget);
                ShowKeyboardFor(widget);
            } else {
                ClickAt(widget);
            }
            break;
        case Action::ContextMenu: {
            // Asked for twice (the menu key, then the page's context-menu event), it opens once.
            if (widget->contextMenuPolicy() == Qt::NoContextMenu || !widget->isEnabled() ||
                QApplication::activePopupWidget()) {
                break;
            }
            FocusOn(widget);
            // Where the menu key opens it: at the caret.
            QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            if (!widget->rect().contains(at)) {
                at = widget->rect().center();
            }
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
            QApplication::sendEvent(widget, &menu);
            break;
        }
    }
}

}  // namespace

void MirrorAccessibility() {
    if (theMirror) {
        return;
    }
    theMirror = new Mirror;
    theMirror->setParent(qApp);
    vemo_mirror_start();
    QAccessible::installRootObjectHandler([](QObject *) {});
    QAccessible::installUpdateHandler(OnAccessibilityEvent);
    // Qt sends its accessibility events only while the platform says that assistive technology is
    // there; the browser's platform never does.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    theMirror->Schedule();
}

}  // namespace vemo

// Called by the page when a screen reader acts on an element of the mirror; the action waits for
// Qt's loop.
extern "C" EMSCRIPTEN_KEEPALIVE void vemo_mirror_act(unsigned id, int action) {
    QMetaObject::invokeMethod(
        qApp,
        [id, action] {
            vemo::Act(static_cast<QAccessible::Id>(id), static_cast<vemo::Action>(action));
        },
        Qt::QueuedConnection);
}
