// The transform adapter against a literal DFT, and the checkerboard signs.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <new>
#include <utility>
#include <random>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#include <sys/resource.h>

#include <fstream>
#include <string>
#endif

#include "checkerboard.hpp"
#include "error.hpp"
#include "fft.hpp"
#include "thread_count.hpp"

namespace {

using Complex = std::complex<double>;
using Grid = std::vector<Complex>;
const double kPi = std::acos(-1.0);

Grid randomGrid(std::size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Grid g(count);
    for (Complex& v : g) v = {u(gen), u(gen)};
    return g;
}

// X[kr, kc] = sum x[r, c] exp(s 2 pi i (r kr + c kc) / M), column-major, no scaling.
Grid literalDft2d(const Grid& x, int m, int sign) {
    Grid out(x.size());
    for (int kc = 0; kc < m; ++kc)
        for (int kr = 0; kr < m; ++kr) {
            Complex sum = 0;
            for (int c = 0; c < m; ++c)
                for (int r = 0; r < m; ++r) {
                    const double angle = sign * 2 * kPi * double((r * kr + c * kc) % m) / m;
                    sum += x[c * m + r] * Complex(std::cos(angle), std::sin(angle));
                }
            out[kc * m + kr] = sum;
        }
    return out;
}

// One line of `length` samples starting at `p`, `stride` apart.
std::vector<Complex> literalDft1d(const Complex* p, int length, int stride, int sign) {
    std::vector<Complex> out(length);
    for (int k = 0; k < length; ++k) {
        Complex sum = 0;
        for (int j = 0; j < length; ++j) {
            const double angle = sign * 2 * kPi * double((j * k) % length) / length;
            sum += p[j * stride] * Complex(std::cos(angle), std::sin(angle));
        }
        out[k] = sum;
    }
    return out;
}

double maxDifference(const Grid& a, const Grid& b) {
    double worst = 0;
    for (std::size_t k = 0; k < a.size(); ++k) worst = std::max(worst, std::abs(a[k] - b[k]));
    return worst;
}

double power(const Grid& g) {
    double sum = 0;
    for (const Complex& v : g) sum += std::norm(v);
    return sum;
}

struct ScalingCase {
    double scaling;
    double divisor;  // for M = 9 (81 points)
};

TEST(Transform2d, MatchesLiteralDftForEvenAndOddSizesBothSignsAndEveryScalingRule) {
    const ScalingCase scalings[] = {{1.0, 1}, {0.0, 1}, {9.0, 9}, {-1.0, 81}, {-5.0, 81}, {2.5, 2.5}};
    for (int m : {8, 9, 1, 2, 15}) {
        for (int sign : {1, -1}) {
            for (const ScalingCase& s : scalings) {
                const Grid x = randomGrid(std::size_t(m) * m, 10 * m + (sign > 0));
                Grid expected = literalDft2d(x, m, sign);
                const double divisor = s.scaling < 0 ? double(m) * m : s.divisor;
                for (Complex& v : expected) v /= divisor;
                Grid y = x;
                rw::fft::transform2d(y.data(), m, sign, s.scaling);
                EXPECT_LT(maxDifference(y, expected), 1e-12 * m * m)
                    << "M " << m << " sign " << sign << " scaling " << s.scaling;
            }
        }
    }
}

TEST(Transform2d, PairScaledByMRestoresDataAndEachStepKeepsPower) {
    for (int m : {8, 9, 64, 100, 33}) {
        const Grid x = randomGrid(std::size_t(m) * m, m);
        Grid y = x;
        rw::fft::transform2d(y.data(), m, 1, m);
        EXPECT_NEAR(power(y), power(x), 1e-12 * power(x));
        rw::fft::transform2d(y.data(), m, -1, m);
        EXPECT_NEAR(power(y), power(x), 1e-12 * power(x));
        EXPECT_LT(maxDifference(y, x), 1e-13) << "M " << m;
    }
}

TEST(Transform2d, SingleImpulseUnscaledGivesOnesAndCentredUniformGivesMAtCentre) {
    Grid impulse(64, 0.0);
    impulse[0] = 1.0;
    rw::fft::transform2d(impulse.data(), 8, 1, 1.0);
    for (const Complex& v : impulse) EXPECT_LT(std::abs(v - 1.0), 1e-15);

    Grid uniform(64, 1.0);
    rw::applyCheckerboard(uniform.data(), 8);
    rw::fft::transform2d(uniform.data(), 8, 1, 8);
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            EXPECT_LT(std::abs(uniform[c * 8 + r] - Complex(r == 4 && c == 4 ? 8.0 : 0.0)), 1e-14);
}

TEST(Transform2d, KeptPlansGiveBitIdenticalResultsAcrossInterleavedSizes) {
    // Sizes interleaved so that plans of other sizes are made between the repeats.
    const int sizes[] = {64, 9, 128, 64, 9, 128, 30};
    std::vector<Grid> first(200);
    for (int round = 0; round < 2; ++round) {
        if (round == 1) rw::fft::forgetPlans();
        for (int m : sizes) {
            for (int sign : {1, -1}) {
                Grid y = randomGrid(std::size_t(m) * m, m);
                rw::fft::transform2d(y.data(), m, sign, m);
                Grid& kept = first[m + (sign > 0)];
                if (kept.empty()) kept = y;
                else EXPECT_EQ(y, kept) << "M " << m << " sign " << sign;
            }
        }
    }
}

TEST(Transform1d, ColumnsAndRowsOfARectangularArrayMatchLiteralDft) {
    // A 12 x 7 block inside an array with leading dimension 15; each case transforms
    // `count` lines and must leave everything else untouched.
    const int ld = 15, rows = 12, cols = 7;
    for (int sign : {1, -1}) {
        for (int count : {7, 3, 1, 0}) {
            const Grid x = randomGrid(std::size_t(ld) * cols, 3 + count);
            Grid y = x;
            rw::fft::transformColumns(y.data(), rows, count, ld, sign, -1);
            for (int c = 0; c < cols; ++c) {
                const std::vector<Complex> line = literalDft1d(x.data() + c * ld, rows, 1, sign);
                for (int r = 0; r < ld; ++r) {
                    const Complex want = (c < count && r < rows) ? line[r] / double(rows) : x[c * ld + r];
                    EXPECT_LT(std::abs(y[c * ld + r] - want), 1e-13) << "column " << c << " row " << r;
                }
            }
        }
        for (int count : {12, 5, 17 - 2}) {
            const int length = 7, arrayRows = 15;  // rows 0..count-1 of a 15 x 7 array
            const Grid x = randomGrid(std::size_t(arrayRows) * length, 40 + count);
            Grid y = x;
            rw::fft::transformRows(y.data(), length, count, arrayRows, sign, 1.0);
            for (int r = 0; r < arrayRows; ++r) {
                const std::vector<Complex> line = literalDft1d(x.data() + r, length, arrayRows, sign);
                for (int c = 0; c < length; ++c) {
                    const Complex want = r < count ? line[c] : x[c * arrayRows + r];
                    EXPECT_LT(std::abs(y[c * arrayRows + r] - want), 1e-13) << "row " << r << " col " << c;
                }
            }
        }
    }
}

// Lengths with a large prime factor, which FFTW computes with solvers that allocate when
// they run (the adapter computes them by a chirp of its own instead), and a block count
// that leaves a partial block: columns and rows against the literal sum.
TEST(Transform1d, LengthsWithLargePrimeFactorsMatchLiteralDft) {
    for (int length : {17, 173, 383, 2 * 211, 1031}) {
        for (int sign : {1, -1}) {
            const int count = 19;
            const Grid x = randomGrid(std::size_t(length) * count, unsigned(length) + (sign > 0));
            Grid columns = x, rows = x;
            rw::fft::transformColumns(columns.data(), length, count, length, sign, 1.0);
            rw::fft::transformRows(rows.data(), length, count, count, sign, 1.0);
            double worstColumns = 0, worstRows = 0;
            for (int j : {0, 7, count - 1}) {
                const std::vector<Complex> column = literalDft1d(x.data() + std::size_t(j) * length, length, 1, sign);
                const std::vector<Complex> row = literalDft1d(x.data() + j, length, count, sign);
                for (int k = 0; k < length; ++k) {
                    worstColumns = std::max(worstColumns, std::abs(columns[std::size_t(j) * length + k] - column[k]));
                    worstRows = std::max(worstRows, std::abs(rows[std::size_t(k) * count + j] - row[k]));
                }
            }
            EXPECT_LT(worstColumns, 1e-13 * length) << "length " << length << " sign " << sign;
            EXPECT_LT(worstRows, 1e-13 * length) << "length " << length << " sign " << sign;
        }
    }
}

TEST(Transform1d, LongBatchesAcrossSeveralBlocksRoundTrip) {
    const int length = 100, count = 37;
    const Grid x = randomGrid(std::size_t(length) * count, 5);
    Grid y = x;
    rw::fft::transformColumns(y.data(), length, count, length, 1, -1);
    rw::fft::transformColumns(y.data(), length, count, length, -1, 1.0);
    EXPECT_LT(maxDifference(y, x), 1e-13);
    rw::fft::transformRows(y.data(), count, length, length, -1, count);
    rw::fft::transformRows(y.data(), count, length, length, 1, 1.0);
    EXPECT_LT(maxDifference(y, x), 1e-13);
}

TEST(Transform, RefusesBadDimensionsAndSignsWithoutTouchingData) {
    Grid y(16, 2.0);
    const Grid before = y;
    EXPECT_THROW(rw::fft::transform2d(y.data(), 0, 1, 1.0), rw::Error);
    EXPECT_THROW(rw::fft::transform2d(y.data(), -3, 1, 1.0), rw::Error);
    EXPECT_THROW(rw::fft::transform2d(y.data(), 4, 0, 1.0), rw::Error);
    EXPECT_THROW(rw::fft::transform2d(y.data(), 4, 2, 1.0), rw::Error);
    EXPECT_THROW(rw::fft::transformColumns(y.data(), 4, 4, 3, 1, 1.0), rw::Error);
    EXPECT_THROW(rw::fft::transformRows(y.data(), 4, 4, 3, 1, 1.0), rw::Error);
    EXPECT_EQ(y, before);
    try {
        rw::fft::transform2d(y.data(), 0, 1, 1.0);
    } catch (const rw::Error& e) {
        EXPECT_STREQ(e.what(), "Error: fftn() - dimension error");
    }
}

// A filter that multiplies coefficient (r, c) by g(r, c), for checking filter2d.
struct TableFilter : rw::fft::SpectralFilter {
    Grid g;  // column-major, M x M
    int m;
    void applyToRows(Complex* rows, int firstRow, int count, int mm) const override {
        for (int k = 0; k < count; ++k)
            for (int c = 0; c < mm; ++c) rows[k * mm + c] *= g[c * m + firstRow + k];
    }
};

TEST(Filter2d, EqualsTransformMultiplyInverseTransformAndLeavesInputAlone) {
    for (int m : {9, 16, 40}) {
        for (int sign : {1, -1}) {
            TableFilter filter;
            filter.m = m;
            filter.g = randomGrid(std::size_t(m) * m, 77);
            const Complex factor(0.6, -0.8);
            const Grid x = randomGrid(std::size_t(m) * m, 78);

            Grid expected = x;
            rw::fft::transform2d(expected.data(), m, sign, m);
            for (std::size_t k = 0; k < expected.size(); ++k) expected[k] *= filter.g[k];
            rw::fft::transform2d(expected.data(), m, -sign, m);
            for (Complex& v : expected) v *= factor;

            Grid out(x.size());
            const Grid copy = x;
            rw::fft::filter2d(x.data(), out.data(), m, sign, filter, factor);
            EXPECT_LT(maxDifference(out, expected), 1e-13) << "M " << m;
            EXPECT_EQ(x, copy);
            Grid inPlace = x;
            rw::fft::filter2d(inPlace.data(), inPlace.data(), m, sign, filter, factor);
            EXPECT_LT(maxDifference(inPlace, expected), 1e-13);
        }
    }
}

// A linear convolution and its fused transform version: line x (inLength samples) with
// kernel weights for offsets firstOffset .. firstOffset + kernel - 1, outputs 0 .. outLength - 1,
// transforms of `length` points (long enough that nothing wraps onto those outputs).
struct ConvolutionCase {
    int inLength, outLength, kernelSize, firstOffset, length, count;
};

// out[r] = factor * sum over j of x[j] kernel[r - j - firstOffset], written plainly.
std::vector<Complex> literalConvolution(const std::vector<Complex>& x, const ConvolutionCase& t, const Grid& kernel,
                                        Complex factor) {
    std::vector<Complex> out(t.outLength);
    for (int r = 0; r < t.outLength; ++r)
        for (int j = 0; j < t.inLength; ++j) {
            const int k = r - j - t.firstOffset;
            if (k >= 0 && k < t.kernelSize) out[r] += factor * x[j] * kernel[k];
        }
    return out;
}

const ConvolutionCase kConvolutionCases[] = {
    {9, 9, 9, -4, 14, 7},     // odd N, kernel -N/2 .. N/2, L >= N + N/2
    {8, 8, 9, -4, 12, 5},     // even N, the same
    {7, 5, 11, -6, 11, 20},   // N = 7 in, n = 5 out, offsets -(N - 1) .. n - 1, L = n + N - 1
    {6, 9, 14, -5, 15, 37},   // N = 6 in, n = 9 out; several blocks and a remainder
};

TEST(FusedConvolution, ColumnsAndRowsEqualTheLiteralConvolutionAndWriteOnlyTheirOutput) {
    const Complex factor(0.3, -1.1);
    const Complex untouched(7.0, -7.0);
    for (const ConvolutionCase& t : kConvolutionCases) {
        const Grid kernel = randomGrid(t.kernelSize, t.length);
        const std::vector<Complex> spectrum =
            rw::fft::kernelSpectrum(kernel, t.firstOffset, t.length, factor / double(t.length));
        // Columns: input leading dimension inLength + 2, output outLength + 3.
        const int inLd = t.inLength + 2, outLd = t.outLength + 3;
        const Grid x = randomGrid(std::size_t(inLd) * t.count, t.count);
        const Grid copy = x;
        Grid y(std::size_t(outLd) * t.count, untouched);
        rw::fft::convolveColumns(x.data(), t.inLength, inLd, y.data(), t.outLength, outLd, t.count, spectrum);
        EXPECT_EQ(x, copy);
        for (int j = 0; j < t.count; ++j) {
            const std::vector<Complex> line(x.begin() + j * inLd, x.begin() + j * inLd + t.inLength);
            const std::vector<Complex> want = literalConvolution(line, t, kernel, factor);
            for (int r = 0; r < outLd; ++r) {
                const Complex got = y[std::size_t(j) * outLd + r];
                if (r < t.outLength) EXPECT_LT(std::abs(got - want[r]), 1e-13) << "N " << t.inLength << " column " << j;
                else EXPECT_EQ(got, untouched);
            }
        }
        // Rows: `count` rows of arrays with leading dimensions count + 3 (in), count + 1 (out).
        const int rowsIn = t.count + 3, rowsOut = t.count + 1;
        const Grid xr = randomGrid(std::size_t(rowsIn) * t.inLength, 100 + t.count);
        Grid yr(std::size_t(rowsOut) * t.outLength, untouched);
        rw::fft::convolveRows(xr.data(), t.inLength, rowsIn, yr.data(), t.outLength, rowsOut, t.count, spectrum);
        for (int i = 0; i < rowsOut; ++i) {
            std::vector<Complex> line(t.inLength);
            for (int c = 0; c < t.inLength && i < t.count; ++c) line[c] = xr[std::size_t(c) * rowsIn + i];
            const std::vector<Complex> want = literalConvolution(line, t, kernel, factor);
            for (int c = 0; c < t.outLength; ++c) {
                const Complex got = yr[std::size_t(c) * rowsOut + i];
                if (i < t.count) EXPECT_LT(std::abs(got - want[c]), 1e-13) << "N " << t.inLength << " row " << i;
                else EXPECT_EQ(got, untouched);
            }
        }
    }
}

TEST(FusedConvolution, InPlaceEqualsOutOfPlaceAndTheUnfusedTransformSequence) {
    for (const ConvolutionCase& t : kConvolutionCases) {
        const Grid kernel = randomGrid(t.kernelSize, 3 * t.length);
        const std::vector<Complex> spectrum = rw::fft::kernelSpectrum(kernel, t.firstOffset, t.length, 1.0 / t.length);
        // Columns of an array with leading dimension L: the unfused sequence transforms
        // the padded columns there, multiplies, transforms back.
        const int ld = t.length;
        Grid x = randomGrid(std::size_t(ld) * t.count, 9 + t.count);
        for (int j = 0; j < t.count; ++j)
            std::fill(x.begin() + j * ld + t.inLength, x.begin() + (j + 1) * ld, Complex(0));
        Grid unfused = x;
        rw::fft::transformColumns(unfused.data(), t.length, t.count, ld, -1, 1.0);
        for (int j = 0; j < t.count; ++j)
            for (int k = 0; k < t.length; ++k) unfused[std::size_t(j) * ld + k] *= spectrum[k];
        rw::fft::transformColumns(unfused.data(), t.length, t.count, ld, +1, 1.0);
        Grid inPlace = x;
        rw::fft::convolveColumns(inPlace.data(), t.inLength, ld, inPlace.data(), t.outLength, ld, t.count, spectrum);
        for (int j = 0; j < t.count; ++j)
            for (int r = 0; r < ld; ++r) {
                const std::size_t at = std::size_t(j) * ld + r;
                EXPECT_LT(std::abs(inPlace[at] - (r < t.outLength ? unfused[at] : x[at])), 1e-13);
            }
        // The same lines as rows (the transposed array), in place.
        Grid rows(x.size());
        for (int j = 0; j < t.count; ++j)
            for (int r = 0; r < ld; ++r) rows[std::size_t(r) * t.count + j] = x[std::size_t(j) * ld + r];
        rw::fft::convolveRows(rows.data(), t.inLength, t.count, rows.data(), t.outLength, t.count, t.count, spectrum);
        for (int j = 0; j < t.count; ++j)
            for (int r = 0; r < t.outLength; ++r)
                EXPECT_LT(std::abs(rows[std::size_t(r) * t.count + j] - unfused[std::size_t(j) * ld + r]), 1e-13);
    }
}

TEST(FusedConvolution, RefusesLinesLongerThanTheTransformWithoutTouchingData) {
    const std::vector<Complex> spectrum(8, 1.0);
    const Grid x = randomGrid(40, 1);
    Grid y(40, 2.0);
    const Grid before = y;
    EXPECT_THROW(rw::fft::convolveColumns(x.data(), 9, 10, y.data(), 8, 10, 4, spectrum), rw::Error);
    EXPECT_THROW(rw::fft::convolveColumns(x.data(), 8, 10, y.data(), 9, 10, 4, spectrum), rw::Error);
    EXPECT_THROW(rw::fft::convolveColumns(x.data(), 8, 7, y.data(), 8, 10, 4, spectrum), rw::Error);
    EXPECT_THROW(rw::fft::convolveRows(x.data(), 9, 4, y.data(), 8, 4, 4, spectrum), rw::Error);
    EXPECT_THROW(rw::fft::convolveRows(x.data(), 8, 3, y.data(), 8, 4, 4, spectrum), rw::Error);
    EXPECT_THROW(rw::fft::convolveRows(x.data(), 0, 4, y.data(), 0, 4, 4, std::vector<Complex>()), rw::Error);
    EXPECT_EQ(y, before);
    rw::fft::convolveColumns(x.data(), 8, 10, y.data(), 8, 10, 0, spectrum);  // no lines: nothing to do
    EXPECT_EQ(y, before);
}

TEST(FastLength, SmallestLengthWithFactorsTwoToSevenOnly) {
    const std::pair<int, int> cases[] = {{0, 1},     {1, 1},       {11, 12},     {1536, 1536},
                                         {2047, 2048}, {1031, 1050}, {2003, 2016}};
    for (auto [minimum, expected] : cases) EXPECT_EQ(rw::fft::fastLength(minimum), expected) << minimum;
    EXPECT_THROW(rw::fft::fastLength(std::numeric_limits<int>::max()), std::bad_alloc);
}

#if defined(__linux__)
long statusKib(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

template <class Body>
void asOneCommand(Body&& body) {
    const rw::fft::ScratchOfACall scratch;
    body();
}

// The threads' scratch at the end of a command. Small scratch (M = 1024 on 4 threads: four
// areas of 512 KiB) stays mapped and resident for the next command, so that repeated
// commands fault no page in (fresh areas would cost 128 faults each). Scratch larger than
// is kept (16 columns of 65536 samples: one area of 16 MiB) goes back to the system when
// the command ends, whether or not it fails.
TEST(Scratch, SmallScratchStaysForTheNextCommandAndLargeScratchGoesBack) {
    const rw::test::ScopedThreads threads(4);
    Grid small = randomGrid(std::size_t(1024) * 1024, 3);
    asOneCommand([&] { rw::fft::transform2d(small.data(), 1024, -1, 1.0); });  // plans, workers, scratch
    const long keptSize = statusKib("VmSize:");
    const long faults = minorFaults();
    for (int sign : {1, -1, 1}) asOneCommand([&] { rw::fft::transform2d(small.data(), 1024, sign, 1.0); });
    EXPECT_LT(minorFaults() - faults, 32);
    EXPECT_EQ(statusKib("VmSize:"), keptSize);

    Grid large = randomGrid(std::size_t(65536) * 16, 4);
    for (int sign : {-1, 1}) asOneCommand([&] { rw::fft::transformColumns(large.data(), 65536, 16, 65536, sign, 1.0); });
    rw::fft::releaseScratch();
    const long size = statusKib("VmSize:");
    asOneCommand([&] { rw::fft::transformColumns(large.data(), 65536, 16, 65536, 1, 1.0); });
    EXPECT_EQ(statusKib("VmSize:"), size);
    EXPECT_THROW(asOneCommand([&] {
                     rw::fft::transformColumns(large.data(), 65536, 16, 65536, -1, 1.0);
                     throw rw::Error("failure after the transform");
                 }),
                 rw::Error);
    EXPECT_EQ(statusKib("VmSize:"), size);
}

// (Not under ThreadSanitizer, which keeps the bookkeeping of every thread a module started,
// so that the address space measures it rather than the scratch.)
#if defined(RW_FFT_PROBE) && !defined(__SANITIZE_THREAD__)
// A plug-in that its host unloads (Octave's clear) gives its kept scratch back: rounds of
// load, one command's transform at M = 1024 on 8 threads (4 MiB of areas, kept), unload.
TEST(Scratch, UnloadingAModuleGivesItsKeptScratchBack) {
    const rw::test::ScopedThreads threads(8);
    auto loadRunUnload = [] {
        void* module = dlopen(RW_FFT_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        auto command = reinterpret_cast<void (*)(int)>(dlsym(module, "rwProbeTransformCommand"));
        ASSERT_NE(command, nullptr);
        command(1024);
        ASSERT_EQ(dlclose(module), 0);
    };
    loadRunUnload();  // what a first load leaves for good (the loader's and FFTW's own)
    const long size = statusKib("VmSize:");
    for (int round = 0; round < 5; ++round) loadRunUnload();
    EXPECT_LT(statusKib("VmSize:") - size, 2048) << "KiB kept after five rounds";
}
#endif
#endif

TEST(Checkerboard, TwoTogglesGiveRowPlusColumnForEvenAndRowAloneForOdd) {
    for (int m : {4, 5, 8, 9}) {
        Grid g(std::size_t(m) * m, Complex(1.0, 2.0));
        rw::applyCheckerboard(g.data(), m);
        std::size_t visited = 0;
        rw::forEachCheckerboardSign(m, [&](std::size_t k, double sign) {
            const int r = int(k % m), c = int(k / m);
            const int exponent = (m % 2 == 0) ? r + c : r;
            const double want = (exponent % 2) ? -1.0 : 1.0;
            EXPECT_EQ(sign, want);
            EXPECT_EQ(rw::checkerboardSign(r, c, m), want);
            EXPECT_EQ(g[k], want * Complex(1.0, 2.0));
            ++visited;
        });
        EXPECT_EQ(visited, g.size());
    }
}

TEST(Centring, PutsZeroFrequencyAtTheCentreAndUndoesItForOddAndEvenSizes) {
    for (int m : {8, 9, 7}) {
        for (int sign : {1, -1}) {
            const int h = m / 2;
            Grid uniform(std::size_t(m) * m, 1.0);
            rw::applyCentring(uniform.data(), m, sign);
            rw::fft::transform2d(uniform.data(), m, sign, m);
            for (int c = 0; c < m; ++c)
                for (int r = 0; r < m; ++r)
                    EXPECT_LT(std::abs(uniform[c * m + r] - Complex(r == h && c == h ? m : 0.0)), 1e-13);
            // The centred spectrum back to samples: transform with the other sign, then centring.
            rw::fft::transform2d(uniform.data(), m, -sign, m);
            rw::applyCentring(uniform.data(), m, -sign);
            for (const Complex& v : uniform) EXPECT_LT(std::abs(v - 1.0), 1e-13);
        }
    }
}

}  // namespace
