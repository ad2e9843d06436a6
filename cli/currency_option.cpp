#include "cli/currency_option.h"

#include <algorithm>

#include "cli/json_text.h"

namespace kestryn::cli {

namespace {

// The text without one blank at its start and one at its end.
std::string_view Core(std::string_view text) {
    if (text.starts_with(' ')) text.remove_prefix(1);
    if (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

// The byte length of the UTF-8 character that starts with this byte (1 for a stray byte).
size_t CharacterLength(uint8_t lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// The record's 2 bytes for a currency it cannot hold whole: the first two of its characters that
// code page 437 has, on the right as the default " $" stands.
std::string RecordBytes(std::string_view utf8) {
    std::string bytes;
    for (size_t i = 0; i < utf8.size() && bytes.size() < 2;) {
        const size_t length = std::min(CharacterLength(uint8_t(utf8[i])), utf8.size() - i);
        std::string one;
        if (Utf8ToCp437(utf8.substr(i, length), one)) bytes += one;
        i += length;
    }
    return std::string(2 - bytes.size(), ' ') + bytes;
}

}  // namespace

std::string CurrencyTextProblem(std::string_view utf8) {
    if (Core(utf8).empty()) return "it has no characters";
    return loan::CurrencyProblem({std::string(Core(utf8))});
}

void ApplyCurrency(std::string_view utf8, bool after, loan::LoanRecord& loan, loan::CurrencyStyle& currency) {
    std::string cp437;
    std::string record;
    if (!after && Utf8ToCp437(utf8, cp437) && cp437.size() <= 2) {
        record = cp437;
        currency = {};
    } else {
        const bool space = after ? utf8.starts_with(' ') : utf8.ends_with(' ');
        currency = {std::string(Core(utf8)), after ? loan::CurrencyPlace::After : loan::CurrencyPlace::Before, space};
        record = RecordBytes(currency.Text);
    }
    loan.CurrencySymbol = loan::PString<2>{};
    loan.CurrencySymbol.Set(record);
}

std::string CurrencyOptionText(const loan::LoanRecord& loan, const loan::CurrencyStyle& currency) {
    if (currency.IsDefault()) return Cp437ToUtf8(loan.CurrencySymbol.Str());
    if (!currency.Space) return currency.Text;
    return currency.Place == loan::CurrencyPlace::After ? " " + currency.Text : currency.Text + " ";
}

loan::CurrencyStyle ShownCurrency(const loan::LoanRecord& loan, const loan::CurrencyStyle& currency) {
    if (currency.IsDefault()) return {Cp437ToUtf8(loan.CurrencySymbol.Str())};
    return currency;
}

}  // namespace kestryn::cli
