# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build of the core for 32-bit x86 Linux (i386; scripts/cross-test.sh). There long double is
# the x87's 80-bit format in 12 bytes, and the compiler has no 128-bit integer.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VEMO_CROSS_TRIPLE i686-linux-gnu)
set(VEMO_CROSS_QEMU qemu-i386-static)
# An x86-64 kernel runs 32-bit x86 programs itself, as a rule: then they start through the cross
# compiler's loader and run on the real x87. A kernel without that support leaves them to qemu.
set(loader /usr/i686-linux-gnu/lib/ld-linux.so.2)
execute_process(COMMAND ${loader} --version RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${loader} --library-path /usr/i686-linux-gnu/lib)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
