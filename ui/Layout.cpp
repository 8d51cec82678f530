// SPDX-License-Identifier: GPL-3.0-or-later
// Building windows from control tables, and the small widget kinds the windows need.
#include "ui/Layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "ui/Platform.h"

namespace vemo {
namespace {

// Marks controls whose background is the window's colour although they paint their own.
constexpr const char *kParentColourProperty = "vemoParentColour";

// A child of a control whose caption names other controls: how to rename each of them.
class CaptionFollowers : public QObject {
public:
    using QObject::QObject;
    std::vector<std::function<void()>> renames;
};

CaptionFollowers *FollowersOf(const QWidget *control) {
    for (QObject *child : control->children()) {
        if (auto *followers = dynamic_cast<CaptionFollowers *>(child)) {
            return followers;
        }
    }
    return nullptr;
}

void CaptionChanged(const QWidget *control) {
    if (const CaptionFollowers *followers = FollowersOf(control)) {
        for (const std::function<void()> &rename : followers->renames) {
            rename();
        }
    }
}

// The caption a control shows; an unchecked radio button or check box counts as showing none.
QString ShownCaption(const QWidget *control) {
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        return label->text();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        return !button->isCheckable() || button->isChecked() ? button->text() : QString();
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(control)) {
        return group->title();
    }
    return {};
}

// A caption as it reads: "&" marks the accelerator letter, "&&" is a "&".
QString WithoutAccelerator(const QString &caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size()) {
            break;
        }
        plain += caption[i];
    }
    return plain;
}

QWidget *Make(Kind kind, QWidget *parent) {
    switch (kind) {
        case Kind::Label:
            return new AutoSizeLabel(parent);
        case Kind::Edit:
            return new EditField(parent);
        case Kind::Output: {
            auto *output = new QPlainTextEdit(parent);
            output->setReadOnly(true);
            output->setUndoRedoEnabled(false);  // nothing to undo in a read-only list
            output->setLineWrapMode(QPlainTextEdit::NoWrap);
            output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            output->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            output->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
            output->setProperty(kParentColourProperty, true);
            output->setProperty(kOutputListProperty, true);
            return output;
        }
        case Kind::Radio:
            return new RadioButton(parent);
        case Kind::CheckBox:
            return new CheckBox(parent);
        case Kind::Button:
            return new PushButton(parent);
        case Kind::GroupBox:
            return new QGroupBox(parent);
        case Kind::Image:
            return new ClickableImage(parent);
        case Kind::LinkText:
            return new LinkText(parent);
    }
    return nullptr;
}

// A list's own text colour is for its lines: its scroll bars, which would inherit it, keep the
// usual colours for their arrows.
void KeepUsualScrollBars(QAbstractScrollArea *area) {
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        QPalette palette = bar->palette();
        const QPalette usual = QApplication::palette(bar);
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
                palette.setColor(group, role, usual.color(group, role));
            }
        }
        bar->setPalette(palette);
    }
}

void ApplyLook(QWidget *control, Kind kind, const Look &look) {
    // A control with a font of its own takes exactly the style its row gives; one without keeps
    // the window's font and can only add to it.
    QFont font = control->font();
    if (look.family) {
        font.setFamily(QString::fromLatin1(look.family));
    }
    if (look.px) {
        font.setPixelSize(look.px);
    }
    const bool ownFont = look.px || look.family;
    font.setBold(look.bold || (!ownFont && font.bold()));
    font.setItalic(look.italic || (!ownFont && font.italic()));
    font.setUnderline(look.underline || (!ownFont && font.underline()));
    control->setFont(font);

    QPalette palette = control->palette();
    if (look.text) {
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            palette.setColor(role, *look.text);
        }
    }
    if (kind == Kind::Radio || kind == Kind::CheckBox) {
        // A radio button's dot and a check box's mark are drawn in the Text colour on the white of
        // their indicator: they keep the usual dark one, whatever colour the caption and the
        // parent take.
        const QPalette usual = QApplication::palette(control);
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Text, usual.color(group, QPalette::Text));
        }
    }
    if (look.background) {
        // Buttons fill with their background role, Button, not Window.
        const QPalette::ColorRole role =
            kind == Kind::Edit ? QPalette::Base : control->backgroundRole();
        palette.setColor(role, *look.background);
        control->setAutoFillBackground(kind != Kind::Edit);
    }
    control->setPalette(palette);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control); area && look.text) {
        KeepUsualScrollBars(area);
    }
    if (look.hand) {
        control->setCursor(Qt::PointingHandCursor);
    }
}

}  // namespace

