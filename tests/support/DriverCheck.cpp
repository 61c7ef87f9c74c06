/*
 * Turns the problems a test driver still holds when it ends into failures of the running test,
 * unless that test has raised the opt-out flag, which a gtest listener lowers before and after it.
 */
#include "support/DriverCheck.h"

#include "platform/ui/TestDriver.h"

#include <gtest/gtest.h>

namespace {

bool g_problemsExpected = false;

void CheckEndingDriver(const TestDriver& ending) {
    if (g_problemsExpected) return;
    for (const std::string& p : ending.Problems()) ADD_FAILURE() << "the test driver ended with a problem: " << p;
}

// Each test starts without the opt-out of the test before.
class DriverCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { g_problemsExpected = false; }
    void OnTestEnd(const ::testing::TestInfo&) override { g_problemsExpected = false; }
};

}  // namespace

void ExpectDriverProblems() { g_problemsExpected = true; }

// The listener passes to gtest, which deletes it at its end.
void InstallDriverCheck() {
    TestDriver::SetEndCheck(CheckEndingDriver);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DriverCheck);
}
