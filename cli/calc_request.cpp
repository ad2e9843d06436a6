#include "cli/calc_request.h"

#include <string>

#include "base/long_options.h"
#include "cli/calc_options.h"
#include "cli/json_text.h"
#include "cli/loan_arguments.h"
#include "loan/loan_codes.h"

namespace kestryn::cli {

namespace {

struct SolveWord {
    const char* Word;
    uint8_t Code;
};
constexpr SolveWord SolveWords[6] = {
    {"payment", loan::CfPayment},    {"principal", loan::CfPrincipal},         {"payments", loan::CfDuration},
    {"apr", loan::CfAnnualRate},     {"deferred", loan::CfDeferredPrincipal}, {"balance", loan::CfBalance},
};

}  // namespace

uint8_t ComputedFieldOfWord(std::string_view word) {
    for (const SolveWord& entry : SolveWords) {
        if (word == entry.Word) return entry.Code;
    }
    return 0;
}

const char* WordOfComputedField(uint8_t code) {
    for (const SolveWord& entry : SolveWords) {
        if (entry.Code == code) return entry.Word;
    }
    return "";
}

std::string CheckRequest(const CalcRequest& request) {
    if (request.SolveStream) {
        if (!request.Advance || !request.AdvanceDate || request.Streams.empty())
            return "--solve apr-stream needs --advance, --advance-date and at least one --stream";
        return "";
    }
    if (request.Advance || request.AdvanceDate || !request.Streams.empty())
        return "--advance, --advance-date and --stream go with --solve apr-stream";
    if (request.ComputedField == 0) return "--solve FIELD is required";
    if (request.Years && request.Payments) return "give --years or --payments, not both";
    if (request.SolveExtra != request.TargetPayments.has_value()) return "--solve extra goes with --target-payments N";
    if (request.RefinanceAt && request.ComparePath.empty()) return "--refinance-at goes with --compare FILE.KLD";
    if (request.LoadPath == StandardStreamName && request.ComparePath == StandardStreamName) {
        return "--load and --compare cannot both read standard input";
    }
    if (request.Report && request.Schedule != ScheduleFormat::None) return "give --schedule or --report, not both";
    if (!request.OutputPath.empty() && !request.Report) return "--output goes with --report html";
    if (request.ExtraTo && *request.ExtraTo < request.ExtraFrom.value_or(1)) {
        return "--extra-to must not come before --extra-from";
    }
    if (request.AsksAffordability() && (request.ComputedField != loan::CfPrincipal || request.SolveExtra)) {
        return "--housing-budget and --income go with --solve principal";
    }
    if ((request.Debts || request.RatiosMilli) && !request.Income) return "--debts and --ratios go with --income";
    if (request.AsksAffordability() && request.HomeValue) {
        return "--solve principal with a budget finds the price: leave out --home-value";
    }
    return "";
}

std::string ParseArguments(int argc, const char* const argv[], CalcRequest& request) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == EndOfOptions) {
            // kestryn-calc takes no argument that is not an option.
            if (i + 1 < argc) return "unexpected argument \"" + ShortInput(argv[i + 1]) + "\"";
            break;
        }
        std::string letterForm;  // "-h" as "--help"
        if (const CalcOption* letter = arg.size() == 2 && arg[0] == '-' ? FindLetterOption(arg[1]) : nullptr) {
            letterForm = "--" + std::string(letter->Name);
            arg = letterForm;
        }
        if (arg.size() < 3 || arg.substr(0, 2) != "--") return "unexpected argument \"" + ShortInput(arg) + "\"";
        std::string_view name = arg.substr(2);
        std::string_view value;
        size_t equals = name.find('=');
        bool inlineValue = equals != std::string_view::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        std::string_view full;
        std::string candidates;
        switch (MatchLongOption(name, OptionNames(), full, candidates)) {
            case LongOptionMatch::Found: break;
            case LongOptionMatch::Unknown: return "unknown option --" + ShortInput(name);
            case LongOptionMatch::Ambiguous: return "option --" + ShortInput(name) + " is ambiguous (" + candidates + ")";
        }
        name = full;
        const CalcOption& option = *FindOption(name);
        if (name != "jobs") ++request.OptionsBesideJobs;
        if (!option.TakesValue()) {
            if (inlineValue) return "--" + std::string(name) + " takes no value";
        } else if (!inlineValue) {
            if (i + 1 >= argc) return "--" + std::string(name) + " needs a value";
            value = argv[++i];
        }
        std::string problem = option.SetFromCommandLine ? option.SetFromCommandLine(request, value, name)
                                                        : ApplyOption(request, option, value, OptionSource::CommandLine);
        if (!problem.empty()) return problem;
    }
    return "";
}

}  // namespace kestryn::cli