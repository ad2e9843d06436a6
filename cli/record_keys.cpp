#include "cli/record_keys.h"

#include <cstdlib>

namespace kestryn::cli {

namespace {

// Field names that stand for an option of the same meaning.
struct FieldOption {
    std::string_view Field, Option;
};
constexpr FieldOption FieldOptions[] = {
    {"LoanPrincipal", "principal"}, {"AdditionalCosts", "costs"}, {"LoanPoints", "points"},
    {"DeferredPrincipal", "deferred"}, {"AnnualRate", "apr"}, {"Payment", "payment"},
    {"PaymentsPerYear", "per-year"}, {"BalancePaymentNumber", "balance-at"}, {"CurrencySymbol", "currency"},
    {"Due", "due"}, {"CompoundingPerYear", "compounding"}, {"OddPeriod", "odd-period"}, {"DayCount", "day-count"},
};

// What an answer computes or derives from the rest; the answer to the request says it again.
constexpr std::string_view ComputedFields[] = {
    "ProgramVersion", "AmountFinanced", "DeferredInterest", "PeriodicRate", "PointsAmount", "PaymentDecimals",
    "PrincipalDecimals", "CostsDecimals", "RateDecimals", "PointsDecimals", "DeferredDecimals", "PaymentDay",
    "DateFormat", "OddPeriodInterest", "BalanceAtPayment", "NoSolution", "HintText",
    "ExtraProblem", "ExtraPayment", "PayoffPaymentNumber", "TotalInterest", "InterestSaved", "PaymentsSaved",
    "AprWithCosts", "Comparison", "Solved", "AmountFinancedDisclosed", "FinanceCharge", "TotalOfPayments", "AprUs",
    "AprEu", "PaymentSummary", "AprWithinTolerance", "AprDifference", "DisclosureProblem",
};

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
constexpr PartKey PartKeys[] = {
    {"DurationYears", &RecordKeys::Years},          {"PaymentCount", &RecordKeys::Payments},
    {"DurationInPayments", &RecordKeys::InPayments},
};
struct DatePartKey {
    std::string_view Field;
    DateKeys RecordKeys::*Date;
    std::optional<std::string> DateKeys::*Part;
};
constexpr DatePartKey DatePartKeys[] = {
    {"FirstPaymentYear", &RecordKeys::FirstPayment, &DateKeys::Year},
    {"FirstPaymentMonth", &RecordKeys::FirstPayment, &DateKeys::Month},
    {"FirstPaymentDay", &RecordKeys::FirstPayment, &DateKeys::Day},
    {"LoanYear", &RecordKeys::LoanDate, &DateKeys::Year},
    {"LoanMonth", &RecordKeys::LoanDate, &DateKeys::Month},
    {"LoanDay", &RecordKeys::LoanDate, &DateKeys::Day},
};
struct TextKey {
    std::string_view Field;
    std::optional<std::string> CalcRequest::*Text;
};
constexpr TextKey TextKeys[] = {
    {"LoanCompany", &CalcRequest::Company}, {"Borrower", &CalcRequest::Borrower}, {"Comment", &CalcRequest::Comment}};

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

}  // namespace

bool IsAnswerOnlyKey(std::string_view key) { return IsOneOf(key, ComputedFields); }

KeyUse SetRecordKey(CalcRequest& request, RecordKeys& keys, std::string_view key, std::string_view value,
                    std::string& problem) {
    problem.clear();
    // The field names start with a capital, the options never.
    if (key.empty() || key[0] < 'A' || key[0] > 'Z') return KeyUse::Unknown;
    for (const FieldOption& field : FieldOptions) {
        if (key == field.Field) {
            problem = SetOption(request, field.Option, value, OptionSource::AnswerField);
            return KeyUse::Taken;
        }
    }
    if (IsAnswerOnlyKey(key)) return KeyUse::Ignored;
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
    if (years) problem = SetOption(request, "years", *years, OptionSource::BatchLine);
    if (problem.empty() && payments) problem = SetOption(request, "payments", *payments, OptionSource::BatchLine);
    if (!problem.empty()) return problem;
    problem = SetDate(request, keys.FirstPayment, "FirstPayment", "first-payment");
    return problem.empty() ? SetDate(request, keys.LoanDate, "Loan", "loan-date") : problem;
}

}  // namespace kestryn::cli
