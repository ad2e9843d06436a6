#pragma once
// The 6-byte real in which every amount, rate and version number of a loan is stored:
// byte 0 the exponent biased by 129 (0 means the value 0), bytes 1-5 a 39-bit fraction, least
// significant byte first, bit 7 of byte 5 the sign. Value = (-1)^s * (1 + f / 2^39) * 2^(e - 129).
#include <array>
#include <cfloat>
#include <cstdint>

namespace kestryn::calc {

// The engine computes in extended precision with a 64-bit significand.
static_assert(LDBL_MANT_DIG == 64, "KESTRYN needs long double with a 64-bit significand (x86 extended precision)");
using Extended = long double;

struct Real6 {
    std::array<uint8_t, 6> Bytes{};
    bool operator==(const Real6&) const = default;
};
static_assert(sizeof(Real6) == 6);

// Exact widening to the working type.
Extended ToExtended(const Real6& r);
// Rounding to the nearest Real6 (ties to even on the significand); magnitudes below the
// smallest Real6 become 0, magnitudes above the largest are clamped to it, and a NaN becomes 0.
Real6 ToReal6(Extended x);
// The working value of x once stored as a Real6: ToExtended(ToReal6(x)).
Extended RoundToReal6(Extended x);

// The largest magnitude a Real6 holds (about 1.7E38).
inline constexpr Extended MaxReal6 = 0x1.fffffffffep+126L;

}  // namespace kestryn::calc
