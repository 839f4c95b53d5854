// The sampling advisor against independent truth: the errors RWFresnel's and RWForward's
// routines really make on small Gaussian beams (against the closed form), where a tilted
// or off-centre beam goes
// (its centroid moves by lambda z f0), the focus of a beam with a lens phase, the error
// RWForward's spacing makes (the closed-form Gaussian beam at z against z (1 - 1/N)^2),
// RWFresnel's cut-kernel light (its stationary-phase size), the beyond-band power of a
// hard-edged square (from the sinc^2 spectrum), and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commands/advice/sampling.hpp"
#include "commands/propagation/convolution_step.hpp"
#include "commands/propagation/direct_integration.hpp"
#include "error.hpp"
#include "field_fixture.hpp"
#include "thread_count.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

const double kPi = std::acos(-1.0);
constexpr double kSize = 0.01, kLambda = 1e-6;

double criticalDistance(int n) { return kSize * kSize / (n * kLambda); }

// The advice with its verdicts and reasons on the whole complex field (the field errors
// are what these tests compute).
rw::SamplingReport fieldAdvice(double z, const rw::FieldIn& in) {
    rw::SamplingOptions options;
    options.judgeField = true;
    return rw::adviseSampling(z, in, options);
}

// exp(-((x - x0)^2 + y^2)/w^2) with a tilt exp(2 pi i f0 x) and a lens phase of focal
// length f (0: none).
OwnedField beam(int n, double w, double x0 = 0, double f0 = 0, double f = 0, double size = kSize) {
    OwnedField field(n, size, kLambda);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r) {
            const double x = rw::sampleCoordinate(c, n, size), y = rw::sampleCoordinate(r, n, size);
            double phase = 2 * kPi * f0 * x;
            if (f != 0) phase -= kPi * (x * x + y * y) / (kLambda * f);
            field.at(r, c) = std::polar(std::exp(-((x - x0) * (x - x0) + y * y) / (w * w)), phase);
        }
    return field;
}

// The closed-form Gaussian beam exp(-r^2/w^2) after z, without the constant phase.
Complex gaussianAfter(double z, double w, double x, double y) {
    const Complex q0(0, -kPi * w * w / kLambda);
    return q0 / (q0 + z) * std::exp(Complex(0, kPi) * (x * x + y * y) / (kLambda * (q0 + z)));
}

}  // namespace

TEST(Sampling, GridNumbers) {
    const OwnedField f = beam(64, kSize / 8);
    const rw::SamplingReport s = fieldAdvice(0.3, f.in());
    EXPECT_DOUBLE_EQ(s.spacing, kSize / 64);
    EXPECT_NEAR(s.criticalDistance, kSize * kSize / (64 * kLambda), 1e-15);
    EXPECT_EQ(s.suggestedN, 64);
    EXPECT_EQ(s.suggestedSize, kSize);
}

