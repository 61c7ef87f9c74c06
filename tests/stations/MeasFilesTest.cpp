/*
 * Tests how measurement files are numbered, named, listed and routed to a results dialog. The
 * number is built from the time, becomes the last part of the file name and can be read back from
 * it. The file's size and first four bytes, or else the instrument in the settings, decide which
 * dialog opens. The tests work on real files below the temporary start directory, and the two
 * dialogs are replaced by functions that note their calls in g_opened.
 */
#include "support/TempStart.h"

#include "resources/ids/FluegelResultsIds.h"
#include "resources/ids/SaltResultsIds.h"
#include "stations/MeasFiles.h"

#include <algorithm>

namespace {
class MeasFiles : public TempStart {
protected:
    void SetUp() override {
        TempStart::SetUp();
        // Sets the data root, on which the station folders and file names below are built.
        InitPaths();
    }
};

SYSTEMTIME At(unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi) {
    SYSTEMTIME t{};
    t.year = static_cast<std::uint16_t>(y);
    t.month = static_cast<std::uint16_t>(mo);
    t.day = static_cast<std::uint16_t>(d);
    t.hour = static_cast<std::uint16_t>(h);
    t.minute = static_cast<std::uint16_t>(mi);
    return t;
}

// The dialogs are wired as plain functions without a context, so their calls are collected in a
// global that the test clears before use.
std::vector<std::pair<std::string, int>> g_opened;
int Salt(Window, int id) { g_opened.emplace_back("salt", id); return 1; }
int Fluegel(Window, int id) { g_opened.emplace_back("fluegel", id); return 1; }
}  // namespace

TEST_F(MeasFiles, NumberFromTime) {
    struct Case {
        SYSTEMTIME t;
        std::uint32_t want;
    };
    // The number is the two-digit year, month, day, hour and minute in a row: 6 May 2014, 09:30
    // gives 1405060930. Leading zeros fall away, so 2009 starts with 9. The years end at 2042
    // because 4301010000 would pass the 32-bit limit of 4294967295. Times outside the range, or
    // with an impossible month, day, hour or minute, give 0.
    const Case cases[] = {
        {At(2042, 12, 31, 23, 59), 4212312359u}, {At(2014, 5, 6, 9, 30), 1405060930u},
        {At(2009, 1, 3, 8, 5), 901030805u},      {At(2000, 1, 1, 0, 0), 1010000u},
        {At(1999, 12, 31, 23, 59), 0u},          {At(2043, 1, 1, 0, 0), 0u},
        {At(2020, 13, 1, 0, 0), 0u},             {At(2020, 1, 0, 0, 0), 0u},
        {At(2020, 1, 1, 24, 0), 0u},             {At(2020, 1, 1, 0, 60), 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeasNumberFromTime(c.t), c.want) << c.t.year << "-" << c.t.month;
        // The global takes the result as well, including 0, so a refused time leaves no older
        // number behind.
        EXPECT_EQ(g_MeasNumber, c.want);
    }
}

TEST_F(MeasFiles, NumberFromFileName) {
    struct Case {
        std::u16string_view name, owner, number;
        std::uint32_t want;
    };
    // The digits after owner and number are read up to the first other character, and none at all
    // gives 0. 2201010930 lies above the signed 32-bit range and must still come out whole, while
    // eleven nines stop at the largest unsigned value.
    const Case cases[] = {
        {u"TWEGo-2135-1405060930.dmo", u"TWEGo", u"2135", 1405060930u},
        {u"TWEGo-2135-2201010930.dmo", u"TWEGo", u"2135", 2201010930u},
        {u"TWEGo-A000-901030805.dmo", u"TWEGo", u"A000", 901030805u},
        {u"TWEGo-2135-.dmo", u"TWEGo", u"2135", 0u},
        {u"TWEGo-2135-x1.dmo", u"TWEGo", u"2135", 0u},
        {u"TWEGo-2135-99999999999.dmo", u"TWEGo", u"2135", 4294967295u},
        {u"TWEGo-2135-", u"TWEGo", u"2135", 0u},
        {u"T.dmo", u"TWEGo", u"2135", 0u},  // shorter than the prefix: nothing past the end
        {u"", u"TWEGo", u"2135", 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(MeasNumberFromFileName(c.name, c.owner, c.number), c.want) << ToUtf8(c.name);
}

TEST_F(MeasFiles, FileNamesAndListing) {
    char16_t folder[kStationPathSlot];
    ASSERT_TRUE(FormStationFolder(folder, u"TWEGo", u"2135"));
    char16_t name[kStationPathSlot];
    ASSERT_TRUE(FormMeasFileName(name, SlotView(folder), u"TWEGo", u"2135", 1405060930u));
    EXPECT_EQ(SlotView(name), u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo");
    // A station number that would lead out of the folder is refused.
    EXPECT_FALSE(FormMeasFileName(name, SlotView(folder), u"TWEGo", u"..\\x", 1u));
    // The folder's 110 characters and the 26 that follow make 136, too long for the slot.
    EXPECT_FALSE(FormMeasFileName(name, std::u16string(110, u'f'), u"TWEGo", u"2135", 1405060930u));
    // The slot held a valid name before, so this shows that a refusal clears it and leaves no old
    // or partial name to be opened.
    EXPECT_EQ(name[0], 0);

    SlotCopy(g_Station.owner, u"TWEGo");
    SlotCopy(g_Station.stationNumber, u"2135");
    ASSERT_TRUE(FormCurrentMeasFileName(901030805u));
    EXPECT_EQ(SlotView(g_MeasFileName), u".\\RivData\\TWEGo-2135\\TWEGo-2135-901030805.dmo");
    // The same refusal through the current station: the global name set just above must be
    // emptied.
    SlotCopy(g_Station.stationNumber, u"..\\x");
    EXPECT_FALSE(FormCurrentMeasFileName(901030805u));
    EXPECT_EQ(g_MeasFileName[0], 0);

    fs::path st = dir_ / "RivData" / "TWEGo-2135";
    WriteBytes(st / "TWEGo-2135-1405060930.dmo", "");
    WriteBytes(st / "TWEGo-2135-901030805.dmo", "");
    // The data file shares the name but not the extension, so it must not be listed.
    WriteBytes(st / "TWEGo-2135-1405060930.dmd", "");
    fs::create_directories(st / "TWEGo-2135-1.dmo");  // a folder matching the pattern
    auto list = ListMeasurementFiles(SlotView(folder), u"TWEGo", u"2135");
    // The order in which a directory is read is not fixed; sorting makes the comparison
    // independent of it.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<std::u16string>{u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo",
                                                 u".\\RivData\\TWEGo-2135\\TWEGo-2135-901030805.dmo"}));
    // The star is not a wildcard here: a number that is no valid name part lists nothing, although
    // files lie in the folder.
    EXPECT_TRUE(ListMeasurementFiles(SlotView(folder), u"TWEGo", u"*").empty());
}

