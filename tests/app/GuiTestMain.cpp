// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the window tests: one QApplication per test process, headless unless a
// platform was chosen. Qt for Windows and for the browser has no headless platform of ours: there
// the windows show on the desktop (under wine, a virtual display) or in the page.
#include <QApplication>

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/Program.h"
#include "tests/RunSelectedTests.h"

int main(int argc, char *argv[]) {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    QApplication application(argc, argv);
    vemo::ConfigureApplication();
    testing::InitGoogleTest(&argc, argv);
    const int result = vemo::RunSelectedTests();
#ifdef __EMSCRIPTEN__
    // In the browser main's return, after the event loop has run, ends nothing: the page hears
    // of the result only from an exit.
    emscripten_force_exit(result);
#endif
    return result;
}
