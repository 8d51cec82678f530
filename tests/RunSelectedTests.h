// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the test cases that the command line selects, and fails when it selects none: GoogleTest
// itself passes a run whose filter matches nothing, so a misspelt or outdated filter (a ctest
// test split off by --gtest_filter, say) would pass without testing anything.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>

namespace vemo {

// Call after testing::InitGoogleTest, in place of RUN_ALL_TESTS.
inline int RunSelectedTests() {
    const int result = RUN_ALL_TESTS();
    if (result == 0 && testing::UnitTest::GetInstance()->test_to_run_count() == 0 &&
        !GTEST_FLAG_GET(list_tests)) {
        std::fprintf(stderr, "No test case matches the filter \"%s\": nothing was tested.\n",
                     GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return result;
}

}  // namespace vemo
