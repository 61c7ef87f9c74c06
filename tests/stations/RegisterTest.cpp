/*
 * Checks the station register, a plain file of 916-byte records: converting the older format,
 * reading, appending and rewriting, and the keys and paths formed from a station. Most tests write
 * exact bytes, call one function and compare size or content, because whole records have to
 * survive torn tails, failed writes and files held open elsewhere. Simulated write failures are
 * global and are switched off again with -1.
 */
#include "support/TempStart.h"

#include <vector>

namespace {
class Register : public TempStart {
protected:
    // InitPaths comes first because the register functions go by the global paths, which have to
    // name the same files as Current and Old.
    void SetUp() override {
        TempStart::SetUp();
        InitPaths();
        fs::create_directories(dir_ / "RivData" / "Settings");
    }
    fs::path Current() const { return dir_ / "RivData" / "Settings" / "RivDataL.DIR"; }
    fs::path Old() const { return dir_ / "RivData" / "Settings" / "RivData.DIR"; }

    static STATION Make(std::u16string_view owner, std::u16string_view number, std::u16string_view name) {
        STATION st{};
        SlotCopy(st.owner, owner);
        SlotCopy(st.stationNumber, number);
        SlotCopy(st.stationName, name);
        return st;
    }
    // Fills the record before the slots are written, so bytes that no slot covers keep the fill
    // and can be recognised after the conversion.
    static std::string OldRecord(std::u16string_view number, std::u16string_view name, char fill = '\0') {
        STATION_OLD rec;
        std::memset(&rec, fill, sizeof rec);
        SlotCopy(rec.oldNumber, number);
        SlotCopy(rec.stationName, name);
        SlotCopy(rec.folder, u".\\RivData\\TWEGo-old");
        return Bytes(&rec, sizeof rec);
    }
};
}  // namespace

TEST_F(Register, ConversionTakesWholeOldRecords) {
    // Three whole records and a tail of 100 bytes; the tail is dropped, which leaves 3 * 916 =
    // 2748 bytes.
    WriteBytes(Old(), OldRecord(u"123456", u"Aare", '\x5A') + OldRecord(u"2", u"Reuss") + OldRecord(u"3", u"Emme") +
                         std::string(100, 'p'));
    ConvertOldRegister();
    std::string bytes = ReadBytes(Current());
    ASSERT_EQ(bytes.size(), 2748u);
    auto at = [&](std::size_t rec, std::size_t off, std::size_t n) { return bytes.substr(rec * 916 + off, n); };
    // Six characters and the terminator, two bytes each, make 14. The number slot starts at 0x366
    // = 870 and its 46 bytes end the record at 916.
    EXPECT_EQ(at(0, 0x366, 14), Bytes(u"123456", 14));
    EXPECT_EQ(at(0, 0x366 + 12, 46 - 12), std::string(34, '\0'));  // zero behind the number
    EXPECT_EQ(at(0, 0x068, 12), Bytes(u"123456", 12));
    EXPECT_EQ(at(0, 0x076, 8), Bytes(u"Aare", 8));
    EXPECT_EQ(at(0, 0x000, 4), std::string(4, '\x5A'));  // the old bytes stay as they were
    EXPECT_EQ(at(1, 0x366, 4), Bytes(u"2", 4));
    EXPECT_EQ(at(2, 0x076, 8), Bytes(u"Emme", 8));
    // converted once: a second start leaves it alone
    WriteBytes(Old(), OldRecord(u"9", u"X"));
    // The old file now holds a single record, so a second conversion would shrink the register to
    // 916 bytes.
    ConvertOldRegister();
    EXPECT_EQ(fs::file_size(Current()), 2748u);
}

