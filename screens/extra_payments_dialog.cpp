#include "screens/extra_payments_dialog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/string_warnings.h"
#include "calc/extra_payments.h"
#include "iolib/help_window.h"
#include "iolib/field_editors.h"
#include "iolib/library_state.h"
#include "loan/value_lines.h"
#include "screen/boxes.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/amortization_table.h"
#include "screens/changing_terms.h"
#include "screens/field_editing.h"
#include "screens/field_screens.h"
#include "screens/help_texts.h"
#include "screens/no_room.h"
#include "settings/date_typing.h"

namespace kestryn::screens {

namespace {

constexpr int BoxColumn = 11, BoxRow = 6, BoxWidth = 60, BoxHeight = 13;
constexpr screen::Rect Box{BoxColumn, BoxRow, BoxWidth, BoxHeight};
constexpr int LabelColumn = 13, ValueColumn = 50;
constexpr int LumpWidth = 54;   // the field of the lump sums, one line of them

// Text points to the form member that holds the field's input, so the same code can draw and edit
// each of them. Column also tells the layouts apart: a field that doesn't start at ValueColumn has
// its label on LumpLabelRow.
struct DialogField {
    uint8_t Row;
    uint8_t Column;
    uint8_t Width;
    char HotKey;          // Alt+this letter selects the field
    const char* Label;    // its hot letter is the first capital
    const char* Prompt;
    std::string ExtraPaymentsForm::* Text;
};

constexpr DialogField Fields[] = {
    {7, ValueColumn, 12, 'E', "Extra with every payment:", "The extra paid with every payment, all to principal.",
     &ExtraPaymentsForm::Extra},
    {8, ValueColumn, 6, 'F', "  From payment number:", "The first payment with the extra.", &ExtraPaymentsForm::From},
    {9, ValueColumn, 6, 'T', "  To payment number (0: the last):", "The last payment with the extra; 0 for the last.",
     &ExtraPaymentsForm::To},
    {11, LabelColumn + 2, LumpWidth, 'L', "Lump sums, amount@payment:",
     "Lump sums as amount@payment, blanks between: 5000@12 2500@24. Down: next line", &ExtraPaymentsForm::Lumps},
    {13, ValueColumn, 6, 'W', "Or pay off Within (payments):",
     "Solve for the smallest extra that pays the loan off within this many payments.", &ExtraPaymentsForm::Within},
    {14, ValueColumn, 11, 'D', "  or by the Date:", "Solve for the smallest extra that pays the loan off by this date.",
     &ExtraPaymentsForm::ByDate},
    {16, ValueColumn, 8, 'A', "After an extra: shorten or lower",
     "shorten: the loan ends sooner; lower: the payment is worked out again after each extra.", nullptr},
};
constexpr int FieldCount = int(sizeof(Fields) / sizeof(Fields[0]));
// The lump sums: a list of lines, each of whole entries that fit the field, LumpRows of them
// shown at a time from the field's row, under their label; the list scrolls.
constexpr int LumpField = 3;
// The recast choice: a word of its own, kept with the loan's changing terms, not in the plan.
constexpr int RecastField = 6;
constexpr const char* RecastWords[] = {"shorten", "lower"};
constexpr int LumpLabelRow = 10;
constexpr int LumpRows = 2;
constexpr int LumpLinesColumn = 55, LumpLinesWidth = 14;   // "line 2 of 5", right-aligned
constexpr char Title[] = " Extra payments ";
constexpr char KeysText[] = "Enter: show the table   Esc: cancel   Tab: next field";
constexpr char NoRoomText[] = "Not enough RAM available for the extra payments.";

// The messages that state a limit, built from it.
constexpr auto ExtraProblemText = loan::JoinText<96>(
    {"The extra must be an amount from 0 to ", loan::GroupedText(loan::PrincipalLimit), "."});
constexpr auto FromProblemText = loan::JoinText<96>(
    {"The first payment with the extra must be a number from 1 to ", loan::PlainText(loan::PaymentCountLimit), "."});
constexpr auto ToProblemText = loan::JoinText<96>(
    {"The last payment with the extra must be 0 or a number from the first to ",
     loan::PlainText(loan::PaymentCountLimit), "."});
constexpr auto WithinProblemText = loan::JoinText<96>(
    {"Pay off within: type a number of payments from 1 to ", loan::PlainText(loan::PaymentCountLimit), "."});

// ---- Reading the form --------------------------------------------------------------------

// An amount in whole cents from 0 to the largest principal with two decimals at most; -1 when it
// is not.
int64_t CentsOfText(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const long double value = std::strtold(text.c_str(), &end);
    const size_t point = text.find('.');
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value) || value < 0 ||
        value > loan::PrincipalLimit.Largest() || (point != std::string::npos && text.size() - point - 1 > 2) ||
        text.find_first_of("eExXpP") != std::string::npos) {
        return -1;
    }
    return std::llround(value * 100);
}

