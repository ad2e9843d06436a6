#pragma once
// The value lines of the main form that the engine rewrites after it has computed something.
#include <cstdint>

#include "calc/real6.h"
#include "loan/loan_record.h"

namespace kestryn::calc {

inline constexpr char TotalFinancedLabel[] = "Total amount financed:";
inline constexpr char YearsLabel[] = "years:   ";
inline constexpr char PaymentsLabel[] = "payments:";

// "Total amount financed:", the currency text and AmountFinanced with 2 decimals on row 11.
void ShowAmountFinanced(const loan::LoanRecord& loan);
void ShowPayment(const Real6& value, uint8_t decimals);
void ShowPrincipal(const Real6& value, uint8_t decimals);
void ShowAnnualRate(const Real6& value, uint8_t decimals);
// unit 0: "years:   ", unit 1: "payments:", in AttrComputed when computedField is 9.
void ShowDurationLabel(uint8_t unit, uint8_t computedField);
// Rechecks the unit when recheck is set (then clears it), and shows the label and the value.
void ShowDuration(uint8_t& recheck, int16_t years, int16_t count, uint8_t paymentsPerYear, uint8_t& unit);

}  // namespace kestryn::calc
