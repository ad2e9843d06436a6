#include "loan/loan_report.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "base/money_text.h"
#include "base/version.h"
#include "calc/apr_with_costs.h"
#include "calc/dates.h"
#include "calc/extra_payments.h"
#include "calc/home_costs.h"
#include "calc/loan_disclosure.h"
#include "calc/payment_conventions.h"
#include "calc/rate_changes.h"
#include "calc/schedule.h"
#include "calc/schedule_years.h"
#include "loan/html_text.h"
#include "loan/loan_codes.h"
#include "loan/report_charts.h"
#include "screen/conversions.h"

namespace kestryn::loan {

namespace {

// Dark text on white, for the screen and for paper (Letter or A4, as the printer is set). In
// print the schedule's heading repeats on every page, no row is cut across pages and the margin
// carries the page numbers.
constexpr char StyleSheet[] = R"(
:root { color-scheme: light; }
html { background: #fff; color: #111; }
body { font: 10pt/1.35 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; margin: 0 auto; padding: 10mm 6mm;
  max-width: 186mm; -webkit-print-color-adjust: exact; print-color-adjust: exact; }
h1 { font-size: 17pt; margin: 0 0 1mm; }
h2 { font-size: 12pt; margin: 6mm 0 2mm; border-bottom: 1.5pt solid #1f5fa8; padding-bottom: 0.5mm; }
p { margin: 0 0 1mm; }
.who { font-size: 11pt; overflow-wrap: anywhere; }
.note { color: #444; font-size: 8.5pt; overflow-wrap: anywhere; }
.figures { display: grid; grid-template-columns: repeat(3, minmax(0, 1fr)); gap: 2mm; margin: 4mm 0 0; }
.figure { border: 0.75pt solid #9aa4b0; border-radius: 1.5mm; padding: 1.5mm 2.5mm; break-inside: avoid; }
.figure span { display: block; color: #444; font-size: 8.5pt; }
.figure b { display: block; font-size: 13pt; white-space: nowrap; }
table { border-collapse: collapse; width: 100%; }
th, td { padding: 0.35mm 1.6mm; vertical-align: top; }
th { text-align: left; }
.terms { columns: 2; column-gap: 8mm; }
.terms table { break-inside: auto; }
.terms tr { break-inside: avoid; }
.terms th { font-weight: normal; color: #333; width: 45%; }
.terms td { overflow-wrap: anywhere; }
.grid-table thead th { border-bottom: 1pt solid #111; text-align: right; white-space: nowrap; }
.grid-table thead th:first-child, .grid-table thead th.date { text-align: left; }
.grid-table td { text-align: right; white-space: nowrap; font-variant-numeric: tabular-nums; }
.grid-table td:first-child { text-align: right; }
.grid-table td.date, .schedule td:nth-child(2) { text-align: left; }
.grid-table tbody tr:nth-child(even) { background: #eef2f7; }
.grid-table tr.total td { border-top: 1pt solid #111; font-weight: bold; background: #fff; }
.grid-table tr.total td:first-child { text-align: left; }
.schedule { font-size: 8.5pt; }
.schedule td, .schedule th { padding: 0.15mm 1.6mm; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
.chart { break-inside: avoid; margin: 0 0 2mm; }
.chart svg { width: 100%; height: auto; display: block; }
svg text { font: 11px "DejaVu Sans", Arial, sans-serif; fill: #222; }
svg .amount { text-anchor: end; }
svg .year { text-anchor: middle; }
svg .grid { stroke: #d0d5db; stroke-width: 1; }
.legend { font-size: 8.5pt; color: #333; margin: 0 0 2mm; }
.legend i { display: inline-block; width: 3mm; height: 3mm; margin: 0 1mm 0 3mm; vertical-align: -0.4mm; }
.legend i.dash { height: 0; border-top: 0.6mm dashed #8a8a8a; vertical-align: 0.6mm; width: 5mm; }
.schedule-part { break-before: page; }
@page { margin: 12mm 11mm 15mm;
  @bottom-right { content: "Page " counter(page) " of " counter(pages); font: 8pt sans-serif; color: #333; } }
@media print {
  body { max-width: none; padding: 0; }
  h2 { break-after: avoid; }
}
)";

class ReportWriter {
public:
    explicit ReportWriter(const ReportInput& input)
        : In(input), L(input.Loan), Plan(input.Extension.Extras), Conventions(input.Extension.Conventions),
          Numbers(input.Extension.Numbers) {
        std::string currency = L.CurrencySymbol.Str();
        currency.erase(0, currency.find_first_not_of(' '));
        currency.erase(currency.find_last_not_of(' ') + 1);
        Currency = HtmlText(currency) + (currency.size() > 1 ? "&#xA0;" : "");
    }

    // False with the stop's statement when the schedule stops before its end.
    bool Compute(std::string& stop) {
        calc::BuildScheduleWithExtras(L, Conventions, In.Extension.RateChanges, Plan, Schedule);
        if (Schedule.Stopped != calc::ScheduleStop::None || Schedule.Rows.empty()) {
            stop = Schedule.Rows.empty() && Schedule.Stopped == calc::ScheduleStop::None
                       ? "The loan has no payments: no schedule."
                       : calc::ScheduleStopText(Schedule.Stopped, Schedule.StoppedAt);
            return false;
        }
        calc::SumByYear(Schedule, Years);
        const RateChangePlan& changes = In.Extension.RateChanges;
        if (Plan.PaysExtra()) Summary = calc::SummarizeExtraPlan(L, Conventions, changes, Plan);
        if (changes.Varies()) Changes = calc::SummarizeRateChanges(L, Conventions, changes, Plan);
        // The loan as agreed (its rate changes, no extras), and on its first terms alone, beside
        // the plan's in the charts.
        calc::Schedule agreed;
        if (Plan.PaysExtra()) calc::BuildSchedule(L, Conventions, changes, agreed);
        if (Plan.PaysExtra() || Changes) {
            Original.emplace();
            if (Changes)
                calc::BuildSchedule(L, Conventions, {}, *Original);
            else
                *Original = agreed;
            calc::SumByYear(*Original, OriginalYears);
        }
        if (calc::HasFinancedCosts(L)) {
            Apr = calc::AprWithCosts(L, Conventions);
            Disclosed = calc::DiscloseLoan(L, Plan.PaysExtra() ? agreed : Schedule);
        }
        if (!In.Extension.Home.IsDefault()) Home = calc::ComputeHomeCosts(L, In.Extension);
        return true;
    }

    std::string Write() {
        Out.reserve(4096 + Schedule.Rows.size() * 96);
        Out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<meta name=\"generator\" content=\"KESTRYN ";
        Out += VersionText;
        Out += "\"><title>";
        Out += Title();
        Out += "</title><style>";
        Out += StyleSheet;
        Out += "</style></head>\n<body>\n";
        Heading();
        Figures();
        Terms();
        Charts();
        YearlyTotals();
        ScheduleTable();
        Out += "<p class=\"note\">Made by KESTRYN ";
        Out += VersionText;
        Out += " from the loan above; amounts rounded to the cent.</p>\n</body></html>\n";
        return std::move(Out);
    }

    std::string Title() const {
        const std::string company = L.LoanCompany.Str();
        return company.empty() ? "Loan report" : "Loan report: " + HtmlText(company);
    }
    std::string Date(uint16_t month, uint16_t day, uint16_t year) const {
        return HtmlText(calc::FormatDate(month, day, year, L.DateFormat, 0));
    }
    // A number's text in the loan's number format.
    std::string Number(std::string_view number) const { return HtmlNumber(Numbers, number); }
    std::string Money(int64_t cents) const {
        return base::WithCurrency(loan::CurrencyStyle{Currency}, Number(calc::CentsText(cents, true)));
    }
    std::string Money(const Real6& value) const {
        return base::WithCurrency(loan::CurrencyStyle{Currency},
                                  Number(screen::GroupedThousands(screen::RealToText(value, 1, 2))));
    }
    // A disclosed amount, which is whole cents.
    std::string Money(long double amount) const { return Money(int64_t(std::llround(amount * 100))); }
    std::string Fixed(long double value, int decimals) const { return Number(screen::FixedText(value, decimals)); }
    std::string Percent(const Real6& value, uint8_t decimals) const {
        return Number(screen::RealToText(value, 1, decimals)) + "&#xA0;%";
    }
    int32_t Payments() const { return int32_t(Schedule.Rows.size()); }

private:
    const calc::ScheduleRow& Last() const { return Schedule.Rows.back(); }

    void Heading() {
        Out += "<header><h1>Loan report</h1>";
        for (const std::string& text : {L.LoanCompany.Str(), L.Borrower.Str()})
            if (!text.empty()) Out += "<p class=\"who\">" + HtmlText(text) + "</p>";
        if (!L.Comment.Str().empty()) Out += "<p>" + HtmlText(L.Comment.Str()) + "</p>";
        if (!In.FileName.empty()) Out += "<p class=\"note\">Loan file: " + HtmlText(In.FileName) + "</p>";
        Out += "</header>\n";
    }

    void Figure(const std::string& label, const std::string& value) {
        Out += "<div class=\"figure\"><span>" + label + "</span><b>" + value + "</b></div>";
    }

    void Figures() {
        const std::string name = ScheduleName(L.PaymentsPerYear);
        Out += "<section class=\"figures\">";
        Figure(HtmlText(name.substr(0, name.find_last_not_of(' ') + 1)) + " payment" +
                   (Changes ? ", to the first rate change" : ""),
               Money(L.Payment));
        Figure("Total interest", Money(Schedule.Totals.InterestCents));
        Figure("Total paid", Money(Schedule.Totals.PaymentCents));
        Figure("Paid off", Date(Last().Month, Last().Day, Last().Year));
        Figure("Payments", std::to_string(Schedule.Rows.size()));
        Figure("APR", Percent(L.AnnualRate, L.RateDecimals));
        if (Apr) Figure("APR with costs", Apr->Found ? Percent(Apr->AnnualRate, 3) : "none");
        if (Summary && Summary->Stopped == calc::ScheduleStop::None) {
            Figure("Interest saved by the extras", Money(Summary->InterestSavedCents()));
            Figure("Payments saved", std::to_string(Summary->PaymentsSaved()));
        }
        if (Disclosed && Disclosed->Ok) {
            Figure("Finance charge", Money(Disclosed->FinanceCharge));
            Figure("APR disclosed (US actuarial)", Fixed(Disclosed->Apr.AprUs, 2) + "&#xA0;%");
        }
        if (Home && Home->Problem.empty()) Figure("Total a month, with the home costs", Money(Home->TotalCents));
        Out += "</section>\n";
    }

    void Term(const std::string& label, const std::string& value) {
        Out += "<tr><th>" + label + "</th><td>" + value + "</td></tr>";
    }

    void Terms() {
        const PaymentConventions& c = Conventions;
        Out += "<h2>Terms</h2><div class=\"terms\"><table><tbody>";
        Term("Loan principal", Money(L.LoanPrincipal));
        Term("Additional costs", Money(L.AdditionalCosts));
        Term("Points", Percent(L.LoanPoints, L.PointsDecimals) + " = " + Money(L.PointsAmount));
        Term("Amount financed", Money(L.AmountFinanced));
        Term("Deferred principal", Money(L.DeferredPrincipal));
        if (calc::ToExtended(L.DeferredInterest) != 0) Term("Deferred interest", Money(L.DeferredInterest));
        Term("Annual rate", Percent(L.AnnualRate, L.RateDecimals));
        const std::string name = ScheduleName(L.PaymentsPerYear);
        Term("Payment schedule", HtmlText(name.substr(0, name.find_last_not_of(' ') + 1)) + " (" +
                                     std::to_string(L.PaymentsPerYear) + " a year)");
        Term("Payments", std::to_string(int(L.PaymentCount)) + " (" + std::to_string(int(L.DurationYears)) +
                             (L.DurationYears == 1 ? " year)" : " years)"));
        Term("Payment", Money(L.Payment));
        Term("Loan date", Date(L.LoanMonth, L.LoanDay, L.LoanYear));
        Term("First payment", Date(L.FirstPaymentMonth, L.FirstPaymentDay, L.FirstPaymentYear));
        Term("Computed field", HtmlText(ComputedFieldName(In.ComputedField)));
        if (In.ComputedField == CfBalance)
            Term("Balance after payment " + std::to_string(In.BalancePaymentNumber), Money(In.BalanceAtPayment));
        Term("Payments due", c.Due == PaymentTiming::StartOfPeriod ? "at the start of each period"
                                                                   : "at the end of each period");
        Term("Interest compounded", c.CompoundingPerYear == 0 ? "with the payments"
                                                              : calc::CompoundingName(c.CompoundingPerYear));
        OddPeriodTerms(c);
        ExtraTerms();
        RateChangeTerms();
        HomeTerms();
        DisclosureTerms();
        Out += "</tbody></table></div>\n";
    }

    void RateChangeTerms() {
        if (!Changes) return;
        for (const calc::RateChangeSummary::Step& step : Changes->Steps) {
            const std::string reason = calc::PaymentChangeReason(step.Why);
            const std::string payment = "payment " + Money(step.PaymentCents) + (reason.empty() ? "" : " " + reason);
            if (step.Why == calc::PaymentChange::RateChange || step.Why == calc::PaymentChange::Adjustment) {
                Term("Rate from payment " + std::to_string(step.FromPayment),
                     Number(calc::RateThousandthsText(step.RateThousandths)) + "&#xA0;%, " + payment);
            } else {
                Term("From payment " + std::to_string(step.FromPayment), payment);
            }
        }
        Term("At a rate change", In.Extension.RateChanges.Rule == RateChangeRule::KeepPayment
                                     ? "the payment is kept and the number of payments changes"
                                     : "the payment is worked out again over the payments left");
    }

    void HomeTerms() {
        if (!Home) return;
        const HomeCosts& h = In.Extension.Home;
        Term("Home's value", Money(h.HomeValueCents));
        Term("Down payment", h.DownInPercent ? Fixed(h.DownPayment / 1000.0L, 3) + "&#xA0;%" : Money(h.DownPayment));
        Term("Property tax", Money(h.PropertyTaxCents) + " a year");
        Term("Home insurance", Money(h.InsuranceCents) + " a year");
        Term("Association dues", Money(h.DuesCents) + " a month");
        Term("Mortgage insurance", Fixed(h.InsuranceRateMilli / 1000.0L, 3) + "&#xA0;% a year");
        const calc::HomeCostFigures& f = *Home;
        if (!f.Problem.empty()) {
            Term("Home costs", HtmlText(f.Problem));
            return;
        }
        Term("Escrow", Money(f.EscrowCents) + " a month (tax and insurance)");
        if (f.InsuranceEndsAfter > 0)
            Term("Mortgage insurance paid", Money(f.InsuranceCents) + " to payment " +
                                                std::to_string(f.InsuranceEndsAfter) + " (" +
                                                Date(f.EndMonth, f.EndDay, f.EndYear) + "), " +
                                                Money(f.InsuranceTotalCents) + " in all");
    }

    void DisclosureTerms() {
        if (!Disclosed) return;
        const calc::Disclosure& d = *Disclosed;
        if (!d.Ok) {
            Term("Disclosure", "none: " + HtmlText(d.Problem));
            return;
        }
        Term("Amount financed (disclosed)", Money(d.AmountFinanced));
        Term("Finance charge", Money(d.FinanceCharge));
        Term("Total of payments", Money(d.TotalOfPayments));
        Term("APR (US actuarial)", Fixed(d.Apr.AprUs, 2) + "&#xA0;% (" + Fixed(d.Apr.AprUs, 4) + ")");
        Term("APRC (EU)", Fixed(d.Apr.AprEu, 1) + "&#xA0;% (" + Fixed(d.Apr.AprEu, 4) + ")");
        Term("Payments disclosed",
             HtmlText(calc::PaymentSummaryText(d.Summary, L.DateFormat, {L.CurrencySymbol.Str()}, Numbers)));
    }

    void OddPeriodTerms(const PaymentConventions& c) {
        if (c.OddPeriod == OddPeriodTreatment::None) {
            Term("Odd first period", "none (every period is regular)");
            return;
        }
        Term("Odd first period", std::string(c.OddPeriod == OddPeriodTreatment::Capitalised
                                                 ? "its interest added to the amount repaid"
                                                 : "its interest paid with the first payment") +
                                     ", days " + calc::DayCountName(c.DayCount));
        const calc::Extended odd = calc::OddInterestOf(L, c, calc::ToExtended(L.PeriodicRate));
        Term("Odd-period interest", Money(calc::ToReal6(odd)));
    }

    void ExtraTerms() {
        if (!Plan.PaysExtra()) {
            Term("Extra payments", "none");
            return;
        }
        if (Plan.ExtraCents != 0)
            Term("Extra payment", Money(Plan.ExtraCents) + " with payments " + std::to_string(Plan.FromPayment) +
                                      " to " + (Plan.ToPayment == 0 ? "the end" : std::to_string(Plan.ToPayment)));
        for (const LumpSum& lump : Plan.Lumps)
            Term("Lump sum", Money(lump.AmountCents) + " with payment " + std::to_string(lump.PaymentNumber));
        if (Summary && Summary->Stopped == calc::ScheduleStop::None) {
            Term("Without the extras", std::to_string(Summary->ScheduledCount) + " payments, " +
                                           Money(Summary->Scheduled.InterestCents) + " interest");
        }
    }

    // What the dashed line and the lighter bars are.
    const char* OriginalName() const {
        if (Changes && Plan.PaysExtra()) return "without the extras and the rate changes";
        return Changes ? "at the first rate throughout" : "without the extras";
    }

    void Legend(std::initializer_list<std::pair<const char*, const char*>> keys) {
        Out += "<p class=\"legend\">";
        for (const auto& [style, label] : keys) Out += std::string("<i ") + style + "></i>" + label;
        Out += "</p>";
    }

    void Charts() {
        Out += "<h2>Balance</h2><div class=\"chart\">";
        Out += BalanceChartSvg(Schedule, Original ? &*Original : nullptr, L.PaymentsPerYear, Numbers);
        if (Original)
            Legend({{"style=\"background:#1f5fa8;height:0.8mm;vertical-align:0.6mm;width:5mm\"", "this loan"},
                    {"class=\"dash\"", OriginalName()}});
        Out += "</div>\n<h2>Principal and interest each year</h2><div class=\"chart\">";
        Out += YearlyChartSvg(Years, Original ? &OriginalYears : nullptr, Numbers);
        if (Original) {
            const std::string principal = std::string("principal ") + OriginalName();
            const std::string interest = std::string("interest ") + OriginalName();
            Legend({{"style=\"background:#1f5fa8\"", "principal"},
                    {"style=\"background:#d9822b\"", "interest"},
                    {"style=\"background:#9fbde0\"", principal.c_str()},
                    {"style=\"background:#f0c99b\"", interest.c_str()}});
        } else {
            Legend({{"style=\"background:#1f5fa8\"", "principal"}, {"style=\"background:#d9822b\"", "interest"}});
        }
        Out += "</div>\n";
    }


    void YearlyTotals() {
        Out += "<h2>Yearly totals</h2><p class=\"note\">Amounts in " + (Currency.empty() ? "cents / 100" : Currency) +
               "</p><table class=\"grid-table\"><thead><tr><th>Year</th><th>Payments</th><th>Paid</th>"
               "<th>Interest</th><th>Principal</th><th>Balance at the year's end</th></tr></thead><tbody>\n";
        for (const calc::YearTotal& y : Years) {
            Out += "<tr><td>" + std::to_string(y.Year) + "<td>" + std::to_string(y.Payments);
            Amount(y.PaymentCents);
            Amount(y.InterestCents);
            Amount(y.PrincipalCents);
            Amount(y.BalanceCents);
            Out += "\n";
        }
        Out += "</tbody></table>\n";
    }

    void ScheduleTable() {
        const bool extras = Plan.PaysExtra();
        Out += "<section class=\"schedule-part\"><h2>Amortization schedule</h2><p class=\"note\">";
        Out += std::to_string(Schedule.Rows.size()) + " payments; amounts in " +
               (Currency.empty() ? "cents / 100" : Currency) + "</p>";
        Out += "<table class=\"grid-table schedule\"><thead><tr><th>No.</th><th class=\"date\">Date</th><th>Payment</th>";
        if (extras) Out += "<th>Extra</th>";
        Out += "<th>Interest</th><th>Principal</th><th>Balance</th>";
        const bool rates = In.Extension.RateChanges.RateVaries();
        if (rates) Out += "<th>Rate %</th>";
        Out += "</tr></thead><tbody>\n";
        for (const calc::ScheduleRow& row : Schedule.Rows) {
            Out += "<tr><td>";
            Out += std::to_string(row.Number);
            Out += "<td>";
            Out += Date(row.Month, row.Day, row.Year);
            Amount(row.PaymentCents);
            if (extras) Amount(row.ExtraCents);
            Amount(row.InterestCents);
            Amount(row.PrincipalCents);
            Amount(row.BalanceCents);
            if (rates) {
                Out += "<td>";
                Out += Number(calc::RateThousandthsText(row.RateThousandths));
            }
            Out += "\n";
        }
        if (Schedule.BalloonCents > 0) {
            Out += "<tr class=\"total\"><td colspan=\"2\">Deferred principal, in the last payment";
            Amount(Schedule.BalloonCents);
            Out += "\n";
        }
        const calc::ScheduleTotals& t = Schedule.Totals;
        Out += "<tr class=\"total\"><td colspan=\"2\">Totals";
        Amount(t.PaymentCents);
        if (extras) Amount(t.ExtraCents);
        Amount(t.InterestCents);
        Amount(t.PrincipalCents);
        Out += "<td>\n</tbody></table></section>\n";
    }

    void Amount(int64_t cents) {
        Out += "<td>";
        Out += Number(calc::CentsText(cents, true));
    }

    const ReportInput& In;
    const LoanRecord& L;
    const ExtraPaymentPlan& Plan;
    const PaymentConventions& Conventions;
    base::NumberFormat Numbers;
    std::string Currency;
    calc::Schedule Schedule;
    std::vector<calc::YearTotal> Years, OriginalYears;
    std::optional<calc::Schedule> Original;
    std::optional<calc::ExtraPlanSummary> Summary;
    std::optional<calc::AprWithCostsResult> Apr;
    std::optional<calc::Disclosure> Disclosed;
    std::optional<calc::RateChangeSummary> Changes;
    std::optional<calc::HomeCostFigures> Home;
    std::string Out;
};

}  // namespace

Report MakeLoanReport(const ReportInput& input) {
    ReportWriter writer(input);
    Report report;
    if (!writer.Compute(report.Stop)) return report;
    report.Html = writer.Write();
    report.Payments = writer.Payments();
    return report;
}

}  // namespace kestryn::loan

