#include "screens/disclosure_view.h"

#include <cmath>
#include <cstdio>

#include "calc/calculation_step.h"
#include "calc/dates.h"
#include "calc/real_support.h"
#include "calc/schedule.h"
#include "core/dispatch_state.h"
#include "iolib/help_window.h"
#include "loan/value_lines.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/amortization_table.h"
#include "screens/help_texts.h"
#include "screens/no_room.h"
#include "screens/table_navigation.h"
#include "settings/loan_display_settings.h"

namespace kestryn::screens {

namespace {

constexpr int TitleRow = 2, FirstRow = 4;
constexpr size_t LabelWidth = 27, LineWidth = 78;
constexpr char Title[] = " Disclosure ";
constexpr char NoRoomText[] = "Not enough RAM available for the disclosure.";
constexpr char KeysMessage[] = "Esc returns to the loan; L changes the loan date.";
constexpr KeyLineItem Keys[] = {
    {"Esc", "Close", TableCommand::Close, 0},
    {"L", "Change the loan date", TableCommand::Letter, 'L'},
    {"F1", "Help", TableCommand::Help, 0},
};
constexpr int KeyCount = int(sizeof(Keys) / sizeof(Keys[0]));

std::string Fixed(long double value, int decimals) { return loan::ShownNumber(screen::FixedText(value, decimals)); }
std::string Signed(long double value, int decimals) {
    const std::string text = Fixed(value, decimals);
    return value >= 0 && text.find_first_not_of("0.,") != std::string::npos ? "+" + text : text;
}
std::string Money(long double amount) { return loan::ShownCents(int64_t(std::llround(amount * 100)), true); }

std::string Labelled(const char* label, const std::string& value) {
    std::string line = std::string(" ") + label;
    line.resize(LabelWidth, ' ');
    return line + value;
}

// Text wrapped to the line width where a separator stands (kept at the end of its line), each
// line indented.
void Wrapped(const std::string& text, const std::string& indent, std::vector<std::string>& lines,
             const std::string& separator = " ") {
    std::string line = indent;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(separator, at);
        end = end == std::string::npos ? text.size() : end + separator.size();
        std::string piece = text.substr(at, end - at);
        if (line.size() > indent.size() && line.size() + piece.size() > LineWidth + (piece.back() == ' ' ? 1 : 0)) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
            line = indent;
        }
        line += piece;
        at = end;
    }
    while (line.size() > indent.size() && line.back() == ' ') line.pop_back();
    if (line.size() > indent.size()) lines.push_back(line);
}

// The loan as the next calculation makes it: the form's own state, solved on a copy.
loan::LoanRecord CalculatedLoan() {
    loan::LoanState state = loan::LoanGlobals;
    calc::SolveContext inputs;
    inputs.PreviousField = core::Dispatch.PreviousField;
    inputs.KeepMessage = 1;
    calc::RunCalculationStep(state, inputs);
    return state.Loan;
}

calc::Disclosure DisclosureOf(const loan::LoanRecord& loan) {
    calc::Schedule schedule;
    // The contract's schedule: its rate changes count, extra payments (the borrower's choice) do not.
    const loan::LoanExtension& extension = loan::LoanGlobals.Extension;
    calc::BuildSchedule(loan, extension.Conventions, extension.RateChanges, schedule);
    return calc::DiscloseLoan(loan, schedule);
}

void Draw(const std::vector<std::string>& lines) {
    const auto& palette = screen::Palette;
    screen::WriteAt(1, TitleRow, palette.AttrDialog, screen::CentreText(Title, 80));
    for (int row = FirstRow - 1; row < KeyLineRow; ++row) {
        const size_t index = size_t(row - FirstRow);
        std::string text = row >= FirstRow && index < lines.size() ? lines[index] : "";
        text.resize(80, ' ');
        screen::WriteAt(1, row, palette.AttrNormal, text);
    }
}

}  // namespace

