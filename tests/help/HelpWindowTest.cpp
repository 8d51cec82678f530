// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: its layout, the help text and the history from the files beside the program,
// the switch between them, unreadable files and the way back to the converter.
#include "help/HelpWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>

#include "converter/ConverterWindow.h"
#include "tests/app/ProgramFixture.h"
#include "tests/ui/OpenBox.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// "Помощь, строка 1" / "История версий" in Windows-1251.
constexpr const char *kHelpBytes = "\xCF\xEE\xEC\xEE\xF9\xFC, 1\r\nline 2\r\n";
constexpr const char *kHistoryBytes = "\xC8\xF1\xF2\xEE\xF0\xE8\xFF\r\n2.3.2 (31.03.04)";
// The expected texts join the lines with single line feeds. The CR LF that ends the help file adds
// no empty last line, and the history's last line counts although it has no line end.
const QString kHelpText = QStringLiteral("Помощь, 1\nline 2");
const QString kHistoryText = QStringLiteral("История\n2.3.2 (31.03.04)");

// Files go into the current directory under the names the window reads, and clicks go to the
// program's own global windows. Message boxes are collected in messages_ instead of being shown,
// so a test can count them and read their texts.
class Help : public ProgramFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up before the program is started. After StartWithDefaults
        // both windows exist, and the tests use them at once.
        ProgramFixture::SetUp();
        StartWithDefaults();
    }
    static void Put(const char *fileName, const std::string &bytes) {
        // Without binary mode Windows would write each CR LF as CR CR LF, which the reader takes
        // as an extra empty line.
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static void PutBoth() {
        Put("ReadMe.vemo", kHelpBytes);
        Put("L2r3.vemo", kHistoryBytes);
    }
    static void Click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }
    static QString Text() { return frmPom->textwqw->toPlainText(); }
};

// The name is the control's Qt object name, and the rectangle is relative to its parent widget.
struct Place {
    const char *name;
    QRect rect;
};

