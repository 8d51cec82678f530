# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build of the core for 32-bit ARM Linux (armhf; scripts/cross-test.sh). There long double
# is the same as double, and the compiler has no 128-bit integer.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(VEMO_CROSS_TRIPLE arm-linux-gnueabihf)
set(VEMO_CROSS_QEMU qemu-arm-static)
# GCC notes, wherever a vector's iterator is passed, that GCC 7.1 changed how such arguments are
# passed on ARM: it matters only to code linked with objects from older compilers.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
