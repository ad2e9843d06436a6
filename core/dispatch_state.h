#pragma once
// The main dispatch loop's variables, and the NO SOLUTION flag with its hint: one instance each.
#include <cstdint>

#include "settings/comparison_settings.h"
#include "base/loan_record.h"
#include "core/screen_status_codes.h"
#include "calc/dates.h"

namespace kestryn::core {

// Main states: the field states 0-12 (a computed field's state is its code, base/loan_record.h),
// then the states of the loop itself.
enum MainStateCode : uint8_t {
    StateCompany = 0,
    StateBorrower = 1,
    StateComment = 2,
    StateSchedule = 3,
    StatePrincipal = 4,
    StateCosts = 5,
    StatePoints = 6,
    StateDeferred = 7,
    StateRate = 8,
    StateDuration = 9,
    StateBalanceNumber = 10,
    StatePayment = 11,
    StateFirstPayment = 12,
    StateLastField = 12,
    StateCalculation = 13,
    StateMenu = 15,
    StateSave = 16,
    StateLoad = 17,
    StateExitRequest = 18,
    StateEnd = 19,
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
    // Today's date, read from the console once at start-up: the date of every new loan.
    calc::CalendarDate Today{};
};
extern DispatchState Dispatch;
void ResetDispatch();

}  // namespace kestryn::core
