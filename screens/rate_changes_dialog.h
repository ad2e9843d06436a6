#pragma once
// The Table menu's "Rate changes..." dialog: a list of changes of the annual rate, each from a
// payment on, added, changed and deleted in place, what a change does to the payment (worked out
// again, or kept while the number of payments changes), and adjustable-rate terms shown at their
// worst (a fixed period, then adjustments up by the periodic cap to the lifetime cap, not below a
// floor), with the payment after each change and the highest payment worked out as typed.
#include <string>
#include <vector>

#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::screens {

// What the dialog's fields hold, as typed: a line a change, and the rule's word.
struct RateChangesForm {
    struct Line {
        std::string From, Rate;
    };
    std::vector<Line> Lines;   // at least one, which may be empty
    std::string Rule;          // "payment" or "term"
    // The adjustable-rate terms, all empty for none.
    std::string Fixed, Every, PeriodicCap, LifetimeCap, Floor;
};

RateChangesForm FormOfRateChanges(const loan::RateChangePlan& plan);
// Reads the form into plan (the lines left empty dropped, the others in the order of their
// payments; the rest of the plan stays) and checks it against the loan and its extras; "" when it
// is sound, otherwise what is wrong (plan unchanged).
std::string RateChangesOfForm(const RateChangesForm& form, const loan::LoanRecord& loan,
                              const loan::LoanExtension& extension, loan::RateChangePlan& plan);

// Opens the dialog on the loan's rate changes; true when the user accepted (Enter) and plan holds
// them, false after Esc (plan unchanged). The screen under the box is restored.
bool EditRateChanges(const loan::LoanRecord& loan, const loan::LoanExtension& extension, loan::RateChangePlan& plan);

}  // namespace kestryn::screens
