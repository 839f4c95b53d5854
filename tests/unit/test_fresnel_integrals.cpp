// Fresnel integrals against reference values computed with arbitrary precision.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fresnel_integrals.hpp"

namespace {

struct Reference {
    double x;
    long double s, c;
};

// S(x) and C(x) from mpmath 1.3 at 256 bits, printed to 22 digits so the table itself
// carries no rounding of the size being tested (compared in long double):
//   mpmath.mp.prec = 256; X = mpmath.mpf(float(x))
//   for v in (mpmath.fresnels(X), mpmath.fresnelc(X)):
//       print(mpmath.nstr(v, 22, min_fixed=-4, max_fixed=1, strip_zeros=False))
// The arguments cover both regions of the approximation and the point where they meet
// (x^2 = 2.5625), then far into the asymptotic range.
constexpr Reference kReference[] = {
    {1e-300, 5.235987755982989124398e-901L, 1.000000000000000025059e-300L},
    {1e-100, 5.235987755982989044803e-301L, 1.000000000000000019992e-100L},
    {1e-20, 5.235987755982987869241e-61L, 9.999999999999999451533e-21L},
    {1e-8, 5.235987755982989059422e-25L, 1.000000000000000020923e-8L},
    {0.001, 5.235987755982066251905e-10L, 9.999999999997532807067e-4L},
    {0.1, 5.235895476122106866782e-4L, 0.09999753262708507360090L},
    {0.25, 0.008175600235777755778102L, 0.2497591503565431834592L},
    {0.5, 0.06473243285999927761148L, 0.4923442258714463928788L},
    {0.75, 0.2088771112333835702224L, 0.6935259907871358974859L},
    {1, 0.4382591473903547660768L, 0.7798934003768228294742L},
    {1.25, 0.6586555116366791305604L, 0.6800907410754550836679L},
    {1.5, 0.6975049600820930130807L, 0.4452611760398215350646L},
    {1.6, 0.6388876835093808346222L, 0.3654616834404876529604L},
    {1.6007810593582119, 0.6382848910003097911566L, 0.3649650003140623931434L},
    {1.6007810593582121, 0.6382848910003096195138L, 0.3649650003140622522798L},
    {1.75, 0.4993846745906745515668L, 0.3219350461495378595884L},
    {2, 0.3434156783636982421953L, 0.4882534060753407545002L},
    {2.5, 0.6191817558195929361136L, 0.4574130096417770452457L},
    {3, 0.4963129989673750360976L, 0.6057207892976856295562L},
    {3.7, 0.5749803498874729065733L, 0.5419456621544874129010L},
    {5, 0.4991913819171168867519L, 0.5636311887040122311021L},
    {7.5, 0.4607012329468306108438L, 0.5160182501523363463415L},
    {10, 0.4681699785848822404034L, 0.4998986942055157236142L},
    {15.3, 0.5206008859133327289838L, 0.4970966335790813386296L},
    {33.3, 0.4983538519569647780400L, 0.5094160435596266814627L},
    {50, 0.4936338025859387414533L, 0.4999991894307279679558L},
    {100, 0.4968169011478375532715L, 0.4999998986788178975595L},
    {250.5, 0.5011739744779537149087L, 0.4995137308262391607832L},
    {1000.1, 0.4996817612052056983001L, 0.5000049991932007683628L},
    {12345.678, 0.5000109663298014457159L, 0.5000233346953180304880L},
    {36974, 0.4999913909805218859017L, 0.4999999999999979954775L},
    {36975, 0.4999999999999979956401L, 0.5000086087866445920398L},
    {100000.5, 0.4999970592148154751349L, 0.5000012181131073463964L},
    {1234567.89, 0.4999999790251497589557L, 0.4999997430235702345799L},
    {1e8, 0.4999999968169011381621L, 0.5000000000000000000000L},
    {3.3e10, 0.4999999999903542458732L, 0.5000000000000000000000L},
    {1e15, 0.4999999999999996816901L, 0.5000000000000000000000L},
};

constexpr double kRelativeTolerance = 2e-16;

// Relative error against the exact value; a value that underflows double must come out 0.
long double relativeError(double value, long double reference) {
    if (static_cast<double>(reference) == 0) return std::fabs(value);
    return std::fabs(value - reference) / std::fabs(reference);
}

TEST(FresnelIntegrals, MatchArbitraryPrecisionReferenceOnBothSigns) {
    for (const Reference& r : kReference) {
        for (double sign : {1.0, -1.0}) {
            double s, c;
            rw::fresnelIntegrals(sign * r.x, s, c);
            EXPECT_LE(relativeError(s, sign * r.s), kRelativeTolerance) << "S(" << sign * r.x << ")";
            EXPECT_LE(relativeError(c, sign * r.c), kRelativeTolerance) << "C(" << sign * r.x << ")";
        }
    }
}

TEST(FresnelIntegrals, ZeroSubnormalInfinityAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        double x, s, c;
    } cases[] = {{0.0, 0.0, 0.0},    {tiny, 0.0, tiny},    {-tiny, -0.0, -tiny},
                 {inf, 0.5, 0.5},    {-inf, -0.5, -0.5},   {huge, 0.5, 0.5},
                 {1e300, 0.5, 0.5},  {-1e300, -0.5, -0.5}, {2e16, 0.5, 0.5}};
    for (const Case& k : cases) {
        double s, c;
        rw::fresnelIntegrals(k.x, s, c);
        EXPECT_EQ(s, k.s) << k.x;
        EXPECT_EQ(c, k.c) << k.x;
    }
    double s = 0, c = 0;
    rw::fresnelIntegrals(std::nan(""), s, c);
    EXPECT_TRUE(std::isnan(s));
    EXPECT_TRUE(std::isnan(c));
}

TEST(FresnelIntegrals, RegionsMeetWithoutStep) {
    // The last argument of the power series and the first of the asymptotic form.
    const double boundary = 1.6007810593582121;  // boundary^2 == 2.5625
    ASSERT_EQ(boundary * boundary, 2.5625);
    const double below = std::nextafter(boundary, 0.0);
    double s0, c0, s1, c1;
    rw::fresnelIntegrals(below, s0, c0);
    rw::fresnelIntegrals(boundary, s1, c1);
    EXPECT_NEAR(s0, s1, 1e-15);
    EXPECT_NEAR(c0, c1, 1e-15);
}

TEST(FresnelIntegrals, OscillateTowardsOneHalfWithShrinkingAmplitude) {
    // |F(x) - (1 + i)/2| = 1/(pi x) (1 + O(x^-4)): the distance to the limit, not just a
    // bound, so a lost phase or amplitude shows.
    for (double x : {40.0, 36974.0, 36975.0, 1e6 + 0.37, 3.3e7 + 0.5}) {
        double s, c;
        rw::fresnelIntegrals(x, s, c);
        const double distance = std::hypot(s - 0.5, c - 0.5);
        EXPECT_NEAR(distance * M_PI * x, 1.0, 1e-6) << x;
    }
}

}  // namespace
