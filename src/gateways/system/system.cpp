#include "system.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

#include "parallel.hpp"
#include "registry.hpp"

namespace rw::system {
namespace {

// The commands a step may name: each takes the field as its last argument and returns a
// field first. Their bodies are compiled into the system's binary (every gateway source
// is); a new step command is one more name here.
constexpr const char* kStepCommands[] = {
    "RWFresnel", "RWLensFresnel", "RWReflectMultilayer", "RWSteps", "RWLensForvard",
    "RWTransmitMultilayer", "RWForvard", "RWFieldFFT", "RWRectScreen", "RWCircAperture",
    "RWAxicon", "RWIntAttenuator", "RWGaussAperture", "RWGaussScreen", "RWLens",
    "RWRandomPhase", "RWMultPhase", "RWSuperGaussScreen", "RWZernike", "RWSubPhase", "RWGain",
    "RWConvert", "RWSubIntensity", "RWInterpol", "RWCircScreen", "RWRandomIntensity", "RWTilt",
    "RWForward", "RWSuperGaussAperture", "RWNormal", "RWGaussHermite", "RWMultIntensity",
    "RWRectAperture", "RWZernikeSeries", "RWPad", "RWFocalPlane", "RWTurbulence",
    "RWAngularSpectrum", "RWCircApertureArea",
};

// The steps whose bodies hand their work to Call::mapField as a pointwise element (each
// output sample from the input sample at its place alone), and the propagators whose
// first and last passes apply such elements (fusedMaps); RWGaussHermite's element writes
// its mode without reading a sample; RWTurbulence's screen is computed when its element
// is made (a transform), the element only multiplies. Not here, though sample by sample too: RWConvert (it
// changes the coordinates); and what needs more than one sample: RWNormal (a sum over the
// field), the other propagators and the regridding steps (RWInterpol, RWPad).
constexpr const char* kPointwiseSteps[] = {
    "RWRectScreen", "RWCircAperture", "RWAxicon", "RWIntAttenuator", "RWGaussAperture", "RWGaussScreen",
    "RWLens", "RWRandomPhase", "RWMultPhase", "RWSuperGaussScreen", "RWZernike", "RWSubPhase", "RWGain",
    "RWSubIntensity", "RWCircScreen", "RWRandomIntensity", "RWTilt", "RWSuperGaussAperture",
    "RWMultIntensity", "RWRectAperture", "RWZernikeSeries", "RWReflectMultilayer", "RWTransmitMultilayer",
    "RWGaussHermite", "RWTurbulence",
};
constexpr const char* kTakesPointwise[] = {"RWForvard"};

template <std::size_t N>
bool listed(const std::string& name, const char* const (&list)[N]) {
    for (const char* c : list)
        if (name == c) return true;
    return false;
}

bool isStepCommand(const std::string& name) {
    for (const char* c : kStepCommands)
        if (name == c) return true;
    return false;
}

std::string stepPrefix(int number, const std::string& command) {
    return "step " + std::to_string(number) + " (" + command + "): ";
}

// Runs `work` for step `number`; its failure becomes an Error that names the step and
// carries the command's own message.
template <class Work>
void asStep(int number, const Step& step, Work&& work) {
    try {
        work();
    } catch (const Error& e) {
        throw Error(stepPrefix(number, step.command) + e.what());
    } catch (const std::bad_alloc&) {
        throw Error(stepPrefix(number, step.command) +
                    (step.info->reportsNotEnoughMemory ? kNotEnoughMemory
                                                       : "Not enough memory for arrays of this size."));
    } catch (const std::length_error&) {
        throw Error(stepPrefix(number, step.command) + "Not enough memory for arrays of this size.");
    }
}

// Spherical coordinates and the samples are for the run to judge: a check run sees
// the grid alone.
FieldIn gridOnly(int n, const GridParams& params) {
    FieldIn f;
    f.n = n;
    f.params = params;
    f.params.n = n;
    f.params.curvature = 0.0;
    return f;
}

// Zero-filled storage for n x n samples, reusing `buffer`'s memory when it is large
// enough (with `fill` false, reused memory keeps what it holds). Large blocks are filled
// by the worker threads.
Complex* zeroedSamples(std::vector<Complex>& buffer, int n, bool fill = true) {
    const std::size_t count = sampleCount(n);
    if (buffer.size() != count) {
        std::vector<Complex>().swap(buffer);
        buffer.assign(count, Complex(0.0, 0.0));
        return buffer.data();
    }
    if (!fill) return buffer.data();
    char* bytes = reinterpret_cast<char*>(buffer.data());
    constexpr std::size_t kFillBlock = std::size_t(2) << 20;
    parallel::forEachChunk(count * sizeof(Complex), kFillBlock, 0.1,
                           [bytes](std::size_t begin, std::size_t end) {
                               std::memset(bytes + begin, 0, end - begin);
                           });
    return buffer.data();
}

double fieldPower(const FieldOut& f) {
    const std::size_t count = sampleCount(f.n);
    double sum = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double re = f.samples[k].real(), im = f.samples[k].imag();
        sum += re * re + im * im;
    }
    return sum * std::pow(f.params.size / f.n, 2.0);
}

// The new field of a running step inside a run: a buffer of the core, zero-filled. A
// reused one holds an earlier step's samples, which no test could tell from the step's
// own, so a sample left unwritten would go unseen; only the fused passes, which write
// every sample by construction (a run of elements over all columns, or a propagator
// whose body asks for it), take it as it is (`trusted`).
class BufferStore final : public FieldStore {
public:
    BufferStore(std::vector<Complex>& buffer, bool trusted) : buffer_(buffer), trusted_(trusted) {}
    FieldOut& newField(int n, const GridParams& params, Samples samples) override {
        view_.samples = zeroedSamples(buffer_, n, !(trusted_ && samples == Samples::writtenWhole));
        view_.n = n;
        view_.params = params;
        return view_;
    }

private:
    std::vector<Complex>& buffer_;
    bool trusted_;
    FieldOut view_;
};

// The new field of a pointwise step whose element is held back: its grid, no samples.
class GridStore final : public FieldStore {
public:
    FieldOut& newField(int n, const GridParams& params, Samples) override {
        view_ = FieldOut();
        view_.n = n;
        view_.params = params;
        return view_;
    }

private:
    FieldOut view_;
};

// A step's output as the next step's input.
FieldIn asInput(const FieldOut& out) {
    FieldIn f;
    f.samples = out.samples;
    f.n = out.n;
    f.params = out.params;
    f.params.n = out.n;
    return f;
}

// The last step's field as the host's output slot 0; the host takes the step's request.
class HostStore final : public FieldStore {
public:
    explicit HostStore(Call& host) : host_(host) {}
    FieldOut& newField(int n, const GridParams& params, Samples samples) override {
        return host_.newField(0, n, params, samples);
    }

private:
    Call& host_;
};

// The grid step `s` leaves from `grid`, by a check run of its body (which also checks
// its arguments there).
FieldIn checkedGrid(const std::vector<Step>& steps, std::size_t s, const FieldIn& grid, const Call& host) {
    const Step& step = steps[s];
    FieldIn after = grid;
    asStep(int(s) + 1, step, [&] {
        StepCall check(step.arguments, grid, nullptr, host);
        try {
            step.body(check);
        } catch (const GridChecked& made) {
            after = gridOnly(made.n, made.params);
        }
    });
    return after;
}

}  // namespace

