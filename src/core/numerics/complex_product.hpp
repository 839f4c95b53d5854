// Product of complex matrices held as separate real and imaginary planes, column-major.
// The planes keep the inner loops free of complex shuffles, so they vectorise. Host-free.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "sample_source.hpp"

namespace rw {

// Storage whose elements are left as they come (not zero-filled): the routines that
// make a SplitMatrix write every element, on the threads that compute them, which also
// share out the first touch of fresh pages.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) {}  // NOLINT: conversion as std::allocator's
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// A rows x cols complex matrix, element (r, c) at c * rows + r of each plane. Made with
// its elements unset: whoever makes one writes every element.
struct SplitMatrix {
    int rows = 0, cols = 0;
    std::vector<double, UninitialisedAllocator<double>> re, im;

    SplitMatrix() = default;
    SplitMatrix(int r, int c) : rows(r), cols(c), re(std::size_t(r) * c), im(std::size_t(r) * c) {}
    std::size_t index(int r, int c) const { return std::size_t(c) * rows + r; }
};

// c = a * b; c must be a.rows x b.cols and a.cols == b.rows. Cache-blocked: a is packed
// in panels of a few rows, b in tiles of a few columns by a block of its inner dimension,
// so b is read as it is stored. Threads share the tiles of c; every element of c is the
// same sum in the same order for any thread count.
void multiply(const SplitMatrix& a, const SplitMatrix& b, SplitMatrix& c);

// c = a * b with b the a.cols x c.cols column-major samples of `b` (a field's samples,
// complex or real, read in place).
void multiply(const SplitMatrix& a, const SampleSource& b, SplitMatrix& c);

// c = a * transpose(b); b is c.cols x a.cols.
void multiplyTransposed(const SplitMatrix& a, const SplitMatrix& b, SplitMatrix& c);

}  // namespace rw
