#include "random_screen.hpp"

#include <cmath>
#include <type_traits>

#include "column_blocks.hpp"
#include "random.hpp"

namespace rw {
namespace {

// Calls each(k, draw) for every sample k in storage order with the k-th draw after
// seeding. Each block starts its own generator at its first draw by jumping ahead, so the
// draws are the single sequence's whichever thread runs a block. `each` holds its
// values, not references (it is copied into each block).
template <class Each>
void forEachDraw(std::size_t count, std::uint32_t seed, double costPerSample, Each&& each) {
    forEachSampleBlock(count, costPerSample, [&](std::size_t begin, std::size_t end) {
        const std::decay_t<Each> eachOf = each;  // its values as locals of this block
        RandomGenerator generator(seed);
        generator.discard(begin);
        for (std::size_t k = begin; k < end; ++k) eachOf(k, generator.next());
    });
}

}  // namespace

void randomPhase(const FieldIn& in, std::uint32_t seed, long long maxPhase, FieldOut& out) {
    const double spread = static_cast<double>(maxPhase);
    withSamples(in, [&](auto samples) {
        forEachDraw(sampleCount(in.n), seed, 15.0, [samples, o = out.samples, spread](std::size_t k, int draw) {
            const double u = draw * kDrawToUnit;
            const double phi = (u - 0.5) * spread;
            const double c = std::cos(phi), s = std::sin(phi);
            const Complex v = samples[k];
            o[k] = Complex(v.real() * c - v.imag() * s, v.real() * s + v.imag() * c);
        });
    });
}

void randomIntensity(const FieldIn& in, std::uint32_t seed, FieldOut& out) {
    withSamples(in, [&](auto samples) {
        forEachDraw(sampleCount(in.n), seed, 1.0, [samples, o = out.samples](std::size_t k, int draw) {
            const double a = draw * kDrawToUnit;
            const Complex v = samples[k];
            o[k] = Complex(v.real() * a, v.imag() * a);
        });
    });
}

}  // namespace rw
