// The routines of the element, read-out and multilayer commands on the two kinds of input
// field (complex samples, or real samples read in place) and on every thread count:
// a real field must give exactly, bit for bit, what the same field held as complex with
// zero imaginary parts gives, and every thread count exactly what one thread gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "commands/elements/gain_sheet.hpp"
#include "commands/elements/gauss_hermite.hpp"
#include "commands/elements/hard_edge.hpp"
#include "commands/elements/interpol.hpp"
#include "commands/elements/random_screen.hpp"
#include "commands/elements/smooth_amplitude.hpp"
#include "commands/elements/thin_phase.hpp"
#include "commands/elements/zernike.hpp"
#include "commands/multilayer/multilayer.hpp"
#include "commands/readout/beam_mix.hpp"
#include "commands/readout/intensity.hpp"
#include "commands/readout/normal.hpp"
#include "commands/readout/phase.hpp"
#include "commands/readout/polarizer.hpp"
#include "commands/readout/profile.hpp"
#include "commands/readout/strehl.hpp"
#include "field_fixture.hpp"
#include "random.hpp"
#include "thread_count.hpp"

using rw::Complex;
using rw::FieldIn;
using rw::FieldOut;
using rw::test::OwnedField;
using rw::test::OwnedOutput;
using rw::test::OwnedRealField;

