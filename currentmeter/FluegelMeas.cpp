/*
 * Turns the raw bytes of a measurement file into a header and a list of vertical records, and back
 * again. ReadFluegelMeas fetches the bytes and leaves their meaning to ParseFluegelMeas, which
 * settles the header length by version, bounds the record count and terminates the texts.
 * WriteFluegelMeas takes the way back through FluegelMeasImage, which lays down the current header
 * length alone.
 */
#include "currentmeter/FluegelMeas.h"

#include "platform/File.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>

FLUEGELMEAS g_FluegelMeas;
VERTICAL g_Vertical;
PROFILE g_SectionProfile;
PROFILE g_AreaProfile;

const char16_t* const kMethodNames[kMethodCount] = {
    u"LHG 5-Pkt.", u"LHG 5-Pkt.+Kreps", u"ISO 5-Pkt.", u"ISO 3-Pkt.", u"ISO 2-Pkt.", u"Kreps 2-Pkt.",
};

// The counts follow the order of POINT_METHOD, as kMethodNames does, so a new method needs an
// entry in both tables. Method 3 gives 3 points; -1 or 6 has no entry and returns current.
std::uint32_t DefaultPointCount(std::int32_t method, std::uint32_t current) {
    static constexpr std::uint32_t kCounts[kMethodCount] = {5, 6, 5, 3, 2, 2};
    return (method >= 0 && method < kMethodCount) ? kCounts[method] : current;
}

void TerminateTexts(CALIBRATION& c) {
    SlotTerminate(c.name);
    SlotTerminate(c.text1);
    SlotTerminate(c.text2);
    SlotTerminate(c.text3);
}

void TerminateTexts(VERTICAL& v) {
    SlotTerminate(v.remark);
    TerminateTexts(v.calibration);
}

void TerminateTexts(FLUEGELMEAS& m) {
    SlotTerminate(m.section);
    SlotTerminate(m.coordinates);
    SlotTerminate(m.ownerCopy);
    SlotTerminate(m.stationNameCopy);
    SlotTerminate(m.stationNumberCopy);
}

void StartWithoutVerticals() {
    g_Vertical.number = 0;
    g_Vertical.x = 0.0f;
    g_FluegelMeas.lastVertical = 0;
}

void ClearVertical(VERTICAL& v) {
    v.finished = 0;
    v.vMean = 0;
    v.fValue = 0;
    v.vBed = 0;
    v.vSurface = 0;
    v.gaugeCur = 0;
    v.gaugeMax = 0;
    v.gaugeMin = 0;
    v.gaugeSum = 0;
    v.gaugeCount = 0;
    // All ten slots are cleared whatever pointCount says, so raising the count later brings up
    // zeros and no old velocities.
    for (std::size_t i = 0; i < kVerticalPoints; ++i) {
        v.v[i] = 0;
        v.vMin[i] = 0;
        v.vMax[i] = 0;
        v.vDelta[i] = 0;
        v.vStdDev[i] = 0;
        v.status[i] = 0;
    }
}

FluegelReadResult ParseFluegelMeas(std::span<const std::uint8_t> image, FLUEGELMEAS& header,
                                   std::vector<VERTICAL>& verticals, VerticalLimit limit) {
    FluegelReadResult r;
    r.opened = true;
    verticals.clear();
    std::memset(&header, 0, sizeof header);
    std::size_t got = std::min(image.size(), kFluegelMeasSize);
    std::memcpy(&header, image.data(), got);
    std::size_t offset = kFluegelMeasSize;
    // An empty image reads as version 0 and passes here too: it leaves with version 2, upgraded
    // set and existing false.
    if (header.version < kFluegelMeasVersion) {
        // Versions 0 and 1 end before the station number copy; their
        // verticals follow right behind the shorter header.
        std::memset(&header, 0, sizeof header);
        // The first copy may have put the start of the first vertical into stationNumberCopy; this
        // shorter copy leaves that field zero.
        got = std::min(image.size(), kFluegelMeasV1Size);
        std::memcpy(&header, image.data(), got);
        header.version = kFluegelMeasVersion;
        offset = kFluegelMeasV1Size;
        r.upgraded = true;
    }
    r.existing = got >= kFluegelMeasV1Size;
    TerminateTexts(header);
    // The size test keeps the unsigned subtraction from wrapping, and the division drops a torn
    // record at the end: 2536 + 2 * 1636 + 100 bytes give 2.
    const std::size_t records = image.size() > offset ? (image.size() - offset) / sizeof(VERTICAL) : 0;
    const std::size_t present =
        limit == VerticalLimit::All ? records : std::min<std::size_t>(header.verticalCount, records);
    // A planned count of 120 with 120 records sets overfull and reads 100; with 3 records present
    // it reads those 3.
    r.overfull = present > kProfilePoints;
    const std::size_t wanted = std::min(present, kProfilePoints);
    while (verticals.size() < wanted && image.size() >= offset + sizeof(VERTICAL)) {
        VERTICAL& v = verticals.emplace_back();
        std::memcpy(&v, image.data() + offset, sizeof v);
        TerminateTexts(v);
        offset += sizeof(VERTICAL);
    }
    return r;
}

FluegelReadResult ReadFluegelMeas(std::u16string_view path, FLUEGELMEAS& header, std::vector<VERTICAL>& verticals,
                                  VerticalLimit limit) {
    FileHandle f = FileOpen(path, FILE_READ | FILE_WRITE | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE | FILE_WRITE_THROUGH);
    if (f == kNoFile) return {};
    // Nothing behind the largest header and 100 verticals is ever used; one
    // record more tells whether there are more than that.
    std::vector<std::uint8_t> image(kFluegelMeasSize + (kProfilePoints + 1) * sizeof(VERTICAL));
    long n = FileRead(f, image.data(), image.size());
    FileClose(f);
    if (n < 0) return {};  // a read error is no empty (new) measurement
    // The parser takes the size as the file length, so the unused rest of the buffer must go or it
    // could count as zero-filled records.
    image.resize(static_cast<std::size_t>(n));
    return ParseFluegelMeas(image, header, verticals, limit);
}

// The header goes out at full length whatever its version, so version must be 2 here: with a lower
// one the parser would look for the first vertical 44 bytes too early.
std::vector<std::uint8_t> FluegelMeasImage(FLUEGELMEAS& header, std::span<const VERTICAL* const> verticals,
                                           bool keepPlannedCount) {
    if (!keepPlannedCount) header.verticalCount = static_cast<std::uint32_t>(verticals.size());
    std::vector<std::uint8_t> image(kFluegelMeasSize + verticals.size() * sizeof(VERTICAL));
    std::memcpy(image.data(), &header, kFluegelMeasSize);
    std::size_t offset = kFluegelMeasSize;
    for (std::size_t i = 0; i < verticals.size(); ++i) {
        VERTICAL copy = *verticals[i];
        copy.number = static_cast<std::uint32_t>(i);
        std::memcpy(image.data() + offset, &copy, sizeof copy);
        offset += sizeof copy;
    }
    return image;
}

bool WriteFluegelMeas(std::u16string_view path, FLUEGELMEAS& header, std::span<const VERTICAL* const> verticals,
                      bool keepPlannedCount) {
    std::vector<std::uint8_t> image = FluegelMeasImage(header, verticals, keepPlannedCount);
    return ReplaceFile(path, image.data(), image.size());
}
