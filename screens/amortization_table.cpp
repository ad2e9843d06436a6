#include "screens/amortization_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/loan_record.h"
#include "base/string_warnings.h"
#include "calc/apr_with_costs.h"
#include "calc/dates.h"
#include "calc/extra_payments.h"
#include "calc/home_costs.h"
#include "calc/payment_conventions.h"
#include "calc/rate_changes.h"
#include "core/dispatch_state.h"
#include "iolib/help_window.h"
#include "loan/value_lines.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/help_texts.h"
#include "screens/no_room.h"
#include "screens/schedule_chart.h"
#include "screens/table_navigation.h"

namespace kestryn::screens {
namespace {

constexpr int TitleRow = 2, HeadingRow = 3, FirstBodyRow = 4, StatusRow = 23;
constexpr int AmountWidth = 14;
constexpr int LineColumns = 80;   // a summary or status line, the screen's width
// The last columns of the payment (or paid), interest and principal amounts.
constexpr int PaymentColumnEnd = 33, InterestColumnEnd = 48, PrincipalColumnEnd = 63;
// With a plan the schedule has an extras column: narrower dates and amounts make room for it.
// A column is widened where its widest amount needs it, so that a blank always stands before an
// amount; when the line cannot hold the amounts grouped, they are shown without grouping.
constexpr int PlanDateWidth = 11, PlanAmountWidth = 12, PlanExtraWidth = 10;
constexpr int PlanAmountsStart = 18;   // the last column of the date
constexpr int PlanLineEnd = 78;

constexpr const char* ViewTitles[] = {" Amortization schedule ", " Yearly totals ",
                                      " Principal and interest paid per year "};
constexpr KeyLineItem Keys[] = {
    {"Esc", "Close", TableCommand::Close, 0},       {"PgUp", "", TableCommand::PageUp, 0},
    {"PgDn", "", TableCommand::PageDown, 0},       {"S", "Schedule", TableCommand::Letter, 'S'},
    {"Y", "Yearly totals", TableCommand::Letter, 'Y'}, {"C", "Chart", TableCommand::Letter, 'C'},
    {"F1", "Help", TableCommand::Help, 0},
};
constexpr int KeyCount = int(sizeof(Keys) / sizeof(Keys[0]));

constexpr char NoRoomText[] = "Not enough RAM available for the table.";
constexpr char BalloonLabel[] = "of which deferred principal";
constexpr char TotalsLabel[] = "Totals";
constexpr char FormBalanceLabel[] = "on the form (payments still to come):";

using screen::RightAligned;

// The columns: number or year in 2-6, date or count up to 19, then the four amounts of 14 cells
// ending in columns 33, 48, 63 and 78. With extras: the date up to 18, payment, extra, interest
// and principal ending in 30, 40, 52 and 64 (unless large amounts widen them), the balance in 78.
// With home costs the escrow, the mortgage insurance (MI) and the total follow the balance, the
// columns as narrow as their amounts (the principal left out when even then they do not fit).
enum PlanColumn : uint8_t { ColPayment, ColExtra, ColInterest, ColPrincipal, ColBalance, ColEscrow, ColInsurance, ColTotal };
constexpr const char* PlanColumnNames[] = {"Payment", "Extra", "Interest", "Principal", "Balance", "Escrow", "MI", "Total"};
constexpr int PlanColumnWidths[] = {PlanAmountWidth, PlanExtraWidth, PlanAmountWidth, PlanAmountWidth, AmountWidth, 0, 0, 0};

struct PlanColumns {
    std::vector<PlanColumn> Columns;
    std::vector<int> Widths;
    bool Grouped = true;
    int Start = PlanAmountsStart;   // the last column before the amounts
    int Count() const { return int(Columns.size()); }
    int End(int column) const {
        int end = Start;
        for (int i = 0; i <= column; ++i) end += Widths[size_t(i)];
        return end;
    }
};

// What a row shows in a column.
int64_t AmountOf(const calc::ScheduleRow& row, PlanColumn column, const calc::HomeCostFigures* home) {
    switch (column) {
        case ColPayment: return row.PaymentCents;
        case ColExtra: return row.ExtraCents;
        case ColInterest: return row.InterestCents;
        case ColPrincipal: return row.PrincipalCents;
        case ColBalance: return row.BalanceCents;
        case ColEscrow: return home->EscrowCents;
        case ColInsurance: return calc::InsuranceWithPayment(*home, row.Number);
        case ColTotal: return row.PaymentCents + calc::CostsWithPayment(*home, row.Number);
    }
    return 0;
}

// What a year shows in a column of the yearly totals with home costs.
int64_t YearAmountOf(const YearTotal& year, PlanColumn column) {
    switch (column) {
        case ColPayment: return year.PaymentCents;
        case ColInterest: return year.InterestCents;
        case ColPrincipal: return year.PrincipalCents;
        case ColBalance: return year.BalanceCents;
        case ColEscrow: return year.EscrowCents;
        case ColInsurance: return year.InsuranceCents;
        default: return 0;
    }
}

// The columns after start: their usual widths, widened where an amount (lines of them, amount(line,
// column)) needs it; failing that, each column just wide enough (the last taking the rest of the
// line); failing that, the same without grouping; failing that, without the principal.
PlanColumns FitColumns(const std::vector<PlanColumn>& all, const char* const* names, const int* widths, int start,
                       size_t lines, const std::function<int64_t(size_t, PlanColumn)>& amount) {
    PlanColumns columns;
    for (bool withPrincipal : {true, false}) {
        std::vector<PlanColumn> shown;
        for (PlanColumn c : all)
            if (withPrincipal || c != ColPrincipal) shown.push_back(c);
        for (bool grouped : {true, false}) {
            std::vector<int> need;
            for (PlanColumn c : shown) need.push_back(int(std::string(names[c]).size()) + 1);
            for (size_t line = 0; line < lines; ++line) {
                for (size_t i = 0; i < shown.size(); ++i)
                    need[i] = std::max(need[i], int(loan::ShownCents(amount(line, shown[i]), grouped).size()) + 1);
            }
            columns = PlanColumns{shown, {}, grouped, start};
            for (size_t i = 0; i < shown.size(); ++i) columns.Widths.push_back(std::max(widths[shown[i]], need[i]));
            if (columns.End(columns.Count() - 1) <= PlanLineEnd) return columns;
            columns.Widths = need;
            const int room = PlanLineEnd - columns.End(columns.Count() - 1);
            if (room >= 0) {
                columns.Widths.back() += room;
                return columns;
            }
        }
    }
    return columns;
}

PlanColumns PlanColumnsOf(const calc::Schedule& schedule, bool extras, const calc::HomeCostFigures* home) {
    std::vector<PlanColumn> all{ColPayment};
    if (extras) all.push_back(ColExtra);
    for (PlanColumn c : {ColInterest, ColPrincipal, ColBalance}) all.push_back(c);
    if (home != nullptr) {
        for (PlanColumn c : {ColEscrow, ColInsurance, ColTotal}) all.push_back(c);
    }
    return FitColumns(all, PlanColumnNames, PlanColumnWidths, PlanAmountsStart, schedule.Rows.size(),
                      [&](size_t line, PlanColumn c) { return AmountOf(schedule.Rows[line], c, home); });
}

// The yearly totals with home costs: the year, the count of payments (and the rate, when it
// changes), then what was paid, the interest, the principal, the balance at the end, and the
// escrow (taxes and home insurance) and the mortgage insurance paid.
constexpr const char* YearColumnNames[] = {"Paid", "", "Interest", "Principal", "Balance", "Escrow", "MI", ""};
constexpr int YearColumnWidths[] = {11, 0, 11, 11, 12, 10, 10, 0};
constexpr int YearYearWidth = 5, YearCountWidth = 6, YearRateWidth = 8;
PlanColumns YearColumnsOf(const std::vector<YearTotal>& years, bool rates) {
    return FitColumns({ColPayment, ColInterest, ColPrincipal, ColBalance, ColEscrow, ColInsurance}, YearColumnNames,
                      YearColumnWidths,
                      YearYearWidth + YearCountWidth + (rates ? YearRateWidth : 0), years.size(),
                      [&](size_t line, PlanColumn c) { return YearAmountOf(years[line], c); });
}

KESTRYN_STRING_INSERT_WARNING_OFF
// The heading of the view; plan: the columns of a schedule with extras or home costs, or of the
// yearly totals with home costs (nullptr for the usual ones).
std::string Heading(TableView view, const PlanColumns* plan, bool rates) {
    if (plan != nullptr) {
        std::string heading = view == ViewYearly ? " Year" + RightAligned("Pmts", YearCountWidth) +
                                                       (rates ? RightAligned("Rate %", YearRateWidth) : "")
                                                 : " " + RightAligned("No.", 5) + " " + RightAligned("Date", PlanDateWidth);
        const char* const* names = view == ViewYearly ? YearColumnNames : PlanColumnNames;
        for (int i = 0; i < plan->Count(); ++i)
            heading += RightAligned(names[plan->Columns[size_t(i)]], plan->Widths[size_t(i)]);
        return heading;
    }
    if (view == ViewChart && rates)
        return " Year   Rate   \xDB principal   \xB1 interest" + std::string(35, ' ') + "Paid";
    if (view == ViewChart)
        return " Year   \xDB principal   \xB1 interest" + std::string(42, ' ') + "Paid";
    if (view == ViewYearly)
        return " Year" + (rates ? RightAligned("Pmts", 6) + RightAligned("Rate %", 8) : RightAligned("Payments", 14)) +
               RightAligned("Paid", 14) + " " + RightAligned("Interest", 14) +
               " " + RightAligned("Principal", 14) + " " + RightAligned("Balance at end", 14);
    return " " + RightAligned("No.", 5) + " " + RightAligned("Date", 12) + RightAligned("Payment", 14) + " " +
           RightAligned("Interest", 14) + " " + RightAligned("Principal", 14) + " " + RightAligned("Balance", 14);
}
KESTRYN_STRING_INSERT_WARNING_ON

struct TableScreen {
    const loan::LoanRecord& Loan;
    calc::Schedule Schedule;
    std::vector<YearTotal> Years;
    std::vector<std::string> Summary;   // the lines between the body and the status line
    bool Extras = false;                // the schedule has an extras column
    std::optional<calc::HomeCostFigures> Home{};  // the loan's monthly home costs, when it has them
    PlanColumns Plan{};                 // the columns of a schedule with either
    PlanColumns YearPlan{};             // the columns of the yearly totals with home costs
    bool Wide() const { return Extras || Home.has_value(); }
    // The plan of columns of the view shown, nullptr for the usual columns.
    const PlanColumns* ViewPlan() const {
        if (View == ViewSchedule && Wide()) return &Plan;
        if (View == ViewYearly && Home.has_value()) return &YearPlan;
        return nullptr;
    }
    TableView View = ViewSchedule;
    int Top[3] = {0, 0, 0};   // the first line shown, per view
    // With the balance computed, the form's figure stands on a line under its payment: it is the
    // value of the payments still to come, while the table's balance carries interest rounded to
    // the cent every period, so the two may differ by a few cents.
    int FormBalanceAfter = 0;   // the payment number; 0 for no such line
    int64_t FormBalanceCents = 0;
    // Lines between the payments: the form's balance, and a line before each payment with which
    // the rate changes. Each stands before the payment of that index, in order.
    std::vector<TableNote> Notes{};
    YearRates Rates{};   // of the yearly totals and the chart, when the rate changes
    bool RatesChange() const { return !Rates.Thousandths.empty(); }
};

int LastBodyRow(const TableScreen& t) { return StatusRow - 1 - int(t.Summary.size()); }
int PageSize(const TableScreen& t) { return LastBodyRow(t) - FirstBodyRow + 1; }

std::string Amount(int64_t cents, int width = AmountWidth) { return RightAligned(loan::ShownCents(cents, true), width); }

bool HasBalloon(const TableScreen& t) { return t.Schedule.BalloonCents > 0 && !t.Schedule.Rows.empty(); }

// Under the totals, what the loan's conventions change when they are not the defaults ("Payments
// due at the start of each period; ..."), broken between its parts to fit the line.
void AddConventionsLines(std::vector<std::string>& lines) {
    std::string text = calc::ConventionsText(loan::LoanGlobals.Extension.Conventions);
    if (text.empty()) return;
    text[0] = char(std::toupper(uint8_t(text[0])));
    text += ".";
    std::string line;
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find("; ", from);
        std::string part = text.substr(from, end == std::string::npos ? std::string::npos : end + 1 - from);
        from = end == std::string::npos ? text.size() : end + 2;
        if (!line.empty() && line.size() + 1 + part.size() > 78) {
            lines.push_back(" " + line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + part;
    }
    lines.push_back(" " + line);
}

// The lines a schedule's rows call for, each with the index of the row it stands before: where
// the payment changes ("From payment 61: 7.250 %, payment 1,398.21", with why when the rate did
// not change), and before a run of interest-only payments or of a holiday what it is.
std::vector<TableNote> RowNotes(const std::vector<calc::ScheduleRow>& rows) {
    std::vector<TableNote> notes;
    for (size_t i = 0; i < rows.size(); ++i) {
        const calc::ScheduleRow& row = rows[i];
        if (row.Change != calc::PaymentChange::None) {
            notes.push_back({int(i), calc::RateChangeLine({row.Number, row.RateThousandths,
                                                           row.PaymentCents - row.ExtraCents, row.Change},
                                                          loan::LoanGlobals.Extension.Numbers)});
        }
        if (row.Kind == calc::RowKind::Regular || (i > 0 && rows[i - 1].Kind == row.Kind)) continue;
        size_t last = i;
        while (last + 1 < rows.size() && rows[last + 1].Kind == row.Kind) ++last;
        const std::string span = last == i ? "Payment " + std::to_string(row.Number)
                                           : "Payments " + std::to_string(row.Number) + "-" +
                                                 std::to_string(rows[last].Number);
        notes.push_back({int(i), span + (row.Kind == calc::RowKind::Holiday
                                             ? ": a payment holiday, the interest added to the balance"
                                             : ": interest only")});
    }
    return notes;
}

// The notes between the payments: the form's balance under its payment, then a line for each rate
// change before the payment it takes effect with.
std::vector<TableNote> NotesOf(const TableScreen& t) {
    std::vector<TableNote> notes;
    const int after = t.FormBalanceAfter;
    if (after >= 1 && after <= int(t.Schedule.Rows.size())) {
        notes.push_back({after, RightAligned("Balance after payment " + std::to_string(after) + " " + FormBalanceLabel,
                                             PrincipalColumnEnd) + " " + Amount(t.FormBalanceCents)});
    }
    for (TableNote& note : RowNotes(t.Schedule.Rows)) notes.push_back({note.BeforeRow, "       " + note.Text});
    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& a, const auto& b) { return a.BeforeRow < b.BeforeRow; });
    return notes;
}

// The payment lines with the notes among them; the years with theirs.
int PaymentLines(const TableScreen& t) { return int(t.Schedule.Rows.size() + t.Notes.size()); }
int YearLines(const TableScreen& t) { return int(t.Years.size() + t.Rates.Notes.size()); }

KESTRYN_STRING_INSERT_WARNING_OFF
// The totals stand under their headings, each ending where its column ends. A total too wide
// for the room left of it on the line (large sums over many payments) goes to the next line,
// still ending under its heading.
std::vector<std::string> TotalsLines(const TableScreen& t) {
    const calc::ScheduleTotals& totals = t.Schedule.Totals;
    std::string lead = " " + std::string(TotalsLabel);
    // under the payments of the years, which the rates' column makes narrower
    if (t.View == ViewYearly) {
        const bool narrow = t.RatesChange() || t.Home.has_value();
        lead += RightAligned((narrow ? " " : "") + std::to_string(t.Schedule.Rows.size()), narrow ? 4 : 12);
    }
    std::vector<std::string> lines{lead};
    std::vector<std::pair<int64_t, int>> placed = {{totals.PaymentCents, PaymentColumnEnd},
                                                   {totals.InterestCents, InterestColumnEnd},
                                                   {totals.PrincipalCents, PrincipalColumnEnd}};
    if (const PlanColumns* plan = t.ViewPlan()) {
        placed.clear();
        for (int i = 0; i < plan->Count(); ++i) {
            const PlanColumn column = plan->Columns[size_t(i)];
            if (column == ColBalance) continue;
            int64_t sum = 0;
            if (t.View == ViewYearly) {
                for (const YearTotal& year : t.Years) sum += YearAmountOf(year, column);
            } else {
                for (const calc::ScheduleRow& row : t.Schedule.Rows) sum += AmountOf(row, column, t.Home ? &*t.Home : nullptr);
            }
            placed.push_back({sum, plan->End(i)});
        }
    }
    for (const auto& [cents, end] : placed) {
        const std::string text = loan::ShownCents(cents, true);
        const int first = end - int(text.size()) + 1;   // the column of its first character
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return int(l.size()) < first - 1; });
        if (line == lines.end()) line = lines.insert(lines.end(), "");
        line->resize(size_t(first - 1), ' ');
        *line += text;
    }
    AddConventionsLines(lines);
    return lines;
}
KESTRYN_STRING_INSERT_WARNING_ON