TEST(Sampling, LightMovesWithItsSpatialFrequency) {
    // A beam at x0 with tilt f0 has its centroid at x0 + lambda z f0 after z: it leaves
    // the grid exactly when that, plus its own width, passes the edge.
    const int n = 128;
    const double w = kSize / 16, f0 = 3000;  // a beam of 8 cells, tilted to half the band edge
    struct Case {
        double x0, shift;  // start and sideways travel lambda z f0, in grid sizes
        bool leaves;
    };
    const Case cases[] = {{0, 0.1, false}, {0, 0.45, true}, {0.3, -0.5, false},
                          {0.3, 0.15, true}, {-0.3, 0.55, false}, {-0.3, -0.15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        SCOPED_TRACE(c.shift);
        const double z = c.shift * kSize / (kLambda * f0);
        const rw::SamplingReport s = fieldAdvice(z, beam(n, w, c.x0 * kSize, f0).in());
        EXPECT_EQ(s.leavesGrid, c.leaves);
        EXPECT_EQ(s.forvard.ok, !c.leaves);
        // 99.9% of a Gaussian's power lies within 1.645 w(z) of its centre on each axis;
        // the prediction bounds it from above, by at most the sum of its two parts.
        const double centre = std::fabs(c.x0 + c.shift) * kSize;
        const double zR = kPi * w * w / kLambda;
        const double half = 1.645 * w * std::sqrt(1 + (z / zR) * (z / zR));
        EXPECT_GE(s.predictedExtent, centre + 0.95 * half);
        EXPECT_LE(s.predictedExtent, centre + 1.5 * half);
    }
}

TEST(Sampling, FindsTheFocusOfALensPhase) {
    const int n = 128;
    for (double f : {0.8, 3.0, -2.0}) {
        SCOPED_TRACE(f);
        const rw::SamplingReport s = fieldAdvice(0.1, beam(n, kSize / 8, 0.001, 0, f).in());
        EXPECT_NEAR(s.focusDistance, f, 1e-3 * std::fabs(f));
    }
    // Beyond a focus the light that converged spreads again; before it, it shrinks.
    const OwnedField focusing = beam(n, kSize / 8, 0, 0, 0.8);
    EXPECT_LT(fieldAdvice(0.7, focusing.in()).predictedExtent,
              0.5 * fieldAdvice(0.7, focusing.in()).extent);
    EXPECT_FALSE(fieldAdvice(0.7, focusing.in()).leavesGrid);
    EXPECT_EQ(fieldAdvice(0, beam(n, kSize / 8).in()).focusDistance, INFINITY);
}

TEST(Sampling, ForwardErrorIsTheShorterDistanceOfItsSpacing) {
    // A well-resolved beam far beyond the critical distance: the cell effects vanish and
    // the error is the beam at z against the beam at z (1 - 1/N)^2, in closed form.
    const int n = 128;
    const double w = kSize / 6;
    for (double zr : {2.0, 6.0}) {
        SCOPED_TRACE(zr);
        const double z = zr * criticalDistance(n), shorter = z * (n - 1.0) * (n - 1.0) / (double(n) * n);
        double diff = 0, norm = 0;
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r) {
                const double x = rw::sampleCoordinate(c, n, kSize), y = rw::sampleCoordinate(r, n, kSize);
                const Complex u = gaussianAfter(z, w, x, y);
                diff += std::norm(u - gaussianAfter(shorter, w, x, y));
                norm += std::norm(u);
            }
        const rw::SamplingReport s = fieldAdvice(z, beam(n, w).in());
        EXPECT_NEAR(s.forward.predictedError, std::sqrt(diff / norm), 0.1 * std::sqrt(diff / norm));
    }
}

TEST(Sampling, PredictsTheErrorsOfTheCellPropagators) {
    // Small beams on a fine grid, each case chosen so that another term dominates; the
    // truth is the routine's output against the closed-form beam (with exp(ikz)).
    const int n = 256;
    struct Case {
        double cells, zr;
        const char* fresnelCause;
    };
    const Case cases[] = {{2, 1, "damps"}, {2, 0.5, "flat cell"}, {3, 2, "2/N shorter"}, {25, 3, "cut at N/2"}};
    using Propagate = std::function<void(const rw::FieldIn&, double, rw::FieldOut&)>;
    const Propagate fresnel = [](const rw::FieldIn& in, double z, rw::FieldOut& out) { rw::convolutionStep(in, z, out); };
    const Propagate forward = [](const rw::FieldIn& in, double z, rw::FieldOut& out) {
        rw::propagateDirect(in, z, in.params.size, out);
        for (int k = 0; k < in.n * in.n; ++k) out.samples[k] *= std::polar(1.0, 6.283185308 * z / kLambda);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        SCOPED_TRACE(c.zr);
        const double w = c.cells * kSize / n, z = c.zr * criticalDistance(n);
        const OwnedField f = beam(n, w);
        const rw::SamplingReport s = fieldAdvice(z, f.in());
        auto actualError = [&](const Propagate& propagate) {
            OwnedOutput out(f.in());
            propagate(f.in(), z, out.view);
            double diff = 0, norm = 0;
            for (int col = 0; col < n; ++col)
                for (int row = 0; row < n; ++row) {
                    const double x = rw::sampleCoordinate(col, n, kSize), y = rw::sampleCoordinate(row, n, kSize);
                    const Complex u = gaussianAfter(z, w, x, y) * std::polar(1.0, 6.283185308 * z / kLambda);
                    diff += std::norm(out.at(row, col) - u);
                    norm += std::norm(u);
                }
            return std::sqrt(diff / norm);
        };
        const double fresnelError = actualError(fresnel), forwardError = actualError(forward);
        EXPECT_GT(s.fresnel.predictedError, 0.9 * fresnelError);
        EXPECT_LT(s.fresnel.predictedError, 1.3 * fresnelError);
        EXPECT_NE(s.fresnel.reason.find(c.fresnelCause), std::string::npos) << s.fresnel.reason;
        EXPECT_GT(s.forward.predictedError, 0.9 * forwardError);
        EXPECT_LT(s.forward.predictedError, 1.3 * std::max(forwardError, 0.005));
    }
}

