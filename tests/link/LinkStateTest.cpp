/*
 * Tests the link's line and state logic without a port or a second thread. A test resets the link,
 * sets g_LinkState and, where it matters, the device type, and feeds bytes to LinkFeed, which
 * reports to a Recorder; the state, the buffers or the recorded calls are then compared. State,
 * receive buffers and index are globals, so the reset has to come first or one test would leak
 * into the next. The table covers single lines by state, the tests after it over-long lines and
 * stray index values.
 */
#include "Recorder.h"
#include "link/LinkState.h"
#include "platform/Build.h"
#include "stations/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One feed of a case. Several steps let a case change the state in the middle of a line, as a
// dialog could.
struct Step {
    std::int32_t state;  // set before the bytes; -1 keeps the state
    std::string bytes;
};

enum Builds { Both, DesktopOnly, HandheldOnly };

struct Case {
    const char* name;
    Builds builds;
    // Matters for a line that is a bare value in LINK_DATA: DEV_GX7N gets Q, tab, 20.00 and tab
    // put in front, DEV_VX5 gets it unchanged, and the other types in the table drop it.
    std::int32_t deviceType;
    std::vector<Step> steps;
    std::int32_t endState;
    // The exact calls in order, and nothing more; an empty list means the line was swallowed. A
    // post or send names its target, fg or reg, then the message.
    std::vector<std::string> events;
};

const std::string kModem = "box Falsche Schnittstelle gew\\xE4hlt! Modem antwortet!";

