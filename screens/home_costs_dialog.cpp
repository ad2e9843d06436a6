#include "screens/home_costs_dialog.h"

#include <cctype>
#include <string>
#include <vector>

#include "calc/dates.h"
#include "calc/home_costs.h"
#include "iolib/field_editors.h"
#include "iolib/help_window.h"
#include "screen/boxes.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/amortization_table.h"
#include "screens/dialog_fields.h"
#include "screens/field_editing.h"
#include "screens/help_texts.h"
#include "screens/no_room.h"

namespace kestryn::screens {

namespace {

constexpr int BoxColumn = 9, BoxRow = 5, BoxWidth = 64, BoxHeight = 16;
constexpr screen::Rect Box{BoxColumn, BoxRow, BoxWidth, BoxHeight};
constexpr int LabelColumn = 11, ValueColumn = 54, ValueWidth = 14;
constexpr int FiguresRow = 14, FiguresRows = 4;

struct FieldRow {
    uint8_t Row;
    char HotKey;          // Alt+this letter selects the field
    const char* Label;    // its hot letter is the first capital
    const char* Prompt;
    std::string HomeCostsForm::* Text;
};

constexpr FieldRow Fields[] = {
    {6, 'V', "Home Value (or price):", "The home's value or price.", &HomeCostsForm::Value},
    {7, 'D', "Down payment, amount or %:", "The down payment: an amount, or a percentage of the value (10%).",
     &HomeCostsForm::Down},
    {8, 'T', "Property Tax a year:", "Property tax a year, paid monthly with the escrow.", &HomeCostsForm::Tax},
    {9, 'I', "Home Insurance a year:", "Home insurance a year, paid monthly with the escrow.",
     &HomeCostsForm::Insurance},
    {10, 'A', "Association dues a month:", "Association (HOA) dues a month.", &HomeCostsForm::Dues},
    {11, 'M', "Mortgage insurance, % a year:", "Mortgage insurance, a yearly percentage of the original principal.",
     &HomeCostsForm::Rate},
    {12, 'W', "  When it ends: auto78/request80/N/life",
     "auto78: at 78 % of the value; request80: at 80 %; N: after N payments; life: never.",
     &HomeCostsForm::Ends},
};
constexpr int FieldCount = int(sizeof(Fields) / sizeof(Fields[0]));
constexpr char Title[] = " Home costs ";
constexpr char KeysText[] = "Enter: accept   Esc: cancel   Tab: next field";
constexpr char NoRoomText[] = "Not enough RAM available for the home costs.";

constexpr const char* EndWords[] = {"auto78", "request80", "", "life"};

std::string AmountText(int64_t cents) { return cents == 0 ? "" : CentsText(cents, false); }

// ---- The dialog on the screen ------------------------------------------------------------

struct DialogState {
    HomeCostsForm Form;
    int Current = 0;
    bool KeepError = false;
};

// What the form makes of the loan, in the lines under the fields.
std::vector<std::string> FiguresLines(const DialogState& d, const loan::LoanRecord& loan,
                                      const loan::LoanExtension& extension) {
    loan::LoanExtension trial = extension;
    std::string problem = HomeCostsOfForm(d.Form, trial.Home);
    calc::HomeCostFigures f;
    if (problem.empty()) {
        f = calc::ComputeHomeCosts(loan, trial);
        problem = f.Problem;
    }
    if (!problem.empty()) return {problem};
    std::vector<std::string> lines{
        "Escrow " + CentsText(f.EscrowCents, true) + " + dues " + CentsText(f.DuesCents, true) +
            " + mortgage insurance " + CentsText(f.InsuranceCents, true),
        "Total a month: " + CentsText(f.TotalCents, true) + " (principal and interest " +
            CentsText(f.PrincipalInterestCents, true) + ")"};
    if (f.InsuranceEndsAfter > 0) {
        lines.push_back("Mortgage insurance ends after payment " + std::to_string(f.InsuranceEndsAfter) + " (" +
                        calc::FormatDate(f.EndMonth, f.EndDay, f.EndYear, loan.DateFormat, 0) + "),");
        lines.push_back("  " + CentsText(f.InsuranceTotalCents, true) + " of it in all");
    }
    return lines;
}

// The dialog's fields over the form's texts.
std::vector<DialogField> FieldsOf(DialogState& d) {
    std::vector<DialogField> fields;
    for (const FieldRow& f : Fields)
        fields.push_back({f.Row, LabelColumn, ValueColumn, ValueWidth, f.HotKey, f.Label, f.Prompt, &(d.Form.*f.Text)});
    return fields;
}

void DrawDialog(DialogState& d, const loan::LoanRecord& loan, const loan::LoanExtension& extension) {
    const auto& palette = screen::Palette;
    screen::DrawSingleBox(BoxColumn, BoxRow, BoxHeight, BoxWidth, palette.AttrDialog, palette.AttrDialog);
    screen::WriteAt(BoxColumn + (BoxWidth - int(sizeof Title - 1)) / 2, BoxRow, palette.AttrDialog, Title);
    const std::vector<DialogField> fields = FieldsOf(d);
    for (int i = 0; i < FieldCount; ++i) DrawDialogField(fields[size_t(i)], i == d.Current);
    const std::vector<std::string> lines = FiguresLines(d, loan, extension);
    for (int r = 0; r < FiguresRows; ++r) {
        std::string line = size_t(r) < lines.size() ? lines[size_t(r)] : "";
        line.resize(BoxWidth - 4, ' ');
        screen::WriteAt(LabelColumn, FiguresRow + r - 1, palette.AttrDialog, line);
    }
    screen::WriteAt(LabelColumn, Box.Bottom() - 1, palette.AttrDialog, KeysText);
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

std::string HomeCostsOfForm(const HomeCostsForm& form, loan::HomeCosts& home) {
    loan::HomeCosts read;
    constexpr int64_t Most = loan::MaxPlanAmountCents;
    const struct {
        const std::string& Text;
        int64_t& Cents;
        const char* Problem;
    } amounts[] = {
        {form.Value, read.HomeValueCents, "The home's value must be an amount from 0 to 10,000,000.00."},
        {form.Tax, read.PropertyTaxCents, "The property tax must be an amount from 0 to 10,000,000.00."},
        {form.Insurance, read.InsuranceCents, "The home insurance must be an amount from 0 to 10,000,000.00."},
        {form.Dues, read.DuesCents, "The association dues must be an amount from 0 to 10,000,000.00."},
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
        if (read.InsurancePayments < 1) return "Mortgage insurance ends: type auto78, request80, life or 1 to 32767.";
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
    uint16_t status = 0;
    screen::SaveRows(BoxRow, Box.Bottom(), status);
    if (!SavedOrReported(status, NoRoomText)) return false;
    DialogState d;
    d.Form = FormOfHomeCosts(home);
    bool accepted = false;
    for (;;) {
        DrawDialog(d, loan, extension);
        const uint8_t exitCode = EditAmongFields(FieldsOf(d), d.Current, d.KeepError, Box);
        if (exitCode == iolib::ExitEscape) break;
        if (exitCode == iolib::ExitAccept) {
            loan::LoanExtension trial = extension;
            std::string problem = HomeCostsOfForm(d.Form, trial.Home);
            if (problem.empty()) problem = calc::ComputeHomeCosts(loan, trial).Problem;
            if (problem.empty()) {
                home = trial.Home;
                accepted = true;
                break;
            }
            screen::ShowError(problem);
            d.KeepError = true;
            continue;
        }
        if (exitCode == iolib::ExitHelp) iolib::ShowHelp(HelpTopic("Home costs"));
        MovedAmongFields(d.Current, FieldCount, exitCode);
    }
    screen::RestoreScreen();
    return accepted;
}

}  // namespace kestryn::screens
