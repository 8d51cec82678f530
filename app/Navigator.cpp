// SPDX-License-Identifier: GPL-3.0-or-later
// Each move shows, hides and focuses in the order the program has always used.
#include "app/Navigator.h"

#include "about/AboutWindow.h"
#include "app/Program.h"
#include "converter/ConverterWindow.h"
#include "help/HelpWindow.h"
#include "settings/SettingsWindow.h"

namespace vemo {

void Navigator::OpenAbout() {
    frmSubform->ShowAndFocus();
}

void Navigator::OpenSettings() {
    frmNastroici->ShowAndFocus();
}

void Navigator::OpenHelp() {
    frmPom->ShowHelp();
}

void Navigator::BackFromAbout() {
    FrmTempConv->show();
    frmSubform->hide();
    FrmTempConv->ShowAndFocus();
}

void Navigator::BackFromSettings() {
    FrmTempConv->ShowAndFocus();
    frmNastroici->hide();
    FrmTempConv->activateWindow();
}

void Navigator::BackFromHelp() {
    frmPom->hide();
    FrmTempConv->ShowAndFocus();
}

}  // namespace vemo
