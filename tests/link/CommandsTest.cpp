/*
 * Compares the command texts for the instrument character by character. Fields are separated by
 * slashes and a carriage return ends the command, so the tests also cover what happens when user
 * text contains either of them, and when settings hold values that cannot be used.
 */
#include "link/Commands.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

// The flag of CmdSendVData and CmdStop makes no difference to the text. Day and month are padded
// to two digits.
TEST(Commands, FixedTexts) {
    struct {
        std::u16string got;
        const char16_t* want;
    } cases[] = {
        {CmdSendVData(true), u"Send/VData/1\r"}, {CmdSendVData(false), u"Send/VData/1\r"},
        {CmdStop(true), u"Stop\r"},              {CmdStop(false), u"Stop\r"},
        {CmdContactCurrent(12), u"PPar/P/1/1/12\r"}, {CmdPulsePreset(50), u"PPar/V/50/0\r"},
        {CmdPulsePreset(0), u"PPar/V/0/0\r"},    {CmdVx5Poll(), u"PPar/V/1/0\r"},
        {CmdFreigabe(), u"Freigabe\r"},          {CmdPowerOff(), u"PowerOff\r"},
        {CmdGoPar(), u"GoPar\r"},                {CmdAt(), u"at\r"},
        {CmdOk(), u"ok\r"},                      {CmdLogoff(), u"logoff\r"},
        {CmdDateTime(5, 3, 2014, 8, 7, 9), u"PDaz/Z/05.03.2014/08:07:09\r"},
        {CmdStation(3, u"AB123", u"0815", u"Mühlbach"), u"PPar/S/3/0/AB123/0815/Mühlbach/0\r"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Commands, ParametersFromSettings) {
    SETTINGS s{};
    SlotCopy(s.salts[1].name, u"NaCl (VavOvi)@25\u00B0C");
    s.salts[1].factor = 2.023f;
    s.saltIndex = 1;
    s.startStability = 1.0f;   // "Auto"
    s.endStability = 2.0f;     // 50 %
    s.startCount = 60;
    s.endCount = 40;
    s.leadIn = 10;
    // Stabilities go out as 100 divided by the setting, so 2.0 becomes 50.00.
    s.runOut = 0;
    // The degree sign goes out in the host's code, not the instrument's.
    EXPECT_EQ(CmdParameters(s, 3), u"PPar/L/1/0/NaCl (VavOvi)@25\u00B0C/2.023/3/0/100.00/50.00/60/40/10/0\r");
    // A damaged settings file: salt index out of range, stabilities that cannot divide.
    s.saltIndex = 42;
    SlotCopy(s.salts[0].name, u"KCl");
    s.salts[0].factor = 1.86f;
    s.startStability = 0.0f;
    s.endStability = -3.0f;
    // Index 42 falls back to the first salt, and stabilities of zero or below are sent as 0.01.
    EXPECT_EQ(CmdParameters(s, 0), u"PPar/L/1/0/KCl/1.860/0/0/0.01/0.01/60/40/10/0\r");
}

// User text can neither add a field nor end the command early.
TEST(Commands, UserTextCannotSplitTheCommand) {
    // U+010D becomes a space too; its low byte is that of a carriage return.
    EXPECT_EQ(CmdStation(1, u"A/B", u"12\r34", u"Bach\tOst\u010D"), u"PPar/S/1/0/A B/12 34/Bach Ost /0\r");
    SETTINGS s{};
    SlotCopy(s.salts[0].name, u"Na/Cl\r");
    s.salts[0].factor = 1.0f;
    s.startStability = s.endStability = 1.0f;
    std::u16string cmd = CmdParameters(s, 1);
    EXPECT_EQ(cmd.substr(0, 18), u"PPar/L/1/0/Na Cl /");
    // find gives the first carriage return, so its being the last character proves there is no
    // other.
    EXPECT_EQ(cmd.find(u'\r'), cmd.size() - 1);
}

}  // namespace
