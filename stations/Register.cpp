/*
 * Reads, rewrites and extends the station register and forms the station paths from owner and
 * number. Records are copied as raw bytes, so STATION's layout is the file format. g_DataRoot and
 * g_StationListPath must be set before these functions are called. ConvertOldRegister belongs to
 * start-up: it builds the register from old records when none can be opened, with g_EditStation as
 * its work record.
 */
#include "stations/Register.h"

#include "platform/File.h"
#include "platform/Text.h"
#include "stations/Paths.h"

#include <cstring>
#include <string>

STATION g_Station;
STATION g_EditStation;

// An empty key passes, and so does a single dot: "A.1" is accepted, "A..1" is not.
bool IsSafeKey(std::u16string_view key) {
    for (char16_t c : key) {
        if (c < 0x20) return false;
        switch (c) {
        case u'\\': case u'/': case u':': case u'*': case u'?':
        case u'"': case u'<': case u'>': case u'|':
            return false;
        default:
            break;
        }
    }
    return key.find(u"..") == std::u16string_view::npos;
}

namespace {
// Checks both keys before any formatting. On failure the whole slot is zeroed, so a caller that
// ignores the result finds an empty path, not a cut one.
template <std::size_t N>
bool FormKeyPath(char16_t (&out)[N], FormatFor<const char16_t*, const char16_t*, const char16_t*> fmt,
                 std::u16string_view owner, std::u16string_view number) {
    if (!IsSafeKey(owner) || !IsSafeKey(number)) {
        std::memset(out, 0, sizeof out);
        return false;
    }
    // A view need not end in a terminator, but the format takes C strings, hence the copies.
    std::u16string o(owner), n(number);
    if (!FormatFits(out, N, fmt, g_DataRoot, o.c_str(), n.c_str())) {
        std::memset(out, 0, sizeof out);
        return false;
    }
    return true;
}

constexpr unsigned kRegisterRead = FILE_READ | FILE_EXCLUSIVE;
}  // namespace

bool FormStationFolder(char16_t (&out)[kStationPathSlot], std::u16string_view owner, std::u16string_view number) {
    return FormKeyPath(out, u"%s\\%s-%s", owner, number);
}

bool FormMomFile(char16_t (&out)[kStationPathSlot], std::u16string_view owner, std::u16string_view number) {
    return FormKeyPath(out, u"%s\\MomData\\%s-%s.dtm", owner, number);
}

// Both paths are formed in locals first, because the second can fail after the first fits. With a
// root of 110 characters, an owner of 5 and a number of 8, the folder takes 125 characters, but
// the mom file takes 137 and exceeds 127.
bool FormStationPaths(STATION& st) {
    char16_t folder[kStationPathSlot], mom[kStationPathSlot];
    std::u16string owner(SlotView(st.owner)), number(SlotView(st.stationNumber));
    if (!FormStationFolder(folder, owner, number) || !FormMomFile(mom, owner, number)) return false;
    SlotCopy(st.folder, folder);
    SlotCopy(st.momFile, mom);
    return true;
}

// Zeroes from the end of the text to the end of the slot, so that remains of a longer earlier text
// do not reach the file.
template <std::size_t N>
static void CleanSlot(char16_t (&s)[N]) {
    std::size_t n = TextLen(s, N);
    for (std::size_t i = n; i < N; ++i) s[i] = 0;
}

void StationClean(STATION& st) {
    std::memset(st.reserved014, 0, sizeof st.reserved014);
    std::memset(st.dateText, 0, sizeof st.dateText);
    CleanSlot(st.loggerType);
    CleanSlot(st.owner);
    CleanSlot(st.oldNumber);
    CleanSlot(st.stationName);
    CleanSlot(st.coordinates);
    CleanSlot(st.height);
    CleanSlot(st.password);
    CleanSlot(st.folder);
    CleanSlot(st.momFile);
    CleanSlot(st.stationNumber);
}

std::vector<STATION> StationsFromBytes(const void* data, std::size_t n) {
    // The division drops a partial record: 2000 bytes give 2 records, and the last 168 bytes are
    // ignored.
    std::vector<STATION> out(n / sizeof(STATION));
    if (!out.empty()) std::memcpy(out.data(), data, out.size() * sizeof(STATION));
    return out;
}

