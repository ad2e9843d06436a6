#include "screens/hints.h"

#include <iterator>
#include <string>
#include <string_view>

#include "base/field_limits.h"
#include "base/loan_record.h"
#include "base/string_warnings.h"
#include "iolib/help_window.h"
#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "screen/boxes.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/help_texts.h"
#include "screens/loan_terms_note.h"

namespace kestryn::screens {
namespace {

// The lines that state a limit, built from it.
constexpr auto PrincipalHintLine = loan::JoinText(
    {"The amount borrowed, 0 to ", loan::GroupedText(loan::PrincipalLimit), " (two decimals)."});
constexpr auto RateHintLine = loan::JoinText(
    {"0 to ", loan::GroupedText(loan::RateLimit), " with at most three decimals. Each period"});
constexpr auto DurationHintLine = loan::JoinText(
    {"(Settings > Duration). At least 1, at most ", loan::GroupedText(loan::PaymentCountLimit)});
constexpr auto CostsHintLine = loan::JoinText(
    {"costs), 0 to ", loan::GroupedText(loan::CostsLimit), ". They are financed: added to the"});
constexpr auto PointsHintLine = loan::JoinText(
    {"0 to ", loan::GroupedText(loan::PointsLimit), " with at most three decimals."});

constexpr HintText Hints[] = {
    {"Date format", {"Choose how dates are shown and typed: 1 MM/DD/YY,",
                     "2 DD-Mon-YY or 3 DD.MM.YY. Type the digit, or move with",
                     "the arrows and press Enter. Esc keeps the old format."}},
    {"Loan company", {"The name of the lender, up to 61 characters.",
                      "It is a label for your records and changes no result.",
                      "Enter or Tab: next field.  Esc: the Exit menu."}},
    {"Borrower", {"The person or company taking the loan, up to 65",
                  "characters. A label only; it changes no result."}},
    {"Comment", {"Any note about this loan, up to 66 characters.",
                 "A label only; it changes no result."}},
    {"Payment schedule", {"How many payments are made a year: yearly, semiyearly,",
                          "quarterly, monthly, semimonthly, biweekly or weekly.",
                          "Pick one with the arrows and Enter. The date of first",
                          "payment moves to one period after the loan date."}},
    {"Loan principal", {PrincipalHintLine.Chars,
                        "Costs and points are added to it to give the total",
                        "amount financed, which the payments repay."}},
    {"Annual percentage rate", {"The yearly interest rate in percent (8.5 = 8.5 %),",
                                RateHintLine.Chars,
                                "charges the rate divided by the payments a year."}},
    {"Duration", {"How long the loan runs: years, or number of payments",
                  DurationHintLine.Chars,
                  "payments."}},
    {"Payment / date of first payment", {"The payment: the amount paid every period, in cents.",
                                         "The date of first payment: typed in the format of its",
                                         "label; normally one period after the loan date."}},
    {"Payment number for the balance", {"The payment after which the balance is wanted, from 0",
                                        "(before any payment) to the number of payments.",
                                        "The balance is shown beside it: the value of the payments",
                                        "still to come. The table's balance, with interest rounded",
                                        "to the cent each period, may differ by a few cents."}},
    {"Deferred principal", {"The part of the loan that the payments do not repay: a",
                            "lump sum still owed after the last payment. Each payment",
                            "includes its interest. 0 to the total amount financed."}},
    {"Additional loan costs", {"Fees added to the loan (application, appraisal, closing",
                               CostsHintLine.Chars,
                               "principal and repaid with interest."}},
    {"Loan points", {"Fees in percent of the principal: 2 points on 10,000.00",
                     "are 200.00. They are financed like the costs.",
                     PointsHintLine.Chars}},
    {"Principal increment", {"The step between the principals (rows) of the comparison",
                             "table, 0 to 1,000,000.00. Enter shows the table."}},
    {"APR increment", {"The step between the rates (columns) of the comparison",
                       "table, in percent: more than 0, at most 10, with at most",
                       "three decimals. Enter shows the table."}},
    {"The menu", {"Left/Right: another menu.  Up/Down: another entry.",
                  "Enter or the highlighted letter: choose.  Esc: close.",
                  "Alt with a field's letter closes the menu and goes there."}},
    {"Computed field", {"The quantity worked out from the others: the payment, the",
                        "principal, the duration, the rate, the deferred principal",
                        "(a balloon), or the balance owed after a payment number.",
                        "Digit, arrows and Enter, or a click. Esc keeps it."}},
    {"Payments due", {"End: each payment pays the interest of the period just",
                      "over (the usual loan). Start: payments in advance; the",
                      "first carries no interest and each is a little smaller.",
                      "Digit, arrows and Enter, or a click. Esc keeps it."}},
    {"Rate compounding", {"With the payments: each period charges APR / payments a",
                          "year. Yearly ... weekly: the APR compounds that often and",
                          "the rate per period is the equivalent one (Canadian",
                          "mortgages: half-yearly). Esc keeps the setting."}},
    {"Odd first period", {"Interest for the days by which the first period differs:",
                          "with the first payment, or capitalised: added to the loan.",
                          "actual/365: calendar days. 30/360 (US): 30-day months; a",
                          "first 31st counts as the 30th, a closing 31st only when",
                          "the first is a 30th or 31st. 30E/360: every 31st is the",
                          "30th. Esc keeps the setting."}},
    {"Number format", {"How numbers are written and typed: 1,234.56, 1.234,56,",
                       "1 234,56 or 1'234.56. The number fields then take that",
                       "decimal mark; the tables, the CSV export (separated by",
                       "semicolons after a decimal comma) and the report follow.",
                       "The loan file keeps it. Esc keeps the setting."}},
};
// Each hint's topic and the help page its F1 opens, in the order of Hints.
struct HintSubject {
    uint8_t Topic, HelpTopic;
};
constexpr HintSubject HintSubjects[] = {
    {HintDateFormat, HelpTopic("Date format")},
    {HintLoanCompany, HelpTopic("Loan company")},
    {HintBorrower, HelpTopic("Borrower")},
    {HintComment, HelpTopic("Comment")},
    {HintSchedule, HelpTopic("Payment schedule")},
    {HintPrincipal, HelpTopic("Loan principal")},
    {HintRate, HelpTopic("Annual percentage rate")},
    {HintDuration, HelpTopic("Duration")},
    {HintPayment, HelpTopic("Payment")},
    {HintBalanceNumber, HelpTopic("Balance")},
    {HintDeferred, HelpTopic("Deferred principal")},
    {HintCosts, HelpTopic("Additional loan costs")},
    {HintPoints, HelpTopic("Loan points")},
    {HintPrincipalIncrement, HelpTopic("Principal increment")},
    {HintAprIncrement, HelpTopic("APR increment")},
    {HintMenu, HelpTopic("The menu")},
    {HintComputedField, HelpTopic("Computed field")},
    {HintPaymentsDue, HelpTopic("Payments due")},
    {HintCompounding, HelpTopic("Rate compounding")},
    {HintOddPeriod, HelpTopic("Odd first period")},
    {HintNumberFormat, HelpTopic("Number format")},
};
static_assert(std::size(HintSubjects) == std::size(Hints));

constexpr char NoHintText[] = "No hint for this subject.";
constexpr char HintKeysText[] = " F1=More help   Esc=Close ";

// The box: columns 8-71 from row 9, as high as the hint's lines need; the keys in its bottom line.
constexpr int BoxColumn = 8, BoxRow = 9, BoxWidth = 64;
constexpr int KeysColumn = BoxColumn + (BoxWidth - int(sizeof(HintKeysText) - 1)) / 2;
constexpr int HelpKeyColumn = KeysColumn + 1;                 // "F1=More help"
constexpr int CloseKeyColumn = KeysColumn + 16;               // "Esc=Close"

int LineCount(const HintText& hint) {
    int lines = 0;
    while (lines < HintLines && hint.Lines[lines] != nullptr) ++lines;
    return lines;
}
int BoxHeight(const HintText& hint) { return LineCount(hint) + 4; }

KESTRYN_STRING_INSERT_WARNING_OFF
void DrawHint(const HintText& hint) {
    const auto& palette = screen::Palette;
    int keysRow = BoxRow + BoxHeight(hint) - 1;
    screen::DrawSingleBox(BoxColumn, BoxRow, BoxHeight(hint), BoxWidth, palette.AttrDialog, palette.AttrDialog);
    std::string title = " " + std::string(hint.Title) + " ";
    screen::WriteAt(BoxColumn + (BoxWidth - int(title.size())) / 2, BoxRow, palette.AttrDialog, title);
    for (int i = 0; i < LineCount(hint); ++i)
        screen::WriteAt(BoxColumn + 2, BoxRow + 2 + i, palette.AttrDialog, hint.Lines[i]);
    screen::WriteAt(KeysColumn, keysRow, palette.AttrDialog, HintKeysText);
    screen::SetAttrAt(HelpKeyColumn, keysRow, palette.AttrDialogMark, 2);
    screen::SetAttrAt(CloseKeyColumn, keysRow, palette.AttrDialogMark, 3);
}
KESTRYN_STRING_INSERT_WARNING_ON

enum class HintAction { Stay, Close, Help };

HintAction ClickAction(const HintText& hint) {
    const auto& mouse = screen::Mouse;
    if (mouse.LastMouseButtons != screen::LeftButtonState) return HintAction::Stay;
    int col = mouse.LastMouseCol, row = mouse.LastMouseRow;
    const screen::Rect box{BoxColumn, BoxRow, BoxWidth, BoxHeight(hint)};
    const int keysRow = box.Bottom();
    if (!box.Contains(col, row)) return HintAction::Close;
    if (row != keysRow) return HintAction::Stay;
    if (col >= HelpKeyColumn && col < HelpKeyColumn + 12) return HintAction::Help;
    if (col >= CloseKeyColumn && col < CloseKeyColumn + 9) return HintAction::Close;
    return HintAction::Stay;
}

HintAction NextAction(const HintText& hint) {
    uint8_t key = 0, hotKey = 0, exitCode = 0;
    iolib::ReadMenuKey(key, hotKey, exitCode);
    if (key != 13) return HintAction::Close;   // a letter, a digit or the space bar
    switch (exitCode) {
        case iolib::ExitHelp: return HintAction::Help;
        case iolib::ExitMouse: {
            HintAction action = ClickAction(hint);
            screen::WaitMouseRelease();
            return action;
        }
        case iolib::ExitAccept:
        case iolib::ExitEscape: return HintAction::Close;
        default: return HintAction::Stay;
    }
}

// The payment's hint ends with what the loan carries beyond the form (from a file, say): the
// payment is where an extra plan, payments in advance or compounding show.
HintText WithLoanTerms(const HintText& hint, const std::string& note) {
    HintText shown = hint;
    const int lines = LineCount(hint);
    if (note.empty() || lines + 2 > HintLines) return shown;
    shown.Lines[lines] = "";
    shown.Lines[lines + 1] = note.c_str();
    return shown;
}

}  // namespace

const HintText* FindHint(uint8_t topic) {
    for (size_t i = 0; i < std::size(HintSubjects); ++i)
        if (HintSubjects[i].Topic == topic) return &Hints[i];
    return nullptr;
}

uint8_t HintHelpTopic(uint8_t topic) {
    for (const HintSubject& subject : HintSubjects)
        if (subject.Topic == topic) return subject.HelpTopic;
    return 0;
}

void ShowHint(uint8_t topic) {
    const HintText* found = FindHint(topic);
    if (found == nullptr) {
        screen::ShowMessage(NoHintText);
        return;
    }
    const std::string note = topic == HintPayment ? LoanTermsNote(loan::LoanGlobals.Extension, HintWidth) : "";
    const HintText shown = WithLoanTerms(*found, note);
    const HintText* hint = &shown;
    uint16_t status = 0;
    screen::SaveRows(BoxRow, uint8_t(BoxRow + BoxHeight(*hint)), status);
    if (status != 0) {
        // No room to keep what lies under the box: the first line on the message line instead.
        screen::ShowMessage(hint->Lines[0]);
        return;
    }
    DrawHint(*hint);
    const uint8_t helpTopic = HintHelpTopic(topic);
    const uint8_t editMode = iolib::IOLib.EditMode;   // of the field, list or menu the hint is about
    for (;;) {
        HintAction action = NextAction(*hint);
        if (action == HintAction::Close) break;
        if (action == HintAction::Help && HelpPage(helpTopic) != nullptr) {
            iolib::IOLib.EditMode = editMode;   // the page leads on to the line-edit keys from a field
            iolib::ShowHelp(helpTopic);
            break;   // the Esc that closed the help page closes the hint under it too
        }
    }
    screen::RestoreScreen();
}

}  // namespace kestryn::screens
