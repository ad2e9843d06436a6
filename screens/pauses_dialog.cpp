#include "screens/pauses_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/string_warnings.h"
#include "calc/rate_changes.h"
#include "iolib/help_window.h"
#include "iolib/library_state.h"
#include "screen/boxes.h"
#include "screen/message_lines.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/changing_terms.h"
#include "screens/dialog_fields.h"
#include "screens/help_texts.h"
#include "screens/no_room.h"

namespace kestryn::screens {

namespace {

constexpr int BoxColumn = 10, BoxRow = 6, BoxWidth = 62, BoxHeight = 14;
constexpr screen::Rect Box{BoxColumn, BoxRow, BoxWidth, BoxHeight};
constexpr int TextColumn = 12, TextWidth = BoxWidth - 4;
constexpr int FiguresRow = 15, FiguresRows = 3;
constexpr char Title[] = " Interest-only and holidays ";
constexpr char KeysText[] = "Enter: show the table   Esc: cancel   Tab: next field";
constexpr char NoRoomText[] = "Not enough RAM available for the interest-only payments and holidays.";
constexpr char HolidaysNote[] = "  13-15 skips payments 13 to 15, 20 payment 20 alone";

struct FieldRow {
    uint8_t Row, Column, Width;
    char HotKey;
    const char* Label;
    const char* Prompt;
    std::string PausesForm::* Text;
};
constexpr FieldRow Fields[] = {
    {7, 52, 6, 'I', "Interest-only payments at the start:",
     "How many payments at the start pay only the interest (0: none).", &PausesForm::InterestOnly},
    {9, 42, 27, 'H', "Payment Holidays:",
     "The payments not paid, as first-last, blanks between: 13-15 40-41. Their interest is added.",
     &PausesForm::Holidays},
    {12, 52, 7, 'W', "When they end: payment or term", RulePrompt, &PausesForm::Rule},
};
constexpr int FieldCount = int(std::size(Fields));

// ---- Reading the form --------------------------------------------------------------------

std::string HolidaysOfText(const std::string& text, std::vector<loan::PaymentHoliday>& holidays) {
    const std::string wrong = "Type each holiday as first-last payment, for example 13-15, or one payment.";
    std::string word;
    for (char ch : text + " ") {
        if (ch != ' ' && ch != ',' && ch != ';') {
            word += ch;
            continue;
        }
        if (word.empty()) continue;
        const size_t dash = word.find('-');
        const int64_t from = ScaledOfText(word.substr(0, dash), 0, loan::MaxPlanPaymentNumber);
        const int64_t to = dash == std::string::npos ? from : ScaledOfText(word.substr(dash + 1), 0, loan::MaxPlanPaymentNumber);
        if (from < 1 || to < from) return wrong;
        holidays.push_back({int32_t(from), int32_t(to)});
        word.clear();
    }
    std::stable_sort(holidays.begin(), holidays.end(),
                     [](const auto& a, const auto& b) { return a.FromPayment < b.FromPayment; });
    return "";
}

KESTRYN_STRING_INSERT_WARNING_OFF
std::string HolidaysText(const std::vector<loan::PaymentHoliday>& holidays) {
    std::string text;
    for (const loan::PaymentHoliday& h : holidays) {
        text += (text.empty() ? "" : " ") + std::to_string(h.FromPayment);
        if (h.ToPayment != h.FromPayment) text += "-" + std::to_string(h.ToPayment);
    }
    return text;
}
KESTRYN_STRING_INSERT_WARNING_ON

// ---- The dialog on the screen ------------------------------------------------------------

struct DialogState {
    PausesForm Form;
    int Current = 0;
    bool KeepError = false;
};

std::vector<DialogField> FieldsOf(DialogState& d) {
    std::vector<DialogField> fields;
    for (const FieldRow& f : Fields)
        fields.push_back({f.Row, TextColumn, f.Column, f.Width, f.HotKey, f.Label, f.Prompt, &(d.Form.*f.Text)});
    return fields;
}

// The lines under the fields: the payment after each change of the terms, then the interest and
// the last payment; or what is wrong.
std::vector<std::string> FiguresLines(const DialogState& d, const loan::LoanRecord& loan,
                                      const loan::LoanExtension& extension, bool& sound) {
    loan::RateChangePlan trial = extension.RateChanges;
    const std::string problem = PausesOfForm(d.Form, loan, extension, trial);
    sound = false;
    if (!problem.empty()) return {problem};
    const TermsFigures f = FiguresOfTerms(trial, loan, extension);
    sound = f.Sound;
    std::vector<std::string> lines;
    for (const calc::RateChangeSummary::Step& step : f.Summary.Steps)
        if (f.Sound && lines.size() + 1 < size_t(FiguresRows))
            lines.push_back("From payment " + std::to_string(step.FromPayment) + ": payment " +
                            calc::CentsText(step.PaymentCents, true));
    lines.push_back(f.Line);
    return lines;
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
    WriteLine(Fields[1].Row + 1, HolidaysNote);
    WriteLine(Fields[2].Row + 1, RuleNote);
    const std::vector<DialogField> fields = FieldsOf(d);
    for (int i = 0; i < FieldCount; ++i) DrawDialogField(fields[size_t(i)], i == d.Current);
    bool sound = false;
    const std::vector<std::string> lines = FiguresLines(d, loan, extension, sound);
    for (int r = 0; r < FiguresRows; ++r) WriteLine(FiguresRow + r, size_t(r) < lines.size() ? lines[size_t(r)] : "");
    WriteLine(Box.Bottom() - 1, KeysText);
}

}  // namespace

PausesForm FormOfPauses(const loan::RateChangePlan& plan) {
    PausesForm form;
    form.InterestOnly = plan.InterestOnlyPayments > 0 ? std::to_string(plan.InterestOnlyPayments) : "";
    form.Holidays = HolidaysText(plan.Holidays);
    form.Rule = RuleWord(plan.Rule);
    return form;
}

std::string PausesOfForm(const PausesForm& form, const loan::LoanRecord& loan, const loan::LoanExtension& extension,
                         loan::RateChangePlan& plan) {
    loan::RateChangePlan read = plan;
    const int64_t interestOnly = ScaledOfText(form.InterestOnly, 0, loan::MaxPlanPaymentNumber);
    if (interestOnly < 0) return "The interest-only payments: a number from 0 to 32767.";
    read.InterestOnlyPayments = int32_t(interestOnly);
    read.Holidays.clear();
    std::string problem = HolidaysOfText(form.Holidays, read.Holidays);
    if (!problem.empty()) return problem;
    if (!ReadRuleWord(form.Rule, read.Rule)) return std::string("When they end: ") + RuleWordProblem;
    problem = TermsProblem(read, loan, extension);
    if (!problem.empty()) return problem;
    plan = read;
    return "";
}

bool EditPauses(const loan::LoanRecord& loan, const loan::LoanExtension& extension, loan::RateChangePlan& plan) {
    uint16_t status = 0;
    screen::SaveRows(BoxRow, Box.Bottom(), status);
    if (!SavedOrReported(status, NoRoomText)) return false;
    DialogState d;
    d.Form = FormOfPauses(plan);
    bool accepted = false;
    for (;;) {
        DrawDialog(d, loan, extension);
        const uint8_t exitCode = EditAmongFields(FieldsOf(d), d.Current, d.KeepError, Box);
        if (exitCode == iolib::ExitEscape) break;
        if (exitCode == iolib::ExitAccept) {
            loan::RateChangePlan read = plan;
            bool sound = false;
            const std::vector<std::string> lines = FiguresLines(d, loan, extension, sound);
            if (sound && PausesOfForm(d.Form, loan, extension, read).empty()) {
                plan = read;
                accepted = true;
                break;
            }
            screen::ShowError(lines.back());
            d.KeepError = true;
            continue;
        }
        if (exitCode == iolib::ExitHelp) iolib::ShowHelp(HelpTopic("Interest-only and holidays"));
        MovedAmongFields(d.Current, FieldCount, exitCode);
    }
    screen::RestoreScreen();
    return accepted;
}

}  // namespace kestryn::screens
