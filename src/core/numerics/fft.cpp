// Transform engine on FFTW3.
//
// Planning strategy (measured, bench/README.md): FFTW's estimated 2D plans run 4-9x
// slower than measured ones at N >= 1024, and measured 2D plans cost seconds to make
// (4.5 s for a pair at N = 2048); a planning time limit only yields estimate-quality
// plans. What FFTW's measured plan does for the strided dimension is copy a few rows to
// a contiguous buffer, transform them there and copy them back. We do that ourselves:
// every pass transforms blocks of kBlock lines that are contiguous in memory (columns in
// place, rows gathered into a kept buffer). The 1D plans for such blocks are estimated
// in well under a millisecond and run within about 1.2x of a measured 2D plan, so the
// first call of a size is as fast as the later ones and nothing needs wisdom or a call
// count. The blocks also let callers work on the spectrum while it is in cache (filter2d,
// and the fused convolutions, which take each block of lines from padding to result in
// one visit: one sweep over memory per axis instead of several).
//
// Plans are kept for the life of the plug-in, keyed by line length, block count, stride,
// distance, sign and FFTW's alignment class of the data.
//
// Threads: the blocks of a pass are independent, so they are shared out among the
// threads of rw::parallel, each block computed by the same single-threaded plan whichever
// thread runs it: results are identical for any thread count. (FFTW's own threaded plans
// split the work by thread count and may change the rounding.) Planning is not
// thread-safe, so every plan a pass needs is made on the calling thread before the
// blocks are shared out; executing one plan on different arrays at once is safe. Each
// participant gathers rows into a scratch buffer of its own.
#include "fft.hpp"

#include <fftw3.h>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <tuple>

#include "checkerboard.hpp"
#include "error.hpp"
#include "parallel.hpp"

namespace rw::fft {

namespace {

constexpr int kBlock = 16;  // lines per block: 16 rows of doubles pairs = 256 bytes per column
// Columns per block of a fused convolution: a few padded columns stay within the
// per-core L2 cache (4 x 3072 samples = 192 KiB); more measured no faster.
constexpr int kColumnBlock = 4;

struct PlanDeleter {
    void operator()(fftw_plan_s* plan) const { fftw_destroy_plan(plan); }
};
using PlanPtr = std::unique_ptr<fftw_plan_s, PlanDeleter>;

struct BufferDeleter {
    void operator()(Complex* buffer) const { fftw_free(buffer); }
};
using BufferPtr = std::unique_ptr<Complex[], BufferDeleter>;

fftw_complex* asFftw(Complex* p) { return reinterpret_cast<fftw_complex*>(p); }

// A plan for `howmany` lines of `length` samples, consecutive samples `stride` apart and
// consecutive lines `dist` apart, executed in place on any array of the same alignment.
struct LineShape {
    int length, howmany, stride, dist, sign, alignment;
    bool operator<(const LineShape& o) const {
        return std::tie(length, howmany, stride, dist, sign, alignment) <
               std::tie(o.length, o.howmany, o.stride, o.dist, o.sign, o.alignment);
    }
};

// The host may share its FFTW library with the plug-ins and tell it to plan with several
// threads (Octave does after any fft). Our plans stay single-threaded: a command starts
// no threads, and threaded plans of these small blocks ran 2-7x slower. The threads API
// is looked up at run time, so nothing changes where it is absent.
class SingleThreadPlanning {
public:
    SingleThreadPlanning() {
#if !defined(_WIN32)
        get_ = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "fftw_planner_nthreads"));
        set_ = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "fftw_plan_with_nthreads"));
#endif
        if (get_ && set_) saved_ = get_();
        if (saved_ != 1) set_(1);
    }
    ~SingleThreadPlanning() {
        if (saved_ != 1) set_(saved_);
    }
    SingleThreadPlanning(const SingleThreadPlanning&) = delete;
    SingleThreadPlanning& operator=(const SingleThreadPlanning&) = delete;

private:
    int (*get_)() = nullptr;
    void (*set_)(int) = nullptr;
    int saved_ = 1;
};

class Engine {
public:
    // Transforms the lines of `shape` starting at `data`, in place. The plan must have
    // been made (prepare) when this runs on a worker thread.
    void run(const LineShape& shape, Complex* data) { fftw_execute_dft(plan(shape, data), asFftw(data), asFftw(data)); }