namespace {

// Everything a routine produced, as doubles: output samples, parameters, returned values.
using Result = std::vector<double>;

// shapeOf only sizes the output; the routine reads its input through what the run callback
// captured. Real and imaginary parts alternate and five parameters follow, so N = 8 gives 2 * 64 +
// 5 = 133 values.
Result fieldResult(const FieldIn& shapeOf, const std::function<void(FieldOut&)>& run) {
    OwnedOutput out(shapeOf);
    run(out.view);
    Result r;
    for (const Complex& v : out.samples) {
        r.push_back(v.real());
        r.push_back(v.imag());
    }
    // Taken from the output view after the run, so that parameters the routine writes are compared
    // along with the samples.
    const rw::GridParams& p = out.view.params;
    for (double v : {p.size, p.lambda, double(p.n), p.curvature, p.fftCount}) r.push_back(v);
    return r;
}

// For routines that write one double per sample: the result vector itself is the output buffer,
// with no parameters appended.
Result realResult(const FieldIn& shapeOf, const std::function<void(double*)>& run) {
    Result r(rw::sampleCount(shapeOf.n));
    run(r.data());
    return r;
}

// One entry of the table that both field tests walk. Each run takes two fields so that all entries
// share a signature; those with twoFields false ignore the second, and mixing real and complex
// inputs is tried only where it is true.
struct Case {
    const char* name;
    bool twoFields;
    std::function<Result(const FieldIn& a, const FieldIn& b)> run;
    bool threaded = true;  // false: its sums run in storage order on one thread
};

// All calls share one static vector, so the returned reference holds the values for n only until a
// call with another size. The values swing between -0.5 and 1.5, hence negative ones occur as
// well.
const std::vector<double>& profileFor(int n) {
    static std::vector<double> profile;
    profile.resize(rw::sampleCount(n));
    for (std::size_t k = 0; k < profile.size(); ++k) profile[k] = 0.5 + std::sin(0.7 * k);
    return profile;
}

// Builds the table afresh at each call, with fixed arguments, so that two runs of an entry differ
// only in the kind of input or the thread count. An entry that calls several routines joins their
// results end to end, and one comparison covers them all.
std::vector<Case> cases() {
    using rw::SmoothElement;
    using rw::SmoothKind;
    using rw::SmoothShape;
    // Static storage lets the applyStack entry name these arrays without capturing them; its
    // lambda runs after this function has returned, when ordinary locals would be gone.
    static const Complex layerIndex[] = {{1.38, 0.0}, {2.3, 0.01}};
    static const double thickness[] = {0.1e-6, 0.07e-6};
    // The entry that uses this helper captures it by value for the same reason: a reference would
    // dangle once the table is returned.
    const auto smooth = [](SmoothShape shape, SmoothKind kind) {
        SmoothElement e{shape, kind};
        e.w = 0.002;
        e.power = 3;
        e.xShift = 0.0003;
        e.yShift = -0.0002;
        e.centre = 0.7;
        return e;
    };
    return {
        {"beamMix", true, [](const FieldIn& a, const FieldIn& b) {
             return fieldResult(a, [&](FieldOut& o) { rw::beamMix(a, b, o); });
         }},
        {"polarizer", true, [](const FieldIn& a, const FieldIn& b) {
             return fieldResult(a, [&](FieldOut& o) { rw::polarizer(0.3, a, b, o); });
         }},
        {"intensity, no scaling", false, [](const FieldIn& a, const FieldIn&) {
             return realResult(a, [&](double* o) { rw::intensity(a, rw::IntensityScale::None, o); });
         }},
        {"intensity to 255", false, [](const FieldIn& a, const FieldIn&) {
             return realResult(a, [&](double* o) { rw::intensity(a, rw::IntensityScale::To255, o); });
         }},
        {"phase", false, [](const FieldIn& a, const FieldIn&) {
             return realResult(a, [&](double* o) { rw::phase(a, o); });
         }},
        {"normalizeField", false, [](const FieldIn& a, const FieldIn&) {
             double power = 0;
             // The returned power goes behind the samples and parameters, so a difference in it
             // alone is still found.
             Result r = fieldResult(a, [&](FieldOut& o) { power = rw::normalizeField(a, o); });
             r.push_back(power);
             return r;
         }},
        {"strehlRatio", false, [](const FieldIn& a, const FieldIn&) {
             // The trailing false keeps this entry out of the thread-count test; the comparison of
             // real with complex input still runs it.
             return Result{rw::strehlRatio(a)};
         }, false},
        {"profiles", false, [](const FieldIn& a, const FieldIn&) {
             Result all;
             for (rw::ProfileEffect e : {rw::ProfileEffect::SubstitutePhase, rw::ProfileEffect::MultiplyPhase,
                                         rw::ProfileEffect::SubstituteIntensity,
                                         rw::ProfileEffect::MultiplyIntensity}) {
                 const Result r = fieldResult(
                     a, [&](FieldOut& o) { rw::applyProfile(e, a, profileFor(a.n).data(), o); });
                 // The position tells which effect differed: at N = 8 each takes 133 values, so
                 // index 300 is in the third block, which starts at 266, and 300 - 266 = 34 is the
                 // real part of sample 17.
                 all.insert(all.end(), r.begin(), r.end());
             }
             return all;
         }},
        {"gainSheet", false, [](const FieldIn& a, const FieldIn&) {
             return fieldResult(a, [&](FieldOut& o) { rw::gainSheet(a, 0.8, 2.0, 0.4, o); });
         }},
        {"hard edges", false, [](const FieldIn& a, const FieldIn&) {
             Result all = fieldResult(a, [&](FieldOut& o) {
                 rw::circularElement(a, 0.003, 0.0004, 0.0, rw::Opening::Inside, o);
             });
             const Result r = fieldResult(a, [&](FieldOut& o) {
                 rw::rectangularElement(a, 0.004, 0.002, 0.0, 0.0003, 20.0, rw::Opening::Outside, o);
             });
             all.insert(all.end(), r.begin(), r.end());
             return all;
         }},
        {"smooth elements", false, [smooth](const FieldIn& a, const FieldIn&) {
             Result all;
             // Two shapes times two kinds give four results, and the attenuation below adds a
             // fifth.
             for (SmoothShape shape : {SmoothShape::Gauss, SmoothShape::SuperGauss})
                 for (SmoothKind kind : {SmoothKind::Aperture, SmoothKind::Screen}) {
                     const Result r = fieldResult(
                         a, [&](FieldOut& o) { rw::smoothElement(a, smooth(shape, kind), o); });
                     all.insert(all.end(), r.begin(), r.end());
                 }
             const Result r = fieldResult(a, [&](FieldOut& o) { rw::attenuate(a, 0.3, o); });
             all.insert(all.end(), r.begin(), r.end());
             return all;
         }},
        {"lens, tilt, axicon", false, [](const FieldIn& a, const FieldIn&) {
             Result all = fieldResult(a, [&](FieldOut& o) { rw::lens(a, 0.7, 0.0002, -0.0001, o); });
             Result r = fieldResult(a, [&](FieldOut& o) { rw::tilt(a, 1e-4, -3e-4, o); });
             all.insert(all.end(), r.begin(), r.end());
             r = fieldResult(a, [&](FieldOut& o) { rw::axicon(a, 3.0, 1.5, 0.0001, 0.0, o); });
             all.insert(all.end(), r.begin(), r.end());
             return all;
         }},
        {"zernike", false, [](const FieldIn& a, const FieldIn&) {
             Result all = fieldResult(a, [&](FieldOut& o) { rw::zernike(a, 4, 2, 0.004, 1.3, o); });
             const Result r = fieldResult(a, [&](FieldOut& o) { rw::zernike(a, 23, -1, 0.004, 0.2, o); });
             all.insert(all.end(), r.begin(), r.end());
             return all;
         }},
        {"random screens", false, [](const FieldIn& a, const FieldIn&) {
             Result all = fieldResult(a, [&](FieldOut& o) { rw::randomPhase(a, 7, 3, o); });
             const Result r = fieldResult(a, [&](FieldOut& o) { rw::randomIntensity(a, 4294967295u, o); });
             all.insert(all.end(), r.begin(), r.end());
             return all;
         }},
        {"interpolate", false, [](const FieldIn& a, const FieldIn&) {
             // The same geometry serves two runs: the first leaves the angle as constructed, the
             // second sets it to 17 and keeps the new size, shift and magnification.
             rw::InterpolGeometry g;
             g.newSize = a.params.size * 0.8;
             g.xShift = 0.0002;
             g.magnification = 1.3;
             Result all = fieldResult(a, [&](FieldOut& o) { rw::interpolate(a, g, o); });
             g.angleDegrees = 17;
             const Result r = fieldResult(a, [&](FieldOut& o) { rw::interpolate(a, g, o); });
             all.insert(all.end(), r.begin(), r.end());
             return all;
         }},
        {"applyStack", false, [](const FieldIn& a, const FieldIn&) {
             rw::LayerStack stack;
             stack.substrateIndex = {1.5, 0.0};
             stack.layerIndex = layerIndex;
             stack.thickness = thickness;
             // Must match the length of the two static arrays, which hold two entries each.
             stack.layers = 2;
             stack.angle = 0.2;
             return fieldResult(a, [&](FieldOut& o) {
                 rw::applyStack(rw::StackCoefficient::Transmission, 1, stack, a, o);
             });
         }},
        {"gaussHermite", false, [](const FieldIn& a, const FieldIn&) {
             // Only the parameters of the field are passed, not its samples, so for this entry the
             // thread-count comparison is the telling one.
             return fieldResult(a, [&](FieldOut& o) { rw::gaussHermite(a.params, 3, 2, 1.5, 0.002, o); });
         }},
    };
}

// Real parts of varied signs and sizes, with zeros of both signs, NaN and infinities at
// fixed places; imaginary parts 0 (the complex twin of a real field).
OwnedField realValuedField(int n, double phase) {
    OwnedField f(n);
    const double specials[] = {0.0, -0.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    for (std::size_t k = 0; k < f.samples.size(); ++k)
        f.samples[k] = Complex(std::cos(0.37 * k + phase) * (1 + k % 5), 0.0);
    // Steps of 11 pick the specials in order, because 11 leaves 1 when divided by 5: samples 0,
    // 11, 22, 33 and 44 get 0.0, -0.0, NaN, infinity and minus infinity. Even N = 8, with 64
    // samples, holds all five. The places do not depend on phase, so two fields of one size have
    // them at the same samples.
    for (std::size_t k = 0; k < f.samples.size(); k += 11) f.samples[k] = Complex(specials[k % 5], 0.0);
    return f;
}

// Complex samples of varied moduli and phases.
OwnedField complexField(int n, double phase) {
    OwnedField f(n);
    // Moduli run from 0.5 to 1.496 and then repeat after 997 samples, so no sample is zero.
    for (std::size_t k = 0; k < f.samples.size(); ++k)
        f.samples[k] = std::polar(0.5 + 0.001 * (k % 997), 0.37 * k + phase);
    return f;
}

// Index of the first element whose bits differ, or -1. Any NaN equals any NaN: which
// operand's payload a product of two NaNs carries is the compiler's choice of operand
// order, not a property of the result.
long firstDifference(const Result& a, const Result& b) {
    // Unequal lengths count as a difference at index 0, since -1 would read as a match.
    if (a.size() != b.size()) return 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (std::isnan(a[k]) && std::isnan(b[k])) continue;
        // Comparing bytes tells 0.0 from -0.0, which == would call equal.
        if (std::memcmp(&a[k], &b[k], sizeof(double)) != 0) return long(k);
    }
    return -1;
}

}  // namespace

