#include "base/real6.h"

#include <bit>
#include <cstring>

namespace kestryn::calc {

namespace {

constexpr int ExponentBias = 129;
constexpr int FractionBits = 39;
constexpr uint64_t HiddenBit = uint64_t(1) << FractionBits;  // the leading 1 of the significand
constexpr uint8_t SignBit = 0x80;

Real6 Pack(bool negative, int exponentByte, uint64_t fraction) {
    Real6 r;
    r.Bytes[0] = static_cast<uint8_t>(exponentByte);
    for (int i = 1; i <= 5; ++i) {
        r.Bytes[i] = static_cast<uint8_t>(fraction & 0xFF);
        fraction >>= 8;
    }
    if (negative) r.Bytes[5] |= SignBit;
    return r;
}

Real6 Largest(bool negative) { return Pack(negative, 255, HiddenBit - 1); }

// The x87 extended format: a 64-bit significand with its leading bit explicit, then 15 bits of
// exponent biased by 16383 and the sign. Taking it apart directly is much faster than frexp/ldexp.
struct ExtendedBits {
    uint64_t Significand;
    uint16_t SignAndExponent;
};
static_assert(std::endian::native == std::endian::little, "the x87 layout below is little-endian");
constexpr int ExtendedBias = 16383;
constexpr uint16_t ExtendedExponentMask = 0x7FFF;

ExtendedBits BitsOf(Extended x) {
    ExtendedBits bits{};
    std::memcpy(&bits, &x, 10);
    return bits;
}

Extended FromBits(const ExtendedBits& bits) {
    Extended x = 0;
    std::memcpy(&x, &bits, 10);
    return x;
}

}  // namespace

Extended ToExtended(const Real6& r) {
    if (r.Bytes[0] == 0) return 0.0L;
    uint64_t fraction = r.Bytes[5] & 0x7F;
    for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | r.Bytes[i];
    ExtendedBits bits;
    bits.Significand = (HiddenBit | fraction) << (63 - FractionBits);
    bits.SignAndExponent = static_cast<uint16_t>(r.Bytes[0] - ExponentBias + ExtendedBias);
    if (r.Bytes[5] & SignBit) bits.SignAndExponent |= 0x8000;
    return FromBits(bits);
}

Real6 ToReal6(Extended x) {
    ExtendedBits bits = BitsOf(x);
    bool negative = (bits.SignAndExponent & 0x8000) != 0;
    int exponentField = bits.SignAndExponent & ExtendedExponentMask;
    if (exponentField == ExtendedExponentMask) {  // infinity or NaN
        bool infinite = (bits.Significand << 1) == 0;
        return infinite ? Largest(negative) : Real6{};
    }
    if (exponentField == 0 || bits.Significand == 0) return Real6{};  // zero, or far below any Real6
    // Round the significand to 40 bits, ties to even.
    uint64_t wide = bits.Significand;
    constexpr int Dropped = 64 - (FractionBits + 1);
    uint64_t kept = wide >> Dropped;
    uint64_t rest = wide & ((uint64_t(1) << Dropped) - 1);
    constexpr uint64_t Half = uint64_t(1) << (Dropped - 1);
    if (rest > Half || (rest == Half && (kept & 1))) ++kept;
    if (kept == (HiddenBit << 1)) {  // rounding carried into a new binary digit
        kept >>= 1;
        ++exponentField;
    }
    int exponentByte = exponentField - ExtendedBias + ExponentBias;
    if (exponentByte < 1) return Real6{};
    if (exponentByte > 255) return Largest(negative);
    return Pack(negative, exponentByte, kept - HiddenBit);
}

Extended RoundToReal6(Extended x) { return ToExtended(ToReal6(x)); }

}  // namespace kestryn::calc
