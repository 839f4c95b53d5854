// Every threaded propagation routine gives bit-identical results at 1, 2, 3 and 7
// threads, on even and odd N, and reads a real field exactly as the same field held as
// complex samples with zero imaginary parts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "commands/elements/turbulence.hpp"
#include "commands/medium/steps.hpp"
#include "commands/elements/area_aperture.hpp"
#include "commands/propagation/angular_spectrum.hpp"
#include "commands/propagation/convolution_step.hpp"
#include "commands/propagation/direct_integration.hpp"
#include "commands/propagation/field_fft.hpp"
#include "commands/propagation/forvard.hpp"
#include "commands/propagation/lens_fresnel.hpp"
#include "commands/propagation/spherical.hpp"
#include "field_fixture.hpp"
#include "thread_count.hpp"

namespace {

using rw::Complex;
using rw::FieldIn;
using rw::FieldOut;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

// A routine under test: fills `out` (with out.n = outN) from `in`.
struct Case {
    std::string name;
    // Grid size of the output for an input of size n. runCase allocates the output from it before
    // calling run, so it has to agree with the grid the routine writes: 151 for "RWForward new
    // grid", n itself for the others.
    std::function<int(int n)> outN;
    std::function<void(const FieldIn&, FieldOut&)> run;
};

int same(int n) { return n; }

// Built once, on the first call, and shared by both parameterised tests, so a routine added here
// is put through the thread comparison and the real-field comparison alike.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"RWForvard z > 0", same, [](const FieldIn& in, FieldOut& out) { rw::forvard(0.3, in, out); }},
        {"RWForvard z < 0", same, [](const FieldIn& in, FieldOut& out) { rw::forvard(-0.2, in, out); }},
        {"RWLensForvard before the focus", same,
         [](const FieldIn& in, FieldOut& out) { rw::lensForvard(1.0, 0.4, in, out); }},
        {"RWLensForvard beyond the focus", same,
         [](const FieldIn& in, FieldOut& out) { rw::lensForvard(1.0, 2.5, in, out); }},
        {"RWFieldFFT forward", same, [](const FieldIn& in, FieldOut& out) { rw::fieldFFT(1, in, out); }},
        {"RWFieldFFT back to samples", same,
         [](const FieldIn& in, FieldOut& out) {
             // The backward transform starts from the spectral domain, so the input must be marked
             // with fftCount 1. The mark goes on a copy of the view, since `in` is const and the
             // other cases read it as spatial.
             FieldIn spectral = in;
             spectral.params.fftCount = 1;
             rw::fieldFFT(-1, spectral, out);
         }},
        {"RWFresnel", same, [](const FieldIn& in, FieldOut& out) { rw::convolutionStep(in, 0.5, out); }},
        {"RWLensFresnel", same, [](const FieldIn& in, FieldOut& out) { rw::lensFresnel(2.0, 0.5, in, out); }},
        {"RWForward equal grid", same,
         [](const FieldIn& in, FieldOut& out) { rw::propagateDirect(in, 0.5, in.params.size, out); }},
        {"RWForward new grid", [](int) { return 151; },
         [](const FieldIn& in, FieldOut& out) { rw::propagateDirect(in, 0.5, 0.007, out); }},
        {"RWSteps", same,
         [](const FieldIn& in, FieldOut& out) {
             std::vector<Complex> index(rw::sampleCount(in.n));
             // A weak index pattern with some absorption-like imaginary part: the real part
             // repeats 1.0000 to 1.0006 every 7 samples. Neither 512 nor 383 is a multiple of 7,
             // so the pattern shifts from one run of N samples to the next.
             for (std::size_t k = 0; k < index.size(); ++k) index[k] = Complex(1.0 + 1e-4 * double(k % 7), -1e-3);
             rw::propagateSteps(0.002, 3, rw::SampleSource(index.data()), in, out);
         }},
        {"RWAngularSpectrum", same, [](const FieldIn& in, FieldOut& out) { rw::angularSpectrum(2e-4, in, out); }},
        {"RWCircApertureArea", same,
         [](const FieldIn& in, FieldOut& out) { rw::circularApertureByArea(in, 0.003, 1e-4, -2e-4, out); }},
        {"RWTurbulence", same,
         [](const FieldIn& in, FieldOut& out) { rw::turbulence(in, {2e-4, 0.005, 2e-5}, 9, out); }},
    };
    return table;
}

