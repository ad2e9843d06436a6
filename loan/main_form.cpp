#include "loan/main_form.h"

#include <string>

#include "calc/dates.h"
#include "calc/payment.h"
#include "calc/value_lines.h"
#include "core/dispatch_state.h"
#include "core/init_file.h"
#include "core/navigation.h"
#include "core/overlay_manager.h"
#include "loan/loan_codes.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/video.h"

namespace kestryn::loan {

namespace {

constexpr char MenuBar[] = "   File    Table    Comparisons    Settings                           Exit    ";
constexpr uint8_t MenuBarMark = 240;
constexpr uint8_t MenuHotColumns[] = {2, 7, 17, 27, 44, 74};
constexpr char TitleStart[] = " KESTRYN Ver ";
constexpr char ComputedFieldLabel[] = "Computed Field: ";
constexpr char StartComputedName[] = "Payment";
constexpr char TotalLabel[] = "Total amount financed:";
constexpr char FileKeys[] = "F2=Save Loan Data    F3=Load Loan Data";
constexpr char UnknownSchedule[] = "Unknown    ";
constexpr uint8_t FrameTop = 4, FrameBottom = 24;
constexpr uint8_t BoxVertical = 186, BoxHorizontal = 205;
constexpr uint8_t StatusStarted = 6, StatusCannotRun = 9;

struct FieldLabel {
    uint8_t Col, Row;
    const char* Text;
    uint8_t HotCol;   // 0: none
};
// Labels as drawn at start-up (the payment's is the computed field's, drawn apart).
constexpr FieldLabel Labels[] = {
    {3, 6, "Loan Company:", 14},
    {3, 7, "Borrower:", 8},
    {3, 8, "Comment:", 5},
    {3, 9, "Payment schedule (number of payments per year): ", 11},
    {3, 11, "Loan principal:", 8},
    {41, 11, TotalLabel, 0},
    {3, 12, "Additional loan costs:", 19},
    {3, 13, "Loan points charged: ", 9},
    {41, 13, "Deferred principal:", 42},
    {3, 14, "Annual percentage rate (%): ", 21},
    {3, 15, "Duration of loan in years:    ", 3},
    {3, 18, "Date of first payment (MM/DD/YY): ", 11},
};

struct LabelArea {
    uint8_t Col, Row, Length, HotCol;
};
// The label area of each field state (the blank in front included), for the highlight.
constexpr LabelArea HighlightAreas[13] = {
    {2, 6, 14, 14}, {2, 7, 10, 8},   {2, 8, 9, 5},    {2, 9, 48, 11},  {2, 11, 16, 8},
    {2, 12, 23, 19}, {2, 13, 21, 9}, {40, 13, 20, 42}, {2, 14, 28, 21}, {2, 15, 30, 3},
    {40, 15, 33, 41}, {2, 17, 9, 9}, {2, 18, 35, 11},
};

struct TextArea {
    uint8_t Col, Row, Width;
};
constexpr TextArea CompanyArea{17, 6, 61}, BorrowerArea{13, 7, 65}, CommentArea{12, 8, 66};
constexpr TextArea CostsArea{27, 12, 8}, PointsArea{24, 13, 6}, DeferredArea{62, 13, 14};
constexpr TextArea DateArea{38, 18, 11}, BalanceNumberArea{74, 15, 4}, BalanceArea{58, 17, 14};
constexpr uint8_t CurrencyPlaces[][2] = {{18, 11}, {63, 11}, {25, 12}, {60, 13}, {11, 17}};

std::string Blanks(int count) { return std::string(size_t(count), ' '); }
std::string Repeat(uint8_t ch, int count) { return std::string(size_t(count), char(ch)); }

void WriteValue(const TextArea& area, const std::string& text) {
    const uint8_t attr = screen::Palette.AttrNormal;
    screen::WriteAt(area.Col, area.Row, attr, Blanks(area.Width));
    screen::WriteAt(area.Col, area.Row, attr, text);
}

// A text field is shown within its area, so a long text never runs over the frame.
void WriteTextField(const TextArea& area, const PString<80>& text) {
    WriteValue(area, text.Str().substr(0, area.Width));
}

void DrawTitleAndMenu() {
    const screen::PaletteSet& p = screen::Palette;
    screen::WriteAt(1, 1, p.AttrStatusBack, Blanks(80));
    screen::WriteAt(1, 2, p.AttrDialog, Repeat(196, 80));
    std::string title = TitleStart + screen::RealToText(calc::ToReal6(core::ProgramVersionNumber), 3, 1) + " ";
    screen::WriteAt(32, 2, FormColours.AttrTitle, title);
    screen::WriteAt(1, 3, p.AttrDialog, std::string(" ") + char(MenuBarMark) + MenuBar);
    for (uint8_t col : MenuHotColumns) screen::SetAttrAt(col, 3, FormColours.AttrMenuHotKey, 1);
}

void DrawFrame() {
    const uint8_t attr = FormColours.AttrLabel;
    screen::WriteAt(1, FrameTop, attr, char(201) + Repeat(BoxHorizontal, 78) + char(187));
    std::string inside = char(BoxVertical) + Blanks(78) + char(BoxVertical);
    for (int row = FrameTop + 1; row < FrameBottom; ++row) screen::WriteAt(1, row, attr, inside);
    screen::WriteAt(1, FrameBottom, attr, char(200) + Repeat(BoxHorizontal, 78) + char(188));
}

void DrawLabels() {
    const uint8_t attr = FormColours.AttrLabel;
    screen::WriteAt(3, 5, attr, ComputedFieldLabel);
    screen::WriteAt(19, 5, screen::Palette.AttrNormal, StartComputedName);
    for (const FieldLabel& label : Labels) {
        screen::WriteAt(label.Col, label.Row, attr, label.Text);
        if (label.HotCol) screen::SetAttrAt(label.HotCol, label.Row, screen::Palette.AttrHotKey, 1);
    }
    screen::WriteAt(2, 17, FormColours.AttrComputed, " Payment:");
}

void ShowAmount(const TextArea& area, const Real6& value, uint8_t decimals) {
    WriteValue(area, screen::RealToText(value, 1, decimals));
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

void OpenMainForm(LoanRecord& loan, uint8_t& durationInPayments, uint8_t& status) {
    status = StatusStarted;
    screen::SetBorderColour(7);
    DrawTitleAndMenu();
    DrawFrame();
    DrawLabels();
    ShowFileKeysLine();
    PString<80> message;
    core::CompleteOverlayStartup(message);
    if (core::Overlay.OverlaysReady == 0) {
        core::ShowFatalError(message.Str());
        status = StatusCannotRun;
        return;
    }
    core::LoadInitFile(loan);
    calc::SetLoanDates(loan);
    ShowCurrencySymbols(loan.CurrencySymbol.Str());
    ShowDateFormatLabel(loan.DateFormat);
    ShowLoanFields(loan, durationInPayments);
    screen::ShowMessage(message.Str());
}

void HighlightFieldLabel(uint8_t previousField, uint8_t mainState, uint8_t computedField) {
    if (computedField != previousField && previousField <= core::StateLastField) {
        const LabelArea& a = HighlightAreas[previousField];
        screen::SetAttrAt(a.Col, a.Row, FormColours.AttrLabel, a.Length);
        screen::SetAttrAt(a.HotCol, a.Row, screen::Palette.AttrHotKey, 1);
    }
    if (mainState <= core::StateLastField) {
        const LabelArea& a = HighlightAreas[mainState];
        screen::SetAttrAt(a.Col, a.Row, FormColours.AttrLabelCurrent, a.Length);
        screen::SetAttrAt(a.HotCol, a.Row, FormColours.AttrHotKeyCurrent, 1);
    }
}

void ShowLoanFields(const LoanRecord& loan, uint8_t& durationInPayments) {
    LoanRecord copy = loan;
    ShowCurrencySymbols(copy.CurrencySymbol.Str());
    WriteTextField(CompanyArea, copy.LoanCompany);
    WriteTextField(BorrowerArea, copy.Borrower);
    WriteTextField(CommentArea, copy.Comment);
    screen::WriteAt(51, 9, screen::Palette.AttrNormal, FormScheduleName(copy.PaymentsPerYear));
    calc::ShowPrincipal(copy.LoanPrincipal, copy.PrincipalDecimals);
    calc::ComputeAmountFinanced(copy);
    ShowAmount(CostsArea, copy.AdditionalCosts, copy.CostsDecimals);
    ShowAmount(PointsArea, copy.LoanPoints, copy.PointsDecimals);
    ShowDeferredPrincipal(copy);
    calc::ShowAnnualRate(copy.AnnualRate, copy.RateDecimals);
    screen::WriteAt(33, 15, screen::Palette.AttrNormal, Blanks(4));
    calc::ShowDuration(LoanGlobals.RecheckDurationUnit, copy.DurationYears, copy.PaymentCount, copy.PaymentsPerYear,
                       durationInPayments);
    calc::ShowPayment(copy.Payment, copy.PaymentDecimals);
    screen::WriteAt(58, 17, FormColours.AttrLabel, Blanks(19));
    ShowFirstPaymentDate(copy);
}

void ShowCurrencySymbols(std::string_view text) {
    std::string_view symbol = text.substr(0, 2);
    for (const auto& place : CurrencyPlaces) screen::WriteAt(place[0], place[1], FormColours.AttrLabel, symbol);
}

void ShowDateFormatLabel(uint16_t format) {
    static constexpr const char* labels[] = {"(MM/DD/YY): ", "(DD-Mon-YY):", "(DD.MM.YY): "};
    if (format >= 1 && format <= 3) screen::WriteAt(25, 18, FormColours.AttrLabel, labels[format - 1]);
}

void ShowFileKeysLine() {
    const screen::PaletteSet& p = screen::Palette;
    screen::WriteAt(3, 23, p.AttrBright, FileKeys);
    screen::SetAttrAt(3, 23, p.AttrHotKey, 2);
    screen::SetAttrAt(24, 23, p.AttrHotKey, 2);
    core::ShowNoSolution(LoanGlobals.ComputedField);
}

void ShowFirstPaymentDate(const LoanRecord& loan) {
    WriteValue(DateArea, calc::FormatDate(loan.FirstPaymentMonth, loan.FirstPaymentDay, loan.FirstPaymentYear,
                                          loan.DateFormat, 0));
}

void ShowDeferredPrincipal(const LoanRecord& loan) { ShowAmount(DeferredArea, loan.DeferredPrincipal, loan.DeferredDecimals); }

void ShowBalancePaymentNumber(int16_t number) { WriteValue(BalanceNumberArea, screen::IntToText(number, 1)); }

void ShowBalance(const Real6& value) { ShowAmount(BalanceArea, value, 2); }

void ClearFormRows(uint8_t firstRow, uint8_t lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) screen::WriteAt(2, row, FormColours.AttrLabel, Blanks(78));
}

}  // namespace kestryn::loan
