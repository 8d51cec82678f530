// Start-up order and the window references.
#include "app/Program.h"

#include <QApplication>
#include <QIcon>

#include "about/unit322.h"
#include "converter/Unit32CL.h"
#include "help/Unit1.h"
#include "settings/Unit3222.h"

namespace vemo {

Program::Program() {
    converter_ = CreateForm(FrmTempConv);
    about_ = CreateForm(frmSubform);
    help_ = CreateForm(frmPom);
    settings_ = CreateForm(frmNastroici);
}

Program::~Program() {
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
    FrmTempConv->show();
    return QApplication::exec();
}

void PrepareApplication() {
    // The windows have fixed pixel layouts: one window pixel per screen pixel.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void ConfigureApplication() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The program ends on Exit or the main window's close box, never because windows are hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/vemo3/icon.xpm")));
}

}  // namespace vemo
