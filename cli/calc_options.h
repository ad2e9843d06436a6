#pragma once
// kestryn-calc's options, one row each: its name (without "--"; also its key in a --batch line),
// the value and the words the usage gives it, where it may stand, the member of an answer that
// gives it back, and what it sets in the request. The usage text, the command line, the --batch
// keys and an answer sent back as a request all take their options from here: an option is one
// row and its use.
#include <span>
#include <string>
#include <string_view>

#include "cli/calc_request.h"

namespace kestryn::cli {

// The members of an answer that give back options that are no field of the form, as their rows
// and the answers name them.
inline constexpr char CurrencyKey[] = "CurrencySymbol";
inline constexpr char DueKey[] = "Due";
inline constexpr char CompoundingKey[] = "CompoundingPerYear";
inline constexpr char OddPeriodKey[] = "OddPeriod";
inline constexpr char DayCountKey[] = "DayCount";
inline constexpr char ExtraKey[] = "ExtraPayment";
inline constexpr char ExtraFromKey[] = "ExtraFromPayment";
inline constexpr char OnRateChangeKey[] = "OnRateChange";
inline constexpr char ArmKey[] = "Arm";
inline constexpr char InterestOnlyKey[] = "InterestOnly";
inline constexpr char HolidaysKey[] = "Holidays";
inline constexpr char RecastKey[] = "Recast";
inline constexpr char AcceleratedBiweeklyKey[] = "AcceleratedBiweekly";

// What an option does with its value; name is the option's, for the messages. "" or what is wrong.
using OptionSetter = std::string (*)(CalcRequest& request, std::string_view value, std::string_view name);

struct CalcOption {
    std::string_view Name{};
    std::string_view Value{};  // as the usage names it ("X", "end|start"); "" when it takes none
    OptionSetter Set = nullptr;
    bool InBatch = true;           // may stand in a --batch line: what describes one loan
    bool WholeCents = false;       // an amount of money, in whole cents as the program's fields take it
    bool JsonValue = false;        // a --batch line may give it as JSON other than a string or a number
    std::string_view AnswerKey{};  // the member of an answer that gives it back, taken as a key too
    // What reads the value on the command line instead of Set, where it takes more than a --batch
    // line can hold (the currency, in UTF-8).
    OptionSetter SetFromCommandLine = nullptr;
    char Letter = 0;  // its short form: -h
    // What the usage says of it, one paragraph that the usage wraps; "" for --solve, which the
    // usage names first.
    std::string_view Help{};

    bool TakesValue() const { return !Value.empty(); }
};

// The option of this name, or nullptr.
const CalcOption* FindOption(std::string_view name);
// The option whose answer member is key, or nullptr.
const CalcOption* FindAnswerKey(std::string_view key);
// The option that "-letter" stands for, or nullptr.
const CalcOption* FindLetterOption(char letter);
// Every option's name, in the order in which a beginning that several of them share lists them.
std::span<const std::string_view> OptionNames();
// Sets the option from its value as it came from source; "" on success, else what is wrong.
std::string ApplyOption(CalcRequest& request, const CalcOption& option, std::string_view value, OptionSource source);
// The text of --help: how to call the program and what each option does, within 80 columns.
std::string UsageText();

}  // namespace kestryn::cli
