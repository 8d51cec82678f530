// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the window tests: one QApplication per test process, headless unless a
// platform was chosen. Qt for Windows has no headless platform of ours: there the windows show on
// the desktop (under wine, a virtual display).
#include <QApplication>

#include <gtest/gtest.h>

#include "app/Program.h"

int main(int argc, char *argv[]) {
#ifndef _WIN32
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    QApplication application(argc, argv);
    vemo::ConfigureApplication();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
