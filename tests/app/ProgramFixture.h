// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh program for each window test: its own empty current directory, the settings bytes back
// at zero, and message boxes recorded instead of shown.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Program.h"
#include "ui/Toolkit.h"

namespace vemo {

// One of the four windows by its object name ("FrmTempConv", "frmSubform", "frmPom",
// "frmNastroici"); none for another name.
QWidget *WindowNamed(const char *name);

// The 17 bytes of a new USAN.dat.
inline QByteArray DefaultSettingsBytes() {
    return QByteArray::fromHex(
        "000000000000"
        "3E40"
        "0000"
        "0100"
        "0100"
        "0000"
        "00");
}

class ProgramFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the windows the way start-up does (after the test has prepared the folder).
    void Start();
    // A default settings file, the windows created and the converter shown: the program as a
    // user sees it after the first start.
    void StartWithDefaults();

    QTemporaryDir folder_;
    QString previousFolder_;
    std::vector<Message> messages_;
    MessageSink previousSink_;
    std::unique_ptr<Program> program_;
};

}  // namespace vemo
