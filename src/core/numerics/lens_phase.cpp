#include "lens_phase.hpp"

#include "field.hpp"

namespace rw {

LensFactors lensFactors(int n, double size, double lambda, double f, double xShift,
                        double yShift) {
    const double k = 6.2831852 / lambda;
    // phi = -k X^2 / (2 f) - k Y^2 / (2 f): one table along x, one along y.
    std::vector<double> colPhase(n), rowPhase(n);
    for (int i = 0; i < n; ++i) {
        const double X = sampleCoordinate(i, n, size) - xShift;
        const double Y = sampleCoordinate(i, n, size) - yShift;
        colPhase[i] = -k * (X * X) / (2 * f);
        rowPhase[i] = -k * (Y * Y) / (2 * f);
    }
    return {unitFactors(colPhase), unitFactors(rowPhase)};
}

}  // namespace rw
