#pragma once
// The values kestryn-calc's options take, read as the program's fields take them: amounts and
// percentages within their limits, whole numbers, dates YYYY-MM-DD and words. Each reader gives ""
// or the message that names the option (name, without "--") and says what it takes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/field_limits.h"
#include "base/real6.h"
#include "calc/dates.h"

namespace kestryn::cli {

// The engine's own limits: principal, rates and counts as the program's fields take them (their
// limits, base/field_limits.h), other amounts within the whole-cent range the solvers compare in.
struct AmountLimit {
    calc::Extended Value;
    std::string_view Text;
};
inline constexpr auto LargestPrincipalText = loan::PlainText(loan::PrincipalLimit);
inline constexpr auto LargestRateText = loan::PlainText(loan::RateLimit);
inline constexpr AmountLimit LargestPrincipal{loan::PrincipalLimit.Largest(), LargestPrincipalText.Chars};
inline constexpr AmountLimit LargestAmount{21474836.47L, "21474836.47"};
inline constexpr AmountLimit LargestRate{loan::RateLimit.Largest(), LargestRateText.Chars};
inline constexpr AmountLimit LargestPoints{100.0L, "100"};
inline constexpr int LargestCount = int(loan::PaymentCountLimit.Units);

// True for a decimal text (digits with a sign, a point and an exponent at most) whose value has
// more than two decimals: "100.005", "1e-3"; not "100.000" or "12.345e1". False for any other text.
bool HasSubCents(std::string_view text);
// The message for an amount of money given with more than two decimals.
std::string SubCentsProblem(std::string_view name, std::string_view value);

// A decimal number from 0 to largest.
std::string ParseAmount(std::string_view text, AmountLimit largest, std::optional<calc::Extended>& out,
                        std::string_view name);
// A whole number from smallest to 32767.
std::string ParseCount(std::string_view text, int smallest, std::optional<int>& out, std::string_view name);
// A date YYYY-MM-DD of the calendar.
std::string ParseDate(std::string_view text, std::optional<calc::CalendarDate>& out, std::string_view name);
// A percentage with at most three decimals, from 0 to largest, in thousandths of a percent.
std::string ParseMilli(std::string_view text, AmountLimit largest, int32_t& out, std::string_view name);

// One of a few words, each standing for a value.
template <typename T>
struct WordValue {
    std::string_view Word;
    T Value;
};

// The value of the word text, or nullptr when it is none of the words.
template <typename T, size_t N>
const T* FindWord(std::string_view text, const WordValue<T> (&words)[N]) {
    for (const WordValue<T>& entry : words) {
        if (text == entry.Word) return &entry.Value;
    }
    return nullptr;
}

// The words as a message lists them: "none, add or capitalise".
template <typename T, size_t N>
std::string WordList(const WordValue<T> (&words)[N]) {
    std::string list;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) list += i + 1 < N ? ", " : " or ";
        list += words[i].Word;
    }
    return list;
}

}  // namespace kestryn::cli
