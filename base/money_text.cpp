#include "base/money_text.h"

#include <algorithm>

namespace kestryn::base {

std::string WithCurrency(std::string_view currency, std::string_view amount) {
    if (!amount.starts_with('-')) return std::string(currency).append(amount);
    const size_t blanks = std::min(currency.find_first_not_of(' '), currency.size());
    return std::string(currency.substr(0, blanks)) + "-" + std::string(currency.substr(blanks)) +
           std::string(amount.substr(1));
}

}  // namespace kestryn::base