std::vector<Step> readSteps(Call& call, int i, const FieldIn& field, long long repeats) {
    std::vector<Step> steps;
    call.forEachStep(i, [&](int number, const std::string& command, Call& arguments) {
        Step step;
        step.command = command;
        step.info = findCommand(command);
        step.body = registeredBody(command);
        if (!step.info) throw Error(stepPrefix(number, command) + "No such command.");
        if (!isStepCommand(command) || !step.body)
            throw Error(stepPrefix(number, command) +
                        "Not a step: a step's command takes the field last and returns a field.");
        const int given = arguments.argumentsGiven();
        if (!acceptsInputCount(*step.info, given + 1))
            throw Error(stepPrefix(number, command) + step.info->inputCountMessage);
        for (int a = 0; a < given; ++a)
            if ((step.info->scalarChecked >> a & 1u) && !arguments.isRealScalar(a))
                throw Error(stepPrefix(number, command) + kNotRealScalar);
        for (int a = 0; a < given; ++a) step.arguments.push_back(StepValue::of(arguments, a));
        steps.push_back(std::move(step));
    });
    if (steps.empty()) throw Error("Steps must hold at least one step.");
    // Every step's own checks, in order, on the grid its predecessors leave; once more
    // from the grid a repeat leaves, where it is another (a step that regrids).
    FieldIn grid = gridOnly(field.n, field.params);
    for (long long pass = 0; pass < std::min<long long>(repeats, 2); ++pass) {
        const FieldIn start = grid;
        for (std::size_t s = 0; s < steps.size(); ++s) grid = checkedGrid(steps, s, grid, call);
        if (grid.n == start.n && grid.params.size == start.params.size) break;
    }
    return steps;
}

