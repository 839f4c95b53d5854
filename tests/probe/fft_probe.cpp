// A loadable module holding its own copy of the transform engine, as every plug-in does,
// so that a test can load it, run a command's transform, unload it and see what stays.
#include <complex>
#include <vector>

#include "fft.hpp"

extern "C" __attribute__((visibility("default"))) void rwProbeTransformCommand(int m) {
    std::vector<std::complex<double>> grid(std::size_t(m) * m, 1.0);
    const rw::fft::ScratchOfACall scratch;
    rw::fft::transform2d(grid.data(), m, -1, 1.0);
}
