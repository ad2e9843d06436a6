#include "screens/home_costs_dialog.h"

#include <cctype>
#include <string>
#include <vector>

#include "calc/dates.h"
#include "calc/home_costs.h"
#include "loan/value_lines.h"
#include "screens/amortization_table.h"
#include "screens/dialog_fields.h"
#include "screens/help_texts.h"
#include "screens/text_field_dialog.h"

namespace kestryn::screens {

namespace {

constexpr TextDialogField Fields[] = {
    {6, 'V', "Home Value (or price):", "The home's value or price."},
    {7, 'D', "Down payment, amount or %:", "The down payment: an amount, or a percentage of the value (10%)."},
    {8, 'T', "Property Tax a year:", "Property tax a year, paid monthly with the escrow."},
    {9, 'I', "Home Insurance a year:", "Home insurance a year, paid monthly with the escrow."},
    {10, 'A', "Association dues a month:", "Association (HOA) dues a month."},
    {11, 'M', "Mortgage insurance, % a year:", "Mortgage insurance, a yearly percentage of the original principal."},
    {12, 'W', "  When it ends: auto78/request80/N/life",
     "auto78: at 78 % of the value; request80: at 80 %; N: after N payments; life: never."},
};
// The form's text of each field, in the order of the fields.
constexpr std::string HomeCostsForm::* FieldTexts[] = {&HomeCostsForm::Value, &HomeCostsForm::Down,
                                                       &HomeCostsForm::Tax, &HomeCostsForm::Insurance,
                                                       &HomeCostsForm::Dues, &HomeCostsForm::Rate,
                                                       &HomeCostsForm::Ends};
static_assert(std::size(FieldTexts) == std::size(Fields));
constexpr TextDialogLayout Layout{{9, 5, 64, 16}, " Home costs ", 11, 54, 14, Fields, 13, 4,
                                  "Enter: accept   Esc: cancel   Tab: next field",
                                  "Not enough RAM available for the home costs.", HelpTopic("Home costs"), true};

constexpr const char* EndWords[] = {"auto78", "request80", "", "life"};

std::string AmountText(int64_t cents) { return cents == 0 ? "" : CentsText(cents, false); }

std::vector<std::string> TextsOf(const HomeCostsForm& form) {
    std::vector<std::string> texts;
    for (const auto text : FieldTexts) texts.push_back(form.*text);
    return texts;
}

HomeCostsForm FormOf(const std::vector<std::string>& texts) {
    HomeCostsForm form;
    for (size_t i = 0; i < std::size(FieldTexts); ++i) form.*FieldTexts[i] = texts[i];
    return form;
}

// The home costs of the texts on the loan: why there are none, or "" with trial holding them.
std::string TrialOf(const std::vector<std::string>& texts, const loan::LoanRecord& loan, loan::LoanExtension& trial,
                    calc::HomeCostFigures& figures) {
    const std::string problem = HomeCostsOfForm(FormOf(texts), trial.Home);
    if (!problem.empty()) return problem;
    figures = calc::ComputeHomeCosts(loan, trial);
    return figures.Problem;
}

// What the form makes of the loan, in the lines under the fields.
std::vector<std::string> FiguresLines(const std::vector<std::string>& texts, const loan::LoanRecord& loan,
                                      const loan::LoanExtension& extension) {
    loan::LoanExtension trial = extension;
    calc::HomeCostFigures f;
    const std::string problem = TrialOf(texts, loan, trial, f);
    if (!problem.empty()) return {problem};
    std::vector<std::string> lines{
        "Escrow " + loan::ShownCents(f.EscrowCents, true) + " + dues " + loan::ShownCents(f.DuesCents, true) +
            " + mortgage insurance " + loan::ShownCents(f.InsuranceCents, true),
        "Total a month: " + loan::ShownCents(f.TotalCents, true) + " (principal and interest " +
            loan::ShownCents(f.PrincipalInterestCents, true) + ")"};
    if (f.InsuranceEndsAfter > 0) {
        lines.push_back("Mortgage insurance ends after payment " + std::to_string(f.InsuranceEndsAfter) + " (" +
                        calc::FormatDate(f.EndMonth, f.EndDay, f.EndYear, loan.DateFormat, 0) + "),");
        lines.push_back("  " + loan::ShownCents(f.InsuranceTotalCents, true) + " of it in all");
    }
    return lines;
}

}  // namespace

HomeCostsForm FormOfHomeCosts(const loan::HomeCosts& home) {
    HomeCostsForm form;
    form.Value = AmountText(home.HomeValueCents);
    form.Down = home.DownInPercent ? ScaledText(home.DownPayment, 3) + "%" : AmountText(home.DownPayment);
    if (home.DownInPercent && home.DownPayment == 0) form.Down.clear();
    form.Tax = AmountText(home.PropertyTaxCents);
    form.Insurance = AmountText(home.InsuranceCents);
    form.Dues = AmountText(home.DuesCents);
    form.Rate = home.InsuranceRateMilli == 0 ? "" : ScaledText(home.InsuranceRateMilli, 3);
    form.Ends = home.InsuranceEnds == loan::MortgageInsuranceEnd::AfterPayments
                    ? std::to_string(home.InsurancePayments)
                    : EndWords[size_t(home.InsuranceEnds)];
    return form;
}

// The messages that state a limit, built from it.
constexpr auto ValueProblemText = loan::JoinText<96>(
    {"The home's value must be an amount from 0 to ", loan::GroupedText(loan::PrincipalLimit), "."});
constexpr auto TaxProblemText = loan::JoinText<96>(
    {"The property tax must be an amount from 0 to ", loan::GroupedText(loan::PrincipalLimit), "."});
constexpr auto InsuranceProblemText = loan::JoinText<96>(
    {"The home insurance must be an amount from 0 to ", loan::GroupedText(loan::PrincipalLimit), "."});
constexpr auto DuesProblemText = loan::JoinText<96>(
    {"The association dues must be an amount from 0 to ", loan::GroupedText(loan::PrincipalLimit), "."});
constexpr auto EndsProblemText = loan::JoinText<96>(
    {"Mortgage insurance ends: type auto78, request80, life or 1 to ", loan::PlainText(loan::PaymentCountLimit), "."});

std::string HomeCostsOfForm(const HomeCostsForm& form, loan::HomeCosts& home) {
    loan::HomeCosts read;
    constexpr int64_t Most = loan::MaxPlanAmountCents;
    const struct {
        const std::string& Text;
        int64_t& Cents;
        const char* Problem;
    } amounts[] = {
        {form.Value, read.HomeValueCents, ValueProblemText.Chars},
        {form.Tax, read.PropertyTaxCents, TaxProblemText.Chars},
        {form.Insurance, read.InsuranceCents, InsuranceProblemText.Chars},
        {form.Dues, read.DuesCents, DuesProblemText.Chars},
    };
    for (const auto& a : amounts) {
        a.Cents = ScaledOfText(a.Text, 2, Most);
        if (a.Cents < 0) return a.Problem;
    }
    read.DownInPercent = !form.Down.empty() && form.Down.back() == '%';
    read.DownPayment = read.DownInPercent ? ScaledOfText(form.Down.substr(0, form.Down.size() - 1), 3,
                                                         loan::MaxDownPaymentMilli)
                                          : ScaledOfText(form.Down, 2, Most);
    if (read.DownPayment < 0) return "The down payment must be an amount, or a percentage from 0 to 100 (10%).";
    const int64_t rate = ScaledOfText(form.Rate, 3, loan::MaxInsuranceRateMilli);
    if (rate < 0) return "The mortgage insurance must be a percentage from 0 to 10, 3 decimals at most.";
    read.InsuranceRateMilli = int32_t(rate);
    read.InsuranceEnds = loan::MortgageInsuranceEnd::AfterPayments;
    for (size_t i = 0; i < std::size(EndWords); ++i)
        if (form.Ends == EndWords[i] && *EndWords[i] != '\0') read.InsuranceEnds = loan::MortgageInsuranceEnd(i);
    if (form.Ends.empty()) read.InsuranceEnds = loan::MortgageInsuranceEnd::Automatic78;
    if (read.InsuranceEnds == loan::MortgageInsuranceEnd::AfterPayments) {
        read.InsurancePayments = int32_t(ScaledOfText(form.Ends, 0, loan::MaxPlanPaymentNumber));
        if (read.InsurancePayments < 1) return EndsProblemText.Chars;
    }
    std::string problem = loan::HomeCostsProblem(read);
    if (!problem.empty()) {
        problem[0] = char(std::toupper(uint8_t(problem[0])));
        return problem + ".";
    }
    home = read;
    return "";
}

bool EditHomeCosts(const loan::LoanRecord& loan, const loan::LoanExtension& extension, loan::HomeCosts& home) {
    std::vector<std::string> texts = TextsOf(FormOfHomeCosts(home));
    const TextDialogCalls calls{
        [&](const std::vector<std::string>& typed) { return FiguresLines(typed, loan, extension); },
        [&](const std::vector<std::string>& typed) {
            loan::LoanExtension trial = extension;
            calc::HomeCostFigures figures;
            return TrialOf(typed, loan, trial, figures);
        }};
    if (!RunTextDialog(Layout, texts, calls)) return false;
    HomeCostsOfForm(FormOf(texts), home);
    return true;
}

}  // namespace kestryn::screens
