#pragma once
// The main form: the one permanent screen, a double frame holding every field of the current
// loan with its label, the menu bar, the title, the computed-field line, the total amount financed
// and the file-keys line. Drawn once at start-up, then updated piece by piece.
#include <cstdint>
#include <string_view>

#include "base/loan_record.h"
#include "loan/form_colours.h"

namespace kestryn::loan {

// Sets the colour roles (loan/form_colours.h) and five palette entries for a colour or a
// monochrome screen.
void SetFormColours();

// Draws the form without its values: border colour, title and menu bar, frame, labels and the
// file-keys line. (Opening it at start-up, core::OpenMainForm, then fills in the loan.)
void DrawMainForm(uint8_t noSolution);

// Moves the label highlight from the previous field state to the current main state.
void HighlightFieldLabel(uint8_t previousField, uint8_t mainState, uint8_t computedField);

// Rewrites every value of the form from the record (which is not changed; the total line shows
// the sum recomputed from principal, costs and points). May change durationInPayments.
void ShowLoanFields(const LoanRecord& loan, uint8_t& durationInPayments);

// Writes the first two characters of the text (fewer when shorter) at the five currency places.
void ShowCurrencySymbols(std::string_view text);
// Writes the date-format part of the row-18 label; codes other than 1-3 write nothing.
void ShowDateFormatLabel(uint16_t format);
// Rewrites row 23: the F2/F3 keys, then the NO SOLUTION area for the computed field (marked when
// noSolution is set: the last calculation failed).
void ShowFileKeysLine(uint8_t noSolution);
void ShowFirstPaymentDate(const LoanRecord& loan);
void ShowDeferredPrincipal(const LoanRecord& loan);
void ShowBalancePaymentNumber(int16_t number);
void ShowBalance(const Real6& value);
// Blanks the inside of the frame (columns 2-79) on rows first to last; none when last < first.
void ClearFormRows(uint8_t firstRow, uint8_t lastRow);

}  // namespace kestryn::loan
