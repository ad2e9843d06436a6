#pragma once
// kestryn-calc's --currency and --currency-after: a currency of up to 4 characters of any kind,
// before or after the amount, with or without a space between. What the loan record's 2 bytes of
// code page 437 can say stays in the record alone; anything more is kept beside it, the record
// filled as well as it can be, so that a program reading the record alone shows what it can.
#include <string>
#include <string_view>

#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::cli {

// Why a --currency text cannot be taken, in plain words; empty when it can. One blank at either
// end stands for the space between the currency and the amount.
std::string CurrencyTextProblem(std::string_view utf8);

// Gives the loan the currency text (UTF-8, a text CurrencyTextProblem takes), before or after its
// amounts.
void ApplyCurrency(std::string_view utf8, bool after, loan::LoanRecord& loan, loan::CurrencyStyle& currency);

// The currency as --currency would give it back: the text with the blank of its space.
std::string CurrencyOptionText(const loan::LoanRecord& loan, const loan::CurrencyStyle& currency);

// The currency the loan's amounts are shown with: its style beside the record, or the record's.
loan::CurrencyStyle ShownCurrency(const loan::LoanRecord& loan, const loan::CurrencyStyle& currency);

}  // namespace kestryn::cli
