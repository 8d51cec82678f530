// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the test programs without windows: GoogleTest's own, but a run that selects no
// test case fails.
#include <gtest/gtest.h>

#include "tests/RunSelectedTests.h"

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    return vemo::RunSelectedTests();
}