int LineCount(const TableScreen& t) {
    switch (t.View) {
        case ViewSchedule: return PaymentLines(t) + (HasBalloon(t) ? 1 : 0) + int(TotalsLines(t).size());
        case ViewYearly: return YearLines(t) + int(TotalsLines(t).size());
        default: return YearLines(t);
    }
}

KESTRYN_STRING_INSERT_WARNING_OFF
std::string ScheduleLine(const TableScreen& t, int index) {
    int rows = int(t.Schedule.Rows.size());
    if (index < PaymentLines(t)) {
        const TableNote* note = NoteAt(t.Notes, index, index);
        if (note != nullptr) return note->Text;
    } else {
        index -= int(t.Notes.size());
    }
    if (index < rows && t.Wide()) {
        const calc::ScheduleRow& row = t.Schedule.Rows[size_t(index)];
        std::string line = " " + RightAligned(std::to_string(row.Number), 5) + " " +
                           RightAligned(calc::FormatDate(row.Month, row.Day, row.Year, t.Loan.DateFormat, 0), PlanDateWidth);
        for (int i = 0; i < t.Plan.Count(); ++i) {
            const int64_t amount = AmountOf(row, t.Plan.Columns[size_t(i)], t.Home ? &*t.Home : nullptr);
            line += RightAligned(loan::ShownCents(amount, t.Plan.Grouped), t.Plan.Widths[size_t(i)]);
        }
        return line;
    }
    if (index < rows) {
        const calc::ScheduleRow& row = t.Schedule.Rows[size_t(index)];
        return " " + RightAligned(std::to_string(row.Number), 5) + " " +
               RightAligned(calc::FormatDate(row.Month, row.Day, row.Year, t.Loan.DateFormat, 0), 12) +
               Amount(row.PaymentCents) + " " + Amount(row.InterestCents) + " " + Amount(row.PrincipalCents) + " " +
               Amount(row.BalanceCents);
    }
    if (index == rows && HasBalloon(t))
        return RightAligned(BalloonLabel, 48) + " " + Amount(t.Schedule.BalloonCents);
    return TotalsLines(t)[size_t(index - rows - (HasBalloon(t) ? 1 : 0))];
}
KESTRYN_STRING_INSERT_WARNING_ON

