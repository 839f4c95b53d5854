#include "multilayer.hpp"

#include <cmath>

#include "error.hpp"

namespace rw {
namespace {

constexpr double kTwoPi = 6.2831852;

struct Matrix {
    ComplexPair m11{1.0, 0.0}, m12{}, m21{}, m22{1.0, 0.0};
};

// m cos(theta_m) for an index m, by Snell's law from K = (N0 sin Th)^2.
ComplexPair cosineFactor(ComplexPair m, double k2) { return principalSqrt(m * m - ComplexPair{k2, 0.0}); }

// Tilted admittance: c for s, m^2 / c for p.
ComplexPair admittance(ComplexPair m, ComplexPair c, bool p) { return p ? (m * m) / c : c; }

}  // namespace

ComplexPair stackCoefficient(StackCoefficient which, long long polarisation,
                             const LayerStack& stack, double lambda) {
    if (polarisation != 0 && polarisation != 1) throw Error("Polarization state must be 0 or 1.");
    const bool p = polarisation == 1;
    const double k = kTwoPi / lambda;
    const double sinTh = std::sin(stack.angle), cosTh = std::cos(stack.angle);
    const double k2 = (sinTh * sinTh) * (stack.incidentIndex * stack.incidentIndex);
    const double eta0 = p ? stack.incidentIndex / cosTh : stack.incidentIndex * cosTh;
    const ComplexPair ns = stack.substrateIndex;
    const ComplexPair etaS = admittance(ns, cosineFactor(ns, k2), p);

    // Each layer's matrix is taken divided by exp(|Im delta|): entries stay near 1 however
    // thick and absorbing the layer, and the factors, which cancel from r, are summed
    // here and restored for t (where they may underflow to 0, never overflow).
    Matrix m;
    double dropped = 0.0;
    for (std::size_t i = 0; i < stack.layers; ++i) {
        const ComplexPair n{stack.layerIndex[i].real(), stack.layerIndex[i].imag()};
        const ComplexPair c = cosineFactor(n, k2);
        const ComplexPair eta = admittance(n, c, p);
        const ComplexPair delta = (k * stack.thickness[i]) * c;
        const ScaledSineCosine sc = scaledSineCosine(delta);
        const ComplexPair toM12 = timesI(sc.sine / eta), toM21 = timesI(eta * sc.sine);
        const Matrix old = m;
        m.m11 = old.m11 * sc.cosine + old.m12 * toM21;
        m.m12 = old.m11 * toM12 + old.m12 * sc.cosine;
        m.m21 = old.m21 * sc.cosine + old.m22 * toM21;
        m.m22 = old.m21 * toM12 + old.m22 * sc.cosine;
        dropped += sc.exponent;
    }
    const ComplexPair b = m.m11 + m.m12 * etaS;
    const ComplexPair c = m.m21 + m.m22 * etaS;
    const ComplexPair d = eta0 * b + c;
    if (which == StackCoefficient::Reflection) return (eta0 * b - c) / d;
    const ComplexPair t = std::exp(-dropped) * (ComplexPair{2.0 * eta0, 0.0} / d);
    return std::sqrt(modulus(etaS / ComplexPair{eta0, 0.0})) * t;
}

namespace {

// Every sample times the one coefficient.
struct StackFactor {
    Complex factor;
    template <class From>
    void columns(From from, Complex* to, int n, int first, int end) const {
        const From src = from;
        const Complex f = factor;
        Complex* const o = to;
        const std::size_t begin = std::size_t(first) * n, stop = std::size_t(end) * n;
        for (std::size_t i = begin; i < stop; ++i) o[i] = src[i] * f;
    }
};

}  // namespace

SampleMapPtr stackMap(StackCoefficient which, long long polarisation, const LayerStack& stack, const FieldIn& in) {
    const ComplexPair coefficient = stackCoefficient(which, polarisation, stack, in.params.lambda);
    return sampleMap(in.n, 1.0, StackFactor{Complex(coefficient.re, coefficient.im)});
}

void applyStack(StackCoefficient which, long long polarisation, const LayerStack& stack,
                const FieldIn& in, FieldOut& out) {
    runSampleMap(in, *stackMap(which, polarisation, stack, in), out);
}

}  // namespace rw
