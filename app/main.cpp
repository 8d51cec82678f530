// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the application object, the windows, the event loop.
#include <QApplication>

#include "app/Program.h"
#include "ui/Platform.h"

int main(int argc, char *argv[]) {
    vemo::PrepareProcess();
    QApplication application(argc, argv);
    vemo::ConfigureApplication();
    vemo::MirrorAccessibility();
    vemo::Program program;
    return program.Run();
}