void AutoSizeLabel::setText(const QString &text) {
    QLabel::setText(text);
    adjustSize();
    CaptionChanged(this);
}

namespace {
// A left button released over the control that was pressed: a click.
bool IsClick(const QWidget *control, const QMouseEvent *event) {
    return event->button() == Qt::LeftButton &&
           control->rect().contains(event->position().toPoint());
}
}  // namespace

void ClickableImage::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    if (IsClick(this, event)) {
        emit clicked();
    }
}

bool ClickableImage::event(QEvent *event) {
    if (event->type() == QEvent::ToolTipChange) {
        setAccessibleName(toolTip());
    }
    return QLabel::event(event);
}

void LinkText::mouseReleaseEvent(QMouseEvent *event) {
    AutoSizeLabel::mouseReleaseEvent(event);
    if (IsClick(this, event)) {
        emit clicked();
    }
}

void BuildControls(QWidget *window, std::span<const ControlRow> rows) {
    for (const ControlRow &row : rows) {
        QWidget *parent = row.parent ? Control<QWidget>(window, row.parent) : window;
        QWidget *control = Make(row.kind, parent);
        control->setObjectName(QLatin1String(row.name));
        ApplyLook(control, row.kind, row.look);
        if (row.width || row.height) {
            control->setGeometry(row.left, row.top, row.width, row.height);
        } else {
            control->move(row.left, row.top);
            control->adjustSize();
        }
        if (row.kind == Kind::Label || row.kind == Kind::LinkText) {
            static_cast<QLabel *>(control)->setTextFormat(Qt::PlainText);
        }
    }
    SetWindowColour(window, window->palette().color(QPalette::Window));
}

void SetCaption(QWidget *control, const QString &text) {
    if (control->isWindow()) {
        control->setWindowTitle(text);
    } else if (auto *label = qobject_cast<AutoSizeLabel *>(control)) {
        label->setText(text);
    } else if (auto *plainLabel = qobject_cast<QLabel *>(control)) {
        plainLabel->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        group->setTitle(text);
    }
    CaptionChanged(control);
}

void NameAfter(QWidget *control, std::initializer_list<QWidget *> sources) {
    const QPointer<QWidget> named(control);
    const std::vector<QPointer<QWidget>> from(sources.begin(), sources.end());
    const std::function<void()> rename = [named, from] {
        if (!named) {
            return;
        }
        QString name;
        for (const QPointer<QWidget> &source : from) {
            if (source && !(name = WithoutAccelerator(ShownCaption(source))).isEmpty()) {
                break;
            }
        }
        if (named->accessibleName() != name) {
            named->setAccessibleName(name);
        }
    };
    for (QWidget *source : sources) {
        CaptionFollowers *followers = FollowersOf(source);
        if (!followers) {
            followers = new CaptionFollowers(source);
        }
        followers->renames.push_back(rename);
        if (auto *button = qobject_cast<QAbstractButton *>(source);
            button && button->isCheckable()) {
            QObject::connect(button, &QAbstractButton::toggled, control, rename);
        }
    }
    rename();
}

void SetWindowColour(QWidget *window, const QColor &colour) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->property(kParentColourProperty).toBool()) {
            QPalette own = control->palette();
            own.setColor(QPalette::Base, colour);
            control->setPalette(own);
        }
    }
}

namespace {
bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The first `room` characters of `text`, or fewer: a character outside the basic plane goes in
// whole or not at all.
QString WhatFits(const QString &text, qsizetype room) {
    qsizetype fits = std::clamp<qsizetype>(room, 0, text.size());
    if (fits > 0 && fits < text.size() && text[fits - 1].isHighSurrogate()) {
        --fits;
    }
    return text.left(fits);
}

// Alt with a letter that is no accelerator never types. Ctrl with Alt is AltGr on Windows, which
// types the keyboard's third-level characters.
bool AltHeld(const QKeyEvent *event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier);
}

// Whether QLineEdit would insert the key's text: a printable character (or a formatting one, or a
// private-use one, or a whole surrogate pair) typed without Ctrl.
bool Types(const QKeyEvent *event) {
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) {
        return true;
    }
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}
}  // namespace

