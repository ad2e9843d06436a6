#pragma once
// The NO SOLUTION flag and its hint (core::Dispatch), as the solvers set them.
#include <string>
#include <string_view>

#include "calc/real6.h"

namespace kestryn::calc {

inline constexpr char PaymentTooSmallHint[] = "CALC ERROR==Payment too small  Enter payment greater than ";

// NoSolution := 1 and HintText := text, cut to its 80 characters.
void ReportNoSolution(std::string_view text);
// Appends to HintText, keeping at most 80 characters.
void AppendHint(std::string_view text);
// The first two characters of a currency text, as shown before amounts.
std::string CurrencyPrefix(std::string_view currency);
// An amount as the hints show it: with 2 decimals and no leading blanks.
std::string MoneyText(Extended amount);

}  // namespace kestryn::calc
