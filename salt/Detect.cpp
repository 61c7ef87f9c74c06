/*
 * Finds the passage of a salt cloud in a probe's readings, integrates it above a base value and
 * turns the area into a discharge. A live line is parsed into the slot g_SampleCount, run through
 * ProbeStep probe by probe and counted last. ProbeStep leads a probe through the phases before, in
 * and after its cloud, told apart by inCloud and startTime. A replay sends stored samples through
 * the same steps with another Mode. StopProbe ends a cloud, and RecalcProbeDischarge computes the
 * discharge again on a base line running from start base to end base.
 */
#include "salt/Detect.h"

#include "platform/Clock.h"
#include "salt/DataFile.h"
#include "salt/Finish.h"
#include "salt/SaltMeas.h"
#include "stations/Devices.h"
#include "stations/Settings.h"

#include <climits>
#include <cmath>
#include <limits>

float g_PreCloudMax[kChannelSlots];
float g_PreCloudMin[kChannelSlots];
float g_StartMean[kChannelSlots];
float g_EndRef[kChannelSlots];
std::uint32_t g_InvalidRun[kChannelSlots];
std::uint32_t g_SpikeCount = 0;
int g_HandTicked = 0;
int g_CurProbe = 0;

namespace {

// The sample being processed, so that a stop inside the probe loop takes it
// as the newest; -1 outside.
long g_Processing = -1;

// Samples that may be indexed: while a live sample is processed its slot
// (g_SampleCount) holds it already.
std::uint32_t StoredCount() {
    // During a replay g_Processing lies below g_SampleCount, so the extra slot is counted for a
    // live sample alone.
    if (g_Processing >= 0 && static_cast<std::uint32_t>(g_Processing) == g_SampleCount) return g_SampleCount + 1;
    return g_SampleCount;
}

// The newest sample: the one being processed, else the last stored (0 when
// there is none).
std::uint32_t NewestSample() {
    if (g_Processing >= 0) return static_cast<std::uint32_t>(g_Processing);
    return g_SampleCount > 0 ? g_SampleCount - 1 : 0;
}

// While a probe is in its cloud its stopIndex holds the end counter, not a
// sample; a stop that finds it so must take a sample of its own.
bool s_EndCounting[kProbeCount] = {};

// An unpaced replay shows no sample on its way, so the sliding end base is
// taken once, at the last sample that needs it; the value is the same.
long g_DeferredEndBase = -1;

// Live run and replay differ only in where their values come from and in
// what they leave alone.
struct Mode {
    bool replay;
    long startCount;
    long leadIn;
    long endAdd;  // added to (maximum - start) for the end window
    long runOut;
    bool autoStability;
    bool deferEndBase;
};

// The end count comes from the settings and not from the record, because InCloud overwrites the
// record's endCount with the current end window.
Mode LiveMode() {
    return {false,
            CountAtUse(g_SaltMeas.startCount),
            CountAtUse(g_SaltMeas.leadIn),
            EndCountAtUse(g_Settings.endCount),
            CountAtUse(g_Settings.runOut),
            g_Settings.startStability == 1.0f,
            false};
}

// x / F where both are usable; a salt factor of 0 never reaches the record
// as an infinite concentration.
float Conc(float x, float f) {
    float c = x / f;
    return std::isfinite(c) ? c : 0.0f;
}

// Bounds the loops over rec.probes; channels beyond kProbeCount take no part in the detection.
std::uint32_t ChannelLimit() {
    return g_ChannelCount < kProbeCount ? g_ChannelCount : static_cast<std::uint32_t>(kProbeCount);
}

std::int32_t ToInt32(long v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// One trapezoid from sample k-1 to k on the constant start base.
void IntegrateStep(PROBE& pr, int p, std::uint32_t k, float f) {
    // k must be at least 1. With times 100 and 110, values 12 and 14, base 10 and factor 2, dt is
    // 1 and the step adds 1 for the rectangle and 0.5 for the triangle.
    const SAMPLE* s = g_Samples;
    float prev = s[k - 1].value[p];
    float v = s[k].value[p];
    float dt = static_cast<float>(s[k].time - s[k - 1].time) / 10.0f;
    // Added term by term onto the running sum: the float result depends on it.
    float next = pr.integral + dt * (prev - pr.startBase) / f + dt * ((v - prev) / f) / 2.0f;
    if (std::isfinite(next)) pr.integral = next;
    ++pr.stepCount;
}

// Without a set run-out the wait is a third of the cloud's length: start 100 and stop 160 give 20
// samples. A stop before the start gives 0 instead of a wrapped difference.
std::uint64_t RunOutOf(const PROBE& pr, long runOut) {
    if (runOut > 0) return static_cast<std::uint64_t>(runOut);
    return pr.stopIndex >= pr.startIndex ? (pr.stopIndex - pr.startIndex) / 3u : 0u;
}

bool AllProbesDone(std::uint32_t n, long runOut) {
    const SALTMEAS& rec = g_SaltMeas;
    for (std::uint32_t k = 0; k < ProbeLimit(rec); ++k) {
        const PROBE& pr = rec.probes[k];
        if (rec.inCloud[k] != 0) return false;
        // The comparison is strict: a stop at 160 with a run-out of 20 is done from sample 181 on.
        // RunOutOf returns 64 bits, so the sum cannot wrap.
        if (!(n > pr.stopIndex + RunOutOf(pr, runOut))) return false;
    }
    return true;
}

// Mean of the probe's values from newest back to first while within window.
bool MeanBack(int p, std::uint32_t newest, std::uint32_t first, std::uint64_t window, float& out) {
    float sum = 0.0f;
    int count = 0;
    // The index is signed and 64 bits wide so that it can fall below 0 when first is 0. Both ends
    // count, so a window of 20 takes up to 21 samples.
    for (std::int64_t i = newest; i >= static_cast<std::int64_t>(first) && newest - i <= static_cast<std::int64_t>(window); --i) {
        sum += g_Samples[i].value[p];
        ++count;
    }
    if (count == 0) return false;
    out = sum / static_cast<float>(count);
    return true;
}

// Turns sample n into the start of the cloud, or goes back leadIn samples and integrates the
// stretch up to n at once. Either way the integral stands at sample n afterwards, and InCloud goes
// on with the step from n to n + 1. The orig fields are written in a live run and left alone by a
// replay.
void CloudStart(SaltUi& ui, const Mode& m, int p, PROBE& pr, std::uint32_t n) {
    SALTMEAS& rec = g_SaltMeas;
    const SAMPLE* s = g_Samples;
    const float f = rec.salt.factor;
    const float minValue = g_Settings.minValue;
    const float v = s[n].value[p];
    pr.integral = 0.0f;
    if (m.leadIn == 0) {
        pr.startIndex = n;
        pr.stopIndex = 0;
        pr.startTime = s[n].time;
        if (!m.replay) {
            pr.origStartIndex = n;
            pr.origStopIndex = 0;
            pr.origStartBase = pr.startBase;
            rec.startTemp = g_ProbeTemps[0];
        }
    } else {
        long first = static_cast<long>(n) - m.leadIn;
        // Sample 1 is the earliest start, since the first integration step reads the sample before
        // it. With n = 50 and a lead-in of 10 the start is 40.
        if (first < 1) first = 1;
        // The base again, for the window that ends where the lead-in begins.
        float sum = pr.startBase;
        int count = 1;
        for (long i = first; i >= 1 && first - i <= m.startCount; --i) {
            float x = s[i].value[p];
            if (x > minValue) {
                sum += x;
                ++count;
            }
        }
        pr.startBase = sum / static_cast<float>(count);
        pr.startIndex = static_cast<std::uint32_t>(first);
        pr.stopIndex = 0;
        pr.startTime = s[first].time;
        if (!m.replay) {
            pr.origStartBase = pr.endBase = pr.origEndBase = pr.startBase;
            pr.origStartIndex = static_cast<std::uint32_t>(first);
            pr.origStopIndex = 0;
            rec.startTemp = g_ProbeTemps[0];
        }
        // This has to follow the new startBase, which IntegrateStep subtracts from the values.
        for (std::uint32_t k = static_cast<std::uint32_t>(first); k <= n; ++k) IntegrateStep(pr, p, k, f);
    }
    pr.startBaseSal = Conc(pr.startBase, f);
    if (!m.replay) pr.origStartBaseSal = Conc(pr.origStartBase, f);
    pr.maxValue = v;
    pr.maxSal = Conc(v, f);
    pr.maxIndex = n;
    rec.inCloud[p] = 1;
    // From here on stopIndex counts quiet samples; the flag tells StopProbe not to take that
    // number for a sample index.
    s_EndCounting[p] = true;
    if (!m.replay) rec.probeCount = ChannelLimit();
    ui.SetCloudBox(p, true);
}

// Takes base, range and stability afresh from the samples up to n, then tests whether the
// short-term mean has risen far enough above the base. It runs for a probe's valid samples until
// startTime is set.
void BeforeCloud(SaltUi& ui, const Mode& m, int p, PROBE& pr, std::uint32_t n) {
    SALTMEAS& rec = g_SaltMeas;
    const SAMPLE* s = g_Samples;
    const float minValue = g_Settings.minValue;
    const float v = s[n].value[p];
    pr.startBase = pr.endBase = 0.0f;
    if (!m.replay) pr.origStartBase = pr.origEndBase = 0.0f;

    float sum = 0.0f;
    int count = 0;
    float hi = m.replay ? 0.0f : v;
    float lo = v;
    // The window holds up to startCount + 1 samples and leaves out sample 0. Values at or below
    // minValue do not enter the base or the minimum.
    for (long i = static_cast<long>(n); i >= 1 && static_cast<long>(n) - i <= m.startCount; --i) {
        float x = s[i].value[p];
        if (x > hi) hi = x;
        if (x > minValue) {
            sum += x;
            ++count;
            if (x < lo) lo = x;
        }
    }
    if (count > 0) pr.startBase = sum / static_cast<float>(count);
    // With so few samples the range is taken as 0, which gives the highest stability, 1000, below.
    if (n < 5) hi = lo = pr.startBase;
    g_PreCloudMax[p] = hi;
    g_PreCloudMin[p] = lo;
    if (!m.replay && g_ProbeTemps[0] > 0.0f) rec.startTemp = g_ProbeTemps[0];

    // The automatic stability is settled in the first samples and then stays, so that the rising
    // cloud itself cannot widen the threshold.
    if (m.autoStability && static_cast<long>(n) < m.startCount + 10) {
        float range = hi - lo;
        float stability;
        if (range <= 0.1f) {
            stability = 1000.0f;
        } else {
            // This is the base divided by the range: a base of 200 with a range of 4 gives 50.
            stability = 100.0f / (range / pr.startBase * 100.0f);
            if (stability > 1000.0f) stability = 1000.0f;
        }
        if (std::isfinite(stability)) {
            rec.startStability = stability;
            pr.stability = stability;
            if (g_Settings.endStability == 1.0f) rec.endStability = stability;
        }
    }

    // A full base window must have gone by first. Under manual control a live run also waits for
    // the box to be ticked; a replay does not.
    const bool allowed = static_cast<long>(n) > m.startCount &&
                         (m.replay || rec.manualControl != 1 || rec.manualStart == 1);
    float meanSum = 0.0f;
    int meanCount = 0;
    // Half the lead-in smooths the test against single high readings: a lead-in of 10 averages up
    // to 6 samples. Sample n itself is in the sum, so meanCount is at least 1.
    for (long i = static_cast<long>(n); i >= 0 && static_cast<long>(n) - i <= m.leadIn / 2; --i) {
        meanSum += s[i].value[p];
        ++meanCount;
    }
    g_StartMean[p] = meanSum / static_cast<float>(meanCount);
    // With a base of 200 and a result of 50 from SafeStability, the mean must reach 204.
    if (allowed && g_StartMean[p] >= pr.startBase + pr.startBase / SafeStability(rec.startStability))
        CloudStart(ui, m, p, pr, n);
}

// Adds the newest step to the integral, refreshes the running discharge and then runs the end
// test. The cloud ends once enough samples in a row have stayed near a reference value.
void InCloud(SaltUi& ui, const Mode& m, int p, PROBE& pr, std::uint32_t n) {
    SALTMEAS& rec = g_SaltMeas;
    const SAMPLE* s = g_Samples;
    const float f = rec.salt.factor;
    const float v = s[n].value[p];
    s_EndCounting[p] = true;
    if (!m.replay) rec.endTemp = g_ProbeTemps[0];
    pr.stopTime = s[n].time;
    if (v > pr.maxValue) {
        pr.maxValue = v;
        pr.maxSal = Conc(v, f);
        pr.maxIndex = n;
        // The end window grows with the rise time: start 40, maximum at 100 and an addition of 30
        // give 90 samples. A later maximum sets it again.
        rec.endCount = ToInt32(static_cast<long>(n) - static_cast<long>(pr.startIndex) + m.endAdd);
        if (!m.replay) StampLocalTime(pr.maxTime, StampTo::Minute);
    }
    if (n > 0) IntegrateStep(pr, p, n, f);
    // The running discharge needs a duration; until then it keeps its value.
    float d = static_cast<float>(pr.stopTime - pr.startTime) / 10.0f;
    if (d > 0.0f) {
        float meanConc = pr.integral / d;
        float q = rec.saltMass * 1000000.0f / meanConc;
        float recalc = q / d;
        // Both values are stored together or not at all, so a zero integral leaves the last usable
        // pair in place.
        if (std::isfinite(meanConc) && std::isfinite(recalc)) {
            pr.meanConc = meanConc;
            pr.recalcQ = recalc;
            if (!m.replay) pr.q = recalc;
        }
    }
    ui.RefreshStatusLine(p);

    // Under manual control a live cloud ends by its box, not by the test below.
    if (!m.replay && rec.manualControl == 1) return;
    // A probe whose stability was never computed (0) sets no limit: its end
    // then follows from the end window alone.
    float tol = g_Settings.endStability != 1.0f ? (pr.maxValue - pr.startBase) / SafeStability(rec.endStability)
                : pr.stability == 0.0f          ? std::numeric_limits<float>::infinity()
                                                : pr.startBase / SafeStability(pr.stability);
    // Written as a negation so that a NaN also becomes 1, as do smaller and negative tolerances.
    if (!(tol >= 1.0f)) tol = 1.0f;
    // The reference is taken anew on the first sample and after one that left the tolerance.
    if (pr.stopIndex == 0) g_EndRef[p] = v;
    const long window = EndCountAtUse(rec.endCount);
    // Holds the counter back while the maximum lies inside the window: with a maximum at 100 and a
    // window of 90, up to sample 189. The sample may still count as 1 below.
    if (static_cast<long>(n) >= window && static_cast<long>(pr.maxIndex) > static_cast<long>(n) - window)
        pr.stopIndex = 0;
    if (std::fabs(v - g_EndRef[p]) >= tol) {
        pr.stopIndex = 0;
        return;
    }
    if (++pr.stopIndex < static_cast<std::uint32_t>(window)) return;
    // The counter has reached the window, so the field changes its meaning and becomes the sample
    // index. The flag is cleared before StopProbe reads it.
    pr.stopIndex = n;
    s_EndCounting[p] = false;
    if (!m.replay) pr.origStopIndex = n;
    ui.SetCloudBox(p, false);
    StopProbe(ui, p);
}

// Once the run-out has passed, the end base becomes the mean of the newest samples behind the stop
// and slides on with later ones. A live run also recalculates the discharge here and closes the
// measurement when the last probe is through.
void AfterCloud(SaltUi& ui, const Mode& m, int p, PROBE& pr, std::uint32_t n) {
    SALTMEAS& rec = g_SaltMeas;
    const std::uint64_t t = RunOutOf(pr, m.runOut);
    if (!(n > pr.stopIndex + t)) return;
    if (m.replay) {
        if (m.deferEndBase) g_DeferredEndBase = n;
        else MeanBack(p, n, pr.stopIndex, t, pr.endBase);
        return;
    }
    // Waiting for the last probe of the loop lets the others take their end base from sample n
    // before the measurement is closed.
    const bool end = AllProbesDone(n, m.runOut) && static_cast<std::uint32_t>(p) + 1 == ChannelLimit();
    if (end) ui.StopInstrument();
    if (MeanBack(p, n, pr.stopIndex, t, pr.endBase)) pr.origEndBase = pr.endBase;
    RecalcProbeDischarge(rec.salt.factor, p);
    pr.q = pr.recalcQ;
    if (p == ui.ShownProbe()) ui.ShowProbeDischarge(p);
    if (end) CloseSaltMeasurement(ui);
}

void ProbeStep(SaltUi& ui, const Mode& m, int p, std::uint32_t n) {
    SALTMEAS& rec = g_SaltMeas;
    PROBE& pr = *(rec.probes + p);
    // A reference into the stored samples: values corrected here are what later windows,
    // integration steps and replays read.
    float& v = g_Samples[n].value[p];
    const float prev = n > 0 ? g_Samples[n - 1].value[p] : v;
    // An invalid reading takes over its predecessor's value and skips the phases, so it moves
    // neither the integral nor the end counter.
    if (v <= g_Settings.minValue) {
        if (n > 0) v = prev;
        return;
    }
    if (rec.inCloud[p] == 0 && n > 2 && g_SpikeCount < 2) {
        // A drop by more than a fifth counts as a spike: after 100 a reading of 79 is replaced,
        // one of 80 stays. Inside a cloud the readings are left as they are.
        if (v < prev - prev / 5.0f) {
            v = prev;
            ++g_SpikeCount;
        } else {
            g_SpikeCount = 0;
        }
    }
    if (rec.inCloud[p] == 0) {
        // A startTime of 0 means that no cloud has begun yet, which is why starting a run or a
        // replay resets it.
        if (pr.startTime == 0) BeforeCloud(ui, m, p, pr, n);
        else AfterCloud(ui, m, p, pr, n);
    } else if (pr.startTime == 0 && g_HandTicked == 1 && !m.replay) {
        BeforeCloud(ui, m, p, pr, n);
    } else {
        InCloud(ui, m, p, pr, n);
    }
}

// a type outside the table is not evaluated
bool ConductivityDevice() {
    const DeviceInfo* d = FindDevice(g_Settings.deviceType);
    return d && d->kind == DeviceKind::Conductivity;
}

}  // namespace

void ResetDetectionState() {
    for (auto& c : g_SaltMeas.inCloud) c = 0;
    for (auto& c : s_EndCounting) c = false;
    for (auto& r : g_InvalidRun) r = 0;
    g_HandTicked = 0;
    g_Processing = -1;
}

void BeginMeasuringRun() {
    SALTMEAS& rec = g_SaltMeas;
    // An index outside the salt table falls back to the first salt.
    int index = (rec.saltIndex >= 0 && rec.saltIndex < kSaltCount) ? rec.saltIndex : 0;
    rec.salt = rec.origSalt = g_Settings.salts[index];
    rec.startStability = rec.origStartStability = g_Settings.startStability;
    rec.endStability = rec.origEndStability = g_Settings.endStability;
    rec.startCount = rec.origStartCount = g_Settings.startCount;
    rec.endCount = rec.origEndCount = g_Settings.endCount;
    rec.leadIn = rec.origLeadIn = g_Settings.leadIn;
    rec.runOut = rec.origRunOut = g_Settings.runOut;
    rec.version = 1;
    g_SpikeCount = 0;
    for (auto& c : rec.inCloud) c = 0;
    for (auto& c : s_EndCounting) c = false;
    StampLocalTime(rec.start, StampTo::Second);
    g_StartTick = TickCount();
    for (auto& pr : rec.probes) {
        pr.stepCount = 0;
        pr.integral = 0.0f;
        pr.startTime = 0;
    }
}

void HoldInvalidReadings(std::uint32_t n) {
    const std::uint32_t channels = g_ChannelCount < kChannelSlots ? g_ChannelCount : kChannelSlots;
    for (std::uint32_t c = 0; c < channels; ++c) {
        float& v = g_Samples[n].value[c];
        if (v > g_Settings.minValue) {
            g_InvalidRun[c] = 0;
        } else if (n > 1 && g_InvalidRun[c] < 5) {
            v = g_Samples[n - 1].value[c];
            ++g_InvalidRun[c];
        }
    }
}

void DetectSample(SaltUi& ui) {
    const Mode m = LiveMode();
    const std::uint32_t n = g_SampleCount;
    // Must be set during the loop, because a stop or an end base taken there needs sample n, which
    // g_SampleCount does not include yet.
    g_Processing = n;
    for (std::uint32_t p = 0; p < ChannelLimit(); ++p) {
        g_CurProbe = static_cast<int>(p);
        ProbeStep(ui, m, static_cast<int>(p), n);
    }
    g_Processing = -1;
}

void AdvanceSample() {
    if (g_SampleCount < MAX_SAMPLES) ++g_SampleCount;
    // A hand tick holds for one sample; after that ProbeStep no longer sends the ticked probe to
    // BeforeCloud.
    g_HandTicked = 0;
    g_CurProbe = 0;
}

int LiveDataLine(SaltUi& ui, const char16_t* line, std::size_t len) {
    const std::uint32_t n = g_SampleCount;
    g_ChannelCount = 0;
    const int parsed = ParseProbeLine(line, &g_Samples[n], len);
    // A line that did not parse says nothing about the number of probes.
    if (parsed == kParsed) g_SaltMeas.probeCount = ChannelLimit();
    // The line that finds no open file creates it but is not appended itself; recording begins
    // with the next one.
    if (g_hDataFile == kNoFile) {
        if (ui.LinkActive()) CreateDataFile();
    } else {
        HoldInvalidReadings(n);
        // Written before the detection, so the file holds the readings without the spike
        // correction of ProbeStep.
        if (parsed == kParsed && (ConductivityDevice() || g_SaltMeas.inCloud[0] != 0))
            AppendSampleLine(g_Samples[n], g_ChannelCount);
    }
    ui.ShowReading();
    if (ConductivityDevice()) DetectSample(ui);
    AdvanceSample();
    return parsed;
}

void HandTickCloudBox(int probe) {
    if (probe < 0 || probe >= kProbeCount) return;
    // With inCloud and g_HandTicked set, ProbeStep sends a probe that has not started to
    // BeforeCloud, and manualStart opens the start test there under manual control.
    g_SaltMeas.inCloud[probe] = 1;
    g_HandTicked = 1;
    g_SaltMeas.manualStart = 1;
}

void StopProbe(SaltUi& ui, int probe) {
    if (probe < 0 || probe >= kProbeCount) return;
    SALTMEAS& rec = g_SaltMeas;
    PROBE& pr = rec.probes[probe];
    // Read before it is cleared, since it decides below whether stopIndex can be trusted as a
    // sample.
    const bool counting = s_EndCounting[probe];
    s_EndCounting[probe] = false;
    rec.inCloud[probe] = 0;
    if (probe == 0 && !ConductivityDevice()) return;
    ui.DisableCloudBox(probe);
    // With the link gone (an instrument that vanished mid-cloud) the stop
    // index may still be the end counter, or lie before the start: then the
    // last stored sample is the stop, as it would be with the link active.
    if (ui.LinkActive() || (StoredCount() > 0 && (counting || pr.stopIndex < pr.startIndex)))
        pr.stopIndex = pr.origStopIndex = NewestSample();
    if (!kHandheld) FinishProbeEndBase(probe);
    ui.RefreshStatusLine(probe);  // the stop index is the stop now, no longer the end counter
    // While another probe is still in its cloud, the measurement as a whole is not finished.
    for (int k = 0; k < kProbeCount; ++k)
        if (rec.inCloud[k] != 0) return;
    FinishSaltMeasurement(ui);
    // Without a link no further samples arrive to complete the run-out in AfterCloud, so the
    // measurement is closed at once.
    if (!kHandheld && !ui.LinkActive()) CloseSaltMeasurement(ui);
}

void FinishProbeEndBase(int probe) {
    if (probe < 0 || probe >= kProbeCount) return;
    PROBE& pr = g_SaltMeas.probes[probe];
    if (g_Samples && StoredCount() > 0) {
        // Right at the stop the newest sample is usually the stop itself, so the mean rests on
        // that one value until AfterCloud replaces it.
        if (MeanBack(probe, NewestSample(), pr.stopIndex, static_cast<std::uint64_t>(CountAtUse(g_Settings.runOut)),
                     pr.endBase))
            pr.origEndBase = pr.endBase;
    }
    RecalcProbeDischarge(g_SaltMeas.salt.factor, probe);
    pr.q = pr.recalcQ;
}

// Integrates the stored samples from start to stop above a line through startBase at startTime and
// endBase at stopTime. Bases of 10 at time 100 and 20 at time 200 give 15 at time 150.
void RecalcProbeDischarge(float factor, int probe) {
    if (probe < 0 || probe >= kProbeCount) return;
    SALTMEAS& rec = g_SaltMeas;
    PROBE& pr = rec.probes[probe];
    float t = static_cast<float>(pr.stopTime - pr.startTime);
    if (t == 0.0f) t = 1.0f;
    const float slope = (pr.endBase - pr.startBase) / t;
    const float intercept = pr.startBase - static_cast<float>(pr.startTime) * slope;
    // Cleared before the early returns: a probe without a usable span ends with an integral of 0
    // but keeps its earlier meanConc and recalcQ.
    pr.integral = 0.0f;
    if (pr.startIndex > pr.stopIndex) pr.startIndex = 0;
    const std::uint32_t stored = StoredCount();
    if (!g_Samples || stored == 0) return;
    // Indices from a record file index only the stored samples; a live stop
    // keeps its own sample.
    const std::uint32_t last = pr.stopIndex < stored ? pr.stopIndex : stored - 1;
    if (pr.startIndex >= last) return;
    const SAMPLE* s = g_Samples;
    for (std::uint32_t i = pr.startIndex + 1; i <= last; ++i) {
        // The base is taken at the left sample and held across the step; the triangle term adds
        // the change in the reading alone.
        float b = static_cast<float>(s[i - 1].time) * slope + intercept;
        float dt = static_cast<float>(s[i].time - s[i - 1].time) / 10.0f;
        float c0 = s[i - 1].value[probe];
        float c1 = s[i].value[probe];
        float next = pr.integral + (c0 - b) / factor * dt + ((c1 - c0) / factor * dt) / 2.0f;
        if (std::isfinite(next)) pr.integral = next;
    }
    const float d = static_cast<float>(pr.stopTime - pr.startTime) / 10.0f;
    const float meanConc = pr.integral / d;
    const float q = rec.saltMass * 1000000.0f / meanConc / d;
    if (std::isfinite(meanConc) && std::isfinite(q)) {
        pr.meanConc = meanConc;
        pr.recalcQ = q;
    }
}

bool ReplayProbe(SaltUi& ui, int probe, bool recomputeStability, float* recalcQBefore) {
    if (probe < 0 || probe >= kProbeCount || !g_Samples) return false;
    SALTMEAS& rec = g_SaltMeas;
    PROBE& pr = rec.probes[probe];
    g_CurProbe = probe;
    g_ResultEdited = 1;
    g_SpikeCount = 0;
    pr.stepCount = 0;
    pr.integral = 0.0f;
    pr.startTime = 0;
    rec.inCloud[probe] = 0;
    s_EndCounting[probe] = false;
    g_PreCloudMax[probe] = g_PreCloudMin[probe] = 0.0f;
    // The replay takes its counts from the settings; its end window starts
    // from the settings' end count as a live run does.
    const Mode m{true,
                 CountAtUse(g_Settings.startCount),
                 CountAtUse(g_Settings.leadIn),
                 EndCountAtUse(g_Settings.endCount),
                 CountAtUse(g_Settings.runOut),
                 recomputeStability,
                 g_Settings.replayDelay <= 1};
    // InCloud replaces this at each new maximum, so the value left by an earlier run must not
    // carry over.
    rec.endCount = g_Settings.endCount;
    g_DeferredEndBase = -1;
    // AfterCloud notes the newest sample that qualifies, so one mean at the end stands for all the
    // sliding ones. A cancelled replay needs it too, or its end base would stay behind the samples
    // already run.
    auto takeDeferredEndBase = [&] {
        if (g_DeferredEndBase < 0) return;
        MeanBack(probe, static_cast<std::uint32_t>(g_DeferredEndBase), pr.stopIndex, RunOutOf(pr, m.runOut), pr.endBase);
        g_DeferredEndBase = -1;
    };
    for (std::uint32_t n = 0; n < g_SampleCount; ++n) {
        if (!ui.ReplayStep(n)) {
            takeDeferredEndBase();
            return false;
        }
        g_Processing = n;
        ProbeStep(ui, m, probe, n);
        g_Processing = -1;
        // The samples ran out inside the cloud, so the last one becomes the stop. Otherwise the
        // recalculation below would use the end counter as an index.
        if (n + 1 == g_SampleCount && rec.inCloud[probe] != 0) {
            pr.stopIndex = n;
            rec.inCloud[probe] = 0;
            s_EndCounting[probe] = false;
        }
        ui.ReplayShown(n);
    }
    takeDeferredEndBase();
    const float f = rec.salt.factor;
    if (recalcQBefore) *recalcQBefore = pr.recalcQ;
    RecalcProbeDischarge(f, probe);
    rec.version = 1;
    pr.maxSal = Conc(pr.maxValue, f);
    pr.startBaseSal = Conc(pr.startBase, f);
    return true;
}
