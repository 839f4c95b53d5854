// Gauss-Legendre nodes and weights on [-1, 1], by Newton's method on P_n. Host-free.
#pragma once

#include <cmath>
#include <vector>

namespace rw {

// Builds an n-point quadrature rule once, then reuses it for integrals over finite intervals. The
// constructor finds the nodes in descending order, starting near 1, and integrate maps them
// linearly onto [a, b].
struct GaussLegendre {
    std::vector<double> node, weight;

    explicit GaussLegendre(int n) : node(n), weight(n) {
        for (int i = 0; i < n; ++i) {
            double x = std::cos(3.141592653589793 * (i + 0.75) / (n + 0.5)), dp = 0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                double p0 = 1, p1 = x;
                for (int k = 2; k <= n; ++k) {
                    const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                // The slope of P_n comes from the last two recurrence values, p1 = P_n and p0 =
                // P_(n-1). For n = 1 the recurrence loop is skipped, the slope is 1 and the weight
                // becomes 2.
                dp = n * (x * p1 - p0) / (x * x - 1);
                const double step = p1 / dp;
                x -= step;
                if (std::abs(step) < 1e-16) break;
            }
            node[i] = x;
            weight[i] = 2 / ((1 - x * x) * dp * dp);
        }
    }

    // int_a^b f(z) dz
    template <class F>
    double integrate(double a, double b, F&& f) const {
        double sum = 0;
        const double half = 0.5 * (b - a), mid = 0.5 * (a + b);
        for (std::size_t i = 0; i < node.size(); ++i) sum += weight[i] * f(mid + half * node[i]);
        return sum * half;
    }
};

}  // namespace rw
