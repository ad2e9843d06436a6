#include "screens/loan_comparison_screen.h"

#include <algorithm>

#include "base/string_warnings.h"
#include "calc/dates.h"
#include "calc/schedule.h"
#include "iolib/help_window.h"
#include "loan/loan_codes.h"
#include "loan/value_lines.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/amortization_table.h"
#include "screens/field_editing.h"
#include "screens/help_texts.h"
#include "screens/loan_files.h"
#include "screens/no_room.h"
#include "screens/table_navigation.h"

namespace kestryn::screens {

namespace {

constexpr int TitleRow = 2, FirstRow = 4;
constexpr int LabelWidth = 22, ColumnWidth = 18;
constexpr int YearOfPayments = 12;

constexpr KeyLineItem Keys[] = {
    {"Esc", "Close", TableCommand::Close, 0},
    {"\x18\x19", "Refinance after \xf1" "1", TableCommand::None, 0},
    {"PgUp", "", TableCommand::PageUp, 0},
    {"PgDn", "\xf1" "12", TableCommand::PageDown, 0},
    {"Home", "At the start", TableCommand::Home, 0},
    {"F1", "Help", TableCommand::Help, 0},
};
constexpr int KeyCount = int(sizeof(Keys) / sizeof(Keys[0]));

constexpr char Title[] = " Compare with a loan file ";
constexpr char AskTitle[] = "Compare with a loan file";
constexpr char AskHint[] = "Loan file to compare with (this loan's own: as last loaded or saved):";
constexpr char NoRoomText[] = "Not enough RAM available for the comparison.";
constexpr char SavingsNote[] = "   costs paid up front; the savings added up by calendar month";

// Right-aligned and cut to width.
std::string Right(const std::string& text, int width) { return screen::RightAligned(text, width).substr(0, size_t(width)); }

std::string Row(const std::string& label, const std::string& a, const std::string& b, const std::string& d) {
    std::string line = " " + label;
    line.resize(LabelWidth, ' ');
    return line + Right(a, ColumnWidth) + Right(b, ColumnWidth) + Right(d, ColumnWidth);
}

std::string Money(int64_t cents) { return loan::ShownCents(cents, true); }
KESTRYN_STRING_INSERT_WARNING_OFF
std::string Signed(int64_t cents) { return (cents > 0 ? "+" : "") + Money(cents); }
std::string Count(int64_t n) { return (n > 0 ? "+" : "") + std::to_string(n); }

std::string Rate(const calc::Real6& rate) { return loan::ShownReal(rate, 3) + " %"; }
std::string RateDifference(const calc::Real6& a, const calc::Real6& b) {
    const calc::Extended d = calc::ToExtended(b) - calc::ToExtended(a);
    return (d > 0 ? "+" : "") + loan::ShownReal(calc::ToReal6(d), 3);
}
KESTRYN_STRING_INSERT_WARNING_ON

std::string DateOf(const loan::LoanRecord& loan, uint16_t month, uint16_t day, uint16_t year) {
    return calc::FormatDate(month, day, year, loan.DateFormat, 0);
}

std::vector<std::string> RefinanceLines(const loan::LoanRecord& current, const loan::LoanRecord& other,
                                        const loan::PaymentConventions& otherConventions,
                                        const std::string& otherName, int32_t refinanceAt) {
    const loan::PaymentConventions& currentConventions = loan::LoanGlobals.Extension.Conventions;
    const calc::BreakEven even =
        calc::RefinanceBreakEven(current, currentConventions, other, otherConventions, refinanceAt);
    const loan::LoanRecord refinance =
        calc::RefinanceLoan(current, currentConventions, other, otherConventions, refinanceAt);
    std::vector<std::string> lines;
    lines.push_back(" Refinance: " + otherName + " takes over the balance after payment " + std::to_string(refinanceAt));
    const std::string terms = "   balance " + Money(even.BalanceCents) + ", new payment " +
                              Money(even.NewPaymentCents) + " from " +
                              DateOf(refinance, refinance.FirstPaymentMonth, refinance.FirstPaymentDay,
                                     refinance.FirstPaymentYear);
    const std::string costs = "costs " + Money(even.CostsCents);
    // Large amounts put the costs on a line of their own, within the 80 columns.
    if (terms.size() + 2 + costs.size() <= 80) {
        lines.push_back(terms + ", " + costs);
    } else {
        lines.push_back(terms);
        lines.push_back("   " + costs);
    }
    lines.push_back(SavingsNote);
    if (even.Month > 0) {
        lines.push_back("   break-even after month " + std::to_string(even.Month) + " (" +
                        calc::FormatMonth(even.CalendarMonth, even.CalendarYear, current.DateFormat) +
                        "): " + Money(even.SavedByThenCents) + " saved by then");
    } else {
        lines.push_back("   break-even never: " + Money(even.SavedByThenCents) +
                        " saved by the end, not more than the costs");
    }
    return lines;
}

struct ComparisonView {
    const loan::LoanRecord& Current;
    const loan::ExtraPaymentPlan& CurrentPlan;
    loan::LoanRecord Other{};
    loan::LoanExtension OtherExtension;
    std::string OtherName;
    int32_t RefinanceAt = 0;
    int32_t LastRefinance = 0;   // the current loan's last payment but one
};

void Draw(const ComparisonView& v) {
    const auto& palette = screen::Palette;
    screen::WriteAt(1, TitleRow, palette.AttrDialog, screen::CentreText(Title, 80));
    const std::vector<std::string> lines = ComparisonLines(v.Current, v.CurrentPlan, v.Other, v.OtherExtension,
                                                           v.OtherName, v.RefinanceAt);
    for (int row = FirstRow - 1; row < KeyLineRow; ++row) {
        const size_t index = size_t(row - FirstRow);
        std::string text = row >= FirstRow && index < lines.size() ? lines[index] : "";
        text.resize(80, ' ');
        screen::WriteAt(1, row, row == FirstRow ? palette.AttrDialog : palette.AttrNormal, text);
    }
}

void Move(ComparisonView& v, TableCommand command) {
    switch (command) {
        case TableCommand::LineUp: case TableCommand::Left: --v.RefinanceAt; break;
        case TableCommand::LineDown: case TableCommand::Right: ++v.RefinanceAt; break;
        case TableCommand::PageUp: v.RefinanceAt -= YearOfPayments; break;
        case TableCommand::PageDown: v.RefinanceAt += YearOfPayments; break;
        case TableCommand::Home: v.RefinanceAt = 0; break;
        case TableCommand::End: v.RefinanceAt = v.LastRefinance; break;
        default: break;
    }
    v.RefinanceAt = std::clamp(v.RefinanceAt, 0, v.LastRefinance);
}

}  // namespace

std::vector<std::string> ComparisonLines(const loan::LoanRecord& current, const loan::ExtraPaymentPlan& currentPlan,
                                         const loan::LoanRecord& other, const loan::LoanExtension& otherExtension,
                                         const std::string& otherName, int32_t refinanceAt) {
    const loan::LoanExtension& extension = loan::LoanGlobals.Extension;
    const calc::LoanFigures a = calc::FiguresOf(
        current, loan::LoanExtension{currentPlan, extension.Conventions, {}, extension.RateChanges, {}});
    const calc::LoanFigures b = calc::FiguresOf(other, otherExtension);
    auto apr = [](const calc::LoanFigures& f) { return f.Apr.Found ? Rate(f.Apr.AnnualRate) : "none"; };
    std::vector<std::string> lines;
    lines.push_back(Row("", "This loan", otherName, "Difference"));
    lines.push_back(" " + std::string(LabelWidth - 1 + 3 * ColumnWidth, char(196)));
    // Payments of loans paid at other frequencies are not set against each other.
    const bool sameSchedule = a.PaymentsPerYear == b.PaymentsPerYear;
    if (!sameSchedule)
        lines.push_back(Row("Schedule", screen::TrimmedText(loan::ScheduleName(a.PaymentsPerYear)),
                            screen::TrimmedText(loan::ScheduleName(b.PaymentsPerYear)), ""));
    lines.push_back(Row("Payment", Money(a.PaymentCents), Money(b.PaymentCents),
                        sameSchedule ? Signed(b.PaymentCents - a.PaymentCents) : ""));
    lines.push_back(Row("Number of payments", std::to_string(a.PaymentCount), std::to_string(b.PaymentCount),
                        Count(b.PaymentCount - a.PaymentCount)));
    lines.push_back(Row("Paid off", DateOf(current, a.PayoffMonth, a.PayoffDay, a.PayoffYear),
                        DateOf(current, b.PayoffMonth, b.PayoffDay, b.PayoffYear), ""));
    lines.push_back(Row("Total paid", Money(a.TotalPaidCents), Money(b.TotalPaidCents),
                        Signed(b.TotalPaidCents - a.TotalPaidCents)));
    lines.push_back(Row("Total interest", Money(a.TotalInterestCents), Money(b.TotalInterestCents),
                        Signed(b.TotalInterestCents - a.TotalInterestCents)));
    lines.push_back(Row("Annual rate", Rate(current.AnnualRate), Rate(other.AnnualRate),
                        RateDifference(current.AnnualRate, other.AnnualRate)));
    lines.push_back(Row("APR with costs", apr(a), apr(b),
                        a.Apr.Found && b.Apr.Found ? RateDifference(a.Apr.AnnualRate, b.Apr.AnnualRate) : ""));
    lines.push_back("");
    for (std::string& line : RefinanceLines(current, other, otherExtension.Conventions, otherName, refinanceAt))
        lines.push_back(line);
    return lines;
}

void CompareWithLoanFile(const loan::LoanRecord& loan, const loan::ExtraPaymentPlan& plan,
                         const loan::PString<80>& loanFileName) {
    ComparisonView v{loan, plan, {}, {}, {}};
    std::string name = loanFileName.Str(), path;
    for (;;) {
        if (!ChooseAndReadLoanFile(AskTitle, AskHint, name, v.Other, v.OtherExtension, path)) return;
        const size_t slash = path.find_last_of('/');
        v.OtherName = path.substr(slash == std::string::npos ? 0 : slash + 1);
        const std::string problem = calc::ComparisonProblem(v.Other);
        if (problem.empty()) break;
        screen::ShowError(v.OtherName + " cannot be compared: " + problem);
        name = path;
    }
    v.OtherName = v.OtherName.substr(0, ColumnWidth - 1);
    calc::ScheduleCursor cursor;
    calc::StartSchedule(loan, loan::LoanGlobals.Extension.Conventions, {}, cursor);
    v.LastRefinance = std::max(0, cursor.Count - 1);
    uint16_t status = 0;
    screen::SaveScreen(status);
    if (!SavedOrReported(status, NoRoomText)) return;
    screen::ShowMessage("Esc returns to the loan.");
    screen::WriteAt(1, TitleRow, screen::Palette.AttrNormal, std::string(80, ' '));
    DrawKeyLine(Keys, KeyCount);
    for (;;) {
        Draw(v);
        const TableInput input = ReadTableInput(Keys, KeyCount, 0, -1, 0, 0, 1);
        if (input.Command == TableCommand::Close) break;
        if (input.Command == TableCommand::Help) iolib::ShowHelp(HelpTopic("Compare with a loan file"));
        Move(v, input.Command);
    }
    screen::RestoreScreen();
}

}  // namespace kestryn::screens
