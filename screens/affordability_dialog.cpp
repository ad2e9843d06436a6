#include "screens/affordability_dialog.h"

#include <cctype>

#include "screen/conversions.h"
#include "screens/amortization_table.h"
#include "screens/dialog_fields.h"
#include "screens/help_texts.h"
#include "screens/text_field_dialog.h"

namespace kestryn::screens {

namespace {

constexpr TextDialogField Fields[] = {
    {6, 'B', "Monthly Budget for the whole payment:", "The most you want to pay a month, home costs included."},
    {7, 'I', "or gross monthly Income:", "Your gross income a month: the lender's ratios of it set the limit."},
    {8, 'D', "  Other monthly Debts:", "What other debts take a month (car, cards, loans), for the total ratio."},
    {9, 'R', "  Ratios, housing/total %:", "The lender's ratios in percent: housing alone / with the other debts."},
};
constexpr std::string AffordabilityForm::* FieldTexts[] = {&AffordabilityForm::Budget, &AffordabilityForm::Income,
                                                           &AffordabilityForm::Debts, &AffordabilityForm::Ratios};
static_assert(std::size(FieldTexts) == std::size(Fields));
constexpr TextDialogLayout Layout{{9, 5, 64, 16}, " What can I afford ", 11, 54, 14, Fields, 11, 7,
                                  "Enter or Tab: next field   Esc: close   F1: help",
                                  "Not enough RAM available for the affordability.", HelpTopic("What can I afford"), false};

constexpr int64_t Most = loan::MaxPlanAmountCents;
constexpr int64_t HundredPercent = 100'000;   // thousandths of a percent

// An amount of the form, -1 for a blank one, -2 for one that is not an amount.
int64_t AmountOrBlank(const std::string& text) {
    if (text.empty()) return -1;
    const int64_t cents = ScaledOfText(text, 2, Most);
    return cents < 0 ? -2 : cents;
}

AffordabilityForm FormOf(const std::vector<std::string>& texts) {
    AffordabilityForm form;
    for (size_t i = 0; i < std::size(FieldTexts); ++i) form.*FieldTexts[i] = texts[i];
    return form;
}

std::string Sentence(std::string problem) {
    if (!problem.empty()) problem[0] = char(std::toupper(uint8_t(problem[0])));
    return problem + ".";
}

// What sets the limit, in words: "the housing ratio, 28 % of the income".
std::string BindingText(const calc::AffordabilityLimits& limits, calc::BindingLimit binding) {
    switch (binding) {
        case calc::BindingLimit::HousingRatio: return "the housing ratio, " + ScaledText(limits.HousingRatioMilli, 3) + " % of the income";
        case calc::BindingLimit::TotalRatio: return "the total ratio, " + ScaledText(limits.TotalRatioMilli, 3) + " % less the debts";
        case calc::BindingLimit::Budget: return "the budget";
        case calc::BindingLimit::LargestPrincipal: return "the largest principal KESTRYN takes";
    }
    return "";
}

}  // namespace

std::string LimitsOfForm(const AffordabilityForm& form, calc::AffordabilityLimits& limits) {
    calc::AffordabilityLimits read;
    read.BudgetCents = AmountOrBlank(form.Budget);
    if (read.BudgetCents == -2) return "The budget must be an amount from 0 to 10,000,000.00.";
    read.IncomeCents = AmountOrBlank(form.Income);
    if (read.IncomeCents == -2) return "The income must be an amount from 0 to 10,000,000.00.";
    read.DebtsCents = ScaledOfText(form.Debts, 2, Most);
    if (read.DebtsCents < 0) return "The other debts must be an amount from 0 to 10,000,000.00.";
    if (!form.Ratios.empty()) {
        const size_t slash = form.Ratios.find('/');
        const int64_t housing = slash == std::string::npos ? -1 : ScaledOfText(form.Ratios.substr(0, slash), 3, HundredPercent);
        const int64_t total = slash == std::string::npos ? -1 : ScaledOfText(form.Ratios.substr(slash + 1), 3, HundredPercent);
        if (housing <= 0 || total <= 0)
            return "The ratios are two percentages above 0 and at most 100: housing/total, 28/36.";
        read.HousingRatioMilli = int32_t(housing);
        read.TotalRatioMilli = int32_t(total);
    }
    limits = read;
    return "";
}

std::vector<std::string> AffordabilityLines(const AffordabilityForm& form, const loan::LoanRecord& loan,
                                            const loan::LoanExtension& extension) {
    std::vector<std::string> lines{"At " + screen::RealToText(loan.AnnualRate, 1, loan.RateDecimals) + " % over " +
                                   std::to_string(int16_t(loan.PaymentCount)) + " payments" +
                                   (extension.Home.IsDefault() ? ", without home costs:" : ", with the home costs:"),
                                   ""};
    calc::AffordabilityLimits limits;
    std::string problem = LimitsOfForm(form, limits);
    if (problem.empty() && limits.IncomeCents < 0 && limits.DebtsCents != 0)
        problem = "The other debts count with an income: type the gross monthly income too.";
    calc::Affordability a;
    if (problem.empty()) {
        a = calc::SolveAffordable(loan, extension, limits);
        if (!a.Problem.empty()) problem = Sentence(a.Problem);
    }
    if (!problem.empty()) {
        lines.push_back(problem);
        return lines;
    }
    const loan::HomeCosts& home = extension.Home;
    const std::string down = home.DownPayment == 0 ? ""
                             : home.DownInPercent  ? " with " + ScaledText(home.DownPayment, 3) + " % down"
                                                   : " with " + CentsText(home.DownPayment, true) + " down";
    lines.push_back("Largest principal:   " + CentsText(a.MaxPrincipalCents, true));
    lines.push_back("Highest price:       " + CentsText(a.MaxPriceCents, true) + down);
    lines.push_back("Total a month:       " + CentsText(a.TotalCents, true) + " of at most " +
                    CentsText(a.LimitCents, true));
    lines.push_back("Limit that binds:    " + BindingText(limits, a.Binding));
    return lines;
}

void ShowAffordability(const loan::LoanRecord& loan, const loan::LoanExtension& extension) {
    const AffordabilityForm start;
    std::vector<std::string> texts;
    for (const auto text : FieldTexts) texts.push_back(start.*text);
    const TextDialogCalls calls{
        [&](const std::vector<std::string>& typed) { return AffordabilityLines(FormOf(typed), loan, extension); },
        [](const std::vector<std::string>& typed) {
            calc::AffordabilityLimits limits;
            return LimitsOfForm(FormOf(typed), limits);
        }};
    RunTextDialog(Layout, texts, calls);
}

}  // namespace kestryn::screens
