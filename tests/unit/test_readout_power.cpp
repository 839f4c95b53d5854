/*
 * Checks normalisation to unit power and the Strehl ratio against sums written out from their
 * definitions, on random fields with fixed seeds and on fields whose answer is known by hand.
 * Power is the sum of squared moduli times the cell area, whereas the Strehl ratio has no cell
 * area in it. That difference decides which command refuses a field on a grid of size zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "commands/readout/normal.hpp"
#include "commands/readout/strehl.hpp"
#include "error.hpp"
#include "field_fixture.hpp"

using rw::Complex;
using rw::test::OwnedField;
using rw::test::OwnedOutput;

namespace {

OwnedField randomField(int n, double size, unsigned seed) {
    OwnedField f(n, size);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (Complex& s : f.samples) s = Complex(u(gen), u(gen));
    return f;
}

// Power by its definition, accumulated in long double as a reference.
long double literalPower(const OwnedField& f) {
    // Widened before the division, so that the reference carries less rounding error than the
    // double result it judges.
    const long double cell = (long double)f.params.size / f.n();
    long double sum = 0;
    for (const Complex& s : f.samples) sum += std::norm(s) * cell * cell;
    return sum;
}

void expectZeroPower(const OwnedField& f) {
    OwnedOutput out(f.in());
    // Command 0 is normalizeField and command 1 is strehlRatio; both must throw the same text.
    for (int command = 0; command < 2; ++command) {
        try {
            if (command == 0) rw::normalizeField(f.in(), out.view);
            else rw::strehlRatio(f.in());
            ADD_FAILURE() << "no error from command " << command;
        } catch (const rw::Error& e) {
            EXPECT_STREQ(e.what(), "Zero beam power");
        }
    }
}

}  // namespace

TEST(Normalize, UnitPowerAndTheConstantDividedOut) {
    for (int n : {8, 16, 33}) {
        const OwnedField f = randomField(n, 0.004 * n, 11u + n);
        OwnedOutput out(f.in());
        const double nc = rw::normalizeField(f.in(), out.view);
        EXPECT_NEAR(nc, (double)literalPower(f), 1e-14 * nc);
        long double after = 0;
        const double cell = f.params.size / n;
        for (const Complex& s : out.samples) after += std::norm(s) * cell * cell;
        EXPECT_NEAR((double)after, 1.0, 1e-14);
        // Exact equality fixes the form of the arithmetic too: one factor sqrt(1 / nc) for all
        // samples, since dividing by sqrt(nc) could differ in the last bit.
        for (std::size_t k = 0; k < f.samples.size(); ++k)
            EXPECT_EQ(out.samples[k], f.samples[k] * std::sqrt(1.0 / nc));
    }
}

TEST(Normalize, UniformFields) {
    OwnedField f(8, 2.0);
    OwnedOutput out(f.in());
    // The cell is 2 / 8 = 0.25 wide, so 64 samples of 1 give 64 * 0.0625 = 4, and each is scaled
    // by sqrt(1 / 4) = 0.5.
    EXPECT_EQ(rw::normalizeField(f.in(), out.view), 4.0);
    for (const Complex& s : out.samples) EXPECT_EQ(s, Complex(0.5, 0));
}

TEST(Strehl, AgainstALiteralSumAndKnownValues) {
    const OwnedField f = randomField(16, 0.01, 7);
    Complex sum = 0;
    double amplitudes = 0;
    for (const Complex& s : f.samples) {
        sum += s;
        amplitudes += std::abs(s);
    }
    EXPECT_NEAR(rw::strehlRatio(f.in()), std::norm(sum) / (amplitudes * amplitudes), 1e-14);

    // Equal phases add up fully: each modulus is 0.5, so both the squared sum and the squared
    // amplitude total are 32 * 32 = 1024.
    OwnedField flat(8, 0.01, 1e-6, Complex(-0.3, 0.4));
    EXPECT_NEAR(rw::strehlRatio(flat.in()), 1.0, 1e-15);
    OwnedField halves(8);
    // Four columns of -1 against four of 1 cancel exactly, which is why 0.0 can be compared
    // without a tolerance.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 8; ++r) halves.at(r, c) = -1.0;
    EXPECT_EQ(rw::strehlRatio(halves.in()), 0.0);
}

TEST(ZeroPower, BothCommandsRefuseIt) {
    expectZeroPower(OwnedField(8, 0.01, 1e-6, Complex(0, 0)));
    OwnedField noGrid(8, 0.0);  // zero cell area: no power, but a Strehl ratio of 1
    OwnedOutput out(noGrid.in());
    EXPECT_THROW(rw::normalizeField(noGrid.in(), out.view), rw::Error);
    EXPECT_EQ(rw::strehlRatio(noGrid.in()), 1.0);
}
