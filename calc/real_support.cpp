#include "calc/real_support.h"

#include <array>
#include <cmath>
#include <limits>

namespace kestryn::calc {

namespace {

// Below this magnitude a value counts as exactly zero: no non-zero Real6 is that small.
constexpr Extended ZeroThreshold = 1E-4900L;

bool IsZero(Extended x) { return std::fabs(x) < ZeroThreshold; }

int32_t ClampToInt32(Extended whole) {
    constexpr Extended Lowest = std::numeric_limits<int32_t>::min();
    constexpr Extended Highest = std::numeric_limits<int32_t>::max();
    if (std::isnan(whole)) return 0;
    if (whole <= Lowest) return std::numeric_limits<int32_t>::min();
    if (whole >= Highest) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(whole);
}

// Power with the arguments first stored as Real6, for working values.
Extended PowerOf(Extended base, Extended exponent) {
    return ToExtended(Power(ToReal6(base), ToReal6(exponent)));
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

Extended Int(Extended x) { return std::trunc(x); }

Extended Frac(Extended x) { return x - std::trunc(x); }

int32_t Trunc(Extended x) { return ClampToInt32(std::trunc(x)); }

// rint rounds in the default mode: to nearest, halves to even.
int32_t Round(Extended x) { return ClampToInt32(std::rint(x)); }

int32_t Cents(Extended x) { return Round(x * 100); }

Extended RoundToCents(Extended x) {
    Extended fraction = RoundToReal6(Frac(x));
    Extended whole = RoundToReal6(Int(x));
    return whole + Round(fraction * 100) / 100.0L;
}

Extended RoundToCentsByTenths(Extended x) {
    Extended tenths = x / 10;
    return 10 * (Int(tenths) + Round(Frac(tenths) * 1000) / 1000.0L);
}

bool IsWholeNumber(Extended x) {
    Extended fraction = std::fabs(Frac(x));
    return (IsZero(fraction) || IsZero(1 - fraction)) && std::fabs(x) < 2147483647.0L;
}

Real6 Power(const Real6& base, const Real6& exponent) {
    Extended b = ToExtended(base);
    Extended e = ToExtended(exponent);
    if (IsZero(e)) return ToReal6(1);
    if (IsZero(b)) return ToReal6(e > 0 ? 0 : MaxReal6);
    if (b > 0) return ToReal6(std::exp(std::log(b) * e));
    if (!IsWholeNumber(e)) return Real6{};
    Extended magnitude = std::exp(std::log(-b) * e);
    return ToReal6(Round(e) % 2 != 0 ? -magnitude : magnitude);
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
