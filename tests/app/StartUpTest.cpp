// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up order, the window references, navigation between windows and ending the program.
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "about/AboutWindow.h"
#include "converter/ConverterWindow.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "help/HelpWindow.h"
#include "settings/SettingsWindow.h"
#include "tests/app/ProgramFixture.h"
#include "tests/ui/OpenBox.h"
#include "ui/Layout.h"

namespace vemo {
namespace {

using StartUp = ProgramFixture;

TEST_F(StartUp, CreatesTheFourWindowsHiddenAndSetsTheirReferences) {
    Start();
    const QWidget *windows[] = {FrmTempConv, frmSubform, frmPom, frmNastroici};
    for (const QWidget *window : windows) {
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isWindow());
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(FrmTempConv->objectName(), QStringLiteral("FrmTempConv"));
    EXPECT_EQ(frmSubform->objectName(), QStringLiteral("frmSubform"));
    EXPECT_EQ(frmPom->objectName(), QStringLiteral("frmPom"));
    EXPECT_EQ(frmNastroici->objectName(), QStringLiteral("frmNastroici"));
    program_.reset();
    EXPECT_EQ(FrmTempConv, nullptr);
    EXPECT_EQ(frmNastroici, nullptr);
}

// Docks and window lists match the program's windows to the desktop entry of this name.
TEST(Application, NamesTheDesktopEntryThatIsInstalled) {
    const QString entry = QGuiApplication::desktopFileName() + QStringLiteral(".desktop");
    EXPECT_TRUE(QFile::exists(QStringLiteral(VEMO_PACKAGING_DIR "/") + entry))
        << entry.toStdString();
}

struct WindowFrame {
    const char *name;
    QSize client;
    bool titleBarButtons;
};

TEST_F(StartUp, WindowsHaveFixedClientAreasTheirTitleBarsAndTheGreenBackground) {
    Start();
    const WindowFrame frames[] = {{"FrmTempConv", {792, 297}, true},
                                  {"frmSubform", {361, 161}, false},
                                  {"frmPom", {515, 339}, true},
                                  {"frmNastroici", {384, 177}, false}};
    const QWidget *windows[] = {FrmTempConv, frmSubform, frmPom, frmNastroici};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(frames[i].name);
        const QWidget *window = windows[i];
        EXPECT_EQ(window->minimumSize(), frames[i].client);
        EXPECT_EQ(window->maximumSize(), frames[i].client);
        EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0, 128, 0));
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), frames[i].titleBarButtons);
        EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), frames[i].titleBarButtons);
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    }
    EXPECT_EQ(frmPom->pos(), QPoint(424, 420));
}

// The modes speak the language of the settings window's checked button, not of LanguageFlag: when
// the settings can be neither read nor written, no language button is checked and the flag keeps
// its zero, and the modes speak Russian.
TEST_F(StartUp, ModesSpeakRussianWhileNoLanguageButtonIsChecked) {
    const QString settings = QString::fromLatin1(kSettingsFileName);
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DefaultSettingsBytes());
    }
    QFile::setPermissions(settings, QFile::ReadOwner);
    Start();
    FrmTempConv->show();
    ASSERT_FALSE(frmNastroici->rus->isChecked());
    ASSERT_FALSE(frmNastroici->eng->isChecked());
    ASSERT_EQ(LanguageFlag, 0);
    QTest::mouseClick(FrmTempConv->radTime, Qt::LeftButton);
    EXPECT_EQ(FrmTempConv->ibiTempData->text(), QStringLiteral("Введите время :"));
    EXPECT_EQ(FrmTempConv->TimeChastoMin->text(), QStringLiteral("Перевод ЧАСОВ в &МИНУТЫ"));
}

