#include "core/navigation.h"

#include "calc/real_support.h"
#include "core/dispatch_state.h"
#include "core/overlay_check.h"
#include "core/screen_routines.h"
#include "loan/form_layout.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/video.h"

namespace kestryn::core {

namespace {

constexpr char NoHintFound[] = "No hint found!";

// A click on a label of the file-keys line presses it like a button until the mouse button is
// let go.
void PressFileKeyLabel(const loan::FileKeyButton& button, uint8_t status, uint8_t& screenStatus) {
    const uint8_t row = loan::FileKeysRow;
    screen::SetAttrAt(button.Col, row, screen::Palette.AttrDialog, button.Width);
    screenStatus = status;
    screen::WaitMouseRelease();
    screen::SetAttrAt(button.Col, row, screen::Palette.AttrNormal, button.Width);
    screen::SetAttrAt(button.Col + 1, row, screen::Palette.AttrHotKey, 2);
}

bool OnButton(const loan::FileKeyButton& button, int col) {
    return col >= button.FirstClickCol && col <= button.LastClickCol;
}

uint8_t MenuBarKey(int col, uint8_t& screenStatus) {
    if (const loan::MenuTitle* title = loan::MenuTitleAt(col)) return title->Key();
    screenStatus = StatusStarted;
    return 0;
}

// The key a click on the form stands for (the menu bar, the field labels, the file keys). Anything
// else leaves key and status as they were.
uint8_t ClickKey(uint8_t key, uint8_t& screenStatus, uint8_t computedField) {
    using namespace loan;
    int row = screen::Mouse.LastMouseRow, col = screen::Mouse.LastMouseCol;
    if (row == MenuBarRow) return MenuBarKey(col, screenStatus);
    if (row == FileKeysRow) {
        if (OnButton(SaveButton, col)) PressFileKeyLabel(SaveButton, StatusF2, screenStatus);
        else if (OnButton(LoadButton, col)) PressFileKeyLabel(LoadButton, StatusF3, screenStatus);
        else if (OnButton(HintButton, col) && Dispatch.NoSolution == 1) PressFileKeyLabel(HintButton, StatusF4, screenStatus);
        return key;
    }
    const uint8_t field = FieldKeyOfClick(col, row, computedField);
    return field != 0 ? field : key;
}

// The target of a hot key: a menu item or a field state.
uint8_t HotKeyTarget(uint8_t key, uint8_t mainState, uint8_t computedField, uint8_t& menuItem) {
    if (key >= 'a' && key <= 'z') key = uint8_t(key - 'a' + 'A');
    if (const int menu = loan::MenuOfKey(key); menu >= 0) {
        menuItem = uint8_t(menu);
        return StateMenu;
    }
    const loan::LoanField* field = loan::FieldOfKey(key);
    if (field == nullptr) return mainState;
    if (field->State == loan::FieldBalanceNumber && computedField != loan::CfBalance) return mainState;
    return field->State;
}

// Steps backward at least once, and on while the target is the computed field or, unless the
// balance is computed, state 10.
uint8_t StepBackward(uint8_t target, uint8_t computedField) {
    do target = FieldBefore(target);
    while (target == computedField || (computedField != loan::CfBalance && target == loan::FieldBalanceNumber));
    return target;
}

uint8_t StepForward(uint8_t target, uint8_t computedField) {
    do target = FieldAfter(target);
    while (target == computedField || target == loan::FieldBalanceNumber);
    return target;
}

uint8_t BackwardTarget(uint8_t mainState, uint8_t previousField, uint8_t computedField) {
    if (mainState < 14) {
        if (computedField == loan::CfBalance) return FieldBefore(mainState);
        return StepBackward(mainState, computedField);
    }
    uint8_t target = previousField;
    while (target == computedField || (computedField != loan::CfBalance && target == loan::FieldBalanceNumber))
        target = FieldBefore(target);
    return target;
}

uint8_t ForwardTarget(uint8_t mainState, uint8_t previousField, uint8_t computedField) {
    if (mainState >= 14) return previousField;
    if (computedField == loan::CfBalance) return FieldAfter(mainState);
    return StepForward(mainState, computedField);
}

uint8_t HelpTarget(uint8_t mainState, uint8_t hintTopic) {
    uint16_t code = 0;
    if (OverlayFileAvailable(code)) {
        Routines().ShowHint(hintTopic);
        return mainState;
    }
    uint8_t status = 0;
    ReportOverlayFileMissing(code, status);
    return status == StatusEscape ? uint8_t(StateExitRequest) : mainState;
}

void ShowNoSolutionHint() {
    if (Dispatch.NoSolution != 1) return;
    std::string hint = Dispatch.HintText.Str();
    screen::ShowMessage(hint.empty() ? NoHintFound : hint);
    Dispatch.KeepMessage = 1;
}

uint8_t StatusTarget(uint8_t mainState, uint8_t previousField, uint8_t computedField, uint8_t screenStatus,
                     uint8_t hintTopic) {
    switch (screenStatus) {
        case StatusExitUp:
        case StatusBackTab: return BackwardTarget(mainState, previousField, computedField);
        case StatusExitDown:
        case StatusAccept:
        case StatusTab: return ForwardTarget(mainState, previousField, computedField);
        case StatusHelp: return HelpTarget(mainState, hintTopic);
        case StatusEscape: return StateExitRequest;
        case StatusF2: return StateSave;
        case StatusF3: return StateLoad;
        case StatusF10: return StateMenu;
        case StatusF4: ShowNoSolutionHint(); return mainState;
        default: return mainState;
    }
}

}  // namespace

void ChooseNextState(uint8_t& previousField, uint8_t& mainState, uint8_t& afterCalcState, uint8_t& computedField,
                     uint8_t& menuItem, uint8_t key, uint8_t& screenStatus, uint8_t hintTopic, uint8_t skip) {
    bool stay = screenStatus == StatusEscape || screenStatus == StatusHelp;
    if (mainState <= StateLastField) previousField = mainState;
    if (screenStatus == StatusMouse) key = ClickKey(key, screenStatus, computedField);
    uint8_t target;
    if (key != 0) {
        target = HotKeyTarget(key, mainState, computedField, menuItem);
        if (target == computedField) target = previousField;
    } else {
        target = StatusTarget(mainState, previousField, computedField, screenStatus, hintTopic);
    }
    afterCalcState = target;
    mainState = (skip != 0 || stay) ? target : uint8_t(StateCalculation);
}

uint8_t FieldAfter(int state) { return state >= StateLastField ? 0 : uint8_t(state + 1); }

uint8_t FieldBefore(int state) { return state <= 0 ? uint8_t(StateLastField) : uint8_t(state - 1); }

uint8_t TenthsOf(const calc::Real6& x) {
    calc::Extended tenths = calc::ToExtended(x) * 10;
    int32_t n = calc::Trunc(tenths);
    if (calc::Frac(tenths) >= 0.89L) ++n;
    return uint8_t(n & 0xFF);
}

uint8_t HintTopicOf(uint8_t mainState) {
    if (mainState <= StateLastField) return loan::FieldOf(loan::FieldState(mainState)).HintTopic;
    if (mainState == StateMenu) return 4;
    if (mainState == StateLoad) return 11;
    return 0;
}

uint8_t FieldKeyOfClick(int col, int row, uint8_t computedField) {
    using namespace loan;
    for (const LoanField& field : LoanFields) {
        const ClickArea& click = field.Click;
        if (click.Row != row) continue;
        if (click.LastCol != 0 && (col < click.FirstCol || col > click.LastCol)) continue;
        if (field.State == FieldBalanceNumber && computedField != CfBalance) continue;
        return uint8_t(field.HotKey);
    }
    return 0;
}

}  // namespace kestryn::core
