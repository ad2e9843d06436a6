#pragma once
// The engine's side of the loan's payment conventions (loan::PaymentConventions): payments at the
// end or at the start of each period, interest compounded with the payments or at a frequency of
// its own, and a first period longer or shorter than the others. At the defaults the engine
// computes exactly as the level-payment model alone does.
#include <cstdint>
#include <string>

#include "base/real6.h"
#include "base/loan_record.h"
#include "calc/dates.h"

namespace kestryn::calc {

using loan::DayCountBasis;
using loan::OddPeriodTreatment;
using loan::PaymentConventions;
using loan::PaymentTiming;

// True when the interest compounds at another frequency than perYear payments a year.
bool CompoundsApart(const PaymentConventions& conventions, uint8_t perYear);
// The rate per payment period of an annual percentage rate compounded m times a year:
// (1 + APR / (100 m))^(m / p) - 1, in extended precision.
Extended CompoundedPeriodicRate(Extended annualRate, uint8_t perYear, uint8_t compoundingPerYear);
// The rate per period of an annual rate as the rate search and the balance take it: annualRate x
// 0.01 / perYear in extended precision, or the rate compounded as the conventions say; stored as
// Real6.
Real6 PeriodicRateInExtended(Extended annualRate, uint8_t perYear, const PaymentConventions& conventions);
// The same rate as the working value of the stored one.
Extended PeriodicRateOf(Extended annualRate, uint8_t perYear, const PaymentConventions& conventions);

// Days from one date to another under the basis; negative when the second comes first.
int32_t DaysBetween(uint16_t fromMonth, uint16_t fromDay, uint16_t fromYear, uint16_t toMonth, uint16_t toDay,
                    uint16_t toYear, DayCountBasis basis);
// The date a regular first payment falls on: one period after the loan date, or the loan date
// itself for payments at the start.
void RegularFirstPayment(const loan::LoanRecord& loan, PaymentTiming due, uint16_t& month, uint16_t& day,
                         uint16_t& year);
// A first payment on the regular date of one timing moves to the regular date of the other (the
// loan's payments moved to the start of each period, or back); another first payment stays.
void MoveFirstPaymentWithTiming(loan::LoanRecord& loan, PaymentTiming from, PaymentTiming to);
// The loan dates from today (SetLoanDates), the first payment where a regular one falls under the
// conventions: on the loan date for payments in advance.
void SetLoanDatesUnder(loan::LoanRecord& loan, const CalendarDate& today, const PaymentConventions& conventions);
// The length of the loan's first period beyond a regular one, in periods (negative when shorter):
// the days from the date a regular first payment would fall on to the first payment date, over
// the basis's year divided by the payments a year. 0 without an odd period, or when the first
// payment does not come after the loan date.
Extended OddPeriodFraction(const loan::LoanRecord& loan, const PaymentConventions& conventions);
// Why the first payment date opens no odd first period the engine computes: it falls before the
// loan date (or on it, for payments at the end), or more than a year after a regular first
// payment (the odd days bear simple interest, which a longer period's compounding would outgrow).
// "" when it opens one, or without an odd period.
std::string OddPeriodDateProblem(const loan::LoanRecord& loan, const PaymentConventions& conventions);

// The largest amount the engine computes in whole cents: 21,474,836.47.
inline constexpr Extended LargestEngineAmount = 21474836.47L;

// What the level-payment model takes of a loan's conventions: the conventions themselves and
// what they make of the loan's dates. The defaults ({}) are the model alone.
struct ConventionTerms {
    PaymentConventions Conventions;
    bool InAdvance = false;   // payments at the start of each period
    bool Capitalise = false;  // the odd period's interest is added to the amount repaid
    // The conventions' own arithmetic (payments in advance, compounding apart, a capitalised odd
    // period): the level payment's 1 - (1 + rate)^-count is taken without the cancellation at
    // small rates. Otherwise the level payment is the record's, bit for bit.
    bool Precise = false;
    Extended OddFraction = 0; // the odd period's length, when it is capitalised
    bool IsDefault() const { return Conventions.IsDefault(); }
};
// The terms of a loan under its conventions.
ConventionTerms TermsOf(const loan::LoanRecord& loan, const PaymentConventions& conventions);
// 1 - (1 + rate)^-count in extended precision, without cancellation at small rates.
Extended DiscountComplement(Extended rate, int16_t count);
// The interest of the odd days per unit of the amount: rate x oddFraction; for a capitalised
// period shorter than a regular one, discounted by one period, so that what it takes off stays
// below one period's interest (the short first period then bears simple interest for its own
// length, and the amount repaid stays above 0 at any rate).
Extended OddPeriodRate(Extended rate, Extended oddFraction, bool capitalised);
// The interest of the odd days on an amount, to the cent (in 64 bits: never clamped).
Extended OddPeriodInterest(Extended amount, Extended rate, Extended oddFraction, bool capitalised);

// The interest of the odd days of the loan's first period at a periodic rate, to the cent (0
// without an odd period).
Extended OddInterestOf(const loan::LoanRecord& loan, const PaymentConventions& conventions, Extended rate);
// Why the loan's odd first period cannot be computed: its date (OddPeriodDateProblem), or an
// interest at the loan's periodic rate (or, capitalised, the amount repaid) beyond
// LargestEngineAmount. "" when it can.
std::string OddPeriodProblem(const loan::LoanRecord& loan, const PaymentConventions& conventions);

// What the conventions change, in words for the screens and kestryn-calc ("" at the defaults):
// for example "payments due at the start of each period; interest compounded half-yearly".
std::string ConventionsText(const PaymentConventions& conventions);
// The words of single settings.
const char* CompoundingName(uint8_t perYear);  // "yearly", "half-yearly", ... "weekly"
const char* DayCountName(DayCountBasis basis);  // "actual/365", "30/360" or "30E/360"

}  // namespace kestryn::calc
