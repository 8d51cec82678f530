// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up order and the window references.
#include "app/Program.h"

#include <QApplication>
#include <QIcon>
#include <QRadioButton>

#include "about/AboutWindow.h"
#include "converter/ConverterWindow.h"
#include "help/HelpWindow.h"
#include "settings/SettingsWindow.h"
#include "ui/Platform.h"
#include "ui/Toolkit.h"

namespace vemo {

ConverterWindow *FrmTempConv = nullptr;
AboutWindow *frmSubform = nullptr;
HelpWindow *frmPom = nullptr;
SettingsWindow *frmNastroici = nullptr;

namespace {
// The window icon's sizes, device pixels: title bars and task switchers up to a 200 % desktop
// (32 x 32 logical at most, 64 device). The window system receives every size at start, so the
// 128 and 256 pixel renderings, a quarter of a megabyte of pixels, are left to the desktop's icon
// theme.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64};

// The converter's modes speak English while the settings window's English button is checked. That
// is not always what LanguageFlag says: when the settings could be neither read nor written, no
// language button is checked, whatever the flag holds, and the modes speak Russian.
bool EnglishChosen() {
    return frmNastroici && frmNastroici->eng->isChecked();
}

}  // namespace

Program::Program() {
    converter_ = CreateForm(FrmTempConv, navigator_, EnglishChosen);
    about_ = CreateForm(frmSubform, navigator_);
    help_ = CreateForm(frmPom, navigator_);
    settings_ = CreateForm(frmNastroici, navigator_, *converter_, *about_, *help_);
}

Program::~Program() {
    // What follows a box still open would reach windows that are gone.
    DiscardMessages();
    settings_.reset();
    help_.reset();
    about_.reset();
    converter_.reset();
    frmNastroici = nullptr;
    frmPom = nullptr;
    frmSubform = nullptr;
    FrmTempConv = nullptr;
}

int Program::Run() {
    ShowMainWindow();
    return RunEventLoop();
}

void Program::ShowMainWindow() {
    // A box that start-up asked for is read first: the program shows itself once it is closed.
    AfterMessages([] { FrmTempConv->show(); });
}

void ConfigureApplication() {
    PreparePlatform();
    UsePlatformStyle();
    // The program ends on Exit or the main window's close box, never because windows are hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // Names the installed desktop entry, so that a Wayland dock shows the program's own name and
    // icon for its windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vemo3.Vemo3"));
    // Ready images from the resource, not the SVG: no SVG reader at start.
    QIcon icon;
    for (const int size : kIconSizes) {
        AddIconImage(icon, QStringLiteral(":/vemo3/icons/vemo3-%1.png").arg(size));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace vemo
