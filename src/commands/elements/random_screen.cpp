/*
 * Multiplies a field by seeded random numbers, one draw per sample in storage order: randomPhase
 * rotates each sample by a random angle, and randomIntensity scales both of its parts by one
 * random factor. Each call starts its own generator from the seed, so the same seed and grid
 * repeat the same screen.
 */
#include "random_screen.hpp"

#include <cmath>

#include "random.hpp"

namespace rw {

void randomPhase(const FieldIn& in, std::uint32_t seed, long long maxPhase, FieldOut& out) {
    RandomGenerator generator(seed);
    const double spread = static_cast<double>(maxPhase);
    const std::size_t count = sampleCount(in.n);
    for (std::size_t k = 0; k < count; ++k) {
        const double u = generator.next() * kDrawToUnit;
        // Centres the draw on zero: with maxPhase 2, a u of 0.75 gives a phase of 0.5.
        const double phi = (u - 0.5) * spread;
        const double c = std::cos(phi), s = std::sin(phi);
        const Complex v = in.samples[k];
        out.samples[k] = Complex(v.real() * c - v.imag() * s, v.real() * s + v.imag() * c);
    }
}

void randomIntensity(const FieldIn& in, std::uint32_t seed, FieldOut& out) {
    RandomGenerator generator(seed);
    const std::size_t count = sampleCount(in.n);
    for (std::size_t k = 0; k < count; ++k) {
        const double a = generator.next() * kDrawToUnit;
        out.samples[k] = Complex(in.samples[k].real() * a, in.samples[k].imag() * a);
    }
}

}  // namespace rw
