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
    "RWRectAperture", "RWZernikeSeries", "RWPad", "RWTurbulence",
};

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
// enough. Large blocks are filled by the worker threads.
Complex* zeroedSamples(std::vector<Complex>& buffer, int n) {
    const std::size_t count = sampleCount(n);
    if (buffer.size() != count) {
        std::vector<Complex>().swap(buffer);
        buffer.assign(count, Complex(0.0, 0.0));
        return buffer.data();
    }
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

// The new field of a running step inside a run: a buffer of the core, always
// zero-filled. A reused one holds an earlier step's samples, which no test could tell
// from the step's own, so a sample left unwritten would go unseen.
class BufferStore final : public FieldStore {
public:
    explicit BufferStore(std::vector<Complex>& buffer) : buffer_(buffer) {}
    FieldOut& newField(int n, const GridParams& params, Samples) override {
        view_.samples = zeroedSamples(buffer_, n);
        view_.n = n;
        view_.params = params;
        return view_;
    }

private:
    std::vector<Complex>& buffer_;
    FieldOut view_;
};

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
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const Step& step = steps[s];
            asStep(int(s) + 1, step, [&] {
                StepCall check(step.arguments, grid, nullptr, call);
                try {
                    step.body(check);
                } catch (const GridChecked& made) {
                    grid = gridOnly(made.n, made.params);
                }
            });
        }
        if (grid.n == start.n && grid.params.size == start.params.size) break;
    }
    return steps;
}

void Runner::run(const FieldIn& in, long long repeats, FieldStore& output, double* power,
                 bool releaseEarly) {
    const long long perRepeat = (long long)steps_.size();
    const long long total = perRepeat * repeats;
    FieldIn current = in;
    int holding = -1;  // the buffer that holds `current`; -1: the caller's input
    for (long long t = 0; t < total; ++t) {
        const Step& step = steps_[std::size_t(t % perRepeat)];
        const bool last = t == total - 1;
        const int target = holding == 0 ? 1 : 0;
        if (last && releaseEarly && holding >= 0) std::vector<Complex>().swap(buffers_[target]);
        BufferStore buffer(buffers_[target]);
        FieldStore& store = last ? output : buffer;
        StepCall run(step.arguments, current, &store, host_);
        asStep(int(t % perRepeat) + 1, step, [&] {
            step.body(run);
            if (!run.madeField()) throw Error("The step made no field.");
        });
        const FieldOut& out = *run.madeField();
        current = FieldIn();
        current.samples = out.samples;
        current.n = out.n;
        current.params = out.params;
        current.params.n = out.n;
        holding = target;
        if (power && (t + 1) % perRepeat == 0) power[t / perRepeat] = fieldPower(out);
    }
}

void runSteps(const std::vector<Step>& steps, const FieldIn& in, long long repeats, Call& host,
              double* power) {
    Runner runner(steps, host);
    HostStore output(host);
    runner.run(in, repeats, output, power, true);
}

}  // namespace rw::system
