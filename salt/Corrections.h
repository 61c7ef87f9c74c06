// The record side of the corrections made in the measuring dialog: a new
// start or stop point, the bases and the maximum that follow from it, the
// first values that "Original" keeps and restores, and the detection values
// taken from the settings.
#pragma once

#include "salt/SaltMeas.h"
#include "salt/Sample.h"
#include "stations/Settings.h"

#include <cstdint>

// The sample store as the corrections read it: an index past the end reads
// the last sample, a channel outside the slots the nearest slot, and an
// empty store reads 0.
struct SampleReader {
    const SAMPLE* samples = nullptr;
    std::uint32_t count = 0;

    float ValueAt(std::uint32_t i, int channel) const;
    std::uint32_t TimeAt(std::uint32_t i) const;
};
// The measuring dialog's store.
inline SampleReader StoredSamples() { return {g_Samples, g_SampleCount}; }

// Start before stop, both inside a store whose last index is last.
void KeepStopAfterStart(PROBE& pr, std::uint32_t last);
void KeepStartBeforeStop(PROBE& pr);

// A click at sample i asked for a new end point (askedEnd) or start point,
// answered yes or no. Yes to the end question and no to the start question
// move the stop, the other answers the start; start and stop stay in order
// and inside the store, and both times follow their samples. An empty store
// changes nothing.
void PlaceStartOrStop(PROBE& pr, const SampleReader& store, std::uint32_t i, bool askedEnd, bool yes);

// Both bases from probe p's values at the start and the stop sample.
void BasesFromPoints(PROBE& pr, const SampleReader& store, int p, float factor);

// The maximum between start and stop again: the stop sample's value, raised
// by every strictly greater value from the start up to the sample before the
// stop, whose index then becomes maxIndex (which stays when none raises it).
void FindMaximum(PROBE& pr, const SampleReader& store, int p, float factor);

// "Original": the record and its selected probe back to the values kept as
// first measured; or the present values kept as the first ones, with
// q := recalcQ for every probe and both means taken again.
void RestoreFirstValues(SALTMEAS& m, int probe);
void KeepAsFirstValues(SALTMEAS& m, int probe);

// The six detection values, startStability to runOut, from the settings.
void TakeDetectionValues(SALTMEAS& m, const SETTINGS& s);
