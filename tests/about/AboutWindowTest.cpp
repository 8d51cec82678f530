// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its layout and size, the read-me hint, and the way back to the converter.
#include "about/AboutWindow.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <utility>

#include "converter/ConverterWindow.h"
#include "core/Settings.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// Drives the About window with simulated clicks and keys and checks what the user would then see.
// The fixture starts the program with defaults and opens the window from the converter, so each
// test body begins with it already open. Link and Enter reuse that start with parameters, one case
// per language flag and one per pair of receiver and key. Leaving the window is checked by its
// effect on the others: which are visible after OK.
class About : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartWithDefaults();
        QTest::mouseClick(FrmTempConv->btnAbout, Qt::LeftButton);
    }
};

struct Place {
    const char *name;
    QPoint at;
    QColor colour;
    int px;
    bool italic;
};

TEST_F(About, ControlsStandWhereTheLayoutPutsThemInTheirOwnLook) {
    const Place places[] = {
        {"stxTop", {0, 0}, {0, 255, 255}, 15, true},   {"Label1", {3, 32}, {255, 255, 0}, 15, true},
        {"Label4", {96, 48}, {0, 255, 0}, 16, true},   {"Label2", {4, 92}, {255, 255, 0}, 15, true},
        {"Label3", {131, 112}, {0, 255, 0}, 16, true}, {"Label5", {0, 144}, {0, 255, 0}, 11, false},
    };
    // Controls are found by object name, so renaming one means changing its row as well. The trace
    // adds that name to a failure in the loop.
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        const QWidget *control = frmSubform->findChild<QWidget *>(QLatin1String(place.name));
        // Ends the test before the null pointer would be used below.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->pos(), place.at);
        EXPECT_EQ(control->palette().color(QPalette::WindowText), place.colour);
        EXPECT_EQ(control->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(control->font().pixelSize(), place.px);
        EXPECT_EQ(control->font().italic(), place.italic);
    }
    EXPECT_TRUE(frmSubform->stxTop->font().underline());
    EXPECT_EQ(frmSubform->stxTop->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(frmSubform->Button1->geometry(), QRect(288, 136, 73, 25));
    EXPECT_EQ(frmSubform->Button1->text(), QStringLiteral("OK"));
    EXPECT_TRUE(frmSubform->Button1->isDefault());
    EXPECT_FALSE(frmSubform->Label5->text().isEmpty());
}

// Both languages' texts fit the designed client area; a longer text widens it just enough, and
// the window goes back to its designed size when the text is short again.
TEST_F(About, KeepsItsDesignedSizeUnlessAControlNeedsMore) {
    const std::pair<QRadioButton *, const char *> languages[] = {
        {frmNastroici->eng, kDeveloperEnglish}, {frmNastroici->rus, kDeveloperRussian}};
    // Label4 gets the developer text by hand after each switch, so the size is checked with both
    // texts.
    for (const auto &[language, developer] : languages) {
        QTest::mouseClick(language, Qt::LeftButton);
        frmSubform->Label4->setText(QString::fromUtf8(developer));
        frmSubform->ChangeFocus();
        EXPECT_EQ(frmSubform->size(), QSize(361, 161)) << developer;
    }
    frmSubform->Label4->setText(QString(60, QLatin1Char('W')));
    // QRect::right() is the last column inside the rectangle, so one more gives the client width
    // needed to show the whole label.
    const int right = frmSubform->Label4->geometry().right() + 1;
    // Guards the check itself: if sixty letters still fitted into 361 pixels, the widening below
    // would not be tested.
    ASSERT_GT(right, 361);
    EXPECT_EQ(frmSubform->size(), QSize(right, 161));
    // Equal limits mean the user cannot resize the window, even after it has grown.
    EXPECT_EQ(frmSubform->minimumSize(), frmSubform->maximumSize());
    frmSubform->Label4->setText(QString::fromUtf8(kDeveloperRussian));
    EXPECT_EQ(frmSubform->size(), QSize(361, 161));
}

struct LanguageCase {
    std::uint8_t flag;
    const char *hint;
    const char *link;
};

void PrintTo(const LanguageCase &c, std::ostream *os) {
    *os << "LanguageFlag " << int(c.flag);
}

class Link : public About, public testing::WithParamInterface<LanguageCase> {};

TEST_P(Link, ClickGivesTheHintAndOkGoesBackAndResetsIt) {
    // Sets the flag directly, without a click in the settings window, so the texts checked below
    // depend on the flag alone: 1 gives the Russian ones, 0 the English ones.
    LanguageFlag = GetParam().flag;
    QTest::mouseClick(frmSubform->stxTop, Qt::LeftButton);
    EXPECT_EQ(frmSubform->stxTop->text(), QString::fromUtf8(GetParam().hint));
    // The hint and the link differ in length, so the label has to be resized with its text or the
    // hint could be cut off.
    EXPECT_EQ(frmSubform->stxTop->size(), frmSubform->stxTop->sizeHint());
    QTest::mouseClick(frmSubform->Button1, Qt::LeftButton);
    EXPECT_FALSE(frmSubform->isVisible());
    EXPECT_TRUE(FrmTempConv->isVisible());
    // The hint lasts only until OK, which puts the link text back.
    EXPECT_EQ(frmSubform->stxTop->text(), QString::fromUtf8(GetParam().link));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, Link,
                         testing::Values(LanguageCase{1, "Читайте ReadMe,поставляется с программой",
                                                      "Подробное описание"},
                                         LanguageCase{0,
                                                      "Read ReadMe, is delivered with the program",
                                                      "The detailed description"}));

struct EnterCase {
    const char *receiver;
    Qt::Key key;
};

void PrintTo(const EnterCase &c, std::ostream *os) {
    *os << c.receiver << " " << int(c.key);
}

class Enter : public About, public testing::WithParamInterface<EnterCase> {};

TEST_P(Enter, ActsAsOk) {
    QWidget *receiver = frmSubform->findChild<QWidget *>(QLatin1String(GetParam().receiver));
    // findChild looks only at descendants, so "frmSubform" finds nothing and the key goes to the
    // window itself; "Button1" gets the key directly.
    QTest::keyClick(receiver ? receiver : frmSubform, GetParam().key);
    EXPECT_FALSE(frmSubform->isVisible());
    EXPECT_TRUE(FrmTempConv->isVisible());
}

// Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them separately, so
// both are tried.
INSTANTIATE_TEST_SUITE_P(WhereverTheFocusIs, Enter,
                         testing::Values(EnterCase{"frmSubform", Qt::Key_Return},
                                         EnterCase{"frmSubform", Qt::Key_Enter},
                                         EnterCase{"Button1", Qt::Key_Return},
                                         EnterCase{"Button1", Qt::Key_Enter}));

TEST_F(About, OkLeavesAnOpenSettingsWindowOpen) {
    // Opens the settings window beside the About window; OK must then hide only its own window.
    QTest::mouseClick(FrmTempConv->Button1, Qt::LeftButton);
    ASSERT_TRUE(frmNastroici->isVisible());
    QTest::mouseClick(frmSubform->Button1, Qt::LeftButton);
    EXPECT_FALSE(frmSubform->isVisible());
    EXPECT_TRUE(frmNastroici->isVisible());
    EXPECT_TRUE(FrmTempConv->isVisible());
}

}  // namespace
}  // namespace vemo
