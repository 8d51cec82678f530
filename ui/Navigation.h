// SPDX-License-Identifier: GPL-3.0-or-later
// The moves between windows, as a window asks for them. The program carries them out (app/), so a
// window opens or leaves another without knowing its class.
#pragma once

namespace vemo {

class Navigation {
public:
    // From the converter: show the About or the settings window and give it the focus; open the
    // help window on the help text.
    virtual void OpenAbout() = 0;
    virtual void OpenSettings() = 0;
    virtual void OpenHelp() = 0;

    // Back to the converter from the About, settings or help window: that window is hidden and
    // the converter, which is never hidden, is shown and gets the focus.
    virtual void BackFromAbout() = 0;
    virtual void BackFromSettings() = 0;
    virtual void BackFromHelp() = 0;

protected:
    ~Navigation() = default;
};

}  // namespace vemo
