#include "cli/calc_options.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "base/loan_extension.h"
#include "base/loan_fields.h"
#include "base/string_warnings.h"
#include "cli/currency_option.h"
#include "cli/json_text.h"
#include "cli/option_values.h"
#include "loan/loan_codes.h"

namespace kestryn::cli {

namespace {

std::string SetPerYear(CalcRequest& r, std::string_view text, std::string_view) {
    std::optional<int> value;
    if (!ParseCount(text, 1, value, "per-year").empty() || !loan::IsScheduleCode(*value)) {
        return "--per-year takes 1, 2, 4, 12, 24, 26 or 52";
    }
    r.PerYear = value;
    return "";
}

constexpr WordValue<calc::PaymentTiming> DueWords[] = {{"end", calc::PaymentTiming::EndOfPeriod},
                                                       {"start", calc::PaymentTiming::StartOfPeriod}};
constexpr WordValue<calc::OddPeriodTreatment> OddPeriodWords[] = {
    {"none", calc::OddPeriodTreatment::None},
    {"add", calc::OddPeriodTreatment::AddedToFirstPayment},
    {"capitalise", calc::OddPeriodTreatment::Capitalised}};
constexpr WordValue<calc::DayCountBasis> DayCountWords[] = {{"actual", calc::DayCountBasis::Actual365},
                                                            {"30/360", calc::DayCountBasis::Thirty360},
                                                            {"30E/360", calc::DayCountBasis::Thirty360European}};

std::string SetCompounding(CalcRequest& r, std::string_view text, std::string_view) {
    if (text == "payments") {
        r.Compounding = 0;
        return "";
    }
    std::optional<int> value;
    if (!ParseCount(text, 1, value, "compounding").empty() || !loan::IsScheduleCode(*value)) {
        return "--compounding takes 1, 2, 4, 12, 24, 26, 52 or payments";
    }
    r.Compounding = value;
    return "";
}

// VALUE@K: the text before the @ and the payment number K, from 1; false for any other text.
bool SplitAtPayment(std::string_view text, std::string_view name, std::string_view& value, std::optional<int>& number) {
    const size_t at = text.find('@');
    if (at == std::string_view::npos) return false;
    value = text.substr(0, at);
    return ParseCount(text.substr(at + 1), 1, number, name).empty();
}

// --lump X@K: an amount with the payment it is paid with.
std::string SetLump(CalcRequest& r, std::string_view text, std::string_view name) {
    std::string_view amountText;
    std::optional<int> number;
    std::optional<calc::Extended> amount;
    if (!SplitAtPayment(text, name, amountText, number) ||
        !ParseAmount(amountText, LargestPrincipal, amount, name).empty() || *amount < 0.005L) {
        return "--lump needs an amount and a payment number, as 5000@12";
    }
    if (HasSubCents(amountText)) return SubCentsProblem(name, amountText);
    if (r.Lumps.size() >= loan::MaxLumpSums) return "at most 100 lump sums";
    r.Lumps.emplace_back(*amount, *number);
    return "";
}

constexpr AmountLimit LargestInsuranceRate{10.0L, "10"};
constexpr AmountLimit LargestShare{100.0L, "100"};

// --down-payment X or P%: an amount in whole cents, or a percentage of the home's value.
std::string SetDownPayment(CalcRequest& r, std::string_view value, std::string_view name) {
    r.DownInPercent = !value.empty() && value.back() == '%';
    if (!r.DownInPercent) {
        if (HasSubCents(value)) return SubCentsProblem(name, value);
        return ParseAmount(value, LargestPrincipal, r.DownPayment, name);
    }
    int32_t milli = 0;
    std::string problem = ParseMilli(value.substr(0, value.size() - 1), LargestShare, milli, name);
    if (problem.empty()) r.DownPayment = calc::Extended(milli);
    return problem;
}

std::string SetInsuranceRate(CalcRequest& r, std::string_view value, std::string_view name) {
    int32_t milli = 0;
    std::string problem = ParseMilli(value, LargestInsuranceRate, milli, name);
    if (problem.empty()) r.MortgageInsuranceMilli = milli;
    return problem;
}

// --mi-ends auto78, request80, N payments or life.
std::string SetInsuranceEnds(CalcRequest& r, std::string_view value, std::string_view) {
    constexpr WordValue<loan::MortgageInsuranceEnd> Words[] = {{"auto78", loan::MortgageInsuranceEnd::Automatic78},
                                                               {"request80", loan::MortgageInsuranceEnd::Requested80},
                                                               {"life", loan::MortgageInsuranceEnd::Life}};
    r.InsurancePayments = 0;
    if (const loan::MortgageInsuranceEnd* end = FindWord(value, Words)) {
        r.InsuranceEnds = *end;
        return "";
    }
    std::optional<int> count;
    if (!ParseCount(value, 1, count, "mi-ends").empty()) {
        return "--mi-ends takes auto78, request80, life or a number of payments from 1 to " +
               std::to_string(LargestCount);
    }
    r.InsuranceEnds = loan::MortgageInsuranceEnd::AfterPayments;
    r.InsurancePayments = *count;
    return "";
}

// --ratios H/T: the housing and the total ratio in percent.
std::string SetRatios(CalcRequest& r, std::string_view value, std::string_view name) {
    const size_t slash = value.find('/');
    std::pair<int32_t, int32_t> ratios;
    constexpr AmountLimit LargestRatio{100.0L, "100"};
    if (slash == std::string_view::npos ||
        !ParseMilli(value.substr(0, slash), LargestRatio, ratios.first, name).empty() ||
        !ParseMilli(value.substr(slash + 1), LargestRatio, ratios.second, name).empty() || ratios.first == 0 ||
        ratios.second == 0) {
        return "--ratios takes the housing and the total ratio in percent, above 0 and at most 100, as 28/36";
    }
    r.RatiosMilli = ratios;
    return "";
}

// --rate-change R@K: the annual rate from payment K on.
std::string SetRateChange(CalcRequest& r, std::string_view text, std::string_view name) {
    std::string_view rate;
    std::optional<int> number;
    if (!SplitAtPayment(text, name, rate, number)) return "--rate-change needs a rate and a payment number, as 7.25@61";
    int32_t milli = 0;
    std::string problem = ParseMilli(rate, LargestRate, milli, name);
    if (!problem.empty()) return problem;
    if (r.RateChanges.size() >= loan::MaxRateChanges) return "at most 100 rate changes";
    r.RateChanges.push_back({*number, uint32_t(milli)});
    return "";
}

// A number format by the way it writes 1234.56: --number-format 1.234,56.
KESTRYN_STRING_INSERT_WARNING_OFF
std::string SetNumberFormat(CalcRequest& r, std::string_view value, std::string_view name) {
    base::NumberFormat format{};
    if (base::NumberFormatNamed(value, format)) {
        r.Numbers = format;
        return "";
    }
    std::string message = std::string("--").append(name).append(" takes ");
    for (size_t i = 0; i < std::size(base::NumberFormats); ++i) {
        if (i > 0) message += i + 1 < std::size(base::NumberFormats) ? ", " : " or ";
        const std::string_view shown = base::NumberFormatName(base::NumberFormats[i]);
        message += shown.find(' ') == std::string_view::npos ? std::string(shown) : "\"" + std::string(shown) + "\"";
    }
    return message + " (how it writes 1234.56)";
}
KESTRYN_STRING_INSERT_WARNING_ON

// --arm FIXED,EVERY,PERIODIC_CAP,LIFETIME_CAP[,FLOOR]: payments, payments, points, points, %.
std::string SetAdjustable(CalcRequest& r, std::string_view text, std::string_view name) {
    const std::string form =
        "--arm takes FIXED,EVERY,PERIODIC_CAP,LIFETIME_CAP[,FLOOR] (payments, payments, points, points, %), as "
        "60,12,2,5";
    std::vector<std::string_view> parts;
    for (size_t at = 0;;) {
        const size_t comma = std::min(text.find(',', at), text.size());
        parts.push_back(text.substr(at, comma - at));
        if (comma == text.size()) break;
        at = comma + 1;
    }
    if (parts.size() != 4 && parts.size() != 5) return form;
    std::optional<int> fixed, every;
    int32_t caps[3] = {0, 0, 0};
    std::string problem = ParseCount(parts[0], 1, fixed, name);
    if (problem.empty()) problem = ParseCount(parts[1], 1, every, name);
    for (size_t i = 2; i < parts.size() && problem.empty(); ++i) problem = ParseMilli(parts[i], LargestRate, caps[i - 2], name);
    if (!problem.empty()) return form;
    loan::AdjustableRateTerms terms{*fixed, *every, uint32_t(caps[0]), uint32_t(caps[1]), uint32_t(caps[2])};
    problem = loan::AdjustableRateProblem(terms);
    if (!problem.empty()) return "--arm: " + problem;
    r.Adjustable = terms;
    return "";
}

// --holiday K-M: payments K to M skipped; an answer's "Holidays" gives several, blank between.
std::string SetHolidays(CalcRequest& r, std::string_view text, std::string_view name) {
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view holiday = text.substr(at, end - at);
        at = end + 1;
        if (holiday.empty()) continue;
        const size_t dash = holiday.find('-');
        std::optional<int> from, to;
        if (dash == std::string_view::npos || !ParseCount(holiday.substr(0, dash), 1, from, name).empty() ||
            !ParseCount(holiday.substr(dash + 1), 1, to, name).empty()) {
            return "--holiday takes the first and the last payment skipped, as 13-15";
        }
        if (r.Holidays.size() >= loan::MaxHolidays) return "at most 100 payment holidays";
        r.Holidays.push_back({*from, *to});
    }
    return "";
}

constexpr WordValue<ScheduleFormat> ScheduleWords[] = {{"csv", ScheduleFormat::Csv}, {"json", ScheduleFormat::Json}};
constexpr WordValue<bool> ReportWords[] = {{"html", true}};
constexpr WordValue<loan::RateChangeRule> RateChangeRuleWords[] = {{"payment", loan::RateChangeRule::NewPayment},
                                                                   {"term", loan::RateChangeRule::KeepPayment}};

// What --solve takes.
constexpr std::string_view SolveKinds = "payment, principal, payments, apr, deferred, balance, extra or apr-stream";

std::string SetSolve(CalcRequest& r, std::string_view value, std::string_view) {
    // The extra is solved on the loan's payment, which is solved first.
    r.SolveExtra = value == "extra";
    r.SolveStream = value == "apr-stream";
    r.ComputedField = r.SolveExtra ? uint8_t(loan::CfPayment) : ComputedFieldOfWord(value);
    return r.ComputedField || r.SolveStream ? "" : std::string("--solve takes ").append(SolveKinds);
}

constexpr const char* StreamForm = "--stream needs AMOUNTxCOUNT@YYYY-MM-DD/INTERVAL, as 230x24@1978-02-10/month";

// One stream written AMOUNTxCOUNT@YYYY-MM-DD/INTERVAL.
std::string ParseStreamText(std::string_view text, calc::PaymentStream& stream) {
    const size_t times = text.find('x'), at = text.find('@'), slash = text.find('/');
    if (times == std::string_view::npos || at == std::string_view::npos || slash == std::string_view::npos ||
        !(times < at && at < slash)) {
        return StreamForm;
    }
    std::optional<calc::Extended> amount;
    std::optional<int> count;
    std::optional<CalendarDate> first;
    std::string problem = ParseAmount(text.substr(0, times), LargestAmount, amount, "stream");
    if (problem.empty()) problem = ParseCount(text.substr(times + 1, at - times - 1), 1, count, "stream");
    if (problem.empty()) problem = ParseDate(text.substr(at + 1, slash - at - 1), first, "stream");
    if (!problem.empty()) return problem + "; the form is AMOUNTxCOUNT@YYYY-MM-DD/INTERVAL";
    std::string error;
    if (!calc::ParseInterval(text.substr(slash + 1), stream.Every, error)) return "--stream: " + error;
    stream.Amount = *amount;
    stream.Count = *count;
    stream.First = *first;
    return "";
}

// A batch line's streams: an array of {"amount":A,"count":N,"first":"YYYY-MM-DD","every":"month"}.
std::string ParseStreamArray(std::string_view text, std::vector<calc::PaymentStream>& streams) {
    std::vector<std::string_view> objects;
    std::string error;
    if (!SplitArrayOfObjects(text, objects, error)) return "\"stream\" " + error;
    for (std::string_view object : objects) {
        std::vector<JsonMember> members;
        if (!ParseFlatObject(object, members, error)) return "\"stream\": " + error;
        std::string amount, count, first, every;
        for (const JsonMember& member : members) {
            std::string* part = member.Key == "amount"  ? &amount
                                : member.Key == "count" ? &count
                                : member.Key == "first" ? &first
                                : member.Key == "every" ? &every
                                                        : nullptr;
            if (!part) return "\"stream\" takes amount, count, first and every, not \"" + ShortInput(member.Key) + "\"";
            *part = std::string(member.Value);
        }
        if (amount.empty() || count.empty() || first.empty() || every.empty())
            return "\"stream\" needs amount, count, first and every in each object";
        calc::PaymentStream stream;
        std::string problem = ParseStreamText(amount + "x" + count + "@" + first + "/" + every, stream);
        if (!problem.empty()) return problem;
        streams.push_back(stream);
    }
    return "";
}

std::string SetStream(CalcRequest& r, std::string_view value, std::string_view) {
    if (!value.empty() && value.front() == '[') return ParseStreamArray(value, r.Streams);
    calc::PaymentStream stream;
    std::string problem = ParseStreamText(value, stream);
    if (problem.empty()) r.Streams.push_back(stream);
    return problem;
}

std::string SetCurrency(CalcRequest& r, std::string_view value, std::string_view) {
    if (value.size() > 2) return "--currency takes at most 2 characters";
    r.Currency = std::string(value);
    return "";
}

// The command line's currency: any characters a terminal shows, up to 4 of them, kept as typed;
// the record gets its own 2 bytes when code page 437 has them.
std::string SetCurrencyText(CalcRequest& r, std::string_view utf8, std::string_view) {
    const std::string problem = CurrencyTextProblem(utf8);
    if (!problem.empty()) return "--currency " + ShortInput(utf8) + ": " + problem;
    r.CurrencyText = std::string(utf8);
    std::string cp437;
    if (Utf8ToCp437(utf8, cp437) && cp437.size() <= 2) r.Currency = cp437;
    return "";
}

template <const AmountLimit& Largest, std::optional<calc::Extended> CalcRequest::*Field>
std::string SetAmount(CalcRequest& r, std::string_view value, std::string_view name) {
    return ParseAmount(value, Largest, r.*Field, name);
}
template <int Smallest, std::optional<int> CalcRequest::*Field>
std::string SetCount(CalcRequest& r, std::string_view value, std::string_view name) {
    return ParseCount(value, Smallest, r.*Field, name);
}
template <std::optional<CalendarDate> CalcRequest::*Field>
std::string SetDate(CalcRequest& r, std::string_view value, std::string_view name) {
    return ParseDate(value, r.*Field, name);
}
// A file name, which must not be empty.
template <std::string CalcRequest::*Field>
std::string SetPath(CalcRequest& r, std::string_view value, std::string_view name) {
    r.*Field = std::string(value);
    return value.empty() ? "--" + std::string(name) + " needs a file name" : "";
}
// true or false in a --batch line; on the command line the option alone.
template <auto Field>
std::string SetTrueOrFalse(CalcRequest& r, std::string_view value, std::string_view name) {
    if (value != "" && value != "true" && value != "false") {
        return std::string("\"").append(name).append("\" takes true or false");
    }
    r.*Field = value != "false";
    return "";
}
// One of the words: --due end.
template <const auto& Words, auto Field>
std::string SetWord(CalcRequest& r, std::string_view value, std::string_view name) {
    const auto* found = FindWord(value, Words);
    if (!found) return std::string("--").append(name).append(" takes ").append(WordList(Words));
    r.*Field = *found;
    return "";
}
template <bool CalcRequest::*Field>
std::string SetFlag(CalcRequest& r, std::string_view, std::string_view) {
    r.*Field = true;
    return "";
}

// A row of an option that is a field of the main form: its name and its answer's key are the field's.
constexpr CalcOption FieldOption(loan::FieldState state, CalcOption row) {
    row.Name = loan::FieldOf(state).Option;
    row.AnswerKey = loan::FieldOf(state).AnswerKey;
    return row;
}

// The words of options that state the field's limit.
constexpr auto PrincipalHelp = loan::JoinText({"loan principal (0 to ", LargestPrincipalText, ")"});
constexpr auto RateHelp = loan::JoinText({"annual percentage rate, in percent (0 to ", LargestRateText, ")"});

// clang-format off
// The options in the order the usage gives them; a duration and the first payment are fields of the
// form too, but an answer gives them back in parts (record_keys.h). A row without InBatch is how the program runs,
// not the loan: the command line's only.
constexpr CalcOption Options[] = {
    {.Name = "solve", .Value = "FIELD", .Set = SetSolve},
    FieldOption(loan::FieldPrincipal, {.Value = "X", .Set = SetAmount<LargestPrincipal, &CalcRequest::Principal>,
                                       .WholeCents = true, .Help = PrincipalHelp}),
    FieldOption(loan::FieldCosts, {.Value = "X", .Set = SetAmount<LargestAmount, &CalcRequest::Costs>,
                                   .WholeCents = true, .Help = "additional loan costs"}),
    FieldOption(loan::FieldPoints, {.Value = "X", .Set = SetAmount<LargestPoints, &CalcRequest::Points>,
                                    .Help = "loan points, in percent of the principal"}),
    FieldOption(loan::FieldDeferred, {.Value = "X", .Set = SetAmount<LargestAmount, &CalcRequest::Deferred>,
                                      .WholeCents = true, .Help = "deferred principal"}),
    FieldOption(loan::FieldRate, {.Value = "X", .Set = SetAmount<LargestRate, &CalcRequest::Apr>, .Help = RateHelp}),
    FieldOption(loan::FieldSchedule, {.Value = "N", .Set = SetPerYear,
                                      .Help = "payments per year: 1, 2, 4, 12, 24, 26 or 52 (default 12)"}),
    {.Name = loan::FieldOf(loan::FieldDuration).Option, .Value = "N", .Set = SetCount<1, &CalcRequest::Years>,
     .Help = "duration in years, or"},
    {.Name = loan::FieldOf(loan::FieldDuration).OptionInPayments, .Value = "N",
     .Set = SetCount<1, &CalcRequest::Payments>, .Help = "duration as a number of payments (default 1 payment)"},
    FieldOption(loan::FieldPayment, {.Value = "X", .Set = SetAmount<LargestAmount, &CalcRequest::Payment>,
                                     .WholeCents = true, .Help = "amount of each payment"}),
    FieldOption(loan::FieldBalanceNumber,
                {.Value = "N", .Set = SetCount<0, &CalcRequest::BalanceAt>,
                 .Help = "payment number for --solve balance (default 1); with an extra plan the balance is the "
                         "schedule's under the plan"}),
    {.Name = loan::FieldOf(loan::FieldFirstPayment).Option, .Value = "D", .Set = SetDate<&CalcRequest::FirstPayment>,
     .Help = "date of first payment, YYYY-MM-DD (default one period from today; with --due start, the loan date)"},
    {.Name = "due", .Value = "end|start", .Set = SetWord<DueWords, &CalcRequest::Due>, .AnswerKey = DueKey,
     .Help = "payments at the end (default) or at the start of each period"},
    {.Name = "compounding", .Value = "M", .Set = SetCompounding, .AnswerKey = CompoundingKey,
     .Help = "interest compounded M times a year: 1, 2, 4, 12, 24, 26 or 52, or payments: once per payment "
             "period (default)"},
    {.Name = "loan-date", .Value = "D", .Set = SetDate<&CalcRequest::LoanDate>,
     .Help = "date of the loan, YYYY-MM-DD; with --first-payment a first period longer or shorter than the "
             "others bears interest for its own days"},
    {.Name = "odd-period", .Value = "none|add|capitalise", .Set = SetWord<OddPeriodWords, &CalcRequest::OddPeriod>,
     .AnswerKey = OddPeriodKey,
     .Help = "that interest paid with the first payment (the default with --loan-date) or added to the amount "
             "repaid"},
    {.Name = "day-count", .Value = "actual|30/360|30E/360", .Set = SetWord<DayCountWords, &CalcRequest::DayCount>,
     .AnswerKey = DayCountKey,
     .Help = "days of the odd period: actual days of a 365-day year (default), or 30-day months of a 360-day "
             "year; 30/360 (US): a 31st counts as the 30th at the start, and at the end after a 30th or 31st; "
             "30E/360: every 31st counts as the 30th"},
    {.Name = "advance", .Value = "X", .Set = SetAmount<LargestAmount, &CalcRequest::Advance>,
     .Help = "for --solve apr-stream: the amount advanced"},
    {.Name = "advance-date", .Value = "D", .Set = SetDate<&CalcRequest::AdvanceDate>,
     .Help = "for --solve apr-stream: the date of the advance, YYYY-MM-DD"},
    {.Name = "stream", .Value = "AMOUNTxCOUNT@YYYY-MM-DD/INTERVAL", .Set = SetStream, .JsonValue = true,
     .Help = "for --solve apr-stream (repeatable): COUNT payments from the date, one every day, week, N weeks, "
             "semimonth D1,D2, month, N months or year"},
    {.Name = "disclosure", .Set = SetTrueOrFalse<&CalcRequest::Disclosure>, .JsonValue = true,
     .Help = "add the amount financed, finance charge, total of payments, the US (Regulation Z) and EU APRs and "
             "the payment summary of the real schedule"},
    {.Name = "check-apr", .Value = "X", .Set = SetAmount<LargestRate, &CalcRequest::CheckApr>,
     .Help = "whether the APR X is within the US tolerance of the regulatory one"},
    {.Name = "home-value", .Value = "V", .Set = SetAmount<LargestPrincipal, &CalcRequest::HomeValue>,
     .WholeCents = true,
     .Help = "the home's value (or price); with no --principal the principal is the value less the down payment"},
    {.Name = "down-payment", .Value = "X|P%", .Set = SetDownPayment,
     .Help = "the down payment, an amount or a percentage of the value"},
    {.Name = "property-tax", .Value = "X", .Set = SetAmount<LargestPrincipal, &CalcRequest::PropertyTax>,
     .WholeCents = true, .Help = "property tax a year, paid monthly with the escrow"},
    {.Name = "insurance", .Value = "X", .Set = SetAmount<LargestPrincipal, &CalcRequest::Insurance>,
     .WholeCents = true, .Help = "home insurance a year, paid monthly with the escrow"},
    {.Name = "hoa", .Value = "X", .Set = SetAmount<LargestPrincipal, &CalcRequest::Hoa>, .WholeCents = true,
     .Help = "association dues a month"},
    {.Name = "mortgage-insurance", .Value = "P", .Set = SetInsuranceRate,
     .Help = "mortgage insurance, P % a year of the original principal"},
    {.Name = "mi-ends", .Value = "auto78|request80|N|life", .Set = SetInsuranceEnds,
     .Help = "it ends after the payment that brings the scheduled balance to 78 % of the value (default) or to "
             "80 % on request, at the term's midpoint at the latest; after N payments; or with the last payment"},
    {.Name = "housing-budget", .Value = "B", .Set = SetAmount<LargestPrincipal, &CalcRequest::HousingBudget>,
     .WholeCents = true,
     .Help = "for --solve principal: the largest principal whose total monthly payment (with escrow, dues and "
             "mortgage insurance) is at most B"},
    {.Name = "income", .Value = "I", .Set = SetAmount<LargestPrincipal, &CalcRequest::Income>, .WholeCents = true,
     .Help = "for --solve principal: ... within the lender's ratios of a gross monthly income I"},
    {.Name = "debts", .Value = "D", .Set = SetAmount<LargestPrincipal, &CalcRequest::Debts>, .WholeCents = true,
     .Help = "other monthly debts, with --income"},
    {.Name = "ratios", .Value = "H/T", .Set = SetRatios,
     .Help = "the housing and the total ratio in percent (default 28/36)"},
    {.Name = "currency", .Value = "T", .Set = SetCurrency, .AnswerKey = CurrencyKey,
     .SetFromCommandLine = SetCurrencyText,
     .Help = "currency of up to 4 characters of any kind (default \" $\"); a blank on the amount's side puts a "
             "space between"},
    {.Name = "currency-after", .Set = SetTrueOrFalse<&CalcRequest::CurrencyAfter>, .JsonValue = true,
     .Help = "the currency after the amount (\"10.00 kr\") rather than before"},
    {.Name = "load", .Value = "FILE.KLD", .Set = SetPath<&CalcRequest::LoadPath>,
     .Help = "start from a loan file; - reads it from standard input"},
    {.Name = "save", .Value = "FILE.KLD", .Set = SetPath<&CalcRequest::SavePath>,
     .Help = "write the result to a loan file (.KLD added to a name without an extension); - writes it to "
             "standard output, the answer to standard error"},
    {.Name = "extra", .Value = "X", .Set = SetAmount<LargestPrincipal, &CalcRequest::Extra>, .WholeCents = true,
     .AnswerKey = ExtraKey, .Help = "an extra paid with every payment, all to principal"},
    {.Name = "extra-from", .Value = "K", .Set = SetCount<1, &CalcRequest::ExtraFrom>, .AnswerKey = ExtraFromKey,
     .Help = "the first payment with the extra (default 1)"},
    {.Name = "extra-to", .Value = "M", .Set = SetCount<1, &CalcRequest::ExtraTo>,
     .Help = "the last payment with the extra (default the last)"},
    {.Name = "lump", .Value = "X@K", .Set = SetLump, .Help = "a lump sum X paid with payment K (as often as wanted)"},
    {.Name = "rate-change", .Value = "R@K", .Set = SetRateChange,
     .Help = "the annual rate R % from payment K on (as often as wanted)"},
    {.Name = "on-rate-change", .Value = "payment|term", .Set = SetWord<RateChangeRuleWords, &CalcRequest::OnRateChange>,
     .AnswerKey = OnRateChangeKey,
     .Help = "at a rate change, an adjustment, the end of the interest-only payments or of a holiday the "
             "payment is worked out again over the payments left (payment, the default), or kept and the number "
             "of payments changes (term)"},
    {.Name = "arm", .Value = "FIXED,EVERY,PERIODIC_CAP,LIFETIME_CAP[,FLOOR]", .Set = SetAdjustable, .AnswerKey = ArmKey,
     .Help = "adjustable-rate terms, shown at their worst: the rate of --apr for FIXED payments, then with each "
             "adjustment, every EVERY payments, up by PERIODIC_CAP points, to LIFETIME_CAP points above the start "
             "at most and the FLOOR % at least; a --rate-change at a payment holds there, and the adjustments go "
             "on from its rate"},
    {.Name = "interest-only", .Value = "N", .Set = SetCount<0, &CalcRequest::InterestOnly>, .AnswerKey = InterestOnlyKey,
     .Help = "the first N payments pay the interest only; then the payment is worked out over the rest"},
    {.Name = "holiday", .Value = "K-M", .Set = SetHolidays, .AnswerKey = HolidaysKey,
     .Help = "payments K to M are not paid, their interest added to the balance; then the payment is worked out "
             "again over the payments left, or kept with --on-rate-change term (as often as wanted)"},
    {.Name = "recast", .Set = SetTrueOrFalse<&CalcRequest::Recast>, .JsonValue = true, .AnswerKey = RecastKey,
     .Help = "with extra payments: after each lump sum or extra the payment is worked out again over the payments "
             "left (the loan keeps its term), instead of the loan ending sooner"},
    {.Name = "accelerated-biweekly", .Set = SetTrueOrFalse<&CalcRequest::AcceleratedBiweekly>, .JsonValue = true,
     .AnswerKey = AcceleratedBiweeklyKey,
     .Help = "half the monthly payment every two weeks (26 a year, the first on the first payment date): when "
             "it pays the loan off and the interest it saves against the monthly loan"},
    {.Name = "target-payments", .Value = "N", .Set = SetCount<1, &CalcRequest::TargetPayments>,
     .Help = "for --solve extra: the smallest extra that pays off within N payments (the payment is solved "
             "first)"},
    {.Name = "compare", .Value = "FILE.KLD", .Set = SetPath<&CalcRequest::ComparePath>,
     .Help = "compare the loan with a loan file, and the refinance break-even; - reads it from standard input"},
    {.Name = "refinance-at", .Value = "K", .Set = SetCount<0, &CalcRequest::RefinanceAt>,
     .Help = "the payment after which the compared loan refinances (default 0; at most the last but one)"},
    {.Name = "schedule", .Value = "csv|json", .Set = SetWord<ScheduleWords, &CalcRequest::Schedule>, .InBatch = false,
     .Help = "print the amortization schedule"},
    {.Name = "number-format", .Value = "F", .Set = SetNumberFormat, .InBatch = false,
     .Help = "how the text, the CSV schedule and the report write numbers: 1,234.56 (default), 1.234,56, "
             "\"1 234,56\" or 1'234.56 (semicolons between the CSV fields after a decimal comma); kept with the "
             "loan (--save); JSON always has the point"},
    {.Name = "report", .Value = "html", .Set = SetWord<ReportWords, &CalcRequest::Report>, .InBatch = false,
     .Help = "print the loan report: one HTML page with the terms, the charts, the yearly totals and the "
             "schedule, to read and print in a browser"},
    {.Name = "output", .Value = "FILE", .Set = SetPath<&CalcRequest::OutputPath>, .InBatch = false,
     .Help = "with --report: write it to FILE instead of standard output (- is standard output)"},
    {.Name = "json", .Set = SetFlag<&CalcRequest::Json>, .InBatch = false,
     .Help = "print the result as one JSON object"},
    {.Name = "batch", .Set = SetFlag<&CalcRequest::Batch>, .InBatch = false,
     .Help = "read one JSON object per line ({\"solve\":\"apr\",\"principal\":10000,...}) and write one result "
             "object per line"},
    {.Name = "jobs", .Value = "N", .Set = SetCount<0, &CalcRequest::Jobs>, .InBatch = false,
     .Help = "with --batch: solve in N processes, answers in input order (default 1; 0 for one per core)"},
    {.Name = "help", .Set = SetFlag<&CalcRequest::Help>, .InBatch = false, .Letter = 'h', .Help = "this text"},
    {.Name = "version", .Set = SetFlag<&CalcRequest::Version>, .InBatch = false, .Help = "the version"},
};

// The order in which a beginning that several options share lists them ("option --p is ambiguous
// (--principal, --points, ...)"), the order the messages have always had; options not named here
// follow in the table's order.
constexpr std::string_view ListedFirst[] = {
    "solve", "principal", "costs", "points", "deferred", "apr", "payment", "per-year", "years", "payments",
    "balance-at", "first-payment", "currency", "load", "save", "extra", "extra-from", "extra-to", "lump",
    "rate-change", "on-rate-change", "target-payments", "refinance-at", "compare", "due", "compounding",
    "loan-date", "odd-period", "day-count", "advance", "advance-date", "stream", "disclosure", "currency-after",
    "check-apr", "home-value", "down-payment", "property-tax", "insurance", "hoa", "mortgage-insurance", "mi-ends",
    "housing-budget", "income", "debts", "ratios", "schedule", "report", "output", "jobs", "json", "help",
    "version", "batch",
};
// clang-format on

constexpr bool IsOption(std::string_view name) {
    for (const CalcOption& option : Options) {
        if (option.Name == name) return true;
    }
    return false;
}

constexpr auto ListingOrder = [] {
    std::array<std::string_view, std::size(Options)> names{};
    size_t count = 0;
    for (std::string_view name : ListedFirst) names[count++] = name;
    for (const CalcOption& option : Options) {
        if (std::find(std::begin(ListedFirst), std::end(ListedFirst), option.Name) == std::end(ListedFirst)) {
            names[count++] = option.Name;
        }
    }
    return names;
}();
static_assert(
    [] {
        for (std::string_view name : ListedFirst) {
            if (!IsOption(name)) return false;
        }
        return true;
    }(),
    "every name listed first is an option's");
static_assert(
    [] {
        for (const CalcOption& option : Options) {
            if (option.Help.empty() != (option.Set == SetSolve)) return false;
        }
        return true;
    }(),
    "the usage gives every option its words, but --solve, which its first line names");

// The options by a name in open-addressed tables built at compile time: a batch line looks up
// every key, and one probe nearly always finds it.
constexpr size_t IndexSlots = std::bit_ceil(2 * std::size(Options));
constexpr uint8_t NoOption = 0xFF;
static_assert(std::size(Options) < NoOption);
using OptionIndex = std::array<uint8_t, IndexSlots>;

constexpr size_t SlotOf(std::string_view name) {
    return (name.size() * 31 + uint8_t(name.front()) * 7 + uint8_t(name.back())) & (IndexSlots - 1);
}

template <std::string_view CalcOption::*Key>
constexpr OptionIndex IndexBy() {
    OptionIndex slots{};
    slots.fill(NoOption);
    for (size_t i = 0; i < std::size(Options); ++i) {
        if ((Options[i].*Key).empty()) continue;
        size_t slot = SlotOf(Options[i].*Key);
        while (slots[slot] != NoOption) slot = (slot + 1) & (IndexSlots - 1);
        slots[slot] = uint8_t(i);
    }
    return slots;
}
constexpr OptionIndex ByName = IndexBy<&CalcOption::Name>();
constexpr OptionIndex ByAnswerKey = IndexBy<&CalcOption::AnswerKey>();

template <std::string_view CalcOption::*Key>
const CalcOption* Find(const OptionIndex& index, std::string_view key) {
    if (key.empty()) return nullptr;
    for (size_t slot = SlotOf(key); index[slot] != NoOption; slot = (slot + 1) & (IndexSlots - 1)) {
        const CalcOption& option = Options[index[slot]];
        if (option.*Key == key) return &option;
    }
    return nullptr;
}

constexpr size_t UsageColumns = 80;
// Where the words on an option begin, after "  --name VALUE" and two blanks at least.
constexpr size_t HelpColumn = 23;

// Where the word that text begins with ends: at a blank outside quotes, so that a quoted text
// (" $") stays on one line.
size_t WordEnd(std::string_view text) {
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == ' ' && !quoted) return i;
    }
    return text.size();
}

