/*
 * Tests the modem list parser on text in memory, then the reader that finds its file through an
 * environment variable.
 */
#include "platform/ExtModems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

TEST(ExtModems, ParsesSubKeysAndIgnoresTheRest) {
    auto m = ParseExtModems("; modems\n[GSM]\r\nDeviceType=1\r\nFriendlyName = GSM Modem \r\nPort=\"COM9:\"\n"
                            "Stray=1\n[Other]\nDeviceType=0\nPort=COM7:\n");
    // [Other] counts although it has no FriendlyName, and the values lose their quotes, outer
    // blanks and carriage returns.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].key, u"GSM");
    EXPECT_EQ(m[0].deviceType, 1u);
    EXPECT_EQ(m[0].friendlyName, u"GSM Modem");
    EXPECT_EQ(m[0].port, u"COM9:");
    EXPECT_EQ(m[1].deviceType, 0u);
    EXPECT_TRUE(ParseExtModems("").empty());
}

TEST(ExtModems, FileNamedByTheEnvironmentOrNone) {
    // The process id keeps test processes running side by side from sharing this file.
    std::string path = ::testing::TempDir() + "ExtModems." + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("[M1]\nDeviceType=1\nFriendlyName=Modem\nPort=COM4:\n", f);
    std::fclose(f);
    setenv("RIVOMO_EXTMODEMS", path.c_str(), 1);
    EXPECT_EQ(ReadExtModems().size(), 1u);
    std::remove(path.c_str());
    EXPECT_TRUE(ReadExtModems().empty());  // a missing file means no modems
    unsetenv("RIVOMO_EXTMODEMS");
}
