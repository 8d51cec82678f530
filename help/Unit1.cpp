// The help window.
#include "help/Unit1.h"

namespace vemo {

// Build does not set this pointer; it stays null until it is assigned elsewhere.
TfrmPom *frmPom = nullptr;

namespace {
constexpr int kClientWidth = 515;
constexpr int kClientHeight = 339;
constexpr QPoint kPosition{424, 420};
}  // namespace

void TfrmPom::Build() {
    setObjectName(QStringLiteral("frmPom"));
    setWindowTitle(QStringLiteral("Помощь"));
    QFont font(QStringLiteral("MS Sans Serif"));
    // In pixels rather than points, so font DPI does not change the size.
    font.setPixelSize(11);
    setFont(font);
    SetUpWindow(TitleBar::SystemMenuAndMinimise, kClientWidth, kClientHeight);
    move(kPosition);
}

}  // namespace vemo