// A whole number from 0 to the largest payment number; -1 when it is not (an empty text is 0).
int32_t CountOfText(const std::string& text) {
    if (text.empty()) return 0;
    // The test of the digits refuses signs and blanks, and five of them at most keep the
    // conversion in range; 99999 gets this far and is refused by the limit below.
    if (text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > loan::MaxPlanPaymentNumber ? -1 : int32_t(value);
}

// Adds the lump sums in the order typed: 5000@12 2500@24 gives 500,000 cents at payment 12 and
// 250,000 at payment 24. On an error the list may already hold the words before the wrong one, so
// the caller has to discard it.
std::string LumpsOfText(const std::string& text, std::vector<loan::LumpSum>& lumps) {
    std::string word;
    const std::string wrong = "Type each lump sum as amount@payment number, for example 5000@12.";
    auto take = [&]() -> bool {
        // An empty word is accepted, so several separators in a row do no harm.
        if (word.empty()) return true;
        const size_t at = word.find('@');
        if (at == std::string::npos) return false;
        const int64_t cents = CentsOfText(word.substr(0, at));
        const int32_t number = CountOfText(word.substr(at + 1));
        // Zero is refused along with -1, which also catches a missing part: @12 and 5000@ both
        // read as 0. A second @ ends up in the payment number and fails there.
        if (cents <= 0 || number <= 0) return false;
        lumps.push_back({cents, number});
        word.clear();
        return true;
    };
    // The added blank closes the last word, which would otherwise never be taken.
    for (char ch : text + " ") {
        if (ch != ' ' && ch != ',' && ch != ';') {
            word += ch;
        } else if (!take()) {
            return wrong;
        }
    }
    return lumps.size() > loan::MaxLumpSums ? "At most 100 lump sums." : "";
}

// This text goes back into the form, where CentsOfText must be able to read it and a comma would
// split a lump sum in two.
std::string PlainCents(int64_t cents) { return CentsText(cents, false); }

// The engine's clause as a sentence of the message line; "" stays "".
std::string Sentence(std::string clause) {
    if (clause.empty()) return clause;
    clause[0] = char(std::toupper(uint8_t(clause[0])));
    return clause + ".";
}

// ---- The dialog on the screen ------------------------------------------------------------

struct DialogState {
    ExtraPaymentsForm Form;                 // Lumps: the lines below, joined
    std::vector<std::string> LumpLines{""};
    int LumpLine = 0, LumpTop = 0;          // the line edited, the first line shown
    int Current = 0;
    bool KeepError = false;   // the error of the last Enter stays on the message line once
    std::string Recast;       // "shorten" or "lower"
};

// The lump sums in lines of whole entries that fit the field.
std::vector<std::string> LumpLinesOf(const std::string& lumps) {
    std::vector<std::string> lines{""};
    size_t start = 0;
    while ((start = lumps.find_first_not_of(' ', start)) != std::string::npos) {
        const size_t end = std::min(lumps.find(' ', start), lumps.size());
        const std::string word = lumps.substr(start, end - start);
        std::string& line = lines.back();
        if (!line.empty() && line.size() + 1 + word.size() > size_t(LumpWidth)) lines.push_back(word);
        else line += (line.empty() ? "" : " ") + word;
        start = end;
    }
    return lines;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (!line.empty()) joined += (joined.empty() ? "" : " ") + line;
    }
    return joined;
}

