#include "screens/loan_terms_note.h"

#include <cctype>
#include <vector>

#include "calc/payment_conventions.h"

namespace kestryn::screens {

namespace {

constexpr char ScheduleKey[] = " - Alt+L for the schedule";

// The terms in words: in full, or short.
std::vector<std::string> TermsParts(const loan::LoanExtension& extension, bool full) {
    const loan::PaymentConventions& c = extension.Conventions;
    std::vector<std::string> parts;
    const loan::RateChangePlan& terms = extension.RateChanges;
    if (const size_t changes = terms.Changes.size(); changes != 0)
        parts.push_back("rate changes: " + std::to_string(changes));
    if (terms.Adjustable.InForce()) parts.push_back(full ? "adjustable rate" : "adjustable");
    if (terms.InterestOnlyPayments > 0)
        parts.push_back(full ? "interest only: " + std::to_string(terms.InterestOnlyPayments) : "interest only");
    if (!terms.Holidays.empty())
        parts.push_back(full ? "payment holidays: " + std::to_string(terms.Holidays.size()) : "holidays");
    if (terms.Recast) parts.push_back(full ? "recast after extras" : "recast");
    if (extension.AcceleratedBiweekly) parts.push_back(full ? "accelerated biweekly" : "biweekly");
    if (extension.Extras.PaysExtra()) parts.push_back(full ? "extra payments" : "extras");
    if (c.Due == loan::PaymentTiming::StartOfPeriod) parts.push_back(full ? "paid in advance" : "in advance");
    if (c.CompoundingPerYear != 0) parts.push_back(std::string("compounded ") + calc::CompoundingName(c.CompoundingPerYear));
    if (c.OddPeriod == loan::OddPeriodTreatment::AddedToFirstPayment)
        parts.push_back(full ? "odd first period paid with the first payment" : "odd first period");
    if (c.OddPeriod == loan::OddPeriodTreatment::Capitalised)
        parts.push_back(full ? "odd first period capitalised" : "odd first period");
    return parts;
}

// The first count of the parts, "; " between them, begun with a capital.
std::string Joined(const std::vector<std::string>& parts, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += (text.empty() ? "" : "; ") + parts[i];
    if (!text.empty()) text[0] = char(std::toupper(uint8_t(text[0])));
    return text;
}

}  // namespace

std::string LoanTermsNote(const loan::LoanExtension& extension, size_t width) {
    const std::vector<std::string> briefParts = TermsParts(extension, false);
    const size_t count = briefParts.size();
    const std::string full = Joined(TermsParts(extension, true), count), brief = Joined(briefParts, count);
    if (full.empty()) return "";
    for (const std::string& candidate : {full + ScheduleKey, brief + ScheduleKey, full, brief})
        if (candidate.size() <= width) return candidate;
    // More terms than even a hint's room holds in short words: the first ones, and how many more.
    if (brief.size() <= LoanTermsNoteRoom) return "";
    for (size_t shown = count - 1; shown > 0; --shown) {
        const std::string candidate = Joined(briefParts, shown) + "; " + std::to_string(count - shown) + " more";
        if (candidate.size() <= width) return candidate;
    }
    return "";
}

}  // namespace kestryn::screens
