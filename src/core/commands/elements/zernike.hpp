#pragma once

#include "field.hpp"
#include "sample_map.hpp"

namespace rw {

// Largest radial order: (n - s)! overflows a double beyond 170!.
inline constexpr long long kMaxZernikeOrder = 170;

// Refuses orders that name no Zernike term (n < 0; m not one of n, n - 2, ..., -n) and
// radial orders beyond kMaxZernikeOrder.
void checkZernikeOrders(long long n, long long m);

// Multiplies every sample by exp(i A Z), Z the Zernike polynomial of orders n, m at the
// sample's position in units of the radius R, centred on the grid and not cut off at R.
void zernike(const FieldIn& in, int n, int m, double radius, double amplitude, FieldOut& out);

// The same as an element (sample_map.hpp), for a command or a fused run of elements.
SampleMapPtr zernikeMap(const FieldIn& in, int n, int m, double radius, double amplitude);

}  // namespace rw
