#pragma once
// The engine's real-number primitives: rounding to whole numbers and cents, powers, and the
// decimal-place helpers the solvers use. Arithmetic is in Extended; Real6 where a value is stored.
#include <cmath>
#include <cstdint>

#include "base/real6.h"

namespace kestryn::calc {

// Below this magnitude a value counts as exactly zero: no non-zero Real6 is that small.
inline constexpr Extended ZeroThreshold = 1E-4900L;
inline bool IsZero(Extended x) { return std::fabs(x) < ZeroThreshold; }

// The rounding helpers below are called at every step of the solvers' searches. They stand here so
// that they inline: an extended value passed to a function in another file goes through the stack.
// They round with additions rather than with the x87 rounding instructions (which need the rounding
// mode switched back and forth) and take signs from compares rather than from the sign bit, so that
// values stay in registers.

// The nearest whole number, halves to even (as rint in the default rounding mode). Adding 2^63
// leaves no bits below the units place, so the sum is rounded there.
inline Extended NearestWhole(Extended x) {
    constexpr Extended Big = 0x1p63L;
    const Extended magnitude = std::fabs(x);
    if (!(magnitude < Big)) return x;  // whole already, infinite or NaN
    const Extended rounded = (magnitude + Big) - Big;
    return x < 0 ? -rounded : (x > 0 ? rounded : x);
}
// x with its fraction removed, toward zero: the nearest whole number of the magnitude, one less
// where that is above it (a magnitude below 1 keeps its sign as a zero).
inline Extended Int(Extended x) {
    constexpr Extended Big = 0x1p63L;
    const Extended magnitude = std::fabs(x);
    if (!(magnitude < Big)) return x;  // whole already, infinite or NaN
    Extended whole = (magnitude + Big) - Big;
    if (whole > magnitude) whole -= 1;
    return x < 0 ? -whole : (x > 0 ? whole : x);
}
// x - Int(x), with the sign of x.
inline Extended Frac(Extended x) { return x - Int(x); }

namespace real_support_detail {
int64_t LargeWholeToInt64(Extended whole);
}  // namespace real_support_detail

// A whole number below 2^63 in magnitude as an integer. Below 2^53 it is exact as a double, whose
// conversion needs no change of rounding mode.
inline int64_t WholeToInt64(Extended whole) {
    constexpr Extended DoubleExact = 0x1p53L;
    if (whole < DoubleExact && whole > -DoubleExact) return int64_t(static_cast<double>(whole));
    return real_support_detail::LargeWholeToInt64(whole);
}

namespace real_support_detail {
// A whole number (or infinity, or NaN) clamped to the 32-bit range; NaN gives 0.
inline int32_t ClampToInt32(Extended whole) {
    constexpr Extended Lowest = INT32_MIN;
    constexpr Extended Highest = INT32_MAX;
    if (std::isnan(whole)) return 0;
    if (whole <= Lowest) return INT32_MIN;
    if (whole >= Highest) return INT32_MAX;
    return int32_t(static_cast<double>(whole));  // exact: whole and inside the range
}
}  // namespace real_support_detail

// Int(x) as a signed 32-bit integer, clamped to the 32-bit range.
inline int32_t Trunc(Extended x) { return real_support_detail::ClampToInt32(Int(x)); }
// The nearest whole number (halves to even) as a signed 32-bit integer, clamped to the range.
inline int32_t Round(Extended x) { return real_support_detail::ClampToInt32(NearestWhole(x)); }

// Round(x * 100): a money amount in whole cents.
inline int32_t Cents(Extended x) { return Round(x * 100); }
// The same in 64 bits, never clamped: an amount of any size a Real6 field holds (below 2^63 cents).
inline int64_t WholeCents(Extended x) { return WholeToInt64(NearestWhole(x * 100)); }
// x rounded to the nearest multiple of 0.01, halves to even; works for amounts of any size.
inline Extended RoundToCents(Extended x) {
    const Extended whole = Int(x);
    const Extended fraction = RoundToReal6(x - whole);
    // |fraction| < 1, so Round needs no clamp: the nearest whole number, a zero made positive.
    return RoundToReal6(whole) + (NearestWhole(fraction * 100) + 0.0L) / 100.0L;
}
// The tenths form of the same rounding used for the points amount:
// 10 * (Int(x / 10) + Round(Frac(x / 10) * 1000) / 1000).
Extended RoundToCentsByTenths(Extended x);

// True when x is a whole number below 2147483647 in magnitude.
bool IsWholeNumber(Extended x);
// base raised to exponent. A zero base gives 1 for a zero exponent, 0 for a positive one and the
// largest Real6 for a negative one; a negative base with a fractional exponent gives 0.
Real6 Power(const Real6& base, const Real6& exponent);

namespace real_support_detail {
// PowerOf for a base below 0, both already rounded as Real6 stores them.
Extended NegativeBasePower(Extended base, Extended exponent);
}  // namespace real_support_detail

// Power on working values: base and exponent rounded as Real6 stores them, and the result too
// (ToExtended(Power(ToReal6(base), ToReal6(exponent))), without the stores).
inline Extended PowerOf(Extended base, Extended exponent) {
    const Extended b = RoundToReal6(base);
    const Extended e = RoundToReal6(exponent);
    // A stored value is 0 or far above ZeroThreshold, so these compares are IsZero.
    if (e == 0) return 1;
    if (b == 0) return e > 0 ? 0 : MaxReal6;
    if (b > 0) return RoundToReal6(std::exp(std::log(b) * e));
    return real_support_detail::NegativeBasePower(b, e);
}

// x rounded to digits decimals, a fraction of 0.49 of the last unit or more rounding away from 0.
void RoundUpToDecimals(Real6& x, uint8_t digits);
// The number of decimal places (0..maxDigits) that x really has, trailing zeros not counted.
uint8_t CountDecimals(const Real6& x, uint8_t maxDigits);

}  // namespace kestryn::calc