// Appends the words of text, the first on the current line at column, wrapped within UsageColumns;
// each further line begins with indent blanks.
void AppendWrapped(std::string& out, std::string_view text, size_t column, size_t indent) {
    bool lineHasWord = false;
    while (!text.empty()) {
        const size_t end = WordEnd(text);
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (lineHasWord && column + 1 + word.size() > UsageColumns) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineHasWord = false;
        }
        if (lineHasWord) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineHasWord = true;
    }
}

void AppendParagraph(std::string& out, std::string_view text) {
    AppendWrapped(out, text, 0, 0);
    out += '\n';
}

// "  --name VALUE" and the option's words beside it, or below it when the name leaves no room.
void AppendOptionHelp(std::string& out, const CalcOption& option) {
    const size_t start = out.size();
    out += "  --";
    out += option.Name;
    if (option.Letter != 0) out += std::string(", -") + option.Letter;
    if (option.TakesValue()) {
        out += ' ';
        out += option.Value;
    }
    if (out.size() - start + 2 <= HelpColumn) {
        out.resize(start + HelpColumn, ' ');
    } else {
        out += '\n';
        out.append(HelpColumn, ' ');
    }
    AppendWrapped(out, option.Help, HelpColumn, HelpColumn);
    out += '\n';
}

}  // namespace

