#include "screens/rate_changes_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/string_warnings.h"
#include "calc/rate_changes.h"
#include "calc/real_support.h"
#include "iolib/help_window.h"
#include "iolib/library_state.h"
#include "screen/boxes.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/changing_terms.h"
#include "screens/dialog_fields.h"
#include "screens/help_texts.h"
#include "screens/no_room.h"

namespace kestryn::screens {

namespace {

constexpr int BoxColumn = 10, BoxRow = 4, BoxWidth = 62, BoxHeight = 19;
constexpr screen::Rect Box{BoxColumn, BoxRow, BoxWidth, BoxHeight};
constexpr int TextColumn = 12, TextWidth = BoxWidth - 4;
constexpr int StartRow = 5, HeadingRow = 7, FirstListRow = 8, ListRows = 6, PlaceRow = 14;
constexpr int FromColumn = 18, FromWidth = 6, RateColumn = 33, RateWidth = 7;
constexpr int PaymentColumnEnd = 64, PaymentWidth = 14;   // under the end of its heading
constexpr int HighestRow = 15, RuleRow = 16, RuleColumn = 52, RuleWidth = 7, FiguresRow = 20;
constexpr int FixedRow = 18, CapsRow = 19;
constexpr char Heading[] = "  From payment   Annual rate %   Payment from then on";
constexpr char FromHotKey = 'F', RateHotKey = 'A';
constexpr char RuleLabel[] = "When the rate changes: payment or term";
constexpr char Title[] = " Rate changes ";
constexpr char KeysText[] = "Enter: show the table  Esc: cancel  F5: new  F8: delete";
constexpr char NoRoomText[] = "Not enough RAM available for the rate changes.";

// The keys of the key line that a click works as well: their cells, from the keys' first column.
struct ClickableKey {
    const char* Text;
    uint8_t ExitCode;
};
constexpr ClickableKey ClickableKeys[] = {
    {"Enter: show the table", iolib::ExitAccept}, {"Esc: cancel", iolib::ExitEscape},
    {"F5: new", iolib::ExitF5},                   {"F8: delete", iolib::ExitF8},
};

// The adjustable-rate terms' fields after the rule: label, its column, the value's column, width.
struct TermField {
    uint8_t Row, LabelColumn, Column, Width;
    char HotKey;
    const char* Label;
    const char* Prompt;
    std::string RateChangesForm::* Text;
};
constexpr TermField AdjustableFields[] = {
    {FixedRow, 12, 35, 5, 'I', "Initial fixed payments",
     "Adjustable rate: the payments at the loan's own rate before the first adjustment (blank: none).",
     &RateChangesForm::Fixed},
    {FixedRow, 42, 62, 5, 'E', "then adjusted Every", "Adjustable rate: the payments between two adjustments.",
     &RateChangesForm::Every},
    {CapsRow, 14, 27, 6, 'P', "Periodic cap", "The most the rate goes up at an adjustment, in percentage points.",
     &RateChangesForm::PeriodicCap},
    {CapsRow, 35, 48, 6, 'L', "Lifetime cap", "The most the rate goes up over the loan's rate, in percentage points.",
     &RateChangesForm::LifetimeCap},
    {CapsRow, 56, 64, 6, 0, "Floor %", "The rate never goes below this annual rate (blank: no floor).",
     &RateChangesForm::Floor},
};
constexpr int AdjustableCount = int(std::size(AdjustableFields));

// ---- Reading the form --------------------------------------------------------------------

std::string ReadAdjustable(const RateChangesForm& form, loan::AdjustableRateTerms& terms) {
    terms = {};
    if ((form.Fixed + form.Every + form.PeriodicCap + form.LifetimeCap + form.Floor).empty()) return "";
    const int64_t fixed = ScaledOfText(form.Fixed, 0, loan::MaxPlanPaymentNumber - 1);
    const int64_t every = ScaledOfText(form.Every, 0, loan::MaxPlanPaymentNumber);
    const int64_t periodic = ScaledOfText(form.PeriodicCap, 3, loan::MaxRateThousandths);
    const int64_t lifetime = ScaledOfText(form.LifetimeCap, 3, loan::MaxRateThousandths);
    const int64_t floor = ScaledOfText(form.Floor, 3, loan::MaxRateThousandths);
    if (fixed < 1) return "Adjustable rate: the initial fixed payments, a number from 1 to 32766.";
    if (every < 1) return "Adjustable rate: adjusted every 1 to 32767 payments.";
    if (periodic < 1) return "Adjustable rate: the periodic cap in points, 0.001 to 99.999.";
    if (lifetime < 1) return "Adjustable rate: the lifetime cap in points, 0.001 to 99.999.";
    if (floor < 0) return "Adjustable rate: the floor, a rate from 0 to 99.999 %.";
    terms = {int32_t(fixed), int32_t(every), uint32_t(periodic), uint32_t(lifetime), uint32_t(floor)};
    return "";
}

// The messages that state a limit, built from it.
constexpr auto FromProblemText = loan::JoinText<96>(
    {"A change starts from a payment number from 2 to ", loan::PlainText(loan::PaymentCountLimit), ", not "});
constexpr auto RateProblemText = loan::JoinText<96>(
    {": a percentage from 0 to ", loan::GroupedText(loan::RateLimit), ", 3 decimals at most."});

std::string ReadChange(const RateChangesForm::Line& line, loan::RateChange& change) {
    const int64_t from = ScaledOfText(line.From, 0, loan::MaxPlanPaymentNumber);
    if (line.From.empty()) return "The rate " + line.Rate + " % needs the payment it starts from.";
    if (from < 2) return FromProblemText.Chars + line.From + ".";
    if (line.Rate.empty()) return "The change from payment " + line.From + " needs its annual rate.";
    const int64_t rate = ScaledOfText(line.Rate, 3, loan::MaxRateThousandths);
    if (rate < 0) return "The rate from payment " + line.From + RateProblemText.Chars;
    change = {int32_t(from), uint32_t(rate)};
    return "";
}

// ---- The dialog on the screen ------------------------------------------------------------

// The selection: a place in the list (two a line: its payment, then its rate) or, after them,
// the rule.
struct DialogState {
    RateChangesForm Form;
    int Current = 0;
    int Top = 0;               // the first line shown
    bool KeepError = false;
    int ListPlaces() const { return int(Form.Lines.size()) * 2; }
    int Places() const { return ListPlaces() + 1 + AdjustableCount; }
    bool InList() const { return Current < ListPlaces(); }
    int Line() const { return InList() ? Current / 2 : -1; }
};

// Shows the line of the selection.
void KeepInView(DialogState& d) {
    const int last = int(d.Form.Lines.size()) - 1;
    d.Top = std::clamp(d.Top, 0, std::max(0, last - ListRows + 1));
    if (d.InList()) d.Top = std::clamp(d.Top, std::max(0, d.Line() - ListRows + 1), d.Line());
}

int ShownLines(const DialogState& d) { return std::min(ListRows, int(d.Form.Lines.size()) - d.Top); }

// The fields on the screen: the shown lines' payment and rate (the hot letters on the line of the
// selection, else on the first shown), then the rule.
std::vector<DialogField> FieldsOf(DialogState& d) {
    std::vector<DialogField> fields;
    const int hotLine = d.InList() ? d.Line() : d.Top;
    for (int i = 0; i < ShownLines(d); ++i) {
        const int line = d.Top + i;
        RateChangesForm::Line& text = d.Form.Lines[size_t(line)];
        const uint8_t row = uint8_t(FirstListRow + i);
        const bool hot = line == hotLine;
        fields.push_back({row, 0, FromColumn, FromWidth, hot ? FromHotKey : '\0', "",
                          "The payment from which the rate applies (its period's interest included).", &text.From});
        fields.push_back({row, 0, RateColumn, RateWidth, hot ? RateHotKey : '\0', "",
                          "The annual rate in percent from that payment on, at most 3 decimals.", &text.Rate});
    }
    fields.push_back({RuleRow, TextColumn, RuleColumn, RuleWidth, 'W', RuleLabel, RulePrompt, &d.Form.Rule});
    for (const TermField& f : AdjustableFields)
        fields.push_back({f.Row, f.LabelColumn, f.Column, f.Width, f.HotKey, f.Label, f.Prompt, &(d.Form.*f.Text)});
    return fields;
}

int FieldIndexOf(const DialogState& d) {
    return d.InList() ? d.Current - d.Top * 2 : ShownLines(d) * 2 + (d.Current - d.ListPlaces());
}
void SelectFieldIndex(DialogState& d, int index) {
    const int shown = ShownLines(d) * 2;
    d.Current = index < shown ? d.Top * 2 + index : d.ListPlaces() + (index - shown);
}

KESTRYN_STRING_INSERT_WARNING_OFF
std::string StartLine(const loan::LoanRecord& loan) {
    return "Rate " + screen::RealToText(loan.AnnualRate, 1, 3) + " % from payment 1, payment " +
           calc::CentsText(calc::Cents(calc::ToExtended(loan.Payment)), true);
}
KESTRYN_STRING_INSERT_WARNING_ON

// What the list makes of the loan: the payment after each change and the line under the fields
// (its cost, or why it cannot be kept).
TermsFigures FiguresOf(const DialogState& d, const loan::LoanRecord& loan, const loan::LoanExtension& extension) {
    loan::RateChangePlan trial = extension.RateChanges;
    const std::string problem = RateChangesOfForm(d.Form, loan, extension, trial);
    if (!problem.empty()) return {{}, problem, false};
    TermsFigures f = FiguresOfTerms(trial, loan, extension);
    if (f.Sound && !trial.RateVaries()) f.Line = "No change: the rate stays as the form says.";
    return f;
}

// "Highest payment 2,123.45 from payment 85", when the payment changes.
std::string HighestLine(const TermsFigures& f) {
    if (!f.Sound || f.Summary.Steps.empty()) return "";
    return "Highest payment " + calc::CentsText(f.Summary.HighestPaymentCents, true) + " from payment " +
           std::to_string(f.Summary.HighestPaymentFrom);
}

std::string PaymentAfter(const TermsFigures& f, const RateChangesForm::Line& line) {
    loan::RateChange change;
    if (!f.Sound || !ReadChange(line, change).empty()) return "";
    for (const calc::RateChangeSummary::Step& step : f.Summary.Steps)
        if (step.FromPayment == change.FromPayment) return calc::CentsText(step.PaymentCents, true);
    return "";
}

void WriteLine(int row, const std::string& text) {
    std::string line = text;
    line.resize(TextWidth, ' ');
    screen::WriteAt(TextColumn, row, screen::Palette.AttrDialog, line);
}

void DrawDialog(DialogState& d, const loan::LoanRecord& loan, const loan::LoanExtension& extension) {
    const auto& palette = screen::Palette;
    screen::DrawSingleBox(BoxColumn, BoxRow, BoxHeight, BoxWidth, palette.AttrDialog, palette.AttrDialog);
    screen::WriteAt(BoxColumn + (BoxWidth - int(sizeof Title - 1)) / 2, BoxRow, palette.AttrDialog, Title);
    WriteLine(StartRow, StartLine(loan));
    WriteLine(HeadingRow, Heading);
    const std::string heading = Heading;
    screen::SetAttrAt(uint8_t(TextColumn + heading.find(FromHotKey)), HeadingRow, palette.AttrDialogMark, 1);
    screen::SetAttrAt(uint8_t(TextColumn + heading.find(RateHotKey)), HeadingRow, palette.AttrDialogMark, 1);
    const TermsFigures figures = FiguresOf(d, loan, extension);
    for (int i = 0; i < ListRows; ++i) {
        const int line = d.Top + i;
        const bool shown = line < int(d.Form.Lines.size());
        WriteLine(FirstListRow + i, "");
        if (shown) {
            screen::WriteAt(PaymentColumnEnd - PaymentWidth + 1, FirstListRow + i, palette.AttrDialog,
                            screen::RightAligned(PaymentAfter(figures, d.Form.Lines[size_t(line)]), PaymentWidth));
        }
    }
    const int count = int(d.Form.Lines.size());
    WriteLine(PlaceRow, count > ListRows ? "  changes " + std::to_string(d.Top + 1) + "-" +
                                               std::to_string(d.Top + ShownLines(d)) + " of " + std::to_string(count)
                                         : "");
    const std::vector<DialogField> fields = FieldsOf(d);
    const int selected = FieldIndexOf(d);
    for (size_t i = 0; i < fields.size(); ++i) DrawDialogField(fields[i], int(i) == selected);
    WriteLine(RuleRow + 1, RuleNote);
    WriteLine(HighestRow, HighestLine(figures));
    WriteLine(FiguresRow, figures.Line);
    WriteLine(Box.Bottom() - 1, KeysText);
}

// A click on a key of the key line: its exit code; otherwise ExitNone.
uint8_t ClickedKey() {
    int col = 0, row = 0;
    if (!LeftClickCell(col, row) || row != Box.Bottom() - 1) return iolib::ExitNone;
    const std::string keys = KeysText;
    for (const ClickableKey& key : ClickableKeys) {
        const size_t first = keys.find(key.Text);
        if (col >= TextColumn + int(first) && col < TextColumn + int(first + std::string(key.Text).size()))
            return key.ExitCode;
    }
    return iolib::ExitNone;
}

// F5: a new line after the last, selected; F8: the selected line goes (the list keeps one line).
void AddLine(DialogState& d) {
    d.Form.Lines.emplace_back();
    d.Current = d.ListPlaces() - 2;
}
void DeleteLine(DialogState& d) {
    if (!d.InList()) return;
    d.Form.Lines.erase(d.Form.Lines.begin() + d.Line());
    if (d.Form.Lines.empty()) d.Form.Lines.emplace_back();
    d.Current = std::min(d.Current - d.Current % 2, d.ListPlaces() - 2);
}

// Up and Down go line by line in the list, in the same column, and between the list and the rule.
void Move(DialogState& d, uint8_t exitCode) {
    const int list = d.ListPlaces();
    if (exitCode == iolib::ExitDown && d.InList()) {
        d.Current = d.Current + 2 < list ? d.Current + 2 : list;
    } else if (exitCode == iolib::ExitUp && d.InList() && d.Current >= 2) {
        d.Current -= 2;
    } else if (exitCode == iolib::ExitUp && d.Current == list) {
        d.Current = list - 2;
    } else {
        MovedAmongFields(d.Current, d.Places(), exitCode);
    }
}

}  // namespace

RateChangesForm FormOfRateChanges(const loan::RateChangePlan& plan) {
    RateChangesForm form;
    for (const loan::RateChange& change : plan.Changes)
        form.Lines.push_back({std::to_string(change.FromPayment), ScaledText(change.RateThousandths, 3)});
    if (form.Lines.empty()) form.Lines.emplace_back();
    form.Rule = RuleWord(plan.Rule);
    const loan::AdjustableRateTerms& arm = plan.Adjustable;
    if (arm.InForce()) {
        form.Fixed = std::to_string(arm.FixedPayments);
        form.Every = std::to_string(arm.AdjustEvery);
        form.PeriodicCap = ScaledText(arm.PeriodicCapThousandths, 3);
        form.LifetimeCap = ScaledText(arm.LifetimeCapThousandths, 3);
        form.Floor = arm.FloorThousandths == 0 ? "" : ScaledText(arm.FloorThousandths, 3);
    }
    return form;
}

std::string RateChangesOfForm(const RateChangesForm& form, const loan::LoanRecord& loan,
                              const loan::LoanExtension& extension, loan::RateChangePlan& plan) {
    loan::RateChangePlan read = plan;
    read.Changes.clear();
    for (const RateChangesForm::Line& line : form.Lines) {
        if (line.From.empty() && line.Rate.empty()) continue;
        loan::RateChange change;
        const std::string problem = ReadChange(line, change);
        if (!problem.empty()) return problem;
        read.Changes.push_back(change);
    }
    std::stable_sort(read.Changes.begin(), read.Changes.end(),
                     [](const auto& a, const auto& b) { return a.FromPayment < b.FromPayment; });
    for (size_t i = 1; i < read.Changes.size(); ++i) {
        if (read.Changes[i].FromPayment == read.Changes[i - 1].FromPayment)
            return "Two changes from payment " + std::to_string(read.Changes[i].FromPayment) + ": keep one.";
    }
    if (!ReadRuleWord(form.Rule, read.Rule)) return std::string("When the rate changes: ") + RuleWordProblem;
    std::string problem = ReadAdjustable(form, read.Adjustable);
    if (problem.empty()) problem = TermsProblem(read, loan, extension);
    if (!problem.empty()) return problem;
    plan = read;
    return "";
}

bool EditRateChanges(const loan::LoanRecord& loan, const loan::LoanExtension& extension, loan::RateChangePlan& plan) {
    uint16_t status = 0;
    screen::SaveRows(BoxRow, Box.Bottom(), status);
    if (!SavedOrReported(status, NoRoomText)) return false;
    DialogState d;
    d.Form = FormOfRateChanges(plan);
    bool accepted = false;
    for (;;) {
        KeepInView(d);
        DrawDialog(d, loan, extension);
        int index = FieldIndexOf(d);
        uint8_t exitCode = EditAmongFields(FieldsOf(d), index, d.KeepError, Box);
        SelectFieldIndex(d, index);
        if (exitCode == iolib::ExitMouse) exitCode = ClickedKey();
        if (exitCode == iolib::ExitEscape) break;
        if (exitCode == iolib::ExitAccept) {
            loan::RateChangePlan read = plan;
            const TermsFigures figures = FiguresOf(d, loan, extension);
            if (figures.Sound && RateChangesOfForm(d.Form, loan, extension, read).empty()) {
                plan = read;
                accepted = true;
                break;
            }
            screen::ShowError(figures.Line);
            d.KeepError = true;
            continue;
        }
        if (exitCode == iolib::ExitHelp) iolib::ShowHelp(HelpTopic("Rate changes"));
        if (exitCode == iolib::ExitF5) AddLine(d);
        if (exitCode == iolib::ExitF8) DeleteLine(d);
        Move(d, exitCode);
    }
    screen::RestoreScreen();
    return accepted;
}

}  // namespace kestryn::screens
