/*
 * Moves the salt record between its file and memory and gives it its version, number and identity
 * copies. ReadSaltMeas returns a byte count that IsNewSaltMeas weighs together with the end date.
 * PrepareNewSaltMeas then fills a new record from the clock, g_Settings and g_Station.
 */
#include "salt/SaltMeas.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "stations/MeasFiles.h"

#include <cstring>

SALTMEAS g_SaltMeas;

namespace {
constexpr unsigned kRecordAccess = FILE_READ | FILE_WRITE | FILE_OPEN_ALWAYS | FILE_EXCLUSIVE | FILE_WRITE_THROUGH;
}

long ReadSaltMeas(std::u16string_view path, SALTMEAS* rec) {
    std::memset(rec, 0, sizeof(*rec));
    FileHandle f = FileOpen(path, kRecordAccess);
    if (f == kNoFile) return -1;
    long got = FileRead(f, rec, sizeof(*rec));
    FileClose(f);
    // A failed read may have left part of the record filled, so it is cleared again. The result 0
    // makes IsNewSaltMeas call the record new, while -1 is kept for a file that did not open.
    if (got < 0) {
        std::memset(rec, 0, sizeof(*rec));
        return 0;
    }
    return got;
}

bool WriteSaltMeas(std::u16string_view path, const SALTMEAS& rec) {
    // A new file in place of the old one, so a failing write leaves the old
    // record whole; bytes behind the record are carried over unchanged.
    return ReplaceFileWith(path, [&rec](FileHandle out, FileHandle old) {
        if (FileWrite(out, &rec, sizeof(rec)) != static_cast<long>(sizeof(rec))) return false;
        // With no old file, or none that can be positioned at byte 2084, there is no tail to copy
        // and the record alone is the complete new file.
        if (old == kNoFile || FileSeek(old, kSaltMeasSize) != kSaltMeasSize) return true;
        char chunk[16384];
        long got;
        while ((got = FileRead(old, chunk, sizeof chunk)) > 0)
            if (FileWrite(out, chunk, static_cast<std::size_t>(got)) != got) return false;
        return got == 0;
    });
}

bool IsNewSaltMeas(const SALTMEAS& rec, long bytesRead) {
    return bytesRead < kSaltMeasShortRead || !IsMeasured(rec.end);
}

void RaiseSaltMeasVersion(SALTMEAS* rec) {
    // Leaving early keeps the inMean choices already made in a record of version 2.
    if (rec->version >= 2) return;
    rec->version = 2;
    for (auto& p : rec->probes) p.inMean = 1;
}

void SetOwnerCopy(SALTMEAS* rec, std::u16string_view owner) {
    char16_t slot[kOwnerCopyChars];
    TextCopy(slot, kOwnerCopyChars, owner);
    // The 30 bytes cross two members: 4 characters lie in the fourth probe's tail70, 11 in
    // ownerCopyTail. Hence the copy by offset from the record's start.
    std::memcpy(reinterpret_cast<unsigned char*>(rec) + kOwnerCopyOffset, slot, sizeof(slot));
}

std::u16string GetOwnerCopy(const SALTMEAS& rec) {
    char16_t slot[kOwnerCopyChars];
    std::memcpy(slot, reinterpret_cast<const unsigned char*>(&rec) + kOwnerCopyOffset, sizeof(slot));
    return std::u16string(SlotView(slot));
}

void TakeStationIdentity(SALTMEAS* rec, const STATION& station) {
    SetOwnerCopy(rec, SlotView(station.owner));
    SlotCopy(rec->stationNumberCopy, SlotView(station.stationNumber));
    SlotCopy(rec->stationNameCopy, SlotView(station.stationName));
}

void PrepareNewSaltMeas(SALTMEAS* rec) {
    const SYSTEMTIME now = LocalTimeNow();
    if (rec->number == 0) rec->number = MeasNumberFromTime(now);
    if (rec->origNumber == 0) rec->origNumber = rec->number;
    StampTime(rec->start, now, StampTo::Minute);
    rec->saltIndex = g_Settings.saltIndex;
    RaiseSaltMeasVersion(rec);
    TakeStationIdentity(rec, g_Station);
}
