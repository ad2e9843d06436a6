#pragma once
// A model of refinancing one loan with another, worked out apart from the engine for the tests to
// check it against: the schedules in whole cents with long double interest and std::chrono dates,
// the two loans' payments added up by the calendar month they fall in.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kestryn::testsupport {

struct ModelLoan {
    long double Principal = 0;
    long double AnnualRate = 0;  // percent
    int PerYear = 12;            // 1, 2, 4, 6, 12 (by months), 26 or 52 (by days)
    int Count = 0;
    std::chrono::year_month_day First{};  // the first payment; its day is the payment day (at most 28)
};

struct ModelPayment {
    std::chrono::year_month_day Date{};
    int64_t Cents = 0;
    int64_t BalanceCents = 0;  // owed after it
};

// The level payment, rounded to the cent, and the schedule: interest on the balance each period,
// the last payment whatever is then owed.
inline std::vector<ModelPayment> ModelSchedule(const ModelLoan& loan) {
    using namespace std::chrono;
    const long double rate = loan.AnnualRate / 100 / loan.PerYear;
    const int64_t principal = std::llround(loan.Principal * 100);
    const int64_t level = rate == 0 ? std::llround(static_cast<long double>(principal) / loan.Count)
                                    : std::llround(principal * rate /
                                                   (1 - std::pow(1 + rate, -static_cast<long double>(loan.Count))));
    std::vector<ModelPayment> payments;
    int64_t balance = principal;
    for (int k = 0; k < loan.Count; ++k) {
        ModelPayment p;
        if (loan.PerYear == 52 || loan.PerYear == 26) {
            p.Date = year_month_day(sys_days(loan.First) + days(k * 7 * (52 / loan.PerYear)));
        } else {
            p.Date = year_month_day(loan.First.year(), loan.First.month(), loan.First.day()) +
                     months(k * (12 / loan.PerYear));
        }
        const int64_t interest = std::llround(balance * rate);
        p.Cents = k + 1 == loan.Count ? balance + interest : level;
        balance += interest - p.Cents;
        p.BalanceCents = balance;
        payments.push_back(p);
    }
    return payments;
}

struct ModelBreakEven {
    int64_t BalanceCents = 0;
    int64_t NewPaymentCents = 0;
    int Month = 0;  // 0: never
    std::chrono::year_month CalendarMonth{};
    int64_t SavedCents = 0;  // by that month (by the end, when never)
};

// The first loan refinanced after payment k (at the loan date for 0) by a loan on the second's
// rate, frequency and count, its first payment when the first loan's next falls, its costs paid
// up front. The months count from the refinance's; a payment later in that month counts with
// month 1.
inline ModelBreakEven ModelRefinance(const ModelLoan& first, std::chrono::year_month_day loanDate, ModelLoan second,
                                     int k, int64_t costsCents) {
    using namespace std::chrono;
    const std::vector<ModelPayment> kept = ModelSchedule(first);
    ModelBreakEven result;
    result.BalanceCents = k == 0 ? std::llround(first.Principal * 100) : kept[size_t(k - 1)].BalanceCents;
    second.Principal = static_cast<long double>(result.BalanceCents) / 100;
    second.First = kept[size_t(k)].Date;
    const std::vector<ModelPayment> refinanced = ModelSchedule(second);
    result.NewPaymentCents = refinanced.front().Cents;
    const year_month from = k == 0 ? loanDate.year() / loanDate.month()
                                   : kept[size_t(k - 1)].Date.year() / kept[size_t(k - 1)].Date.month();
    auto monthOf = [&](const year_month_day& date) {
        const int m = int((date.year() / date.month() - from).count());
        return m < 1 ? 1 : m;
    };
    std::vector<int64_t> saved;
    auto add = [&](const year_month_day& date, int64_t cents) {
        const size_t m = size_t(monthOf(date));
        if (saved.size() < m) saved.resize(m, 0);
        saved[m - 1] += cents;
    };
    for (size_t i = size_t(k); i < kept.size(); ++i) add(kept[i].Date, kept[i].Cents);
    for (const ModelPayment& p : refinanced) add(p.Date, -p.Cents);
    for (size_t m = 0; m < saved.size(); ++m) {
        result.SavedCents += saved[m];
        if (result.SavedCents > costsCents) {
            result.Month = int(m + 1);
            result.CalendarMonth = from + months(result.Month);
            return result;
        }
    }
    return result;
}

}  // namespace kestryn::testsupport
