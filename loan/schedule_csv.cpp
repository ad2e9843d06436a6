#include "loan/schedule_csv.h"

#include <array>
#include <cstdio>
#include <vector>

#include "base/string_warnings.h"
#include "calc/dates.h"
#include "calc/rate_changes.h"

namespace kestryn::loan {

namespace {

constexpr char LineEnd[] = "\r\n";

// A field as RFC 4180 writes it: in quotes, with its quotes doubled, when it holds the separator,
// a quote or a line break.
std::string Field(const std::string& text, char separator) {
    if (text.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

KESTRYN_STRING_INSERT_WARNING_OFF
// One line of the schedule: the number (or the line's label) and the date, the rate when the
// schedule has the column, the payment, the extra when it has that column, then interest,
// principal and balance; with home costs the escrow, the mortgage insurance and the total.
struct CsvColumns {
    bool Extras = false;
    bool Rates = false;
    bool Home = false;
    char Separator = ',';

    std::string Line(const std::string& first, const std::string& date, const std::string& rate,
                     const std::string& payment, const std::string& extra, const std::string& interest,
                     const std::string& principal, const std::string& balance,
                     const std::array<std::string, 3>& home = {}) const {
        std::string line = Field(first, Separator);
        auto add = [&](const std::string& field) { line.append(1, Separator).append(Field(field, Separator)); };
        add(date);
        if (Rates) add(rate);
        add(payment);
        if (Extras) add(extra);
        add(interest);
        add(principal);
        add(balance);
        if (Home) {
            for (const std::string& cost : home) add(cost);
        }
        return line + LineEnd;
    }
};
KESTRYN_STRING_INSERT_WARNING_ON


std::string DateText(const LoanRecord& loan, const calc::ScheduleRow& row) {
    const uint16_t format = loan.DateFormat;
    if (format == calc::DateDdMonYy || format == calc::DateDdMmYy) {
        return calc::FormatDate(row.Month, row.Day, row.Year, format, 0);
    }
    char iso[32];
    std::snprintf(iso, sizeof iso, "%04u-%02u-%02u", unsigned(row.Year), unsigned(row.Month), unsigned(row.Day));
    return iso;
}

}  // namespace

std::string ScheduleCsvText(const LoanRecord& loan, const ExtraPaymentPlan& plan, const RateChangePlan& changes,
                            const calc::Schedule& schedule, const calc::HomeCostFigures* home,
                            base::NumberFormat numbers) {
    const CsvColumns columns{plan.PaysExtra(), changes.RateVaries(), home != nullptr, base::CsvSeparator(numbers)};
    auto Cents = [numbers](int64_t cents) { return base::InFormat(numbers, calc::CentsText(cents, false)); };
    std::string text = columns.Line("Number", "Date", "Rate", "Payment", "Extra", "Interest", "Principal", "Balance",
                                    {"Escrow", "Mortgage insurance", "Total"});
    int64_t escrow = 0, insurance = 0, total = 0;
    for (const calc::ScheduleRow& row : schedule.Rows) {
        std::array<std::string, 3> costs;
        if (home != nullptr) {
            const int64_t mi = calc::InsuranceWithPayment(*home, row.Number);
            const int64_t all = row.PaymentCents + calc::CostsWithPayment(*home, row.Number);
            escrow += home->EscrowCents;
            insurance += mi;
            total += all;
            costs = {Cents(home->EscrowCents), Cents(mi), Cents(all)};
        }
        text += columns.Line(std::to_string(row.Number), DateText(loan, row),
                             base::InFormat(numbers, calc::RateThousandthsText(row.RateThousandths)), Cents(row.PaymentCents),
                             Cents(row.ExtraCents), Cents(row.InterestCents), Cents(row.PrincipalCents),
                             Cents(row.BalanceCents), costs);
    }
    if (schedule.Stopped != calc::ScheduleStop::None) {
        return text + columns.Line("Stopped", calc::ScheduleStopText(schedule.Stopped, schedule.StoppedAt), "", "", "",
                                   "", "", "");
    }
    if (schedule.BalloonCents > 0 && !schedule.Rows.empty()) {
        text += columns.Line("Deferred principal", "", "", Cents(schedule.BalloonCents), "", "", "", "");
    }
    const calc::ScheduleTotals& t = schedule.Totals;
    return text + columns.Line("Total", "", "", Cents(t.PaymentCents), Cents(t.ExtraCents), Cents(t.InterestCents),
                               Cents(t.PrincipalCents), "", {Cents(escrow), Cents(insurance), Cents(total)});
}

}  // namespace kestryn::loan
