// Live cloud detection and integration per probe, the replay "Rechnen!" as a
// mode of the same steps, the stop actions of a cloud box and the probe
// recalculation on a straight base line.
#pragma once

#include "salt/SaltUi.h"
#include "salt/Sample.h"

#include <cstddef>
#include <cstdint>

// Working state of the measuring dialog, per channel.
extern float g_PreCloudMax[kChannelSlots];
extern float g_PreCloudMin[kChannelSlots];
extern float g_StartMean[kChannelSlots];
extern float g_EndRef[kChannelSlots];
extern std::uint32_t g_InvalidRun[kChannelSlots];
extern std::uint32_t g_SpikeCount;  // one counter for all probes
extern int g_HandTicked;
extern int g_CurProbe;  // selected probe: cloud-only view, marks, base line, corrections

// When the measuring dialog opens: no probe in its cloud, no held readings.
void ResetDetectionState();
// "Messen...": the record takes the salt at its saltIndex and the detection
// values from the settings (also as first values), version 1, the start time
// and g_StartTick; every probe not started.
void BeginMeasuringRun();

// One data line of the data phase: parse into the slot g_SampleCount, the
// data file (created when none is open and the link is active; else the
// hold of invalid readings and the line), the readout, the detection for
// the conductivity instruments, and the count advanced. Returns the parse
// result.
int LiveDataLine(SaltUi& ui, const char16_t* line, std::size_t len = SIZE_MAX);

// The pieces of LiveDataLine, for callers that need them apart.
void HoldInvalidReadings(std::uint32_t n);
void DetectSample(SaltUi& ui);  // every probe of sample g_SampleCount
void AdvanceSample();

// A cloud box ticked by hand (conductivity instruments; the box of probe 1
// with device types 2 and 3 records a level marker instead).
void HandTickCloudBox(int probe);
// The command of a cloud box that became unticked: by the end test, by the
// user, or by "Beenden".
void StopProbe(SaltUi& ui, int probe);
// End base over the run-out window behind the stop, then the recalculation.
void FinishProbeEndBase(int probe);
void RecalcProbeDischarge(float factor, int probe);

// "Rechnen!" over the stored samples for one probe. recomputeStability:
// the user let the automatic start stability be computed again. Returns
// false when the user cancelled between samples. recalcQBefore, when given,
// gets the probe's recalcQ just before the final recalculation (a stop on
// the way has recalculated it already).
bool ReplayProbe(SaltUi& ui, int probe, bool recomputeStability, float* recalcQBefore = nullptr);

// Settings values used as counts: a negative or zero value means 0 (and 1
// for the end count); the stored value is left as it is.
inline long CountAtUse(std::int32_t v) { return v > 0 ? v : 0; }
inline long EndCountAtUse(std::int32_t v) { return v > 0 ? v : 1; }
