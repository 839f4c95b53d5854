#pragma once

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

// Largest mode order: beyond it the Hermite polynomial exceeds the range of a double at
// every argument, so the mode could only be non-finite.
inline constexpr long long kMaxHermiteOrder = 269;

// Physicists' Hermite polynomial H_order(u) by its recurrence; 1 for order <= 0.
double hermite(int order, double u);

// Refuses orders beyond kMaxHermiteOrder and a zero waist (a mode of zero width).
void checkGaussHermiteArguments(long long n, long long m, double w0);

// Replaces the samples by A H_n(sqrt2 y / w0) H_m(sqrt2 x / w0) exp(-(x^2 + y^2) / w0^2),
// centred on the grid: n goes with the rows (y), m with the columns (x). Only the grid
// of `grid` is used, not its samples.
void gaussHermite(const GridParams& grid, int n, int m, double amplitude, double w0,
                  FieldOut& out);

// The same as an element (sample_map.hpp) on grid.n samples: it writes the mode and reads
// no sample, so it may start a fused run of elements.
SampleMapPtr gaussHermiteMap(const GridParams& grid, int n, int m, double amplitude, double w0);

}  // namespace rw
