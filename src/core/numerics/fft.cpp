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
#include <sys/mman.h>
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
// Scratch kept from one call to the next when all of it (every thread's areas) is at most
// this large: up to N = 1024 on 16 threads (16 areas of 512 KiB). Mapped afresh for every
// call, the areas cost a page fault per 4 KiB that a thread first writes (2-3 us each
// here) and an unmapping: 900 faults at N = 512 on 15 threads, 40% of RWForvard's time,
// 1900 at 1024, 25-40% (bench/README.md, "Between Octave's threads and ours"). Each
// plug-in keeps its own, about as much as its workers' stacks reserve; larger scratch
// (N = 2048 on 15 threads: 15 MiB, a few percent of its call) goes back when the call
// ends, so that a job under an address-space cap keeps the room for its fields.
constexpr std::size_t kKeptScratchBytes = std::size_t(8) << 20;

struct PlanDeleter {
    void operator()(fftw_plan_s* plan) const { fftw_destroy_plan(plan); }
};
using PlanPtr = std::unique_ptr<fftw_plan_s, PlanDeleter>;

struct BufferDeleter {
    void operator()(Complex* buffer) const { fftw_free(buffer); }
};
using BufferPtr = std::unique_ptr<Complex[], BufferDeleter>;

fftw_complex* asFftw(Complex* p) { return reinterpret_cast<fftw_complex*>(p); }