KESTRYN_STRING_INSERT_WARNING_OFF
std::string YearLine(const TableScreen& t, int index) {
    if (index >= YearLines(t)) return TotalsLines(t)[size_t(index - YearLines(t))];
    const TableNote* note = NoteAt(t.Rates.Notes, index, index);
    if (note != nullptr) return note->Text;
    const YearTotal& year = t.Years[size_t(index)];
    // With rate changes or home costs the count of payments makes room for the rate at the year's
    // end, or for the home costs.
    const bool narrow = t.RatesChange() || t.Home.has_value();
    std::string line = " " + RightAligned(std::to_string(year.Year), 4) +
                       RightAligned(std::to_string(year.Payments), narrow ? YearCountWidth : 14);
    if (t.RatesChange())
        line += RightAligned(loan::ShownNumber(calc::RateThousandthsText(t.Rates.Thousandths[size_t(index)])), YearRateWidth);
    if (const PlanColumns* plan = t.ViewPlan()) {
        for (int i = 0; i < plan->Count(); ++i) {
            const int64_t amount = YearAmountOf(year, plan->Columns[size_t(i)]);
            line += RightAligned(loan::ShownCents(amount, plan->Grouped), plan->Widths[size_t(i)]);
        }
        return line;
    }
    return line + Amount(year.PaymentCents) + " " + Amount(year.InterestCents) + " " + Amount(year.PrincipalCents) +
           " " + Amount(year.BalanceCents);
}
KESTRYN_STRING_INSERT_WARNING_ON

