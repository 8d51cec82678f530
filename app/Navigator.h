// SPDX-License-Identifier: GPL-3.0-or-later
// The moves between the program's four windows, through their references.
#pragma once

#include "ui/Navigation.h"

namespace vemo {

class Navigator final : public Navigation {
public:
    void OpenAbout() override;
    void OpenSettings() override;
    void OpenHelp() override;
    void BackFromAbout() override;
    void BackFromSettings() override;
    void BackFromHelp() override;
};

}  // namespace vemo
