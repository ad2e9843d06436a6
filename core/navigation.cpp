#include "core/navigation.h"

#include "calc/real_support.h"
#include "core/dispatch_state.h"
#include "core/overlay_check.h"
#include "core/screen_routines.h"
#include "loan/loan_record.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/video.h"

namespace kestryn::core {

namespace {

constexpr char NoSolutionMarker[] = " NO SOLUTION ";
constexpr char NoSolutionKeyHint[] = "F4=\"NO SOLUTION\" Hint";
constexpr char NoHintFound[] = "No hint found!";
constexpr uint8_t HintColumn = 45, FileKeysRow = 23;
constexpr uint8_t HintBlankWidth = 21;

struct Position {
    uint8_t Col, Row;
};

bool MarkerPosition(uint8_t computedField, Position& at) {
    switch (computedField) {
        case loan::CfPrincipal: at = {20, 11}; return true;
        case loan::CfDeferredPrincipal: at = {62, 13}; return true;
        case loan::CfAnnualRate: at = {31, 14}; return true;
        case loan::CfDuration: at = {33, 15}; return true;
        case loan::CfPayment: at = {13, 17}; return true;
        case loan::CfBalance: at = {58, 17}; return true;
        default: return false;
    }
}

// A click on a label of row 23 presses it like a button until the mouse button is let go.
void PressFileKeyLabel(uint8_t col, uint8_t width, uint8_t status, uint8_t& screenStatus) {
    screen::SetAttrAt(col, FileKeysRow, screen::Palette.AttrDialog, width);
    screenStatus = status;
    screen::WaitMouseRelease();
    screen::SetAttrAt(col, FileKeysRow, screen::Palette.AttrNormal, width);
    screen::SetAttrAt(col + 1, FileKeysRow, screen::Palette.AttrHotKey, 2);
}

uint8_t MenuBarKey(int col, uint8_t& screenStatus) {
    if (col >= 1 && col <= 3) return ' ';
    if (col >= 6 && col <= 10) return 'I';
    if (col >= 13 && col <= 19) return 'L';
    if (col >= 22 && col <= 34) return 'A';
    if (col >= 37 && col <= 46) return 'G';
    if (col >= 72 && col <= 77) return 'X';
    screenStatus = StatusStarted;
    return 0;
}

// The key a click on the form stands for (row 3 the menu bar, rows 6-18 the field labels, row 23
// the file keys). Anything else leaves key and status as they were.
uint8_t ClickKey(uint8_t key, uint8_t& screenStatus, uint8_t computedField) {
    int row = screen::Mouse.LastMouseRow, col = screen::Mouse.LastMouseCol;
    bool left = col >= 1 && col <= 38;
    switch (row) {
        case 3: return MenuBarKey(col, screenStatus);
        case 6: return 'Y';
        case 7: return 'W';
        case 8: return 'M';
        case 9: return 'S';
        case 11: return left ? 'P' : key;
        case 12: return left ? 'C' : key;
        case 13: return left ? 'O' : (col >= 40 && col <= 80) ? 'E' : key;
        case 14: return left ? 'R' : key;
        case 15:
            if (left) return 'D';
            return (col >= 40 && col <= 78 && computedField == loan::CfBalance) ? 'N' : key;
        case 17: return (col >= 1 && col <= 30) ? 'T' : key;
        case 18: return (col >= 1 && col <= 48) ? 'F' : key;
        case 23:
            if (col >= 1 && col <= 21) PressFileKeyLabel(2, 19, StatusF2, screenStatus);
            else if (col >= 22 && col <= 42) PressFileKeyLabel(23, 19, StatusF3, screenStatus);
            else if (col >= 44 && col <= 66 && Dispatch.NoSolution == 1) PressFileKeyLabel(44, 23, StatusF4, screenStatus);
            return key;
        default: return key;
    }
}

// The target of a hot key: a menu item or a field state.
uint8_t HotKeyTarget(uint8_t key, uint8_t mainState, uint8_t computedField, uint8_t& menuItem) {
    if (key >= 'a' && key <= 'z') key = uint8_t(key - 'a' + 'A');
    struct MenuKey {
        uint8_t Key, Item;
    };
    static constexpr MenuKey menuKeys[] = {{' ', 0}, {'I', 1}, {'J', 2}, {'K', 2}, {'L', 2},
                                           {'A', 3}, {'G', 4}, {'X', 5}};
    for (const MenuKey& m : menuKeys)
        if (m.Key == key) {
            menuItem = m.Item;
            return StateMenu;
        }
    static constexpr char fieldKeys[] = "YWMSPCOERDNTF";   // field states 0 to 12
    for (uint8_t state = 0; state <= StateLastField; ++state)
        if (fieldKeys[state] == key) {
            if (state == 10 && computedField != loan::CfBalance) return mainState;
            return state;
        }
    return mainState;
}

// Steps backward at least once, and on while the target is the computed field or, unless the
// balance is computed, state 10.
uint8_t StepBackward(uint8_t target, uint8_t computedField) {
    do target = FieldBefore(target);
    while (target == computedField || (computedField != loan::CfBalance && target == 10));
    return target;
}

uint8_t StepForward(uint8_t target, uint8_t computedField) {
    do target = FieldAfter(target);
    while (target == computedField || target == 10);
    return target;
}

uint8_t BackwardTarget(uint8_t mainState, uint8_t previousField, uint8_t computedField) {
    if (mainState < 14) {
        if (computedField == loan::CfBalance) return FieldBefore(mainState);
        return StepBackward(mainState, computedField);
    }
    uint8_t target = previousField;
    while (target == computedField || (computedField != loan::CfBalance && target == 10))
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

void ShowNoSolution(uint8_t computedField) {
    if (Dispatch.NoSolution == 0) {
        screen::WriteAt(HintColumn, FileKeysRow, screen::Palette.AttrNormal, std::string(HintBlankWidth, ' '));
        return;
    }
    Position at{};
    if (MarkerPosition(computedField, at)) screen::WriteAt(at.Col, at.Row, screen::Palette.AttrError, NoSolutionMarker);
    screen::WriteAt(HintColumn, FileKeysRow, screen::Palette.AttrBright, NoSolutionKeyHint);
    screen::SetAttrAt(HintColumn, FileKeysRow, screen::Palette.AttrHotKey, 2);
}

uint8_t FieldAfter(int state) { return state > 11 ? 0 : uint8_t(state + 1); }

uint8_t FieldBefore(int state) { return state <= 0 ? 12 : uint8_t(state - 1); }

uint8_t TenthsOf(const calc::Real6& x) {
    calc::Extended tenths = calc::ToExtended(x) * 10;
    int32_t n = calc::Trunc(tenths);
    if (calc::Frac(tenths) >= 0.89L) ++n;
    return uint8_t(n & 0xFF);
}

uint8_t HintTopicOf(uint8_t mainState) {
    static constexpr uint8_t fieldTopics[] = {4, 5, 6, 7, 8, 23, 24, 22, 9, 10, 13, 11, 11};
    if (mainState <= StateLastField) return fieldTopics[mainState];
    if (mainState == StateMenu) return 4;
    if (mainState == StateLoad) return 11;
    return 0;
}

}  // namespace kestryn::core