TEST_F(MeasFiles, KindRoutesTheResultsDialog) {
    g_Wiring.saltResultsDialog = Salt;
    g_Wiring.fluegelResultsDialog = Fluegel;
    fs::path st = dir_ / "RivData" / "TWEGo-2135";
    fs::create_directories(st);
    SlotCopy(g_MeasFileName, u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo");
    // Writes a file of the given size, zero except for the kind at its start. The smaller of 4 and
    // the size is copied, so that an empty file is not written past its end.
    auto withKind = [&](std::uint32_t kind, std::size_t size) {
        std::string bytes(size, '\0');
        std::memcpy(bytes.data(), &kind, std::min<std::size_t>(4, size));
        WriteBytes(st / "TWEGo-2135-1405060930.dmo", bytes);
    };
    struct Case {
        std::int32_t deviceType;
        std::uint32_t kind;
        std::size_t size;
        MeasDialog want;
    };
    // Below 16 bytes the instrument in the settings decides: kind 3 in 15 bytes still gives the
    // salt dialog for the LX-7n. From 16 bytes on the file decides, so kind 2 gives the velocity
    // dialog for the same instrument and kind 0 the salt dialog for a VX-5. Kinds 7 and 0xFFFFFFFF
    // give none.
    const Case cases[] = {
        {DEV_VX5, 0, 0, MeasDialog::FluegelResults},  {DEV_RX5, 0, 0, MeasDialog::SaltResults},
        {DEV_LX7N, 3, 15, MeasDialog::SaltResults},   {DEV_LX7N, 2, 16, MeasDialog::FluegelResults},
        {DEV_VX5, 0, 2084, MeasDialog::SaltResults},  {DEV_LX7N, 7, 2084, MeasDialog::None},
        {DEV_LX7N, 0xFFFFFFFFu, 16, MeasDialog::None},
    };
    for (const Case& c : cases) {
        g_Settings.deviceType = c.deviceType;
        withKind(c.kind, c.size);
        EXPECT_EQ(RouteMeasurement().dialog, c.want) << c.kind << "/" << c.size;
    }
    EXPECT_EQ(RouteMeasKind(1).templateId, IDD_SALT_RESULTS);
    EXPECT_EQ(RouteMeasKind(2).templateId, IDD_FLUEGEL_RESULTS);

    // a missing file is created empty and takes the settings' device type
    g_opened.clear();
    fs::remove(st / "TWEGo-2135-1405060930.dmo");
    g_Settings.deviceType = DEV_VX5;
    OpenMeasurement(kNoWindow);
    EXPECT_TRUE(fs::exists(st / "TWEGo-2135-1405060930.dmo"));
    // An unknown kind opens no dialog and leaves no entry in g_opened.
    withKind(7, 16);
    OpenMeasurement(kNoWindow);
    // The VX-5 is still set, so the salt dialog opening now shows that the file's kind comes
    // first.
    withKind(0, 16);
    OpenMeasurement(kNoWindow);
    SlotCopy(g_MeasFileName, u"");  // a refused name opens nothing
    OpenMeasurement(kNoWindow);
    // Four calls leave two entries: the new empty file and kind 0.
    EXPECT_EQ(g_opened, (std::vector<std::pair<std::string, int>>{{"fluegel", IDD_FLUEGEL_RESULTS},
                                                                  {"salt", IDD_SALT_RESULTS}}));
}

TEST_F(MeasFiles, CompanionNames) {
    // The companions lie beside the measurement and differ from it only in the extension.
    std::u16string_view m = u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmo";
    EXPECT_EQ(CompanionFileName(m, Companion::DataFile), u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmd");
    EXPECT_EQ(CompanionFileName(m, Companion::Backup), u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.omd");
    EXPECT_EQ(CompanionFileName(m, Companion::RawLog), u".\\RivData\\TWEGo-2135\\TWEGo-2135-1405060930.dmf");
    // A name too short to hold an extension gives an empty result.
    EXPECT_EQ(CompanionFileName(u"ab", Companion::DataFile), u"");
}