TEST(Sampling, FresnelLosesLightThatTravelsBeyondItsReach) {
    // A tilted beam crossing more than half the grid arrives inside it, yet RWFresnel's
    // kernel (N/2 cells) does not carry it there: its routine's output holds little of
    // the power. Crossing less, the power arrives.
    const int n = 128;
    const double w = kSize / 16, f0 = 2000;  // a third of the band edge: little damping
    for (double travel : {0.35, 0.55}) {
        SCOPED_TRACE(travel);
        const double z = travel * kSize / (kLambda * f0);
        const OwnedField f = beam(n, w, -0.35 * kSize, f0);
        OwnedOutput out(f.in());
        rw::convolutionStep(f.in(), z, out.view);
        double before = 0, after = 0;
        for (std::size_t k = 0; k < f.samples.size(); ++k) {
            before += std::norm(f.samples[k]);
            after += std::norm(out.samples[k]);
        }
        const bool lost = after < 0.5 * before;
        EXPECT_EQ(lost, travel > 0.5);
        const rw::SamplingReport s = fieldAdvice(z, f.in());
        EXPECT_TRUE(s.forvard.ok);
        EXPECT_EQ(s.fresnel.reason.find("reach") != std::string::npos, lost) << s.fresnel.reason;
        if (lost) {
            EXPECT_FALSE(s.fresnel.ok);
        }
    }
}

TEST(Sampling, FresnelCutKernelLightOfStationaryPhaseSize) {
    // Far beyond the critical distance a compact beam's RWFresnel error is the light of
    // the kernel's cut ends: relative size sqrt(2 lambda z) / (2 pi R), R = N/2 cells.
    const int n = 256;
    const double z = 3 * criticalDistance(n);
    const rw::SamplingReport s = fieldAdvice(z, beam(n, kSize / 10).in());
    const double reach = (n / 2) * kSize / (n - 1);
    const double cut = std::sqrt(2 * kLambda * z) / (2 * kPi * reach);
    EXPECT_GE(s.fresnel.predictedError, cut);
    EXPECT_LT(s.fresnel.predictedError, 1.1 * cut);
    EXPECT_NE(s.fresnel.reason.find("cut at N/2 cells"), std::string::npos);
}

