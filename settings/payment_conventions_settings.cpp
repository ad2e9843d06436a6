#include "settings/payment_conventions_settings.h"

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "base/loan_record.h"
#include "calc/hint_text.h"
#include "calc/payment_conventions.h"
#include "loan/main_form.h"
#include "screen/message_lines.h"
#include "settings/pick_list.h"

namespace kestryn::settings {

namespace {

using loan::DayCountBasis;
using loan::OddPeriodTreatment;
using loan::PaymentConventions;
using loan::PaymentTiming;

constexpr char NoRoomText[] = "Not enough RAM available for the list.";
constexpr char Prompt[] = "Choose a setting: digit, arrows and Enter, or a click";

PickList ListOf(const char* title, std::vector<std::string> entries, int width, uint8_t hintTopic) {
    PickList list;
    list.HintTopic = hintTopic;
    list.Title = title;
    list.Prompt = Prompt;
    list.NoRoomText = NoRoomText;
    list.Width = width;
    list.Entries = std::move(entries);
    return list;
}

// Keeps a changed setting with the loan, has the loan calculated again and says what changed.
void Apply(const SettingsContext& context, const PaymentConventions& changed, const std::string& message) {
    if (changed == context.Extension.Conventions) return;
    context.Extension.Conventions = changed;
    context.NoteLoanChanged();
    context.SkipCalculation = 0;
    screen::ShowMessage(message);
    context.KeepMessage = 1;
}

constexpr uint8_t CompoundingChoices[] = {0, 1, 2, 4, 12, 24, 26, 52};

struct OddChoice {
    OddPeriodTreatment Treatment;
    DayCountBasis Basis;
    const char* Text;
};
constexpr OddChoice OddChoices[] = {
    {OddPeriodTreatment::None, DayCountBasis::Actual365, "None: the first period counts as a regular one"},
    {OddPeriodTreatment::AddedToFirstPayment, DayCountBasis::Actual365, "Interest with the first payment, actual/365"},
    {OddPeriodTreatment::AddedToFirstPayment, DayCountBasis::Thirty360, "Interest with the first payment, 30/360"},
    {OddPeriodTreatment::Capitalised, DayCountBasis::Actual365, "Interest capitalised, actual/365"},
    {OddPeriodTreatment::Capitalised, DayCountBasis::Thirty360, "Interest capitalised, 30/360"},
    {OddPeriodTreatment::AddedToFirstPayment, DayCountBasis::Thirty360European, "Interest with the first payment, 30E/360"},
    {OddPeriodTreatment::Capitalised, DayCountBasis::Thirty360European, "Interest capitalised, 30E/360"},
};

}  // namespace

void ChoosePaymentTiming(const SettingsContext& context, uint8_t hint) {
    PaymentConventions c = context.Extension.Conventions;
    int chosen = RunPickList(ListOf(" Payments due ", {"At the end of each period", "At the start of each period"}, 34,
                                    hint),
                             c.Due == PaymentTiming::StartOfPeriod ? 1 : 0, context);
    if (chosen < 0) return;
    c.Due = chosen == 1 ? PaymentTiming::StartOfPeriod : PaymentTiming::EndOfPeriod;
    // A payment in advance falls on the loan date: a regular first payment moves with the timing.
    if (c != context.Extension.Conventions) {
        calc::MoveFirstPaymentWithTiming(context.Loan, context.Extension.Conventions.Due, c.Due);
        loan::ShowFirstPaymentDate(context.Loan);
    }
    Apply(context, c, chosen == 1 ? "Payments are now due at the start of each period."
                         : "Payments are now due at the end of each period.");
}

void ChooseCompounding(const SettingsContext& context, uint8_t hint) {
    PaymentConventions c = context.Extension.Conventions;
    std::vector<std::string> entries;
    int current = 0;
    for (int i = 0; i < int(std::size(CompoundingChoices)); ++i) {
        uint8_t m = CompoundingChoices[i];
        entries.push_back(m == 0 ? "With the payments" : std::string(calc::CompoundingName(m)));
        if (m == c.CompoundingPerYear) current = i;
        entries.back()[0] = char(std::toupper(uint8_t(entries.back()[0])));
    }
    int chosen = RunPickList(ListOf(" Interest compounds ", entries, 32, hint), current, context);
    if (chosen < 0) return;
    c.CompoundingPerYear = CompoundingChoices[chosen];
    Apply(context, c, c.CompoundingPerYear == 0
                 ? std::string("Interest now compounds with the payments.")
                 : std::string("Interest now compounds ") + calc::CompoundingName(c.CompoundingPerYear) + ".");
}

void ChooseOddPeriod(const SettingsContext& context, uint8_t hint) {
    PaymentConventions c = context.Extension.Conventions;
    std::vector<std::string> entries;
    int current = 0;
    for (int i = 0; i < int(std::size(OddChoices)); ++i) {
        entries.push_back(OddChoices[i].Text);
        if (OddChoices[i].Treatment == c.OddPeriod && (c.OddPeriod == OddPeriodTreatment::None || OddChoices[i].Basis == c.DayCount))
            current = i;
    }
    int chosen = RunPickList(ListOf(" Odd first period ", entries, 54, hint), current, context);
    if (chosen < 0) return;
    c.OddPeriod = OddChoices[chosen].Treatment;
    c.DayCount = OddChoices[chosen].Basis;
    const std::string problem = OddPeriodProblem(context.Loan, c);
    if (!problem.empty()) {
        screen::ShowError(problem);
        context.KeepMessage = 1;
        return;
    }
    std::string basis = std::string("(") + calc::DayCountName(c.DayCount) + ")";
    Apply(context, c, c.OddPeriod == OddPeriodTreatment::None ? std::string("The first period now counts as a regular one.")
             : c.OddPeriod == OddPeriodTreatment::Capitalised
                 ? "Odd first period: its interest " + basis + " is capitalised."
                 : "Odd first period: its interest " + basis + " is paid with the first payment.");
}

std::string OddPeriodProblem(const loan::LoanRecord& terms, const PaymentConventions& conventions) {
    const std::string odd = calc::OddPeriodDateProblem(terms, conventions);
    return odd.empty() ? odd : calc::Capitalised(odd) + ".";
}

}  // namespace kestryn::settings