// Rows are grouped by start state, because the same line means different things: ok gives
// LINK_POLL when connected, LINK_DATA when polling and LINK_PARAM during data. A second OK right
// after the first is a modem, but with a data line in between it is polled again. The row with a
// NUL passes the length 5, as a plain literal would stop at the NUL. In the poll EOT row the
// literal is split after \x04 because the c would be read as another hex digit.
const std::vector<Case> kCases = {
    // LINK_CONNECTED: before the first poll
    {"connected modem OK", Both, DEV_RX5, {{LINK_CONNECTED, "OK\r"}}, LINK_IDLE,
     {"status OK", kModem, "post fg PHASE_END"}},
    {"connected ok", Both, DEV_RX5, {{LINK_CONNECTED, "ok\r"}}, LINK_POLL, {"status ok", "post reg POLL"}},
    {"connected NO CARRIER", Both, DEV_RX5, {{LINK_CONNECTED, "NO CARRIER\r"}}, LINK_IDLE,
     {"status NO CARRIER", kModem, "post fg PHASE_END"}},
    {"connected login", Both, DEV_RX5, {{LINK_CONNECTED, "login 12\r"}}, LINK_DATA,
     {"status login 12", "post fg START"}},
    {"connected logoff polls", Both, DEV_RX5, {{LINK_CONNECTED, "logoff\r"}}, LINK_POLL,
     {"status logoff", "post fg POLL"}},
    {"connected parmod", Both, DEV_RX5, {{LINK_CONNECTED, "parmod\r"}}, LINK_DATA,
     {"status parmod", "post fg START"}},
    {"connected Unbk", Both, DEV_RX5, {{LINK_CONNECTED, "Unbk\r"}}, LINK_DATA, {"status Unbk", "post fg START"}},
    {"connected other line", Both, DEV_RX5, {{LINK_CONNECTED, "hello\r"}}, LINK_DATA,
     {"status hello", "post fg POLL"}},
    {"connected NUL and LF dropped", Both, DEV_RX5, {{LINK_CONNECTED, std::string("o\0\nk\r", 5)}}, LINK_POLL,
     {"status ok", "post reg POLL"}},

    // LINK_POLL: waiting for the first answer
    {"poll ok to the dialog", Both, DEV_RX5, {{LINK_POLL, "ok\r"}}, LINK_DATA, {"status ok", "post reg START"}},
    {"poll reading line starts, no data", Both, DEV_RX5, {{LINK_POLL, "Q\t20.10\t512.0\r"}}, LINK_DATA,
     {"status Q\\t20.10\\t512.0", "post fg START"}},
    {"poll S line", Both, DEV_RX5, {{LINK_POLL, "S\t1\r"}}, LINK_DATA, {"status S\\t1", "post fg START"}},
    {"poll Q without tab is other", Both, DEV_RX5, {{LINK_POLL, "Qx\r"}}, LINK_DATA, {"status Qx", "post fg START"}},
    {"poll login", Both, DEV_RX5, {{LINK_POLL, "login\r"}}, LINK_DATA, {"status login", "post fg START"}},
    {"poll NO CARRIER", Both, DEV_RX5, {{LINK_POLL, "NO CARRIER\r"}}, LINK_IDLE,
     {"status NO CARRIER", "box Kein Empfang!", "post fg PHASE_END"}},
    {"poll OK polls again", DesktopOnly, DEV_RX5, {{LINK_POLL, "OK\r"}}, LINK_POLL, {"status OK", "post fg POLL"}},
    // an "OK" to the poll that "OK" asked for is a modem answering every command
    {"poll OK twice is a modem", DesktopOnly, DEV_RX5, {{LINK_POLL, "OK\rOK\r"}}, LINK_IDLE,
     {"status OK", "post fg POLL", "status OK", kModem, "post fg PHASE_END"}},
    {"poll OK then an answer", DesktopOnly, DEV_RX5, {{LINK_POLL, "OK\rlogin\r"}}, LINK_DATA,
     {"status OK", "post fg POLL", "status login", "post fg START"}},
    {"poll OK apart is polled again", DesktopOnly, DEV_RX5,
     {{LINK_POLL, "OK\r"}, {LINK_DATA, "Q\t1\r"}, {LINK_POLL, "OK\r"}}, LINK_POLL,
     {"status OK", "post fg POLL", "send reg DATA Q\\t1\\r", "status OK", "post fg POLL"}},
    {"poll OK is any line", HandheldOnly, DEV_RX5, {{LINK_POLL, "OK\r"}}, LINK_DATA, {"status OK", "post fg START"}},
    {"poll EOT is data", Both, DEV_RX5, {{LINK_POLL, "ab\x04" "c\r"}}, LINK_DATA,
     {"status ab\\x04c", "post fg START"}},

    // LINK_DATA: data lines to the registered dialog
    {"data Q line", Both, DEV_RX5, {{LINK_DATA, "Q\t20.00\t1.5\r"}}, LINK_DATA,
     {"send reg DATA Q\\t20.00\\t1.5\\r"}},
    {"data bare value GX7N", Both, DEV_GX7N, {{LINK_DATA, "0.512\r"}}, LINK_DATA,
     {"send reg DATA Q\\t20.00\\t0.512\\r"}},
    {"data bare value RX5", Both, DEV_RX5, {{LINK_DATA, "0.512\r"}}, LINK_DATA, {}},
    {"data bare value LX7N", Both, DEV_LX7N, {{LINK_DATA, "0.512\r"}}, LINK_DATA, {}},
    {"data bare value VX5", Both, DEV_VX5, {{LINK_DATA, "0.512\r"}}, LINK_DATA, {"send reg DATA 0.512\\r"}},
    {"data bare value other type", Both, 7, {{LINK_DATA, "0.512\r"}}, LINK_DATA, {}},
    {"data bare value negative type", Both, -1, {{LINK_DATA, "0.512\r"}}, LINK_DATA, {}},
    {"data S line GX7N untouched", Both, DEV_GX7N, {{LINK_DATA, "S\t3\r"}}, LINK_DATA, {"send reg DATA S\\t3\\r"}},
    {"data logoff", Both, DEV_RX5, {{LINK_DATA, "logoff\r"}}, LINK_IDLE, {"box Timeout!", "post fg PHASE_END"}},
    {"data ok opens the dialogue", Both, DEV_RX5, {{LINK_DATA, "ok\r"}}, LINK_PARAM, {"post reg PHASE_END"}},
    {"data Unbk ignored", Both, DEV_VX5, {{LINK_DATA, "Unbk\r"}}, LINK_DATA, {}},
    {"data EOT keeps the partial line", Both, DEV_RX5, {{LINK_DATA, "Q\t1\x04\t2\r"}}, LINK_DATA,
     {"post fg PHASE_END", "send reg DATA Q\\t1\\t2\\r"}},
    {"data 0x84 stays", Both, DEV_RX5, {{LINK_DATA, "Q\t\x84\r"}}, LINK_DATA, {"send reg DATA Q\\t\\x84\\r"}},

    // LINK_PARAM: the parametrisation dialogue
    {"param reply converted", Both, DEV_LX7N, {{LINK_PARAM, "x\x84y\r"}}, LINK_PARAM,
     {"status x\\x84y", "send fg PARAM_REPLY x\\xD1y"}},
    {"param logoff then all dropped", Both, DEV_LX7N, {{LINK_PARAM, "logoff\rok\rQ\t1\r\x04"}}, LINK_DONE,
     {"status logoff", "post fg POLL"}},
    {"param Unbk", Both, DEV_LX7N, {{LINK_PARAM, "Unbk 7\r"}}, LINK_DONE,
     {"status Unbk 7", "box Parametrierung abgebrochen:Unbk 7", "post fg PHASE_END"}},
    {"param EOT", Both, DEV_LX7N, {{LINK_PARAM, "\x04"}}, LINK_PARAM, {"post fg PHASE_END"}},

    // Idle and unknown states drop bytes but keep the partial line.
    {"idle keeps the partial line", Both, DEV_RX5, {{LINK_DATA, "Q\t1"}, {LINK_IDLE, "\r\x04xyz"}, {LINK_DATA, "\r"}},
     LINK_DATA, {"send reg DATA Q\\t1\\r"}},
    {"unknown state is idle", Both, DEV_RX5, {{7, "ok\r\x04"}}, 7, {}},
    {"partial line survives a state change", Both, DEV_RX5, {{LINK_POLL, "lo"}, {LINK_CONNECTED, "gin\r"}},
     LINK_DATA, {"status login", "post fg START"}},
};