TEST(Sampling, BeyondBandPowerOfAHardEdge) {
    // A square of side a: along each axis the power spectrum is a sinc^2 whose share
    // beyond the band edge f_N is about 1 / (pi^2 a f_N). At a short distance RWForvard's
    // error is that unresolved power; a hard edge has it measured on a finer grid.
    const int n = 128;
    for (int half : {10, 30}) {
        SCOPED_TRACE(half);
        OwnedField f(n, kSize, kLambda, {0, 0});
        for (int c = n / 2 - half; c <= n / 2 + half; ++c)
            for (int r = n / 2 - half; r <= n / 2 + half; ++r) f.at(r, c) = 1;
        const double a = (2 * half + 1) * kSize / n, fN = n / (2 * kSize);
        const double beyond = 2 / (kPi * kPi * a * fN);
        const rw::SamplingReport s = fieldAdvice(0.05 * criticalDistance(n), f.in());
        EXPECT_GT(s.forvard.predictedError * s.forvard.predictedError, 0.5 * beyond);
        EXPECT_LT(s.forvard.predictedError * s.forvard.predictedError, 1.5 * beyond);
        EXPECT_FALSE(s.forvard.ok);
        EXPECT_EQ(s.judgedBy, "measurement");
        EXPECT_NE(s.forvard.reason.find("measured on a grid twice as fine"), std::string::npos);
        EXPECT_GT(s.suggestedN, n);
        EXPECT_EQ(s.suggestedSize, kSize);
        // Where no grid twice as fine fits, there is no verdict, and it says why.
        rw::SamplingOptions options;
        options.judgeField = true;
        const rw::SamplingReport none = rw::adviseSampling(0.05 * criticalDistance(n), f.in(), options, 1e6);
        EXPECT_EQ(none.judgedBy, "none");
        for (const rw::PropagatorAdvice* a : {&none.forvard, &none.fresnel, &none.forward}) {
            EXPECT_FALSE(a->ok || a->fieldOk || a->intensityOk);
            EXPECT_TRUE(std::isnan(a->predictedError) && std::isnan(a->intensityError));
            EXPECT_EQ(a->reason.rfind("cannot judge: the field has hard edges", 0), 0u) << a->reason;
        }
    }
}

TEST(Sampling, NothingIsOkWhenTheLightLeavesTheGrid) {
    // A steep tilt carries the whole beam off the grid, and so does a distance of a
    // million kilometres: the little light left there cannot be judged, whatever the
    // error terms say.
    const double f0 = 3000;
    for (auto [z, tilt] : {std::pair{kSize / (kLambda * f0), f0}, std::pair{1e9, 0.0}}) {
        SCOPED_TRACE(z);
        const rw::SamplingReport s = fieldAdvice(z, beam(128, kSize / 16, 0, tilt).in());
        EXPECT_GT(s.lostFraction, 0.99);
        EXPECT_TRUE(s.leavesGrid);
        EXPECT_FALSE(s.forvard.ok || s.fresnel.ok || s.forward.ok);
        // Said in words: an error relative to the light left would be a huge percentage.
        for (const rw::PropagatorAdvice* a : {&s.forvard, &s.fresnel, &s.forward})
            if (!std::isnan(a->predictedError)) {
                EXPECT_EQ(a->reason.rfind("the light leaves the grid: ", 0), 0u) << a->reason;
                EXPECT_EQ(a->predictedError, INFINITY);
            }
    }
}

TEST(Sampling, RealSamplesAreJudgedAsTheirComplexTwin) {
    OwnedField f = beam(64, kSize / 10, 0.001);
    std::vector<double> real(f.samples.size());
    for (std::size_t k = 0; k < real.size(); ++k) real[k] = f.samples[k].real();
    rw::FieldIn asReal{nullptr, 64, f.params, real.data()};
    const rw::SamplingReport a = fieldAdvice(2.0, asReal), b = fieldAdvice(2.0, f.in());
    EXPECT_EQ(a.forvard.predictedError, b.forvard.predictedError);
    EXPECT_EQ(a.fresnel.predictedError, b.fresnel.predictedError);
    EXPECT_EQ(a.forward.predictedError, b.forward.predictedError);
    EXPECT_EQ(a.predictedExtent, b.predictedExtent);
    EXPECT_EQ(a.suggestion, b.suggestion);
}

TEST(Sampling, FieldsThatAreNotFreeSpaceLight) {
    OwnedField f = beam(64, kSize / 8);
    f.params.fftCount = 1.7;
    rw::SamplingReport s = fieldAdvice(1.0, f.in());
    EXPECT_FALSE(s.forvard.ok || s.fresnel.ok || s.forward.ok);
    EXPECT_TRUE(std::isnan(s.forvard.predictedError));
    EXPECT_NE(s.forvard.reason.find("fft_count 1"), std::string::npos);

    f.params.fftCount = 0;
    f.params.curvature = 0.5;
    s = fieldAdvice(1.0, f.in());
    EXPECT_FALSE(s.forvard.ok || s.fresnel.ok || s.forward.ok);
    EXPECT_FALSE(s.note.empty());
    // Described as RWConvert returns it: with the lens phase of focal length 2 back.
    EXPECT_NEAR(s.focusDistance, 2.0, 1e-6);

    OwnedField dark(16, kSize, kLambda, {0, 0});
    s = fieldAdvice(1.0, dark.in());
    EXPECT_TRUE(s.forvard.ok && s.fresnel.ok && s.forward.ok);
    EXPECT_FALSE(s.leavesGrid);
}

