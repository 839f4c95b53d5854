// A plug-in for the host-boundary benchmark only (built by bench_boundary.m with
// mkoctfile): the ways an output or a scratch buffer can be obtained, side by side.
//   G = boundary_probe (option, F)   G = F's samples times 0.5 in a new complex field
//   I = boundary_probe (10 + option, F)   |samples|^2 in a new real N x N matrix
//   G = boundary_probe (20 + option, R)   R (a real field) copied to complex scratch, then
//                                          the scratch times 0.5 into a new complex field
//                                          (option 0: a std::vector, 2: malloc'd with huge
//                                          pages requested)
// option 0: mxCalloc'd memory (zero-filled by the host), 1: mxMalloc'd memory, only the
// parameter column zeroed; 2 and 3: the same with huge pages requested for the buffer
// (madvise) after the host returned it; 5: mxMalloc'd, huge pages requested, then
// zero-filled here. For the scratch copy, 4: a buffer kept between calls.
#include <sys/mman.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

#include "mex.h"

using Complex = std::complex<double>;

namespace {

void adviseHugePages(void* p, std::size_t bytes) {
    const std::uintptr_t page = 4096;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

void* obtain(std::size_t count, std::size_t elementSize, int option) {
    void* p = (option % 2 == 0) ? mxCalloc(count, elementSize) : mxMalloc(count * elementSize);
    if (option >= 2) adviseHugePages(p, count * elementSize);
    if (option == 5) std::memset(p, 0, count * elementSize);
    return p;
}

mxArray* complexOutput(int n, int option, Complex** samples) {
    const std::size_t count = std::size_t(n) * (n + 1);
    mxArray* a = mxCreateDoubleMatrix(0, 0, mxCOMPLEX);
    Complex* p = static_cast<Complex*>(obtain(count, sizeof(Complex), option));
    if (option == 1 || option == 3) std::memset(p + std::size_t(n) * n, 0, n * sizeof(Complex));
    mxSetComplexDoubles(a, reinterpret_cast<mxComplexDouble*>(p));
    mxSetM(a, n);
    mxSetN(a, n + 1);
    *samples = p;
    return a;
}

struct KeptBuffer {
    std::vector<Complex> data;
};
KeptBuffer kept;

}  // namespace

void mexFunction(int, mxArray* plhs[], int, const mxArray* prhs[]) {
    const int which = int(mxGetScalar(prhs[0]));
    const mxArray* f = prhs[1];
    const int n = int(mxGetM(f));
    const std::size_t count = std::size_t(n) * n;
    const int option = which % 10;
    if (which < 10) {
        const Complex* in = reinterpret_cast<const Complex*>(mxGetComplexDoubles(f));
        Complex* out;
        plhs[0] = complexOutput(n, option, &out);
        for (std::size_t k = 0; k < count; ++k) out[k] = in[k] * 0.5;
        for (int k = 0; k < 5; ++k) out[count + k] = in[count + k];
    } else if (which < 20) {
        const Complex* in = reinterpret_cast<const Complex*>(mxGetComplexDoubles(f));
        mxArray* a;
        double* out;
        if (option == 0) {
            a = mxCreateDoubleMatrix(n, n, mxREAL);
            out = mxGetDoubles(a);
        } else {
            a = mxCreateDoubleMatrix(0, 0, mxREAL);
            out = static_cast<double*>(obtain(count, sizeof(double), option));
            mxSetDoubles(a, out);
            mxSetM(a, n);
            mxSetN(a, n);
        }
        for (std::size_t k = 0; k < count; ++k) out[k] = std::norm(in[k]);
        plhs[0] = a;
    } else {
        const double* in = mxGetDoubles(f);
        std::vector<Complex> local;
        Complex* scratch;
        if (option == 4) {
            if (kept.data.size() < count) kept.data.resize(count);
            scratch = kept.data.data();
            for (std::size_t k = 0; k < count; ++k) scratch[k] = Complex(in[k], 0.0);
        } else if (option >= 2) {
            scratch = static_cast<Complex*>(std::malloc(count * sizeof(Complex)));
            adviseHugePages(scratch, count * sizeof(Complex));
            for (std::size_t k = 0; k < count; ++k) scratch[k] = Complex(in[k], 0.0);
        } else {
            local.assign(in, in + count);  // what the frame's conversion copy does
            scratch = local.data();
        }
        Complex* out;
        plhs[0] = complexOutput(n, 0, &out);
        for (std::size_t k = 0; k < count; ++k) out[k] = scratch[k] * 0.5;
        for (int k = 0; k < 5; ++k) out[count + k] = in[count + k];
        if (option >= 2 && option != 4) std::free(scratch);
    }
}
