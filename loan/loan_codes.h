#pragma once
// The payment-schedule codes and the computed-field codes with their names.
#include <cstdint>

#include "base/loan_record.h"

namespace kestryn::loan {

struct ScheduleCodeName {
    uint8_t Code;
    const char* Name;  // exactly 11 characters, padded with blanks
};
inline constexpr ScheduleCodeName ScheduleCodes[7] = {
    {1, "Yearly     "}, {2, "Semiyearly "}, {4, "Quarterly  "}, {12, "Monthly    "},
    {24, "Semimonthly"}, {26, "Biweekly   "}, {52, "Weekly     "},
};

bool IsScheduleCode(int code);
// The 11-character name of a schedule code; "" for any other value.
const char* ScheduleName(int code);

// The name of the quantity a computed-field code solves ("Payment", "Loan Principal", ...);
// "" for any other value.
const char* ComputedFieldName(int code);

}  // namespace kestryn::loan
