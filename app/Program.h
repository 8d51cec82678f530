// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the application's four windows, created in their fixed order, and the run.
#pragma once

#include <memory>

#include "app/Navigator.h"

namespace vemo {

class ConverterWindow;
class AboutWindow;
class HelpWindow;
class SettingsWindow;

// The program's four windows, reachable from start-up to the end. Each reference is set as soon as
// its window object exists, before the window is built and its creation handler runs.
extern ConverterWindow *FrmTempConv;
extern AboutWindow *frmSubform;
extern HelpWindow *frmPom;
extern SettingsWindow *frmNastroici;

class Program {
public:
    // Creates the converter, About, help and settings windows in that order, each hidden. The
    // settings window comes last: its creation handler changes the other three.
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and processes events until termination is requested.
    int Run();
    // Shows the main window, once the boxes that start-up asked for have been closed.
    void ShowMainWindow();

private:
    Navigator navigator_;
    std::unique_ptr<ConverterWindow> converter_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<HelpWindow> help_;
    std::unique_ptr<SettingsWindow> settings_;
};

// Application-wide settings made right after the application object exists.
void ConfigureApplication();

}  // namespace vemo
