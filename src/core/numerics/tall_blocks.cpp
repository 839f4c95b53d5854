#include "tall_blocks.hpp"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "parallel.hpp"

namespace rw::tall {
namespace {

// Rows per chunk: the unit of the split and of the partial sums.
constexpr std::size_t kRows = 2048;
// Rows per pass inside a chunk: a pass over every column of a basis for each column of w
// (or twice: a subtraction, then a projection of the result) finds them in the core's
// cache after the first.
constexpr std::size_t kPassRows = 256;
// Basis columns that one pass over the rows of a column of w takes at once.
constexpr int kGroup = 4;

std::size_t chunksOf(std::size_t length) { return (length + kRows - 1) / kRows; }

std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double unitUniform(std::uint64_t bits) { return double(bits >> 11) * 0x1.0p-53 - 0.5; }

// One complex number as a pair of lanes (real, imaginary), and the one product the
// kernels need: x * f.a + swap(x) * f.b, lane by lane. With f from `times(c)` it is the
// complex product x c, with f from `conjugateTimes(w)` the product conj(x) w; each lane
// is the same two products and one sum as the plain complex arithmetic, so the bits are
// those of the scalar formulas (no fused multiply-add).
#if defined(__SSE2__)
struct Lanes {
    __m128d x;
};
inline Lanes load(const Complex* p) { return {_mm_loadu_pd(reinterpret_cast<const double*>(p))}; }
inline void store(Complex* p, Lanes v) { _mm_storeu_pd(reinterpret_cast<double*>(p), v.x); }
inline Lanes zero() { return {_mm_setzero_pd()}; }
inline Lanes pair(double re, double im) { return {_mm_set_pd(im, re)}; }
inline Lanes operator+(Lanes a, Lanes b) { return {_mm_add_pd(a.x, b.x)}; }
inline Lanes operator-(Lanes a, Lanes b) { return {_mm_sub_pd(a.x, b.x)}; }
struct Factor {
    Lanes a, b;
};
inline Lanes operator*(Lanes x, const Factor& f) {
    return {_mm_add_pd(_mm_mul_pd(x.x, f.a.x), _mm_mul_pd(_mm_shuffle_pd(x.x, x.x, 1), f.b.x))};
}
inline Lanes lanewise(Lanes a, Lanes b) { return {_mm_mul_pd(a.x, b.x)}; }
// The larger of m and |x|, lane by lane; a NaN part of x leaves m as it is.
inline Lanes largerParts(Lanes m, Lanes x) { return {_mm_max_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), x.x), m.x)}; }
inline double first(Lanes v) { return _mm_cvtsd_f64(v.x); }
inline double second(Lanes v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v.x, v.x)); }
#else
struct Lanes {
    double re, im;
};
inline Lanes load(const Complex* p) { return {p->real(), p->imag()}; }
inline void store(Complex* p, Lanes v) { *p = Complex(v.re, v.im); }
inline Lanes zero() { return {0.0, 0.0}; }
inline Lanes pair(double re, double im) { return {re, im}; }
inline Lanes operator+(Lanes a, Lanes b) { return {a.re + b.re, a.im + b.im}; }
inline Lanes operator-(Lanes a, Lanes b) { return {a.re - b.re, a.im - b.im}; }
struct Factor {
    Lanes a, b;
};
inline Lanes operator*(Lanes x, const Factor& f) {
    const double p0 = x.re * f.a.re, q0 = x.im * f.b.re;
    const double p1 = x.im * f.a.im, q1 = x.re * f.b.im;
    return {p0 + q0, p1 + q1};
}
inline Lanes lanewise(Lanes a, Lanes b) { return {a.re * b.re, a.im * b.im}; }
inline Lanes largerParts(Lanes m, Lanes x) {
    const double re = std::abs(x.re), im = std::abs(x.im);
    return {re > m.re ? re : m.re, im > m.im ? im : m.im};
}
inline double first(Lanes v) { return v.re; }
inline double second(Lanes v) { return v.im; }
#endif

