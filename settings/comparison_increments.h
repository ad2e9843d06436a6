#pragma once
// The dialog in which the increments of the comparison tables are set: the principal increment
// (0 to 1,000,000.00, at most 2 decimals) and the APR increment (0 to 10, at most 3 decimals). Enter
// opens the comparison table on a private copy of the loan; Escape or a click outside closes.
#include <cstdint>

#include "base/loan_record.h"
#include "settings/comparison_settings.h"
#include "settings/dialog_area.h"
#include "settings/settings_entry.h"

namespace kestryn::settings {

// What the dialog uses of its caller: the dispatch loop's LastKey (the hot-key request, then the
// key a field ended on) and KeepMessage (an error line stays up for the next prompt), the hint F1
// shows and the comparison table Enter opens.
struct IncrementsContext {
    uint8_t& LastKey;
    uint8_t& KeepMessage;
    ShowHintRoutine ShowHint;
    void (*ShowComparisons)(const loan::LoanRecord& loanCopy, ComparisonSettingsRecord& settings, int32_t first,
                            int32_t second);
};

// first and second are handed on unchanged to ShowComparisons.
void EditComparisonIncrements(const loan::LoanRecord& loan, ComparisonSettingsRecord& settings, int32_t first,
                              int32_t second, const IncrementsContext& context);

// The dialog on the context's loan and increments (its two fields have hints of their own).
void RunComparisonIncrements(const SettingsContext& context, uint8_t hint);
inline constexpr SettingsEntry ComparisonIncrementsSetting{"Comparison ~i~ncrements...",
                                                           "The steps of the comparison table", 0,
                                                           RunComparisonIncrements};

// Start values of the settings: 1000.00 and 0.125, decimals 2 and 3, both counters 1.
void SetComparisonStartValues(ComparisonSettingsRecord& settings);

}  // namespace kestryn::settings
