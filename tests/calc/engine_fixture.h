#pragma once
// A clean engine for each test: the loan and dispatch globals at their start values, a test
// console whose grid shows what the value lines wrote, and a helper to build loans.
#include <gtest/gtest.h>

#include <string>

#include "calc/calc_globals.h"
#include "calc/real6.h"
#include "core/dispatch_state.h"
#include "loan/loan_record.h"
#include "platform/test_console.h"

namespace kestryn::calc {

inline Real6 R(Extended x) { return ToReal6(x); }
inline Extended X(const Real6& r) { return ToExtended(r); }

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        loan::ResetLoanGlobals();
        core::ResetDispatch();
        ResetCalcGlobals();
    }
    // A monthly loan at 12 % a year (0.01 per period) over 12 payments, no costs or points.
    static loan::LoanRecord MonthlyLoan(Extended amount, Extended payment = 0, Extended deferred = 0) {
        loan::LoanRecord loan{};
        loan.Signature.Set("KESTRYN");
        loan.LoanPrincipal = R(amount);
        loan.AmountFinanced = R(amount);
        loan.Payment = R(payment);
        loan.DeferredPrincipal = R(deferred);
        loan.AnnualRate = R(12);
        loan.PeriodicRate = R(0.01L);
        loan.PaymentsPerYear = 12;
        loan.PaymentCount = 12;
        loan.DurationYears = 1;
        loan.CurrencySymbol.Set(" $");
        loan.DateFormat = 1;
        return loan;
    }
    std::string Hint() const { return core::Dispatch.HintText.Str(); }

    platform::TestConsole Console;
};

}  // namespace kestryn::calc