OwnedField randomField(int n, unsigned seed) {
    OwnedField f(n, 0.01, 1e-6);
    std::mt19937 gen(seed);
    std::normal_distribution<double> g;
    // The braces fix the order of the two draws, real part first; as arguments of a function call
    // they could be drawn in either order.
    for (Complex& v : f.samples) v = {g(gen), g(gen)};
    return f;
}

// Each call gets an output of its own, so no result can lean on what an earlier run left behind.
// Only the samples are returned; the output's parameters are not compared.
std::vector<Complex> runCase(const Case& c, const FieldIn& in) {
    OwnedOutput out(c.outN(in.n), rw::copiedParams(in.params));
    c.run(in, out.view);
    return out.samples;
}

class ThreadedRoutine : public ::testing::TestWithParam<int> {};

TEST_P(ThreadedRoutine, SameBitsAtEveryThreadCount) {
    const int n = GetParam();
    const OwnedField field = randomField(n, unsigned(n));
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name + ", N = " + std::to_string(n));
        // The whole case runs again at each thread count, from the same const field into a new
        // output.
        rw::test::expectIdenticalAtEveryThreadCount([&] { return runCase(c, field.in()); });
    }
}

TEST_P(ThreadedRoutine, RealFieldReadAsItIs) {
    const int n = GetParam();
    OwnedField widened = randomField(n, unsigned(n) + 1);
    std::vector<double> real(widened.samples.size());
    for (std::size_t k = 0; k < real.size(); ++k) {
        // The real part is saved before the sample is overwritten, so both buffers hold the same
        // doubles and differ only in the stored zeros.
        real[k] = widened.samples[k].real();
        widened.samples[k] = Complex(real[k], 0.0);
    }
    FieldIn asStored = widened.in();
    // The view keeps the parameters of `widened` and only its sample source is swapped. It points
    // into `real`, which must therefore outlive it.
    asStored.samples = nullptr;
    asStored.realSamples = real.data();
    // Both runs share this one thread count, so a difference can come only from how the samples
    // are read.
    const rw::test::ScopedThreads threads(3);
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name + ", N = " + std::to_string(n));
        const std::vector<Complex> fromReal = runCase(c, asStored), fromComplex = runCase(c, widened.in());
        // A fatal check, because memcmp below reads fromReal.size() samples from both buffers.
        ASSERT_EQ(fromReal.size(), fromComplex.size());
        // Comparing bytes also tells +0 from -0, which == would take as equal.
        EXPECT_EQ(0, std::memcmp(fromReal.data(), fromComplex.data(), fromReal.size() * sizeof(Complex)));
    }
}

// Large enough that every routine takes threads; one even, one odd.
INSTANTIATE_TEST_SUITE_P(EvenAndOdd, ThreadedRoutine, ::testing::Values(512, 383));

}  // namespace

namespace {

// RWSteps reads a real index array as it is: the same bits as the index given as complex
// values with zero imaginary parts, at several thread counts.
TEST(ThreadedSteps, RealIndexReadAsItIs) {
    for (int n : {256, 129}) {
        const OwnedField field = randomField(n, 5);
        std::vector<double> real(rw::sampleCount(n));
        std::vector<Complex> complex(real.size());
        for (std::size_t k = 0; k < real.size(); ++k) {
            // Steps through all 13 values from 1.00 to 1.12, since 7 and 13 share no factor: k = 1
            // gives 1.07, k = 2 gives 1.01.
            real[k] = 1.0 + 0.01 * double((k * 7) % 13);
            complex[k] = Complex(real[k], 0.0);
        }
        for (int threads : {1, 3}) {
            const rw::test::ScopedThreads scope(threads);
            for (long long steps : {1LL, 4LL}) {
                OwnedOutput fromReal(field.in()), fromComplex(field.in());
                // The field is the same complex one in both calls; only the storage of the index
                // differs.
                rw::propagateSteps(0.003, steps, rw::SampleSource::ofReal(real.data()), field.in(), fromReal.view);
                rw::propagateSteps(0.003, steps, rw::SampleSource(complex.data()), field.in(), fromComplex.view);
                EXPECT_EQ(0, std::memcmp(fromReal.samples.data(), fromComplex.samples.data(),
                                         fromReal.samples.size() * sizeof(Complex)))
                    << "N = " << n << ", " << steps << " steps, " << threads << " threads";
            }
        }
    }
}

}  // namespace
