#include "base/money_text.h"

#include <algorithm>

namespace kestryn::base {

std::string WithCurrency(const loan::CurrencyStyle& currency, std::string_view typed, NumberFormat numbers) {
    const std::string formatted = InFormat(numbers, typed);
    const std::string_view amount = formatted;
    const std::string_view text = currency.Text;
    const std::string_view space = currency.Space ? " " : "";
    if (currency.Place == loan::CurrencyPlace::After) return std::string(amount).append(space).append(text);
    const bool negative = amount.starts_with('-');
    const size_t blanks = std::min(text.find_first_not_of(' '), text.size());
    std::string out(text.substr(0, blanks));
    if (negative) out += '-';
    out.append(text.substr(blanks)).append(space).append(amount.substr(negative ? 1 : 0));
    return out;
}

}  // namespace kestryn::base