// (re, im) * c: re cr - im ci, im cr + re ci.
inline Factor times(Complex c) { return {pair(c.real(), c.real()), pair(-c.imag(), c.imag())}; }
// conj(x) * w: xr wr + xi wi, xr wi - xi wr.
inline Factor conjugateTimes(Complex w) { return {pair(w.real(), -w.real()), pair(w.imag(), w.imag())}; }

// Columns a0 .. a0 + G - 1 of v (leading dimension `length`), as pointers.
template <int G>
struct Columns {
    const Complex* p[G];
    Columns(const Complex* v, int a0, std::size_t length) {
        for (int g = 0; g < G; ++g) p[g] = v + std::size_t(a0 + g) * length;
    }
};

// sums(a0 + g) += sum over rows [r0, r1) of conj(v(:, a0 + g)) w, each sum taken row by
// row in order.
template <int G>
void projectGroup(const Complex* v, int a0, std::size_t length, const Complex* w, std::size_t r0, std::size_t r1,
                  Complex* sums) {
    const Columns<G> cols(v, a0, length);
    Lanes acc[G];
    for (int g = 0; g < G; ++g) acc[g] = load(sums + a0 + g);
    for (std::size_t l = r0; l < r1; ++l) {
        const Factor f = conjugateTimes(w[l]);
        for (int g = 0; g < G; ++g) acc[g] = acc[g] + load(cols.p[g] + l) * f;
    }
    for (int g = 0; g < G; ++g) store(sums + a0 + g, acc[g]);
}

// w(r0:r1) -= v(:, a0 + g) c(a0 + g) for g in order.
template <int G>
void subtractGroup(const Complex* v, int a0, std::size_t length, const Factor* c, Complex* w, std::size_t r0,
                   std::size_t r1) {
    const Columns<G> cols(v, a0, length);
    for (std::size_t l = r0; l < r1; ++l) {
        Lanes x = load(w + l);
        for (int g = 0; g < G; ++g) x = x - load(cols.p[g] + l) * c[a0 + g];
        store(w + l, x);
    }
}

// The groups of kGroup columns, and the last shorter one, of [0, count).
template <class Body>
void inGroups(int count, Body&& body) {
    int a = 0;
    for (; a + kGroup <= count; a += kGroup) body(a, std::integral_constant<int, kGroup>());
    switch (count - a) {
        case 3: body(a, std::integral_constant<int, 3>()); break;
        case 2: body(a, std::integral_constant<int, 2>()); break;
        case 1: body(a, std::integral_constant<int, 1>()); break;
        default: break;
    }
}

// sums(a, b) (nv x nw, column-major) += the projection of rows [r0, r1).
void projectRows(const Complex* v, int nv, const Complex* w, int nw, std::size_t length, std::size_t r0,
                 std::size_t r1, Complex* sums) {
    for (int b = 0; b < nw; ++b) {
        const Complex* wb = w + std::size_t(b) * length;
        Complex* sb = sums + std::size_t(b) * nv;
        inGroups(nv, [&](int a0, auto g) { projectGroup<decltype(g)::value>(v, a0, length, wb, r0, r1, sb); });
    }
}

// Rows [r0, r1) of w(:, b) -= v c(:, b), the columns of v in order.
void subtractRows(const Complex* v, int nv, const Factor* c, Complex* w, int nw, std::size_t length, std::size_t r0,
                  std::size_t r1) {
    for (int b = 0; b < nw; ++b) {
        Complex* wb = w + std::size_t(b) * length;
        const Factor* cb = c + std::size_t(b) * nv;
        inGroups(nv, [&](int a0, auto g) { subtractGroup<decltype(g)::value>(v, a0, length, cb, wb, r0, r1); });
    }
}

std::vector<Factor> factorsOf(const Complex* c, int nv, int ldc, int nw) {
    std::vector<Factor> f(std::size_t(nv) * std::size_t(nw));
    for (int b = 0; b < nw; ++b)
        for (int a = 0; a < nv; ++a) f[std::size_t(b) * nv + a] = times(c[std::size_t(b) * ldc + a]);
    return f;
}