namespace {

// Propagators whose matrix on an unchanging grid is its own transpose (an even kernel).
constexpr const char* kSymmetricPropagators[] = {"RWForvard", "RWFresnel", "RWForward", "RWAngularSpectrum"};
// Pointwise steps that are not one fixed factor per sample: they depend on the field or
// draw new numbers.
constexpr const char* kNotFixedFactors[] = {"RWGain", "RWSubPhase", "RWSubIntensity", "RWRandomPhase",
                                            "RWRandomIntensity", "RWGaussHermite"};

bool fixedFactor(const Step& step) {
    return listed(step.command, kPointwiseSteps) && !listed(step.command, kNotFixedFactors);
}

bool sameValue(const StepValue& a, const StepValue& b) {
    return a.number == b.number && a.realScalar == b.realScalar && a.doubleScalar == b.doubleScalar &&
           a.complex == b.complex && a.twoDimensional == b.twoDimensional && a.text == b.text &&
           a.scalarValue == b.scalarValue && a.rows == b.rows && a.cols == b.cols && a.values == b.values &&
           a.realParts == b.realParts && a.textValue == b.textValue;
}

bool sameStep(const Step& a, const Step& b) {
    if (a.command != b.command || a.arguments.size() != b.arguments.size()) return false;
    for (std::size_t i = 0; i < a.arguments.size(); ++i)
        if (!sameValue(a.arguments[i], b.arguments[i])) return false;
    return true;
}

// A word of steps as the operator sees it: each propagator, and each run of fixed factors
// (which commute) as the set of its steps.
std::vector<std::vector<const Step*>> operatorWord(const std::vector<const Step*>& order) {
    std::vector<std::vector<const Step*>> word;
    bool inRun = false;
    for (const Step* step : order) {
        if (fixedFactor(*step) && inRun) {
            word.back().push_back(step);
            continue;
        }
        word.push_back({step});
        inRun = fixedFactor(*step);
    }
    return word;
}

bool sameLetter(const std::vector<const Step*>& a, const std::vector<const Step*>& b) {
    if (a.size() != b.size()) return false;
    std::vector<bool> used(b.size(), false);
    for (const Step* x : a) {
        std::size_t i = 0;
        while (i < b.size() && (used[i] || !sameStep(*x, *b[i]))) ++i;
        if (i == b.size()) return false;
        used[i] = true;
    }
    return true;
}

bool sameWord(const std::vector<const Step*>& a, const std::vector<const Step*>& b) {
    const auto x = operatorWord(a), y = operatorWord(b);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!sameLetter(x[i], y[i])) return false;
    return true;
}

}  // namespace

int reflectionPoint(const std::vector<Step>& steps) {
    const std::size_t count = steps.size();
    for (const Step& step : steps)
        if (!fixedFactor(step) && !listed(step.command, kSymmetricPropagators)) return -1;
    std::vector<const Step*> reversed;
    for (std::size_t s = count; s-- > 0;) reversed.push_back(&steps[s]);
    int best = -1, fewest = 0;
    for (std::size_t j = 0; j < count; ++j) {
        std::vector<const Step*> rotated;
        for (std::size_t s = 0; s < count; ++s) rotated.push_back(&steps[(j + s) % count]);
        if (!sameWord(reversed, rotated)) continue;
        int propagators = 0;
        for (std::size_t s = 0; s < j; ++s) propagators += fixedFactor(steps[s]) ? 0 : 1;
        if (best < 0 || propagators < fewest) best = int(j), fewest = propagators;
    }
    return best;
}

std::vector<GridParams> stepGrids(const std::vector<Step>& steps, const FieldIn& field, const Call& host) {
    std::vector<GridParams> grids;
    FieldIn grid = gridOnly(field.n, field.params);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        grid = checkedGrid(steps, s, grid, host);
        grids.push_back(grid.params);
    }
    return grids;
}

// A stretch of one repeat's steps that runs as one: a step alone at `begin`; a run of
// pointwise steps [begin, end) (`propagator` = end); or a propagator at `propagator`
// with the pointwise runs [begin, propagator) before it and [propagator + 1, end) after
// it, either possibly empty.
struct Runner::Unit {
    enum Kind { Alone, Run, Propagation } kind;
    std::size_t begin, propagator, end;
};

Runner::Runner(const std::vector<Step>& steps, const Call& host) : steps_(steps), host_(host) {
    for (const Step& step : steps_)
        roles_.push_back(listed(step.command, kPointwiseSteps)   ? Role::Pointwise
                         : listed(step.command, kTakesPointwise) ? Role::TakesPointwise
                                                                 : Role::Alone);
}

