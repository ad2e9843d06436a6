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
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/amortization_table.h"
#include "screens/field_editing.h"
#include "screens/help_texts.h"
#include "screens/no_room.h"

namespace kestryn::screens {

namespace {

constexpr int BoxColumn = 9, BoxRow = 5, BoxWidth = 64, BoxHeight = 16;
constexpr screen::Rect Box{BoxColumn, BoxRow, BoxWidth, BoxHeight};
constexpr int LabelColumn = 11, ValueColumn = 54, ValueWidth = 14;
constexpr int FiguresRow = 14, FiguresRows = 4;

struct DialogField {
    uint8_t Row;
    char HotKey;          // Alt+this letter selects the field
    const char* Label;    // its hot letter is the first capital
    const char* Prompt;
    std::string HomeCostsForm::* Text;
};

constexpr DialogField Fields[] = {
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

// A number with at most `decimals` decimals from 0 to most, scaled by 10^decimals; -1 when the
// text is not one (an empty text is 0).
int64_t ScaledOfText(const std::string& text, int decimals, int64_t most) {
    if (text.empty()) return 0;
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const bool digits = whole.find_first_not_of("0123456789") == std::string::npos &&
                        fraction.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || (whole.empty() && fraction.empty()) || int(fraction.size()) > decimals || whole.size() > 12) {
        return -1;
    }
    int64_t value = whole.empty() ? 0 : std::stoll(whole);
    for (int i = 0; i < decimals; ++i) value = value * 10 + (size_t(i) < fraction.size() ? fraction[size_t(i)] - '0' : 0);
    return value > most ? -1 : value;
}

std::string AmountText(int64_t cents) { return cents == 0 ? "" : CentsText(cents, false); }

std::string MilliText(int64_t milli) {
    std::string text = std::to_string(milli / 1000);
    if (milli % 1000 == 0) return text;
    std::string fraction = std::to_string(1000 + milli % 1000).substr(1);
    return text + "." + fraction.substr(0, fraction.find_last_not_of('0') + 1);
}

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

void DrawField(const DialogState& d, int index, bool selected) {
    const DialogField& f = Fields[index];
    const auto& palette = screen::Palette;
    const std::string label = f.Label;
    screen::WriteAt(LabelColumn, f.Row, selected ? palette.AttrSelect : palette.AttrDialog, label);
    const size_t hot = label.find(f.HotKey);
    if (hot != std::string::npos) {
        screen::SetAttrAt(uint8_t(LabelColumn + hot), f.Row, selected ? palette.AttrSelectMark : palette.AttrDialogMark,
                          1);
    }
    std::string value = d.Form.*f.Text;
    value.resize(ValueWidth, ' ');
    screen::WriteAt(ValueColumn, f.Row, palette.AttrNormal, value);
}

void DrawDialog(const DialogState& d, const loan::LoanRecord& loan, const loan::LoanExtension& extension) {
    const auto& palette = screen::Palette;
    screen::DrawSingleBox(BoxColumn, BoxRow, BoxHeight, BoxWidth, palette.AttrDialog, palette.AttrDialog);
    screen::WriteAt(BoxColumn + (BoxWidth - int(sizeof Title - 1)) / 2, BoxRow, palette.AttrDialog, Title);
    for (int i = 0; i < FieldCount; ++i) DrawField(d, i, i == d.Current);
    const std::vector<std::string> lines = FiguresLines(d, loan, extension);
    for (int r = 0; r < FiguresRows; ++r) {
        std::string line = size_t(r) < lines.size() ? lines[size_t(r)] : "";
        line.resize(BoxWidth - 4, ' ');
        screen::WriteAt(LabelColumn, FiguresRow + r - 1, palette.AttrDialog, line);
    }
    screen::WriteAt(LabelColumn, Box.Bottom() - 1, palette.AttrDialog, KeysText);
}

int FieldOf(int row, uint8_t hotKey) {
    for (int i = 0; i < FieldCount; ++i)
        if (row == Fields[i].Row || (hotKey != 0 && hotKey == uint8_t(Fields[i].HotKey))) return i;
    return -1;
}

// Edits the current field; returns its exit code, with a hot key or a click already acted on
// (the exit code is then ExitNone, or ExitEscape for a click outside the box).
uint8_t EditCurrent(DialogState& d) {
    const DialogField& f = Fields[d.Current];
    std::string& value = d.Form.*f.Text;
    ShowFieldPrompt(f.Prompt, d.KeepError, !value.empty());
    iolib::FieldText text;
    text.Set(value);
    uint8_t hotKey = iolib::HotKeyRequest, exitCode = iolib::ExitNone;
    screen::WaitMouseRelease();
    iolib::EditText(ValueColumn, f.Row, text, ValueWidth, hotKey, exitCode);
    value = TrimmedText(text.Str());
    if (exitCode == iolib::ExitMouse) {
        const auto& mouse = screen::Mouse;
        if (mouse.LastMouseButtons != screen::LeftButtonState) return iolib::ExitNone;
        const int col = mouse.LastMouseCol, row = mouse.LastMouseRow;
        if (!Box.Contains(col, row)) return iolib::ExitEscape;
        if (const int clicked = FieldOf(row, 0); clicked >= 0) d.Current = clicked;
        return iolib::ExitNone;
    }
    if (hotKey != 0) {
        if (const int chosen = FieldOf(-1, hotKey); chosen >= 0) d.Current = chosen;
        return iolib::ExitNone;
    }
    return exitCode;
}

void Move(DialogState& d, uint8_t exitCode) {
    switch (exitCode) {
        case iolib::ExitDown: case iolib::ExitTab: d.Current = (d.Current + 1) % FieldCount; break;
        case iolib::ExitUp: case iolib::ExitBackTab: d.Current = (d.Current + FieldCount - 1) % FieldCount; break;
        case iolib::ExitPageUp: case iolib::ExitHome: d.Current = 0; break;
        case iolib::ExitPageDown: case iolib::ExitEnd: d.Current = FieldCount - 1; break;
        default: break;
    }
}

}  // namespace

HomeCostsForm FormOfHomeCosts(const loan::HomeCosts& home) {
    HomeCostsForm form;
    form.Value = AmountText(home.HomeValueCents);
    form.Down = home.DownInPercent ? MilliText(home.DownPayment) + "%" : AmountText(home.DownPayment);
    if (home.DownInPercent && home.DownPayment == 0) form.Down.clear();
    form.Tax = AmountText(home.PropertyTaxCents);
    form.Insurance = AmountText(home.InsuranceCents);
    form.Dues = AmountText(home.DuesCents);
    form.Rate = home.InsuranceRateMilli == 0 ? "" : MilliText(home.InsuranceRateMilli);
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
        const uint8_t exitCode = EditCurrent(d);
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
        Move(d, exitCode);
    }
    screen::RestoreScreen();
    return accepted;
}

}  // namespace kestryn::screens
