#pragma once
// What a solver reads from the program around it and reports back to it: the NO SOLUTION flag
// and its hint, as the solvers set them.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/loan_record.h"
#include "base/real6.h"
#include "calc/engine_display.h"

namespace kestryn::calc {

inline constexpr char PaymentTooSmallHint[] = "CALC ERROR==Payment too small  Enter payment greater than ";

struct SolveContext {
    // In: the field state edited before the calculation; a principal beyond its limit hints at
    // the payment or the number of payments to enter when that field was typed.
    uint8_t PreviousField = 0;
    // In: 1 while the message line holds a message that must stay (no progress text is shown).
    uint8_t KeepMessage = 0;
    // In and out: the last calculation failed, and why.
    uint8_t NoSolution = 0;
    loan::PString<80> HintText{};
    // In: what the solver shows its results through; none shows nothing.
    const EngineDisplay* Display = nullptr;
};

// NoSolution := 1 and HintText := text, cut to its 80 characters.
void ReportNoSolution(SolveContext& context, std::string_view text);
// Appends to HintText, keeping at most 80 characters.
void AppendHint(SolveContext& context, std::string_view text);
// The first two characters of a currency text, as shown before amounts.
std::string CurrencyPrefix(std::string_view currency);
// A problem's text begun with a capital, as the hints and the message line show it.
std::string Capitalised(std::string text);
// An amount as the hints show it: with 2 decimals and no leading blanks.
std::string MoneyText(Extended amount);

}  // namespace kestryn::calc
