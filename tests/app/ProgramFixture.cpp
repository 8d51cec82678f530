// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests' common fixture.
#include "tests/app/ProgramFixture.h"

#include "converter/ConverterWindow.h"
#include "core/Settings.h"
#include "core/SettingsFile.h"

namespace vemo {

void ProgramFixture::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(folder_.path());
    ColourIndex = LanguageFlag = NookrFlag = YesokrFlag = 0;
    previousSink_ = SetMessageSink([this](const Message &m) { messages_.push_back(m); });
}

void ProgramFixture::TearDown() {
    program_.reset();
    SetMessageSink(previousSink_);
    QDir::setCurrent(previousFolder_);
}

void ProgramFixture::Start() {
    program_ = std::make_unique<Program>();
}

void ProgramFixture::StartWithDefaults() {
    CreateDefaults();
    Start();
    FrmTempConv->show();
}

}  // namespace vemo
