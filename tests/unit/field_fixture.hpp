// Fields for host-free tests: owned sample buffers behind the routine-facing views.
#pragma once

#include <vector>

#include "field.hpp"

namespace rw::test {

struct OwnedField {
    std::vector<Complex> samples;
    GridParams params;

    OwnedField(int n, double size = 0.01, double lambda = 1e-6, Complex value = {1.0, 0.0})
        : samples(sampleCount(n), value) {
        params.size = size;
        params.lambda = lambda;
        params.n = n;
    }
    int n() const { return params.n; }
    Complex& at(int row, int col) { return samples[std::size_t(col) * n() + row]; }
    FieldIn in() const { return FieldIn{samples.data(), params.n, params}; }
};

// A field as the host holds one without imaginary parts: real samples only, read by the
// routines in place (`samples` null).
struct OwnedRealField {
    std::vector<double> samples;
    GridParams params;

    explicit OwnedRealField(const OwnedField& from) : params(from.params) {
        for (const Complex& v : from.samples) samples.push_back(v.real());
    }
    FieldIn in() const {
        FieldIn f;
        f.n = params.n;
        f.params = params;
        f.realSamples = samples.data();
        return f;
    }
};

// A zero-filled output as the frame hands it to a routine.
struct OwnedOutput {
    std::vector<Complex> samples;
    FieldOut view;

    explicit OwnedOutput(int n, const GridParams& params = {}) : samples(sampleCount(n)) {
        view.samples = samples.data();
        view.n = n;
        view.params = params;
        view.params.n = n;
    }
    explicit OwnedOutput(const FieldIn& in) : OwnedOutput(in.n, copiedParams(in.params)) {}
    const Complex& at(int row, int col) const { return samples[std::size_t(col) * view.n + row]; }
};

}  // namespace rw::test
