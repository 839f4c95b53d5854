// The radial Zernike polynomials of one azimuthal order a at one radius, in turn of
// increasing radial order: Q_{a+2k}^a(rho) = (-1)^k rho^a P_k^(a,0)(1 - 2 rho^2), the
// Jacobi polynomials by their three-term recurrence, which stays accurate at orders
// where the alternating sum of factorials cancels away all its digits. Host-free.
#pragma once

#include <cmath>

namespace rw {

class RadialRecurrence {
public:
    RadialRecurrence(int a, double rho)
        : a_(a), x_(1.0 - 2.0 * rho * rho), power_(a > 0 ? std::pow(rho, a) : 1.0) {}

    // Q_{a+2k}^a(rho) for the current k, 0 at first.
    double value() const { return (k_ % 2 ? -1.0 : 1.0) * power_ * current_; }

    // On to k + 1.
    void next() {
        ++k_;
        if (k_ == 1) {
            previous_ = current_;
            current_ = (a_ + 1) + (a_ + 2) * (x_ - 1) / 2;  // P_1
            return;
        }
        const int j = k_;
        const double c = 2.0 * j + a_;  // 2j + alpha + beta with beta = 0
        const double following = ((c - 1) * (c * (c - 2) * x_ + double(a_) * a_) * current_ -
                                  2.0 * (j + a_ - 1) * (j - 1) * c * previous_) /
                                 (2.0 * j * (j + a_) * (c - 2));
        previous_ = current_;
        current_ = following;
    }

private:
    int a_;
    double x_, power_;
    int k_ = 0;
    double previous_ = 0.0, current_ = 1.0;  // P_{k-1}, P_k
};

// Q_n^a(rho), n - a even and >= 0.
inline double radialZernike(int n, int a, double rho) {
    RadialRecurrence q(a, rho);
    for (int k = 0; k < (n - a) / 2; ++k) q.next();
    return q.value();
}

}  // namespace rw
