#pragma once
// An amount of money with its currency text, as kestryn-calc writes it: the minus sign in front of
// the currency ("-$46.62", not "$-46.62").
#include <string>
#include <string_view>

namespace kestryn::base {

// The currency text (UTF-8; blanks in front of it stay in front of the sign) before the amount's
// text ([-]digits[.digits]).
std::string WithCurrency(std::string_view currency, std::string_view amount);

}  // namespace kestryn::base