// The totals and the balloon stand out from the payments.
bool IsSummaryLine(const TableScreen& t, int index) {
    int row = 0;
    if (t.View == ViewSchedule) return index >= PaymentLines(t) || NoteAt(t.Notes, index, row) != nullptr;
    return t.View == ViewYearly && (index >= YearLines(t) || NoteAt(t.Rates.Notes, index, row) != nullptr);
}

void DrawTextBody(const TableScreen& t) {
    const auto& palette = screen::Palette;
    int lines = LineCount(t), top = t.Top[t.View];
    for (int i = 0; i < PageSize(t); ++i) {
        int index = top + i;
        std::string text;
        if (index < lines) text = t.View == ViewSchedule ? ScheduleLine(t, index) : YearLine(t, index);
        text.resize(79, ' ');
        screen::WriteAt(1, FirstBodyRow + i, IsSummaryLine(t, index) && index < lines ? palette.AttrBright
                                                                                       : palette.AttrNormal,
                        text);
    }
}

std::string StatusText(const TableScreen& t) {
    int lines = LineCount(t), top = t.Top[t.View];
    int shownLast = std::min(lines, top + PageSize(t));
    std::string what = t.View == ViewSchedule ? "lines " : "years ";
    int total = t.View == ViewSchedule ? lines : int(t.Years.size());
    return " " + what + std::to_string(lines == 0 ? 0 : top + 1) + "-" + std::to_string(std::min(shownLast, total)) +
           " of " + std::to_string(total) + "    " + screen::CountText(long(t.Schedule.Rows.size()), "payment") +
           ", total interest " + loan::ShownCents(t.Schedule.Totals.InterestCents, true);
}

