#include "cli/calc_output.h"

#include <cstdio>

#include "calc/dates.h"
#include "calc/schedule.h"
#include "cli/calc_request.h"
#include "cli/json_text.h"
#include "loan/loan_codes.h"
#include "screen/conversions.h"

namespace kestryn::cli {

namespace {

// Members of a JSON object, written in the order they are added.
struct JsonObject {
    std::string Text = "{";
    void Add(const char* key, const std::string& value) {
        if (Text.size() > 1) Text += ",";
        Text += QuotedText(key) + ":" + value;
    }
    void Number(const char* key, const calc::Real6& value) { Add(key, NumberText(value)); }
    void Whole(const char* key, long long value) { Add(key, std::to_string(value)); }
    void Quoted(const char* key, const std::string& value) { Add(key, QuotedText(value)); }
    std::string Close() const { return Text + "}"; }
};

std::string Money(const calc::Real6& value, uint8_t decimals) { return screen::RealToText(value, 1, decimals); }

std::string IsoDate(uint16_t year, uint16_t month, uint16_t day) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u", unsigned(year) % 10000u, unsigned(month) % 100u,
                  unsigned(day) % 100u);
    return buffer;
}

std::string Line(const char* label, const std::string& value) {
    std::string text = label;
    text.resize(22, ' ');
    return text + value + "\n";
}

void AddAmounts(JsonObject& o, const loan::LoanRecord& l) {
    o.Number("ProgramVersion", l.ProgramVersion);
    o.Number("AmountFinanced", l.AmountFinanced);
    o.Number("LoanPrincipal", l.LoanPrincipal);
    o.Number("AdditionalCosts", l.AdditionalCosts);
    o.Number("Payment", l.Payment);
    o.Number("DeferredPrincipal", l.DeferredPrincipal);
    o.Number("DeferredInterest", l.DeferredInterest);
    o.Number("AnnualRate", l.AnnualRate);
    o.Number("PeriodicRate", l.PeriodicRate);
    o.Number("LoanPoints", l.LoanPoints);
    o.Number("PointsAmount", l.PointsAmount);
    o.Whole("PaymentDecimals", l.PaymentDecimals);
    o.Whole("PrincipalDecimals", l.PrincipalDecimals);
    o.Whole("CostsDecimals", l.CostsDecimals);
    o.Whole("RateDecimals", l.RateDecimals);
    o.Whole("PointsDecimals", l.PointsDecimals);
    o.Whole("DeferredDecimals", l.DeferredDecimals);
}

void AddScheduleAndTexts(JsonObject& o, const loan::LoanRecord& l) {
    o.Whole("PaymentsPerYear", l.PaymentsPerYear);
    o.Whole("DurationYears", l.DurationYears);
    o.Whole("PaymentCount", l.PaymentCount);
    o.Quoted("LoanCompany", l.LoanCompany.Str());
    o.Quoted("Borrower", l.Borrower.Str());
    o.Quoted("Comment", l.Comment.Str());
    o.Whole("LoanMonth", l.LoanMonth);
    o.Whole("LoanDay", l.LoanDay);
    o.Whole("LoanYear", l.LoanYear);
    o.Whole("FirstPaymentMonth", l.FirstPaymentMonth);
    o.Whole("FirstPaymentDay", l.FirstPaymentDay);
    o.Whole("PaymentDay", l.PaymentDay);
    o.Whole("FirstPaymentYear", l.FirstPaymentYear);
    o.Quoted("CurrencySymbol", l.CurrencySymbol.Str());
    o.Whole("DateFormat", l.DateFormat);
}

std::string DateText(const loan::LoanRecord& l, uint16_t month, uint16_t day, uint16_t year) {
    return calc::FormatDate(month, day, year, l.DateFormat, 0);
}

}  // namespace

