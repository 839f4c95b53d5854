// Measures the rule that keeps a memory cap from ending the host: worker threads never
// allocate (no malloc arena, no failure FFTW would abort on), and a transform whose plans
// are made allocates nothing at all, on any thread, FFTW's kernels included.
//
// This binary replaces malloc and its relatives (the C library's own versions do the
// work) and counts the calls made on the pool's workers. It runs the threaded routine
// tables of the unit tests (compiled in beside this file) and fails every test during
// which a worker allocated. Not built with the sanitizers, which replace malloc
// themselves.
#include <gtest/gtest.h>

#include <atomic>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fft.hpp"
#include "parallel.hpp"
#include "thread_count.hpp"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

std::atomic<long> gWorkerAllocations{0};
std::atomic<long> gAllocations{0};

void counted() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (rw::parallel::participant() != 0) gWorkerAllocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) {
    counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    counted();
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    counted();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** p, std::size_t alignment, std::size_t n) {
    counted();
    *p = __libc_memalign(alignment, n);
    return *p ? 0 : 12;  // ENOMEM
}
}

namespace {

using Complex = std::complex<double>;

// Lengths FFTW would compute with solvers that allocate when they run (large prime
// factors, buffered and "directbuf" plans of powers of two), on the lengths the commands
// use at N = 2048 and their zero-padded convolutions: the second call of each transform
// allocates nothing on any thread.
TEST(TransformAllocations, RepeatedTransformsAllocateNothing) {
    for (int threads : {1, 4}) {
        const rw::test::ScopedThreads scope(threads);
        for (int length : {2048, 4096, 3072, 6144, 1000, 2039, 2053, 383, 4078, 173}) {
            const int count = 40;
            std::vector<Complex> data(std::size_t(length) * count, Complex(1.0, -0.5));
            for (int round = 0; round < 2; ++round) {
                const long before = gAllocations.load();
                rw::fft::transformColumns(data.data(), length, count, length, 1, 1.0);
                rw::fft::transformRows(data.data(), count, length, length, -1, 1.0);
                if (round == 1) {
                    EXPECT_EQ(gAllocations.load() - before, 0) << "length " << length << ", " << threads << " threads";
                }
            }
        }
        for (int m : {512, 383}) {
            std::vector<Complex> grid(std::size_t(m) * m, Complex(0.25, 1.0));
            rw::fft::transform2d(grid.data(), m, 1, m);
            const long before = gAllocations.load();
            rw::fft::transform2d(grid.data(), m, -1, m);
            EXPECT_EQ(gAllocations.load() - before, 0) << "2D, M " << m << ", " << threads << " threads";
        }
    }
}

// Fails the run for every test during which a worker allocated.
class WorkerAllocationCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { before_ = gWorkerAllocations.load(); }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        const long made = gWorkerAllocations.load() - before_;
        if (made != 0)
            offenders_.push_back(std::string(info.test_suite_name()) + "." + info.name() + ": " +
                                 std::to_string(made) + " allocations on workers");
    }
    const std::vector<std::string>& offenders() const { return offenders_; }

private:
    long before_ = 0;
    std::vector<std::string> offenders_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto* check = new WorkerAllocationCheck;
    ::testing::UnitTest::GetInstance()->listeners().Append(check);  // owned by gtest
    int status = RUN_ALL_TESTS();
    for (const std::string& line : check->offenders()) std::printf("worker allocated: %s\n", line.c_str());
    if (!check->offenders().empty()) status = 1;
    std::printf("%ld allocations on workers in all\n", gWorkerAllocations.load());
    return status;
}