    // Makes the plan of `shape` now, on the calling thread (so that a later run cannot
    // fail and needs no planning).
    void prepare(const LineShape& shape, Complex* data) { plan(shape, data); }

    // One scratch buffer of at least `count` samples for each of `participants`, kept
    // between calls; entry i belongs to participant i.
    Complex* const* scratch(std::size_t count, int participants) {
        if (count > scratchSize_) {
            scratch_.clear();
            pointers_.clear();
            scratchSize_ = count;
        }
        while (int(scratch_.size()) < participants) {
            Complex* p = static_cast<Complex*>(fftw_malloc(scratchSize_ * sizeof(Complex)));
            if (!p) throw Error(kNotEnoughMemory);
            scratch_.emplace_back(p);
            pointers_.push_back(p);
        }
        return pointers_.data();
    }

    void forget() {
        plans_.clear();
        scratch_.clear();
        pointers_.clear();
        scratchSize_ = 0;
    }

private:
    fftw_plan plan(const LineShape& shape, Complex* data) {
        auto found = plans_.find(shape);
        if (found != plans_.end()) return found->second.get();
        // FFTW_ESTIMATE never touches the arrays, so the caller's data serve for planning.
        int n = shape.length;
        const SingleThreadPlanning singleThread;
        fftw_plan made = fftw_plan_many_dft(1, &n, shape.howmany, asFftw(data), nullptr, shape.stride,
                                            shape.dist, asFftw(data), nullptr, shape.stride, shape.dist,
                                            shape.sign, FFTW_ESTIMATE);
        if (!made) throw Error(kNotEnoughMemory);
        return plans_.emplace(shape, PlanPtr(made)).first->second.get();
    }

