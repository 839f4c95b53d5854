/*
 * Fills the tables for one axis and copies them to the other, as the grid is square.
 */
#include "grid_description.hpp"

namespace rw {

GridDescription describeGrid(const GridParams& params, int n) {
    GridDescription g;
    const double size = params.size;
    g.spacing = size / n;
    g.cell = size / (n - 1);
    g.x.resize(n);
    g.fx.resize(n);
    g.fy.resize(n);
    for (int i = 0; i < n; ++i) {
        g.x[i] = sampleCoordinate(i, n, size);
        // For n = 5 and size 5, i = 0 gives 0.4.
        g.fx[i] = -(i - n / 2) / size;
    }
    g.y = g.x;
    g.fy = g.fx;
    return g;
}

}  // namespace rw
