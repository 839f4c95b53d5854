// Input samples as the host stores them: complex, or real with zero imaginary part (a
// field Octave holds as a real matrix). Routines read either kind in their first pass,
// so a real field is never converted or copied as a whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "field.hpp"

namespace rw {

struct SampleSource {
    const Complex* complex = nullptr;  // null for real samples
    const double* real = nullptr;

    SampleSource(const Complex* samples) : complex(samples) {}  // NOLINT: implicit on purpose
    SampleSource(const FieldIn& in) : complex(in.samples), real(in.realSamples) {}  // NOLINT
    static SampleSource ofReal(const double* samples) {
        SampleSource s(nullptr);
        s.real = samples;
        return s;
    }

    bool isReal() const { return complex == nullptr; }
    Complex operator[](std::size_t k) const { return complex ? complex[k] : Complex(real[k], 0.0); }

    // Samples [first, first + count) into `to` (which may be the samples themselves).
    void copy(std::size_t first, std::size_t count, Complex* to) const {
        if (complex) {
            if (to != complex + first) std::memmove(to, complex + first, count * sizeof(Complex));
        } else {
            const double* from = real + first;
            for (std::size_t k = 0; k < count; ++k) to[k] = Complex(from[k], 0.0);
        }
    }
};

}  // namespace rw