// A plan for `howmany` lines of `length` contiguous samples, out of place: consecutive
// lines `inDist` apart in the input and `outDist` apart in the output, executed on any
// arrays of the same alignments.
struct LineShape {
    int length, howmany, inDist, outDist, sign, inAlignment, outAlignment;
    bool operator<(const LineShape& o) const {
        return std::tie(length, howmany, inDist, outDist, sign, inAlignment, outAlignment) <
               std::tie(o.length, o.howmany, o.inDist, o.outDist, o.sign, o.inAlignment, o.outAlignment);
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

int alignmentOf(const Complex* p) { return fftw_alignment_of(reinterpret_cast<double*>(const_cast<Complex*>(p))); }

// FFTW solvers that take memory of their own when a plan runs (a buffer from malloc, or
// from the stack up to 64 KiB): on a worker that would give it a malloc arena, and a
// failed allocation there aborts the process. Measured (tests/alloc): out-of-place
// plans of lengths without a large prime factor use none of them.
bool allocatesWhenRun(fftw_plan plan) {
    char* text = fftw_sprint_plan(plan);
    if (!text) throw Error(kNotEnoughMemory);
    bool found = false;
    for (const char* solver : {"bluestein", "rader", "generic", "buffered", "directbuf"})
        found = found || std::strstr(text, solver) != nullptr;
    std::free(text);
    return found;
}

// FFTW allocates while it plans, and aborts the process when that fails. Planning runs
// on the calling thread with the workers idle, so memory we obtain and give back just
// before is there for it: a plan of `length` takes well under this.
void ensurePlanningMemory(int length) {
    void* room = std::malloc((std::size_t(1) << 20) + std::size_t(length) * 256);
    if (!room) throw Error(kNotEnoughMemory);
    std::free(room);
}

class Engine {
public:
    Engine() = default;
    // A plug-in unloaded by its host (Octave's clear) takes its kept scratch along.
    ~Engine() { releaseScratch(); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Transforms the lines of `shape` from `in` to `out` (distinct arrays). `work` is
    // the caller's chirp scratch (chirpWork(length) samples). Every plan must have been
    // made (prepare) before this runs on a worker thread.
    void run(const LineShape& shape, const Complex* in, Complex* out, Complex* work) {
        execute(entry(shape, in, out, work), shape, in, out, work);
    }

    // Makes the plans of `shape` now, on the calling thread, on the given arrays: a
    // later run cannot fail and needs no planning.
    void prepare(const LineShape& shape, const Complex* in, Complex* out, Complex* work) { entry(shape, in, out, work); }

    // Samples of chirp scratch a transform of `length` needs, 0 for most lengths. Decided
    // once per length by a trial plan.
    std::size_t chirpWork(int length) {
        auto found = chirpLengths_.find(length);
        if (found == chirpLengths_.end()) {
            const BufferPtr trial(allocate(2 * std::size_t(length)));
            const LineShape shape{length, 1, length, length, -1, alignmentOf(trial.get()),
                                  alignmentOf(trial.get() + length)};
            PlanPtr plan = makePlan(shape, trial.get(), trial.get() + length);
            const int m = allocatesWhenRun(plan.get()) ? fastLength(2 * length - 1) : 0;
            found = chirpLengths_.emplace(length, m).first;
        }
        return 2 * std::size_t(found->second);
    }

    // One scratch area of at least `count` samples for each of `participants`, kept
    // until releaseScratch (or, when small, until a call needs larger areas); entry i
    // belongs to participant i. Throws std::bad_alloc when an area cannot be had (those
    // had so far are kept).
    Complex* const* scratch(std::size_t count, int participants) {
        if (count > scratchSize_) {
            releaseScratch();
            scratchSize_ = count;
        }
        pointers_.reserve(std::size_t(std::max(participants, 0)));
        while (int(pointers_.size()) < participants) {
            pointers_.push_back(mapScratch(scratchSize_));
            freshAreas_ = true;
        }
        return pointers_.data();
    }

    void releaseScratch() {
        for (Complex* p : pointers_) unmapScratch(p, scratchSize_);
        pointers_.clear();
        scratchSize_ = 0;
        freshAreas_ = false;
    }

    // At the end of a call: scratch of kKeptScratchBytes or less stays for the next call,
    // larger scratch goes back to the system. Areas mapped during the call and kept have
    // the pages no thread wrote faulted in now, once (MADV_POPULATE_WRITE, one system call
    // per area), so that the kept scratch is resident whichever threads take part later:
    // the process's resident memory does not creep up over calls. (Populating when an
    // area is mapped would cost the calls whose scratch grows past the bound and goes back.)
    void endCall() {
        if (scratchBytes(pointers_.size()) > kKeptScratchBytes) {
            releaseScratch();
            return;
        }
#if defined(MADV_POPULATE_WRITE)
        if (freshAreas_)
            for (Complex* p : pointers_) madvise(p, scratchBytes(1), MADV_POPULATE_WRITE);  // a hint
#endif
        freshAreas_ = false;
    }

    void forget() {
        plans_.clear();
        kept_.clear();
        chirps_.clear();
        chirpLengths_.clear();
        releaseScratch();
    }

private:
    // A transform of prime-rich length L by Bluestein's chirp: with w_j = exp(s pi i j^2 / L),
    // X[k] = w_k sum_j (x_j w_j) conj(w_(k-j)), a linear convolution done by transforms of
    // a fast length M >= 2L - 1 whose plans allocate nothing when they run.
    struct Chirp {
        int length = 0, m = 0;
        std::vector<Complex> w;         // w_j, j < L
        std::vector<Complex> spectrum;  // transform (sign -1) of conj(w) laid out circularly, / M
        fftw_plan forward = nullptr, backward = nullptr;  // of M, owned by plans_
    };

    struct Entry {
        fftw_plan plan = nullptr;      // the lines at once, or
        const Chirp* chirp = nullptr;  // each line by the chirp, or
        fftw_plan line = nullptr;      // each line by a one-line plan
    };

    std::size_t scratchBytes(std::size_t areas) const { return areas * scratchSize_ * sizeof(Complex); }

    // Scratch straight from the system, so that releasing it gives the address space
    // back at once (a heap block may stay with the allocator).
    static Complex* mapScratch(std::size_t count) {
#if defined(_WIN32)
        return allocate(count);
#else
        void* p = mmap(nullptr, std::max<std::size_t>(count, 1) * sizeof(Complex), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return static_cast<Complex*>(p);
#endif
    }
    static void unmapScratch(Complex* p, std::size_t count) {
#if defined(_WIN32)
        (void)count;
        fftw_free(p);
#else
        munmap(p, std::max<std::size_t>(count, 1) * sizeof(Complex));
#endif
    }

    static Complex* allocate(std::size_t count) {
        Complex* p = static_cast<Complex*>(fftw_malloc(std::max<std::size_t>(count, 1) * sizeof(Complex)));
        if (!p) throw std::bad_alloc();
        return p;
    }

    PlanPtr makePlan(const LineShape& shape, const Complex* in, Complex* out) {
        ensurePlanningMemory(shape.length);
        // FFTW_ESTIMATE never touches the arrays, so the caller's serve for planning.
        int n = shape.length;
        const SingleThreadPlanning singleThread;
        fftw_plan made = fftw_plan_many_dft(1, &n, shape.howmany, asFftw(const_cast<Complex*>(in)), nullptr, 1,
                                            shape.inDist, asFftw(out), nullptr, 1, shape.outDist, shape.sign,
                                            FFTW_ESTIMATE);
        if (!made) throw Error(kNotEnoughMemory);
        return PlanPtr(made);
    }

    fftw_plan keptPlan(const LineShape& shape, const Complex* in, Complex* out) {
        auto found = plans_.find(shape);
        if (found != plans_.end()) return found->second.plan;
        PlanPtr plan = makePlan(shape, in, out);
        if (allocatesWhenRun(plan.get())) throw Error("Transform plan allocates memory when it runs.");
        Entry entry;
        entry.plan = plan.get();
        kept_.push_back(std::move(plan));
        return plans_.emplace(shape, entry).first->second.plan;
    }

    const Chirp& chirp(int length, int sign, Complex* work) {
        const auto key = std::make_pair(length, sign);
        auto found = chirps_.find(key);
        if (found != chirps_.end()) return found->second;
        Chirp c;
        c.length = length;
        c.m = int(chirpWork(length) / 2);
        const std::size_t m = std::size_t(c.m);
        Complex* a = work;
        Complex* t = work + m;
        c.forward = keptPlan(LineShape{c.m, 1, c.m, c.m, -1, alignmentOf(a), alignmentOf(t)}, a, t);
        c.backward = keptPlan(LineShape{c.m, 1, c.m, c.m, +1, alignmentOf(t), alignmentOf(a)}, t, a);
        c.w.resize(std::size_t(length));
        const long long twiceL = 2LL * length;
        for (long long j = 0; j < length; ++j) {
            const double angle = 3.14159265358979323846 * double((j * j) % twiceL) / double(length);
            c.w[std::size_t(j)] = Complex(std::cos(angle), sign * std::sin(angle));
        }
        std::fill(a, a + m, Complex(0));
        a[0] = std::conj(c.w[0]);
        for (int j = 1; j < length; ++j) a[j] = a[m - std::size_t(j)] = std::conj(c.w[std::size_t(j)]);
        c.spectrum.resize(m);
        fftw_execute_dft(c.forward, asFftw(a), asFftw(t));
        for (std::size_t k = 0; k < m; ++k) c.spectrum[k] = t[k] / double(c.m);
        return chirps_.emplace(key, std::move(c)).first->second;
    }

    Entry entry(const LineShape& shape, const Complex* in, Complex* out, Complex* work) {
        auto found = plans_.find(shape);
        if (found != plans_.end()) return found->second;
        Entry e;
        if (chirpWork(shape.length) > 0) {
            e.chirp = &chirp(shape.length, shape.sign, work);
        } else {
            PlanPtr plan = makePlan(shape, in, out);
            if (!allocatesWhenRun(plan.get())) {
                e.plan = plan.get();
                kept_.push_back(std::move(plan));
            } else {
                // The lines one by one: a one-line plan of this length allocates nothing
                // (chirpWork tried it).
                e.line = keptPlan(LineShape{shape.length, 1, shape.length, shape.length, shape.sign,
                                            shape.inAlignment, shape.outAlignment},
                                  in, out);
            }
        }
        return plans_.emplace(shape, e).first->second;
    }

    static void execute(const Entry& e, const LineShape& shape, const Complex* in, Complex* out, Complex* work) {
        if (e.plan) {
            fftw_execute_dft(e.plan, asFftw(const_cast<Complex*>(in)), asFftw(out));
            return;
        }
        for (int k = 0; k < shape.howmany; ++k) {
            const Complex* from = in + std::size_t(k) * shape.inDist;
            Complex* to = out + std::size_t(k) * shape.outDist;
            if (e.line) {
                fftw_execute_dft(e.line, asFftw(const_cast<Complex*>(from)), asFftw(to));
                continue;
            }
            const Chirp& c = *e.chirp;
            const std::size_t length = std::size_t(c.length), m = std::size_t(c.m);
            Complex* a = work;
            Complex* t = work + m;
            for (std::size_t j = 0; j < length; ++j) a[j] = from[j] * c.w[j];
            std::fill(a + length, a + m, Complex(0));
            fftw_execute_dft(c.forward, asFftw(a), asFftw(t));
            for (std::size_t j = 0; j < m; ++j) t[j] *= c.spectrum[j];
            fftw_execute_dft(c.backward, asFftw(t), asFftw(a));
            for (std::size_t j = 0; j < length; ++j) to[j] = a[j] * c.w[j];
        }
    }

    std::map<LineShape, Entry> plans_;
    std::vector<PlanPtr> kept_;
    std::map<std::pair<int, int>, Chirp> chirps_;
    std::map<int, int> chirpLengths_;  // length -> chirp transform length M, 0 for none
    std::vector<Complex*> pointers_;  // the scratch areas, scratchSize_ samples each
    std::size_t scratchSize_ = 0;
    bool freshAreas_ = false;  // areas mapped since the last call ended
};

Engine& engine() {
    static Engine instance;
    return instance;
}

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

// The scratch of a pass for each participant: `buffers` blocks of `lines` lines of
// `length` samples (a block and its transform) and the chirp work of the length. As
// many threads take part as get scratch; "Not enough memory." when not even one does.
struct PassScratch {
    parallel::Split split;
    Complex* const* areas = nullptr;
    std::size_t block = 0, buffers = 1;
    Complex* first(int p) const { return areas[p]; }
    Complex* second(int p) const { return areas[p] + block; }
    Complex* work(int p) const { return areas[p] + buffers * block; }
};

PassScratch passScratch(Engine& e, const parallel::Split& split, int length, int lines, std::size_t buffers) {
    PassScratch ps;
    ps.block = std::size_t(lines) * length;
    ps.buffers = buffers;
    const std::size_t count = buffers * ps.block + e.chirpWork(length);
    try {
        ps.split = parallel::fitThreads(split, [&](int threads) { ps.areas = e.scratch(count, threads); });
    } catch (const std::bad_alloc&) {
        throw Error(kNotEnoughMemory);
    }
    return ps;
}

parallel::Split passSplit(std::size_t blocks, double costPerBlock) { return parallel::split(blocks, 1, costPerBlock); }

// The split and scratch a row pass of an M x M grid takes: had before a 2D transform
// writes anything, so that its later passes find them (a failure leaves the data alone).
void reserveFor2d(int m) {
    const std::size_t blocks = (std::size_t(m) + kBlock - 1) / kBlock;
    passScratch(engine(), passSplit(blocks, kBlock * lineCost(m)), m, std::min(kBlock, m), 2);
}

// `count` contiguous columns of `length`, column j at data + j * ld, transformed in
// blocks of kBlock columns shared out among threads (each block into its thread's
// buffer and back); `before` and `after` run on each block of columns (first column
// index, columns) just before and after its transform, while it is in cache, on the
// thread that transforms it.
template <class Before, class After>
void columnPass(Complex* data, int length, int count, int ld, int sign, Before&& before, After&& after) {
    Engine& e = engine();
    const std::size_t blocks = (std::size_t(count) + kBlock - 1) / kBlock;
    const PassScratch ps = passScratch(e, passSplit(blocks, kBlock * lineCost(length)), length, std::min(kBlock, count), 1);
    auto shape = [&](int j0) {
        return LineShape{length, std::min(kBlock, count - j0), ld, length, sign,
                         alignmentOf(data + std::size_t(j0) * ld), alignmentOf(ps.first(0))};
    };
    for (int j0 = 0; j0 < count; j0 += kBlock) e.prepare(shape(j0), data + std::size_t(j0) * ld, ps.first(0), ps.work(0));
    parallel::forEachChunk(ps.split, [&](std::size_t first, std::size_t last) {
        const int p = parallel::participant();
        Complex* transformed = ps.first(p);
        for (std::size_t blockIndex = first; blockIndex < last; ++blockIndex) {
            const int j0 = int(blockIndex) * kBlock;
            const int b = std::min(kBlock, count - j0);
            Complex* columns = data + std::size_t(j0) * ld;
            before(j0, b);
            e.run(shape(j0), columns, transformed, ps.work(p));
            for (int k = 0; k < b; ++k)
                std::memcpy(columns + std::size_t(k) * ld, transformed + std::size_t(k) * length,
                            std::size_t(length) * sizeof(Complex));
            after(j0, b);
        }
    });
}

void nothing(int, int) {}

// A row pass's block as transformed, untouched.
Complex* transformedRows(Complex* rows, Complex*, int, int, Complex*) { return rows; }

// `count` rows of `length`, element c of row i at data[c * ld + i], transformed in blocks
// of kBlock rows shared out among threads, each gathered into its thread's contiguous
// buffer (row k of a block at buffer + k * length) and transformed into its second one;
// `inBuffer(rows, spare, first row, rows, work)` runs on each transformed block and
// returns the buffer (rows or spare) whose block is scattered back multiplied by
// `factor`. The plans of both signs are made, for an inBuffer that transforms back from
// rows into spare (work: the chirp work of the thread).
template <class InBuffer>
void rowPass(Complex* data, int length, int count, int ld, int sign, double factor, InBuffer&& inBuffer) {
    Engine& e = engine();
    const std::size_t blocks = (std::size_t(count) + kBlock - 1) / kBlock;
    const PassScratch ps = passScratch(e, passSplit(blocks, kBlock * lineCost(length)), length, std::min(kBlock, count), 2);
    auto shape = [&](int b, int s, const Complex* from, const Complex* to) {
        return LineShape{length, b, length, length, s, alignmentOf(from), alignmentOf(to)};
    };
    for (int b : {std::min(kBlock, count), count % kBlock}) {
        if (b == 0) continue;
        e.prepare(shape(b, sign, ps.first(0), ps.second(0)), ps.first(0), ps.second(0), ps.work(0));
        e.prepare(shape(b, -sign, ps.second(0), ps.first(0)), ps.second(0), ps.first(0), ps.work(0));
    }
    parallel::forEachChunk(ps.split, [&](std::size_t first, std::size_t last) {
        // Locals, not the captured references: a store into the samples could otherwise
        // alias `factor` for all the compiler knows, and it would be read again each time.
        Complex* const base = data;
        const std::size_t stride = std::size_t(ld);
        const int lineLength = length, lines = count;
        const double scale = factor;
        const int p = parallel::participant();
        Complex* gathered = ps.first(p);
        Complex* transformed = ps.second(p);
        for (std::size_t blockIndex = first; blockIndex < last; ++blockIndex) {
            const int i0 = int(blockIndex) * kBlock;
            const int b = std::min(kBlock, lines - i0);
            for (int c = 0; c < lineLength; ++c) {
                const Complex* src = base + std::size_t(c) * stride + i0;
                for (int k = 0; k < b; ++k) gathered[std::size_t(k) * lineLength + c] = src[k];
            }
            e.run(shape(b, sign, gathered, transformed), gathered, transformed, ps.work(p));
            const Complex* result = inBuffer(transformed, gathered, i0, b, ps.work(p));
            for (int c = 0; c < lineLength; ++c) {
                Complex* dst = base + std::size_t(c) * stride + i0;
                for (int k = 0; k < b; ++k) dst[k] = result[std::size_t(k) * lineLength + c] * scale;
            }
        }
    });
}

// The fused convolution of `count` lines, `blockLines` at a time in scratch buffers of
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
    const PassScratch ps = passScratch(e, passSplit(blocks, full * (2 * lineCost(length) + length)), length, full, 2);
    auto shape = [&](int b, int sign, const Complex* from, const Complex* to) {
        return LineShape{length, b, length, length, sign, alignmentOf(from), alignmentOf(to)};
    };
    for (int b : {full, rest}) {
        if (b == 0) continue;
        e.prepare(shape(b, -1, ps.first(0), ps.second(0)), ps.first(0), ps.second(0), ps.work(0));
        e.prepare(shape(b, +1, ps.second(0), ps.first(0)), ps.second(0), ps.first(0), ps.work(0));
    }
    const Complex* w = spectrum.data();
    parallel::forEachChunk(ps.split, [&](std::size_t first, std::size_t last) {
        const int p = parallel::participant();
        Complex* buffer = ps.first(p);
        Complex* spectral = ps.second(p);
        for (std::size_t blockIndex = first; blockIndex < last; ++blockIndex) {
            const int i0 = int(blockIndex) * full;
            const int b = std::min(full, count - i0);
            gather(buffer, i0, b);
            e.run(shape(b, -1, buffer, spectral), buffer, spectral, ps.work(p));
            for (int k = 0; k < b; ++k) {
                Complex* line = spectral + std::size_t(k) * length;
                for (int c = 0; c < length; ++c) line[c] *= w[c];
            }
            e.run(shape(b, +1, spectral, buffer), spectral, buffer, ps.work(p));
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
    rowPass(data, length, count, ld, sign, factor, transformedRows);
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
    reserveFor2d(m);
    columnPass(data, m, m, m, sign, nothing, nothing);
    rowPass(data, m, m, m, sign, factor, transformedRows);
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
    reserveFor2d(m);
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
        rowPass(out, m, m, m, sign, factor, transformedRows);
        return;
    }
    // Scaled, then centred, while each block of rows is in its buffer; the scatter's
    // factor 1.0 is exact.
    rowPass(out, m, m, m, sign, 1.0, [&, factor](Complex* buffer, Complex*, int i0, int b, Complex*) {
        for (int k = 0; k < b; ++k) {
            const int r = i0 + k;
            Complex* row = buffer + std::size_t(k) * m;
            if (even) {
                for (int c = 0; c < m; ++c) row[c] = (row[c] * factor) * checkerboardSign(r, c, m);
            } else {
                for (int c = 0; c < m; ++c) row[c] = (row[c] * factor) * (t[r] * t[c]);
            }
        }
        return buffer;
    });
}

void filter2d(const SampleSource& in, Complex* out, int m, int sign, const SpectralFilter& filter, Complex factor,
              FusedMaps fused) {
    checkArguments(m, m, sign);
    // Every allocation and plan is had before the output is written: the row pass takes
    // its buffers and plans before its first block, after the copy, so take them here.
    Engine& e = engine();
    reserveFor2d(m);
    const std::size_t column = std::size_t(m);
    columnPass(
        out, m, m, m, sign,
        [&](int j0, int b) {
            if (fused.before)
                fused.before->columns(in, out, j0, j0 + b);
            else
                in.copy(j0 * column, b * column, out + j0 * column);
        },
        nothing);
    rowPass(out, m, m, m, sign, 1.0, [&](Complex* rows, Complex* spare, int i0, int b, Complex* work) {
        filter.applyToRows(rows, i0, b, m);
        // prepared by rowPass
        e.run(LineShape{m, b, m, m, -sign, alignmentOf(rows), alignmentOf(spare)}, rows, spare, work);
        return spare;
    });
    const Complex last = factor / (double(m) * m);
    columnPass(out, m, m, m, -sign, nothing, [&](int j0, int b) {
        Complex* p = out + j0 * column;
        for (std::size_t k = 0; k < b * column; ++k) p[k] *= last;
        if (fused.after) fused.after->columns(SampleSource(out), out, j0, j0 + b);
    });
}

void forgetPlans() { engine().forget(); }

void releaseScratch() { engine().releaseScratch(); }

void endCallScratch() { engine().endCall(); }

}  // namespace rw::fft
