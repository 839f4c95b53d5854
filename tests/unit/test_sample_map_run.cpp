// Pointwise elements run as one pass (SampleMapRun) and inside RWForvard's first and last
// passes give the bits of the elements and the propagation run one after another, at
// any thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "field_fixture.hpp"
#include "forvard.hpp"
#include "gain_sheet.hpp"
#include "gauss_hermite.hpp"
#include "hard_edge.hpp"
#include "profile.hpp"
#include "random_screen.hpp"
#include "sample_map.hpp"
#include "smooth_amplitude.hpp"
#include "thin_phase.hpp"
#include "thread_count.hpp"
#include "turbulence.hpp"
#include "zernike.hpp"
#include "zernike_series.hpp"

namespace rw {
namespace {

using test::OwnedField;
using test::OwnedOutput;
using test::OwnedRealField;

constexpr int kN = 400;  // threaded column blocks of 81 columns, fused stretches of 2

// The generator starts from the same seed on each call, so every test works on the same samples.
// The 32-bit product wraps modulo 2^32 by design; dividing by 2^32 and subtracting 0.5 puts each
// part in [-0.5, 0.5).
OwnedField randomField(int n) {
    OwnedField f(n);
    std::uint32_t x = 12345;
    auto next = [&x] { return (x = x * 1103515245u + 12345u) / 4294967296.0 - 0.5; };
    for (Complex& v : f.samples) v = Complex(next(), next());
    return f;
}

// Static because profileMap is handed a bare pointer to these values, which must stay valid while
// any element built from them is in use. The length fits only grids of kN.
const std::vector<double>& profile() {
    static const std::vector<double> p = [] {
        std::vector<double> v(sampleCount(kN));
        // Runs from 0.5 to 1.5 in steps of 0.1 and repeats every 11 samples: k = 10 gives 1.5, k =
        // 11 gives 0.5 again. No value is zero or negative.
        for (std::size_t k = 0; k < v.size(); ++k) v[k] = 0.5 + double(k % 11) / 10;
        return v;
    }();
    return p;
}

// Every pointwise element, made for the grid of `in`.
std::vector<std::function<SampleMapPtr(const FieldIn&)>> elements() {
    // Static so that the captureless lambda below can name it, and so that it still exists when
    // that lambda is called, after this function has returned.
    static const double c[] = {0.1, -0.2, 0.3, 0.05};
    return {
        [](const FieldIn& in) { return lensMap(in, 0.5, 0.001, -0.0005); },
        [](const FieldIn& in) { return circularMap(in, 0.0045, 0.001, -0.0005, Opening::Inside); },
        [](const FieldIn& in) { return gainSheetMap(in, 1, 0.5, 2); },
        [](const FieldIn& in) { return tiltMap(in, 1e-4, -2e-4); },
        [](const FieldIn& in) { return rectangularMap(in, 0.008, 0.006, 0.001, -0.0005, 30, Opening::Outside); },
        [](const FieldIn& in) { return axiconMap(in, 3.1, 1.5, 0.001, -0.0005); },
        [](const FieldIn& in) { return zernikeMap(in, 4, -2, 0.004, 1.5); },
        [](const FieldIn& in) {
            SmoothElement e{SmoothShape::SuperGauss, SmoothKind::Aperture};
            e.w = 0.004, e.power = 4;
            return smoothMap(in, e);
        },
        [](const FieldIn& in) { return randomPhaseMap(in, 7, 3); },
        [](const FieldIn& in) { return profileMap(ProfileEffect::SubstituteIntensity, in, profile().data()); },
        [](const FieldIn& in) { return attenuatorMap(in, 0.7); },
        [](const FieldIn& in) { return zernikeSeriesMap(in, c, 4, 0.004); },
        [](const FieldIn& in) { return randomIntensityMap(in, 7); },
        [](const FieldIn& in) { return profileMap(ProfileEffect::MultiplyPhase, in, profile().data()); },
        [](const FieldIn& in) { return gaussHermiteMap(in.params, 2, 1, 1.5, 0.002); },
        // its screen computed when the element is made, held by the element
        [](const FieldIn& in) { return turbulenceMap(in, {0.002, 0.05, 1e-4}, 9, nullptr); },
    };
}

// Elements [first, first + count) of the table, one command after another.
std::vector<Complex> oneByOne(const FieldIn& in, std::size_t first, std::size_t count) {
    const auto table = elements();
    FieldIn current = in;
    OwnedOutput out(in);
    for (std::size_t k = 0; k < count; ++k) {
        OwnedOutput next(current);
        // Each element is made from the field the one before it left, as separate commands would
        // do. Indices past the end of the table wrap to its start.
        runSampleMap(current, *table[(first + k) % table.size()](current), next.view);
        // Only now may the old buffer go: current still pointed into it while the element ran.
        out = std::move(next);
        // The view must point at the buffer that out now owns, since the next input and the result
        // are both taken from out.
        out.view.samples = out.samples.data();
        current = FieldIn{out.samples.data(), in.n, out.view.params};
    }
    return out.samples;
}

// Unlike oneByOne, every element here is made from the original field, before any other has run.
// The two agree only if what an element takes from its input when made is left unchanged by the
// elements ahead of it.
SampleMapRun runOf(const FieldIn& in, std::size_t first, std::size_t count) {
    const auto table = elements();
    SampleMapRun run;
    for (std::size_t k = 0; k < count; ++k) run.add(table[(first + k) % table.size()](in));
    return run;
}

TEST(SampleMapRun, GivesTheBitsOfTheElementsOneByOne) {
    const OwnedField complexField = randomField(kN);
    const OwnedRealField realField(complexField);
    for (const FieldIn in : {complexField.in(), realField.in()}) {
        for (std::size_t count = 1; count <= 6; ++count) {
            // Steps of 3 shift the window along the table: from count 3 on, the windows together
            // cover every element, and those near the end wrap, as 15, 0, 1 does.
            for (std::size_t first = 0; first < elements().size(); first += 3) {
                const std::vector<Complex> expected = oneByOne(in, first, count);
                // The run is built inside the lambda, so making the elements is repeated at each
                // thread count too, not just applying them.
                test::expectIdenticalAtEveryThreadCount([&] {
                    OwnedOutput out(in);
                    runOf(in, first, count).run(SampleSource(in), out.samples.data());
                    // Compares bytes, not values: 0.0 against -0.0 fails, while NaNs with equal
                    // bits pass.
                    EXPECT_EQ(0, std::memcmp(out.samples.data(), expected.data(), expected.size() * sizeof(Complex)))
                        << count << " elements from " << first << (in.isReal() ? ", real" : ", complex");
                    return out.samples;
                });
            }
        }
    }
}

TEST(SampleMapRun, InRWForvardsPassesGivesTheBitsOfElementsPropagationElements) {
    const OwnedField field = randomField(kN);
    const FieldIn in = field.in();
    for (std::size_t count = 1; count <= 6; ++count) {
        // Keeps the two sides on different elements for each count: with 6, the first side takes 6
        // to 11 and the second 13, 14, 15, 0, 1, 2.
        const std::size_t first = count, afterFirst = 2 * count + 1;
        // One by one: the elements, RWForvard, the elements.
        const std::vector<Complex> before = oneByOne(in, first, count);
        OwnedOutput propagated(in);
        forvard(0.1, FieldIn{before.data(), kN, in.params}, propagated.view);
        const std::vector<Complex> expected =
            oneByOne(FieldIn{propagated.samples.data(), kN, propagated.view.params}, afterFirst, count);
        test::expectIdenticalAtEveryThreadCount([&] {
            // Both runs must outlive the forvard call, which gets only their addresses. The second
            // is made from the field before propagation, whereas the reference makes its elements
            // from the propagated one.
            const SampleMapRun pre = runOf(in, first, count), post = runOf(in, afterFirst, count);
            OwnedOutput out(in);
            forvard(0.1, in, out.view, FusedMaps{&pre, &post});
            EXPECT_EQ(0, std::memcmp(out.samples.data(), expected.data(), expected.size() * sizeof(Complex)))
                << count << " elements on either side";
            return out.samples;
        });
    }
}

}  // namespace
}  // namespace rw
