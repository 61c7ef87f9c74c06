/*
 * Checks how a measurement is read from and written to its binary form, a 2536-byte header
 * followed by 1636-byte vertical records. The fixture tests copy a stored file into a scratch
 * folder, read it into a header and a vector of verticals, and compare what is written back byte
 * by byte. The image tests feed ParseFluegelMeas and FluegelMeasImage from memory, with counts,
 * texts and lengths that do not fit. The write side takes pointers into the vector of verticals,
 * so that vector has to stay alive and unresized until the write returns.
 */
#include "Support.h"
#include "currentmeter/FluegelMeas.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::string kData = std::string(RIV_TEST_DATA) + "/currentmeter/";

// The pointers refer into v, so they hold only until v is resized or destroyed.
std::vector<const VERTICAL*> Pointers(const std::vector<VERTICAL>& v) {
    std::vector<const VERTICAL*> p;
    for (const VERTICAL& x : v) p.push_back(&x);
    return p;
}

// A view without a copy: a temporary string may be passed, but the span must not be kept beyond
// the full expression that made it.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A fixture copied into a scratch folder and read from there.
class FluegelMeasFile : public ::testing::Test {
protected:
    // The size is that of the fixture, not of the result: a changed test file shows up here rather
    // than as a puzzling parse error later.
    FluegelReadResult Load(const std::string& fixture, std::size_t size) {
        const std::string bytes = ReadBytes(kData + fixture);
        EXPECT_EQ(bytes.size(), size);
        dir.Write("m.dmo", bytes);
        return ReadFluegelMeas(dir.Path("m.dmo"), m, verticals);
    }
    ScratchFolder dir;
    FLUEGELMEAS m;
    std::vector<VERTICAL> verticals;
};

TEST_F(FluegelMeasFile, ThreeVerticalsRoundTripByteExact) {
    FluegelReadResult r = Load("three.dmo", 2536u + 3 * 1636u);
    EXPECT_TRUE(r.opened && r.existing);
    EXPECT_FALSE(r.upgraded);
    ASSERT_EQ(verticals.size(), 3u);
    EXPECT_EQ(m.kind, 3);
    EXPECT_FLOAT_EQ(m.startLevel, 1.52f);
    EXPECT_EQ(SlotView(m.section), u"Brücke unterhalb Wehr");
    EXPECT_EQ(SlotView(m.stationNumberCopy), u"2143");
    EXPECT_FLOAT_EQ(verticals[2].x, 3.5f);
    EXPECT_EQ(SlotView(verticals[1].calibration.text3), u"Kanal Zürich");

    // The write replaces the file that was read, so the comparison also covers bytes that no
    // expectation above names.
    ASSERT_TRUE(WriteFluegelMeas(dir.Path("m.dmo"), m, Pointers(verticals)));
    EXPECT_EQ(ReadBytes(dir.Host("m.dmo")), ReadBytes(kData + "three.dmo"));
}

TEST_F(FluegelMeasFile, VersionOneIsUpgradedAndWrittenInTheNewLayout) {
    // The older header is 44 bytes shorter (2536 - 2492), the room of a 21-character UTF-16 slot
    // with its terminator.
    FluegelReadResult r = Load("three_v1.dmo", 2492u + 3 * 1636u);
    EXPECT_TRUE(r.existing && r.upgraded);
    EXPECT_EQ(m.version, 2u);
    EXPECT_EQ(SlotLen(m.stationNumberCopy), 0u);  // the older layout has none
    ASSERT_EQ(verticals.size(), 3u);
    EXPECT_EQ(verticals[0].number, 0u);
    EXPECT_FLOAT_EQ(verticals[0].x, 0.5f);  // read from offset 2492

    ASSERT_TRUE(WriteFluegelMeas(dir.Path("m.dmo"), m, Pointers(verticals), true));
    const std::string written = ReadBytes(dir.Host("m.dmo"));
    EXPECT_EQ(written.size(), 2536u + 3 * 1636u);
    EXPECT_EQ(written, ReadBytes(kData + "three_v1_upgraded.dmo"));
}

TEST_F(FluegelMeasFile, OldTemplateIsUpgradedAndGivesAllItsVerticals) {
    std::string image = ReadBytes(kData + "three_v1.dmo");
    const std::uint32_t planned = 1;  // fewer planned than stored
    // The planned count is patched in the raw bytes, so the file now claims 1 vertical while 3
    // records follow the header.
    std::memcpy(image.data() + 0x78, &planned, sizeof planned);
    dir.Write("template.dmo", image);
    FluegelReadResult r = ReadFluegelMeas(dir.Path("template.dmo"), m, verticals, VerticalLimit::All);
    EXPECT_TRUE(r.upgraded);
    EXPECT_EQ(m.version, 2u);
    ASSERT_EQ(verticals.size(), 3u);
    EXPECT_FLOAT_EQ(verticals[2].x, 3.5f);
    // Without VerticalLimit::All the planned count of 1 decides. The vector still held 3, so this
    // also shows that a read replaces its contents.
    ReadFluegelMeas(dir.Path("template.dmo"), m, verticals);
    EXPECT_EQ(verticals.size(), 1u);
}

TEST_F(FluegelMeasFile, EmptyFileIsANewMeasurementOfVersionTwo) {
    // Junk in the header makes the memcmp below fail if the read leaves old bytes standing.
    std::memset(&m, 0x5A, sizeof m);
    FluegelReadResult r = ReadFluegelMeas(dir.Path("new.dmo"), m, verticals);  // created when missing
    EXPECT_TRUE(r.opened);
    EXPECT_FALSE(r.existing);
    EXPECT_TRUE(verticals.empty());
    FLUEGELMEAS expected{};
    expected.version = 2;
    EXPECT_EQ(std::memcmp(&m, &expected, sizeof m), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.Host("new.dmo")));
}

