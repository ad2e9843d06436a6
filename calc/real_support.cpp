/*
 * Implements the less frequent paths of the real-number primitives, which the inline helpers in
 * the header fall back on or build upon. Values are worked on in Extended and rounded to Real6
 * precision where a stored result must be matched.
 */
#include "calc/real_support.h"

#include <array>
#include <cmath>
#include <cstring>

namespace kestryn::calc {

namespace {

// Rounding large whole numbers works on the bits of the extended format.
struct ExtendedParts {
    // The 80-bit format: a 64-bit significand with its leading 1 stored, then a sign bit and a
    // 15-bit exponent biased by 16383.
    uint64_t Significand;
    uint16_t SignAndExponent;
    int Exponent() const { return (SignAndExponent & 0x7FFF) - 16383; }
    bool Negative() const { return (SignAndExponent & 0x8000) != 0; }
};

ExtendedParts PartsOf(Extended x) {
    ExtendedParts parts{};
    std::memcpy(&parts.Significand, &x, 8);
    std::memcpy(&parts.SignAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return parts;
}

// PowerOf(10, digits), worked out once for each number of digits the decimal helpers use.
Extended PowerOfTen(uint8_t digits) {
    constexpr int Cached = 24;
    static const auto table = [] {
        std::array<Extended, Cached> powers{};
        for (int k = 0; k < Cached; ++k) powers[size_t(k)] = PowerOf(10, k);
        return powers;
    }();
    return digits < Cached ? table[digits] : PowerOf(10, digits);
}

}  // namespace

int64_t real_support_detail::LargeWholeToInt64(Extended whole) {
    const ExtendedParts parts = PartsOf(whole);
    const int exponent = parts.Exponent();
    if (exponent < 0) return 0;
    // The exponent must not exceed 63, or the shift count goes negative. For 2^53 the significand
    // moves right by 10.
    const int64_t magnitude = int64_t(parts.Significand >> (63 - exponent));
    return parts.Negative() ? -magnitude : magnitude;
}

Extended RoundToCentsByTenths(Extended x) {
    Extended tenths = x / 10;
    // Round sees only a value below 1000 in magnitude, so its 32-bit clamp cannot touch large
    // amounts. 1234.567 gives 123 + 457 / 1000, then 1234.57.
    return 10 * (Int(tenths) + Round(Frac(tenths) * 1000) / 1000.0L);
}

bool IsWholeNumber(Extended x) {
    Extended fraction = std::fabs(Frac(x));
    return (IsZero(fraction) || IsZero(1 - fraction)) && std::fabs(x) < 2147483647.0L;
}

Extended real_support_detail::NegativeBasePower(Extended b, Extended e) {
    if (!IsWholeNumber(e)) return 0;
    Extended magnitude = std::exp(std::log(-b) * e);
    // The remainder of a negative odd exponent is -1, hence the test against 0 rather than 1.
    return RoundToReal6(Round(e) % 2 != 0 ? -magnitude : magnitude);
}

Real6 Power(const Real6& base, const Real6& exponent) {
    return ToReal6(PowerOf(ToExtended(base), ToExtended(exponent)));
}

void RoundUpToDecimals(Real6& x, uint8_t digits) {
    Extended scale = PowerOfTen(digits);
    double scaled = static_cast<double>(ToExtended(x) * scale);
    Extended rounded = Trunc(scaled);
    // With two digits, 1.23495 scales to 123.495 and becomes 1.24, where ordinary rounding gives
    // 1.23.
    if (Frac(scaled) >= 0.49) rounded += 1;
    x = ToReal6(rounded / scale);
}

uint8_t CountDecimals(const Real6& x, uint8_t maxDigits) {
    Extended scaled = RoundToReal6(Frac(ToExtended(x)) * PowerOfTen(maxDigits));
    int32_t digits = Trunc(scaled);
    if (Frac(scaled) > 0.999L) ++digits;
    uint8_t result = 0;
    uint8_t position = 0;
    for (int j = maxDigits; j >= 1; --j) {
        ++position;
        int32_t unit = Trunc(PowerOfTen(uint8_t(j)));
        // The last position with a non-zero remainder wins. For 1.25 and three digits, 250 leaves
        // 250, 50 and 0 against 1000, 100 and 10, so the result is 2.
        if (unit != 0 && digits % unit > 0) result = position;
    }
    return result;
}

}  // namespace kestryn::calc