void DrawView(const TableScreen& t) {
    const auto& palette = screen::Palette;
    screen::WriteAt(1, TitleRow, palette.AttrDialog, screen::CentreText(ViewTitles[t.View], 80));
    std::string heading = Heading(t.View, t.ViewPlan(), t.RatesChange());
    heading.resize(80, ' ');
    screen::WriteAt(1, HeadingRow, palette.AttrDialog, heading);
    if (t.View == ViewChart) {
        DrawChartRows(t.Years, t.Rates, t.Top[t.View], FirstBodyRow, LastBodyRow(t));
    } else {
        DrawTextBody(t);
    }
    DrawScrollBar(FirstBodyRow, LastBodyRow(t), t.Top[t.View], LineCount(t), PageSize(t));
    for (size_t i = 0; i < t.Summary.size(); ++i) {
        std::string line = t.Summary[i];
        line.resize(LineColumns, ' ');
        screen::WriteAt(1, LastBodyRow(t) + 1 + int(i), palette.AttrBright, line);
    }
    std::string status = StatusText(t);
    status.resize(LineColumns, ' ');
    screen::WriteAt(1, StatusRow, palette.AttrDialog, status);
}

TableView NextView(TableView view, bool forward) {
    return TableView(forward ? (view + 1) % 3 : (view + 2) % 3);
}

