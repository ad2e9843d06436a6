#include "calc/real_support.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace kestryn::calc {

namespace {

// Below this magnitude a value counts as exactly zero: no non-zero Real6 is that small.
constexpr Extended ZeroThreshold = 1E-4900L;

bool IsZero(Extended x) { return std::fabs(x) < ZeroThreshold; }

// Rounding to whole numbers works on the bits of the extended format: the x87 instructions for it
// need the rounding mode switched back and forth, which costs more than the arithmetic around them.
struct ExtendedParts {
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

int32_t ClampToInt32(Extended whole) {
    constexpr Extended Lowest = std::numeric_limits<int32_t>::min();
    constexpr Extended Highest = std::numeric_limits<int32_t>::max();
    if (std::isnan(whole)) return 0;
    if (whole <= Lowest) return std::numeric_limits<int32_t>::min();
    if (whole >= Highest) return std::numeric_limits<int32_t>::max();
    return int32_t(WholeToInt64(whole));
}

}  // namespace

// Adding 2^63 leaves no bits below the units place, so the sum is rounded there.
Extended NearestWhole(Extended x) {
    constexpr Extended Big = 0x1p63L;
    const Extended magnitude = std::fabs(x);
    if (!(magnitude < Big)) return x;  // whole already, infinite or NaN
    const Extended rounded = (magnitude + Big) - Big;
    return x < 0 ? -rounded : (x > 0 ? rounded : x);  // compares, not the sign bit, stay in registers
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

int64_t WholeToInt64(Extended whole) {
    const ExtendedParts parts = PartsOf(whole);
    const int exponent = parts.Exponent();
    if (exponent < 0) return 0;
    const int64_t magnitude = int64_t(parts.Significand >> (63 - exponent));
    return parts.Negative() ? -magnitude : magnitude;
}

// As trunc, from the nearest whole number of the magnitude, one less where that is above it (a
// magnitude below 1 keeps its sign as a zero).
Extended Int(Extended x) {
    constexpr Extended Big = 0x1p63L;
    const Extended magnitude = std::fabs(x);
    if (!(magnitude < Big)) return x;  // whole already, infinite or NaN
    Extended whole = (magnitude + Big) - Big;
    if (whole > magnitude) whole -= 1;
    return x < 0 ? -whole : (x > 0 ? whole : x);
}

Extended Frac(Extended x) { return x - Int(x); }

int32_t Trunc(Extended x) { return ClampToInt32(Int(x)); }

int32_t Round(Extended x) { return ClampToInt32(NearestWhole(x)); }

int32_t Cents(Extended x) { return Round(x * 100); }

Extended RoundToCents(Extended x) {
    const Extended whole = Int(x);
    const Extended fraction = RoundToReal6(x - whole);
    // |fraction| < 1, so Round needs no clamp: the nearest whole number, a zero made positive.
    return RoundToReal6(whole) + (NearestWhole(fraction * 100) + 0.0L) / 100.0L;
}

Extended RoundToCentsByTenths(Extended x) {
    Extended tenths = x / 10;
    return 10 * (Int(tenths) + Round(Frac(tenths) * 1000) / 1000.0L);
}

bool IsWholeNumber(Extended x) {
    Extended fraction = std::fabs(Frac(x));
    return (IsZero(fraction) || IsZero(1 - fraction)) && std::fabs(x) < 2147483647.0L;
}

Extended PowerOf(Extended base, Extended exponent) {
    const Extended b = RoundToReal6(base);
    const Extended e = RoundToReal6(exponent);
    if (IsZero(e)) return 1;
    if (IsZero(b)) return e > 0 ? 0 : MaxReal6;
    if (b > 0) return RoundToReal6(std::exp(std::log(b) * e));
    if (!IsWholeNumber(e)) return 0;
    Extended magnitude = std::exp(std::log(-b) * e);
    return RoundToReal6(Round(e) % 2 != 0 ? -magnitude : magnitude);
}

Real6 Power(const Real6& base, const Real6& exponent) {
    return ToReal6(PowerOf(ToExtended(base), ToExtended(exponent)));
}

void RoundUpToDecimals(Real6& x, uint8_t digits) {
    Extended scale = PowerOfTen(digits);
    double scaled = static_cast<double>(ToExtended(x) * scale);
    Extended rounded = Trunc(scaled);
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
        if (unit != 0 && digits % unit > 0) result = position;
    }
    return result;
}

}  // namespace kestryn::calc
