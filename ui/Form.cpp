// SPDX-License-Identifier: GPL-3.0-or-later
// Window properties shared by the four windows.
#include "ui/Form.h"

#include <QFont>

#include "ui/Layout.h"

namespace vemo {

Form::Form(Navigation &navigation) : QWidget(nullptr), navigation_(navigation) {}

void Form::ShowAndFocus() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void Form::SetUpWindow(TitleBar titleBar, int clientWidth, int clientHeight, DefaultFont font) {
    QFont windowFont(QString::fromLatin1(font.family));
    windowFont.setPixelSize(font.px);
    windowFont.setItalic(font.italic);
    setFont(windowFont);
#ifdef Q_OS_WASM
    // In the browser Qt shows a plain window full-page and a dialog at its own size, with its own
    // title bar: every window of ours keeps its fixed size.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
#else
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
#endif
    if (titleBar == TitleBar::SystemMenuAndMinimise) {
        flags |=
            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags);
    FixClientSize(this, clientWidth, clientHeight);
    SetWindowColour(this, colour::kGreen);
}

}  // namespace vemo