EditField::EditField(QWidget *parent) : QLineEdit(parent), longPress_(new QTimer(this)) {
    // Text dropped from elsewhere would bypass the typing limit; the fields take typing and
    // pasting only.
    setAcceptDrops(false);
    longPress_->setSingleShot(true);
    longPress_->setInterval(kLongPressMs);
    connect(longPress_, &QTimer::timeout, this, &EditField::LongPressed);
}

qsizetype EditField::Room(qsizetype replaced) const {
    if (typingLimit_ < 0) {
        return std::numeric_limits<qsizetype>::max();
    }
    return typingLimit_ - (text().size() - replaced);
}

void EditField::keyPressEvent(QKeyEvent *event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteWhatFits(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (AltHeld(event) && !event->text().isEmpty()) {
        event->ignore();
        return;
    }
    if (Types(event)) {
        const QString typed = WhatFits(event->text(), Room(selectedText().size()));
        if (typed.size() < event->text().size()) {
            // The key is refused, or taken as far as it fits; the field is otherwise untouched.
            if (!typed.isEmpty()) {
                insert(typed);
            }
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void EditField::inputMethodEvent(QInputMethodEvent *event) {
    const QString commit = event->commitString();
    const qsizetype room = Room(selectedText().size() + event->replacementLength());
    if (isReadOnly() || commit.size() <= room) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(WhatFits(commit, room), event->replacementStart(),
                        event->replacementLength());
    QLineEdit::inputMethodEvent(&cut);
    event->accept();
}

namespace {
// A finger, as Qt hands on a touch that no widget takes as such: as the left button.
bool ByTouch(const QMouseEvent *event) {
    return event->deviceType() == QInputDevice::DeviceType::TouchScreen;
}
}  // namespace

void EditField::mousePressEvent(QMouseEvent *event) {
    QLineEdit::mousePressEvent(event);
    HoldBegins(event);
}

// A second tap soon after the first comes as a double click: held, it is a long press too.
void EditField::mouseDoubleClickEvent(QMouseEvent *event) {
    QLineEdit::mouseDoubleClickEvent(event);
    HoldBegins(event);
}

void EditField::HoldBegins(const QMouseEvent *event) {
    if (ByTouch(event) && event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
        longPress_->start();
    }
}

// A finger that moves, selecting text, is no long press.
void EditField::mouseMoveEvent(QMouseEvent *event) {
    if (longPress_->isActive() && (event->position().toPoint() - pressedAt_).manhattanLength() >
                                      QApplication::startDragDistance()) {
        longPress_->stop();
    }
    QLineEdit::mouseMoveEvent(event);
}

void EditField::LongPressed() {
    if (!isEnabled()) {
        return;
    }
    // The keypad takes the place of the on-screen keyboard while it is open.
    HideKeyboard();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pressedAt_, mapToGlobal(pressedAt_));
    QApplication::sendEvent(this, &menu);
}

// The middle button pastes the X11 selection; it takes what fits, as the paste keys do. A tap
// brings up the device's on-screen keyboard for the field.
void EditField::mouseReleaseEvent(QMouseEvent *event) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly() &&
        rect().contains(event->position().toPoint())) {
        deselect();
        PasteWhatFits(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    const bool tapped = longPress_->isActive();
    longPress_->stop();
    QLineEdit::mouseReleaseEvent(event);
    if (tapped && !isReadOnly() && hasFocus()) {
        ShowKeyboardFor(this);
    }
}

void EditField::PasteWhatFits(const QString &clipboardText) {
    QString line = clipboardText;
    line.truncate(std::find_if(line.cbegin(), line.cend(), IsLineBreak) - line.cbegin());
    const QString fits = WhatFits(line, Room(selectedText().size()));
    if (fits.isEmpty() && !line.isEmpty()) {
        return;  // nothing fits: the field stays as a refused keystroke leaves it
    }
    insert(fits);
}

void PushButton::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        if (isEnabled()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void SetTypingLimit(QLineEdit *edit, int limit) {
    auto *field = qobject_cast<EditField *>(edit);
    Q_ASSERT_X(field, "SetTypingLimit", "not an EditField");
    field->SetTypingLimit(limit);
}

void FixClientSize(QWidget *window, int width, int height) {
    window->setFixedSize(width, height);
}

void CentreOnDesktop(QWidget *window) {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        window->move(desktop.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

}  // namespace vemo
