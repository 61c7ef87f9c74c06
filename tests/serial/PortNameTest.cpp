/*
 * Pins down how a port name becomes a host device path: from the fixed serial range, from an
 * environment setting that replaces it, or, for other names passed in as modem ports, from a
 * setting alone. An empty result means no device. The settings belong to the whole process, so the
 * fixture clears them before and after each test.
 */
#include "platform/serial/PortName.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class PortNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("RIVORA_COM1");
        unsetenv("RIVORA_COM3");
        unsetenv("RIVORA_BTC1");
    }
    void TearDown() override { SetUp(); }
};

TEST_F(PortNameTest, ComPortsOpenTheirSerialDeviceOrTheConfiguredOne) {
    EXPECT_EQ(PortHostDevice(u"COM1:"), "/dev/ttyS0");
    // The device number is one below the port number, so COM8 ends at ttyS7.
    EXPECT_EQ(PortHostDevice(u"COM8:"), "/dev/ttyS7");
    setenv("RIVORA_COM3", "/dev/ttyUSB0", 1);
    EXPECT_EQ(PortHostDevice(u"COM3:"), "/dev/ttyUSB0");
    EXPECT_EQ(PortHostDevice(u"COM1:"), "/dev/ttyS0");
}

TEST_F(PortNameTest, NamesOutsideTheMappingOpenNothing) {
    for (const char16_t* name : {u"", u"COM0:", u"COM9:", u"COM10:", u"COM1", u"com1:", u"/dev/ttyS0",
                                 u"..\\x", u"COM1:/../../etc/passwd", u"BTC1:"}) {
        EXPECT_EQ(PortHostDevice(name), "") << "port " << std::u16string(name).size();
    }
}

TEST_F(PortNameTest, ConfiguredModemPortsNeedTheirOwnSetting) {
    std::vector<std::u16string> modems{u"BTC1:", u"COM2:", u"../x:"};
    EXPECT_EQ(PortHostDevice(u"BTC1:", modems), "");
    setenv("RIVORA_BTC1", "/dev/rfcomm0", 1);
    EXPECT_EQ(PortHostDevice(u"BTC1:", modems), "/dev/rfcomm0");
    EXPECT_EQ(PortHostDevice(u"BTC1:"), "") << "not configured";
    EXPECT_EQ(PortHostDevice(u"COM2:", modems), "/dev/ttyS1");
    // Being in the modem list is not enough: this name is listed and still gives no path.
    EXPECT_EQ(PortHostDevice(u"../x:", modems), "");
}

}  // namespace
