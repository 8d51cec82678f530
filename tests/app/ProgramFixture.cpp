// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests' common fixture.
#include "tests/app/ProgramFixture.h"

#include <initializer_list>

#include "about/AboutWindow.h"
#include "converter/ConverterWindow.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "help/HelpWindow.h"
#include "settings/SettingsWindow.h"

namespace vemo {

QWidget *WindowNamed(const char *name) {
    for (QWidget *window :
         std::initializer_list<QWidget *>{FrmTempConv, frmSubform, frmPom, frmNastroici}) {
        // A window pointer can be null, for instance before Start has created the program.
        if (window && window->objectName() == QLatin1String(name)) {
            return window;
        }
    }
    return nullptr;
}

void ProgramFixture::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(folder_.path());
    ColourIndex = LanguageFlag = NookrFlag = YesokrFlag = 0;
    // The sink captures this fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed.
    previousSink_ = SetMessageSink([this](const Message &m) { messages_.push_back(m); });
}

void ProgramFixture::TearDown() {
    // The program goes first, while its folder and message sink are still in place. The current
    // directory is left before folder_ removes it.
    program_.reset();
    SetMessageSink(previousSink_);
    QDir::setCurrent(previousFolder_);
}

void ProgramFixture::Start() {
    program_ = std::make_unique<Program>();
}

void ProgramFixture::StartWithDefaults() {
    // The settings file has to exist before Start creates the program.
    CreateDefaults();
    Start();
    FrmTempConv->show();
}

}  // namespace vemo
