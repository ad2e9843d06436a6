#include "screens/comparisons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calc/calculation_step.h"
#include "calc/payment.h"
#include "calc/real_support.h"
#include "core/dispatch_state.h"
#include "iolib/help_window.h"
#include "loan/loan_codes.h"
#include "loan/value_lines.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/amortization_table.h"
#include "screens/help_texts.h"
#include "screens/no_room.h"
#include "screens/table_navigation.h"

namespace kestryn::screens {
namespace {

using calc::Extended;
using calc::Real6;

constexpr int TitleRow = 2, InfoRow = 3, HeadingRow = 4, RuleRow = 5, FirstRow = 6;
constexpr int CentreRow = ComparisonRows / 2, CentreColumn = ComparisonColumns / 2;
constexpr int PrincipalWidth = 14, CellWidth = 13, FirstCellColumn = 16;
constexpr int LoanRow = FirstRow + ComparisonRows + 1;

constexpr KeyLineItem Keys[] = {
    {"Esc", "Close", TableCommand::Close, 0},   {"\x18\x19", "Principal", TableCommand::None, 0},
    {"\x1b\x1a", "APR", TableCommand::None, 0}, {"PgUp", "", TableCommand::PageUp, 0},
    {"PgDn", "", TableCommand::PageDown, 0},   {"Home", "Your loan", TableCommand::Home, 0},
    {"F1", "Help", TableCommand::Help, 0},
};
constexpr int KeyCount = int(sizeof(Keys) / sizeof(Keys[0]));

constexpr char NoSolutionText[] = "The loan has NO SOLUTION: there is no comparison to show (F4 tells why).";
constexpr char NoRoomText[] = "Not enough RAM available for the comparison table.";

struct ComparisonScreen {
    const loan::LoanRecord& Loan;
    Extended Principal = 0, Rate = 0;                  // the loan's
    Extended PrincipalStep = 0, RateStep = 0;
    uint8_t RateDecimals = 3;
    int RowShift = 0, ColumnShift = 0;                 // increments away from the loan
    Real6 Cells[ComparisonRows][ComparisonColumns]{};
    Real6 LoanPayment{};
};

Extended RowPrincipal(const ComparisonScreen& s, int row) {
    return s.Principal + (row - CentreRow + s.RowShift) * s.PrincipalStep;
}
Extended ColumnRate(const ComparisonScreen& s, int column) {
    return s.Rate + (column - CentreColumn + s.ColumnShift) * s.RateStep;
}

using screen::RightAligned;
std::string MoneyText(Extended value) { return loan::ShownCents(int64_t(std::llround(calc::RoundToCents(value) * 100)), true); }
std::string RateText(const ComparisonScreen& s, Extended rate) {
    std::string text = loan::ShownReal(calc::ToReal6(rate), s.RateDecimals);
    return text + " %";
}

void ComputeCells(ComparisonScreen& s) {
    s.LoanPayment = ComparisonPayment(s.Loan, s.Principal, s.Rate);
    for (int row = 0; row < ComparisonRows; ++row)
        for (int column = 0; column < ComparisonColumns; ++column) {
            Extended principal = RowPrincipal(s, row), rate = ColumnRate(s, column);
            s.Cells[row][column] = principal < 0 || rate < 0 ? Real6{} : ComparisonPayment(s.Loan, principal, rate);
        }
}

void DrawHeadings(const ComparisonScreen& s) {
    const auto& palette = screen::Palette;
    screen::WriteAt(1, TitleRow, palette.AttrDialog, screen::CentreText(" Payment by principal and APR ", 80));
    std::string schedule = loan::ScheduleName(s.Loan.PaymentsPerYear);
    schedule.erase(schedule.find_last_not_of(' ') + 1);
    // At most 76 characters with the widest steps, count and schedule name.
    std::string info = " Principal step " + MoneyText(s.PrincipalStep) + "  APR step " +
                       loan::ShownReal(calc::ToReal6(s.RateStep), s.RateDecimals) + " %  " +
                       screen::CountText(int16_t(s.Loan.PaymentCount), "payment") + ", " + schedule;
    info.resize(80, ' ');
    screen::WriteAt(1, InfoRow, palette.AttrNormal, info);
    std::string heading = RightAligned("Principal", PrincipalWidth) + " ";
    for (int column = 0; column < ComparisonColumns; ++column) {
        Extended rate = ColumnRate(s, column);
        heading += RightAligned(rate < 0 ? "" : RateText(s, rate), CellWidth);
    }
    heading.resize(80, ' ');
    screen::WriteAt(1, HeadingRow, palette.AttrDialog, heading);
    screen::WriteAt(1, RuleRow, palette.AttrNormal, std::string(80, char(196)));
}

void DrawRows(const ComparisonScreen& s) {
    const auto& palette = screen::Palette;
    for (int row = 0; row < ComparisonRows; ++row) {
        Extended principal = RowPrincipal(s, row);
        std::string line = RightAligned(principal < 0 ? "" : MoneyText(principal), PrincipalWidth) + " ";
        for (int column = 0; column < ComparisonColumns; ++column) {
            bool shown = principal >= 0 && ColumnRate(s, column) >= 0;
            line += RightAligned(shown ? MoneyText(calc::ToExtended(s.Cells[row][column])) : "", CellWidth);
        }
        line.resize(80, ' ');
        screen::WriteAt(1, FirstRow + row, palette.AttrNormal, line);
    }
    // The loan itself: its principal, its rate and its payment stand out.
    int loanRow = CentreRow - s.RowShift, loanColumn = CentreColumn - s.ColumnShift;
    if (loanRow >= 0 && loanRow < ComparisonRows) {
        screen::SetAttrAt(1, FirstRow + loanRow, palette.AttrBright, PrincipalWidth);
        if (loanColumn >= 0 && loanColumn < ComparisonColumns)
            screen::SetAttrAt(FirstCellColumn + loanColumn * CellWidth, FirstRow + loanRow, palette.AttrSelect,
                              CellWidth);
    }
    if (loanColumn >= 0 && loanColumn < ComparisonColumns)
        screen::SetAttrAt(FirstCellColumn + loanColumn * CellWidth, HeadingRow, palette.AttrSelect, CellWidth);
}

void DrawLoanLine(const ComparisonScreen& s) {
    std::string line = " Your loan: principal " + MoneyText(s.Principal) + " at " + RateText(s, s.Rate) +
                       ", payment " + MoneyText(calc::ToExtended(s.LoanPayment));
    line.resize(80, ' ');
    screen::WriteAt(1, LoanRow, screen::Palette.AttrNormal, line);
}

void DrawComparison(ComparisonScreen& s) {
    ComputeCells(s);
    DrawHeadings(s);
    DrawRows(s);
    DrawLoanLine(s);
}

void Move(ComparisonScreen& s, TableCommand command) {
    switch (command) {
        case TableCommand::LineUp: --s.RowShift; break;
        case TableCommand::LineDown: ++s.RowShift; break;
        case TableCommand::PageUp: s.RowShift -= ComparisonRows; break;
        case TableCommand::PageDown: s.RowShift += ComparisonRows; break;
        case TableCommand::Left: --s.ColumnShift; break;
        case TableCommand::Right: ++s.ColumnShift; break;
        case TableCommand::Home: s.RowShift = s.ColumnShift = 0; break;
        default: break;
    }
    // Moving never shows more principals or rates below 0 than the opening, centred table does.
    if (s.PrincipalStep > 0) s.RowShift = std::max(s.RowShift, std::min(0, CentreRow - int(s.Principal / s.PrincipalStep)));
    if (s.RateStep > 0) s.ColumnShift = std::max(s.ColumnShift, std::min(0, CentreColumn - int(s.Rate / s.RateStep)));
}

}  // namespace

Real6 ComparisonPayment(const loan::LoanRecord& loan, Extended principal, Extended annualRate) {
    loan::LoanRecord variant = loan;
    variant.LoanPrincipal = calc::ToReal6(principal);
    variant.AnnualRate = calc::ToReal6(annualRate);
    calc::SumAmountFinanced(variant);
    const loan::PaymentConventions& conventions = loan::LoanGlobals.Extension.Conventions;
    calc::SetPeriodicRate(variant, conventions);
    Real6 deferred = variant.DeferredPrincipal;
    if (calc::ToExtended(deferred) > calc::ToExtended(variant.AmountFinanced)) deferred = variant.AmountFinanced;
    return calc::PaymentOnly(variant.PeriodicRate, variant.AmountFinanced, deferred, variant.PaymentCount,
                             calc::TermsOf(variant, conventions));
}

void ShowComparisons(const loan::LoanRecord& loanCopy, settings::ComparisonSettingsRecord& settings, int32_t first,
                     int32_t second) {
    (void)first;
    (void)second;
    // The computed quantity has no value then: payments around it would not be the user's loan.
    if (core::Dispatch.NoSolution != 0) {
        screen::ShowError(NoSolutionText);
        core::Dispatch.KeepMessage = 1;
        return;
    }
    uint16_t status = 0;
    screen::SaveScreen(status);
    if (!SavedOrReported(status, NoRoomText)) return;
    ComparisonScreen s{loanCopy};
    s.Principal = calc::ToExtended(loanCopy.LoanPrincipal);
    s.Rate = calc::ToExtended(loanCopy.AnnualRate);
    s.PrincipalStep = std::max<Extended>(0, calc::ToExtended(settings.PrincipalIncrement));
    s.RateStep = std::max<Extended>(0, calc::ToExtended(settings.AprIncrement));
    s.RateDecimals = std::max<uint8_t>(settings.AprIncrementDecimals, loanCopy.RateDecimals);
    if (s.RateDecimals > 3) s.RateDecimals = 3;
    screen::ShowMessage("Esc returns to the loan.");
    for (int row = TitleRow; row < KeyLineRow; ++row) screen::WriteAt(1, row, screen::Palette.AttrNormal, std::string(80, ' '));
    DrawKeyLine(Keys, KeyCount);
    for (;;) {
        DrawComparison(s);
        TableInput input = ReadTableInput(Keys, KeyCount, 0, -1, 0, 0, ComparisonRows);
        if (input.Command == TableCommand::Close) break;
        if (input.Command == TableCommand::Help) iolib::ShowHelp(HelpTopic("Comparison table"));
        Move(s, input.Command);
    }
    screen::RestoreScreen();
}

}  // namespace kestryn::screens
