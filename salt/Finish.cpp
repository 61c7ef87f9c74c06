/*
 * Sums up the probes into the record's results and writes record and data file.
 * FinishSaltMeasurement runs when no probe is left in its cloud and may run again;
 * CloseSaltMeasurement then closes the data file and makes the recalculated discharges the final
 * ones. SaveEditedSamples serves later edits: it backs up and rewrites the data file if samples
 * changed, then stores the record.
 */
#include "salt/Finish.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Text.h"
#include "salt/DataFile.h"
#include "salt/Detect.h"
#include "salt/Sample.h"

#include <vector>

// Stays set until the data file has been rewritten, so a failed save is tried again.
int g_SamplesEdited = 0;
int g_ResultEdited = 0;

namespace {

// A probe whose cloud never started has measured nothing and does not count.
template <typename Get>
float MeanOver(const SALTMEAS& rec, Get get) {
    float sum = 0.0f;
    int count = 0;
    for (std::uint32_t p = 0; p < ProbeLimit(rec); ++p) {
        const PROBE& pr = rec.probes[p];
        if (rec.inCloud[p] != 0 || pr.inMean != 1 || pr.startTime == 0) continue;
        sum += get(pr);
        ++count;
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

PROBE& CurrentProbe() {
    int p = (g_CurProbe >= 0 && g_CurProbe < kProbeCount) ? g_CurProbe : 0;
    return g_SaltMeas.probes[p];
}

// Needs at least one stored sample, since g_SampleCount - 1 would wrap at 0.
std::uint32_t ClampIndex(std::uint32_t i) { return i < g_SampleCount ? i : g_SampleCount - 1; }

// The backup keeps the data file as it was before the first rewrite. False
// when the data file exists but no backup of it could be made: then the data
// file must not be rewritten, or nothing of the recording would be left.
bool BackupOnce(const std::u16string& data, const std::u16string& backup) {
    // An existing backup is never replaced, otherwise a second edit would overwrite the original
    // recording.
    if (FileExists(backup) || !FileExists(data)) return true;
    FileHandle f = FileOpen(data, FILE_READ | FILE_EXCLUSIVE);
    if (f == kNoFile) return false;
    bool ok = ReplaceFileWith(backup, [f](FileHandle out, FileHandle) {
        unsigned char chunk[65536];
        long got;
        while ((got = FileRead(f, chunk, sizeof(chunk))) > 0)
            if (FileWrite(out, chunk, static_cast<std::size_t>(got)) != got) return false;
        // A read result of 0 is the end of the data; a negative one makes the copy count as
        // failed.
        return got == 0;
    });
    FileClose(f);
    return ok;
}

}  // namespace

float MeanQ(const SALTMEAS& rec) {
    return MeanOver(rec, [](const PROBE& p) { return p.q; });
}

float MeanRecalcQ(const SALTMEAS& rec) {
    return MeanOver(rec, [](const PROBE& p) { return p.recalcQ; });
}

bool StoreSaltMeas(SaltUi& ui) {
    if (WriteSaltMeas(SlotView(g_MeasFileName), g_SaltMeas)) return true;
    ui.ShowError(kRecordWriteError);
    return false;
}

void FinishSaltMeasurement(SaltUi& ui) {
    SALTMEAS& rec = g_SaltMeas;
    // An end time of 0:00 stands for not yet finished, so a repeated call keeps the first end time
    // and result and renews result2 and the spans.
    if (rec.end.hour == 0 && rec.end.minute == 0) {
        rec.finished = 1;
        StampLocalTime(rec.end, StampTo::Minute);
        rec.result = MeanQ(rec);
    }
    const PROBE& cur = CurrentProbe();
    // A stop before the start (set by hand) gives no negative span.
    rec.measuringTime = cur.stopTime >= cur.startTime ? (cur.stopTime - cur.startTime) / 10u : 0u;
    rec.valueCount = cur.stopIndex >= cur.startIndex ? cur.stopIndex - cur.startIndex : 0u;
    rec.result2 = MeanRecalcQ(rec);
    // A level of 0 counts as not entered and takes the start level.
    if (rec.endLevel == 0.0f) rec.endLevel = rec.startLevel;
    StoreSaltMeas(ui);
}

void CloseSaltMeasurement(SaltUi& ui) {
    SALTMEAS& rec = g_SaltMeas;
    CloseDataFile();
    for (std::uint32_t p = 0; p < ProbeLimit(rec); ++p) rec.probes[p].q = rec.probes[p].recalcQ;
    rec.result2 = MeanRecalcQ(rec);
    rec.result = rec.result2;
    ui.ConfirmLevels();
    if (StoreSaltMeas(ui)) ui.ShowResult(false);
}

bool SaveEditedSamples(SaltUi& ui) {
    SALTMEAS& rec = g_SaltMeas;
    bool ok = true;
    if (g_SamplesEdited) {
        const std::u16string data = DataFileName(SlotView(g_MeasFileName));
        const char16_t* error = nullptr;
        if (!BackupOnce(data, BackupFileName(SlotView(g_MeasFileName)))) {
            error = kBackupWriteError;
        } else {
            // The new image is written after the backup has succeeded, or when there was no data
            // file to back up.
            std::string image = DataFileImage(rec, g_Station, g_Samples, g_Samples ? g_SampleCount : 0, g_ChannelCount);
            if (!ReplaceFile(data, image.data(), image.size())) error = kDataWriteError;
        }
        if (error) {
            ok = false;
            ui.ShowError(error);
        } else {
            g_SamplesEdited = 0;
        }
    }
    // The record is stored even when the data file could not be written; the function then still
    // returns false and g_ResultEdited stays set.
    rec.result2 = MeanRecalcQ(rec);
    if (g_Samples && g_SampleCount > 0) {
        PROBE& cur = CurrentProbe();
        // The times follow the indices, which may have been moved by hand and are limited to the
        // stored samples.
        cur.startTime = g_Samples[ClampIndex(cur.startIndex)].time;
        cur.stopTime = g_Samples[ClampIndex(cur.stopIndex)].time;
    }
    if (!StoreSaltMeas(ui)) return false;
    if (!ok) return false;
    g_ResultEdited = 0;
    ui.ShowResult(true);
    return true;
}