// The old record's 872 bytes become the front of the 916-byte one. stationNumber has no
// counterpart there and is filled separately from oldNumber.
void StationFromOld(const void* oldRecord, STATION& out) {
    std::memcpy(&out, oldRecord, kStationOldSize);
    // the old number's text, terminated and zero-filled behind it
    char16_t number[7];
    // Copied bytewise, since oldRecord may be a plain byte buffer without the alignment of the
    // struct.
    std::memcpy(number, static_cast<const unsigned char*>(oldRecord) + offsetof(STATION_OLD, oldNumber), sizeof number);
    TextCopy(out.stationNumber, 23, number, 7);
}

// fn runs while the register is held open without sharing, so it must not call functions that open
// the register again. A register just created has no records: fn is not called and the result is
// still true.
bool ForEachStation(RegisterOpen mode, STATION& buffer, const std::function<void(const STATION&)>& fn) {
    unsigned flags = kRegisterRead | (mode == RegisterOpen::CreateWhenMissing ? unsigned{FILE_OPEN_ALWAYS} : 0u);
    FileHandle f = FileOpen(SlotView(g_StationListPath), flags);
    if (f == kNoFile) return false;
    // closed also when fn throws, so the register is not left locked
    struct Closer {
        FileHandle f;
        ~Closer() { FileClose(f); }
    } closer{f};
    for (;;) {
        // Read into a local first, so that after the loop buffer still holds the last whole record
        // and not part of a cut one.
        STATION rec;
        if (FileRead(f, &rec, sizeof rec) != static_cast<long>(sizeof rec)) break;
        buffer = rec;
        fn(buffer);
    }
    return true;
}

bool ReadRegister(RegisterOpen mode, std::vector<STATION>& out) {
    // Cleared before opening, so a false result comes with an empty list.
    out.clear();
    STATION buffer;
    return ForEachStation(mode, buffer, [&](const STATION& st) { out.push_back(st); });
}

bool WriteRegister(const std::vector<STATION>& stations) {
    // Cleaning works on a copy; the caller's records keep their dateText.
    std::vector<STATION> image(stations);
    for (STATION& st : image) StationClean(st);
    return ReplaceFile(SlotView(g_StationListPath), image.data(), image.size() * sizeof(STATION));
}

long AppendToRegister(const std::vector<STATION>& stations) {
    FileHandle f = FileOpen(SlotView(g_StationListPath),
                            FILE_READ | FILE_WRITE | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE | FILE_WRITE_THROUGH);
    if (f == kNoFile) return -1;
    long size = FileSize(f);
    // Rounds down to whole records: a size of 2000 gives 1832, the end of the second record.
    long end = size < 0 ? 0 : size - size % static_cast<long>(sizeof(STATION));
    long written = 0;
    if (FileSeek(f, end) == end) {
        for (const STATION& st : stations) {
            STATION rec = st;
            StationClean(rec);
            if (FileWrite(f, &rec, sizeof rec) != static_cast<long>(sizeof rec)) break;
            ++written;
        }
        // a failed write must not leave a partial record behind the last whole one
        if (written < static_cast<long>(stations.size()))
            FileTruncate(f, end + written * static_cast<long>(sizeof(STATION)));
    }
    FileClose(f);
    return written;
}

void ConvertOldRegister() {
    // Opened without FILE_OPEN_ALWAYS, so this probe creates nothing. An existing register ends
    // the conversion even when it is empty.
    FileHandle cur = FileOpen(SlotView(g_StationListPath), kRegisterRead);
    if (cur != kNoFile) {
        FileClose(cur);
        return;
    }
    // On a fresh root this creates an empty old register; no records are converted and the new
    // register is written empty.
    FileHandle old = FileOpen(Format(u"%s\\Settings\\RivData.DIR", g_DataRoot), kRegisterRead | FILE_OPEN_ALWAYS);
    if (old == kNoFile) return;
    std::vector<STATION> converted;
    unsigned char rec[kStationOldSize];
    while (FileRead(old, rec, sizeof rec) == static_cast<long>(sizeof rec)) {
        StationFromOld(rec, g_EditStation);
        converted.push_back(g_EditStation);
    }
    FileClose(old);
    // Written whole or not at all: a register cut short by a failing write
    // would stop every later start from converting again. The register must
    // still be missing (it may have been locked, not absent, above).
    if (FileExists(SlotView(g_StationListPath))) return;
    ReplaceFile(SlotView(g_StationListPath), converted.data(), converted.size() * sizeof(STATION));
}