TEST_F(FluegelMeasFile, UnopenableFileReadsNothing) {
    EXPECT_FALSE(ReadFluegelMeas(u"/nonexistent-folder/x.dmo", m, verticals).opened);
}

TEST(FluegelMeasImage, ExtraRecordsAreDroppedAndSavesRenumber) {
    // five records, planned count 3, and numbers that do not match positions
    FLUEGELMEAS m{};
    m.version = 2;
    m.verticalCount = 3;
    std::vector<VERTICAL> five(5);
    for (std::size_t i = 0; i < five.size(); ++i) {
        std::memset(&five[i], 0, sizeof(VERTICAL));
        // Numbers 40 to 44 cannot be mistaken for positions: the third record must come back as
        // 42, not as 2.
        five[i].number = static_cast<std::uint32_t>(40 + i);
        five[i].x = static_cast<float>(i);
    }
    // The 700 bytes are less than the 1636 of a record, so they must not count as a sixth
    // vertical.
    std::vector<std::uint8_t> image(sizeof m + five.size() * sizeof(VERTICAL) + 700);  // and a partial record
    std::memcpy(image.data(), &m, sizeof m);
    for (std::size_t i = 0; i < five.size(); ++i)
        std::memcpy(image.data() + sizeof m + i * sizeof(VERTICAL), &five[i], sizeof(VERTICAL));

    FLUEGELMEAS back;
    std::vector<VERTICAL> verticals;
    ParseFluegelMeas(image, back, verticals);
    ASSERT_EQ(verticals.size(), 3u);
    EXPECT_EQ(verticals[2].number, 42u);

    // Parsing kept the stored numbers; the saved image replaces them by positions, so 40, 41, 42
    // come back as 0, 1, 2.
    std::vector<std::uint8_t> saved = FluegelMeasImage(back, Pointers(verticals));
    EXPECT_EQ(back.verticalCount, 3u);
    ASSERT_EQ(saved.size(), 2536u + 3 * 1636u);
    ParseFluegelMeas(saved, back, verticals);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(verticals[i].number, i);
}

TEST(FluegelMeasImage, DamagedCountsAndTextsAreBoundedInMemory) {
    FLUEGELMEAS m;
    std::memset(&m, 'A', sizeof m);  // no terminator anywhere
    m.version = 2;
    m.verticalCount = 100000;
    VERTICAL v;
    std::memset(&v, 'B', sizeof v);
    v.pointCount = 4000000000u;
    // One record more than the 100 that a section holds, so the limit itself is exercised.
    std::vector<VERTICAL> many(101, v);
    std::vector<std::uint8_t> image = FluegelMeasImage(m, Pointers(many), true);

    FLUEGELMEAS back;
    std::vector<VERTICAL> verticals;
    EXPECT_TRUE(ParseFluegelMeas(image, back, verticals).overfull);  // a rewrite would lose the 101st
    EXPECT_EQ(verticals.size(), 100u);             // a section holds 100 positions
    EXPECT_EQ(back.verticalCount, 100000u);        // the stored value stays
    // records behind the planned count are not the measurement's
    std::memcpy(image.data() + offsetof(FLUEGELMEAS, verticalCount), "\x64\0\0\0", 4);
    // The count is now 100 (0x64, low byte first). The 101st record is still in the image but lies
    // behind the count, so nothing of the measurement would be lost.
    EXPECT_FALSE(ParseFluegelMeas(image, back, verticals).overfull);
    EXPECT_EQ(verticals.size(), 100u);
    EXPECT_EQ(verticals[0].pointCount, 4000000000u);
    // The stored count stays as it is; loops over points have to go through PointsOf, which limits
    // it to 10 here and to 50 for the calibration.
    EXPECT_EQ(PointsOf(verticals[0]), 10u);
    EXPECT_EQ(PointsOf(verticals[0].calibration), 50u);
    // Without a terminator SlotLen stops at a limit of the slot instead of running on into the
    // next field.
    EXPECT_EQ(SlotLen(back.ownerCopy), 14u);
    EXPECT_EQ(SlotLen(back.stationNumberCopy), 21u);
    EXPECT_EQ(SlotLen(back.section), 255u);
    EXPECT_EQ(SlotLen(verticals[0].remark), 49u);
    EXPECT_EQ(SlotLen(verticals[0].calibration.name), 197u);
    EXPECT_EQ(SlotLen(verticals[0].calibration.text3), 65u);
}

TEST(FluegelMeasImage, ShortHeaderIsNewWithUnreadBytesZero) {
    const std::string full = ReadBytes(kData + "three.dmo");
    FLUEGELMEAS m;
    std::vector<VERTICAL> verticals;
    // version 2 in the first bytes, then the file ends
    FluegelReadResult r = ParseFluegelMeas(Bytes(full.substr(0, 100)), m, verticals);
    EXPECT_FALSE(r.existing);
    // startLevel lies inside the 100 bytes and survives, although the measurement counts as new.
    // The count reads 0 while the full fixture has 3 verticals.
    EXPECT_FLOAT_EQ(m.startLevel, 1.52f);
    EXPECT_EQ(m.verticalCount, 0u);
    EXPECT_TRUE(verticals.empty());
}

}  // namespace