// The field's text as edited: for the lump sums the line being edited.
std::string& TextOf(DialogState& d, int index) {
    if (index == RecastField) return d.Recast;
    return index == LumpField ? d.LumpLines[size_t(d.LumpLine)] : d.Form.*Fields[index].Text;
}

int RowOf(const DialogState& d, int index) {
    return Fields[index].Row + (index == LumpField ? d.LumpLine - d.LumpTop : 0);
}

// Selects a field, and for the lump sums a line of them (the last for a line past the end). The
// empty lines of the lump sums go when the list is left.
void Select(DialogState& d, int index, int lumpLine = 0) {
    if (index != LumpField && d.Current == LumpField) {
        d.LumpLines = LumpLinesOf(d.Form.Lumps);
        lumpLine = 0;
    }
    d.Current = index;
    d.LumpLine = std::clamp(lumpLine, 0, int(d.LumpLines.size()) - 1);
    d.LumpTop = std::clamp(d.LumpTop, std::max(0, d.LumpLine - LumpRows + 1), d.LumpLine);
}

void DrawField(const DialogState& d, int index, bool selected) {
    const DialogField& f = Fields[index];
    const auto& palette = screen::Palette;
    const int labelRow = f.Column == ValueColumn ? f.Row : LumpLabelRow;
    const std::string label = f.Label;
    screen::WriteAt(LabelColumn, labelRow, selected ? palette.AttrSelect : palette.AttrDialog, label);
    const size_t hot = label.find(f.HotKey);
    if (hot != std::string::npos) {
        screen::SetAttrAt(uint8_t(LabelColumn + hot), labelRow, selected ? palette.AttrSelectMark : palette.AttrDialogMark,
                          1);
    }
    if (index != LumpField) {
        std::string value = index == RecastField ? d.Recast : d.Form.*f.Text;
        value.resize(f.Width, ' ');
        screen::WriteAt(f.Column, f.Row, palette.AttrNormal, value);
        return;
    }
    const int count = int(d.LumpLines.size());
    for (int r = 0; r < LumpRows; ++r) {
        std::string line = d.LumpTop + r < count ? d.LumpLines[size_t(d.LumpTop + r)] : "";
        line.resize(f.Width, ' ');
        screen::WriteAt(f.Column, f.Row + r, palette.AttrNormal, line);
    }
    const std::string where =
        count > LumpRows ? "line " + std::to_string(d.LumpLine + 1) + " of " + std::to_string(count) : "";
    screen::WriteAt(LumpLinesColumn, LumpLabelRow, palette.AttrDialog,
                    std::string(size_t(LumpLinesWidth) - where.size(), ' ') + where);
}

void DrawDialog(const DialogState& d) {
    const auto& palette = screen::Palette;
    screen::DrawSingleBox(BoxColumn, BoxRow, BoxHeight, BoxWidth, palette.AttrDialog, palette.AttrDialog);
    screen::WriteAt(BoxColumn + (BoxWidth - int(sizeof Title - 1)) / 2, BoxRow, palette.AttrDialog, Title);
    for (int i = 0; i < FieldCount; ++i) DrawField(d, i, i == d.Current);
    screen::WriteAt(LabelColumn, Box.Bottom() - 1, palette.AttrDialog, KeysText);
}

int FieldOfHotKey(uint8_t key) {
    for (int i = 0; i < FieldCount; ++i)
        if (key == uint8_t(Fields[i].HotKey)) return i;
    return -1;
}

int FieldOfRow(int row) {
    if (row >= LumpLabelRow && row < Fields[LumpField].Row + LumpRows) return LumpField;
    for (int i = 0; i < FieldCount; ++i)
        if (row == Fields[i].Row) return i;
    return -1;
}