TEST_F(Register, ConversionOnlyWhenTheRegisterIsMissing) {
    // fresh root: both are created empty
    ConvertOldRegister();
    EXPECT_EQ(fs::file_size(Current()), 0u);
    EXPECT_EQ(fs::file_size(Old()), 0u);
    // an existing empty register beside a filled old one: nothing converted
    WriteBytes(Old(), OldRecord(u"1", u"Aare"));
    // An empty register counts as present: what decides is whether the file exists, not what it
    // holds.
    ConvertOldRegister();
    EXPECT_EQ(fs::file_size(Current()), 0u);
    // a register held open elsewhere is not replaced
    fs::remove(Current());
    WriteBytes(Current(), std::string(916, 'k'));
    // While this handle is open the register cannot be opened, and that must not be taken for a
    // missing file.
    FileHandle held = FileOpen(SlotView(g_StationListPath), FILE_READ | FILE_EXCLUSIVE);
    ASSERT_NE(held, kNoFile);
    ConvertOldRegister();
    FileClose(held);
    EXPECT_EQ(ReadBytes(Current()), std::string(916, 'k'));
    // a failing write leaves no register, so the next start converts again
    fs::remove(Current());
    // Writing stops after 500 bytes, in the middle of the only record.
    FailFileWritesAfterForTest(500);
    ConvertOldRegister();
    FailFileWritesAfterForTest(-1);
    EXPECT_FALSE(fs::exists(Current()));
    ConvertOldRegister();
    EXPECT_EQ(fs::file_size(Current()), 916u);
}

TEST_F(Register, ReadersTakeWholeRecordsAndOpenModes) {
    std::vector<STATION> got;
    // MustExist fails on a missing register and does not create it as a side effect.
    EXPECT_FALSE(ReadRegister(RegisterOpen::MustExist, got));
    EXPECT_FALSE(fs::exists(Current()));
    EXPECT_TRUE(ReadRegister(RegisterOpen::CreateWhenMissing, got));
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(fs::exists(Current()));
    // 1000 bytes: one station; two equal keys both listed
    STATION a = Make(u"TWEGo", u"2135", u"Aare");
    WriteBytes(Current(), Bytes(&a, 916) + Bytes(&a, 84));
    ASSERT_TRUE(ReadRegister(RegisterOpen::MustExist, got));
    EXPECT_EQ(got.size(), 1u);
    WriteBytes(Current(), Bytes(&a, 916) + Bytes(&a, 916));
    STATION buffer{};
    int seen = 0;
    // Each record is read into the caller's buffer, which is why it still holds the last one
    // afterwards.
    ASSERT_TRUE(ForEachStation(RegisterOpen::MustExist, buffer, [&](const STATION&) { ++seen; }));
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(SlotView(buffer.stationName), u"Aare");  // the buffer holds the last record
    // without sharing: no reader while another handle is open
    FileHandle held = FileOpen(SlotView(g_StationListPath), FILE_READ | FILE_EXCLUSIVE);
    EXPECT_FALSE(ReadRegister(RegisterOpen::MustExist, got));
    EXPECT_EQ(AppendToRegister({a}), -1);
    EXPECT_FALSE(WriteRegister({a}));
    FileClose(held);
}

