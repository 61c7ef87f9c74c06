// The wiring table as both programs fill it at start-up.
#include "platform/Build.h"
#include "shell/Routes.h"
#include "stations/Wiring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The wiring table is shared by the whole process. Each test starts from an empty one and puts the
// earlier table back, so neither the order of the tests nor a failed expectation affects other
// tests.
class WiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_Wiring;
        g_Wiring = Wiring{};
    }
    void TearDown() override { g_Wiring = saved_; }
    Wiring saved_;
};

TEST_F(WiringTest, TheStartUpFillsEveryEntryThisBuildNeeds) {
    InstallRoutes();
    EXPECT_THAT(MissingWiring(), IsEmpty());
    // On the handheld the two print entries do not count as missing, so the empty list above is
    // compatible with both being null.
    if (kHandheld) {
        EXPECT_EQ(g_Wiring.startSaltPrint, nullptr) << "the handheld prints nothing";
        EXPECT_EQ(g_Wiring.startFluegelPrint, nullptr);
    }
}

TEST_F(WiringTest, EveryEntryLeftOutIsNamed) {
    // ElementsAre also fixes the order of the names. The desktop expects the handheld's ten
    // entries followed by the two for printing.
    if (kHandheld)
        EXPECT_THAT(MissingWiring(), ElementsAre("dataOwnerDialog", "settingsDialog", "saltResultsDialog",
                                                 "fluegelResultsDialog", "importStations", "stationSelect",
                                                 "stationAdmin", "allResults", "deviceParamDialog",
                                                 "clearFluegelTemplate"));
    else
        EXPECT_THAT(MissingWiring(), ElementsAre("dataOwnerDialog", "settingsDialog", "saltResultsDialog",
                                                 "fluegelResultsDialog", "importStations", "stationSelect",
                                                 "stationAdmin", "allResults", "deviceParamDialog",
                                                 "clearFluegelTemplate", "startSaltPrint", "startFluegelPrint"));
    InstallRoutes();
    // A single gap in a full table must be reported by itself.
    g_Wiring.deviceParamDialog = nullptr;
    EXPECT_THAT(MissingWiring(), ElementsAre("deviceParamDialog"));
}

TEST_F(WiringTest, ACallReachesTheEntry) {
    // Being static, it can be written by the lambda without a capture, which a plain function
    // pointer could not carry.
    static Window seen = kNoWindow;
    g_Wiring.saltResultsDialog = [](Window owner, int templateId) {
        seen = owner;
        // Adding 1 proves that the argument went in and the result came out: 126 becomes 127.
        return templateId + 1;
    };
    EXPECT_EQ(CallWired(g_Wiring.saltResultsDialog, "saltResultsDialog", Window{7}, 126), 127);
    EXPECT_EQ(seen, Window{7});
}

#ifndef NDEBUG
// A call through an entry nobody set is a wiring fault, never a silent no-op.
TEST_F(WiringTest, ACallThroughAnEmptyEntryStopsADebugBuild) {
    // The threadsafe style starts the test program anew for the dying child instead of only
    // forking, which is more reliable when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(CallWired(g_Wiring.stationSelect, "stationSelect", kNoWindow), "nothing is wired to stationSelect");
}
#else
TEST_F(WiringTest, ACallThroughAnEmptyEntryIsReported) {
    ::testing::internal::CaptureStderr();
    // With NDEBUG set, the call carries on with a result of 0 and leaves a message on the error
    // stream.
    EXPECT_EQ(CallWired(g_Wiring.saltResultsDialog, "saltResultsDialog", kNoWindow, 126), 0);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr("nothing is wired to saltResultsDialog"));
}
#endif

}  // namespace