// Edits the current field; returns its exit code, with a hot key or a click already acted on
// (the exit code is then ExitNone, or ExitEscape for a click outside the box).
uint8_t EditCurrent(DialogState& d) {
    const DialogField& f = Fields[d.Current];
    std::string& value = TextOf(d, d.Current);
    ShowFieldPrompt(f.Prompt, d.KeepError, !value.empty());
    iolib::FieldText text;
    text.Set(value);   // a line holds no more than the field's width, far within the text's room
    uint8_t hotKey = iolib::HotKeyRequest, exitCode = iolib::ExitNone;
    screen::WaitMouseRelease();
    iolib::EditText(f.Column, uint8_t(RowOf(d, d.Current)), text, f.Width, hotKey, exitCode);
    value = screen::TrimmedText(text.Str());
    if (d.Current == LumpField) d.Form.Lumps = JoinedLines(d.LumpLines);
    if (exitCode == iolib::ExitMouse) {
        const auto& mouse = screen::Mouse;
        if (mouse.LastMouseButtons != screen::LeftButtonState) return iolib::ExitNone;
        const int col = mouse.LastMouseCol, row = mouse.LastMouseRow;
        if (!Box.Contains(col, row)) return iolib::ExitEscape;
        const int clicked = FieldOfRow(row);
        if (clicked == LumpField && row > LumpLabelRow) Select(d, clicked, d.LumpTop + row - Fields[LumpField].Row);
        else if (clicked == LumpField) Select(d, clicked, d.Current == LumpField ? d.LumpLine : 0);
        else if (clicked >= 0) Select(d, clicked);
        return iolib::ExitNone;
    }
    if (hotKey != 0) {
        const int chosen = FieldOfHotKey(hotKey);
        if (chosen >= 0) Select(d, chosen);
        return iolib::ExitNone;
    }
    return exitCode;
}

// Up and Down within the lump sums; Down on the last line opens another unless it is empty.
// False when the key leaves the list.
bool MoveAmongLumpLines(DialogState& d, uint8_t exitCode) {
    const int last = int(d.LumpLines.size()) - 1;
    if (exitCode == iolib::ExitUp && d.LumpLine > 0) {
        Select(d, LumpField, d.LumpLine - 1);
        return true;
    }
    if (exitCode != iolib::ExitDown) return false;
    if (d.LumpLine == last) {
        if (d.LumpLines[size_t(last)].empty()) return false;
        d.LumpLines.emplace_back();
    }
    Select(d, LumpField, d.LumpLine + 1);
    return true;
}

void Move(DialogState& d, uint8_t exitCode) {
    if (d.Current == LumpField && MoveAmongLumpLines(d, exitCode)) return;
    const bool backwards = exitCode == iolib::ExitUp || exitCode == iolib::ExitBackTab;
    switch (exitCode) {
        case iolib::ExitDown: case iolib::ExitTab: Select(d, (d.Current + 1) % FieldCount); break;
        case iolib::ExitUp: case iolib::ExitBackTab: Select(d, (d.Current + FieldCount - 1) % FieldCount); break;
        case iolib::ExitPageUp: case iolib::ExitHome: Select(d, 0); break;
        case iolib::ExitPageDown: case iolib::ExitEnd: Select(d, FieldCount - 1); break;
        default: return;
    }
    // Back into the lump sums from below: their last line.
    if (d.Current == LumpField && backwards) Select(d, LumpField, int(d.LumpLines.size()) - 1);
}

// Reads the recast word into lower and checks the loan's changing terms with it and the plan;
// "" when they go together.
std::string RecastProblem(const std::string& word, const loan::LoanRecord& loan, const loan::ExtraPaymentPlan& plan,
                          bool& lower) {
    std::string text = word;
    for (char& ch : text) ch = char(std::tolower(uint8_t(ch)));
    if (text != RecastWords[0] && text != RecastWords[1] && !text.empty()) {
        return "After an extra: type shorten (the loan ends sooner) or lower (the payment).";
    }
    loan::LoanExtension trial = loan::LoanGlobals.Extension;
    trial.Extras = plan;
    trial.RateChanges.Recast = text == RecastWords[1];
    const std::string problem = TermsProblem(trial.RateChanges, loan, trial);
    if (problem.empty()) lower = trial.RateChanges.Recast;
    return problem;
}

}  // namespace