const CalcOption* FindOption(std::string_view name) { return Find<&CalcOption::Name>(ByName, name); }

const CalcOption* FindAnswerKey(std::string_view key) { return Find<&CalcOption::AnswerKey>(ByAnswerKey, key); }

const CalcOption* FindLetterOption(char letter) {
    for (const CalcOption& option : Options) {
        if (option.Letter != 0 && option.Letter == letter) return &option;
    }
    return nullptr;
}

std::span<const std::string_view> OptionNames() { return ListingOrder; }

bool TakesJsonValue(std::string_view name) {
    const CalcOption* option = FindOption(name);
    return option && option->JsonValue;
}

KESTRYN_STRING_INSERT_WARNING_OFF
std::string ApplyOption(CalcRequest& request, const CalcOption& option, std::string_view value, OptionSource source) {
    if (source != OptionSource::CommandLine && !option.InBatch) {
        return "\"" + std::string(option.Name) + "\" is not available in --batch";
    }
    // More decimals would be rounded away unseen. An answer's own fields go back as the record
    // holds them: a solved principal keeps all its decimals.
    if (option.WholeCents && source != OptionSource::AnswerField && HasSubCents(value)) {
        return SubCentsProblem(option.Name, value);
    }
    return option.Set(request, value, option.Name);
}

