#pragma once
// The main dispatch loop's variables, and the NO SOLUTION flag with its hint: one instance each.
#include <cstdint>

#include "loan/loan_record.h"
#include "settings/comparison_settings.h"

namespace kestryn::core {

// ScreenStatus / FieldExitCode values the dispatch loop reacts to.
enum ScreenStatusCode : uint8_t {
    StatusExitUp = 0,
    StatusExitDown = 1,
    StatusStarted = 6,
    StatusAccept = 8,
    StatusEscape = 9,
    StatusTab = 10,
    StatusBackTab = 11,
    StatusHelp = 12,
    StatusF2 = 13,
    StatusF3 = 14,
    StatusF4 = 15,
    StatusF10 = 21,
    StatusMouse = 24,
    StatusCalcError = 25,
};

struct DispatchState {
    uint8_t MainState = 0;
    uint8_t PreviousField = 0;
    uint8_t AfterCalcState = 0;
    uint8_t ScreenStatus = 0;
    uint8_t LastKey = 0;
    uint8_t MenuItem = 0;
    uint8_t SkipCalculation = 0;
    uint8_t KeepMessage = 0;
    uint8_t ScreenRoutineFlag = 0;
    uint8_t MenuMemory[3] = {0, 0, 0};
    settings::ComparisonSettingsRecord ComparisonSettings{};
    uint16_t DosScreenSaved = 0;
    uint16_t OverlayCheckCode = 0;
    // NO SOLUTION: the last calculation failed, and why.
    uint8_t NoSolution = 0;
    loan::PString<80> HintText{};
};
extern DispatchState Dispatch;
void ResetDispatch();

}  // namespace kestryn::core
