#include "screens/loan_terms_note.h"

#include <cctype>
#include <vector>

#include "calc/payment_conventions.h"

namespace kestryn::screens {

namespace {

constexpr char ScheduleKey[] = " - Alt+L for the schedule";

// The terms in words: in full, or short.
std::string TermsText(const loan::LoanExtension& extension, bool full) {
    const loan::PaymentConventions& c = extension.Conventions;
    std::vector<std::string> parts;
    if (extension.Extras.PaysExtra()) parts.push_back(full ? "extra payments" : "extras");
    if (c.Due == loan::PaymentTiming::StartOfPeriod) parts.push_back(full ? "paid in advance" : "in advance");
    if (c.CompoundingPerYear != 0) parts.push_back(std::string("compounded ") + calc::CompoundingName(c.CompoundingPerYear));
    if (c.OddPeriod == loan::OddPeriodTreatment::AddedToFirstPayment)
        parts.push_back(full ? "odd first period paid with the first payment" : "odd first period");
    if (c.OddPeriod == loan::OddPeriodTreatment::Capitalised)
        parts.push_back(full ? "odd first period capitalised" : "odd first period");
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    if (!text.empty()) text[0] = char(std::toupper(uint8_t(text[0])));
    return text;
}

}  // namespace

std::string LoanTermsNote(const loan::LoanExtension& extension, size_t width) {
    const std::string full = TermsText(extension, true), brief = TermsText(extension, false);
    if (full.empty()) return "";
    for (const std::string& candidate : {full + ScheduleKey, brief + ScheduleKey, full, brief})
        if (candidate.size() <= width) return candidate;
    return "";
}

}  // namespace kestryn::screens