    std::map<LineShape, PlanPtr> plans_;
    std::vector<BufferPtr> scratch_;
    std::vector<Complex*> pointers_;
    std::size_t scratchSize_ = 0;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

int alignmentOf(const Complex* p) { return fftw_alignment_of(reinterpret_cast<double*>(const_cast<Complex*>(p))); }

void checkArguments(int length, int count, int sign) {
    if (length <= 0 || count < 0) throw Error("Error: fftn() - dimension error");
    if (sign != 1 && sign != -1) throw Error("Transform sign must be +1 or -1.");
}

// The divisor of the scaling rule, 1 for none.
double divisorFor(double scaling, double points) {
    if (scaling == 0.0 || scaling == 1.0) return 1.0;
    return scaling < 0 ? points : scaling;
}

void scale(Complex* data, std::size_t count, double factor) {
    if (factor == 1.0) return;
    for (std::size_t k = 0; k < count; ++k) data[k] *= factor;
}

// Rough cost of transforming one line of `length` samples, in the units of
// rw::parallel (about a nanosecond): passes of small fields stay on the calling thread.
double lineCost(int length) { return 0.3 * length * std::log2(double(length) + 1.0) + 0.5 * length; }

// `count` contiguous columns of `length`, column j at data + j * ld, transformed in
// blocks of kBlock columns shared out among threads; `before` and `after` run on each
// block of columns (first column index, columns) just before and after its transform,
// while it is in cache, on the thread that transforms it.
template <class Before, class After>
void columnPass(Complex* data, int length, int count, int ld, int sign, Before&& before, After&& after) {
    Engine& e = engine();
    auto shape = [&](int j0) {
        Complex* block = data + std::size_t(j0) * ld;
        return LineShape{length, std::min(kBlock, count - j0), 1, ld, sign, alignmentOf(block)};
    };
    for (int j0 = 0; j0 < count; j0 += kBlock) e.prepare(shape(j0), data + std::size_t(j0) * ld);
    const std::size_t blocks = (std::size_t(count) + kBlock - 1) / kBlock;
    parallel::forEachChunk(blocks, 1, kBlock * lineCost(length), [&](std::size_t first, std::size_t last) {
        for (std::size_t blockIndex = first; blockIndex < last; ++blockIndex) {
            const int j0 = int(blockIndex) * kBlock;
            before(j0, std::min(kBlock, count - j0));
            e.run(shape(j0), data + std::size_t(j0) * ld);
            after(j0, std::min(kBlock, count - j0));
        }
    });
}

void nothing(int, int) {}

// `count` rows of `length`, element c of row i at data[c * ld + i], transformed in blocks
// of kBlock rows shared out among threads, each gathered into its thread's contiguous
// buffer (row k of a block at buffer + k * length); `inBuffer` runs on each gathered
// block (buffer, first row, rows) before it is scattered back multiplied by `factor`.
// The plans of both signs are made, for an inBuffer that transforms back.
template <class InBuffer>
void rowPass(Complex* data, int length, int count, int ld, int sign, double factor, InBuffer&& inBuffer) {
    Engine& e = engine();
    const std::size_t blocks = (std::size_t(count) + kBlock - 1) / kBlock;
    const parallel::Split split = parallel::split(blocks, 1, kBlock * lineCost(length));
    Complex* const* buffers = e.scratch(std::size_t(kBlock) * length, split.threads);
    const int alignment = alignmentOf(buffers[0]);
    auto shape = [&](int b, int s) { return LineShape{length, b, 1, length, s, alignment}; };
    for (int s : {sign, -sign}) {
        e.prepare(shape(std::min(kBlock, count), s), buffers[0]);
        if (count % kBlock) e.prepare(shape(count % kBlock, s), buffers[0]);
    }
    parallel::forEachChunk(split, [&](std::size_t first, std::size_t last) {
        // Locals, not the captured references: a store into the samples could otherwise
        // alias `factor` for all the compiler knows, and it would be read again each time.
        Complex* const base = data;
        const std::size_t stride = std::size_t(ld);
        const int lineLength = length, lines = count;
        const double scale = factor;
        Complex* buffer = buffers[parallel::participant()];
        for (std::size_t blockIndex = first; blockIndex < last; ++blockIndex) {
            const int i0 = int(blockIndex) * kBlock;
            const int b = std::min(kBlock, lines - i0);
            for (int c = 0; c < lineLength; ++c) {
                const Complex* src = base + std::size_t(c) * stride + i0;
                for (int k = 0; k < b; ++k) buffer[std::size_t(k) * lineLength + c] = src[k];
            }
            e.run(shape(b, sign), buffer);
            inBuffer(buffer, i0, b);
            for (int c = 0; c < lineLength; ++c) {
                Complex* dst = base + std::size_t(c) * stride + i0;
                for (int k = 0; k < b; ++k) dst[k] = buffer[std::size_t(k) * lineLength + c] * scale;
            }
        }
    });
}

// The fused convolution of `count` lines, `blockLines` at a time in a scratch buffer of
// the thread that takes the block (sample c of line k at buffer[k * length + c]):
// `gather(buffer, first line, lines)` fills a block, zero padding included; it is
// transformed, multiplied by the spectrum and transformed back while in cache;
// `scatter(buffer, first line, lines)` writes it out. Every plan and buffer is had
// before anything is written, so a failure leaves the output untouched.
template <class Gather, class Scatter>
void convolveInBlocks(int count, int length, const std::vector<Complex>& spectrum, int blockLines, Gather&& gather,
                      Scatter&& scatter) {
    if (count == 0) return;
    Engine& e = engine();
    const int full = std::min(blockLines, count), rest = count % full;
    const std::size_t blocks = (std::size_t(count) + full - 1) / full;
    // Two transforms and a multiplication per line.
    const parallel::Split split = parallel::split(blocks, 1, full * (2 * lineCost(length) + length));
    Complex* const* buffers = e.scratch(std::size_t(full) * length, split.threads);
    const int alignment = alignmentOf(buffers[0]);
    auto shape = [&](int b, int sign) { return LineShape{length, b, 1, length, sign, alignment}; };
    for (int sign : {-1, 1}) {
        e.prepare(shape(full, sign), buffers[0]);
        if (rest) e.prepare(shape(rest, sign), buffers[0]);
    }
    const Complex* w = spectrum.data();
    parallel::forEachChunk(split, [&](std::size_t first, std::size_t last) {
        Complex* buffer = buffers[parallel::participant()];
        for (std::size_t blockIndex = first; blockIndex < last; ++blockIndex) {
            const int i0 = int(blockIndex) * full;
            const int b = std::min(full, count - i0);
            gather(buffer, i0, b);
            e.run(shape(b, -1), buffer);
            for (int k = 0; k < b; ++k) {
                Complex* line = buffer + std::size_t(k) * length;
                for (int c = 0; c < length; ++c) line[c] *= w[c];
            }
            e.run(shape(b, +1), buffer);
            scatter(buffer, i0, b);
        }
    });
}

// The transform length of a fused convolution (the spectrum's), its arguments checked.
int convolutionLength(int inLength, int outLength, int count, const std::vector<Complex>& spectrum) {
    if (spectrum.size() > std::size_t(std::numeric_limits<int>::max())) throw std::bad_alloc();
    const int length = int(spectrum.size());
    checkArguments(length, count, 1);
    if (inLength < 0 || outLength < 0 || inLength > length || outLength > length)
        throw Error("Convolution line longer than the transform length.");
    return length;
}

}  // namespace

