#pragma once

#include <cstdint>

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

// A draw d of the generator mapped to [0, 1] as d / 32767, both ends reachable.
inline constexpr double kDrawToUnit = 3.051850947599719e-05;

// Both screens seed the generator afresh and draw once per sample in storage order
// (column by column, rows within a column), so a seed always gives the same screen.

// Adds a phase uniform in [-maxPhase/2, maxPhase/2] to every sample.
void randomPhase(const FieldIn& in, std::uint32_t seed, long long maxPhase, FieldOut& out);

// Scales every sample by a factor uniform in [0, 1].
void randomIntensity(const FieldIn& in, std::uint32_t seed, FieldOut& out);

// The two as elements (sample_map.hpp), for a command or a fused run of elements.
SampleMapPtr randomPhaseMap(const FieldIn& in, std::uint32_t seed, long long maxPhase);
SampleMapPtr randomIntensityMap(const FieldIn& in, std::uint32_t seed);

}  // namespace rw
