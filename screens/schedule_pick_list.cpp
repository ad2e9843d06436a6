// Main state 3: the payment schedule, chosen from a pick list of the seven schedules under the
// schedule's name on the form.
#include <string>

#include "calc/calculation_step.h"
#include "calc/dates.h"
#include "calc/payment_conventions.h"
#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "loan/form_colours.h"
#include "loan/loan_codes.h"
#include "loan/main_form.h"
#include "screen/boxes.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "settings/dialog_area.h"
#include "screens/field_editing.h"
#include "screens/field_screens.h"

namespace kestryn::screens {

namespace {

constexpr int ScheduleCount = 7;
constexpr int ListColumn = 50;   // the box's top left cell
constexpr int ListRow = 10;
constexpr int ListWidth = 15;
constexpr int ListHeight = ScheduleCount + 2;
constexpr int BarColumn = ListColumn + 1;
constexpr int BarWidth = ListWidth - 2;
constexpr const loan::LoanField& ScheduleField = loan::FieldOf(loan::FieldSchedule);
constexpr int NameColumn = ScheduleField.Value.Col;  // the schedule's name on the form
constexpr int NameRow = ScheduleField.Value.Row;
constexpr int MostPayments = int(loan::PaymentCountLimit.Units);
constexpr uint8_t MonthlyIndex = 3;

constexpr char SchedulePrompt[] = "Choose the payment schedule: arrows or the first letter, then Enter.";

uint8_t IndexOfCode(uint8_t code) {
    for (uint8_t i = 0; i < ScheduleCount; ++i) {
        if (loan::ScheduleCodes[i].Code == code) return i;
    }
    return MonthlyIndex;
}

void DrawList() {
    const uint8_t attr = screen::Palette.AttrDialog;
    screen::DrawSingleBox(ListColumn, ListRow, ListHeight, ListWidth, attr, attr);
    for (int i = 0; i < ScheduleCount; ++i) {
        screen::WriteAt(BarColumn + 1, ListRow + 1 + i, attr, loan::ScheduleCodes[i].Name);
    }
}

void HighlightItem(uint8_t index) {
    for (int i = 0; i < ScheduleCount; ++i) {
        const uint8_t attr = i == index ? screen::Palette.AttrSelect : screen::Palette.AttrDialog;
        screen::SetAttrAt(BarColumn, ListRow + 1 + i, attr, BarWidth);
    }
}

// The next schedule after index whose name starts with the letter; index itself when none does.
uint8_t NextWithLetter(uint8_t index, uint8_t letter) {
    for (int step = 1; step <= ScheduleCount; ++step) {
        const uint8_t i = static_cast<uint8_t>((index + step) % ScheduleCount);
        if (loan::ScheduleCodes[i].Name[0] == letter) return i;
    }
    return index;
}

// With the duration kept in years, a faster schedule must not make more than 32,767 payments.
std::string ScheduleProblem(const LoanRecord& loan, uint8_t code, uint8_t computedField) {
    if (loan::LoanGlobals.DurationInPayments != 0 || computedField == loan::CfDuration) return "";
    const int years = loan.DurationYears;
    if (years * code <= MostPayments) return "";
    return "A " + std::to_string(years) + "-year loan would have more than " +
           std::string(loan::GroupedText(loan::PaymentCountLimit).View()) + " payments on this schedule.";
}

// The first payment falls one period of the new schedule after the loan date (on the loan date
// itself for payments in advance).
void MoveFirstPaymentDate(LoanRecord& loan) {
    uint16_t month = 0, day = 0, year = 0;
    calc::RegularFirstPayment(loan, loan::LoanGlobals.Extension.Conventions.Due, month, day, year);
    loan.PaymentDay = calc::PaymentDayOf(loan.LoanMonth, loan.LoanDay, loan.LoanYear);
    loan.FirstPaymentMonth = month;
    loan.FirstPaymentDay = day;
    loan.FirstPaymentYear = year;
    loan::ShowFirstPaymentDate(loan);
}

enum class ClickAction { None, Choose, Leave };

// A left click: on an item it marks it (a click on the marked item chooses it); inside the box
// it does nothing; anywhere else it leaves the list.
ClickAction ActOnClick(uint8_t& index) {
    const int col = screen::Mouse.LastMouseCol, row = screen::Mouse.LastMouseRow;
    const int item = row - (ListRow + 1);
    const bool onItems = item >= 0 && item < ScheduleCount && col >= BarColumn && col < BarColumn + BarWidth;
    if (onItems) {
        if (item == index) return ClickAction::Choose;
        index = static_cast<uint8_t>(item);
        return ClickAction::None;
    }
    const bool inBox = col >= ListColumn && col < ListColumn + ListWidth && row >= ListRow &&
                       row < ListRow + ListHeight;
    return inBox ? ClickAction::None : ClickAction::Leave;
}

// Whether an exit code closes the list: everything but moves inside it and keys it ignores.
bool ClosesList(uint8_t exitCode) {
    switch (exitCode) {
        case iolib::ExitAccept: case iolib::ExitEscape: case iolib::ExitTab: case iolib::ExitBackTab:
        case iolib::ExitHelp: case iolib::ExitF2: case iolib::ExitF3: case iolib::ExitF4: case iolib::ExitF10:
        case iolib::ExitMouse:
            return true;
        default:
            return false;
    }
}

// Moves the mark for a key; returns false when the key does not move it.
bool MoveMark(uint8_t exitCode, uint8_t& index) {
    switch (exitCode) {
        case iolib::ExitUp: index = static_cast<uint8_t>((index + ScheduleCount - 1) % ScheduleCount); return true;
        case iolib::ExitDown: index = static_cast<uint8_t>((index + 1) % ScheduleCount); return true;
        case iolib::ExitPageUp: case iolib::ExitHome: index = 0; return true;
        case iolib::ExitPageDown: case iolib::ExitEnd: index = ScheduleCount - 1; return true;
        default: return false;
    }
}

// Runs the list until it is closed; returns the exit code and leaves the chosen index.
uint8_t RunList(const LoanRecord& loan, uint8_t computedField, uint8_t& index, uint8_t& hotKey) {
    for (;;) {
        HighlightItem(index);
        screen::WaitMouseRelease();
        uint8_t key = 0;
        uint8_t exitCode = iolib::ExitNone;
        hotKey = iolib::HotKeyRequest;
        iolib::ReadMenuKey(key, hotKey, exitCode);
        if (exitCode == iolib::ExitMouse) {
            if (screen::Mouse.LastMouseButtons != screen::LeftButtonState) continue;
            const ClickAction action = ActOnClick(index);
            if (action == ClickAction::None) continue;
            if (action == ClickAction::Choose) exitCode = iolib::ExitAccept;
        } else if (key != 13) {
            index = NextWithLetter(index, key);
            continue;
        }
        if (MoveMark(exitCode, index) || !ClosesList(exitCode)) continue;
        if (exitCode == iolib::ExitEscape) return exitCode;
        const std::string problem = ScheduleProblem(loan, loan::ScheduleCodes[index].Code, computedField);
        if (problem.empty()) return exitCode;
        screen::ShowError(problem);
    }
}

}  // namespace

void EditPaymentSchedule(LoanRecord& loan, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation, uint8_t&,
                         uint8_t computedField) {
    if (HandOverPendingKey(ScheduleField.HotKey, lastKey, status)) {
        EndCalculatedFieldScreen(false, status, lastKey, lastKey, status, skipCalculation);
        return;
    }
    if (!settings::SaveDialogRows(ListRow, ListRow + ListHeight)) {
        EndCalculatedFieldScreen(false, iolib::ExitDown, 0, lastKey, status, skipCalculation);
        return;
    }
    bool skipOnce = false;
    ShowFieldPrompt(SchedulePrompt, skipOnce, false);   // a choice from a list: nothing to type over
    const uint8_t entryIndex = IndexOfCode(loan.PaymentsPerYear);
    uint8_t index = entryIndex;
    uint8_t hotKey = 0;
    DrawList();
    const uint8_t exitCode = RunList(loan, computedField, index, hotKey);
    screen::RestoreScreen();
    const uint8_t code = loan::ScheduleCodes[exitCode == iolib::ExitEscape ? entryIndex : index].Code;
    const bool changed = code != loan.PaymentsPerYear;
    if (changed) {
        loan.PaymentsPerYear = code;
        // The other half of the duration follows at once, so that the loan is whole even before
        // the next calculation (a save from the menu comes first); a computed count stays as it
        // was solved until then.
        const bool countKept = loan::LoanGlobals.DurationInPayments != 0 || computedField == loan::CfDuration;
        calc::MakeDurationPairConsistent(loan, countKept ? 1 : 0);
        MoveFirstPaymentDate(loan);
    }
    screen::WriteAt(NameColumn, NameRow, screen::Palette.AttrNormal, loan::ScheduleName(code));
    EndCalculatedFieldScreen(changed, exitCode, hotKey, lastKey, status, skipCalculation);
}

}  // namespace kestryn::screens