TEST_F(Register, AppendStartsAtTheLastWholeRecord) {
    STATION a = Make(u"TWEGo", u"1", u"Aare"), b = Make(u"TWEGo", u"2", u"Reuss");
    WriteBytes(Current(), Bytes(&a, 916) + std::string(84, 'x'));
    // The new record starts at byte 916 and overwrites the 84 stray bytes, so the file ends at 2 *
    // 916 = 1832.
    EXPECT_EQ(AppendToRegister({b}), 1);
    EXPECT_EQ(fs::file_size(Current()), 1832u);
    std::vector<STATION> got;
    ASSERT_TRUE(ReadRegister(RegisterOpen::MustExist, got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(SlotView(got[1].stationName), u"Reuss");
    // a failing write leaves whole records only
    FailFileWritesAfterForTest(916 + 100);
    EXPECT_EQ(AppendToRegister({a, b}), 1);
    FailFileWritesAfterForTest(-1);
    EXPECT_EQ(fs::file_size(Current()), 3u * 916);
    // created when missing
    fs::remove(Current());
    EXPECT_EQ(AppendToRegister({a}), 1);
    EXPECT_EQ(fs::file_size(Current()), 916u);
}

TEST_F(Register, RewriteKeepsOrderAndZeroesUnusedBytes) {
    STATION a = Make(u"TWEGo", u"1", u"Aare"), b = Make(u"TWEGo", u"2", u"Reuss");
    // The name ends at index 4, so this character is invisible as text but would reach the file if
    // the slot were written as it stands.
    a.stationName[10] = u'z';  // behind the terminator
    SlotCopy(a.dateText, u"06.05.2014");
    a.flags = STATION_SEND_TO_DEVICE;
    ASSERT_TRUE(WriteRegister({b, a}));
    std::string bytes = ReadBytes(Current());
    ASSERT_EQ(bytes.size(), 1832u);
    STATION back;
    // Record a was passed second and is found at byte 916, so the given order is kept.
    std::memcpy(&back, bytes.data() + 916, 916);
    EXPECT_EQ(SlotView(back.stationName), u"Aare");
    EXPECT_EQ(back.stationName[10], 0);
    // The date text is not carried into the file, while the flags are.
    EXPECT_EQ(back.dateText[0], 0);
    EXPECT_EQ(back.flags, STATION_SEND_TO_DEVICE);
    // interrupted rewrite: the old register stays byte-identical
    FailFileWritesAfterForTest(1000);
    EXPECT_FALSE(WriteRegister({a, b, a}));
    FailFileWritesAfterForTest(-1);
    EXPECT_EQ(ReadBytes(Current()), bytes);
}

TEST_F(Register, KeysAndStationPaths) {
    struct Case {
        std::u16string_view key;
        bool safe;
    };
    // Refused are two dots in a row, separators, a colon, wildcards, quotes, angle brackets, the
    // bar, control characters and an embedded zero. Single dots, blanks and the empty key pass.
    const Case cases[] = {
        {u"TWEGo", true},  {u"A000", true},   {u"2135", true},  {u"a b.c", true}, {u"", true},
        {u"..\\x", false}, {u"..", false},    {u"a..b", false}, {u"a\\b", false}, {u"a/b", false},
        {u"C:", false},    {u"*", false},     {u"a?", false},   {u"\"", false},   {u"<", false},
        {u">", false},     {u"|", false},     {u"\t1", false},  {u"1\x1f", false}, {std::u16string_view(u"a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSafeKey(c.key), c.safe) << ToUtf8(c.key);

    char16_t out[kStationPathSlot];
    ASSERT_TRUE(FormStationFolder(out, u"TWEGo", u"2135"));
    EXPECT_EQ(SlotView(out), u".\\RivData\\TWEGo-2135");
    ASSERT_TRUE(FormMomFile(out, u"TWEGo", u"2135"));
    EXPECT_EQ(SlotView(out), u".\\RivData\\MomData\\TWEGo-2135.dtm");
    EXPECT_FALSE(FormStationFolder(out, u"TWEGo", u"..\\x"));
    // A refusal empties the output, so the path from the call before cannot be used by mistake.
    EXPECT_EQ(out[0], 0);
    EXPECT_FALSE(FormMomFile(out, u"..\\..", u"1"));

    // a path that would not fit 127 characters is refused, not cut
    SlotCopy(g_DataRoot, u"D:\\" + std::u16string(110, u'r'));
    std::u16string number(22, u'9');  // root 113 + 1 + 5 + 1 + 7 = 127 fits with a 7-digit number
    EXPECT_TRUE(FormStationFolder(out, u"TWEGo", number.substr(0, 7)));
    EXPECT_EQ(SlotLen(out), 127u);
    // One more digit makes 128 characters, one above the limit.
    EXPECT_FALSE(FormStationFolder(out, u"TWEGo", number.substr(0, 8)));
    STATION st = Make(u"TWEGo", number, u"Aare");
    SlotCopy(st.folder, u"keep");
    // All or nothing: with 22 digits the folder would take 142 characters, and the station's
    // stored paths stay untouched.
    EXPECT_FALSE(FormStationPaths(st));
    EXPECT_EQ(SlotView(st.folder), u"keep");
    // Brings back the short default root, under which the same 22-digit number fits.
    InitPaths();
    EXPECT_TRUE(FormStationPaths(st));
    EXPECT_EQ(SlotView(st.momFile), u".\\RivData\\MomData\\TWEGo-9999999999999999999999.dtm");
}
