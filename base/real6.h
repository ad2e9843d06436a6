#pragma once
// The 6-byte real in which every amount, rate and version number of a loan is stored:
// byte 0 the exponent biased by 129 (0 means the value 0), bytes 1-5 a 39-bit fraction, least
// significant byte first, bit 7 of byte 5 the sign. Value = (-1)^s * (1 + f / 2^39) * 2^(e - 129).
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kestryn::calc {

// The engine computes in extended precision with a 64-bit significand.
static_assert(LDBL_MANT_DIG == 64, "KESTRYN needs long double with a 64-bit significand (x86 extended precision)");
using Extended = long double;

struct Real6 {
    std::array<uint8_t, 6> Bytes{};
    bool operator==(const Real6&) const = default;
};
static_assert(sizeof(Real6) == 6);

// The largest magnitude a Real6 holds (about 1.7E38).
inline constexpr Extended MaxReal6 = 0x1.fffffffffep+126L;

// Both conversions take the formats apart bit by bit; they stand here so that the engine's inner
// loops, which convert at every step, inline them.
namespace real6_bits {

constexpr int ExponentBias = 129;
constexpr int FractionBits = 39;
constexpr uint64_t HiddenBit = uint64_t(1) << FractionBits;  // the leading 1 of the significand
constexpr uint64_t FractionMask = HiddenBit - 1;
constexpr int SignShift = 47;  // of the six bytes read as one little-endian number

// The x87 extended format: a 64-bit significand with its leading bit explicit, then 15 bits of
// exponent biased by 16383 and the sign.
constexpr int ExtendedBias = 16383;
constexpr uint16_t ExtendedExponentMask = 0x7FFF;
static_assert(std::endian::native == std::endian::little, "the layouts below are little-endian");

inline Real6 Pack(uint64_t negative, uint64_t exponentByte, uint64_t fraction) {
    const uint64_t word = exponentByte | (fraction << 8) | (negative << SignShift);
    Real6 r;
    std::memcpy(r.Bytes.data(), &word, 6);
    return r;
}

inline Real6 Largest(uint64_t negative) { return Pack(negative, 255, FractionMask); }

// The six bytes as one number, read as four and two: one wide read of narrower stores waits for
// them to reach memory.
inline uint64_t WordOf(const Real6& r) {
    uint32_t low = 0;
    uint16_t high = 0;
    std::memcpy(&low, r.Bytes.data(), 4);
    std::memcpy(&high, r.Bytes.data() + 4, 2);
    return low | (uint64_t(high) << 32);
}

// The layout of a double, which holds every Real6 exactly.
constexpr int DoubleFractionBits = 52;
constexpr int DoubleBias = 1023;

}  // namespace real6_bits

// Exact widening to the working type, by way of the double with the same sign, exponent and
// fraction, put together as an integer: assembling the extended format's bytes in memory would
// stall the x87 load.
inline Extended ToExtended(const Real6& r) {
    using namespace real6_bits;
    const uint64_t word = WordOf(r);
    const uint64_t exponentByte = word & 0xFF;
    if (exponentByte == 0) return 0.0L;
    const uint64_t bits = (((word >> SignShift) & 1) << 63) |
                          ((exponentByte - ExponentBias + DoubleBias) << DoubleFractionBits) |
                          (((word >> 8) & FractionMask) << (DoubleFractionBits - FractionBits));
    return std::bit_cast<double>(bits);
}

namespace real6_bits {

// True for magnitudes from 2^-127 up to 2^126: inside the Real6 range with a binade to spare at
// either end, so that rounding to 40 bits can neither leave the range nor need clamping.
inline bool InsideRange(Extended x) {
    const Extended magnitude = std::fabs(x);  // one instruction; a compare and a select take several
    return magnitude >= 0x1p-127L && magnitude < 0x1p126L;
}

// x rounded to 40 significant bits, to nearest with ties to even, in registers (taking x apart
// bit by bit goes through memory, which the x87 unit forwards slowly). This is Veltkamp's
// splitting of the 64-bit significand: with c = (2^24 + 1) x, c + (x - c) keeps the 40 leading
// bits. Exact for any finite x far from the ends of the extended range.
inline Extended RoundTo40Bits(Extended x) {
    constexpr Extended Splitter = 0x1p24L + 1;
    const Extended c = Splitter * x;
    return c + (x - c);
}

}  // namespace real6_bits

// Rounding to the nearest Real6 (ties to even on the significand); magnitudes below the
// smallest Real6 become 0, magnitudes above the largest are clamped to it, and a NaN becomes 0.
inline Real6 ToReal6(Extended x) {
    using namespace real6_bits;
    if (InsideRange(x)) {
        // 40 bits are exact as a double, whose bits hold those of the Real6.
        const uint64_t bits = std::bit_cast<uint64_t>(static_cast<double>(RoundTo40Bits(x)));
        const uint64_t exponentByte = ((bits >> DoubleFractionBits) & 0x7FF) - DoubleBias + ExponentBias;
        return Pack(bits >> 63, exponentByte, (bits >> (DoubleFractionBits - FractionBits)) & FractionMask);
    }
    unsigned char bytes[sizeof(Extended)];
    std::memcpy(bytes, &x, sizeof x);
    uint64_t significand = 0;
    uint16_t signAndExponent = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    const uint64_t negative = signAndExponent >> 15;
    int exponentField = signAndExponent & ExtendedExponentMask;
    if (exponentField == ExtendedExponentMask) {  // infinity or NaN
        return (significand << 1) == 0 ? Largest(negative) : Real6{};
    }
    if (exponentField == 0 || significand == 0) return Real6{};  // zero, or far below any Real6
    // Round the significand to 40 bits, ties to even.
    constexpr int Dropped = 64 - (FractionBits + 1);
    constexpr uint64_t Half = uint64_t(1) << (Dropped - 1);
    uint64_t kept = significand >> Dropped;
    const uint64_t rest = significand & ((uint64_t(1) << Dropped) - 1);
    if (rest > Half || (rest == Half && (kept & 1))) ++kept;
    if (kept == (HiddenBit << 1)) {  // rounding carried into a new binary digit
        kept >>= 1;
        ++exponentField;
    }
    const int exponentByte = exponentField - ExtendedBias + ExponentBias;
    if (exponentByte < 1) return Real6{};
    if (exponentByte > 255) return Largest(negative);
    return Pack(negative, uint64_t(exponentByte), kept - HiddenBit);
}

// The working value of x once stored as a Real6: ToExtended(ToReal6(x)).
inline Extended RoundToReal6(Extended x) {
    if (real6_bits::InsideRange(x)) return real6_bits::RoundTo40Bits(x);
    return ToExtended(ToReal6(x));
}

}  // namespace kestryn::calc