void transformColumns(Complex* data, int length, int count, int ld, int sign, double scaling) {
    checkArguments(length, count, sign);
    if (ld < length) throw Error("Leading dimension smaller than the transform length.");
    const double factor = 1.0 / divisorFor(scaling, length);
    columnPass(data, length, count, ld, sign, nothing, [&](int j0, int b) {
        for (int j = j0; j < j0 + b; ++j) scale(data + std::size_t(j) * ld, length, factor);
    });
}

void transformRows(Complex* data, int length, int count, int ld, int sign, double scaling) {
    checkArguments(length, count, sign);
    if (ld < count) throw Error("Leading dimension smaller than the number of rows.");
    const double factor = 1.0 / divisorFor(scaling, length);
    rowPass(data, length, count, ld, sign, factor, [](Complex*, int, int) {});
}

void convolveColumns(const SampleSource& in, int inLength, int inLd, Complex* out, int outLength, int outLd, int count,
                     const std::vector<Complex>& spectrum) {
    const int length = convolutionLength(inLength, outLength, count, spectrum);
    if (inLd < inLength || outLd < outLength) throw Error("Leading dimension smaller than the line length.");
    convolveInBlocks(
        count, length, spectrum, kColumnBlock,
        [&](Complex* buffer, int j0, int b) {
            for (int k = 0; k < b; ++k) {
                Complex* line = buffer + std::size_t(k) * length;
                in.copy(std::size_t(j0 + k) * inLd, std::size_t(inLength), line);
                std::fill(line + inLength, line + length, Complex(0));
            }
        },
        [&](const Complex* buffer, int j0, int b) {
            for (int k = 0; k < b; ++k)
                std::memcpy(out + std::size_t(j0 + k) * outLd, buffer + std::size_t(k) * length,
                            std::size_t(outLength) * sizeof(Complex));
        });
}

void convolveRows(const Complex* in, int inLength, int inLd, Complex* out, int outLength, int outLd, int count,
                  const std::vector<Complex>& spectrum) {
    const int length = convolutionLength(inLength, outLength, count, spectrum);
    if (inLd < count || outLd < count) throw Error("Leading dimension smaller than the number of rows.");
    convolveInBlocks(
        count, length, spectrum, kBlock,
        [&](Complex* buffer, int i0, int b) {
            for (int c = 0; c < inLength; ++c) {
                const Complex* src = in + std::size_t(c) * inLd + i0;
                for (int k = 0; k < b; ++k) buffer[std::size_t(k) * length + c] = src[k];
            }
            for (int k = 0; k < b; ++k)
                std::fill(buffer + std::size_t(k) * length + inLength, buffer + std::size_t(k + 1) * length, Complex(0));
        },
        [&](const Complex* buffer, int i0, int b) {
            for (int c = 0; c < outLength; ++c) {
                Complex* dst = out + std::size_t(c) * outLd + i0;
                for (int k = 0; k < b; ++k) dst[k] = buffer[std::size_t(k) * length + c];
            }
        });
}

std::vector<Complex> kernelSpectrum(const std::vector<Complex>& kernel, int firstOffset, int length,
                                    Complex factor) {
    std::vector<Complex> spectrum(length);
    for (std::size_t k = 0; k < kernel.size(); ++k)
        spectrum[(firstOffset + static_cast<long long>(k) + length) % length] = factor * kernel[k];
    transformColumns(spectrum.data(), length, 1, length, -1, 1.0);
    return spectrum;
}

