#include "tall_blocks.hpp"

#include <algorithm>
#include <cmath>

#include "parallel.hpp"

namespace rw::tall {
namespace {

// Rows per chunk: the columns of one chunk stay in a core's cache while it works on them.
constexpr std::size_t kRows = 2048;

std::size_t chunksOf(std::size_t length) { return (length + kRows - 1) / kRows; }

std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double unitUniform(std::uint64_t bits) { return double(bits >> 11) * 0x1.0p-53 - 0.5; }

}  // namespace

void project(const Complex* v, int nv, const Complex* w, int nw, std::size_t length, Complex* c, int ldc) {
    const std::size_t chunks = chunksOf(length);
    const std::size_t per = std::size_t(nv) * std::size_t(nw);
    std::vector<Complex> partial(chunks * per, Complex(0.0, 0.0));
    parallel::forEachChunk(length, kRows, 1.0 * double(per), [&](std::size_t begin, std::size_t end) {
        Complex* out = partial.data() + (begin / kRows) * per;
        for (int b = 0; b < nw; ++b) {
            const Complex* wb = w + std::size_t(b) * length;
            for (int a = 0; a < nv; ++a) {
                const Complex* va = v + std::size_t(a) * length;
                double re = 0.0, im = 0.0;
                for (std::size_t l = begin; l < end; ++l) {
                    const double vr = va[l].real(), vi = va[l].imag(), wr = wb[l].real(), wi = wb[l].imag();
                    re += vr * wr + vi * wi;
                    im += vr * wi - vi * wr;
                }
                out[std::size_t(b) * nv + a] = Complex(re, im);
            }
        }
    });
    for (int b = 0; b < nw; ++b)
        for (int a = 0; a < nv; ++a) {
            Complex sum = 0.0;
            for (std::size_t k = 0; k < chunks; ++k) sum += partial[k * per + std::size_t(b) * nv + a];
            c[std::size_t(b) * ldc + a] = sum;
        }
}

void subtract(const Complex* v, int nv, const Complex* c, int ldc, Complex* w, int nw, std::size_t length) {
    if (nv == 0) return;
    parallel::forEachChunk(length, kRows, 1.0 * double(nv) * double(nw), [&](std::size_t begin, std::size_t end) {
        for (int b = 0; b < nw; ++b) {
            Complex* wb = w + std::size_t(b) * length;
            for (int a = 0; a < nv; ++a) {
                const Complex cab = c[std::size_t(b) * ldc + a];
                const Complex* va = v + std::size_t(a) * length;
                for (std::size_t l = begin; l < end; ++l) wb[l] -= va[l] * cab;
            }
        }
    });
}

void combineInPlace(Complex* v, int j, const dense::Matrix& q, int p, std::size_t length) {
    const parallel::Split s = parallel::split(length, kRows, 1.0 * double(j) * double(p));
    std::vector<Complex> scratch(std::size_t(s.threads) * kRows * std::size_t(std::max(p, 1)));
    parallel::forEachChunk(s, [&](std::size_t begin, std::size_t end) {
        Complex* out = scratch.data() + std::size_t(parallel::participant()) * kRows * std::size_t(p);
        const std::size_t rows = end - begin;
        std::fill(out, out + rows * std::size_t(p), Complex(0.0, 0.0));
        for (int b = 0; b < p; ++b)
            for (int a = 0; a < j; ++a) {
                const Complex qab = q(a, b);
                const Complex* va = v + std::size_t(a) * length + begin;
                Complex* ob = out + std::size_t(b) * rows;
                for (std::size_t l = 0; l < rows; ++l) ob[l] += va[l] * qab;
            }
        for (int b = 0; b < p; ++b)
            std::copy(out + std::size_t(b) * rows, out + std::size_t(b + 1) * rows, v + std::size_t(b) * length + begin);
    });
}

double columnNorm(const Complex* w, std::size_t length) {
    const std::size_t chunks = chunksOf(length);
    std::vector<double> largest(chunks, 0.0), sums(chunks, 0.0);
    parallel::forEachChunk(length, kRows, 0.5, [&](std::size_t begin, std::size_t end) {
        double m = 0.0;
        for (std::size_t l = begin; l < end; ++l) m = std::max({m, std::abs(w[l].real()), std::abs(w[l].imag())});
        largest[begin / kRows] = m;
    });
    double scaleBy = 0.0;
    for (double m : largest) scaleBy = std::max(scaleBy, m);  // NaN entries are caught by the sum below
    if (scaleBy == 0.0) return 0.0;
    if (!std::isfinite(scaleBy)) return scaleBy;
    const double inverse = 1.0 / scaleBy;
    parallel::forEachChunk(length, kRows, 1.0, [&](std::size_t begin, std::size_t end) {
        double sum = 0.0;
        for (std::size_t l = begin; l < end; ++l) sum += std::norm(w[l] * inverse);
        sums[begin / kRows] = sum;
    });
    double sum = 0.0;
    for (double s : sums) sum += s;
    return scaleBy * std::sqrt(sum);
}

void scale(Complex* w, Complex factor, std::size_t length) {
    parallel::forEachChunk(length, kRows, 0.5, [&](std::size_t begin, std::size_t end) {
        for (std::size_t l = begin; l < end; ++l) w[l] *= factor;
    });
}

void fillPseudoRandom(Complex* w, std::size_t length, std::uint64_t stream) {
    const std::uint64_t base = splitMix(stream * 0x632BE59BD9B4E019ull + 1);
    parallel::forEachChunk(length, kRows, 2.0, [&](std::size_t begin, std::size_t end) {
        for (std::size_t l = begin; l < end; ++l) {
            const std::uint64_t key = base ^ (std::uint64_t(l) * 2);
            w[l] = Complex(unitUniform(splitMix(key)), unitUniform(splitMix(key + 1)));
        }
    });
}

}  // namespace rw::tall
