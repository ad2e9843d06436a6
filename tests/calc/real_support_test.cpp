/*
 * Pins down the arithmetic helpers beneath the loan calculations: rounding to whole numbers and
 * cents, powers, and the counting of decimals. Some helpers work on Extended values, while Power,
 * RoundUpToDecimals and CountDecimals take Real6, so expected values pass through R to get the
 * same 40-bit rounding. The cases concentrate on ties, signs and values outside the 32-bit range.
 */
#include "calc/real_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestryn::calc {
namespace {

Real6 R(Extended x) { return ToReal6(x); }

TEST(RealSupport, RoundingToWholeNumbersAndCentsGoesToEven) {
    EXPECT_EQ(Round(2.5L), 2);
    EXPECT_EQ(Round(3.5L), 4);
    EXPECT_EQ(Round(-2.5L), -2);
    EXPECT_EQ(Int(-2.7L), -2);
    EXPECT_EQ(Frac(-2.75L), -0.75L);
    // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 cents are true ties and go to the even
    // 12 and 38.
    EXPECT_EQ(Cents(0.125L), 12);
    EXPECT_EQ(Cents(0.375L), 38);
    EXPECT_EQ(RoundToCents(1.125L), 1.12L);
    EXPECT_EQ(RoundToCents(-1.125L), -1.12L);
    // Beyond the 32-bit range of Cents the whole part and the fraction are rounded apart.
    EXPECT_NEAR((double)RoundToCents(123456789.126L), 123456789.13, 1e-6);
    EXPECT_NEAR((double)RoundToCentsByTenths(236.5853L), 236.59, 1e-9);
}

TEST(RealSupport, OutOfRangeConversionsClampInsteadOfOverflowing) {
    EXPECT_EQ(Cents(1e30L), INT32_MAX);
    EXPECT_EQ(Cents(-1e30L), INT32_MIN);
    EXPECT_EQ(Trunc(5e9L), INT32_MAX);
    EXPECT_EQ(Round(NAN), 0);
}

TEST(RealSupport, Power) {
    struct Case {
        Extended Base, Exponent, Expected;
    };
    const Case cases[] = {
        {2, 10, 1024}, {7.5L, 0, 1}, {-3, 0, 1}, {-2, 3, -8}, {-2, 2, 4},
        {0, 3, 0},     {0, 0, 1},    {-2, 0.5L, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToExtended(Power(R(c.Base), R(c.Exponent))), ToExtended(R(c.Expected)))
            << (double)c.Base << "^" << (double)c.Exponent;
    }
    EXPECT_NEAR((double)ToExtended(Power(R(1.01L), R(-12))), 0.887449, 1e-6);
    EXPECT_FALSE(std::isnan(ToExtended(Power(R(0), R(-1)))));
}

TEST(RealSupport, IsWholeNumber) {
    EXPECT_TRUE(IsWholeNumber(12));
    EXPECT_TRUE(IsWholeNumber(-3));
    EXPECT_FALSE(IsWholeNumber(2.5L));
    // Three thousand million is whole but does not fit 32 bits, so it counts as not whole.
    EXPECT_FALSE(IsWholeNumber(3e9L));
}

// The results match adding 0.51 of the last place and cutting off the rest. 250000.49 cents
// becomes 250001, 250000.48 stays at 250000, and -267.8 becomes -267.29 and then -267.
TEST(RealSupport, RoundUpToDecimalsRoundsFromFortyNineHundredths) {
    struct Case {
        Extended In, Out;
    };
    const Case cases[] = {
        {2500.005L, 2500.01L}, {2500.0049L, 2500.01L}, {2500.0048L, 2500.00L},
        {2500.004L, 2500.00L}, {3658.775L, 3658.78L},  {-2.678L, -2.67L},
    };
    for (const Case& c : cases) {
        Real6 x = R(c.In);
        RoundUpToDecimals(x, 2);
        EXPECT_EQ(x, R(c.Out)) << (double)c.In;
    }
}

TEST(RealSupport, CountDecimals) {
    struct Case {
        Extended Value;
        uint8_t Decimals;
    };
    const Case cases[] = {
        {11.999L, 3}, {12.5L, 1}, {7.0L, 0}, {0.1L, 1}, {2.9999L, 3}, {0.0005L, 0}, {2.9999999L, 0}, {14.453L, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(CountDecimals(R(c.Value), 3), c.Decimals) << (double)c.Value;
    // The second argument caps the count, so a cap of 0 gives 0 even for 12.5.
    EXPECT_EQ(CountDecimals(R(12.5L), 0), 0);
}

}  // namespace
}  // namespace kestryn::calc
