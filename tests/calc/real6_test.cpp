#include "base/real6.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestryn::calc {
namespace {

Real6 Bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
    return Real6{{b0, b1, b2, b3, b4, b5}};
}

struct ByteCase {
    Extended Value;
    Real6 Stored;
};

TEST(Real6, StoresTheDocumentedBytesAndReadsThemBack) {
    const ByteCase cases[] = {
        {0.01L, Bytes(0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23)},
        {2.1L, Bytes(0x82, 0x66, 0x66, 0x66, 0x66, 0x06)},
        {1000.0L, Bytes(0x8A, 0x00, 0x00, 0x00, 0x00, 0x7A)},
        {0.125L, Bytes(0x7E, 0x00, 0x00, 0x00, 0x00, 0x00)},
        {-0.125L, Bytes(0x7E, 0x00, 0x00, 0x00, 0x00, 0x80)},
        {1.0L, Bytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x00)},
        {0.0L, Bytes(0, 0, 0, 0, 0, 0)},
    };
    for (const ByteCase& c : cases) {
        EXPECT_EQ(ToReal6(c.Value), c.Stored) << (double)c.Value;
        EXPECT_EQ(ToExtended(ToReal6(c.Value)), ToExtended(c.Stored));
    }
    EXPECT_EQ(ToExtended(Bytes(0x8A, 0, 0, 0, 0, 0x7A)), 1000.0L);
    EXPECT_EQ(ToExtended(Bytes(0x7E, 0, 0, 0, 0, 0x80)), -0.125L);
}

TEST(Real6, ZeroExponentMeansZeroWhateverTheOtherBytes) {
    EXPECT_EQ(ToExtended(Bytes(0, 0xFF, 0x12, 0x34, 0x56, 0xFF)), 0.0L);
}

TEST(Real6, RoundsToNearestWithTiesToEven) {
    const Extended one = 1.0L;
    const Extended ulp = std::ldexp(1.0L, -39);
    // Exactly half an ulp above 1 is a tie: stays at the even significand (1).
    EXPECT_EQ(RoundToReal6(one + ulp / 2), one);
    // Half an ulp above 1 + ulp (odd) goes up to 1 + 2 ulp.
    EXPECT_EQ(RoundToReal6(one + ulp + ulp / 2), one + 2 * ulp);
    // Just above the tie rounds up, just below rounds down.
    EXPECT_EQ(RoundToReal6(one + ulp / 2 + std::ldexp(1.0L, -63)), one + ulp);
    EXPECT_EQ(RoundToReal6(one + ulp / 2 - std::ldexp(1.0L, -63)), one);
    // Rounding that carries into the exponent: just below 2 becomes 2.
    EXPECT_EQ(RoundToReal6(2.0L - std::ldexp(1.0L, -62)), 2.0L);
}

TEST(Real6, RangeLimitsNeverMisbehave) {
    const Extended smallest = std::ldexp(1.0L, -128);
    EXPECT_EQ(RoundToReal6(smallest), smallest);
    EXPECT_EQ(ToReal6(smallest * 0.75L), Real6{});
    EXPECT_EQ(ToReal6(-smallest / 4), Real6{});
    EXPECT_EQ(RoundToReal6(1e40L), MaxReal6);
    EXPECT_EQ(RoundToReal6(-INFINITY), -MaxReal6);
    EXPECT_EQ(ToReal6(NAN), Real6{});
    EXPECT_EQ(RoundToReal6(MaxReal6), MaxReal6);
}

// Rounding is worked out in two ways, in registers inside the range and on the bits at its ends;
// both must agree with rounding the 64-bit significand to 40 bits as integers, in every binade from
// below the smallest Real6 to above the largest, at ties (odd and even), beside them and where the
// rounding carries into the next power of two.
TEST(Real6, RoundsAlikeInEveryBinade) {
    const uint64_t significands[] = {
        0x8000000000000000u, 0x8000000000800000u, 0x8000000001800000u, 0x80000000017FFFFFu,
        0x8000000000800001u, 0xFFFFFFFFFF800000u, 0xFFFFFFFFFF7FFFFFu, 0xFFFFFFFFFFFFFFFFu,
        0xC90FDAA22168C234u, 0xAAAAAAAAAAAAAAAAu,
    };
    for (int k = -132; k <= 129; ++k) {
        for (uint64_t significand : significands) {
            for (int sign : {1, -1}) {
                const Extended x = sign * std::ldexp(Extended(significand), k - 63);
                uint64_t kept = significand >> 24;
                const uint64_t rest = significand & 0xFFFFFF;
                if (rest > 0x800000 || (rest == 0x800000 && (kept & 1))) ++kept;
                Extended expected = sign * std::ldexp(Extended(kept), k - 39);
                if (std::fabs(expected) < std::ldexp(1.0L, -128)) expected = 0;  // below the smallest
                if (std::fabs(expected) > MaxReal6) expected = sign * MaxReal6;  // clamped
                EXPECT_EQ(RoundToReal6(x), expected) << std::hex << significand << " 2^" << std::dec << k;
                EXPECT_EQ(ToExtended(ToReal6(x)), expected) << std::hex << significand << " 2^" << std::dec << k;
            }
        }
    }
}

TEST(Real6, EveryStoredValueReadsBackToItself) {
    for (Extended x : {0.01L, 123456.789L, -98765.4321L, 1e-30L, 3.0e37L, 8.5L, 0.0070833333L}) {
        Real6 r = ToReal6(x);
        EXPECT_EQ(ToReal6(ToExtended(r)), r);
        EXPECT_NEAR((double)(ToExtended(r) / x), 1.0, 1e-11);
    }
}

}  // namespace
}  // namespace kestryn::calc
