// SPDX-License-Identifier: GPL-3.0-or-later
// The About window.
#include "about/AboutWindow.h"

#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

#include "core/Settings.h"
#include "ui/LanguageTexts.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// Builds the About box from a table of controls, sizes the window around them and switches its
// texts between Russian and English. Build creates the controls and stores the pointers that the
// other methods use, so it has to run before them. After that, a resize or move of a direct child
// reaches eventFilter, which has FitToControls measure the window again. The link carries a small
// state in its text: a click swaps in the read-me hint, and leaving the window or switching the
// language puts the plain wording back.
constexpr int kClientWidth = 361;
constexpr int kClientHeight = 161;

using namespace colour;

const Look kLinkLook = {
    .text = kAqua, .px = 15, .family = "Arial", .italic = true, .underline = true, .hand = true};
const Look kCaptionLook = {.text = kYellow, .px = 15, .family = "Arial", .italic = true};
const Look kValueLook = {.text = kLime, .px = 16, .family = "Arial", .italic = true};

// The names are the keys by which Build and kTexts find the controls, so a rename has to be made
// in the three places together. Button1 fills the bottom right corner exactly: 288 + 73 = 361 and
// 136 + 25 = 161, the designed client size.
const ControlRow kLayout[] = {
    {"stxTop", Kind::LinkText, 0, 0, 0, 0, kLinkLook},
    {"Label1", Kind::Label, 3, 32, 0, 0, kCaptionLook},
    {"Label4", Kind::Label, 96, 48, 0, 0, kValueLook},
    {"Label2", Kind::Label, 4, 92, 0, 0, kCaptionLook},
    {"Label3", Kind::Label, 131, 112, 0, 0, kValueLook},
    {"Label5", Kind::Label, 0, 144, 0, 0, {.text = kLime, .px = 11, .family = "Arial"}},
    {"Button1", Kind::Button, 288, 136, 73, 25, {.px = 13, .family = "Arial", .hand = true}},
};

// The fixed texts a language switch sets. The link goes back to its unclicked form on every
// switch.
const FixedText kTexts[] = {
    {nullptr, "О программе", "About"},
    {"Label1", "Разработчик : ", "The developer :"},
    {"Label2", "Версия программы :", "The version of the program :"},
    {"Label3", "2.3.2 (от 31.03.04)", "2.3.2 (From 31.03.04)"},
    {"stxTop", "Подробное описание", "The detailed description"},
    {"Label4", kDeveloperRussian, kDeveloperEnglish},
};

}  // namespace

void AboutWindow::Build() {
    setObjectName(QStringLiteral("frmSubform"));
    SetUpWindow(TitleBar::None, kClientWidth, kClientHeight, {"MS Sans Serif", 16, true});
    BuildControls(this, kLayout);

    stxTop = Control<LinkText>(this, "stxTop");
    Label1 = Control<AutoSizeLabel>(this, "Label1");
    Label4 = Control<AutoSizeLabel>(this, "Label4");
    Label2 = Control<AutoSizeLabel>(this, "Label2");
    Label3 = Control<AutoSizeLabel>(this, "Label3");
    Label5 = Control<AutoSizeLabel>(this, "Label5");
    Button1 = Control<QPushButton>(this, "Button1");

    // Neither Label5 nor Button1 has a row in kTexts, so the texts set here stay the same in both
    // languages.
    Label5->setText(QStringLiteral("Vemo3 — конвертер единиц измерения"));
    Button1->setText(QStringLiteral("OK"));
    Button1->setDefault(true);
    // Runs after BuildControls because it reaches just the children that exist by now; a control
    // added later would not make the window refit.
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        control->installEventFilter(this);
    }

    connect(stxTop, &LinkText::clicked, this, [this] { Guarded([this] { ChangeFocus(); }); });
    OnClick(Button1, [this] { ReturnToMein(); });
    // The size is settled before centring, so that the window is centred at the size it will have.
    FitToControls();
    CentreOnDesktop(this);
}

void AboutWindow::ApplyFixedTexts(Language language) {
    ApplyTexts(this, kTexts, language);
}

// LanguageFlag 1 selects Russian and any other value English. If the new text changes the label's
// size, the resize event passes through eventFilter and the window refits.
void AboutWindow::ChangeFocus() {
    stxTop->setText(LanguageFlag == 1
                        ? QStringLiteral("Читайте ReadMe,поставляется с программой")
                        : QStringLiteral("Read ReadMe, is delivered with the program"));
}

// The move back hides this window first, so the link's return to its plain text is not seen and
// the next opening starts unclicked.
void AboutWindow::ReturnToMein() {
    Navigate().BackFromAbout();
    stxTop->setText(LanguageFlag == 1 ? QStringLiteral("Подробное описание")
                                      : QStringLiteral("The detailed description"));
}

// Controls of a hidden window report their new sizes when it shows, before it appears.
bool AboutWindow::eventFilter(QObject *watched, QEvent *event) {
    // Moves count as well as resizes, since childrenRect depends on both. The event is only
    // observed here: it still goes on to the base class.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        FitToControls();
    }
    return Form::eventFilter(watched, event);
}

// Enter presses the default button wherever the focus is.
void AboutWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1->click();
        return;
    }
    Form::keyPressEvent(event);
}

// QRect::right() is left + width - 1, hence the + 1: Button1 gives 288 + 73 - 1 = 360, so 361. The
// size is worked out afresh from the design minimum, so a window grown for a long text shrinks
// back when the text gets shorter.
void AboutWindow::FitToControls() {
    const QRect controls = childrenRect();
    FixClientSize(this, std::max(kClientWidth, controls.right() + 1),
                  std::max(kClientHeight, controls.bottom() + 1));
}

}  // namespace vemo