// Runs the table until the user closes it.
void RunTable(TableScreen& t) {
    DrawKeyLine(Keys, KeyCount);
    DrawView(t);
    for (;;) {
        int lines = LineCount(t);
        TableInput input = ReadTableInput(Keys, KeyCount, FirstBodyRow, LastBodyRow(t), t.Top[t.View], lines, PageSize(t));
        switch (input.Command) {
            case TableCommand::Close: return;
            case TableCommand::Help: iolib::ShowHelp(t.View == ViewChart ? HelpTopic("Chart") : HelpTopic("Amortization table")); break;
            case TableCommand::Left: t.View = NextView(t.View, false); break;
            case TableCommand::Right: t.View = NextView(t.View, true); break;
            case TableCommand::Letter:
                if (input.Letter == 'S' || input.Letter == 'A') t.View = ViewSchedule;
                if (input.Letter == 'Y') t.View = ViewYearly;
                if (input.Letter == 'C') t.View = ViewChart;
                break;
            case TableCommand::None: break;
            default: t.Top[t.View] = ScrolledTop(input.Command, t.Top[t.View], lines, PageSize(t)); break;
        }
        DrawView(t);
    }
}

}  // namespace

const TableNote* NoteAt(const std::vector<TableNote>& notes, int index, int& row) {
    row = index;
    for (size_t j = 0; j < notes.size(); ++j) {
        const int line = notes[j].BeforeRow + int(j);
        if (line == index) return &notes[j];
        if (line < index) row = index - int(j) - 1;
    }
    return nullptr;
}

