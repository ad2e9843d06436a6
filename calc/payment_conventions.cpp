#include "calc/payment_conventions.h"

#include <cmath>

#include "calc/dates.h"
#include "calc/real_support.h"

namespace kestryn::calc {

namespace {

// Days since a fixed origin of the proleptic Gregorian calendar.
int32_t DayNumber(uint16_t month, uint16_t day, uint16_t year) {
    int32_t y = int32_t(year) - (month <= 2 ? 1 : 0);
    int32_t era = y / 400;
    int32_t yearOfEra = y - era * 400;
    int32_t m = month;
    int32_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

int32_t BasisYearDays(DayCountBasis basis) { return basis == DayCountBasis::Thirty360 ? 360 : 365; }

}  // namespace

ComputingForLoan::ComputingForLoan(const loan::LoanRecord& loan, const PaymentConventions& conventions)
    : CurrentLoan(loan::LoanGlobals.Loan), CurrentConventions(loan::LoanGlobals.Extension.Conventions) {
    loan::LoanGlobals.Loan = loan;
    loan::LoanGlobals.Extension.Conventions = conventions;
}

ComputingForLoan::~ComputingForLoan() {
    loan::LoanGlobals.Loan = CurrentLoan;
    loan::LoanGlobals.Extension.Conventions = CurrentConventions;
}

bool CompoundsApart(const PaymentConventions& conventions, uint8_t perYear) {
    return conventions.CompoundingPerYear != 0 && conventions.CompoundingPerYear != perYear && perYear != 0;
}

Extended CompoundedPeriodicRate(Extended annualRate, uint8_t perYear, uint8_t compoundingPerYear) {
    Extended m = compoundingPerYear;
    return std::expm1(std::log1p(annualRate / (100 * m)) * (m / perYear));
}

Extended PeriodicRateOf(Extended annualRate, uint8_t perYear) {
    const PaymentConventions& c = ActiveConventions();
    if (CompoundsApart(c, perYear)) return RoundToReal6(CompoundedPeriodicRate(annualRate, perYear, c.CompoundingPerYear));
    return RoundToReal6(annualRate * 0.01L / perYear);
}

Real6 PeriodicRateInExtended(Extended annualRate, uint8_t perYear) { return ToReal6(PeriodicRateOf(annualRate, perYear)); }

int32_t DaysBetween(uint16_t fromMonth, uint16_t fromDay, uint16_t fromYear, uint16_t toMonth, uint16_t toDay,
                    uint16_t toYear, DayCountBasis basis) {
    if (basis == DayCountBasis::Actual365) {
        return DayNumber(toMonth, toDay, toYear) - DayNumber(fromMonth, fromDay, fromYear);
    }
    int32_t d1 = fromDay > 30 ? 30 : fromDay;
    int32_t d2 = (toDay > 30 && d1 == 30) ? 30 : toDay;
    return (int32_t(toYear) - fromYear) * 360 + (int32_t(toMonth) - fromMonth) * 30 + (d2 - d1);
}

Extended OddPeriodFraction(const loan::LoanRecord& loan, const PaymentConventions& conventions) {
    if (conventions.OddPeriod == OddPeriodTreatment::None || loan.PaymentsPerYear == 0) return 0;
    uint16_t month = loan.LoanMonth, day = loan.LoanDay, year = loan.LoanYear;
    int32_t loanToFirst = DaysBetween(month, day, year, loan.FirstPaymentMonth, loan.FirstPaymentDay,
                                      loan.FirstPaymentYear, DayCountBasis::Actual365);
    bool inAdvance = conventions.Due == PaymentTiming::StartOfPeriod;
    if (loanToFirst < 0 || (loanToFirst == 0 && !inAdvance)) return 0;
    if (!inAdvance) NextPaymentDate(month, day, year, PaymentDayOf(month, day, year), loan.PaymentsPerYear);
    int32_t odd = DaysBetween(month, day, year, loan.FirstPaymentMonth, loan.FirstPaymentDay, loan.FirstPaymentYear,
                              conventions.DayCount);
    return Extended(odd) * loan.PaymentsPerYear / BasisYearDays(conventions.DayCount);
}

ConventionTerms ActiveTerms() {
    const PaymentConventions& c = ActiveConventions();
    ConventionTerms terms;
    terms.InAdvance = c.Due == PaymentTiming::StartOfPeriod;
    terms.Capitalise = c.OddPeriod == OddPeriodTreatment::Capitalised;
    if (terms.Capitalise) terms.OddFraction = OddPeriodFraction(loan::LoanGlobals.Loan, c);
    return terms;
}

Extended OddPeriodInterest(Extended amount, Extended rate, Extended oddFraction) {
    if (rate <= 0 || oddFraction == 0) return 0;
    return Cents(amount * rate * oddFraction) / 100.0L;
}

Extended OddInterestOf(const loan::LoanRecord& loan, const PaymentConventions& conventions, Extended rate) {
    return OddPeriodInterest(ToExtended(loan.AmountFinanced), rate, OddPeriodFraction(loan, conventions));
}

const char* CompoundingName(uint8_t perYear) {
    switch (perYear) {
        case 1: return "yearly";
        case 2: return "half-yearly";
        case 4: return "quarterly";
        case 12: return "monthly";
        case 24: return "semimonthly";
        case 26: return "biweekly";
        case 52: return "weekly";
        default: return "with the payments";
    }
}

const char* DayCountName(DayCountBasis basis) { return basis == DayCountBasis::Thirty360 ? "30/360" : "actual/365"; }

std::string ConventionsText(const PaymentConventions& c) {
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    if (c.Due == PaymentTiming::StartOfPeriod) add("payments due at the start of each period");
    if (c.CompoundingPerYear != 0) add(std::string("interest compounded ") + CompoundingName(c.CompoundingPerYear));
    if (c.OddPeriod == OddPeriodTreatment::AddedToFirstPayment) {
        add(std::string("odd first period's interest (") + DayCountName(c.DayCount) + ") with the first payment");
    } else if (c.OddPeriod == OddPeriodTreatment::Capitalised) {
        add(std::string("odd first period's interest (") + DayCountName(c.DayCount) + ") capitalised");
    } else if (c.DayCount != DayCountBasis::Actual365) {
        add(std::string("odd first periods counted ") + DayCountName(c.DayCount));
    }
    return text;
}

}  // namespace kestryn::calc
