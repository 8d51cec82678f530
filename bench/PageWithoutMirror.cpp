// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's page as app/main.cpp starts it, but without the accessibility mirror: what
// bench/web-startup.py --mirror times the page against, to tell what the mirror costs its start.
#include <QApplication>

#include "app/Program.h"
#include "ui/Platform.h"

int main(int argc, char *argv[]) {
    vemo::PrepareProcess();
    QApplication application(argc, argv);
    vemo::ConfigureApplication();
    vemo::Program program;
    return program.Run();
}
