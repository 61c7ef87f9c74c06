// The real port and reader of this build with the stand-in UI as the link
// host; each test starts from a reset link and ends with the reader gone.
#pragma once

#include "FakeUi.h"
#include "link/LinkPort.h"
#include "stations/Settings.h"

#include <gtest/gtest.h>

class PortFixture : public testing::Test {
protected:
    void SetUp() override {
        LinkResetForTest();
        g_Settings = SETTINGS{};
        SetLinkHost(&ui_);
    }
    void TearDown() override {
        ClosePort(g_hComm);
        EXPECT_TRUE(ui_.Pump([] { return LinkReaderCount() == 0; }));
        ClosePort(g_hComm);  // lets go of a port that vanished
        SetLinkHost(nullptr);
        EXPECT_LE(LinkReaderPeak(), 1);
    }
    FakeUi ui_;
};