class LinkStateTable : public testing::TestWithParam<Case> {};

TEST_P(LinkStateTable, BytesGiveStatesAndNotifications) {
    const Case& c = GetParam();
    // Rows meant for the other build are reported as skipped, as kHandheld decides how an OK to
    // the poll is taken.
    if ((c.builds == DesktopOnly && kHandheld) || (c.builds == HandheldOnly && !kHandheld)) GTEST_SKIP();
    LinkResetForTest();
    g_Settings.deviceType = c.deviceType;
    Recorder rec;
    for (const Step& s : c.steps) {
        if (s.state >= 0) g_LinkState = s.state;
        // The size goes along, so a NUL inside the bytes is fed too.
        LinkFeed(rec, s.bytes.data(), s.bytes.size());
    }
    EXPECT_EQ(g_LinkState.load(), c.endState);
    EXPECT_EQ(rec.Events(), c.events);
}

// Test names may hold only letters, digits and underscores, so "poll S line" becomes poll_S_line;
// two rows whose names differ only in other characters would collide.
std::string CaseName(const testing::TestParamInfo<Case>& p) {
    std::string n = p.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Link, LinkStateTable, testing::ValuesIn(kCases), CaseName);

TEST(LinkState, DataLineKeepsCopyWithoutCr) {
    LinkResetForTest();
    // With this type the two buffers differ: g_RxLastLine keeps the text as received, without CR,
    // while g_RxLine holds the prefixed line that is sent.
    g_Settings.deviceType = DEV_GX7N;
    Recorder rec;
    g_LinkState = LINK_DATA;
    LinkFeed(rec, "1.234\r", 6);
    EXPECT_EQ(std::u16string_view(g_RxLastLine), u"1.234");
    EXPECT_EQ(std::u16string_view(g_RxLine), u"Q\t20.00\t1.234\r");
    EXPECT_EQ(g_RxIndex.load(), 0);
}