// Start-up's box waits for nobody: the program goes on to its event loop. What follows the box, the
// default file and the end, comes only once the user has closed it, and the converter shows after
// it, as it would if start-up had waited for the OK.
TEST_F(StartUp, WithoutSettingsTheBoxComesFirstAndTheDefaultsAndTheEndAfterIt) {
    SetMessageSink({});
    const int before = TerminationRequests();
    Start();
    program_->ShowMainWindow();
    const QMessageBox *box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("ошибка ввода-вывода"));
    EXPECT_FALSE(QFile::exists(QString::fromLatin1(kSettingsFileName)));
    EXPECT_EQ(TerminationRequests(), before);
    EXPECT_FALSE(FrmTempConv->isVisible());
    EXPECT_FALSE(frmNastroici->rus->isChecked());

    ASSERT_TRUE(PressOk());
    QFile file(QString::fromLatin1(kSettingsFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DefaultSettingsBytes());
    EXPECT_EQ(TerminationRequests(), before + 1);
    EXPECT_TRUE(frmNastroici->rus->isChecked());
    EXPECT_EQ(FrmTempConv->Vixod->text(), QStringLiteral("Выход"));
    EXPECT_TRUE(FrmTempConv->isVisible());
    EXPECT_EQ(OpenBox(), nullptr);
}

// When the default file cannot be written either, its failure is shown in a second box, after the
// first; the converter shows after both, with the texts of its layout, and the program goes on.
TEST_F(StartUp, WhenTheDefaultsCannotBeWrittenTheirErrorFollowsTheFirstBox) {
    const QString settings = QString::fromLatin1(kSettingsFileName);
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DefaultSettingsBytes().left(12));
    }
    QFile::setPermissions(settings, QFile::ReadOwner);
    SetMessageSink({});
    const int before = TerminationRequests();
    Start();
    program_->ShowMainWindow();
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->windowTitle(), QStringLiteral("ошибка ввода-вывода"));
    ASSERT_TRUE(PressOk());
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->windowTitle(), QStringLiteral("Vemo3"));
    EXPECT_FALSE(FrmTempConv->isVisible());
    ASSERT_TRUE(PressOk());
    EXPECT_TRUE(FrmTempConv->isVisible());
    EXPECT_EQ(FrmTempConv->Vixod->text(), QString());
    EXPECT_EQ(TerminationRequests(), before);
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(StartUp, ExitAndTheMainCloseBoxRequestTermination) {
    Start();
    FrmTempConv->show();
    frmNastroici->show();
    const int before = TerminationRequests();
    QTest::mouseClick(FrmTempConv->Vixod, Qt::LeftButton);
    EXPECT_EQ(TerminationRequests(), before + 1);
    FrmTempConv->close();
    EXPECT_EQ(TerminationRequests(), before + 2);
}

TEST_F(StartUp, HelpCloseBoxOnlyHidesIt) {
    Start();
    FrmTempConv->show();
    const int before = TerminationRequests();
    QTest::mouseClick(FrmTempConv->Image1, Qt::LeftButton);
    ASSERT_TRUE(frmPom->isVisible());
    frmPom->close();
    EXPECT_FALSE(frmPom->isVisible());
    EXPECT_EQ(TerminationRequests(), before);
    QTest::mouseClick(FrmTempConv->Image1, Qt::LeftButton);
    EXPECT_TRUE(frmPom->isVisible());
}

TEST_F(StartUp, SecondaryWindowsOpenSideBySideAndReopenAsTheSameWindow) {
    Start();
    FrmTempConv->show();
    QTest::mouseClick(FrmTempConv->btnAbout, Qt::LeftButton);
    QTest::mouseClick(FrmTempConv->Button1, Qt::LeftButton);
    EXPECT_TRUE(frmSubform->isVisible());
    EXPECT_TRUE(frmNastroici->isVisible());
    frmSubform->hide();
    QTest::mouseClick(FrmTempConv->btnAbout, Qt::LeftButton);
    QTest::mouseClick(FrmTempConv->btnAbout, Qt::LeftButton);
    EXPECT_TRUE(frmSubform->isVisible());
    EXPECT_TRUE(FrmTempConv->isVisible());
}

}  // namespace
}  // namespace vemo