TEST(Sampling, RefusesWhatItCannotJudge) {
    struct Case {
        double z, size, lambda, sample;
        const char* message;
    };
    const char* grid = "The field's size must be finite and nonzero and its wavelength positive.";
    const Case cases[] = {{NAN, kSize, kLambda, 1, "Propagation distance must be finite."},
                          {INFINITY, kSize, kLambda, 1, "Propagation distance must be finite."},
                          {1, 0, kLambda, 1, grid},
                          {1, NAN, kLambda, 1, grid},
                          {1, kSize, 0, 1, grid},
                          {1, kSize, -kLambda, 1, grid},
                          {1, kSize, INFINITY, 1, grid},
                          {1, kSize, kLambda, NAN, "The field's samples must be finite."},
                          {1, kSize, kLambda, INFINITY, "The field's samples must be finite."}};
    for (const Case& c : cases) {
        OwnedField f(16, c.size, c.lambda);
        f.at(3, 5) = c.sample;
        try {
            fieldAdvice(c.z, f.in());
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const rw::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Pinned predictions at small N, where the two spacings of the grid convention (size/N
// for RWForvard, size/(N - 1) for RWFresnel and RWForward) differ by several per cent:
// the predicted errors of a few Gaussian beams, held to 1e-9, move by 0.1-4% when a
// propagator's spacing is taken as size/N. The reach case is a tilted beam whose travel
// (lambda z f0 = 0.504 size) lies between (N/2) size/N and (N/2) size/(N - 1): within
// RWFresnel's kernel only with its own spacing (taken as size/N, the prediction jumps
// from 1.02 to 1.30). The values are the advisor's own, recorded once; a change to its
// model changes them on purpose and records them again.
TEST(SamplingPins, PredictedErrorsAtSmallN) {
    struct Pin {
        int n;
        double cells, zr, fresnel, forward;
    };
    const Pin pins[] = {
        {16, 2, 1, 0.1866656545219112, 0.10988818352229918},
        {16, 3, 2, 0.18362128411313253, 0.096088141912618066},
        {24, 2.5, 0.5, 0.16331354938362477, 0.14243315824228622},
        {32, 4, 3, 0.15858527956832272, 0.082222520907628036},
    };
    for (const Pin& p : pins) {
        SCOPED_TRACE("N = " + std::to_string(p.n) + ", w = " + std::to_string(p.cells) + " cells, z = " +
                     std::to_string(p.zr) + " z_c");
        const rw::SamplingReport s = rw::adviseSampling(p.zr * criticalDistance(p.n), beam(p.n, p.cells * kSize / p.n).in());
        EXPECT_NEAR(s.fresnel.predictedError, p.fresnel, 1e-9 * p.fresnel);
        EXPECT_NEAR(s.forward.predictedError, p.forward, 1e-9 * p.forward);
    }
    const int n = 64, j0 = 24;
    const double f0 = j0 / kSize, z = 0.504 * kSize / (kLambda * f0);
    ASSERT_GT(kLambda * z * f0, (n / 2) * kSize / n);
    ASSERT_LT(kLambda * z * f0, (n / 2) * kSize / (n - 1));
    const rw::SamplingReport reach = rw::adviseSampling(z, beam(n, kSize / 3, -0.25 * kSize, f0).in());
    EXPECT_NEAR(reach.fresnel.predictedError, 1.0184496875384099, 1e-9);
    EXPECT_NEAR(reach.forward.predictedError, 1.0090456381338324, 1e-9);
}

namespace {

// Every number and text of a report, as doubles (texts by their characters).
std::vector<double> reportValues(const rw::SamplingReport& s) {
    std::vector<double> v = {s.spacing, s.criticalDistance, double(s.leavesGrid), s.extent, s.predictedExtent,
                             s.bandwidth, s.focusDistance, s.lostFraction, s.wrappedFraction, s.suggestedMemory,
                             s.suggestedError, s.suggestedSize, double(s.suggestedN)};
    for (const rw::PropagatorAdvice* a : {&s.forvard, &s.fresnel, &s.forward}) {
        v.insert(v.end(), {double(a->ok), double(a->fieldOk), double(a->intensityOk), a->predictedError,
                           a->intensityError});
        v.insert(v.end(), a->reason.begin(), a->reason.end());
    }
    for (const std::string* t : {&s.suggestion, &s.suggestedCall, &s.note}) v.insert(v.end(), t->begin(), t->end());
    return v;
}

// The advice is the same to the last bit at 1, 2, 3, 7 and 16 threads: a beam that
// spreads to the edge, a converging beam through its focus, a hard-edged square (whose
// tail fits run), the field judged periodic.
TEST(Sampling, SameReportAtEveryThreadCount) {
    const int n = 256;
    OwnedField square(n, kSize, kLambda);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            square.at(r, c) = std::abs(c - n / 2) < 40 && std::abs(r - n / 2) < 40 ? Complex(1.0, 0.0) : Complex(0.0);
    const OwnedField spreading = beam(n, 3 * kSize / n, 0.001), focusing = beam(n, 30 * kSize / n, 0, 0, 0.5);
    struct Set {
        const OwnedField* field;
        double z;
        bool periodic;
    };
    for (const Set& set : {Set{&spreading, 4 * criticalDistance(n), false}, Set{&focusing, 1.0, false},
                           Set{&square, 0.5 * criticalDistance(n), false}, Set{&square, 2 * criticalDistance(n), true}}) {
        rw::SamplingOptions options;
        options.periodic = set.periodic;
        auto report = [&] { return reportValues(rw::adviseSampling(set.z, set.field->in(), options)); };
        rw::test::expectIdenticalAtEveryThreadCount(report);
        std::vector<double> one, many;
        {
            const rw::test::ScopedThreads threads(1);
            one = report();
        }
        {
            const rw::test::ScopedThreads threads(16);  // more than the machine's cores, as many as the default takes
            many = report();
        }
        ASSERT_EQ(one.size(), many.size());
        EXPECT_EQ(0, std::memcmp(one.data(), many.data(), one.size() * sizeof(double)));  // NaN included
    }
}

}  // namespace

namespace {

// A field of real samples at least 0 has a flat phase: its report is that of the same
// field turned by a constant phase, for which the curvature is fitted (to rounding, which
// the extrapolated beyond-band power magnifies to about 1e-11).
TEST(Sampling, AFlatPhaseIsTheFitOfATurnedField) {
    const int n = 128;
    const OwnedField flat = beam(n, 6 * kSize / n, 0.0007);
    OwnedField turned = flat;
    for (Complex& v : turned.samples) v *= std::polar(1.0, 0.7);
    for (double z : {0.5 * criticalDistance(n), 3 * criticalDistance(n)}) {
        const rw::SamplingReport a = rw::adviseSampling(z, flat.in()), b = rw::adviseSampling(z, turned.in());
        EXPECT_EQ(a.focusDistance, INFINITY);
        EXPECT_GT(std::fabs(b.focusDistance), 1e6);
        EXPECT_NEAR(a.predictedExtent, b.predictedExtent, 1e-12);
        EXPECT_NEAR(a.lostFraction, b.lostFraction, 1e-12);
        for (auto [p, q] : {std::pair{&a.forvard, &b.forvard}, {&a.fresnel, &b.fresnel}, {&a.forward, &b.forward}}) {
            EXPECT_NEAR(p->predictedError, q->predictedError, 1e-6 * q->predictedError + 1e-15) << z;
            EXPECT_NEAR(p->intensityError, q->intensityError, 1e-6 * q->intensityError + 1e-15) << z;
            EXPECT_EQ(p->ok, q->ok) << z;
        }
    }
}

}  // namespace
