#pragma once
// A clean engine for each test: the engine globals at their start values, a solver context whose
// display records what the engine asked to show, and a helper to build loans. The engine is given
// everything else as arguments. (How the main form draws those displays is tested
// in tests/loan.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/loan_record.h"
#include "base/real6.h"
#include "calc/calc_globals.h"
#include "calc/engine_display.h"
#include "calc/hint_text.h"
#include "tests/support/loan_builder.h"

namespace kestryn::calc {

inline Real6 R(Extended x) { return ToReal6(x); }
inline Extended X(const Real6& r) { return ToExtended(r); }

// What the engine asked its display to show, in order per entry.
struct ShownValue {
    Real6 Value;
    uint8_t Decimals = 0;
    bool operator==(const ShownValue&) const = default;
};
struct ShownMarker {
    uint8_t ComputedField = 0, NoSolution = 0;
    bool operator==(const ShownMarker&) const = default;
};
struct ShownDuration {
    int16_t Years = 0, Count = 0;
    uint8_t Unit = 0;
};
struct Shown {
    std::vector<ShownValue> Payments, Principals, Rates;
    std::vector<ShownDuration> Durations;
    std::vector<Real6> Totals;     // AmountFinanced of each total line
    int DeferredLines = 0;
    std::vector<Real6> Balances;
    std::vector<ShownMarker> Markers;
    std::vector<std::string> Progress;
};
inline Shown Seen;

inline const EngineDisplay RecordingDisplay{
    [](const Real6& v, uint8_t d) { Seen.Payments.push_back({v, d}); },
    [](const Real6& v, uint8_t d) { Seen.Principals.push_back({v, d}); },
    [](const Real6& v, uint8_t d) { Seen.Rates.push_back({v, d}); },
    [](uint8_t&, int16_t years, int16_t count, uint8_t, uint8_t& unit) { Seen.Durations.push_back({years, count, unit}); },
    [](const loan::LoanRecord& loan) { Seen.Totals.push_back(loan.AmountFinanced); },
    [](const loan::LoanRecord&) { ++Seen.DeferredLines; },
    [](const Real6& value) { Seen.Balances.push_back(value); },
    [](uint8_t field, uint8_t noSolution) { Seen.Markers.push_back({field, noSolution}); },
    [](std::string_view text) { Seen.Progress.emplace_back(text); },
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCalcGlobals();
        Seen = Shown{};
        Context = Shows();
    }
    // A context that shows through the recording display.
    static SolveContext Shows() {
        SolveContext context;
        context.Display = &RecordingDisplay;
        return context;
    }
    // A monthly loan at 12 % a year (0.01 per period) over 12 payments, no costs or points.
    static loan::LoanRecord MonthlyLoan(Extended amount, Extended payment = 0, Extended deferred = 0) {
        return testsupport::LoanBuilder().Principal(amount).Payment(payment).Deferred(deferred).AnnualRate(12)
            .PeriodicRate(0.01L).Count(12, 1);
    }
    std::string Hint() const { return Context.HintText.Str(); }

    SolveContext Context;
};

}  // namespace kestryn::calc