KESTRYN_STRING_INSERT_WARNING_OFF
ExtraPaymentsForm FormOfPlan(const loan::ExtraPaymentPlan& plan) {
    ExtraPaymentsForm form;
    form.Extra = plan.ExtraCents > 0 ? PlainCents(plan.ExtraCents) : "";
    form.From = std::to_string(plan.FromPayment);
    form.To = std::to_string(plan.ToPayment);
    for (const loan::LumpSum& lump : plan.Lumps) {
        form.Lumps += (form.Lumps.empty() ? "" : " ") + PlainCents(lump.AmountCents) + "@" +
                      std::to_string(lump.PaymentNumber);
    }
    return form;
}
KESTRYN_STRING_INSERT_WARNING_ON

std::string PlanOfForm(const ExtraPaymentsForm& form, const loan::LoanRecord& loan, loan::ExtraPaymentPlan& plan,
                       std::string& solvedNote) {
    solvedNote.clear();
    loan::ExtraPaymentPlan read;
    read.ExtraCents = CentsOfText(form.Extra);
    if (read.ExtraCents < 0) return ExtraProblemText.Chars;
    read.FromPayment = form.From.empty() ? 1 : CountOfText(form.From);
    if (read.FromPayment < 1) return FromProblemText.Chars;
    read.ToPayment = CountOfText(form.To);
    if (read.ToPayment < 0 || (read.ToPayment > 0 && read.ToPayment < read.FromPayment)) {
        return ToProblemText.Chars;
    }
    std::string problem = LumpsOfText(form.Lumps, read.Lumps);
    if (problem.empty()) problem = Sentence(calc::PlanPastLastPayment(read, loan.PaymentCount));
    if (!problem.empty()) return problem;
    int32_t target = CountOfText(form.Within);
    if (target < 0) return WithinProblemText.Chars;
    if (target == 0 && !form.ByDate.empty()) {
        uint16_t month = 0, day = 0, year = 0;
        problem = settings::ParseDate(form.ByDate, loan.DateFormat, month, day, year);
        if (!problem.empty()) return problem;
        target = calc::PaymentsDueBy(loan, loan::LoanGlobals.Extension.Conventions, month, day, year);
        if (target == 0) return "The first payment falls after that date.";
    }
    if (target > 0) {
        const calc::ExtraSolution solution =
            calc::SolveExtraPayment(loan, loan::LoanGlobals.Extension.Conventions, read, target);
        if (!solution.Problem.empty()) return Sentence(solution.Problem);
        read.ExtraCents = solution.ExtraCents;
        solvedNote = "The smallest extra that pays off within " + screen::CountText(target, "payment") + ": " +
                     loan::ShownCents(solution.ExtraCents) + ".";
    }
    plan = read;
    return "";
}

bool EditExtraPayments(const loan::LoanRecord& loan, loan::ExtraPaymentPlan& plan, bool& recast) {
    uint16_t status = 0;
    screen::SaveRows(BoxRow, Box.Bottom(), status);
    if (!SavedOrReported(status, NoRoomText)) return false;
    DialogState d;
    d.Form = FormOfPlan(plan);
    d.LumpLines = LumpLinesOf(d.Form.Lumps);
    d.Recast = RecastWords[recast ? 1 : 0];
    bool accepted = false;
    for (;;) {
        DrawDialog(d);
        const uint8_t exitCode = EditCurrent(d);
        if (exitCode == iolib::ExitEscape) break;
        if (exitCode == iolib::ExitAccept) {
            std::string note;
            loan::ExtraPaymentPlan read = plan;
            bool lower = recast;
            std::string problem = PlanOfForm(d.Form, loan, read, note);
            if (problem.empty()) problem = RecastProblem(d.Recast, loan, read, lower);
            if (problem.empty()) {
                screen::ShowMessage(note);
                plan = read;
                recast = lower;
                accepted = true;
                break;
            }
            screen::ShowError(problem);
            d.KeepError = true;
            continue;
        }
        if (exitCode == iolib::ExitHelp) iolib::ShowHelp(HelpTopic("Extra payments"));
        Move(d, exitCode);
    }
    screen::RestoreScreen();
    return accepted;
}

}  // namespace kestryn::screens
