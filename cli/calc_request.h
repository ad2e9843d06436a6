#pragma once
// What kestryn-calc is asked to do, from the command line or from one line of --batch input.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/loan_extension.h"
#include "base/real6.h"
#include "calc/dates.h"
#include "calc/payment_conventions.h"
#include "calc/regulatory_apr.h"

namespace kestryn::cli {

enum class ScheduleFormat : uint8_t { None, Csv, Json };

using calc::CalendarDate;

struct CalcRequest {
    uint8_t ComputedField = 0;  // 0 until --solve names one
    std::optional<calc::Extended> Principal, Costs, Points, Deferred, Apr, Payment;
    std::optional<int> PerYear, Years, Payments, BalanceAt;
    std::optional<CalendarDate> FirstPayment, LoanDate;
    // The loan date of an answer's fields (LoanYear, LoanMonth, LoanDay): the date the record holds,
    // which brings no odd first period of itself, as an answer names the odd period it has.
    bool LoanDateOfAnswer = false;
    // What else an answer's fields give back of the record: the decimals it shows its amounts,
    // rate and points with, and the day of the month its payments fall on.
    struct FieldDecimals {
        std::optional<uint8_t> Payment, Principal, Costs, Rate, Points, Deferred;
    };
    FieldDecimals Decimals;
    std::optional<uint16_t> PaymentDay;
    std::optional<calc::PaymentTiming> Due;
    std::optional<int> Compounding;
    std::optional<calc::OddPeriodTreatment> OddPeriod;
    std::optional<calc::DayCountBasis> DayCount;
    std::optional<std::string> Currency;  // CP437 bytes, the record's own (at most 2)
    // --currency as typed on the command line (UTF-8, up to 4 characters and a blank on the
    // amount's side) and --currency-after: the loan then keeps it beside the record.
    std::optional<std::string> CurrencyText;
    std::optional<bool> CurrencyAfter;
    // --number-format: how the text, CSV and report output write numbers (JSON keeps the point);
    // kept with the loan, as the program's setting.
    std::optional<base::NumberFormat> Numbers;
    std::optional<std::string> Company, Borrower, Comment;  // the loan's texts, CP437 bytes
    std::string LoadPath, SavePath;
    // The extra-payment plan (on top of a loaded file's plan): --extra with --extra-from and
    // --extra-to, and --lump X@K as often as wanted.
    std::optional<calc::Extended> Extra;
    std::optional<int> ExtraFrom, ExtraTo;
    std::vector<std::pair<calc::Extended, int>> Lumps;
    // Rate changes (on top of a loaded file's): --rate-change R@K as often as wanted, and whether the
    // payment is worked out again at each or kept.
    std::vector<loan::RateChange> RateChanges;
    std::optional<loan::RateChangeRule> OnRateChange;
    // The other terms that change the payment (each replacing a loaded file's, the holidays added
    // to its): --arm, --interest-only N, --holiday K-M as often as wanted, --recast; and
    // --accelerated-biweekly.
    std::optional<loan::AdjustableRateTerms> Adjustable;
    std::optional<int> InterestOnly;
    std::vector<loan::PaymentHoliday> Holidays;
    std::optional<bool> Recast, AcceleratedBiweekly;
    bool SolveExtra = false;               // --solve extra
    std::optional<int> TargetPayments;     // for --solve extra
    std::string ComparePath;               // --compare FILE.KLD
    std::optional<int> RefinanceAt;        // the payment after which the compared loan refinances
    // --solve apr-stream: an advance repaid by payment streams, instead of a loan.
    bool SolveStream = false;
    std::optional<calc::Extended> Advance;
    std::optional<CalendarDate> AdvanceDate;
    std::vector<calc::PaymentStream> Streams;
    // The disclosure's members (--disclosure), and a stated APR checked against the US APR.
    bool Disclosure = false;
    std::optional<calc::Extended> CheckApr;
    // The home's costs (on top of a loaded file's): --home-value, --down-payment X or P%,
    // --property-tax and --insurance a year, --hoa a month, --mortgage-insurance in % a year and
    // --mi-ends auto78, request80, a count of payments or life.
    std::optional<calc::Extended> HomeValue, DownPayment, PropertyTax, Insurance, Hoa;
    bool DownInPercent = false;
    std::optional<int32_t> MortgageInsuranceMilli;
    std::optional<loan::MortgageInsuranceEnd> InsuranceEnds;
    int InsurancePayments = 0;
    // Affordability, with --solve principal: --housing-budget, or --income with --debts and
    // --ratios H/T (thousandths of a percent).
    std::optional<calc::Extended> HousingBudget, Income, Debts;
    std::optional<std::pair<int32_t, int32_t>> RatiosMilli;
    bool AsksAffordability() const { return HousingBudget || Income; }
    ScheduleFormat Schedule = ScheduleFormat::None;
    bool Report = false;      // --report html: the loan report as one HTML page
    std::string OutputPath;   // --output FILE: the report goes there instead of to standard output
    bool Json = false;
    bool Help = false;      // --help or -h
    bool Version = false;
    bool Batch = false;
    std::optional<int> Jobs;  // worker processes for --batch; 0 for one per core
    int OptionsBesideJobs = 0;  // the command line's options other than --jobs
};

// Where an option comes from: batch lines take only the options that describe one loan, and an
// answer's field names (AnswerField) the values the record holds, amounts finer than a cent too.
enum class OptionSource : uint8_t { CommandLine, BatchLine, AnswerField };

// Sets one option (name without "--") from its text; "" on success, else what is wrong.
std::string SetOption(CalcRequest& request, std::string_view name, std::string_view value, OptionSource source);
// True for the options whose value a --batch line may give as JSON other than a string or a
// number: "stream" (an array of objects) and "disclosure" (true or false).
bool TakesJsonValue(std::string_view name);
// Checks what single options cannot: a field to solve, and one duration at most.
std::string CheckRequest(const CalcRequest& request);

// The computed-field code of a --solve word, 0 when there is none; and back.
uint8_t ComputedFieldOfWord(std::string_view word);
const char* WordOfComputedField(uint8_t code);

// Reads the command line; "" on success, else what is wrong. A long option may be shortened to any
// beginning no other option shares (a batch line names its keys in full); "--" ends the options.
std::string ParseArguments(int argc, const char* const argv[], CalcRequest& request);

}  // namespace kestryn::cli
