#pragma once
// What the dialogs of a loan's changing terms (Rate changes..., Interest-only and holidays...)
// share: the word of the rule at a change, the check of the terms against the loan, and what the
// terms make of it (the payment after each change, the interest, the last payment).
#include <string>

#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "calc/rate_changes.h"

namespace kestryn::screens {

// The rule's word: "payment" (worked out again) or "term" (kept, the number of payments changes).
const char* RuleWord(loan::RateChangeRule rule);
// Reads the word (any case; none is "payment"); false when it is neither, rule unchanged.
bool ReadRuleWord(const std::string& text, loan::RateChangeRule& rule);
// The rule's field and what its word means, the same in each dialog.
inline constexpr char RulePrompt[] = "payment: the payment is worked out again; term: it is kept, the count changes.";
inline constexpr char RuleNote[] = "  payment: worked out again; term: kept, the count changes";
inline constexpr char RuleWordProblem[] = "type payment or term.";

// Why the terms cannot be kept, or do not go with the loan and its extras, as a sentence; "" when
// they do.
std::string TermsProblem(const loan::RateChangePlan& plan, const loan::LoanRecord& loan,
                         const loan::LoanExtension& extension);

// What the terms make of the loan: the steps of its payment, and a line to show under the fields:
// the interest and the last payment, or why the schedule stops (Sound false then).
struct TermsFigures {
    calc::RateChangeSummary Summary;
    std::string Line;
    bool Sound = false;
};
TermsFigures FiguresOfTerms(const loan::RateChangePlan& plan, const loan::LoanRecord& loan,
                            const loan::LoanExtension& extension);

}  // namespace kestryn::screens
