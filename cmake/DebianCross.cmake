# SPDX-License-Identifier: GPL-3.0-or-later
# What the toolchain files for Linux on other CPUs share: Debian's cross compiler for the target
# (g++-<triple>), its own libraries in /usr/<triple>, and Debian's multiarch packages of the target
# architecture (qt6-base-dev:arm64 and the like, in /usr/lib/<triple>). Programs built here run
# under qemu-user, which is also what ctest and the test discovery use to run them.
# The including file sets CMAKE_SYSTEM_PROCESSOR, VEMO_CROSS_TRIPLE and VEMO_CROSS_QEMU (the
# qemu-user program for its CPU), or CMAKE_CROSSCOMPILING_EMULATOR itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${VEMO_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${VEMO_CROSS_TRIPLE}-g++)

# Libraries, headers and CMake packages of the target only: the cross compiler's, and the
# multiarch ones under / in their <triple> folders. Programs (moc, rcc, uic) are the build
# machine's: Debian's multiarch Qt names the same ones for every architecture.
set(CMAKE_LIBRARY_ARCHITECTURE ${VEMO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${VEMO_CROSS_TRIPLE} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    # The target's dynamic loader and libraries from the cross compiler's folder.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VEMO_CROSS_QEMU} -L /usr/${VEMO_CROSS_TRIPLE})
endif()
