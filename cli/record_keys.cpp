#include "cli/record_keys.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/loan_fields.h"
#include "base/string_warnings.h"
#include "cli/calc_options.h"
#include "cli/json_text.h"

namespace kestryn::cli {

namespace {

// What an answer computes or derives from the rest; the answer to the request says it again.
constexpr std::string_view ComputedFields[] = {
    "ProgramVersion", "AmountFinanced", "DeferredInterest", "PeriodicRate", "PointsAmount",
    "DateFormat", "OddPeriodInterest", "BalanceAtPayment", "NoSolution", "HintText",
    "ExtraProblem", "PayoffPaymentNumber", "TotalInterest", "InterestSaved", "PaymentsSaved",
    "AprWithCosts", "Comparison", "Solved", "AmountFinancedDisclosed", "FinanceCharge", "TotalOfPayments", "AprUs",
    "AprEu", "PaymentSummary", "AprWithinTolerance", "AprDifference", "DisclosureProblem", "Escrow",
    "MortgageInsurance", "MortgageInsuranceEndsAfter", "MortgageInsuranceEndDate", "MortgageInsuranceTotal",
    "TotalMonthlyPayment", "MaxPrincipal", "MaxPrice", "BindingLimit", "ChangesProblem",
    "PaymentChanges", "HighestPayment", "HighestPaymentFrom", "Biweekly",
};

// The answers' list of rate changes.
constexpr std::string_view RateChangesKey = "RateChanges";

template <size_t N>
bool IsOneOf(std::string_view key, const std::string_view (&names)[N]) {
    for (std::string_view name : names) {
        if (key == name) return true;
    }
    return false;
}

// Field names whose values are settled once the line is read, and the loan's texts.
struct PartKey {
    std::string_view Field;
    std::optional<std::string> RecordKeys::*Part;
};
constexpr const loan::LoanField& Duration = loan::FieldOf(loan::FieldDuration);
constexpr PartKey PartKeys[] = {
    {Duration.AnswerKey, &RecordKeys::Years},
    {Duration.AnswerKeyInPayments, &RecordKeys::Payments},
    {"DurationInPayments", &RecordKeys::InPayments},
};
struct DatePartKey {
    std::string_view Field;
    DateKeys RecordKeys::*Date;
    std::optional<std::string> DateKeys::*Part;
};
// The first payment's date as the field's answer key with Year, Month and Day.
constexpr const loan::LoanField& FirstPayment = loan::FieldOf(loan::FieldFirstPayment);
constexpr auto FirstPaymentYear = loan::JoinText({FirstPayment.AnswerKey, "Year"});
constexpr auto FirstPaymentMonth = loan::JoinText({FirstPayment.AnswerKey, "Month"});
constexpr auto FirstPaymentDay = loan::JoinText({FirstPayment.AnswerKey, "Day"});
constexpr DatePartKey DatePartKeys[] = {
    {FirstPaymentYear, &RecordKeys::FirstPayment, &DateKeys::Year},
    {FirstPaymentMonth, &RecordKeys::FirstPayment, &DateKeys::Month},
    {FirstPaymentDay, &RecordKeys::FirstPayment, &DateKeys::Day},
    {"LoanYear", &RecordKeys::LoanDate, &DateKeys::Year},
    {"LoanMonth", &RecordKeys::LoanDate, &DateKeys::Month},
    {"LoanDay", &RecordKeys::LoanDate, &DateKeys::Day},
};
struct TextKey {
    std::string_view Field;
    std::optional<std::string> CalcRequest::*Text;
};
constexpr TextKey TextKeys[] = {{loan::FieldOf(loan::FieldCompany).AnswerKey, &CalcRequest::Company},
                                 {loan::FieldOf(loan::FieldBorrower).AnswerKey, &CalcRequest::Borrower},
                                 {loan::FieldOf(loan::FieldComment).AnswerKey, &CalcRequest::Comment}};

// The decimals the record shows a field with, as a loan file holds them.
struct DecimalsKey {
    std::string_view Field;
    std::optional<uint8_t> CalcRequest::FieldDecimals::*Decimals;
};
constexpr DecimalsKey DecimalsKeys[] = {
    {"PaymentDecimals", &CalcRequest::FieldDecimals::Payment}, {"PrincipalDecimals", &CalcRequest::FieldDecimals::Principal},
    {"CostsDecimals", &CalcRequest::FieldDecimals::Costs},     {"RateDecimals", &CalcRequest::FieldDecimals::Rate},
    {"PointsDecimals", &CalcRequest::FieldDecimals::Points},   {"DeferredDecimals", &CalcRequest::FieldDecimals::Deferred},
};
constexpr long MostDecimals = 11;

KESTRYN_STRING_INSERT_WARNING_OFF
// The value of a field that holds a whole number from smallest to largest; "" or what is wrong.
std::string WholeField(std::string_view key, std::string_view value, long smallest, long largest, long& out) {
    const std::string text(value);
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end != text.c_str() + text.size() || out < smallest || out > largest) {
        return "\"" + std::string(key) + "\" takes a whole number from " + std::to_string(smallest) + " to " +
               std::to_string(largest);
    }
    return "";
}
KESTRYN_STRING_INSERT_WARNING_ON

// The plan's keys that an answer writes in its own form: the last payment with the extra (0 for
// the last of the loan) and the lump sums as one text ("5000.00@12 100.00@24").
std::string SetPlanKey(CalcRequest& request, std::string_view key, std::string_view value) {
    if (key == "ExtraToPayment") return value == "0" ? "" : SetOption(request, "extra-to", value, OptionSource::AnswerField);
    std::string problem;
    for (size_t at = 0; problem.empty() && at < value.size();) {
        const size_t end = std::min(value.find(' ', at), value.size());
        if (end > at) problem = SetOption(request, "lump", value.substr(at, end - at), OptionSource::AnswerField);
        at = end + 1;
    }
    return problem;
}

// The comparison of an answer names the file compared with and the payment refinanced after;
// the rest of it the answer computes.
std::string SetComparison(CalcRequest& request, std::string_view value) {
    std::vector<JsonMember> members;
    std::string problem;
    if (!ParseFlatObject(value, members, problem)) return "\"Comparison\": " + problem;
    for (const JsonMember& member : members) {
        if (member.Key == "File") problem = SetOption(request, "compare", member.Value, OptionSource::AnswerField);
        if (member.Key == "RefinanceAfterPayment") {
            problem = SetOption(request, "refinance-at", member.Value, OptionSource::AnswerField);
        }
        if (!problem.empty()) return problem;
    }
    return "";
}

std::string SetComputedField(CalcRequest& request, std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    const long code = std::strtol(text.c_str(), &end, 10);
    const char* word = end == text.c_str() + text.size() && !text.empty() ? WordOfComputedField(uint8_t(code)) : "";
    if (code < 0 || code > 255 || *word == 0) {
        return "\"ComputedField\" takes the code an answer gives: 4 (principal), 7 (deferred), 8 (apr), "
               "9 (payments), 11 (payment) or 14 (balance)";
    }
    return SetOption(request, "solve", word, OptionSource::BatchLine);
}

// The date option of three date parts, all given or none.
std::string SetDate(CalcRequest& request, const DateKeys& date, std::string_view field, std::string_view option) {
    const int parts = date.Year.has_value() + date.Month.has_value() + date.Day.has_value();
    if (parts == 0) return "";
    const std::string name(field);
    if (parts != 3) return name + "Year, " + name + "Month and " + name + "Day go together";
    auto padded = [](const std::string& part, size_t width) {
        return part.size() < width ? std::string(width - part.size(), '0') + part : part;
    };
    return SetOption(request, option, padded(*date.Year, 4) + "-" + padded(*date.Month, 2) + "-" + padded(*date.Day, 2),
                     OptionSource::BatchLine);
}

// "RateChanges": [{"From":K,"Rate":R,"Payment":P}, ...] as --rate-change R@K each (the payment is
// worked out again).
std::string SetRateChanges(CalcRequest& request, std::string_view value) {
    const std::string wrong = "\"RateChanges\" takes a list of {\"From\":K,\"Rate\":R}, as an answer gives it";
    const size_t open = value.find_first_not_of(" \t");
    const size_t close = value.find_last_not_of(" \t");
    if (open == std::string_view::npos || value[open] != '[' || value[close] != ']') return wrong;
    std::vector<JsonMember> members;
    size_t at = open + 1;
    for (;;) {
        at = value.find_first_not_of(" \t,", at);
        if (at >= close) return "";
        const size_t end = value.find('}', at);
        if (value[at] != '{' || end == std::string_view::npos || end > close) return wrong;
        std::string problem;
        if (!ParseFlatObject(value.substr(at, end + 1 - at), members, problem)) return wrong;
        std::string_view from, rate;
        for (const JsonMember& member : members) {
            if (member.Kind != JsonKind::Number) return wrong;
            if (member.Key == "From") from = member.Value;
            else if (member.Key == "Rate") rate = member.Value;
            else if (member.Key != "Payment") return wrong;
        }
        if (from.empty() || rate.empty()) return wrong;
        problem = SetOption(request, "rate-change", std::string(rate) + "@" + std::string(from),
                            OptionSource::BatchLine);
        if (!problem.empty()) return problem;
        at = end + 1;
    }
}

}  // namespace

