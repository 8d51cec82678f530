# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for 64-bit ARM Linux (arm64): the whole program against Debian's multiarch Qt
# (qt6-base-dev:arm64; scripts/cross-test.sh). There long double is the 113-bit IEEE quad format.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VEMO_CROSS_TRIPLE aarch64-linux-gnu)
# The programs start through the multiarch loader (/lib/ld-linux-aarch64.so.1) with the multiarch
# C library that came with Qt. The cross compiler's loader must not serve them: it is another
# build of the C library, whose loader and libc.so.6 share private data (threads' stacks broke).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
