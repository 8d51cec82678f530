// SPDX-License-Identifier: GPL-3.0-or-later
// What NativeFile does alike on every system; the system calls are in NativeFilePosix.cpp and
// NativeFileWindows.cpp, one of which the build compiles.
#include "core/NativeFile.h"

#include <utility>

#include "core/IoError.h"

namespace vemo {

NativeFile::NativeFile(NativeFile &&other) noexcept
    : name_(std::move(other.name_)), handle_(std::exchange(other.handle_, -1)) {}

void NativeFile::Fail(const std::string &reason) const {
    throw IoError(name_ + ": " + reason);
}

}  // namespace vemo
