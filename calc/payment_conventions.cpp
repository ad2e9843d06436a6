#include "calc/payment_conventions.h"

#include <cmath>

#include "calc/dates.h"
#include "calc/hint_text.h"
#include "calc/real_support.h"

namespace kestryn::calc {

namespace {

int32_t BasisYearDays(DayCountBasis basis) { return basis == DayCountBasis::Actual365 ? 365 : 360; }

// Actual days from the loan date to the first payment.
int32_t DaysToFirstPayment(const loan::LoanRecord& loan) {
    return DaysBetween(loan.LoanMonth, loan.LoanDay, loan.LoanYear, loan.FirstPaymentMonth, loan.FirstPaymentDay,
                       loan.FirstPaymentYear, DayCountBasis::Actual365);
}

bool SameDate(uint16_t month, uint16_t day, uint16_t year, const loan::LoanRecord& loan) {
    return month == loan.FirstPaymentMonth && day == loan.FirstPaymentDay && year == loan.FirstPaymentYear;
}

}  // namespace

bool CompoundsApart(const PaymentConventions& conventions, uint8_t perYear) {
    return conventions.CompoundingPerYear != 0 && conventions.CompoundingPerYear != perYear && perYear != 0;
}

Extended CompoundedPeriodicRate(Extended annualRate, uint8_t perYear, uint8_t compoundingPerYear) {
    Extended m = compoundingPerYear;
    return std::expm1(std::log1p(annualRate / (100 * m)) * (m / perYear));
}

Extended PeriodicRateOf(Extended annualRate, uint8_t perYear, const PaymentConventions& c) {
    if (CompoundsApart(c, perYear)) return RoundToReal6(CompoundedPeriodicRate(annualRate, perYear, c.CompoundingPerYear));
    return RoundToReal6(annualRate * 0.01L / perYear);
}

Real6 PeriodicRateInExtended(Extended annualRate, uint8_t perYear, const PaymentConventions& conventions) {
    return ToReal6(PeriodicRateOf(annualRate, perYear, conventions));
}

int32_t DaysBetween(uint16_t fromMonth, uint16_t fromDay, uint16_t fromYear, uint16_t toMonth, uint16_t toDay,
                    uint16_t toYear, DayCountBasis basis) {
    if (basis == DayCountBasis::Actual365) {
        return DaysFromTo(fromMonth, fromDay, fromYear, toMonth, toDay, toYear);
    }
    // The US rule moves an end on the 31st to the 30th only after a start on the 30th or 31st; the
    // European rule moves every 31st.
    int32_t d1 = fromDay > 30 ? 30 : fromDay;
    int32_t d2 = (toDay > 30 && (d1 == 30 || basis == DayCountBasis::Thirty360European)) ? 30 : toDay;
    return (int32_t(toYear) - fromYear) * 360 + (int32_t(toMonth) - fromMonth) * 30 + (d2 - d1);
}

void RegularFirstPayment(const loan::LoanRecord& loan, PaymentTiming due, uint16_t& month, uint16_t& day,
                         uint16_t& year) {
    month = loan.LoanMonth;
    day = loan.LoanDay;
    year = loan.LoanYear;
    if (due == PaymentTiming::EndOfPeriod) NextPaymentDate(month, day, year, PaymentDayOf(month, day, year), loan.PaymentsPerYear);
}

void MoveFirstPaymentWithTiming(loan::LoanRecord& loan, PaymentTiming from, PaymentTiming to) {
    uint16_t month = 0, day = 0, year = 0;
    RegularFirstPayment(loan, from, month, day, year);
    if (from == to || !SameDate(month, day, year, loan)) return;
    RegularFirstPayment(loan, to, month, day, year);
    loan.FirstPaymentMonth = month;
    loan.FirstPaymentDay = day;
    loan.FirstPaymentYear = year;
    loan.PaymentDay = PaymentDayOf(month, day, year);
}

void SetLoanDatesUnder(loan::LoanRecord& loan, const CalendarDate& today, const PaymentConventions& conventions) {
    SetLoanDates(loan, today);
    MoveFirstPaymentWithTiming(loan, PaymentTiming::EndOfPeriod, conventions.Due);
}

Extended OddPeriodFraction(const loan::LoanRecord& loan, const PaymentConventions& conventions) {
    if (conventions.OddPeriod == OddPeriodTreatment::None || loan.PaymentsPerYear == 0) return 0;
    const int32_t loanToFirst = DaysToFirstPayment(loan);
    bool inAdvance = conventions.Due == PaymentTiming::StartOfPeriod;
    if (loanToFirst < 0 || (loanToFirst == 0 && !inAdvance)) return 0;
    uint16_t month = 0, day = 0, year = 0;
    RegularFirstPayment(loan, conventions.Due, month, day, year);
    int32_t odd = DaysBetween(month, day, year, loan.FirstPaymentMonth, loan.FirstPaymentDay, loan.FirstPaymentYear,
                              conventions.DayCount);
    return Extended(odd) * loan.PaymentsPerYear / BasisYearDays(conventions.DayCount);
}

std::string OddPeriodDateProblem(const loan::LoanRecord& loan, const PaymentConventions& conventions) {
    if (conventions.OddPeriod == OddPeriodTreatment::None) return "";
    const int32_t loanToFirst = DaysToFirstPayment(loan);
    bool inAdvance = conventions.Due == PaymentTiming::StartOfPeriod;
    if (loanToFirst < 0 || (loanToFirst == 0 && !inAdvance)) {
        return inAdvance ? "the first payment must not fall before the loan date"
                         : "the first payment must fall after the loan date";
    }
    uint16_t month = 0, day = 0, year = 0;
    RegularFirstPayment(loan, conventions.Due, month, day, year);
    AddMonths(month, day, year, 12);
    if (DaysBetween(month, day, year, loan.FirstPaymentMonth, loan.FirstPaymentDay, loan.FirstPaymentYear,
                    DayCountBasis::Actual365) > 0) {
        return "the first period may be at most a year longer than a regular one";
    }
    return "";
}

ConventionTerms TermsOf(const loan::LoanRecord& loan, const PaymentConventions& c) {
    ConventionTerms terms;
    terms.Conventions = c;
    terms.InAdvance = c.Due == PaymentTiming::StartOfPeriod;
    terms.Capitalise = c.OddPeriod == OddPeriodTreatment::Capitalised;
    terms.Precise = terms.InAdvance || terms.Capitalise || CompoundsApart(c, loan.PaymentsPerYear);
    if (terms.Capitalise) terms.OddFraction = OddPeriodFraction(loan, c);
    return terms;
}

Extended DiscountComplement(Extended rate, int16_t count) { return -std::expm1(-count * std::log1p(rate)); }

Extended OddPeriodRate(Extended rate, Extended oddFraction, bool capitalised) {
    const Extended odd = rate * oddFraction;
    return capitalised && oddFraction < 0 ? odd / (1 + rate) : odd;
}

Extended OddPeriodInterest(Extended amount, Extended rate, Extended oddFraction, bool capitalised) {
    if (rate <= 0 || oddFraction == 0) return 0;
    return Extended(WholeCents(amount * OddPeriodRate(rate, oddFraction, capitalised))) / 100.0L;
}

Extended OddInterestOf(const loan::LoanRecord& loan, const PaymentConventions& conventions, Extended rate) {
    return OddPeriodInterest(ToExtended(loan.AmountFinanced), rate, OddPeriodFraction(loan, conventions),
                             conventions.OddPeriod == OddPeriodTreatment::Capitalised);
}

std::string OddPeriodProblem(const loan::LoanRecord& loan, const PaymentConventions& conventions) {
    std::string problem = OddPeriodDateProblem(loan, conventions);
    if (!problem.empty() || conventions.OddPeriod == OddPeriodTreatment::None) return problem;
    const Extended odd = OddInterestOf(loan, conventions, ToExtended(loan.PeriodicRate));
    if (odd > LargestEngineAmount) return "the odd first period's interest (" + MoneyText(odd) + ") exceeds 21474836.47";
    const Extended repaid = ToExtended(loan.AmountFinanced) + odd;
    if (conventions.OddPeriod == OddPeriodTreatment::Capitalised && repaid > LargestEngineAmount) {
        return "the capitalised amount repaid (" + MoneyText(repaid) + ") exceeds 21474836.47";
    }
    return "";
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

const char* DayCountName(DayCountBasis basis) {
    switch (basis) {
        case DayCountBasis::Thirty360: return "30/360";
        case DayCountBasis::Thirty360European: return "30E/360";
        default: return "actual/365";
    }
}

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
