// The About window.
#include "about/unit322.h"

#include "app/Layout.h"

namespace vemo {

// Sets up a window without a title bar, 361 by 161 client pixels with an italic 16-pixel font, and
// centres it; it creates no controls itself.
TfrmSubform *frmSubform = nullptr;

namespace {
constexpr int kClientWidth = 361;
constexpr int kClientHeight = 161;
}  // namespace

void TfrmSubform::Build() {
    setObjectName(QStringLiteral("frmSubform"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);
    font.setItalic(true);
    setFont(font);
    SetUpWindow(TitleBar::None, kClientWidth, kClientHeight);
    CentreOnDesktop(this);
}

}  // namespace vemo
