// [V,g,trips] = RWModes(steps,F0,k[,'tol',t])
#include <cmath>
#include <string>

#include "gateway.hpp"
#include "resonator_modes.hpp"
#include "system.hpp"

namespace {

// Finds k modes of a resonator whose round trip is given as a list of steps. The body checks that
// the steps are linear and lead back to the grid of F0, then wraps them as a function from one
// sample vector to another and gives it to rw::modes::resonatorModes. The three FieldStore classes
// decide where a run puts its result: in the solver's vector, in given samples, or in a buffer of
// its own. Grid changes that show only during a run surface as LeftTheGrid and become an error
// naming the step.
enum { STEPS, F0, K, OPTION, VALUE };
enum { V, G, TRIPS };

// Steps whose output is not a linear function of their input field.
constexpr const char* kNonlinear[] = {"RWGain", "RWNormal", "RWSubPhase", "RWSubIntensity", "RWRandomIntensity",
                                      "RWGaussHermite"};

// Three arguments give the default and five are read as a name and a value; other counts are
// refused. A value that is not a single number becomes NAN, which fails the range test because
// that test is written as a negated condition.
double readTolerance(rw::Call& call) {
    const int given = call.argumentsGiven();
    if (given == K + 1) return 1e-8;
    if (given != VALUE + 1) throw rw::Error("Options come in pairs: a name and its value.");
    if (!call.isText(OPTION)) throw rw::Error("An option name must be text (the option is 'tol').");
    const std::string name = call.text(OPTION);
    if (name != "tol") throw rw::Error("Unknown option '" + name + "' (the option is 'tol').");
    constexpr const char* kBadTolerance = "tol must be a real scalar with 0 < tol < 1.";
    if (call.isText(VALUE) || call.isComplex(VALUE)) throw rw::Error(kBadTolerance);
    const rw::RealArray value = call.realArray(VALUE, kBadTolerance);  // any numeric class
    const double tol = value.count() == 1 ? value.data[0] : NAN;
    if (!(tol > 0.0 && tol < 1.0)) throw rw::Error(kBadTolerance);
    return tol;
}

// Sizes, wavelengths and curvatures must match exactly, with no tolerance. Only the whole part of
// fftCount counts, so 2 and 2.7 are the same grid.
bool sameGrid(const rw::GridParams& a, const rw::GridParams& b) {
    return a.n == b.n && a.size == b.size && a.lambda == b.lambda && a.curvature == b.curvature &&
           std::trunc(a.fftCount) == std::trunc(b.fftCount);
}

// The round trip's samples: the last step writes into the solver's vector.
class IntoVector final : public rw::system::FieldStore {
public:
    IntoVector(const rw::GridParams& grid, rw::Complex* samples) : grid_(grid) { view_.samples = samples; }
    rw::FieldOut& newField(int n, const rw::GridParams& params, rw::Samples) override {
        rw::GridParams p = params;
        p.n = n;
        // Thrown before the samples are handed out, since a field on a larger grid would write
        // past the end of the solver's vector.
        if (!sameGrid(p, grid_)) throw LeftTheGrid();
        view_.n = n;
        view_.params = p;
        return view_;
    }
    // A type of its own, so that the round trip can catch just this case and replace it with an
    // error that names the step.
    struct LeftTheGrid {};

private:
    rw::GridParams grid_;
    rw::FieldOut view_;
};

// A step's field into given samples, on whatever grid.
class IntoSamples final : public rw::system::FieldStore {
public:
    // Nothing here checks the size: the samples must have room for the field that the run makes.
    // The partner run meets this because it is used only when the grid keeps its n throughout.
    explicit IntoSamples(rw::Complex* samples) { view_.samples = samples; }
    rw::FieldOut& newField(int n, const rw::GridParams& params, rw::Samples) override {
        view_.n = n;
        view_.params = params;
        view_.params.n = n;
        return view_;
    }

private:
    rw::FieldOut view_;
};

// A step's field in a buffer of its own, zero-filled.
class IntoBuffer final : public rw::system::FieldStore {
public:
    explicit IntoBuffer(std::vector<rw::Complex>& buffer) : buffer_(buffer) {}
    rw::FieldOut& newField(int n, const rw::GridParams& params, rw::Samples) override {
        // This may move the buffer, so the samples pointer is taken afterwards. A field made
        // earlier in the same buffer is lost.
        buffer_.assign(rw::sampleCount(n), rw::Complex(0.0, 0.0));
        view_.samples = buffer_.data();
        view_.n = n;
        view_.params = params;
        view_.params.n = n;
        return view_;
    }
    const rw::FieldOut& made() const { return view_; }

private:
    std::vector<rw::Complex>& buffer_;
    rw::FieldOut view_;
};

void body(rw::Call& call) {
    const double tol = readTolerance(call);
    call.checkFieldKind(F0);
    const rw::FieldIn in = call.fieldAsStored(F0);
    // Besides refusing unusable grids, this keeps NaN out of the exact comparisons below, where it
    // would not even equal itself.
    if (!(std::isfinite(in.params.size) && in.params.size > 0 && std::isfinite(in.params.lambda) &&
          in.params.lambda > 0))
        throw rw::Error("F0's grid needs a size and a wavelength that are positive and finite.");
    const std::vector<rw::system::Step> steps = rw::system::readSteps(call, STEPS, in, 1);
    for (std::size_t s = 0; s < steps.size(); ++s)
        for (const char* name : kNonlinear)
            if (steps[s].command == name)
                throw rw::Error("step " + std::to_string(s + 1) + " (" + name +
                                "): Not linear: the modes need a linear round trip.");
    const int n = in.n;
    const double kValue = call.isRealScalar(K) ? call.scalar(K) : NAN;
    // The product is formed in double so that it cannot overflow int. For N = 8, k may be 1 to 62;
    // a NAN from a K that is not a real scalar fails too.
    if (!(kValue >= 1 && kValue <= double(n) * n - 2 && kValue == std::trunc(kValue)))
        throw rw::Error("k must be a whole number from 1 to N^2 - 2.");
    const int k = int(kValue);

    rw::GridParams grid = in.params;
    grid.n = n;
    // The step after which the grid last left the grid of F0, from the steps' own checks
    // of sizes and samples, or from a run where only a run shows it (curvature, fft_count).
    auto leftTheGrid = [&](int step) {
        return rw::Error("step " + std::to_string(step) + " (" + steps[step - 1].command +
                         "): The round trip does not return to the grid of F0.");
    };
    const std::vector<rw::GridParams> grids = rw::system::stepGrids(steps, in, call);
    if (grids.back().n != n || grids.back().size != grid.size || grids.back().lambda != grid.lambda) {
        int leaving = int(steps.size());
        // Searches backwards for the last step that still starts on the grid of F0. grids[s - 2]
        // is the grid before step s, counted from 1. With size 1 going to 1, 2 and 2 over three
        // steps, step 3 starts at 2 and step 2 starts at 1, so step 2 is named. Step 1 starts from
        // F0's own grid, so the search always ends in a match.
        for (int s = int(steps.size()); s >= 1; --s) {
            const rw::GridParams& before = s == 1 ? grid : grids[s - 2];
            if (before.n == n && before.size == grid.size && before.lambda == grid.lambda) {
                leaving = s;
                break;
            }
        }
        throw leftTheGrid(leaving);
    }
    // Curvature and fft_count show only in a run: the steps run one by one from F0.
    auto leavingStepOfARun = [&] {
        int leaving = int(steps.size());
        rw::FieldIn current = in;
        std::vector<rw::Complex> buffers[2];
        bool onGrid = true;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const std::vector<rw::system::Step> one{steps[s]};
            rw::system::Runner single(one, call);
            // The two buffers alternate, so a step never overwrites the field it is reading. They
            // outlive the loop body, which keeps current.samples valid for the next step.
            IntoBuffer out(buffers[s % 2]);
            single.run(current, 1, out, nullptr);
            const bool same = sameGrid(out.made().params, grid);
            if (!same && onGrid) leaving = int(s) + 1;
            onGrid = same;
            // Starting from an empty FieldIn keeps anything else held for the previous input from
            // carrying over.
            current = rw::FieldIn();
            current.samples = out.made().samples;
            current.n = out.made().n;
            current.params = out.made().params;
        }
        return leaving;
    };
    rw::system::Runner runner(steps, call);
    // The solver passes bare samples, so each trip gives them the grid of F0 again. The result
    // goes straight into y through IntoVector.
    const rw::eigen::Apply roundTrip = [&](const rw::Complex* x, rw::Complex* y) {
        rw::FieldIn field;
        field.samples = x;
        field.n = n;
        field.params = grid;
        IntoVector out(grid, y);
        try {
            runner.run(field, 1, out, nullptr);
        } catch (const IntoVector::LeftTheGrid&) {
            // The slower run, step by step, is made only here, once a trip has already failed.
            throw leftTheGrid(leavingStepOfARun());
        }
    };
    // Where the round trip turns back on itself on the plane grid of F0 throughout, the
    // steps before that point map each mode to its left partner.
    bool planeGridThroughout = in.params.curvature == 0.0;
    for (const rw::GridParams& g : grids)
        planeGridThroughout = planeGridThroughout && g.n == n && g.size == grid.size && g.lambda == grid.lambda &&
                              g.curvature == 0.0;
    const int reflection = planeGridThroughout ? rw::system::reflectionPoint(steps) : -1;
    // The maximum turns -1 into an empty range instead of an end before the beginning. A
    // reflection of 2 takes the first two steps.
    const std::vector<rw::system::Step> toReflection(steps.begin(), steps.begin() + std::max(reflection, 0));
    rw::system::Runner partnerRun(toReflection, call);
    rw::eigen::Partner partner;
    // With no steps before the turning point, each mode is its own partner and a copy is enough.
    // For a negative reflection, partner stays as constructed and the solver gets no mapping.
    if (reflection == 0) {
        partner = [&](const rw::Complex* y, rw::Complex* u) { std::copy(y, y + rw::sampleCount(n), u); };
    } else if (reflection > 0) {
        partner = [&](const rw::Complex* y, rw::Complex* u) {
            rw::FieldIn field;
            field.samples = y;
            field.n = n;
            field.params = grid;
            IntoSamples out(u);
            partnerRun.run(field, 1, out, nullptr);
        };
    }
    const rw::modes::Modes modes = rw::modes::resonatorModes(roundTrip, partner, in, k, tol);

    const std::vector<rw::FieldOut*> fields =
        call.newFieldList(V, k, n, rw::copiedParams(in.params), rw::Samples::writtenWhole);
    const std::size_t count = rw::sampleCount(n);
    // The modes lie end to end in one array: with 64 samples a field, j = 2 takes samples 128 to
    // 191.
    for (int j = 0; j < k; ++j)
        std::copy(modes.fields.begin() + std::ptrdiff_t(j * count), modes.fields.begin() + std::ptrdiff_t((j + 1) * count),
                  fields[j]->samples);
    if (call.outputsRequested() > G) {
        rw::Complex* g = call.newComplexVector(G, std::size_t(k));
        std::copy(modes.g.begin(), modes.g.end(), g);
    }
    if (call.outputsRequested() > TRIPS) *call.newScalar(TRIPS) = double(modes.trips);
}

}  // namespace

RW_GATEWAY(RWModes, body)
