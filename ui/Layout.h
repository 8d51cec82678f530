// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed-geometry windows built from tables: one row per control with its name, kind, position,
// size and look, instead of a line of code per property. Also the few widget kinds Qt lacks:
// an auto-sizing label, a clickable image, a clickable static text, an edit with a typing limit
// and a push button that Enter presses; and screen-reader names that follow other controls'
// captions.
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <initializer_list>
#include <optional>
#include <span>

namespace vemo {

// The colours the windows use, by their usual names.
namespace colour {
inline constexpr QColor kBlack{0, 0, 0};
inline constexpr QColor kGreen{0, 128, 0};
inline constexpr QColor kNavy{0, 0, 128};
inline constexpr QColor kTeal{0, 128, 128};
inline constexpr QColor kOlive{128, 128, 0};
inline constexpr QColor kGrey{128, 128, 128};
inline constexpr QColor kSilver{192, 192, 192};
inline constexpr QColor kYellow{255, 255, 0};
inline constexpr QColor kAqua{0, 255, 255};
inline constexpr QColor kLime{0, 255, 0};
inline constexpr QColor kRed{255, 0, 0};
// The face colour of buttons, which the edits use as their background.
inline constexpr QColor kButtonFace{240, 240, 240};
}  // namespace colour

enum class Kind { Label, Edit, Output, Radio, CheckBox, Button, GroupBox, Image, LinkText };

// Set on the output list (Kind::Output): its lines are news, which the page's accessibility mirror
// (ui/PlatformAccessibility.cpp) gives a screen reader as they come.
inline constexpr const char *kOutputListProperty = "vemoOutputList";

struct Look {
    std::optional<QColor> text;        // text colour; none keeps the window's
    std::optional<QColor> background;  // own background; none shows the parent's
    int px = 0;                        // character height in pixels; 0 keeps the window's
    const char *family = nullptr;      // font family; none keeps the window's
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hand = false;  // hand cursor
};

struct ControlRow {
    const char *name;
    Kind kind;
    int left;
    int top;
    int width = 0;  // 0 with 0 height: sized to its text
    int height = 0;
    Look look = {};
    const char *parent = nullptr;  // a group box of the same window; none is the window itself
};

// A label that sizes itself to its text whenever the text changes, and renames the controls
// NameAfter names after it.
class AutoSizeLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setText(const QString &text);
};

// A one-line edit with a typing limit that counts characters: a typed character, a paste or an
// input method's text goes in only as far as the text stays within the limit, so text the program
// set beyond it stays as it is, can be deleted from, and takes no more until it is short enough.
// Alt with a letter never types.
// On a touch screen, which has no right button, a finger held still on the field for half a second
// opens its right-click menu; a tap asks for the device's on-screen keyboard.
class EditField : public QLineEdit {
    Q_OBJECT
public:
    explicit EditField(QWidget *parent = nullptr);

    // The limit on what the user types or pastes; negative: none.
    void SetTypingLimit(int limit) { typingLimit_ = limit; }
    int TypingLimit() const { return typingLimit_; }

    // How long a finger is held still for the right-click menu.
    static constexpr int kLongPressMs = 500;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // How many more characters fit when `replaced` of the present ones are replaced.
    qsizetype Room(qsizetype replaced) const;
    void PasteWhatFits(const QString &clipboardText);
    void HoldBegins(const QMouseEvent *event);
    void LongPressed();

    int typingLimit_ = -1;
    QTimer *longPress_;
    QPoint pressedAt_;
};

// A push button that Enter and the keypad's Enter press while it has the focus, in any window, as
// Space does.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A radio button and a check box that take clicks anywhere in their bounds, not only on the
// indicator and the text.
class RadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// An image that reports clicks; its tooltip is also its accessible name.
class ClickableImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
};

// A static text that reports clicks and sizes itself to its text.
class LinkText : public AutoSizeLabel {
    Q_OBJECT
public:
    using AutoSizeLabel::AutoSizeLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Creates the controls of a window in table order, each named by its row.
void BuildControls(QWidget *window, std::span<const ControlRow> rows);

// Sets the text a control shows: a label's or button's caption, a group box's title, or the
// window's caption when `control` is a window.
void SetCaption(QWidget *control, const QString &text);

// Gives `control` the screen-reader name of the first of `sources` that shows a caption (a
// checkable source only while it is checked), without its "&", and keeps it so as the sources'
// checked states and captions change (captions set through SetCaption or an AutoSizeLabel).
void NameAfter(QWidget *control, std::initializer_list<QWidget *> sources);

// Sets a window's background; controls that take their parent's colour follow, controls with
// their own colour keep it.
void SetWindowColour(QWidget *window, const QColor &colour);

// Limits how many characters the user can type or paste into an edit (an EditField); text set by
// the program is not cut.
void SetTypingLimit(QLineEdit *edit, int limit);

// Makes a window keep a fixed client area, in logical pixels: on a scaled desktop the whole window
// scales with it.
void FixClientSize(QWidget *window, int width, int height);

// Puts a window in the middle of the desktop.
void CentreOnDesktop(QWidget *window);

// Finds a named control of a window; a missing one is a programming error.
template <typename T>
T *Control(const QWidget *window, const char *name) {
    T *control = window->findChild<T *>(QLatin1String(name));
    Q_ASSERT_X(control, "Control", name);
    return control;
}

}  // namespace vemo