// A line longer than the buffers is cut so that the prefix, CR and
// terminator still fit; the rest up to its CR is dropped and the next line
// arrives whole.
TEST(LinkState, OverlongLineIsCutAndTheNextLineIsWhole) {
    // One type adds the prefix and the other does not, so the cut is tried with and without those
    // extra 8 characters.
    for (std::int32_t type : {DEV_GX7N, DEV_VX5}) {
        LinkResetForTest();
        g_Settings.deviceType = type;
        Recorder rec;
        g_LinkState = LINK_DATA;
        std::string longLine;
        for (int i = 0; i < 300; ++i) longLine += static_cast<char>('0' + i % 10);
        // The 2.5 follows straight after the CR that ends the 300 digits, so it shows whether
        // dropping stops in the right place.
        longLine += "\r2.5\r";
        LinkFeed(rec, longLine.data(), longLine.size());
        auto lines = rec.DataLines();
        ASSERT_EQ(lines.size(), 2u);
        std::string kept = longLine.substr(0, kRxMaxChars);
        std::string prefix = type == DEV_GX7N ? "Q\\t20.00\\t" : "";
        EXPECT_EQ(lines[0], prefix + kept + "\\r");
        EXPECT_EQ(lines[1], prefix + "2.5\\r");
        EXPECT_EQ(g_RxLine[kRxLineSize - 1], 0);
        // only the cut line carries the mark: no receiver takes it for a reading
        auto ev = rec.Events();
        ASSERT_EQ(ev.size(), 2u);
        EXPECT_EQ(ev[0], "send reg DATA " + lines[0] + " [cut]");
        EXPECT_EQ(ev[1], "send reg DATA " + lines[1]);
    }
}

// A reset during the dropped rest starts a fresh line at once.
TEST(LinkState, ResetEndsTheDroppedRest) {
    LinkResetForTest();
    Recorder rec;
    g_LinkState = LINK_DATA;
    // No CR, so the buffer is full and the rest is still being dropped when the reset comes.
    std::string line(300, '7');
    LinkFeed(rec, line.data(), line.size());
    ResetRxLine(-1);
    LinkFeed(rec, "Q\t1\r", 4);
    EXPECT_EQ(rec.DataLines(), (std::vector<std::string>{"Q\\t1\\r"}));
    // Events shows the [cut] mark that DataLines leaves out, so this also proves that the reset
    // cleared it.
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"send reg DATA Q\\t1\\r"}));
}

TEST(LinkState, OverlongReplyInParamIsCut) {
    LinkResetForTest();
    Recorder rec;
    g_LinkState = LINK_PARAM;
    std::string line(400, 'a');
    line += "\rok\r";
    LinkFeed(rec, line.data(), line.size());
    auto ev = rec.Events();
    // Two lines give two events apiece, a status text and a reply, so the replies are at 1 and 3.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[1], "send fg PARAM_REPLY " + std::string(kRxMaxChars, 'a') + " [cut]");
    EXPECT_EQ(ev[3], "send fg PARAM_REPLY ok");
}

// Another thread may store any index between two bytes; the reader never
// writes outside the buffer (ASan watches this test).
TEST(LinkState, ForeignIndexNeverWritesOutside) {
    // The values lie below, at and beyond the limits of the index, from negative to far outside.
    for (std::int32_t bad : {-5, 0, kRxMaxChars, kRxMaxChars + 1, 255, 256, 100000}) {
        LinkResetForTest();
        Recorder rec;
        g_LinkState = LINK_DATA;
        g_Settings.deviceType = DEV_GX7N;
        LinkFeed(rec, "12", 2);
        // Plays the other thread: the index changes between 12 and 34, in the middle of a line.
        g_RxIndex = bad;
        LinkFeed(rec, "34\r", 3);
        auto lines = rec.DataLines();
        ASSERT_EQ(lines.size(), 1u) << bad;
        // Which characters survive depends on the stored index, so only the length is bounded.
        EXPECT_LE(lines[0].size(), 8u + kRxMaxChars + 2u);
    }
}

}  // namespace
