#include "screens/changing_terms.h"

#include <cctype>

#include "calc/hint_text.h"
#include "calc/schedule.h"

namespace kestryn::screens {

namespace {
constexpr const char* RuleWords[] = {"payment", "term"};
}  // namespace

const char* RuleWord(loan::RateChangeRule rule) { return RuleWords[rule == loan::RateChangeRule::KeepPayment ? 1 : 0]; }

bool ReadRuleWord(const std::string& text, loan::RateChangeRule& rule) {
    std::string word = text;
    for (char& ch : word) ch = char(std::tolower(uint8_t(ch)));
    if (word.empty() || word == RuleWords[0]) rule = loan::RateChangeRule::NewPayment;
    else if (word == RuleWords[1]) rule = loan::RateChangeRule::KeepPayment;
    else return false;
    return true;
}

std::string TermsProblem(const loan::RateChangePlan& plan, const loan::LoanRecord& loan,
                         const loan::LoanExtension& extension) {
    std::string problem = loan::RateChangesProblem(plan);
    if (problem.empty()) problem = calc::RateChangesLoanProblem(plan, loan, extension.Extras);
    return problem.empty() ? "" : calc::Capitalised(problem) + ".";
}

TermsFigures FiguresOfTerms(const loan::RateChangePlan& plan, const loan::LoanRecord& loan,
                            const loan::LoanExtension& extension) {
    TermsFigures f;
    f.Summary = calc::SummarizeRateChanges(loan, extension.Conventions, plan, extension.Extras);
    f.Line = calc::ScheduleStopText(f.Summary.Stopped, f.Summary.StoppedAt);
    if (!f.Line.empty()) return f;
    f.Sound = true;
    f.Line = "Total interest " + calc::CentsText(f.Summary.TotalInterestCents, true) + ", the last payment number " +
             std::to_string(f.Summary.PayoffCount) + ".";
    return f;
}

}  // namespace kestryn::screens