YearRates YearRatesOf(const calc::Schedule& schedule) {
    YearRates rates;
    const auto& rows = schedule.Rows;
    std::vector<int> yearOf;   // each row's year, as an index of the years
    for (size_t i = 0; i < rows.size(); ++i)
        yearOf.push_back(i == 0 ? 0 : yearOf.back() + (rows[i - 1].Year != rows[i].Year ? 1 : 0));
    for (TableNote& note : RowNotes(rows)) rates.Notes.push_back({yearOf[size_t(note.BeforeRow)], " " + note.Text});
    if (std::none_of(rows.begin(), rows.end(), [](const calc::ScheduleRow& row) { return row.RateChanged; })) return rates;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || yearOf[i] != yearOf[i - 1]) rates.Thousandths.push_back(0);
        rates.Thousandths.back() = rows[i].RateThousandths;
    }
    return rates;
}

std::vector<std::string> TableSummaryLines(const loan::LoanRecord& loan, const loan::ExtraPaymentPlan& plan) {
    std::vector<std::string> lines;
    if (calc::HasFinancedCosts(loan)) {
        const calc::AprWithCostsResult apr = calc::AprWithCosts(loan, loan::LoanGlobals.Extension.Conventions);
        lines.push_back(" Annual rate " + loan::ShownReal(loan.AnnualRate, loan.RateDecimals) +
                        " %   APR with costs " + (apr.Found ? loan::ShownReal(apr.AnnualRate, 3) + " %" : "none") +
                        "   (costs and points are charges)");
    }
    const loan::RateChangePlan& changes = loan::LoanGlobals.Extension.RateChanges;
    if (!changes.Changes.empty()) {
        // Every rate while the line holds them, else how many and from which payment.
        const bool kept = changes.Rule == loan::RateChangeRule::KeepPayment;
        std::string line = " Rate " + loan::ShownReal(loan.AnnualRate, 3) + " %";
        for (const loan::RateChange& change : changes.Changes) {
            line += ", " + loan::ShownNumber(calc::RateThousandthsText(change.RateThousandths)) + " % from " +
                    std::to_string(change.FromPayment);
        }
        line += kept ? " (payment kept)" : " (payment worked out again)";
        if (line.size() > size_t(LineColumns)) {
            line = " " + screen::CountText(long(changes.Changes.size()), "rate change") + " from payment " +
                   std::to_string(changes.Changes.front().FromPayment) +
                   (kept ? ", the payment kept" : ", the payment worked out again at each");
        }
        lines.push_back(line);
    }
    if (plan.PaysExtra()) {
        const loan::LoanExtension& extension = loan::LoanGlobals.Extension;
        const calc::ExtraPlanSummary s = calc::SummarizeExtraPlan(loan, extension.Conventions, extension.RateChanges, plan);
        if (s.Stopped != calc::ScheduleStop::None) {
            lines.push_back(" Extras: no summary, a schedule stops early at payment " + std::to_string(s.StoppedAt));
            return lines;
        }
        // The interest saved grouped while the line holds that.
        auto line = [&](bool grouped) {
            return " Extras: paid off " + calc::FormatDate(s.PayoffMonth, s.PayoffDay, s.PayoffYear, loan.DateFormat, 0) +
                   ", " + screen::CountText(s.PaymentsSaved(), "payment") + " and " +
                   loan::ShownCents(s.InterestSavedCents(), grouped) + " interest saved";
        };
        const std::string grouped = line(true);
        lines.push_back(grouped.size() <= size_t(LineColumns) ? grouped : line(false));
    }
    return lines;
}

