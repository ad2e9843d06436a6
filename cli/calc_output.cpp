#include "cli/currency_option.h"
#include "cli/calc_output.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/loan_fields.h"
#include "base/money_text.h"
#include "base/string_warnings.h"
#include "calc/calculation_step.h"
#include "calc/dates.h"
#include "calc/extra_payments.h"
#include "calc/payment_conventions.h"
#include "calc/rate_changes.h"
#include "calc/schedule.h"
#include "cli/calc_options.h"
#include "cli/calc_request.h"
#include "cli/json_text.h"
#include "loan/loan_codes.h"
#include "loan/schedule_csv.h"
#include "screen/conversions.h"

namespace kestryn::cli {

namespace {

// Members of a JSON object, appended to a text in the order they are added. Bytes are written
// through a cursor into room held past the text's end, and the text is cut to what was written
// when the object closes.
class JsonObject {
public:
    explicit JsonObject(std::string& text) : Text(text), End(text.size()) { Put('{'); }
    // The keys are plain ASCII names written as literals: each goes in with its quotes, its colon
    // and the comma before it in one piece.
    template <size_t N>
    void Key(const char (&key)[N]) {
        PutKey(key, N - 1);
    }
    // A key that a table names (a field's, an option's).
    void Key(std::string_view key) { PutKey(key.data(), key.size()); }
    template <typename K>
    void Add(const K& key, std::string_view value) {
        Key(key);
        std::memcpy(Room(value.size()), value.data(), value.size());
    }
    template <typename K>
    void Number(const K& key, const calc::Real6& value) {
        Key(key);
        char* at = Room(LongestNumberText);
        Unused(LongestNumberText - size_t(WriteNumber(at, value) - at));
    }
    template <typename K>
    void Whole(const K& key, long long value) {
        Key(key);
        constexpr size_t Longest = 20;
        char* at = Room(Longest);
        Unused(Longest - size_t(std::to_chars(at, at + Longest, value).ptr - at));
    }
    template <typename K>
    void Quoted(const K& key, std::string_view value) {
        Key(key);
        if (std::all_of(value.begin(), value.end(), IsPlainJsonChar)) {
            char* at = Room(value.size() + 2);
            at[0] = '"';
            std::memcpy(at + 1, value.data(), value.size());
            at[value.size() + 1] = '"';
            return;
        }
        Text.resize(End);
        AppendQuoted(Text, value);
        End = Text.size();
    }
    void Close() {
        Put('}');
        Text.resize(End);
    }

private:
    // Inlined, so that a literal key's length is a constant of the copy.
    [[gnu::always_inline]] void PutKey(const char* key, size_t size) {
        char* at = Room(First ? size + 3 : size + 4);
        if (!First) *at++ = ',';
        First = false;
        at[0] = '"';
        std::memcpy(at + 1, key, size);
        at[size + 1] = '"';
        at[size + 2] = ':';
    }
    // n bytes to write at the end, made room for.
    [[gnu::always_inline]] char* Room(size_t n) {
        if (End + n > Text.size()) [[unlikely]] Grow(n);
        char* at = Text.data() + End;
        End += n;
        return at;
    }
    [[gnu::noinline]] void Grow(size_t n) {
        constexpr size_t Headroom = 1024;
        Text.resize(End + n + Headroom);
    }
    // Gives back the last n bytes of room, not written.
    void Unused(size_t n) { End -= n; }
    void Put(char c) { *Room(1) = c; }

