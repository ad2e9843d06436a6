#pragma once
// The value lines of the main form that the engine rewrites after it has computed something,
// the NO SOLUTION marker, and the engine display table that routes the engine's displays here.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/loan_record.h"
#include "base/real6.h"
#include "calc/engine_display.h"
#include "loan/form_layout.h"

namespace kestryn::loan {

// A number's text ("1,234.5") in the program's number format (the loan's setting), as the form and
// the screens show it; and a value with its decimals, as its field shows it.
std::string ShownNumber(std::string_view number);
std::string ShownReal(const Real6& value, uint8_t decimals);
// Cents as an amount ("1,234.56" with grouped set, else "1234.56") in the program's number format.
std::string ShownCents(int64_t cents, bool grouped = true);

// Blanks over a value's cells, then the value from the first of them.
void WriteValue(const TextArea& area, const std::string& text);

inline constexpr char YearsLabel[] = "years:   ";
inline constexpr char PaymentsLabel[] = "payments:";

// "Total amount financed:", the currency text and AmountFinanced with 2 decimals on row 11.
void ShowAmountFinanced(const LoanRecord& loan);
void ShowPayment(const Real6& value, uint8_t decimals);
void ShowPrincipal(const Real6& value, uint8_t decimals);
void ShowAnnualRate(const Real6& value, uint8_t decimals);
// unit 0: "years:   ", unit 1: "payments:", in AttrComputed when computedField is 9.
void ShowDurationLabel(uint8_t unit, uint8_t computedField);
// Rechecks the unit when recheck is set (then clears it), and shows the label and the value.
void ShowDuration(uint8_t& recheck, int16_t years, int16_t count, uint8_t paymentsPerYear, uint8_t& unit);

// Shows " NO SOLUTION " at the computed field's value and the F4 hint while noSolution is set;
// otherwise removes the F4 hint. Codes outside 4, 7, 8, 9, 11, 14 get no marker.
void ShowNoSolution(uint8_t computedField, uint8_t noSolution);

// The engine's displays on the main form (given to the engine with each calculation).
const calc::EngineDisplay& MainFormDisplay();

}  // namespace kestryn::loan
