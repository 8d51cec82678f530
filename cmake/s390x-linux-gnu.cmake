# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build of the core for IBM Z Linux (s390x; scripts/cross-test.sh): a big-endian CPU, where
# every file format the program writes must still come out little-endian. Long double is the
# 113-bit IEEE quad format.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(VEMO_CROSS_TRIPLE s390x-linux-gnu)
set(VEMO_CROSS_QEMU qemu-s390x-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
