#include "loan/main_form.h"

#include <iterator>
#include <string>

#include "calc/dates.h"
#include "calc/payment.h"
#include "loan/default_loan.h"
#include "loan/form_layout.h"
#include "loan/loan_codes.h"
#include "loan/value_lines.h"
#include "screen/conversions.h"
#include "screen/video.h"

namespace kestryn::loan {

namespace {

constexpr char TitleStart[] = " KESTRYN Ver ";
constexpr char ComputedFieldLabel[] = "Computed Field: ";
constexpr char StartComputedName[] = "Payment";
constexpr char PaymentLabel[] = " Payment:";
constexpr char FileKeys[] = "F2=Save Loan Data    F3=Load Loan Data";
constexpr char UnknownSchedule[] = "Unknown    ";
constexpr uint8_t BoxVertical = 186, BoxHorizontal = 205;

std::string Blanks(int count) { return std::string(size_t(count), ' '); }
std::string Repeat(uint8_t ch, int count) { return std::string(size_t(count), char(ch)); }

// A text field is shown within its area, so a long text never runs over the frame.
void WriteTextField(const TextArea& area, const PString<80>& text) {
    WriteValue(area, text.Str().substr(0, area.Width));
}

void DrawTitleAndMenu() {
    const screen::PaletteSet& p = screen::Palette;
    screen::WriteAt(1, 1, p.AttrStatusBack, Blanks(80));
    screen::WriteAt(1, 2, p.AttrDialog, Repeat(196, 80));
    std::string title = TitleStart + screen::RealToText(calc::ToReal6(ProgramVersionNumber), 3, 1) + " ";
    screen::WriteAt(TitleCol, TitleRow, FormColours.AttrTitle, title);
    std::string bar = Blanks(80);
    for (const MenuTitle& menu : MenuTitles) {
        const std::string shown = screen::ShownText(menu.Text);
        bar.replace(menu.FirstCol - 1, shown.size(), shown);
    }
    screen::WriteAt(1, MenuBarRow, p.AttrDialog, bar);
    for (const MenuTitle& menu : MenuTitles) screen::SetAttrAt(menu.HotCol(), MenuBarRow, FormColours.AttrMenuHotKey, 1);
}

void DrawFrame() {
    const uint8_t attr = FormColours.AttrLabel;
    screen::WriteAt(1, FrameTop, attr, char(201) + Repeat(BoxHorizontal, InsideWidth) + char(187));
    std::string inside = char(BoxVertical) + Blanks(InsideWidth) + char(BoxVertical);
    for (int row = FrameTop + 1; row < FrameBottom; ++row) screen::WriteAt(1, row, attr, inside);
    screen::WriteAt(1, FrameBottom, attr, char(200) + Repeat(BoxHorizontal, InsideWidth) + char(188));
}

void DrawLabels() {
    const uint8_t attr = FormColours.AttrLabel;
    screen::WriteAt(ComputedLabelCol, ComputedRow, attr, ComputedFieldLabel);
    screen::WriteAt(ComputedNameCol, ComputedRow, screen::Palette.AttrNormal, StartComputedName);
    for (const LoanField& field : LoanFields) {
        const FieldLabel& label = field.Label;
        if (label.Text == nullptr) continue;
        screen::WriteAt(label.Col, label.Row, attr, label.Text);
        if (label.HotCol) screen::SetAttrAt(label.HotCol, label.Row, screen::Palette.AttrHotKey, 1);
    }
    screen::WriteAt(TotalLabelCol, TotalRow, attr, TotalFinancedLabel);
    screen::WriteAt(PaymentLabelCol, PaymentLabelRow, FormColours.AttrComputed, PaymentLabel);
}

void ShowAmount(const TextArea& area, const Real6& value, uint8_t decimals) {
    WriteValue(area, ShownReal(value, decimals));
}

// An amount or rate in its row's area, with the decimals the record keeps for it.
void ShowAmountField(const LoanField& field, const LoanRecord& loan) {
    ShowAmount(field.Value, loan.*field.Amount, loan.*field.Decimals);
}

std::string_view FormScheduleName(uint8_t paymentsPerYear) {
    const char* name = ScheduleName(paymentsPerYear);
    return *name ? std::string_view(name) : std::string_view(UnknownSchedule);
}

}  // namespace

void SetFormColours() {
    screen::PaletteSet& p = screen::Palette;
    if (screen::Video.VideoSegment != screen::MonochromeSegment) {
        FormColours = FormColourRoles{};
        p.AttrNormal = 0x1F;
        p.AttrStatusBack = 0x78;
        p.AttrStatusText = 0x7F;
        p.AttrStatusOn = 0x30;
        p.AttrStatusKey = 0x74;
        return;
    }
    FormColours = FormColourRoles{p.AttrDialog, p.AttrBright, p.AttrDialog, p.AttrNormal, p.AttrDialog, p.AttrBright,
                                  0x70, 0x0F, 0x07, 0x0F, 0x0F, 0x0F, 0xAF};
    p.AttrStatusBack = p.AttrNormal;
    p.AttrStatusText = p.AttrBright;
    p.AttrHotKey = p.AttrBright;
    p.AttrStatusOn = p.AttrDialog;
}

void DrawMainForm(uint8_t noSolution) {
    screen::SetBorderColour(7);
    DrawTitleAndMenu();
    DrawFrame();
    DrawLabels();
    ShowFileKeysLine(noSolution);
}

void HighlightFieldLabel(uint8_t previousField, uint8_t mainState, uint8_t computedField) {
    if (computedField != previousField && previousField < FieldStateCount) {
        const LabelArea& a = FieldOf(FieldState(previousField)).Highlight;
        screen::SetAttrAt(a.Col, a.Row, FormColours.AttrLabel, a.Length);
        screen::SetAttrAt(a.HotCol, a.Row, screen::Palette.AttrHotKey, 1);
    }
    if (mainState < FieldStateCount) {
        const LabelArea& a = FieldOf(FieldState(mainState)).Highlight;
        screen::SetAttrAt(a.Col, a.Row, FormColours.AttrLabelCurrent, a.Length);
        screen::SetAttrAt(a.HotCol, a.Row, FormColours.AttrHotKeyCurrent, 1);
    }
}

void ShowLoanFields(const LoanRecord& loan, uint8_t& durationInPayments) {
    LoanRecord copy = loan;
    ShowCurrencySymbols(copy.CurrencySymbol.Str());
    for (FieldState state : {FieldCompany, FieldBorrower, FieldComment})
        WriteTextField(FieldOf(state).Value, copy.*FieldOf(state).Text);
    const TextArea& schedule = FieldOf(FieldSchedule).Value;
    screen::WriteAt(schedule.Col, schedule.Row, screen::Palette.AttrNormal, FormScheduleName(copy.PaymentsPerYear));
    ShowPrincipal(copy.LoanPrincipal, copy.PrincipalDecimals);
    calc::SumAmountFinanced(copy);
    ShowAmountFinanced(copy);
    for (FieldState state : {FieldCosts, FieldPoints}) ShowAmountField(FieldOf(state), copy);
    ShowDeferredPrincipal(copy);
    ShowAnnualRate(copy.AnnualRate, copy.RateDecimals);
    const TextArea& duration = FieldOf(FieldDuration).Value;
    screen::WriteAt(duration.Col, duration.Row, screen::Palette.AttrNormal, Blanks(4));
    ShowDuration(LoanGlobals.RecheckDurationUnit, copy.DurationYears, copy.PaymentCount, copy.PaymentsPerYear,
                 durationInPayments);
    ShowPayment(copy.Payment, copy.PaymentDecimals);
    screen::WriteAt(BalanceLineCol, BalanceLineRow, FormColours.AttrLabel, Blanks(BalanceLineWidth));
    ShowFirstPaymentDate(copy);
}

void ShowCurrencySymbols(std::string_view text) {
    std::string_view symbol = text.substr(0, 2);
    for (const auto& place : CurrencyPlaces) screen::WriteAt(place[0], place[1], FormColours.AttrLabel, symbol);
}

void ShowDateFormatLabel(uint16_t format) {
    static constexpr const char* labels[] = {"(MM/DD/YY): ", "(DD-Mon-YY):", "(DD.MM.YY): "};
    if (format >= 1 && format <= 3)
        screen::WriteAt(DateFormatLabelCol, DateFormatLabelRow, FormColours.AttrLabel, labels[format - 1]);
}

void ShowFileKeysLine(uint8_t noSolution) {
    const screen::PaletteSet& p = screen::Palette;
    screen::WriteAt(FileKeysCol, FileKeysRow, p.AttrBright, FileKeys);
    screen::SetAttrAt(SaveKeyCol, FileKeysRow, p.AttrHotKey, 2);
    screen::SetAttrAt(LoadKeyCol, FileKeysRow, p.AttrHotKey, 2);
    ShowNoSolution(LoanGlobals.ComputedField, noSolution);
}

void ShowFirstPaymentDate(const LoanRecord& loan) {
    WriteValue(FieldOf(FieldFirstPayment).Value, calc::FormatDate(loan.FirstPaymentMonth, loan.FirstPaymentDay,
                                                                  loan.FirstPaymentYear, loan.DateFormat, 0));
}

void ShowDeferredPrincipal(const LoanRecord& loan) { ShowAmountField(FieldOf(FieldDeferred), loan); }

void ShowBalancePaymentNumber(int16_t number) {
    WriteValue(FieldOf(FieldBalanceNumber).Value, screen::IntToText(number, 1));
}

void ShowBalance(const Real6& value) { ShowAmount(BalanceArea, value, 2); }

void ClearFormRows(uint8_t firstRow, uint8_t lastRow) {
    for (int row = firstRow; row <= lastRow; ++row)
        screen::WriteAt(InsideCol, row, FormColours.AttrLabel, Blanks(InsideWidth));
}

}  // namespace kestryn::loan
