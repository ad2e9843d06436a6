#pragma once
// The limits of the loan's quantities, each spelt once: the fields' rows (base/loan_fields.h), the
// loan file's checks, the extension's plans and every text that states a limit take them here, the
// texts built from them at compile time.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace kestryn::loan {

// The largest value a quantity takes (the smallest is 0), in units of its last decimal: 1e9 with
// 2 decimals is 10,000,000.00.
struct FieldLimit {
    int64_t Units = 0;
    uint8_t Decimals = 0;

    // One division of whole numbers, so that it is the nearest long double, as the literal would be.
    constexpr long double Largest() const {
        int64_t scale = 1;
        for (int i = 0; i < Decimals; ++i) scale *= 10;
        return static_cast<long double>(Units) / static_cast<long double>(scale);
    }
};

inline constexpr FieldLimit PrincipalLimit{1'000'000'000, 2};
inline constexpr FieldLimit CostsLimit{9'999'999, 2};
inline constexpr FieldLimit PointsLimit{99'999, 3};
inline constexpr FieldLimit RateLimit{99'999, 3};
inline constexpr FieldLimit PaymentLimit{9'999'999'999, 2};
inline constexpr FieldLimit PaymentCountLimit{32'767, 0};
// The deferred principal is at most the amount financed, which is at most the largest principal
// with the largest costs and points.
inline constexpr FieldLimit FinancedLimit{
    PrincipalLimit.Units + CostsLimit.Units + PrincipalLimit.Units * PointsLimit.Units / 100'000, 2};

// A text built at compile time, so that a text stating a limit takes it from here.
template <size_t N>
struct FixedText {
    char Chars[N + 1] = {};
    size_t Size = 0;

    constexpr FixedText& operator+=(char c) {
        Chars[Size++] = c;
        return *this;
    }
    constexpr FixedText& operator+=(std::string_view text) {
        for (char c : text) *this += c;
        return *this;
    }
    constexpr std::string_view View() const { return {Chars, Size}; }
    constexpr operator std::string_view() const { return View(); }
};

// The parts one after the other.
template <size_t N = 80>
constexpr FixedText<N> JoinText(std::initializer_list<std::string_view> parts) {
    FixedText<N> text;
    for (std::string_view part : parts) text += part;
    return text;
}

// The limit as the form writes it: thousands grouped, every decimal ("10,000,000.00", "99.999",
// "32,767").
constexpr FixedText<24> GroupedText(FieldLimit limit) {
    char digits[20] = {};
    int count = 0;
    for (int64_t rest = limit.Units; count == 0 || rest != 0 || count <= limit.Decimals; rest /= 10)
        digits[count++] = char('0' + rest % 10);
    FixedText<24> text;
    for (int i = count - 1; i >= 0; --i) {
        text += digits[i];
        if (i == limit.Decimals && i > 0) text += '.';
        else if (i > limit.Decimals && (i - limit.Decimals) % 3 == 0) text += ',';
    }
    return text;
}

// The limit as kestryn-calc writes it: no grouping, no trailing zeros ("10000000", "99.999").
constexpr FixedText<24> PlainText(FieldLimit limit) {
    FixedText<24> grouped = GroupedText(limit), text;
    size_t end = grouped.Size;
    if (limit.Decimals > 0) {
        while (grouped.Chars[end - 1] == '0') --end;
        if (grouped.Chars[end - 1] == '.') --end;
    }
    for (size_t i = 0; i < end; ++i)
        if (grouped.Chars[i] != ',') text += grouped.Chars[i];
    return text;
}

static_assert(GroupedText(PrincipalLimit).View() == "10,000,000.00" && PlainText(PrincipalLimit).View() == "10000000");
static_assert(GroupedText(RateLimit).View() == "99.999" && GroupedText(PaymentCountLimit).View() == "32,767");

}  // namespace kestryn::loan