TEST_F(Help, ControlsStandWhereTheLayoutPutsThemAndTheHelpTextIsSelected) {
    const Place places[] = {{"RPom", {112, 8, 113, 25}},
                            {"Rist", {272, 8, 153, 25}},
                            {"textwqw", {8, 40, 497, 265}},
                            {"ok1", {432, 312, 73, 25}}};
    for (const Place &place : places) {
        SCOPED_TRACE(place.name);
        const QWidget *control = frmPom->findChild<QWidget *>(QLatin1String(place.name));
        // An assertion rather than an expectation, since the next line dereferences the pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), place.rect);
    }
    for (const QRadioButton *radio : {frmPom->RPom, frmPom->Rist}) {
        EXPECT_EQ(radio->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(radio->font().pixelSize(), 13);
        EXPECT_TRUE(radio->font().italic());
        EXPECT_EQ(radio->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    }
    EXPECT_TRUE(frmPom->RPom->isChecked());
    EXPECT_FALSE(frmPom->Rist->isChecked());
    QPlainTextEdit *text = frmPom->textwqw;
    EXPECT_TRUE(text->isReadOnly());
    // An empty QPlainTextEdit document still has one block, so 1 here goes together with the empty
    // text below.
    EXPECT_EQ(text->document()->blockCount(), 1);
    EXPECT_EQ(Text(), QString());
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // The pointer over the text is that of the viewport, not of the edit itself, so the shape is
    // checked there.
    EXPECT_EQ(text->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(Qt::white));
    // Building checks the help text without reading any file.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Help, HelpImageShowsTheHelpText) {
    PutBoth();
    Click(FrmTempConv->Image1);
    EXPECT_TRUE(frmPom->isVisible());
    EXPECT_TRUE(frmPom->RPom->isChecked());
    EXPECT_EQ(Text(), kHelpText);
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Help, SwitchesBetweenHistoryAndHelpShowingEachOnce) {
    PutBoth();
    Click(FrmTempConv->Image1);
    Click(frmPom->Rist);
    // Comparing the whole text also shows that the help lines were replaced, not added to.
    EXPECT_EQ(Text(), kHistoryText);
    EXPECT_FALSE(frmPom->RPom->isChecked());
    Click(frmPom->RPom);
    EXPECT_EQ(Text(), kHelpText);
    Click(frmPom->Rist);
    // Clicked while the history shows, the image must also move the selection back to the help
    // button. The help text is read twice on this path, yet must appear once.
    Click(FrmTempConv->Image1);
    EXPECT_EQ(Text(), kHelpText);
    EXPECT_TRUE(frmPom->RPom->isChecked());
    EXPECT_FALSE(frmPom->Rist->isChecked());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Help, EveryLineShowsLiterallyEmptyLinesIncluded) {
    // The five lines are an empty one, the bold markup, the entity with an open tag, another empty
    // one and "last". Interpreted as HTML, the tags would vanish and the entity would become a
    // bare ampersand.
    Put("ReadMe.vemo", "\r\n<b>x</b>\r\n&amp; <i>\r\n\r\nlast");
    Click(FrmTempConv->Image1);
    EXPECT_EQ(Text(), QStringLiteral("\n<b>x</b>\n&amp; <i>\n\nlast"));
    EXPECT_EQ(frmPom->textwqw->toPlainText().split(QLatin1Char('\n')).size(), 5);
}

TEST_F(Help, LongFilesKeepEveryLineInOrder) {
    std::string file;
    QStringList expected;
    for (int i = 0; i < 100; ++i) {
        file += "line " + std::to_string(i) + (i % 7 == 0 ? "" : " \xe0") + "\r\n";
        expected << QStringLiteral("line %1").arg(i) +
                        (i % 7 == 0 ? QString() : QStringLiteral(" а"));
    }
    Put("ReadMe.vemo", file);
    Click(FrmTempConv->Image1);
    EXPECT_EQ(Text(), expected.join(QLatin1Char('\n')));
    // Copying goes through the selection, so it checks separately that the read-only text can be
    // taken out whole, with line feeds between the lines.
    frmPom->textwqw->selectAll();
    frmPom->textwqw->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected.join(QLatin1Char('\n')));
}

TEST_F(Help, HelpImageAgainReplacesTheText) {
    PutBoth();
    Click(FrmTempConv->Image1);
    // The file changes between two clicks, so the second must read it again and drop the old
    // lines.
    Put("ReadMe.vemo", "new\r\n");
    Click(FrmTempConv->Image1);
    EXPECT_EQ(Text(), QStringLiteral("new"));
}

struct MissingCase {
    const char *name;
    bool historyShowing;  // the history is shown when the help image is clicked
    // The number of failed reads, and so of boxes, that the one click on the help image causes.
    std::size_t boxes;
};

void PrintTo(const MissingCase &c, std::ostream *os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one from Help.
class MissingHelp : public Help, public testing::WithParamInterface<MissingCase> {};

// With the history showing, checking the help button reads the help text once itself, and the
// help image then reads it again: each failed read shows its own box.
TEST_P(MissingHelp, IsReportedForEveryReadAndLeavesTheWindowOpenAndEmpty) {
    PutBoth();
    if (GetParam().historyShowing) {
        Click(FrmTempConv->Image1);
        Click(frmPom->Rist);
    }
    // Removed only now, so the clicks before it read both files without a box and all messages
    // counted below come from the next click.
    std::remove("ReadMe.vemo");
    // When the help button is already checked, the click does not toggle it, so only the image's
    // own read fails and one box is expected.
    Click(FrmTempConv->Image1);
    ASSERT_EQ(messages_.size(), GetParam().boxes);
    for (const Message &message : messages_) {
        EXPECT_EQ(message.caption, QStringLiteral("Ошибка ввода-вывода"));
        EXPECT_EQ(message.text, QStringLiteral("файл ReadMe.vemo, повреждён или отсутствует"));
        EXPECT_EQ(message.icon, MessageIcon::Error);
    }
    EXPECT_TRUE(frmPom->isVisible());
    EXPECT_TRUE(frmPom->RPom->isChecked());
    // In the second case this also shows that the history text was cleared, not left standing
    // under the help button.
    EXPECT_EQ(Text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Help, MissingHelp,
                         testing::Values(MissingCase{"HelpShowing", false, 1},
                                         MissingCase{"HistoryShowing", true, 2}));

// The same with real boxes, which wait for nobody: the second read, and its box, come only after
// the first box has been closed.
TEST_F(Help, TwoFailedReadsShowTheirBoxesOneAfterTheOther) {
    PutBoth();
    Click(FrmTempConv->Image1);
    Click(frmPom->Rist);
    std::remove("ReadMe.vemo");
    // Taking away the sink makes the boxes real. This comes after the preparing clicks and before
    // the one that fails.
    SetMessageSink({});
    Click(FrmTempConv->Image1);
    for (int box = 0; box < 2; ++box) {
        SCOPED_TRACE(box);
        // The second round finds its box only if closing the first let the program go on to the
        // second read. The null check must stop the test, as the next line uses the box.
        ASSERT_NE(OpenBox(), nullptr);
        EXPECT_EQ(OpenBox()->text(), QStringLiteral("файл ReadMe.vemo, повреждён или отсутствует"));
        EXPECT_TRUE(frmPom->RPom->isChecked());
        ASSERT_TRUE(PressOk());
    }
    // Two reads, two boxes: a third would still be open here.
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_TRUE(frmPom->isVisible());
    EXPECT_EQ(Text(), QString());
}

TEST_F(Help, MissingHistoryIsReportedAndLeavesTheTextEmpty) {
    // Only the help file is written, so the window opens normally and the failure comes from the
    // switch to the history.
    Put("ReadMe.vemo", kHelpBytes);
    Click(FrmTempConv->Image1);
    Click(frmPom->Rist);
    // One box, unlike the two above: the history is read only by its own button being checked.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].caption, QStringLiteral("Ошибка ввода-вывода"));
    EXPECT_EQ(messages_[0].text, QStringLiteral("файл L2r3.vemo, повреждён или отсутствует"));
    EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    EXPECT_EQ(Text(), QString());
    EXPECT_TRUE(frmPom->isVisible());
    EXPECT_TRUE(frmPom->Rist->isChecked());
}

TEST_F(Help, HelpFileThatIsAFolderIsReportedLikeAMissingOne) {
    // A folder of that name exists, so the user must get the same message although the name can be
    // found.
    QDir().mkdir(QStringLiteral("ReadMe.vemo"));
    Click(FrmTempConv->Image1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, QStringLiteral("файл ReadMe.vemo, повреждён или отсутствует"));
}

TEST_F(Help, OkHidesHelpAndShowsTheConverter) {
    PutBoth();
    Click(FrmTempConv->Image1);
    // Hidden by hand, so that its being visible afterwards can only come from the click on ok1.
    FrmTempConv->hide();
    Click(frmPom->ok1);
    EXPECT_FALSE(frmPom->isVisible());
    EXPECT_TRUE(FrmTempConv->isVisible());
    // Opening again shows the help text afresh.
    Click(FrmTempConv->Image1);
    EXPECT_EQ(Text(), kHelpText);
}

}  // namespace
}  // namespace vemo
