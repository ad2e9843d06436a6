#pragma once
// The main dispatch loop's variables, and the NO SOLUTION flag with its hint: one instance each.
#include <cstdint>

#include "base/loan_fields.h"
#include "base/loan_record.h"
#include "calc/dates.h"
#include "core/screen_status_codes.h"
#include "settings/comparison_settings.h"

namespace kestryn::core {

// Main states: the field states 0-12 (base/loan_fields.h; a computed field's state is its code),
// then the states of the loop itself.
enum MainStateCode : uint8_t {
    StateCompany = loan::FieldCompany,
    StateBorrower = loan::FieldBorrower,
    StateComment = loan::FieldComment,
    StateSchedule = loan::FieldSchedule,
    StatePrincipal = loan::FieldPrincipal,
    StateCosts = loan::FieldCosts,
    StatePoints = loan::FieldPoints,
    StateDeferred = loan::FieldDeferred,
    StateRate = loan::FieldRate,
    StateDuration = loan::FieldDuration,
    StateBalanceNumber = loan::FieldBalanceNumber,
    StatePayment = loan::FieldPayment,
    StateFirstPayment = loan::FieldFirstPayment,
    StateLastField = loan::FieldStateCount - 1,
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
