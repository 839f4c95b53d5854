// Pointwise elements as objects: an element whose every output sample is made from the
// input sample at the same place (and the place itself) alone. Its loop over a block of
// columns is compiled once, and that one function serves both the command and a run of
// elements fused into one pass over the field, so the two give the same bits: a sample
// goes through the same instructions either way, only the memory it sits in differs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "column_blocks.hpp"
#include "field.hpp"
#include "sample_source.hpp"

namespace rw {

class SampleMap {
public:
    SampleMap(int n, double costPerSample) : n_(n), cost_(costPerSample) {}
    virtual ~SampleMap() = default;
    SampleMap(const SampleMap&) = delete;
    SampleMap& operator=(const SampleMap&) = delete;

    // to(r, c) from from(r, c) for the columns [first, end) of the n x n field (element
    // (r, c) at c * n + r). `from` may be `to`: each sample is read before it is written.
    virtual void columns(const Complex* from, Complex* to, int first, int end) const = 0;
    virtual void columns(RealSamples from, Complex* to, int first, int end) const = 0;

    int n() const { return n_; }
    // One thread's time for one sample, in nanoseconds roughly (rw::parallel's unit).
    double costPerSample() const { return cost_; }

private:
    int n_;
    double cost_;
};

using SampleMapPtr = std::unique_ptr<const SampleMap>;

// An element as a SampleMap: `Element` holds its tables and has
//   template <class From> void columns(From from, Complex* to, int n, int first, int end) const;
// the one loop of the element.
template <class Element>
class ElementMap final : public SampleMap {
public:
    ElementMap(int n, double costPerSample, Element element)
        : SampleMap(n, costPerSample), element_(std::move(element)) {}
    void columns(const Complex* from, Complex* to, int first, int end) const override {
        element_.columns(from, to, n(), first, end);
    }
    void columns(RealSamples from, Complex* to, int first, int end) const override {
        element_.columns(from, to, n(), first, end);
    }

private:
    Element element_;
};

template <class Element>
SampleMapPtr sampleMap(int n, double costPerSample, Element element) {
    return std::make_unique<ElementMap<Element>>(n, costPerSample, std::move(element));
}

// The loop of an element given sample by sample: to(r, c) = perSample(r, c, from(r, c))
// for the columns [first, end). `perSample` holds values and pointers, not references:
// it is copied into a local so that its loop reads locals (see column_blocks.hpp).
template <class PerSample, class From>
inline void mapColumns(const PerSample& perSample, From from, Complex* to, int n, int first, int end) {
    const PerSample f = perSample;
    const From src = from;
    Complex* const o = to;
    const int rows = n;
    for (int c = first; c < end; ++c) {
        const std::size_t start = std::size_t(c) * rows;
        for (int r = 0; r < rows; ++r) o[start + r] = f(r, c, src[start + r]);
    }
}

// out = the element applied to every sample of `in` (real or complex), in the column
// blocks of column_blocks.hpp: the command's own pass.
inline void runSampleMap(const FieldIn& in, const SampleMap& map, FieldOut& out) {
    withSamples(in, [&](auto samples) {
        forEachColumnBlock(in.n, in.n, map.costPerSample(), [&](int first, int end) {
            map.columns(samples, out.samples, first, end);
        });
    });
}

// Consecutive pointwise elements on one grid, applied as one pass: each stretch of a few
// columns (small enough to stay in the first-level cache) is taken from the input by the
// first element and then through the others in order, in place, before the next
// stretch is read. Every sample so meets the elements' own loops in the steps' order.
class SampleMapRun {
public:
    bool empty() const { return maps_.empty(); }
    std::size_t size() const { return maps_.size(); }
    void clear() { maps_.clear(); }
    void add(SampleMapPtr map) { maps_.push_back(std::move(map)); }
    int n() const { return maps_.front()->n(); }
    double costPerSample() const {
        double cost = 0;
        for (const SampleMapPtr& m : maps_) cost += m->costPerSample();
        return cost;
    }

    // The columns [first, end) of `from` through every element into `to` (may be from).
    void columns(const SampleSource& from, Complex* to, int first, int end) const {
        const int n = maps_.front()->n();
        const int stretch = std::max(1, kStretchSamples / n);
        for (int c0 = first; c0 < end; c0 += stretch) {
            const int c1 = std::min(end, c0 + stretch);
            if (from.isReal())
                maps_.front()->columns(RealSamples{from.real}, to, c0, c1);
            else
                maps_.front()->columns(from.complex, to, c0, c1);
            for (std::size_t k = 1; k < maps_.size(); ++k) maps_[k]->columns(to, to, c0, c1);
        }
    }

    // out = every element applied in turn to every sample of `in`, in one pass.
    void run(const SampleSource& in, Complex* out) const {
        const int n = maps_.front()->n();
        forEachColumnBlock(n, n, costPerSample(), [&](int first, int end) { columns(in, out, first, end); });
    }

private:
    // 16 KiB of samples: with the input's lines, well within a core's first-level cache.
    static constexpr int kStretchSamples = 1024;
    std::vector<SampleMapPtr> maps_;
};

// Pointwise elements fused into a propagation's passes: `before` applied to the input
// samples as its first pass reads them, `after` to its result in its last pass (either
// null for none). The propagation's own arithmetic is unchanged, so the result has the
// bits of the elements, the propagation and the elements run one after another.
struct FusedMaps {
    const SampleMapRun* before = nullptr;
    const SampleMapRun* after = nullptr;
};

}  // namespace rw
