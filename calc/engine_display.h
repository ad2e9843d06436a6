#pragma once
// Every display the engine makes, as one table its caller hands it (SolveContext::Display). The
// main form supplies the entries of kestryn; a null entry shows nothing, and kestryn-calc gives
// no table at all.
#include <cstdint>
#include <string_view>

#include "base/loan_record.h"
#include "base/real6.h"

namespace kestryn::calc {

struct EngineDisplay {
    void (*ShowPayment)(const Real6& value, uint8_t decimals) = nullptr;
    void (*ShowPrincipal)(const Real6& value, uint8_t decimals) = nullptr;
    void (*ShowAnnualRate)(const Real6& value, uint8_t decimals) = nullptr;
    // The duration unit is brought up to date by the engine before this is called.
    void (*ShowDuration)(uint8_t& recheck, int16_t years, int16_t count, uint8_t paymentsPerYear,
                         uint8_t& unit) = nullptr;
    // The total line: "Total amount financed:", the currency text and AmountFinanced.
    void (*ShowAmountFinanced)(const loan::LoanRecord& loan) = nullptr;
    void (*ShowDeferredPrincipal)(const loan::LoanRecord& loan) = nullptr;
    void (*ShowBalance)(const Real6& value) = nullptr;
    // Shows the " NO SOLUTION " marker of the computed field while noSolution is set, else clears it.
    void (*ShowNoSolution)(uint8_t computedField, uint8_t noSolution) = nullptr;
    // A progress text of a search ("Computing APR . . .") on the message line.
    void (*ShowProgress)(std::string_view text) = nullptr;
};

// The table given, or for none a table whose every entry is null.
const EngineDisplay& DisplayOf(const EngineDisplay* display);

}  // namespace kestryn::calc
