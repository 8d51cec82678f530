// SPDX-License-Identifier: GPL-3.0-or-later
// Our thin layer over Qt Widgets: the rules the windows rely on that Qt does not give as such.
//
// - Click rule: OnClick binds a control's click handler. The user's clicks reach it through Qt and
//   any exception it throws goes to the default exception display; SetChecked, the program's own
//   way to check a radio button or change a check box, runs the same handler directly, so its
//   exceptions reach the caller and never unwind through Qt's frames. A radio button runs its
//   handler only when it goes from unchecked to checked.
// - Default exception display: Guarded runs a handler and shows whatever escapes it in a box.
// - Termination request: posted to the event loop, honoured as soon as the loop runs.
// - Message boxes: every box goes through ShowMessage, which tests redirect with SetMessageSink.
//   No box waits: ShowMessage returns at once, and the work that follows a box is handed to it
//   and runs when the box has been closed. Nothing waits inside a handler, so no event loop ever
//   runs inside another (which the browser could not do without instrumenting the whole program).
// - The controls' look: the desktop's own on Windows, the same everywhere else (UsePlatformStyle).
#pragma once

#include <QString>

#include <exception>
#include <functional>

class QAbstractButton;

namespace vemo {

enum class MessageIcon { None, Error };

struct Message {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
};

using MessageSink = std::function<void(const Message &)>;

// Shows a box with an OK button that holds the input of every window of the program, and returns
// at once. `then`, the work that follows the box, runs when the box has been closed; an exception
// it throws goes to the default exception display. Boxes show one at a time: a box asked for while
// another is open waits for it, and what follows a box (its `then`, and any box or work that asks
// for) comes before whatever was waiting already, just as it would if each box waited for its OK.
// With a sink set, the sink takes the message and `then` runs at once, as if the box had been
// closed at once; its exceptions then reach the caller.
void ShowMessage(const Message &message, std::function<void()> then = {});
// Runs `work` after the boxes asked for so far: at once when none is open or waiting (its
// exceptions then reach the caller), otherwise in turn with them, as ShowMessage's `then` does.
// For work that follows a box shown further down in the call, in a handler that cannot see it.
void AfterMessages(std::function<void()> work);
// Whether a box is open, or waiting to show.
bool MessagesPending();
// Closes the box that is open and drops those waiting, with what follows them: for the end of the
// program, when the windows that such work would touch go.
void DiscardMessages();
// Replaces where messages go (an empty sink restores real boxes); returns the previous sink.
MessageSink SetMessageSink(MessageSink sink);

// The default exception display: a box with the exception's text.
void ShowException(const std::exception &error);

// Runs a handler called from Qt; anything it throws is shown and stops there.
void Guarded(const std::function<void()> &handler);

// Binds the click handler of a button, radio button or check box.
void OnClick(QAbstractButton *control, std::function<void()> handler);

// Checks or unchecks a radio button or check box the way the program does: when the state really
// changes (for a radio button: from unchecked to checked), the bound handler runs once, as if
// clicked, and its exceptions propagate to the caller. Other radio buttons of the same parent are
// unchecked without running theirs.
void SetChecked(QAbstractButton *control, bool checked);

// Gives the controls the look a user of the desktop expects: on Windows the system's own, Qt's
// "windowsvista" style, which draws them with the system's visual theme (or in the classic look
// when no theme is active); elsewhere Qt's Fusion, the same on every desktop. Window backgrounds,
// texts and the output list keep their own colours in either. Reports the style in use under the
// logging category "vemo3.style" (QT_LOGGING_RULES="vemo3.style.info=true"; on Windows
// QT_FORCE_STDERR_LOGGING=1 sends it to standard error instead of the debugger).
void UsePlatformStyle();
// What UsePlatformStyle reports, e.g. "windowsvista, system theme active".
QString StyleReport();

// Runs the application's event loop until termination is requested (in the browser, where the
// loop never returns, until the program ends).
int RunEventLoop();
// Asks the event loop to end; when no loop runs yet, it ends as soon as one starts.
void RequestTermination();
// How many termination requests were made since start (for tests).
int TerminationRequests();

}  // namespace vemo
