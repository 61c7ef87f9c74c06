/*
 * Sets up Google Mock, and with it gtest, then runs the tests.
 */
#include "support/Run.h"

#include <gmock/gmock.h>

#include <cstdio>

int RunTests(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    // Counts the registered tests, whatever the filter selects.
    if (::testing::UnitTest::GetInstance()->total_test_count() == 0) {
        std::fprintf(stderr, "%s holds no test in this build\n", argc > 0 ? argv[0] : "this binary");
        return 1;
    }
    return RUN_ALL_TESTS();
}