// c = the chunks' partial sums added in chunk order.
void addPartials(const std::vector<Complex>& partial, std::size_t chunks, int nv, int nw, Complex* c, int ldc) {
    const std::size_t per = std::size_t(nv) * std::size_t(nw);
    for (int b = 0; b < nw; ++b)
        for (int a = 0; a < nv; ++a) {
            Complex sum = 0.0;
            for (std::size_t k = 0; k < chunks; ++k) sum += partial[k * per + std::size_t(b) * nv + a];
            c[std::size_t(b) * ldc + a] = sum;
        }
}

// out(r0:r1, b0 + g) = sum over a, in order from zero, of v(begin + l, a) q(a, b0 + g):
// G columns of out at a time, each row's sums in registers.
template <int G>
void combineGroup(const Complex* v, int j, std::size_t length, std::size_t begin, const Factor* f, int b0,
                  Complex* out, std::size_t rows, std::size_t r0, std::size_t r1) {
    for (std::size_t l = r0; l < r1; ++l) {
        Lanes acc[G];
        for (int g = 0; g < G; ++g) acc[g] = zero();
        for (int a = 0; a < j; ++a) {
            const Lanes x = load(v + std::size_t(a) * length + begin + l);
            for (int g = 0; g < G; ++g) acc[g] = acc[g] + x * f[std::size_t(b0 + g) * j + a];
        }
        for (int g = 0; g < G; ++g) store(out + std::size_t(b0 + g) * rows + l, acc[g]);
    }
}

#if defined(__SSE2__) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The same sums two rows at a time in AVX registers, lane for lane the operations of
// combineGroup (AVX alone brings no fused multiply-add), so the bits are the same.
template <int G>
__attribute__((target("avx"))) void combineGroupAvx(const Complex* v, int j, std::size_t length, std::size_t begin,
                                                    const Factor* f, int b0, Complex* out, std::size_t rows,
                                                    std::size_t r0, std::size_t r1) {
    std::size_t l = r0;
    for (; l + 1 < r1; l += 2) {
        __m256d acc[G];
        for (int g = 0; g < G; ++g) acc[g] = _mm256_setzero_pd();
        for (int a = 0; a < j; ++a) {
            const __m256d x = _mm256_loadu_pd(reinterpret_cast<const double*>(v + std::size_t(a) * length + begin + l));
            const __m256d swapped = _mm256_permute_pd(x, 5);
            for (int g = 0; g < G; ++g) {
                const Factor& fa = f[std::size_t(b0 + g) * j + a];
                const __m256d product = _mm256_add_pd(_mm256_mul_pd(x, _mm256_broadcast_pd(&fa.a.x)),
                                                      _mm256_mul_pd(swapped, _mm256_broadcast_pd(&fa.b.x)));
                acc[g] = _mm256_add_pd(acc[g], product);
            }
        }
        for (int g = 0; g < G; ++g)
            _mm256_storeu_pd(reinterpret_cast<double*>(out + std::size_t(b0 + g) * rows + l), acc[g]);
    }
    combineGroup<G>(v, j, length, begin, f, b0, out, rows, l, r1);
}

bool hasAvx() {
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
#define RW_TALL_AVX 1
#endif

}  // namespace

void project(const Complex* v, int nv, const Complex* w, int nw, std::size_t length, Complex* c, int ldc) {
    const std::size_t chunks = chunksOf(length);
    const std::size_t per = std::size_t(nv) * std::size_t(nw);
    std::vector<Complex> partial(chunks * per, Complex(0.0, 0.0));
    parallel::forEachChunk(length, kRows, 1.0 * double(per), [&](std::size_t begin, std::size_t end) {
        for (std::size_t r0 = begin; r0 < end; r0 += kPassRows)
            projectRows(v, nv, w, nw, length, r0, std::min(end, r0 + kPassRows), partial.data() + (begin / kRows) * per);
    });
    addPartials(partial, chunks, nv, nw, c, ldc);
}

void subtract(const Complex* v, int nv, const Complex* c, int ldc, Complex* w, int nw, std::size_t length) {
    if (nv == 0) return;
    const std::vector<Factor> f = factorsOf(c, nv, ldc, nw);
    parallel::forEachChunk(length, kRows, 1.0 * double(nv) * double(nw), [&](std::size_t begin, std::size_t end) {
        for (std::size_t r0 = begin; r0 < end; r0 += kPassRows)
            subtractRows(v, nv, f.data(), w, nw, length, r0, std::min(end, r0 + kPassRows));
    });
}