void ShowScheduleStop(const calc::Schedule& schedule) {
    screen::ShowError(calc::ScheduleStopText(schedule.Stopped, schedule.StoppedAt));
    core::Dispatch.KeepMessage = 1;
}

void ShowAmortizationTable(const loan::LoanRecord& loan, TableView view, const loan::ExtraPaymentPlan& plan) {
    uint16_t status = 0;
    screen::SaveScreen(status);
    if (!SavedOrReported(status, NoRoomText)) return;
    TableScreen table{loan, {}, {}, {}};
    const loan::LoanExtension& extension = loan::LoanGlobals.Extension;
    calc::BuildScheduleWithExtras(loan, extension.Conventions, extension.RateChanges, plan, table.Schedule);
    if (table.Schedule.Stopped != calc::ScheduleStop::None) {
        screen::RestoreScreen();
        ShowScheduleStop(table.Schedule);
        return;
    }
    table.Extras = plan.PaysExtra();
    if (extension.Home.HasMonthlyCosts()) {
        loan::LoanExtension withPlan = extension;
        withPlan.Extras = plan;
        calc::HomeCostFigures home = calc::ComputeHomeCosts(loan, withPlan);
        if (home.Problem.empty()) table.Home = home;
    }
    table.Plan = PlanColumnsOf(table.Schedule, table.Extras, table.Home ? &*table.Home : nullptr);
    table.Summary = TableSummaryLines(loan, plan);
    const loan::LoanGlobalsState& g = loan::LoanGlobals;
    if (g.ComputedField == loan::CfBalance && &loan == &g.Loan && !table.Wide()) {
        table.FormBalanceAfter = g.BalancePaymentNumber;
        table.FormBalanceCents = int64_t(std::llround(calc::ToExtended(g.BalanceAtPayment) * 100));
    }
    table.Notes = NotesOf(table);
    SumByYear(table.Schedule, table.Years);
    table.Rates = YearRatesOf(table.Schedule);
    if (table.Home) {
        calc::AddHomeCostsByYear(table.Schedule, *table.Home, table.Years);
        table.YearPlan = YearColumnsOf(table.Years, table.RatesChange());
    }
    table.View = view;
    screen::ShowMessage("Esc returns to the loan.");
    RunTable(table);
    screen::RestoreScreen();
}

}  // namespace kestryn::screens
