// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide settings bytes.
#include "core/Settings.h"

namespace vemo {

std::uint8_t ColourIndex = 0;
std::uint8_t LanguageFlag = 0;
std::uint8_t NookrFlag = 0;
std::uint8_t YesokrFlag = 0;

}  // namespace vemo