void subtractAndProject(const Complex* v, int nv, const Complex* c, int ldc, Complex* w, int nw, std::size_t length,
                        Complex* d, int ldd) {
    const std::size_t chunks = chunksOf(length);
    const std::size_t per = std::size_t(nv) * std::size_t(nw);
    const std::vector<Factor> f = factorsOf(c, nv, ldc, nw);
    std::vector<Complex> partial(chunks * per, Complex(0.0, 0.0));
    parallel::forEachChunk(length, kRows, 2.0 * double(per), [&](std::size_t begin, std::size_t end) {
        Complex* sums = partial.data() + (begin / kRows) * per;
        for (std::size_t r0 = begin; r0 < end; r0 += kPassRows) {
            const std::size_t r1 = std::min(end, r0 + kPassRows);
            subtractRows(v, nv, f.data(), w, nw, length, r0, r1);
            projectRows(v, nv, w, nw, length, r0, r1, sums);
        }
    });
    addPartials(partial, chunks, nv, nw, d, ldd);
}

void combineInPlace(Complex* v, int j, const dense::Matrix& q, int p, std::size_t length) {
    const parallel::Split s = parallel::split(length, kRows, 1.0 * double(j) * double(p));
    std::vector<Complex> scratch(std::size_t(s.threads) * kRows * std::size_t(std::max(p, 1)));
    std::vector<Factor> f(std::size_t(j) * std::size_t(p));
    for (int b = 0; b < p; ++b)
        for (int a = 0; a < j; ++a) f[std::size_t(b) * j + a] = times(q(a, b));
#if defined(RW_TALL_AVX)
    const bool avx = hasAvx();
#endif
    parallel::forEachChunk(s, [&](std::size_t begin, std::size_t end) {
        Complex* out = scratch.data() + std::size_t(parallel::participant()) * kRows * std::size_t(p);
        const std::size_t rows = end - begin;
        for (std::size_t r0 = 0; r0 < rows; r0 += kPassRows) {
            const std::size_t r1 = std::min(rows, r0 + kPassRows);
            inGroups(p, [&](int b0, auto group) {
                constexpr int G = decltype(group)::value;
#if defined(RW_TALL_AVX)
                if (avx) return combineGroupAvx<G>(v, j, length, begin, f.data(), b0, out, rows, r0, r1);
#endif
                combineGroup<G>(v, j, length, begin, f.data(), b0, out, rows, r0, r1);
            });
        }
        for (int b = 0; b < p; ++b)
            std::copy(out + std::size_t(b) * rows, out + std::size_t(b + 1) * rows, v + std::size_t(b) * length + begin);
    });
}

double columnNorm(const Complex* w, std::size_t length) {
    double norm = 0.0;
    gramAndNorms(w, 1, length, nullptr, &norm);
    return norm;
}