TEST(RealFields, ReadInPlaceGiveExactlyTheComplexResult) {
    for (int n : {8, 9, 64}) {
        const OwnedField a = realValuedField(n, 0.0), b = realValuedField(n, 1.1);
        // The real fields are made from the complex ones, so both kinds hold the same real parts.
        const OwnedRealField ra(a), rb(b);
        for (const Case& c : cases()) {
            SCOPED_TRACE(std::string(c.name) + ", N = " + std::to_string(n));
            // Both inputs complex: the one result that the runs with real input below are held to.
            const Result reference = c.run(a.in(), b.in());
            EXPECT_EQ(firstDifference(c.run(ra.in(), rb.in()), reference), -1) << "both real";
            if (c.twoFields) {
                EXPECT_EQ(firstDifference(c.run(ra.in(), b.in()), reference), -1) << "first real";
                EXPECT_EQ(firstDifference(c.run(a.in(), rb.in()), reference), -1) << "second real";
            }
        }
    }
}

// The sizes of the thread-count test (tests/alloc runs it again on the odd one alone).
#ifndef RW_THREAD_TEST_SIZES
#define RW_THREAD_TEST_SIZES 1024, 1025
#endif

TEST(Threads, EveryThreadCountGivesTheOneThreadResult) {
    // Large enough that the cheapest loops are split too; an odd N leaves a short block.
    for (int n : {RW_THREAD_TEST_SIZES}) {
        const OwnedField a = complexField(n, 0.0), b = complexField(n, 0.4);
        const OwnedRealField ra(realValuedField(n, 0.2));
        for (const Case& c : cases()) {
            if (!c.threaded) continue;
            SCOPED_TRACE(std::string(c.name) + ", N = " + std::to_string(n));
            rw::test::expectIdenticalAtEveryThreadCount([&] { return c.run(a.in(), b.in()); });
            // The real field is passed as both inputs, so the two-field routines are also run with
            // their inputs sharing the same samples.
            rw::test::expectIdenticalAtEveryThreadCount([&] { return c.run(ra.in(), ra.in()); });
        }
    }
}

