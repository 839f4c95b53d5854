#include "random_screen.hpp"

#include <cmath>

#include "random.hpp"

namespace rw {
namespace {

// Calls each(k, draw) for the samples k of the columns [first, end) in storage order
// with the k-th draw after seeding. Each stretch starts its own generator at its first
// draw by jumping ahead, so the draws are the single sequence's however the columns are
// cut and whichever thread runs them.
template <class Each>
void forEachDraw(std::uint32_t seed, int n, int first, int end, const Each& each) {
    const Each eachOf = each;  // its values as locals of this stretch
    RandomGenerator generator(seed);
    const std::size_t begin = std::size_t(first) * n, stop = std::size_t(end) * n;
    generator.discard(begin);
    for (std::size_t k = begin; k < stop; ++k) eachOf(k, generator.next());
}

struct RandomPhase {
    std::uint32_t seed;
    double spread;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        forEachDraw(seed, n, first, end, [samples = from, o = to, spread = spread](std::size_t k, int draw) {
            const double u = draw * kDrawToUnit;
            const double phi = (u - 0.5) * spread;
            const double c = std::cos(phi), s = std::sin(phi);
            const Complex v = samples[k];
            o[k] = Complex(v.real() * c - v.imag() * s, v.real() * s + v.imag() * c);
        });
    }
};

struct RandomIntensity {
    std::uint32_t seed;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        forEachDraw(seed, n, first, end, [samples = from, o = to](std::size_t k, int draw) {
            const double a = draw * kDrawToUnit;
            const Complex v = samples[k];
            o[k] = Complex(v.real() * a, v.imag() * a);
        });
    }
};

}  // namespace

SampleMapPtr randomPhaseMap(const FieldIn& in, std::uint32_t seed, long long maxPhase) {
    return sampleMap(in.n, 15.0, RandomPhase{seed, static_cast<double>(maxPhase)});
}

SampleMapPtr randomIntensityMap(const FieldIn& in, std::uint32_t seed) {
    return sampleMap(in.n, 1.0, RandomIntensity{seed});
}

void randomPhase(const FieldIn& in, std::uint32_t seed, long long maxPhase, FieldOut& out) {
    runSampleMap(in, *randomPhaseMap(in, seed, maxPhase), out);
}

void randomIntensity(const FieldIn& in, std::uint32_t seed, FieldOut& out) {
    runSampleMap(in, *randomIntensityMap(in, seed), out);
}

}  // namespace rw