bool FieldTakesJsonValue(std::string_view key) {
    const CalcOption* option = FindAnswerKey(key);
    return key == RateChangesKey || (option != nullptr && option->JsonValue);
}

bool IsAnswerOnlyKey(std::string_view key) { return IsOneOf(key, ComputedFields); }

KESTRYN_STRING_INSERT_WARNING_OFF
KeyUse SetRecordKey(CalcRequest& request, RecordKeys& keys, std::string_view key, std::string_view value,
                    std::string& problem) {
    problem.clear();
    // The field names start with a capital, the options never.
    if (key.empty() || key[0] < 'A' || key[0] > 'Z') return KeyUse::Unknown;
    if (const CalcOption* option = FindAnswerKey(key)) {
        problem = ApplyOption(request, *option, value, OptionSource::AnswerField);
        return KeyUse::Taken;
    }
    if (key == "Comparison") {
        problem = SetComparison(request, value);
        return KeyUse::Taken;
    }
    if (IsAnswerOnlyKey(key)) return KeyUse::Ignored;
    if (key == RateChangesKey) {
        problem = SetRateChanges(request, value);
        return KeyUse::Taken;
    }
    if (key == "ComputedField") {
        problem = SetComputedField(request, value);
        return KeyUse::Taken;
    }
    for (const PartKey& part : PartKeys) {
        if (key == part.Field) {
            keys.*part.Part = std::string(value);
            return KeyUse::Taken;
        }
    }
    for (const DatePartKey& part : DatePartKeys) {
        if (key == part.Field) {
            keys.*part.Date.*part.Part = std::string(value);
            return KeyUse::Taken;
        }
    }
    for (const DecimalsKey& decimals : DecimalsKeys) {
        if (key == decimals.Field) {
            long number = 0;
            problem = WholeField(key, value, 0, MostDecimals, number);
            if (problem.empty()) request.Decimals.*decimals.Decimals = uint8_t(number);
            return KeyUse::Taken;
        }
    }
    if (key == "PaymentDay") {
        long day = 0;
        problem = WholeField(key, value, 1, 31, day);
        if (problem.empty()) request.PaymentDay = uint16_t(day);
        return KeyUse::Taken;
    }
    if (key == "ExtraToPayment" || key == "LumpSums") {
        problem = SetPlanKey(request, key, value);
        return KeyUse::Taken;
    }
    if (key == "TargetPayments") {
        keys.TargetPayments = std::string(value);
        return KeyUse::Taken;
    }
    for (const TextKey& text : TextKeys) {
        if (key == text.Field) {
            // The loan's texts are at most 80 characters.
            if (value.size() > 80) problem = "\"" + std::string(key) + "\" takes at most 80 characters";
            else request.*text.Text = std::string(value);
            return KeyUse::Taken;
        }
    }
    return KeyUse::Unknown;
}
KESTRYN_STRING_INSERT_WARNING_ON