std::vector<std::string> DisclosureLines(const loan::LoanRecord& loan, const calc::Disclosure& d) {
    std::vector<std::string> lines;
    lines.push_back(Labelled("Loan date", calc::FormatDate(loan.LoanMonth, loan.LoanDay, loan.LoanYear, loan.DateFormat, 0) +
                                              "   (L changes it)"));
    if (!d.Ok) {
        lines.push_back("");
        Wrapped("No disclosure: " + d.Problem, " ", lines);
        return lines;
    }
    lines.push_back(Labelled("Amount financed", Money(d.AmountFinanced)));
    lines.push_back(Labelled("Finance charge", Money(d.FinanceCharge)));
    lines.push_back(Labelled("Total of payments", Money(d.TotalOfPayments)));
    lines.push_back("");
    lines.push_back(Labelled("APR (US, Regulation Z)", Fixed(d.Apr.AprUs, 2) + " %   (" + Fixed(d.Apr.AprUs, 4) +
                                                           ", actuarial method)"));
    lines.push_back(Labelled("APRC (EU, 2008/48/EC)", Fixed(d.Apr.AprEu, 1) + " %    (" + Fixed(d.Apr.AprEu, 4) +
                                                          ", days / 365)"));
    lines.push_back("");
    lines.push_back(" Payment schedule:");
    // Amounts without the currency, as the figures above them.
    Wrapped(calc::PaymentSummaryText(d.Summary, loan.DateFormat, {}, loan::LoanGlobals.Extension.Numbers), "   ", lines, ", ");
    lines.push_back("");
    const long double stated = calc::ToExtended(loan.AnnualRate);
    const calc::AprToleranceCheck check = calc::CheckAprTolerance(stated, d.Apr.AprUs, d.Apr.Irregular);
    Wrapped("The form's APR, " + loan::ShownReal(loan.AnnualRate, loan.RateDecimals) + " %, is " +
                (check.Within ? "within" : "outside") + " the US tolerance of " +
                (d.Apr.Irregular ? "1/4" : "1/8") + " point: it differs by " + Signed(check.Difference, 4) + ".",
            " ", lines);
    const loan::LoanExtension& extension = loan::LoanGlobals.Extension;
    const std::string reason = calc::AprDifferenceReason(loan, extension.Conventions, extension.RateChanges, d);
    if (!reason.empty()) Wrapped("Why: " + reason, " ", lines);
    return lines;
}

void ShowDisclosure(const settings::SettingsContext& context) {
    const loan::LoanRecord& loan = context.Loan;
    uint16_t status = 0;
    screen::SaveScreen(status);
    if (!SavedOrReported(status, NoRoomText)) return;
    screen::WriteAt(1, TitleRow, screen::Palette.AttrNormal, std::string(80, ' '));
    DrawKeyLine(Keys, KeyCount);
    // Worked out once for each loan shown: a long schedule takes a moment.
    std::vector<std::string> lines = DisclosureLines(loan, DisclosureOf(loan));
    screen::ShowMessage(KeysMessage);
    for (;;) {
        Draw(lines);
        const TableInput input = ReadTableInput(Keys, KeyCount, 0, -1, 0, 0, 1);
        if (input.Command == TableCommand::Close) break;
        if (input.Command == TableCommand::Help) {
            iolib::ShowHelp(HelpTopic("Disclosure"));
            screen::ShowMessage(KeysMessage);
        }
        if (input.Command == TableCommand::Letter && input.Letter == 'L') {
            settings::LoanDateSetting.Run(context, settings::LoanDateSetting.Hint);
            // The form recalculates on return; the page shows that loan now.
            if (context.SkipCalculation == 0) {
                const loan::LoanRecord shown = CalculatedLoan();
                lines = DisclosureLines(shown, DisclosureOf(shown));
            }
        }
    }
    screen::RestoreScreen();
}

}  // namespace kestryn::screens