std::string SetOption(CalcRequest& request, std::string_view name, std::string_view value, OptionSource source) {
    const CalcOption* option = FindOption(name);
    if (!option) return "unknown option --" + ShortInput(name);
    return ApplyOption(request, *option, value, source);
}
KESTRYN_STRING_INSERT_WARNING_ON

std::string UsageText() {
    std::string text =
        "Usage: kestryn-calc --solve FIELD [options]\n"
        "  or:  kestryn-calc --batch [--jobs N] < requests.jsonl\n";
    AppendParagraph(text, "Solves one field of a loan as the loan calculator kestryn does, or one loan a line.");
    text += "\nFIELD: ";
    text += SolveKinds;
    text += "\n\n";
    for (const CalcOption& option : Options) {
        if (!option.Help.empty()) AppendOptionHelp(text, option);
    }
    text += '\n';
    AppendParagraph(text,
                    "Long options may be shortened to any beginning no other option shares (--prin for "
                    "--principal); \"--\" ends the options.");
    text += '\n';
    AppendParagraph(text,
                    "Exit status: 0 solved, 1 no solution (CALC ERROR) or a schedule that stops early, 2 bad "
                    "arguments or loan file, output that could not be written or --batch input that could not "
                    "be read.");
    text += '\n';
    return text;
}

}  // namespace kestryn::cli