std::string FinishRecordKeys(CalcRequest& request, const RecordKeys& keys) {
    // An answer carries both durations; the flag says which one the loan was given in.
    std::optional<std::string> years = keys.Years, payments = keys.Payments;
    if (years && payments) {
        if (keys.InPayments.value_or("0") == "0") {
            payments.reset();
        } else {
            years.reset();
        }
    }
    std::string problem;
    // A duration solved without a solution is 0 in the answer, and goes back as it stands.
    const bool solved = request.ComputedField == ComputedFieldOfWord("payments");
    auto set = [&](std::string_view option, const std::string& value, std::optional<int>& duration) {
        if (!solved || value != "0") return SetOption(request, option, value, OptionSource::AnswerField);
        duration = 0;
        return std::string();
    };
    if (years) problem = set(Duration.Option, *years, request.Years);
    if (problem.empty() && payments) problem = set(Duration.OptionInPayments, *payments, request.Payments);
    if (!problem.empty()) return problem;
    problem = SetDate(request, keys.FirstPayment, FirstPayment.AnswerKey, FirstPayment.Option);
    if (problem.empty()) problem = SetDate(request, keys.LoanDate, "Loan", "loan-date");
    // The answer to --solve extra: the payment's answer with the target of the extra.
    if (problem.empty() && keys.TargetPayments) {
        problem = SetOption(request, "target-payments", *keys.TargetPayments, OptionSource::AnswerField);
        if (request.ComputedField == ComputedFieldOfWord("payment")) request.SolveExtra = true;
    }
    if (keys.LoanDate.Year) request.LoanDateOfAnswer = true;
    return problem;
}

}  // namespace kestryn::cli