std::string ResultText(const CalcResult& r) {
    const loan::LoanRecord& l = r.Loan;
    std::string currency = Cp437ToUtf8(l.CurrencySymbol.Str());
    std::string text = Line("Solved for:", WordOfComputedField(r.ComputedField));
    text += Line("Loan principal:", currency + Money(l.LoanPrincipal, 2));
    text += Line("Additional costs:", currency + Money(l.AdditionalCosts, 2));
    text += Line("Points:", Money(l.LoanPoints, l.PointsDecimals) + " % =" + currency + Money(l.PointsAmount, 2));
    text += Line("Amount financed:", currency + Money(l.AmountFinanced, 2));
    text += Line("Deferred principal:", currency + Money(l.DeferredPrincipal, 2));
    text += Line("Annual rate:", Money(l.AnnualRate, l.RateDecimals) + " %");
    std::string schedule = loan::ScheduleName(l.PaymentsPerYear);
    text += Line("Schedule:", schedule.substr(0, schedule.find_last_not_of(' ') + 1));
    text += Line("Payments:", std::to_string(int(l.PaymentCount)) + " (" + std::to_string(int(l.DurationYears)) +
                                  (l.DurationYears == 1 ? " year)" : " years)"));
    text += Line("Payment:", currency + Money(l.Payment, 2));
    text += Line("Deferred interest:", currency + Money(l.DeferredInterest, 2));
    text += Line("Loan date:", DateText(l, l.LoanMonth, l.LoanDay, l.LoanYear));
    text += Line("First payment:", DateText(l, l.FirstPaymentMonth, l.FirstPaymentDay, l.FirstPaymentYear));
    if (r.ComputedField == loan::CfBalance) {
        text += Line(("Balance after #" + std::to_string(r.BalancePaymentNumber) + ":").c_str(),
                     currency + Money(r.BalanceAtPayment, 2));
    }
    if (r.NoSolution != 0) text += "NO SOLUTION: " + Cp437ToUtf8(r.HintText) + "\n";
    return text;
}

std::string ResultJson(const CalcResult& r) {
    JsonObject o;
    o.Whole("ComputedField", r.ComputedField);
    AddAmounts(o, r.Loan);
    AddScheduleAndTexts(o, r.Loan);
    o.Whole("DurationInPayments", r.DurationInPayments);
    o.Whole("BalancePaymentNumber", r.BalancePaymentNumber);
    o.Number("BalanceAtPayment", r.BalanceAtPayment);
    o.Whole("NoSolution", r.NoSolution);
    o.Quoted("HintText", r.HintText);
    return o.Close();
}

std::string ErrorJson(const std::string& problem) {
    JsonObject o;
    o.Quoted("error", problem);
    return o.Close();
}

void WriteScheduleCsv(const loan::LoanRecord& loan, std::FILE* out) {
    std::fputs("Number,Date,Payment,Interest,Principal,Balance\n", out);
    calc::ScheduleCursor cursor;
    calc::StartSchedule(loan, cursor);
    calc::ScheduleRow row;
    while (calc::NextScheduleRow(cursor, row)) {
        std::string line = std::to_string(row.Number) + "," + IsoDate(row.Year, row.Month, row.Day) + "," +
                           CentsText(row.PaymentCents) + "," + CentsText(row.InterestCents) + "," +
                           CentsText(row.PrincipalCents) + "," + CentsText(row.BalanceCents) + "\n";
        std::fputs(line.c_str(), out);
    }
    const calc::ScheduleTotals& t = cursor.Totals;
    std::string total = "Total,," + CentsText(t.PaymentCents) + "," + CentsText(t.InterestCents) + "," +
                        CentsText(t.PrincipalCents) + ",\n";
    std::fputs(total.c_str(), out);
}

void WriteScheduleJson(const loan::LoanRecord& loan, std::FILE* out) {
    calc::ScheduleCursor cursor;
    calc::StartSchedule(loan, cursor);
    std::fputs("{\"Rows\":[", out);
    calc::ScheduleRow row;
    bool first = true;
    while (calc::NextScheduleRow(cursor, row)) {
        JsonObject o;
        o.Whole("Number", row.Number);
        o.Quoted("Date", IsoDate(row.Year, row.Month, row.Day));
        o.Add("Payment", CentsText(row.PaymentCents));
        o.Add("Interest", CentsText(row.InterestCents));
        o.Add("Principal", CentsText(row.PrincipalCents));
        o.Add("Balance", CentsText(row.BalanceCents));
        std::string text = (first ? "" : ",") + o.Close();
        std::fputs(text.c_str(), out);
        first = false;
    }
    JsonObject totals;
    totals.Add("Payments", CentsText(cursor.Totals.PaymentCents));
    totals.Add("Interest", CentsText(cursor.Totals.InterestCents));
    totals.Add("Principal", CentsText(cursor.Totals.PrincipalCents));
    totals.Add("Balloon", CentsText(cursor.DeferredCents));
    std::string tail = "],\"Totals\":" + totals.Close() + "}\n";
    std::fputs(tail.c_str(), out);
}

}  // namespace kestryn::cli