void gramAndNorms(const Complex* w, int nw, std::size_t length, Complex* gram, double* norms) {
    // Each chunk scaled by its own largest part (a power of two at the least, so that no
    // subnormal part overflows its inverse), the chunks' sums of squares then brought to
    // the largest scale: one pass over the column, no overflow for any finite entries.
    const std::size_t chunks = chunksOf(length);
    const std::size_t pairs = gram ? std::size_t(nw) * std::size_t(nw - 1) / 2 : 0;
    std::vector<double> scales(chunks * std::size_t(nw), 0.0), sums(chunks * std::size_t(nw), 0.0);
    std::vector<Complex> partial(chunks * pairs, Complex(0.0, 0.0));
    parallel::forEachChunk(length, kRows, 1.0 * double(nw) + 1.0 * double(pairs), [&](std::size_t begin,
                                                                                       std::size_t end) {
        const std::size_t k = begin / kRows;
        for (int b = 0; b < nw; ++b) {
            const Complex* wb = w + std::size_t(b) * length;
            Lanes largest = zero();
            for (std::size_t l = begin; l < end; ++l) largest = largerParts(largest, load(wb + l));
            const double m = std::max(first(largest), second(largest));
            const std::size_t at = k * std::size_t(nw) + std::size_t(b);
            if (!std::isfinite(m)) {
                scales[at] = m;
                continue;
            }
            // A chunk of zeros (or of NaN alone) is summed as it is: 0, or NaN.
            const double inverse = m > 0.0 ? std::min(1.0 / m, 0x1p1022) : 1.0;
            const Lanes by = pair(inverse, inverse);
            Lanes even = zero(), odd = zero();
            std::size_t l = begin;
            for (; l + 1 < end; l += 2) {
                const Lanes x = lanewise(load(wb + l), by), y = lanewise(load(wb + l + 1), by);
                even = even + lanewise(x, x);
                odd = odd + lanewise(y, y);
            }
            if (l < end) {
                const Lanes x = lanewise(load(wb + l), by);
                even = even + lanewise(x, x);
            }
            const Lanes both = even + odd;
            sums[at] = first(both) + second(both);
            scales[at] = m > 0.0 ? 1.0 / inverse : 0.0;
        }
        // The products of column a with the later columns b, as `project` sums them.
        Complex* out = partial.data() + k * pairs;
        for (int b = 1; gram && b < nw; ++b) {
            const Complex* wb = w + std::size_t(b) * length;
            Complex* sb = out + std::size_t(b) * std::size_t(b - 1) / 2;
            inGroups(b, [&](int a0, auto g) { projectGroup<decltype(g)::value>(w, a0, length, wb, begin, end, sb); });
        }
    });
    for (int b = 0; b < nw; ++b) {
        double scaleBy = 0.0;
        for (std::size_t k = 0; k < chunks; ++k) scaleBy = std::max(scaleBy, scales[k * std::size_t(nw) + b]);
        if (!std::isfinite(scaleBy)) {
            norms[b] = scaleBy;
            continue;
        }
        double sum = 0.0;
        for (std::size_t k = 0; k < chunks; ++k) {
            const double ratio = scaleBy > 0.0 ? scales[k * std::size_t(nw) + b] / scaleBy : 1.0;
            sum += sums[k * std::size_t(nw) + b] * ratio * ratio;
        }
        norms[b] = scaleBy > 0.0 ? scaleBy * std::sqrt(sum) : std::sqrt(sum);
    }
    for (int b = 1; gram && b < nw; ++b)
        for (int a = 0; a < b; ++a) {
            Complex sum = 0.0;
            for (std::size_t k = 0; k < chunks; ++k) sum += partial[k * pairs + std::size_t(b) * std::size_t(b - 1) / 2 + a];
            gram[std::size_t(b) * nw + a] = sum;
        }
}

void triangularSolveInPlace(Complex* w, int nw, std::size_t length, const dense::Matrix& r) {
    std::vector<Factor> f(std::size_t(nw) * std::size_t(nw));
    std::vector<Lanes> inverse(static_cast<std::size_t>(nw));
    for (int b = 0; b < nw; ++b) {
        const double d = 1.0 / r(b, b).real();
        inverse[b] = pair(d, d);
        for (int a = 0; a < b; ++a) f[std::size_t(b) * nw + a] = times(r(a, b));
    }
    parallel::forEachChunk(length, kRows, 1.0 * double(nw) * double(nw), [&](std::size_t begin, std::size_t end) {
        for (int b = 0; b < nw; ++b) {
            Complex* wb = w + std::size_t(b) * length;
            for (std::size_t l = begin; l < end; ++l) {
                Lanes x = load(wb + l);
                for (int a = 0; a < b; ++a) x = x - load(w + std::size_t(a) * length + l) * f[std::size_t(b) * nw + a];
                store(wb + l, lanewise(x, inverse[b]));
            }
        }
    });
}

void zero(Complex* w, std::size_t length) {
    parallel::forEachChunk(length, kRows, 0.25, [&](std::size_t begin, std::size_t end) {
        std::fill(w + begin, w + end, Complex(0.0, 0.0));
    });
}

void scale(Complex* w, Complex factor, std::size_t length) {
    const Factor f = times(factor);
    parallel::forEachChunk(length, kRows, 0.5, [&](std::size_t begin, std::size_t end) {
        for (std::size_t l = begin; l < end; ++l) store(w + l, load(w + l) * f);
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
