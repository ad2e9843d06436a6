#include "loan/loan_codes.h"

namespace kestryn::loan {

namespace {

struct ComputedFieldNameEntry {
    uint8_t Code;
    const char* Name;
};
constexpr ComputedFieldNameEntry ComputedFieldNames[6] = {
    {CfPrincipal, "Loan Principal"}, {CfDeferredPrincipal, "Deferred Principal"},
    {CfAnnualRate, "Annual % Rate"}, {CfDuration, "Duration"},
    {CfPayment, "Payment"},          {CfBalance, "Balance"},
};

}  // namespace

const char* ScheduleName(int code) {
    for (const ScheduleCodeName& entry : ScheduleCodes) {
        if (entry.Code == code) return entry.Name;
    }
    return "";
}

const char* ComputedFieldName(int code) {
    for (const ComputedFieldNameEntry& entry : ComputedFieldNames) {
        if (entry.Code == code) return entry.Name;
    }
    return "";
}

}  // namespace kestryn::loan
