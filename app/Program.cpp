// Start-up order and the window references.
#include "app/Program.h"

#include <QApplication>
#include <QIcon>

#include "about/unit322.h"
#include "converter/Unit32CL.h"
#include "help/Unit1.h"
#include "settings/Unit3222.h"

namespace vemo {
namespace {
// The sizes resources/make-icons.sh renders the program icon at.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
}  // namespace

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

void ConfigureApplication() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The program ends on Exit or the main window's close box, never because windows are hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every size a desktop may ask for, at any scale, as a ready image: no SVG reader at start.
    QIcon icon;
    for (const int size : kIconSizes) {
        icon.addFile(QStringLiteral(":/vemo3/icons/vemo3-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace vemo
