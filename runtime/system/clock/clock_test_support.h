#pragma once
// Tests that create the process-wide time service run their checks in a child process: the service
// registers the session log's time stamp for the whole process, which the other tests of the same
// executable do not expect.

#include <gtest/gtest.h>

#include <cstdlib>

template <class Checks> void InFreshProcess(Checks checks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            checks();
            std::exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}