int fastLength(int minimum) {
    for (long long length = std::max(minimum, 1); length <= std::numeric_limits<int>::max(); ++length) {
        long long rest = length;
        for (int p : {2, 3, 5, 7})
            while (rest % p == 0) rest /= p;
        if (rest == 1) return static_cast<int>(length);
    }
    throw std::bad_alloc();
}

void transform2d(Complex* data, int m, int sign, double scaling) {
    checkArguments(m, m, sign);
    const double factor = 1.0 / divisorFor(scaling, double(m) * m);
    columnPass(data, m, m, m, sign, nothing, nothing);
    rowPass(data, m, m, m, sign, factor, [](Complex*, int, int) {});
}

void transformCentred(const SampleSource& in, Complex* out, int m, int sign, double scaling, Centring where) {
    checkArguments(m, m, sign);
    const double factor = 1.0 / divisorFor(scaling, double(m) * m);
    const std::size_t column = std::size_t(m);
    const bool even = m % 2 == 0;
    const std::vector<Complex> t = even ? std::vector<Complex>() : centringFactors(m, sign);
    // The centring of one column of samples, multiplied as applyCentring multiplies.
    auto centre = [&](int c, Complex* to) {
        const std::size_t first = std::size_t(c) * column;
        if (even) {
            for (int r = 0; r < m; ++r) to[r] = in[first + r] * checkerboardSign(r, c, m);
        } else {
            for (int r = 0; r < m; ++r) to[r] = in[first + r] * (t[r] * t[c]);
        }
    };
    Engine& e = engine();
    const std::size_t blocks = (column + kBlock - 1) / kBlock;
    e.scratch(std::size_t(kBlock) * m, parallel::split(blocks, 1, kBlock * lineCost(m)).threads);
    columnPass(
        out, m, m, m, sign,
        [&](int j0, int b) {
            if (where == Centring::Before) {
                for (int c = j0; c < j0 + b; ++c) centre(c, out + c * column);
            } else {
                in.copy(j0 * column, b * column, out + j0 * column);
            }
        },
        nothing);
    if (where == Centring::Before) {
        rowPass(out, m, m, m, sign, factor, [](Complex*, int, int) {});
        return;
    }
    // Scaled, then centred, while each block of rows is in its buffer; the scatter's
    // factor 1.0 is exact.
    rowPass(out, m, m, m, sign, 1.0, [&, factor](Complex* buffer, int i0, int b) {
        for (int k = 0; k < b; ++k) {
            const int r = i0 + k;
            Complex* row = buffer + std::size_t(k) * m;
            if (even) {
                for (int c = 0; c < m; ++c) row[c] = (row[c] * factor) * checkerboardSign(r, c, m);
            } else {
                for (int c = 0; c < m; ++c) row[c] = (row[c] * factor) * (t[r] * t[c]);
            }
        }
    });
}

void filter2d(const SampleSource& in, Complex* out, int m, int sign, const SpectralFilter& filter, Complex factor) {
    checkArguments(m, m, sign);
    // Every allocation and plan is had before the output is written: the row pass takes
    // its buffers and plans before its first block, after the copy, so take them here.
    Engine& e = engine();
    const std::size_t blocks = (std::size_t(m) + kBlock - 1) / kBlock;
    e.scratch(std::size_t(kBlock) * m, parallel::split(blocks, 1, kBlock * lineCost(m)).threads);
    const std::size_t column = std::size_t(m);
    columnPass(
        out, m, m, m, sign,
        [&](int j0, int b) {
            in.copy(j0 * column, b * column, out + j0 * column);
        },
        nothing);
    rowPass(out, m, m, m, sign, 1.0, [&](Complex* buffer, int i0, int b) {
        filter.applyToRows(buffer, i0, b, m);
        e.run(LineShape{m, b, 1, m, -sign, alignmentOf(buffer)}, buffer);  // prepared by rowPass
    });
    const Complex last = factor / (double(m) * m);
    columnPass(out, m, m, m, -sign, nothing, [&](int j0, int b) {
        Complex* p = out + j0 * column;
        for (std::size_t k = 0; k < b * column; ++k) p[k] *= last;
    });
}

void forgetPlans() { engine().forget(); }

}  // namespace rw::fft