    std::string& Text;
    size_t End;  // where the next byte goes; Text's bytes from here on are room
    bool First = true;
};

std::string Money(const calc::Real6& value, uint8_t decimals) { return screen::RealToText(value, 1, decimals); }

// How the text output writes amounts: with the loan's currency, in the number format asked for.
struct TextStyle {
    loan::CurrencyStyle Currency;
    base::NumberFormat Numbers = base::NumberFormat::PointDecimal;
    std::string Amount(std::string_view amount) const { return base::WithCurrency(Currency, amount, Numbers); }
    std::string Number(std::string_view number) const { return base::InFormat(Numbers, number); }
};

// An amount with its currency after a word: one blank between, which the default " $" brings.
std::string AfterWord(const TextStyle& style, std::string_view amount) {
    const std::string money = style.Amount(amount);
    return money.starts_with(' ') ? money : " " + money;
}

std::string IsoDate(uint16_t year, uint16_t month, uint16_t day) { return calc::IsoDate({year, month, day}); }

std::string Line(const char* label, const std::string& value) {
    std::string text = label;
    text.resize(22, ' ');
    return text + value + "\n";
}

// The number of payments with the duration in years as the program converts it: a count that is
// no whole number of years says which whole years it comes nearest to.
std::string PaymentsText(int count, int perYear) {
    const int years = calc::NearestWholeYears(count, perYear);
    const std::string yearsText = screen::CountText(years, "year");
    if (years * perYear == count) return std::to_string(count) + " (" + yearsText + ")";
    return std::to_string(count) + " (in whole years: " + yearsText + ", " +
           screen::CountText(long(years) * perYear, "payment") + ")";
}

// An amount of the loan's record under its field's answer key.
void AddAmount(JsonObject& o, const loan::LoanRecord& l, loan::FieldState state) {
    const loan::LoanField& field = loan::FieldOf(state);
    o.Number(field.AnswerKey, l.*field.Amount);
}

void AddAmounts(JsonObject& o, const loan::LoanRecord& l) {
    o.Number("ProgramVersion", l.ProgramVersion);
    o.Number("AmountFinanced", l.AmountFinanced);
    AddAmount(o, l, loan::FieldPrincipal);
    AddAmount(o, l, loan::FieldCosts);
    AddAmount(o, l, loan::FieldPayment);
    AddAmount(o, l, loan::FieldDeferred);
    o.Number("DeferredInterest", l.DeferredInterest);
    AddAmount(o, l, loan::FieldRate);
    o.Number("PeriodicRate", l.PeriodicRate);
    AddAmount(o, l, loan::FieldPoints);
    o.Number("PointsAmount", l.PointsAmount);
    o.Whole("PaymentDecimals", l.PaymentDecimals);
    o.Whole("PrincipalDecimals", l.PrincipalDecimals);
    o.Whole("CostsDecimals", l.CostsDecimals);
    o.Whole("RateDecimals", l.RateDecimals);
    o.Whole("PointsDecimals", l.PointsDecimals);
    o.Whole("DeferredDecimals", l.DeferredDecimals);
}

void AddScheduleAndTexts(JsonObject& o, const loan::LoanRecord& l) {
    const loan::LoanField& duration = loan::FieldOf(loan::FieldDuration);
    o.Whole(loan::FieldOf(loan::FieldSchedule).AnswerKey, l.PaymentsPerYear);
    o.Whole(duration.AnswerKey, l.DurationYears);
    o.Whole(duration.AnswerKeyInPayments, l.PaymentCount);
    for (const loan::FieldState text : {loan::FieldCompany, loan::FieldBorrower, loan::FieldComment}) {
        const loan::LoanField& field = loan::FieldOf(text);
        o.Quoted(field.AnswerKey, (l.*field.Text).Str());
    }
    o.Whole("LoanMonth", l.LoanMonth);
    o.Whole("LoanDay", l.LoanDay);
    o.Whole("LoanYear", l.LoanYear);
    o.Whole("FirstPaymentMonth", l.FirstPaymentMonth);
    o.Whole("FirstPaymentDay", l.FirstPaymentDay);
    o.Whole("PaymentDay", l.PaymentDay);
    o.Whole("FirstPaymentYear", l.FirstPaymentYear);
    o.Quoted(CurrencyKey, l.CurrencySymbol.Str());
    o.Whole("DateFormat", l.DateFormat);
}

std::string DateText(const loan::LoanRecord& l, uint16_t month, uint16_t day, uint16_t year) {
    return calc::FormatDate(month, day, year, l.DateFormat, 0);
}

// The APR with costs with its three decimals, or "none" when the search has no answer.
std::string AprText(const calc::AprWithCostsResult& apr, const TextStyle& style) {
    return apr.Found ? style.Number(screen::RealToText(apr.AnnualRate, 1, 3)) + " %" : "none";
}
std::string AprJson(const calc::AprWithCostsResult& apr) {
    return apr.Found ? screen::RealToText(apr.AnnualRate, 1, 3) : "null";
}

std::string PlanText(const CalcResult& r, const TextStyle& style) {
    const loan::LoanRecord& l = r.Loan;
    const loan::ExtraPaymentPlan& plan = r.Plan;
    std::string text;
    if (!r.ExtraProblem.empty()) return "NO SOLUTION: " + r.ExtraProblem + "\n";
    if (!r.PlanSummary) return text;
    if (plan.ExtraCents > 0) {
        text += Line("Extra payment:", style.Amount(CentsText(plan.ExtraCents)) + " with payments " +
                                           std::to_string(plan.FromPayment) + " to " +
                                           (plan.ToPayment == 0 ? "the end" : std::to_string(plan.ToPayment)));
    }
    for (const loan::LumpSum& lump : plan.Lumps) {
        text += Line("Lump sum:", style.Amount(CentsText(lump.AmountCents)) + " with payment " +
                                      std::to_string(lump.PaymentNumber));
    }
    const calc::ExtraPlanSummary& s = *r.PlanSummary;
    text += Line("Paid off with:", "payment " + std::to_string(s.PayoffCount) + " (" +
                                       DateText(l, s.PayoffMonth, s.PayoffDay, s.PayoffYear) + ")");
    text += Line("Total interest:", style.Amount(CentsText(s.Planned.InterestCents)));
    text += Line("Interest saved:", style.Amount(CentsText(s.InterestSavedCents())));
    text += Line("Payments saved:", std::to_string(s.PaymentsSaved()));
    return text;
}

const char* RateChangeRuleWord(loan::RateChangeRule rule) {
    return rule == loan::RateChangeRule::KeepPayment ? "term" : "payment";
}

// --arm's value as an answer gives it back: "60,12,2.000,5.000", with ",3.500" for a floor.
std::string AdjustableText(const loan::AdjustableRateTerms& a) {
    std::string text = std::to_string(a.FixedPayments) + "," + std::to_string(a.AdjustEvery) + "," +
                       calc::RateThousandthsText(a.PeriodicCapThousandths) + "," +
                       calc::RateThousandthsText(a.LifetimeCapThousandths);
    return a.FloorThousandths == 0 ? text : text + "," + calc::RateThousandthsText(a.FloorThousandths);
}

// --holiday's values as an answer gives them back: "13-15 30-32".
std::string HolidaysText(const std::vector<loan::PaymentHoliday>& holidays, const char* between) {
    std::string text;
    for (const loan::PaymentHoliday& holiday : holidays) {
        if (!text.empty()) text += between;
        text += std::to_string(holiday.FromPayment) + "-" + std::to_string(holiday.ToPayment);
    }
    return text;
}

// What the terms that change the payment are, a line each.
std::string ChangingTermsText(const loan::RateChangePlan& c) {
    std::string text;
    if (c.Adjustable.InForce()) {
        const loan::AdjustableRateTerms& a = c.Adjustable;
        std::string terms = "fixed for " + screen::CountText(a.FixedPayments, "payment") + ", then every " +
                            screen::CountText(a.AdjustEvery, "payment") + " up to " +
                            calc::RateThousandthsText(a.PeriodicCapThousandths) + " points, at most " +
                            calc::RateThousandthsText(a.LifetimeCapThousandths) + " points above the start";
        if (a.FloorThousandths != 0) terms += ", at least " + calc::RateThousandthsText(a.FloorThousandths) + " %";
        text += Line("Adjustable rate:", terms + " (shown at the worst)");
    }
    if (c.InterestOnlyPayments > 0) {
        text += Line("Interest only:", "payments 1 to " + std::to_string(c.InterestOnlyPayments));
    }
    if (!c.Holidays.empty()) text += Line("Payment holidays:", "payments " + HolidaysText(c.Holidays, ", "));
    if (c.Recast) text += Line("After an extra:", "the payment is worked out again over the payments left");
    return text;
}

std::string RateChangesText(const CalcResult& r, const TextStyle& style) {
    if (!r.RateChanges.Varies()) return "";
    std::string text = ChangingTermsText(r.RateChanges);
    if (!r.ChangesProblem.empty()) return text + "NO SOLUTION: " + r.ChangesProblem + "\n";
    if (!r.ChangeSummary) return text;
    const calc::RateChangeSummary& s = *r.ChangeSummary;
    text += Line("Solved on:", r.RateChanges.Changes.empty() ? "the terms before any change of the payment"
                                                              : "the terms before the first rate change");
    loan::RateChangePlan others = r.RateChanges;
    others.Recast = false;
    if (others.Varies()) {
        text += Line(r.RateChanges.Changes.empty() ? "At a change:" : "At a rate change:", r.RateChanges.Rule == loan::RateChangeRule::KeepPayment
                                              ? "the payment is kept, the number of payments changes"
                                              : "the payment is worked out again over the payments left");
    }
    for (const calc::RateChangeSummary::Step& step : s.Steps) text += calc::RateChangeLine(step, style.Numbers) + "\n";
    text += Line("Highest payment:", style.Amount(CentsText(s.HighestPaymentCents, true)) +
                                         " from payment " + std::to_string(s.HighestPaymentFrom));
    // With a plan its summary says these.
    if (!r.PlanSummary) {
        text += Line("Paid off with:", "payment " + std::to_string(s.PayoffCount));
        text += Line("Total interest:", style.Amount(CentsText(s.TotalInterestCents)));
    }
    return text;
}

const char* PaymentChangeWord(calc::PaymentChange why) {
    switch (why) {
        case calc::PaymentChange::Adjustment: return "adjustment";
        case calc::PaymentChange::InterestOnlyEnd: return "interest-only end";
        case calc::PaymentChange::HolidayEnd: return "holiday end";
        case calc::PaymentChange::Recast: return "recast";
        default: return "rate change";
    }
}

void AddRateChangesJson(JsonObject& o, const CalcResult& r) {
    const loan::RateChangePlan& c = r.RateChanges;
    if (c.IsDefault()) return;
    o.Quoted(OnRateChangeKey, RateChangeRuleWord(c.Rule));
    if (!r.ChangesProblem.empty()) o.Quoted("ChangesProblem", r.ChangesProblem);
    // The changes as asked for, each with its payment when the schedule has them.
    if (!c.Changes.empty() || !c.Varies()) {
        std::string list = "[";
        for (size_t i = 0; i < c.Changes.size(); ++i) {
            const loan::RateChange& change = c.Changes[i];
            if (i > 0) list += ',';
            JsonObject item(list);
            item.Whole("From", change.FromPayment);
            item.Add("Rate", calc::RateThousandthsText(change.RateThousandths));
            if (r.ChangeSummary) {
                for (const calc::RateChangeSummary::Step& step : r.ChangeSummary->Steps) {
                    if (step.FromPayment == change.FromPayment) item.Add("Payment", CentsText(step.PaymentCents));
                }
            }
            item.Close();
        }
        list += ']';
        o.Add("RateChanges", list);
    }
    if (c.Adjustable.InForce()) o.Quoted(ArmKey, AdjustableText(c.Adjustable));
    if (c.InterestOnlyPayments > 0) o.Whole(InterestOnlyKey, c.InterestOnlyPayments);
    if (!c.Holidays.empty()) o.Quoted(HolidaysKey, HolidaysText(c.Holidays, " "));
    if (c.Recast) o.Add(RecastKey, "true");
    if (!r.ChangeSummary) return;
    const calc::RateChangeSummary& s = *r.ChangeSummary;
    // Every change of the payment the list does not name, and why.
    std::string list = "[";
    for (const calc::RateChangeSummary::Step& step : s.Steps) {
        if (step.Why == calc::PaymentChange::RateChange) continue;
        if (list.size() > 1) list += ',';
        JsonObject item(list);
        item.Whole("From", step.FromPayment);
        item.Add("Rate", calc::RateThousandthsText(step.RateThousandths));
        item.Add("Payment", CentsText(step.PaymentCents));
        item.Quoted("Why", PaymentChangeWord(step.Why));
        item.Close();
    }
    list += ']';
    if (list.size() > 2) o.Add("PaymentChanges", list);
    o.Add("HighestPayment", CentsText(s.HighestPaymentCents));
    o.Whole("HighestPaymentFrom", s.HighestPaymentFrom);
    if (!r.PlanSummary) {
        o.Add("TotalInterest", CentsText(s.TotalInterestCents));
        o.Whole("PayoffPaymentNumber", s.PayoffCount);
    }
}

void AddBiweeklyJson(JsonObject& o, const CalcResult& r) {
    if (!r.AcceleratedBiweekly) return;
    o.Add(AcceleratedBiweeklyKey, "true");
    if (!r.Biweekly) return;
    const calc::BiweeklySummary& b = *r.Biweekly;
    std::string figures;
    JsonObject item(figures);
    item.Add("Payment", CentsText(b.PaymentCents));
    item.Whole("Payments", b.PayoffCount);
    item.Quoted("PayoffDate", IsoDate(b.PayoffYear, b.PayoffMonth, b.PayoffDay));
    item.Add("TotalInterest", CentsText(b.TotalInterestCents));
    item.Whole("MonthlyPayments", b.MonthlyCount);
    item.Add("MonthlyInterest", CentsText(b.MonthlyInterestCents));
    item.Add("InterestSaved", CentsText(b.InterestSavedCents()));
    item.Close();
    o.Add("Biweekly", figures);
}

std::string BiweeklyText(const CalcResult& r, const TextStyle& style) {
    if (!r.Biweekly) return "";
    const calc::BiweeklySummary& b = *r.Biweekly;
    auto money = [&](int64_t cents) { return style.Amount(CentsText(cents, true)); };
    std::string text = Line("Biweekly payment:", money(b.PaymentCents) + " every two weeks (accelerated)");
    text += Line("Paid off with:", "payment " + std::to_string(b.PayoffCount) + " (" +
                                       DateText(r.Loan, b.PayoffMonth, b.PayoffDay, b.PayoffYear) + ")");
    text += Line("Total interest:", money(b.TotalInterestCents));
    text += Line("Interest saved:", money(b.InterestSavedCents()) + " against the monthly loan's" +
                                        AfterWord(style, CentsText(b.MonthlyInterestCents, true)) + " over " +
                                        screen::CountText(b.MonthlyCount, "payment"));
    return text;
}

// The name of a payment schedule without its padding.
std::string ScheduleText(uint8_t perYear) {
    const std::string name = loan::ScheduleName(perYear);
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

// A cell of the comparison, 16 columns wide at least, counted in characters (a currency may be
// a character of several bytes).
std::string Column(const std::string& text) {
    const size_t width = size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    return text + std::string(std::max<size_t>(16 - std::min<size_t>(width, 15), 1), ' ');
}

std::string ComparisonText(const CalcResult::Comparison& c, const loan::LoanRecord& l, const TextStyle& style) {
    const calc::LoanFigures &a = c.This, &b = c.Other;
    auto row = [](const char* label, const std::string& x, const std::string& y, const std::string& d) {
        std::string line = Line(label, Column(x) + Column(y) + d);
        line.pop_back();   // the line end, put back after the trailing blanks are gone
        return line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    };
    auto money = [&](int64_t cents) { return style.Amount(CentsText(cents)); };
    auto date = [&](const calc::LoanFigures& f) { return DateText(l, f.PayoffMonth, f.PayoffDay, f.PayoffYear); };
    std::string text = "\nCompared with " + c.File + ":\n";
    text += row("", "this loan", "the other", "difference");
    // Payments of loans paid at other frequencies are not set against each other.
    const bool sameSchedule = a.PaymentsPerYear == b.PaymentsPerYear;
    if (!sameSchedule) text += row("Schedule:", ScheduleText(a.PaymentsPerYear), ScheduleText(b.PaymentsPerYear), "");
    text += row("Payment:", money(a.PaymentCents), money(b.PaymentCents),
                sameSchedule ? money(b.PaymentCents - a.PaymentCents) : "");
    text += row("Payments:", std::to_string(a.PaymentCount), std::to_string(b.PaymentCount),
                std::to_string(b.PaymentCount - a.PaymentCount));
    text += row("Paid off:", date(a), date(b), "");
    text += row("Total paid:", money(a.TotalPaidCents), money(b.TotalPaidCents),
                money(b.TotalPaidCents - a.TotalPaidCents));
    text += row("Total interest:", money(a.TotalInterestCents), money(b.TotalInterestCents),
                money(b.TotalInterestCents - a.TotalInterestCents));
    std::string aprDifference;
    if (a.Apr.Found && b.Apr.Found) {
        aprDifference = style.Number(screen::RealToText(
                            calc::ToReal6(calc::ToExtended(b.Apr.AnnualRate) - calc::ToExtended(a.Apr.AnnualRate)), 1, 3)) +
                        " %";
    }
    text += row("APR with costs:", AprText(a.Apr, style), AprText(b.Apr, style), aprDifference);
    const calc::BreakEven& e = c.Even;
    text += "Refinanced after payment " + std::to_string(c.RefinanceAt) + ": balance" +
            AfterWord(style, CentsText(e.BalanceCents)) + ", payment" +
            AfterWord(style, CentsText(e.NewPaymentCents)) + ", costs" + AfterWord(style, CentsText(e.CostsCents)) +
            ", ";
    text += e.Month > 0 ? "break-even after month " + std::to_string(e.Month) + " (" +
                              calc::FormatMonth(e.CalendarMonth, e.CalendarYear, l.DateFormat) + ")\n"
                        : "break-even never\n";
    return text;
}

std::string FiguresJson(const calc::LoanFigures& f) {
    std::string text;
    JsonObject o(text);
    o.Add("Payment", CentsText(f.PaymentCents));
    o.Whole("PaymentCount", f.PaymentCount);
    o.Quoted("PayoffDate", IsoDate(f.PayoffYear, f.PayoffMonth, f.PayoffDay));
    o.Add("TotalPaid", CentsText(f.TotalPaidCents));
    o.Add("TotalInterest", CentsText(f.TotalInterestCents));
    o.Add("AprWithCosts", AprJson(f.Apr));
    o.Close();
    return text;
}

std::string ComparisonJson(const CalcResult::Comparison& c) {
    std::string text;
    JsonObject o(text);
    o.Quoted("File", c.File);
    o.Add("This", FiguresJson(c.This));
    o.Add("Other", FiguresJson(c.Other));
    o.Whole("RefinanceAfterPayment", c.RefinanceAt);
    o.Add("RefinancedBalance", CentsText(c.Even.BalanceCents));
    o.Add("RefinancePayment", CentsText(c.Even.NewPaymentCents));
    o.Add("RefinanceCosts", CentsText(c.Even.CostsCents));
    o.Add("BreakEvenMonth", c.Even.Month > 0 ? std::to_string(c.Even.Month) : "null");
    if (c.Even.Month > 0) {
        o.Quoted("BreakEvenCalendarMonth", IsoDate(c.Even.CalendarYear, c.Even.CalendarMonth, 1).substr(0, 7));
    } else {
        o.Add("BreakEvenCalendarMonth", "null");
    }
    o.Close();
    return text;
}

KESTRYN_STRING_INSERT_WARNING_OFF
// The plan and the target of a solved extra, so that the answer sent back is the same request.
void AddPlanKeys(JsonObject& o, const CalcResult& r) {
    if (r.SolvedExtra) o.Whole("TargetPayments", r.TargetPayments);
    const loan::ExtraPaymentPlan& plan = r.Plan;
    if (plan.IsDefault()) return;
    if (!r.PlanSummary) o.Add(ExtraKey, CentsText(plan.ExtraCents));
    o.Whole(ExtraFromKey, plan.FromPayment);
    o.Whole("ExtraToPayment", plan.ToPayment);
    if (plan.Lumps.empty()) return;
    std::string lumps;
    for (const loan::LumpSum& lump : plan.Lumps) {
        lumps += (lumps.empty() ? "" : " ") + CentsText(lump.AmountCents) + "@" + std::to_string(lump.PaymentNumber);
    }
    o.Quoted("LumpSums", lumps);
}
KESTRYN_STRING_INSERT_WARNING_ON

void AddPlanJson(JsonObject& o, const CalcResult& r) {
    if (!r.ExtraProblem.empty()) o.Quoted("ExtraProblem", r.ExtraProblem);
    if (r.PlanSummary) {
        const calc::ExtraPlanSummary& s = *r.PlanSummary;
        o.Add(ExtraKey, CentsText(r.Plan.ExtraCents));
        o.Whole("PayoffPaymentNumber", s.PayoffCount);
        o.Add("TotalInterest", CentsText(s.Planned.InterestCents));
        o.Add("InterestSaved", CentsText(s.InterestSavedCents()));
        o.Whole("PaymentsSaved", s.PaymentsSaved());
    }
    if (r.AprWithCosts) o.Add("AprWithCosts", AprJson(*r.AprWithCosts));
    if (r.Compared) o.Add("Comparison", ComparisonJson(*r.Compared));
    AddPlanKeys(o, r);
}

// The conventions that are not at their defaults, and what they make of the first payment.
void AddConventions(JsonObject& o, const CalcResult& r) {
    const loan::PaymentConventions& c = r.Conventions;
    if (c.Due != loan::PaymentTiming::EndOfPeriod) o.Quoted(DueKey, "start");
    if (c.CompoundingPerYear != 0) o.Whole(CompoundingKey, c.CompoundingPerYear);
    if (c.OddPeriod != loan::OddPeriodTreatment::None) {
        o.Quoted(OddPeriodKey, c.OddPeriod == loan::OddPeriodTreatment::Capitalised ? "capitalise" : "add");
        o.Number("OddPeriodInterest", calc::ToReal6(calc::OddInterestOf(r.Loan, c, calc::ToExtended(r.Loan.PeriodicRate))));
    }
    if (c.DayCount != loan::DayCountBasis::Actual365) o.Quoted(DayCountKey, calc::DayCountName(c.DayCount));
}

// A disclosed figure with a fixed number of decimals; never "-0.00".
std::string Fixed(long double value, int decimals) { return screen::FixedText(value, decimals); }

std::string SummaryJson(const std::vector<calc::PaymentStream>& summary) {
    std::string out = "[";
    for (const calc::PaymentStream& run : summary) {
        if (out.size() > 1) out += ',';
        out += "{\"Count\":" + std::to_string(run.Count) + ",\"Amount\":" + Fixed(run.Amount, 2) + ",\"First\":\"" +
               calc::IsoDate(run.First) + "\",\"Every\":\"" + calc::IntervalText(run.Every) + "\"}";
    }
    return out + "]";
}

void AddDisclosureJson(JsonObject& o, const CalcResult& r) {
    if (!r.Disclosure) return;
    const calc::Disclosure& d = *r.Disclosure;
    if (!d.Ok) {
        o.Quoted("DisclosureProblem", d.Problem);
        return;
    }
    o.Add("AmountFinancedDisclosed", Fixed(d.AmountFinanced, 2));
    o.Add("FinanceCharge", Fixed(d.FinanceCharge, 2));
    o.Add("TotalOfPayments", Fixed(d.TotalOfPayments, 2));
    o.Add("AprUs", Fixed(d.Apr.AprUs, 4));
    o.Add("AprEu", Fixed(d.Apr.AprEu, 4));
    o.Add("PaymentSummary", SummaryJson(d.Summary));
    if (r.AprCheck) {
        o.Add("AprWithinTolerance", r.AprCheck->Within ? "true" : "false");
        o.Add("AprDifference", Fixed(r.AprCheck->Difference, 4));
    }
}

std::string DisclosureText(const CalcResult& r, const TextStyle& style, uint16_t dateFormat) {
    if (!r.Disclosure) return "";
    const calc::Disclosure& d = *r.Disclosure;
    if (!d.Ok) return "NO DISCLOSURE: " + d.Problem + "\n";
    std::string text = Line("Financed (disclosed):", style.Amount(Fixed(d.AmountFinanced, 2)));
    text += Line("Finance charge:", style.Amount(Fixed(d.FinanceCharge, 2)));
    text += Line("Total of payments:", style.Amount(Fixed(d.TotalOfPayments, 2)));
    text += Line("APR (US actuarial):",
                 style.Number(Fixed(d.Apr.AprUs, 2)) + " % (" + style.Number(Fixed(d.Apr.AprUs, 4)) + ")");
    text += Line("APRC (EU):", style.Number(Fixed(d.Apr.AprEu, 1)) + " % (" + style.Number(Fixed(d.Apr.AprEu, 4)) + ")");
    text += Line("Payment schedule:", calc::PaymentSummaryText(d.Summary, dateFormat, style.Currency, style.Numbers));
    if (r.AprCheck) {
        const calc::AprToleranceCheck& c = *r.AprCheck;
        text += Line("Stated APR:", std::string(c.Within ? "within" : "outside") + " the tolerance of " +
                                        style.Number(Fixed(c.Tolerance, 3)) + " point (differs by " +
                                        style.Number(Fixed(c.Difference, 4)) + ")");
    }
    return text;
}

// The home costs' monthly figures, when the loan has home costs, and the affordability answer.
void AddHomeJson(JsonObject& o, const CalcResult& r) {
    if (r.Affordable) {
        o.Add("MaxPrincipal", CentsText(r.Affordable->MaxPrincipalCents));
        o.Add("MaxPrice", CentsText(r.Affordable->MaxPriceCents));
        o.Quoted("BindingLimit", calc::BindingLimitName(r.Affordable->Binding));
    }
    if (!r.HomeFigures) return;
    const calc::HomeCostFigures& f = *r.HomeFigures;
    o.Add("Escrow", CentsText(f.EscrowCents));
    o.Add("MortgageInsurance", CentsText(f.InsuranceCents));
    o.Whole("MortgageInsuranceEndsAfter", f.InsuranceEndsAfter);
    if (f.InsuranceEndsAfter > 0) {
        o.Quoted("MortgageInsuranceEndDate", IsoDate(f.EndYear, f.EndMonth, f.EndDay));
    } else {
        o.Add("MortgageInsuranceEndDate", "null");
    }
    o.Add("MortgageInsuranceTotal", CentsText(f.InsuranceTotalCents));
    o.Add("TotalMonthlyPayment", CentsText(f.TotalCents));
}

std::string HomeText(const CalcResult& r, const TextStyle& style) {
    std::string text;
    auto money = [&](int64_t cents) { return style.Amount(CentsText(cents)); };
    if (r.Affordable) {
        text += Line("Largest principal:", money(r.Affordable->MaxPrincipalCents));
        text += Line("Highest price:", money(r.Affordable->MaxPriceCents));
        text += Line("Binding limit:", calc::BindingLimitName(r.Affordable->Binding));
    }
    if (!r.HomeFigures) return text;
    const calc::HomeCostFigures& f = *r.HomeFigures;
    text += Line("Escrow:", money(f.EscrowCents) + " a month (tax and insurance)");
    if (f.DuesCents != 0) text += Line("Association dues:", money(f.DuesCents));
    if (f.InsuranceEndsAfter > 0) {
        text += Line("Mortgage insurance:", money(f.InsuranceCents) + " to payment " +
                                                std::to_string(f.InsuranceEndsAfter) + " (" +
                                                DateText(r.Loan, f.EndMonth, f.EndDay, f.EndYear) + "); in all" +
                                                AfterWord(style, CentsText(f.InsuranceTotalCents)));
    }
    text += Line("Total payment:", money(f.TotalCents) + " a month");
    return text;
}

}  // namespace

std::string ResultText(const CalcResult& r) {
    if (r.StreamOnly) return Line("Solved for:", "apr-stream") + DisclosureText(r, {{}, r.Numbers}, 0);
    const loan::LoanRecord& l = r.Loan;
    const TextStyle style{ShownCurrency(l, r.Currency), r.Numbers};
    std::string text = Line("Solved for:", r.SolvedExtra ? "extra" : WordOfComputedField(r.ComputedField));
    text += Line("Loan principal:", style.Amount(Money(l.LoanPrincipal, 2)));
    text += Line("Additional costs:", style.Amount(Money(l.AdditionalCosts, 2)));
    text += Line("Points:",
                 style.Number(Money(l.LoanPoints, l.PointsDecimals)) + " % =" + AfterWord(style, Money(l.PointsAmount, 2)));
    text += Line("Amount financed:", style.Amount(Money(l.AmountFinanced, 2)));
    text += Line("Deferred principal:", style.Amount(Money(l.DeferredPrincipal, 2)));
    text += Line("Annual rate:", style.Number(Money(l.AnnualRate, l.RateDecimals)) + " %");
    text += Line("Schedule:", ScheduleText(l.PaymentsPerYear));
    text += Line("Payments:", PaymentsText(l.PaymentCount, l.PaymentsPerYear));
    text += Line("Payment:", style.Amount(Money(l.Payment, 2)));
    text += Line("Deferred interest:", style.Amount(Money(l.DeferredInterest, 2)));
    text += Line("Loan date:", DateText(l, l.LoanMonth, l.LoanDay, l.LoanYear));
    text += Line("First payment:", DateText(l, l.FirstPaymentMonth, l.FirstPaymentDay, l.FirstPaymentYear));
    std::string conventions = calc::ConventionsText(r.Conventions);
    if (!conventions.empty()) text += Line("Conventions:", conventions);
    if (r.Conventions.OddPeriod != loan::OddPeriodTreatment::None) {
        calc::Extended odd = calc::OddInterestOf(l, r.Conventions, calc::ToExtended(l.PeriodicRate));
        text += Line("Odd-period interest:", style.Amount(Money(calc::ToReal6(odd), 2)));
    }
    if (r.ComputedField == loan::CfBalance) {
        text += Line(("Balance after #" + std::to_string(r.BalancePaymentNumber) + ":").c_str(),
                     style.Amount(Money(r.BalanceAtPayment, 2)));
    }
    if (r.AprWithCosts) text += Line("APR with costs:", AprText(*r.AprWithCosts, style));
    if (r.NoSolution != 0) text += "NO SOLUTION: " + Cp437ToUtf8(r.HintText) + "\n";
    text += PlanText(r, style);
    text += HomeText(r, style);
    text += RateChangesText(r, style);
    text += BiweeklyText(r, style);
    if (r.Compared) text += ComparisonText(*r.Compared, l, style);
    text += DisclosureText(r, style, l.DateFormat);
    return text;
}

void ResultJson(const CalcResult& r, std::string_view id, std::string& out) {
    JsonObject o(out);
    if (!id.empty()) o.Add("id", id);
    if (r.StreamOnly) {
        o.Quoted("Solved", "apr-stream");
        AddDisclosureJson(o, r);
        o.Close();
        return;
    }
    o.Whole("ComputedField", r.ComputedField);
    AddAmounts(o, r.Loan);
    AddScheduleAndTexts(o, r.Loan);
    o.Whole("DurationInPayments", r.DurationInPayments);
    o.Whole(loan::FieldOf(loan::FieldBalanceNumber).AnswerKey, r.BalancePaymentNumber);
    o.Number("BalanceAtPayment", r.BalanceAtPayment);
    o.Whole("NoSolution", r.NoSolution);
    o.Quoted("HintText", r.HintText);
    AddPlanJson(o, r);
    AddConventions(o, r);
    AddDisclosureJson(o, r);
    AddHomeJson(o, r);
    AddRateChangesJson(o, r);
    AddBiweeklyJson(o, r);
    o.Close();
}

void ErrorJson(std::string_view problem, std::string_view id, std::string& out) {
    JsonObject o(out);
    if (!id.empty()) o.Add("id", id);
    o.Quoted("error", problem);
    o.Close();
}

std::string WriteScheduleCsv(const CalcResult& result, std::FILE* out) {
    calc::Schedule schedule;
    calc::BuildScheduleWithExtras(result.Loan, result.Conventions, result.RateChanges, result.Plan, schedule);
    const bool home = result.HomeFigures && result.Home.HasMonthlyCosts();
    std::fputs(loan::ScheduleCsvText(result.Loan, result.Plan, result.RateChanges, schedule,
                                     home ? &*result.HomeFigures : nullptr, result.Numbers)
                   .c_str(),
               out);
    return calc::ScheduleStopText(schedule.Stopped, schedule.StoppedAt);
}

std::string WriteScheduleJson(const CalcResult& result, std::FILE* out) {
    const loan::ExtraPaymentPlan& plan = result.Plan;
    const bool extras = plan.PaysExtra();
    const bool rates = result.RateChanges.RateVaries();
    calc::ScheduleCursor cursor;
    calc::StartSchedule(result.Loan, result.Conventions, result.RateChanges, cursor);
    std::fputs("{\"Rows\":[", out);
    calc::ScheduleRow row;
    bool first = true;
    while (calc::NextScheduleRow(cursor, row, calc::PlannedExtraCents(plan, cursor.Next))) {
        std::string text = first ? "" : ",";
        JsonObject o(text);
        o.Whole("Number", row.Number);
        o.Quoted("Date", IsoDate(row.Year, row.Month, row.Day));
        if (rates) o.Add("Rate", calc::RateThousandthsText(row.RateThousandths));
        o.Add("Payment", CentsText(row.PaymentCents));
        if (extras) o.Add("Extra", CentsText(row.ExtraCents));
        o.Add("Interest", CentsText(row.InterestCents));
        o.Add("Principal", CentsText(row.PrincipalCents));
        o.Add("Balance", CentsText(row.BalanceCents));
        o.Close();
        std::fputs(text.c_str(), out);
        first = false;
    }
    const std::string stop = calc::ScheduleStopText(cursor.Stopped, cursor.Next);
    if (!stop.empty()) {
        std::string text = "],\"Stopped\":";
        AppendQuoted(text, stop);
        text += "}\n";
        std::fputs(text.c_str(), out);
        return stop;
    }
    std::string tail = "],\"Totals\":";
    JsonObject totals(tail);
    totals.Add("Payments", CentsText(cursor.Totals.PaymentCents));
    if (extras) totals.Add("Extra", CentsText(cursor.Totals.ExtraCents));
    totals.Add("Interest", CentsText(cursor.Totals.InterestCents));
    totals.Add("Principal", CentsText(cursor.Totals.PrincipalCents));
    totals.Add("Balloon", CentsText(cursor.DeferredCents));
    totals.Close();
    tail += "}\n";
    std::fputs(tail.c_str(), out);
    return "";
}

}  // namespace kestryn::cli