TEST(RandomGenerator, JumpAheadLandsOnTheSequence) {
    // The seeds include both ends of the 32-bit range.
    for (std::uint32_t seed : {0u, 1u, 4294967295u}) {
        rw::RandomGenerator sequential(seed);
        std::uint64_t drawn = 0;
        // The skips must not decrease: the sequential generator only moves forward, and drawn
        // carries over from one skip to the next. Going from 3 to 1000, for example, takes 997
        // further draws.
        for (std::uint64_t skip : {0ull, 1ull, 2ull, 3ull, 1000ull, 65537ull, 1234567ull}) {
            while (drawn < skip) {
                sequential.next();
                ++drawn;
            }
            rw::RandomGenerator jumped(seed);
            jumped.discard(skip);
            // The comparison draws from a copy. Taking three numbers from the sequential generator
            // itself would put it three ahead of drawn, and every later skip would be compared at
            // the wrong place.
            rw::RandomGenerator copy = sequential;
            for (int k = 0; k < 3; ++k) EXPECT_EQ(jumped.next(), copy.next()) << seed << " " << skip;
        }
    }
}

TEST(RandomScreens, DrawsFollowOneSequenceAcrossBlocks) {
    // 200 x 200 samples span two blocks of draws: sample k still gets the k-th draw.
    const OwnedField f(200);
    // One generator with the same seed, stepped once per sample in storage order, gives the
    // expected values. A block that started at the wrong draw would shift all of its samples, so
    // the check stops at the first mismatch.
    OwnedOutput out(f.in());
    rw::randomIntensity(f.in(), 12345, out.view);
    rw::RandomGenerator sequential(12345);
    for (std::size_t k = 0; k < f.samples.size(); ++k)
        ASSERT_EQ(out.samples[k].real(), sequential.next() * rw::kDrawToUnit) << "sample " << k;
}
