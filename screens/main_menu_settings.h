#pragma once
// The entries of the Settings menu that change the loan's display: the computed field, the unit
// of the duration and the currency symbol.
#include <cstdint>

#include "base/loan_record.h"

namespace kestryn::screens {

// The pick list of the six computed quantities. A new choice updates the labels, their colours,
// row 5 and every value, and clears NO SOLUTION.
void ChooseComputedField(loan::LoanRecord& loan, uint8_t& computedField, uint8_t& durationInPayments);
// Makes computedField the computed field on the form (labels, colours, row 5, values).
void ApplyComputedField(loan::LoanRecord& loan, uint8_t oldField, uint8_t& computedField,
                        uint8_t& durationInPayments);

// Switches the duration between years and payments. A count that is not a whole number of years
// stays in payments (with a message) unless the duration itself is computed.
void ToggleDurationUnit(loan::LoanRecord& loan, uint8_t computedField, uint8_t& durationInPayments);

// A small dialog that edits the currency symbol (at most 2 characters). A symbol typed there
// replaces the wider currency (up to 4 characters, before or after) a loan file may have carried.
void EditCurrencySymbol(loan::LoanRecord& loan, loan::CurrencyStyle& wider);
// A small dialog that shows the loan date and edits it, in the date format; a date the odd first
// period cannot start from is refused with the reason. The date of first payment stays.
void EditLoanDate(loan::LoanRecord& loan);
// Switches between typing over a value (overwrite or insert at the cursor) and typing that
// replaces the whole value, for the rest of the run, and says which is on.
void ToggleTypingReplaces();

// The date-format pick list; the date label and the date are redrawn.
void ChooseDateFormat(loan::LoanRecord& loan);

}  // namespace kestryn::screens
