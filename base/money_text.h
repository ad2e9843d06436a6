#pragma once
// An amount of money with its currency, as kestryn-calc writes it: before or after the amount,
// with or without a space between, and the minus sign in front of a currency before the amount
// ("-$46.62", not "$-46.62").
#include <string>
#include <string_view>

#include "base/loan_extension.h"
#include "base/number_format.h"

namespace kestryn::base {

// The amount's text ([-]digits[.digits]) with the currency (UTF-8; blanks in front of a currency
// before the amount stay in front of the sign; an empty text: the amount alone), the amount in the
// number format.
std::string WithCurrency(const loan::CurrencyStyle& currency, std::string_view amount,
                         NumberFormat numbers = NumberFormat::PointDecimal);

}  // namespace kestryn::base
