/*
 * Applies hand corrections to a measurement record in memory. PlaceStartOrStop settles the two
 * sample indices and their times first, because BasesFromPoints and FindMaximum derive their
 * values from those indices and must run after it. Samples are read through SampleReader, which
 * absorbs bad indices, so these steps carry no range checks of their own. A second group copies
 * values between the record and its orig fields, or takes detection values from the settings.
 */
#include "salt/Corrections.h"

#include "salt/Finish.h"

#include <algorithm>

namespace {

// A factor of 0 yields 0 instead of an infinity or NaN that would be stored in the record.
float Div(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

PROBE& ProbeOf(SALTMEAS& m, int probe) { return m.probes[std::clamp(probe, 0, kProbeCount - 1)]; }

// Each value that "Original" keeps, with its first-measured copy: one list,
// so that keeping and restoring take the same values.
template <typename Step>
void EachFirstValue(SALTMEAS& m, PROBE& pr, Step step) {
    // The present value goes first and its kept copy second; the step passed in decides the
    // direction. q and result2 are not in the list, so restoring leaves them as they are.
    step(m.salt, m.origSalt);
    step(m.startStability, m.origStartStability);
    step(m.endStability, m.origEndStability);
    step(m.startCount, m.origStartCount);
    step(m.endCount, m.origEndCount);
    step(m.leadIn, m.origLeadIn);
    step(m.runOut, m.origRunOut);
    step(m.saltMass, m.origSaltMass);
    step(m.result, m.origResult);
    step(pr.startIndex, pr.origStartIndex);
    step(pr.stopIndex, pr.origStopIndex);
    step(pr.startBase, pr.origStartBase);
    step(pr.endBase, pr.origEndBase);
    step(pr.startBaseSal, pr.origStartBaseSal);
}

}  // namespace

float SampleReader::ValueAt(std::uint32_t i, int channel) const {
    if (!samples || count == 0) return 0.0f;
    // The empty check above must come first: count is unsigned, so count - 1 would wrap to a huge
    // index.
    return samples[std::min(i, count - 1)].value[std::clamp(channel, 0, kChannelSlots - 1)];
}

std::uint32_t SampleReader::TimeAt(std::uint32_t i) const {
    if (!samples || count == 0) return 0;
    return samples[std::min(i, count - 1)].time;
}

void KeepStopAfterStart(PROBE& pr, std::uint32_t last) {
    if (pr.stopIndex > last) pr.stopIndex = last;
    // The stop is capped before the order is checked. With last = 9, start 5 and stop 4 give stop
    // 6; start 9 and stop 4 leave no room behind, so the start drops to 3. Equal indices are left
    // alone.
    if (pr.stopIndex < pr.startIndex) {
        if (pr.startIndex < last)
            pr.stopIndex = pr.startIndex + 1;
        else
            pr.startIndex = pr.stopIndex > 0 ? pr.stopIndex - 1 : 0;
    }
}

void KeepStartBeforeStop(PROBE& pr) {
    if (pr.startIndex > pr.stopIndex) pr.startIndex = pr.stopIndex > 0 ? pr.stopIndex - 1 : 0;
}

void PlaceStartOrStop(PROBE& pr, const SampleReader& store, std::uint32_t i, bool askedEnd, bool yes) {
    if (store.count == 0) return;
    const std::uint32_t last = store.count - 1;
    if (askedEnd == yes) {
        pr.stopIndex = i;
        KeepStopAfterStart(pr, last);
    } else {
        pr.startIndex = i;
        if (pr.startIndex > pr.stopIndex) {
            // a stop of 0 was never set: it goes to the last sample
            if (!askedEnd && pr.stopIndex == 0)
                pr.stopIndex = last;
            else
                KeepStartBeforeStop(pr);
        }
    }
    // Times are read only now, since placing one point may have shifted the other.
    pr.startTime = store.TimeAt(pr.startIndex);
    pr.stopTime = store.TimeAt(pr.stopIndex);
}

void BasesFromPoints(PROBE& pr, const SampleReader& store, int p, float factor) {
    pr.startBase = store.ValueAt(pr.startIndex, p);
    pr.endBase = store.ValueAt(pr.stopIndex, p);
    pr.startBaseSal = Div(pr.startBase, factor);
}

void FindMaximum(PROBE& pr, const SampleReader& store, int p, float factor) {
    pr.maxValue = store.ValueAt(pr.stopIndex, p);
    // The strict comparison keeps the earliest of equal peaks: values 2, 5, 5, 3 with the stop at
    // the last give maxValue 5 at the second sample.
    for (std::uint32_t k = pr.startIndex; k < pr.stopIndex; ++k)
        if (store.ValueAt(k, p) > pr.maxValue) {
            pr.maxValue = store.ValueAt(k, p);
            pr.maxIndex = k;
        }
    pr.maxSal = Div(pr.maxValue, factor);
}

void RestoreFirstValues(SALTMEAS& m, int probe) {
    EachFirstValue(m, ProbeOf(m, probe), [](auto& now, const auto& first) { now = first; });
}

void KeepAsFirstValues(SALTMEAS& m, int probe) {
    EachFirstValue(m, ProbeOf(m, probe), [](const auto& now, auto& first) { first = now; });
    for (std::uint32_t p = 0; p < ProbeLimit(m); ++p) m.probes[p].q = m.probes[p].recalcQ;
    m.result = MeanQ(m);
    m.result2 = MeanRecalcQ(m);
}

void TakeDetectionValues(SALTMEAS& m, const SETTINGS& s) {
    // The orig copies stay untouched, so RestoreFirstValues can still undo this.
    m.startStability = s.startStability;
    m.endStability = s.endStability;
    m.startCount = s.startCount;
    m.endCount = s.endCount;
    m.leadIn = s.leadIn;
    m.runOut = s.runOut;
}