Runner::Unit Runner::unitAt(std::size_t s) const {
    const std::size_t count = roles_.size();
    std::size_t u = s;
    while (u < count && roles_[u] == Role::Pointwise) ++u;
    if (u < count && roles_[u] == Role::TakesPointwise) {
        std::size_t w = u + 1;
        while (w < count && roles_[w] == Role::Pointwise) ++w;
        // A run followed by a propagator goes into that one's first pass instead.
        if (w < count && roles_[w] == Role::TakesPointwise) w = u + 1;
        return {Unit::Propagation, s, u, w};
    }
    if (u > s) return {Unit::Run, s, u, u};
    return {Unit::Alone, s, s, s + 1};
}

namespace {

// Adds the element of a pointwise step (its body run on the grid of `grid`, the element
// held back) to `run`; returns the grid the step leaves.
FieldIn holdElement(const Step& step, int number, const FieldIn& grid, const Call& host, SampleMapRun& run) {
    FieldIn next = grid;
    asStep(number, step, [&] {
        SampleMapPtr map;
        GridStore grids;
        StepCall call(step.arguments, grid, &grids, host);
        call.holdMapIn(map);
        step.body(call);
        if (!call.madeField() || !map) throw Error("The step made no field.");
        next.n = call.madeField()->n;
        next.params = call.madeField()->params;
        next.params.n = next.n;
        run.add(std::move(map));
    });
    return next;
}

}  // namespace

FieldOut Runner::runUnit(const Unit& unit, const FieldIn& current, FieldStore& store) {
    SampleMapRun before, after;
    if (unit.kind == Unit::Alone) {
        const Step& step = steps_[unit.begin];
        StepCall run(step.arguments, current, &store, host_);
        asStep(int(unit.begin) + 1, step, [&] {
            step.body(run);
            if (!run.madeField()) throw Error("The step made no field.");
        });
        return *run.madeField();
    }
    FieldIn grid = current;
    for (std::size_t k = unit.begin; k < unit.propagator; ++k)
        grid = holdElement(steps_[k], int(k) + 1, grid, host_, before);
    if (unit.kind == Unit::Run) {
        FieldOut* out = nullptr;
        asStep(int(unit.end), steps_[unit.end - 1],
               [&] { out = &store.newField(grid.n, grid.params, Samples::writtenWhole); });
        before.run(SampleSource(current), out->samples);
        return *out;
    }
    const Step& step = steps_[unit.propagator];
    const int number = int(unit.propagator) + 1;
    if (unit.end > unit.propagator + 1) {
        // The grid the propagator leaves, from a check run of its body.
        FieldIn result = grid;
        asStep(number, step, [&] {
            StepCall check(step.arguments, grid, nullptr, host_);
            try {
                step.body(check);
            } catch (const GridChecked& checked) {
                result.n = checked.n;
                result.params = checked.params;
                result.params.n = checked.n;
            }
        });
        for (std::size_t k = unit.propagator + 1; k < unit.end; ++k)
            result = holdElement(steps_[k], int(k) + 1, result, host_, after);
    }
    // The propagator reads the run's input; its passes apply the runs.
    StepCall run(step.arguments, grid, &store, host_);
    run.fuse({before.empty() ? nullptr : &before, after.empty() ? nullptr : &after});
    asStep(number, step, [&] {
        step.body(run);
        if (!run.madeField()) throw Error("The step made no field.");
    });
    return *run.madeField();
}

void Runner::run(const FieldIn& in, long long repeats, FieldStore& output, double* power,
                 bool releaseEarly) {
    const std::size_t perRepeat = steps_.size();
    FieldIn current = in;
    int holding = -1;  // the buffer that holds `current`; -1: the caller's input
    for (long long repeat = 0; repeat < repeats; ++repeat) {
        FieldOut made;
        for (std::size_t s = 0; s < perRepeat;) {
            host_.checkInterrupt();
            const Unit unit = unitAt(s);
            const bool last = repeat == repeats - 1 && unit.end == perRepeat;
            const int target = holding == 0 ? 1 : 0;
            if (last && releaseEarly && holding >= 0) std::vector<Complex>().swap(buffers_[target]);
            BufferStore buffer(buffers_[target], unit.kind != Unit::Alone);
            made = runUnit(unit, current, last ? output : buffer);
            current = asInput(made);
            holding = target;
            s = unit.end;
        }
        if (power) power[repeat] = fieldPower(made);
    }
}

void runSteps(const std::vector<Step>& steps, const FieldIn& in, long long repeats, Call& host,
              double* power) {
    Runner runner(steps, host);
    HostStore output(host);
    runner.run(in, repeats, output, power, true);
}

}  // namespace rw::system
