#include "calc/loan_disclosure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/money_text.h"
#include "base/string_warnings.h"
#include "calc/dates.h"
#include "calc/payment_conventions.h"
#include "calc/real_support.h"

namespace kestryn::calc {

namespace {

constexpr uint16_t MonthEnd = 31;
constexpr uint16_t MidMonth = 15;

long double Dollars(int64_t cents) { return static_cast<long double>(cents) / 100; }

// Runs of equal payments one interval apart.
std::vector<PaymentStream> RunsOf(const std::vector<CashFlow>& payments, const PaymentInterval& every) {
    std::vector<PaymentStream> runs;
    CalendarDate last;   // the last payment of the last run
    uint16_t nominal = 0;
    for (const CashFlow& payment : payments) {
        if (!runs.empty() && runs.back().Amount == payment.Amount && StepInterval(last, every, 1, nominal) == payment.Date) {
            ++runs.back().Count;
        } else {
            runs.push_back({payment.Amount, 1, payment.Date, every});
            nominal = payment.Date.Day >= 30 && IsLastDayOfMonth(payment.Date.Month, payment.Date.Day, payment.Date.Year)
                          ? MonthEnd
                          : payment.Date.Day;
        }
        last = payment.Date;
    }
    return runs;
}

void Totals(Disclosure& d) {
    d.TotalOfPayments = d.Apr.PaymentTotal;
    d.FinanceCharge = d.TotalOfPayments - d.AmountFinanced;
}

}  // namespace

PaymentInterval LoanInterval(const loan::LoanRecord& loan) {
    PaymentInterval every;
    switch (loan.PaymentsPerYear) {
        case 1: every.Kind = IntervalKind::Year; break;
        case 2: every.Count = 6; break;
        case 4: every.Count = 3; break;
        case 24: {
            every.Kind = IntervalKind::Semimonth;
            const uint16_t day = loan.PaymentDay;
            every.Day1 = day == MidMonth || day == MonthEnd ? MidMonth : (day < MidMonth ? day : uint16_t(day - MidMonth));
            every.Day2 = day == MidMonth || day == MonthEnd ? MonthEnd : uint16_t(every.Day1 + MidMonth);
            break;
        }
        case 26:
            every.Kind = IntervalKind::Week;
            every.Count = 2;
            break;
        case 52: every.Kind = IntervalKind::Week; break;
        default: break;
    }
    return every;
}

Disclosure DiscloseLoan(const loan::LoanRecord& loan, const Schedule& schedule) {
    Disclosure d;
    if (schedule.Stopped != ScheduleStop::None) {
        d.Problem = ScheduleStopText(schedule.Stopped, schedule.StoppedAt);
        return d;
    }
    RegulatoryAprInput input;
    input.Advances = {{ToExtended(loan.LoanPrincipal), {loan.LoanYear, loan.LoanMonth, loan.LoanDay}}};
    for (const ScheduleRow& row : schedule.Rows) input.Payments.push_back({Dollars(row.PaymentCents), {row.Year, row.Month, row.Day}});
    input.UnitPeriod = LoanInterval(loan);
    input.NominalDay = input.UnitPeriod.Kind == IntervalKind::Month || input.UnitPeriod.Kind == IntervalKind::Year
                           ? uint16_t(loan.PaymentDay)
                           : 0;
    // The principal to the cent, as the borrower receives it.
    input.Advances[0].Amount = Dollars(Cents(input.Advances[0].Amount));
    d.AmountFinanced = input.Advances[0].Amount;
    d.Apr = RegulatoryApr(input);
    d.Summary = RunsOf(input.Payments, input.UnitPeriod);
    if (!d.Apr.Solved) {
        d.Problem = d.Apr.Error;
        return d;
    }
    Totals(d);
    d.Ok = true;
    return d;
}

Disclosure DiscloseStreams(const CashFlow& advance, const std::vector<PaymentStream>& streams) {
    Disclosure d;
    RegulatoryAprInput input;
    if (!StreamAprInput({advance}, streams, input, d.Problem)) return d;
    d.AmountFinanced = advance.Amount;
    d.Apr = RegulatoryApr(input);
    if (!d.Apr.Solved) {
        d.Problem = d.Apr.Error;
        return d;
    }
    d.Summary = streams;
    Totals(d);
    d.Ok = true;
    return d;
}

KESTRYN_STRING_INSERT_WARNING_OFF
std::string PaymentSummaryText(const std::vector<PaymentStream>& summary, uint16_t dateFormat,
                               const loan::CurrencyStyle& currency, base::NumberFormat numbers) {
    loan::CurrencyStyle symbol = currency;
    symbol.Text.erase(0, std::min(symbol.Text.find_first_not_of(' '), symbol.Text.size()));
    std::string text;
    for (const PaymentStream& run : summary) {
        if (!text.empty()) text += ", ";
        const std::string date =
            dateFormat == 0 ? IsoDate(run.First) : FormatDate(run.First.Month, run.First.Day, run.First.Year, dateFormat, 0);
        text += std::to_string(run.Count) + (run.Count == 1 ? " payment of " : " payments of ") +
                base::WithCurrency(symbol, TwoDecimals(run.Amount), numbers);
        text += run.Count == 1 ? " on " + date : " " + IntervalAdverb(run.Every) + " from " + date;
    }
    return text;
}
KESTRYN_STRING_INSERT_WARNING_ON

KESTRYN_STRING_INSERT_WARNING_OFF
std::string AprDifferenceReason(const loan::LoanRecord& loan, const loan::PaymentConventions& conventions,
                                const loan::RateChangePlan& rateChanges, const Disclosure& disclosure) {
    if (!disclosure.Ok || std::fabs(ToExtended(loan.AnnualRate) - disclosure.Apr.AprUs) < 0.00005L) return "";
    std::string why;
    const auto add = [&why](const std::string& reason) { why += (why.empty() ? "" : " ") + reason; };
    if (Cents(ToExtended(loan.AdditionalCosts)) != 0 || Cents(ToExtended(loan.PointsAmount)) != 0)
        add("Costs and points are finance charges: the APR counts them, the note rate does not.");
    const bool inAdvance = conventions.Due == loan::PaymentTiming::StartOfPeriod;
    const PaymentInterval every = LoanInterval(loan);
    const CalendarDate start{loan.LoanYear, loan.LoanMonth, loan.LoanDay};
    const CalendarDate first{loan.FirstPaymentYear, loan.FirstPaymentMonth, loan.FirstPaymentDay};
    // A regular first period: one interval from the loan date (a month end to a month end); for
    // payments in advance, none: the first falls on the loan date.
    const uint16_t loanDay = IsLastDayOfMonth(start.Month, start.Day, start.Year) ? MonthEnd : start.Day;
    if (!(StepInterval(start, every, inAdvance ? 0 : 1, loanDay) == first))
        add(inAdvance ? "The payments are in advance, so a regular first one falls on the loan date: the APR counts "
                        "the odd days before this one."
                      : "The first period is not a regular one: the APR counts its odd days.");
    if (conventions.CompoundingPerYear != 0 && conventions.CompoundingPerYear != loan.PaymentsPerYear)
        add(std::string("Interest compounds ") + CompoundingName(conventions.CompoundingPerYear) +
            ", apart from the payments: the APR is the rate of a payment period times the periods in a year.");
    if (!rateChanges.Changes.empty())
        add("The rate changes during the loan: the form shows the first rate, the APR is one rate over all the "
            "payments.");
    if (!why.empty()) return why;
    // Equal payments but the last: the payment rounded to the cent and the last one making up for it.
    const std::vector<PaymentStream>& runs = disclosure.Summary;
    if (runs.size() > 2 || (runs.size() == 2 && runs[1].Count > 1))
        return "The payments are not all equal: the APR counts each as it is.";
    return "The payment is rounded to the cent: the APR is the rate of the payments as paid.";
}
KESTRYN_STRING_INSERT_WARNING_ON

}  // namespace kestryn::calc
