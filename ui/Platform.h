// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows need from the system they run on, where systems differ.
#pragma once

class QIcon;
class QString;
class QWidget;

namespace vemo {

// Called first in main, before the application object exists. In the browser: Qt's own
// on-screen keyboard support is left out, the page gives the keyboard (ShowKeyboardFor).
void PrepareProcess();

// Called once, right after the application object exists and before any window is built. In the
// browser: the fonts the page brings, with Liberation Sans standing for "Arial", as the desktop's
// font configuration does. Elsewhere the system's fonts serve as they are.
void PreparePlatform();

// Adds an image file of the program's icon to it. A desktop's window system is handed every size
// of a window's icon as the window shows, so there the image is read at once (an image named for
// later is offered smaller than asked by Qt 6.8 once another is read). The browser's Qt only paints
// its title bars' size, so there an image is read when it is first painted and the others never.
void AddIconImage(QIcon &icon, const QString &file);

// Called once, after PreparePlatform and before any window is built. In the browser, where Qt gives
// assistive technology nothing but a canvas: the windows' accessibility tree, with its names,
// values and states in the interface language, is mirrored into elements of the page that a screen
// reader reads and drives, and that take the keys on to the program
// (ui/PlatformAccessibility.cpp). Elsewhere Qt serves the system's own assistive technology
// (AT-SPI, UI Automation) from the same tree, and this does nothing.
void MirrorAccessibility();

// Asks for the device's on-screen keyboard for an edit field that the user tapped: in the browser,
// the page then gives the focus to the mirror's input element over the field, which brings up a
// tablet's keyboard and hands its text on to the field as keys. It goes away when the focus leaves
// the edit fields, or with HideKeyboard. Elsewhere the system's input method does this by itself,
// and these do nothing.
void ShowKeyboardFor(const QWidget *field);
void HideKeyboard();

// Makes a window the active one, with its focus, before the next key or click is handled. On a
// desktop the window system does that as it is asked; the browser's Qt takes the activation in
// only after the input that follows it, which would then go to the window before.
void ActivateAtOnce(QWidget *window);

// In the browser, where the event loop never returns to main: ends the program by hiding its
// windows and telling the page, which says so and offers to start it again (as a new page).
// Nothing is destroyed: the runtime's exit would run the static destructors while Qt still has
// frames and timers queued in the browser, which would then run on freed memory.
void EndInPage();

}  // namespace vemo
