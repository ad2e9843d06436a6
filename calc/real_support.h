#pragma once
// The engine's real-number primitives: rounding to whole numbers and cents, powers, and the
// decimal-place helpers the solvers use. Arithmetic is in Extended; Real6 where a value is stored.
#include <cstdint>

#include "base/real6.h"

namespace kestryn::calc {

// x with its fraction removed, toward zero.
Extended Int(Extended x);
// x - Int(x), with the sign of x.
Extended Frac(Extended x);
// The nearest whole number, halves to even (as rint in the default rounding mode).
Extended NearestWhole(Extended x);
// A whole number below 2^63 in magnitude as an integer.
int64_t WholeToInt64(Extended whole);
// Int(x) as a signed 32-bit integer, clamped to the 32-bit range.
int32_t Trunc(Extended x);
// The nearest whole number (halves to even) as a signed 32-bit integer, clamped to the range.
int32_t Round(Extended x);

// Round(x * 100): a money amount in whole cents.
int32_t Cents(Extended x);
// x rounded to the nearest multiple of 0.01, halves to even; works for amounts of any size.
Extended RoundToCents(Extended x);
// The tenths form of the same rounding used for the points amount:
// 10 * (Int(x / 10) + Round(Frac(x / 10) * 1000) / 1000).
Extended RoundToCentsByTenths(Extended x);

// True when x is a whole number below 2147483647 in magnitude.
bool IsWholeNumber(Extended x);
// base raised to exponent. A zero base gives 1 for a zero exponent, 0 for a positive one and the
// largest Real6 for a negative one; a negative base with a fractional exponent gives 0.
Real6 Power(const Real6& base, const Real6& exponent);
// Power on working values: base and exponent rounded as Real6 stores them, and the result too
// (ToExtended(Power(ToReal6(base), ToReal6(exponent))), without the stores).
Extended PowerOf(Extended base, Extended exponent);

// x rounded to digits decimals, a fraction of 0.49 of the last unit or more rounding away from 0.
void RoundUpToDecimals(Real6& x, uint8_t digits);
// The number of decimal places (0..maxDigits) that x really has, trailing zeros not counted.
uint8_t CountDecimals(const Real6& x, uint8_t maxDigits);

}  // namespace kestryn::calc
