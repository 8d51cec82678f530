// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window: loading at start, colours, the two options and OK, with USAN.dat in a
// temporary current directory.
#include "settings/SettingsWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "about/AboutWindow.h"
#include "converter/ConverterWindow.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "help/HelpWindow.h"
#include "tests/app/ProgramFixture.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

// Puts chosen bytes into the settings file, starts the program, clicks its controls and compares
// windows, global flags and the file's bytes with what is expected. Byte 10 holds the colour, 12
// the language, 14 truncation and 16 rounding to whole numbers; the tests start from these
// defaults and change single bytes. The file has to be in place before Start, which reads it.
// After that the two options are stored at each click, but a colour waits for OK. Error boxes are
// collected in messages_ instead of being shown.
const QByteArray kDefaults = DefaultSettingsBytes();

class Settings : public ProgramFixture {
protected:
    // Truncate leaves no tail of a longer old file, and the file is closed on return, so a
    // following Start sees all the bytes. A failed ASSERT here leaves this helper but not the
    // calling test.
    static void Put(const QByteArray &bytes) {
        QFile file(QString::fromLatin1(kSettingsFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray Get() {
        QFile file(QString::fromLatin1(kSettingsFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The default file with some bytes changed.
    static QByteArray With(std::initializer_list<std::pair<int, char>> changes) {
        // The copy shares its data with kDefaults until the first write through it detaches it, so
        // the defaults stay intact.
        QByteArray bytes = kDefaults;
        for (const auto &[offset, value] : changes) {
            bytes[offset] = value;
        }
        return bytes;
    }
    static QColor Background(const QWidget *window) {
        return window->palette().color(QPalette::Window);
    }
    void Restart() {
        program_.reset();
        messages_.clear();
        // These are globals and outlive the program object, so without this the next start would
        // begin with the values of the last one.
        ColourIndex = LanguageFlag = NookrFlag = YesokrFlag = 0;
        Start();
    }
};

TEST_F(Settings, FirstStartSaysSoWritesTheDefaultsAndEnds) {
    // The count runs on across starts, so it is compared with its earlier value. The first start
    // asks for one termination, and the second, which finds the file, adds none.
    const int before = TerminationRequests();
    Start();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].caption, QStringLiteral("ошибка ввода-вывода"));
    EXPECT_EQ(messages_[0].text,
              QStringLiteral("не обнаружен файл USAN.dat, или он повреждён, все значения "
                             "программа установит по умолчанию, создав новый файл USAN.dat "
                             "запустите программу ещё раз."));
    EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    EXPECT_EQ(Get(), kDefaults);
    EXPECT_EQ(TerminationRequests(), before + 1);

    Restart();
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(TerminationRequests(), before + 1);
    EXPECT_TRUE(frmNastroici->rbtZel->isChecked());
    EXPECT_TRUE(frmNastroici->rus->isChecked());
    EXPECT_FALSE(frmNastroici->Nookr->isChecked());
    EXPECT_FALSE(frmNastroici->Yesokr->isChecked());
    EXPECT_EQ(Background(FrmTempConv), QColor(0, 128, 0));
    EXPECT_EQ(FrmTempConv->pre->text(), QStringLiteral("Преобразование :"));
}

TEST_F(Settings, ShortFileIsReplacedByTheDefaults) {
    // Bytes 0 to 11: the colour at 10 is still there, but the language at 12 is cut off. The whole
    // file is replaced, not just completed.
    Put(kDefaults.left(12));
    Start();
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(Get(), kDefaults);
}

TEST_F(Settings, ColourOutsideOneToFiveStartsBlackAndOkStoresSix) {
    // One value on either side of the valid range. Both show black, and OK then stores black's own
    // number, 6, in place of the 0 or 7 that was read.
    for (char stored : {0, 7}) {
        Put(With({{10, stored}}));
        Restart();
        EXPECT_TRUE(frmNastroici->black->isChecked());
        EXPECT_EQ(Background(FrmTempConv), QColor(0, 0, 0));
        QTest::mouseClick(frmNastroici->btnOkNast, Qt::LeftButton);
        EXPECT_EQ(Get()[10], 6);
    }
}

TEST_F(Settings, HandSetTealAndEnglishStartThatWay) {
    Put(With({{10, 3}, {12, 0}}));
    Start();
    EXPECT_TRUE(frmNastroici->RbtRoz->isChecked());
    EXPECT_TRUE(frmNastroici->eng->isChecked());
    EXPECT_EQ(Background(frmPom), QColor(0, 128, 128));
    EXPECT_EQ(FrmTempConv->pre->text(), QStringLiteral("Transformation :"));
    // Starting on valid settings leaves the file byte for byte as it was.
    EXPECT_EQ(Get(), With({{10, 3}, {12, 0}}));
}

TEST_F(Settings, ColourReachesTheFileOnlyOnOk) {
    Put(kDefaults);
    Start();
    frmNastroici->show();
    QTest::mouseClick(frmNastroici->RbtSin, Qt::LeftButton);
    // Exit with a colour chosen but not confirmed: byte 10 keeps the default 1. The windows
    // survive this click, so the test goes on with the same program.
    QTest::mouseClick(FrmTempConv->Vixod, Qt::LeftButton);
    EXPECT_EQ(Get()[10], 1);
    QTest::mouseClick(frmNastroici->RbtSer, Qt::LeftButton);
    QTest::mouseClick(frmNastroici->btnOkNast, Qt::LeftButton);
    EXPECT_EQ(Get()[10], 5);
    EXPECT_FALSE(frmNastroici->isVisible());
    EXPECT_TRUE(FrmTempConv->isVisible());
}

struct ColourCase {
    const char *button;
    QColor colour;
};

void PrintTo(const ColourCase &c, std::ostream *os) {
    *os << c.button;
}

class Colours : public Settings, public testing::WithParamInterface<ColourCase> {};

TEST_P(Colours, RecolourAllWindowsButNotControlsWithTheirOwnColour) {
    Put(kDefaults);
    Start();
    // For rbtZel this click changes nothing, as green is the default; that case checks the colours
    // set at the start.
    QTest::mouseClick(frmNastroici->findChild<QRadioButton *>(QLatin1String(GetParam().button)),
                      Qt::LeftButton);
    for (const QWidget *window :
         std::initializer_list<const QWidget *>{FrmTempConv, frmSubform, frmNastroici, frmPom}) {
        EXPECT_EQ(Background(window), GetParam().colour) << window->objectName().toStdString();
    }
    // A text field paints its background with the Base role and a label with Window, hence the
    // different roles.
    EXPECT_EQ(FrmTempConv->memOutput->palette().color(QPalette::Base), GetParam().colour);
    EXPECT_EQ(FrmTempConv->rez->palette().color(QPalette::Window), GetParam().colour);
    EXPECT_EQ(FrmTempConv->edtTempData->palette().color(QPalette::Base), QColor(240, 240, 240));
    QWidget *silver = frmNastroici->RbtSin;
    EXPECT_EQ(silver->palette().color(silver->backgroundRole()), QColor(192, 192, 192));
    // The palette alone does not prove what is painted, so a pixel is read as well. RbtSin is 113
    // wide, which gives the point (111, 2); at a pixel ratio of 2 that is pixel (222, 4) of the
    // image.
    const QImage image = silver->grab().toImage();
    const QPointF inside(silver->width() - 2, 2);  // right of the caption, in logical pixels
    EXPECT_EQ(image.pixelColor((inside * image.devicePixelRatio()).toPoint()),
              QColor(192, 192, 192));
}

INSTANTIATE_TEST_SUITE_P(
    Six, Colours,
    testing::Values(ColourCase{"rbtZel", {0, 128, 0}}, ColourCase{"RbtSin", {0, 0, 128}},
                    ColourCase{"RbtRoz", {0, 128, 128}}, ColourCase{"RbtOL", {128, 128, 0}},
                    ColourCase{"RbtSer", {128, 128, 128}}, ColourCase{"black", {0, 0, 0}}));

TEST_F(Settings, TruncationExcludesRoundingAndBothAreStoredAtOnce) {
    Put(kDefaults);
    Start();
    frmNastroici->show();
    QTest::mouseClick(frmNastroici->Yesokr, Qt::LeftButton);
    EXPECT_EQ(Get()[16], 1);
    EXPECT_EQ(YesokrFlag, 1);
    // Turning truncation on clears and disables rounding and stores both bytes. Turning it off
    // again enables the rounding box but does not bring its old tick back.
    QTest::mouseClick(frmNastroici->Nookr, Qt::LeftButton);
    EXPECT_FALSE(frmNastroici->Yesokr->isChecked());
    EXPECT_FALSE(frmNastroici->Yesokr->isEnabled());
    EXPECT_EQ(Get()[14], 1);
    EXPECT_EQ(Get()[16], 0);
    EXPECT_EQ(YesokrFlag, 0);
    QTest::mouseClick(frmNastroici->Nookr, Qt::LeftButton);
    EXPECT_TRUE(frmNastroici->Yesokr->isEnabled());
    EXPECT_FALSE(frmNastroici->Yesokr->isChecked());
    EXPECT_EQ(Get()[14], 0);
}

// When both are stored, truncation wins in the window and in the flags. The file is not corrected,
// so byte 16 and YesokrFlag differ after this start.
TEST_F(Settings, BothOptionsStoredLeaveOnlyTruncationOnAndTheFileAsItWas) {
    Put(With({{14, 1}, {16, 1}}));
    Start();
    EXPECT_TRUE(frmNastroici->Nookr->isChecked());
    EXPECT_FALSE(frmNastroici->Yesokr->isChecked());
    EXPECT_FALSE(frmNastroici->Yesokr->isEnabled());
    EXPECT_EQ(NookrFlag, 1);
    EXPECT_EQ(YesokrFlag, 0);
    EXPECT_EQ(Get()[16], 1);
}

TEST_F(Settings, OptionsChangeTheNextResult) {
    Put(kDefaults);
    Start();
    FrmTempConv->show();
    QTest::mouseClick(FrmTempConv->rbtCon, Qt::LeftButton);
    // 1 / 8 = 0.125 is a value on which the modes differ: two decimals give 0.13 rounded and 0.12
    // truncated. Later 28 / 8 = 3.5 becomes 4 as a whole number.
    QTest::keyClicks(FrmTempConv->edtTempData, QStringLiteral("1"));
    QTest::mouseClick(FrmTempConv->TimeChastoMin, Qt::LeftButton);
    QTest::mouseClick(frmNastroici->Nookr, Qt::LeftButton);
    QTest::mouseClick(FrmTempConv->TimeChastoMin, Qt::LeftButton);
    // Truncation has to go off first, because Yesokr is disabled while it is on.
    QTest::mouseClick(frmNastroici->Nookr, Qt::LeftButton);
    QTest::mouseClick(frmNastroici->Yesokr, Qt::LeftButton);
    FrmTempConv->edtTempData->setText(QStringLiteral("28"));
    QTest::mouseClick(FrmTempConv->TimeChastoMin, Qt::LeftButton);
    EXPECT_EQ(FrmTempConv->memOutput->toPlainText(),
              QStringLiteral("1.00 Kбит/с = 0.13 Кбайт/с\n1.00 Kбит/с = 0.12 Кбайт/с\n"
                             "28.00 Kбит/с = 4 Кбайт/с"));
}

TEST_F(Settings, UnwritableFileLeavesTheDesignedWindowsAndNothingSelected) {
    Put(kDefaults);
    // The bytes are valid; missing write permission alone makes the load fail. On Unix this needs
    // an ordinary user, since root may write to read-only files.
    QFile::setPermissions(QString::fromLatin1(kSettingsFileName), QFile::ReadOwner);
    const int before = TerminationRequests();
    Start();
    ASSERT_EQ(messages_.size(), 2u);  // the load failure, then the failed re-creation
    EXPECT_EQ(messages_[0].caption, QStringLiteral("ошибка ввода-вывода"));
    EXPECT_TRUE(messages_[1].text.contains(QStringLiteral("USAN.dat")));
    // Unlike a first start, which creates the file and asks to end, a start that cannot create it
    // goes on.
    EXPECT_EQ(TerminationRequests(), before);
    for (const QAbstractButton *button : frmNastroici->findChildren<QAbstractButton *>()) {
        EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
    }
    EXPECT_EQ(Background(FrmTempConv), QColor(0, 128, 0));
    EXPECT_TRUE(FrmTempConv->pre->text().isEmpty());
    EXPECT_EQ(frmNastroici->windowTitle(), QStringLiteral("Настройки"));
    EXPECT_EQ(ColourIndex, 0);
    // Windows refuses to delete a read-only file, so the permission is given back before the test
    // ends.
    QFile::setPermissions(QString::fromLatin1(kSettingsFileName),
                          QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Get(), kDefaults);
}

TEST_F(Settings, FailedWriteOnOkShowsTheErrorAndKeepsTheWindowOpen) {
    Put(kDefaults);
    Start();
    frmNastroici->show();
    // OK does not create a missing file, so removing it is enough to make the write fail.
    QFile::remove(QString::fromLatin1(kSettingsFileName));
    QTest::mouseClick(frmNastroici->btnOkNast, Qt::LeftButton);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    EXPECT_TRUE(frmNastroici->isVisible());
}

struct Geometry {
    const char *name;
    QRect rect;
};

TEST_F(Settings, ControlsStandWhereTheLayoutPutsThem) {
    Put(kDefaults);
    Start();
    // Each rectangle is x, y, width and height within the control's own parent, which is why
    // rbtZel, rus and Yesokr can all stand at (8, 24).
    const Geometry rows[] = {
        {"L1", {8, 0, 257, 97}},       {"rbtZel", {8, 24, 113, 17}},
        {"RbtSin", {8, 48, 113, 17}},  {"RbtRoz", {8, 72, 113, 17}},
        {"RbtOL", {136, 24, 113, 17}}, {"RbtSer", {136, 48, 113, 17}},
        {"black", {136, 72, 113, 17}}, {"L2", {280, 0, 97, 97}},
        {"rus", {8, 24, 81, 17}},      {"eng", {8, 48, 81, 17}},
        {"GBox", {8, 96, 369, 49}},    {"Yesokr", {8, 24, 193, 17}},
        {"Nookr", {208, 24, 121, 17}}, {"btnOkNast", {312, 152, 73, 25}},
    };
    for (const Geometry &row : rows) {
        const QWidget *control = frmNastroici->findChild<QWidget *>(QLatin1String(row.name));
        ASSERT_NE(control, nullptr) << row.name;
        EXPECT_EQ(control->geometry(), row.rect) << row.name;
    }
    EXPECT_EQ(frmNastroici->Yesokr->parentWidget(), frmNastroici->GBox);
    EXPECT_EQ(frmNastroici->btnOkNast->text(), QStringLiteral("OK"));
}

}  // namespace
}  // namespace vemo
