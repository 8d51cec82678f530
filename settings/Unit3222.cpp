// The settings window.
#include "settings/Unit3222.h"

#include <QRadioButton>

#include "app/Layout.h"

namespace vemo {

// Builds the window from a table of controls. Build sets title, font and client size, has
// BuildControls create what kLayout lists, then fetches the two language buttons by name to
// caption them. The window pointer starts out null.
TfrmNastroici *frmNastroici = nullptr;

namespace {

constexpr int kClientWidth = 384;
constexpr int kClientHeight = 177;

using namespace colour;

// The last field of a radio row names its parent, so both buttons are placed within L2.
const ControlRow kLayout[] = {
    {"L2",
     Kind::GroupBox,
     280,
     0,
     97,
     97,
     {.text = kYellow, .px = 15, .family = "Arial", .italic = true}},
    {"rus",
     Kind::Radio,
     8,
     24,
     81,
     17,
     {.text = kAqua, .px = 12, .family = "Arial", .italic = true, .hand = true},
     "L2"},
    {"eng",
     Kind::Radio,
     8,
     48,
     81,
     17,
     {.text = kAqua, .px = 12, .family = "Arial", .italic = true, .hand = true},
     "L2"},
};

}  // namespace

void TfrmNastroici::Build() {
    setObjectName(QStringLiteral("frmNastroici"));
    setWindowTitle(QStringLiteral("Настройки"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    font.setItalic(true);
    setFont(font);
    SetUpWindow(TitleBar::None, kClientWidth, kClientHeight);
    BuildControls(this, kLayout);
    // Works only after BuildControls, and only while the names match those in kLayout.
    rus = Control<QRadioButton>(this, "rus");
    eng = Control<QRadioButton>(this, "eng");
    rus->setText(QStringLiteral("Русский"));
    eng->setText(QStringLiteral("English"));
    CentreOnDesktop(this);
}

}  // namespace vemo
