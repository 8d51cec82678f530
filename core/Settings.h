// SPDX-License-Identifier: GPL-3.0-or-later
// The settings the program runs with: the four bytes of USAN.dat (core/SettingsFile.h) that the
// windows share. The settings window reads them at start and changes them; the conversions and
// the About window read them.
#pragma once

#include <cstdint>

namespace vemo {

// Zero until the file is read.
extern std::uint8_t ColourIndex;   // 1 green .. 6 black
extern std::uint8_t LanguageFlag;  // 1 Russian, 0 English
extern std::uint8_t NookrFlag;     // 1: results truncated to hundredths
extern std::uint8_t YesokrFlag;    // 1: results rounded to whole numbers

}  // namespace vemo
