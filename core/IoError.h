// SPDX-License-Identifier: GPL-3.0-or-later
// The input/output failure: opening, positioning, reading or writing a file failed. Its text
// names the file and the system's reason.
#pragma once

#include <stdexcept>
#include <string>

namespace vemo {

class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vemo
