#pragma once
// The names of the payment-schedule codes (base/loan_record.h) and of the computed-field codes.
#include <cstdint>

#include "base/loan_record.h"

namespace kestryn::loan {

// The 11-character name of a schedule code; "" for any other value.
const char* ScheduleName(int code);

// The name of the quantity a computed-field code solves ("Payment", "Loan Principal", ...);
// "" for any other value.
const char* ComputedFieldName(int code);

}  // namespace kestryn::loan
