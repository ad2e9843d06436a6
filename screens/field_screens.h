#pragma once
// The editing screens of the main form's fields (main states 0 to 12). Each edits its value in
// place at the value's position on the form, with hot keys on and a one-line prompt on the message
// line (skipped once while KeepMessage is set). It returns how the input ended in status (S) and
// the hot key in lastKey (K). A value that fails its check is refused with a message and edited
// again; Escape puts back the value the field had and leaves. skipCalculation (C) is 1 only when
// nothing changed; a change of an input of the calculation clears NoSolution.
// ScreenRoutineFlag (F) is passed through unchanged.
#include <cstdint>
#include <string>

#include "base/loan_record.h"
#include "screens/amounts_changed.h"

namespace kestryn::screens {

using loan::LoanRecord;
using loan::PString;
using loan::Real6;
using loan::WordLE;

// States 0, 1, 2: the three texts of the loan.
void EditLoanCompany(PString<80>& text, uint8_t& lastKey, uint8_t& status, uint8_t& flag);
void EditBorrower(PString<80>& text, uint8_t& lastKey, uint8_t& status, uint8_t& flag);
void EditComment(PString<80>& text, uint8_t& lastKey, uint8_t& status, uint8_t& flag);

// State 3: a pick list of the seven schedules; a change moves the date of first payment to one
// period after the loan date.
void EditPaymentSchedule(LoanRecord& loan, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation,
                         uint8_t& flag, uint8_t computedField);

// States 4, 5: money amounts (principal 0 to 10,000,000.00; costs 0 to 99,999.99).
void EditLoanPrincipal(Real6& amount, uint8_t& decimals, PString<2>& currency, uint8_t& lastKey, uint8_t& status,
                       uint8_t& skipCalculation, uint8_t& flag, uint8_t computedField);
void EditAdditionalCosts(Real6& amount, uint8_t& decimals, PString<2>& currency, uint8_t& lastKey,
                         uint8_t& status, uint8_t& skipCalculation, uint8_t& flag, uint8_t computedField);
// State 6: points, 0 to 99.999.
void EditLoanPoints(Real6& points, uint8_t& decimals, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation,
                    uint8_t& flag);
// State 7: deferred principal, 0 to the amount financed.
void EditDeferredPrincipal(LoanRecord& loan, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation,
                           uint8_t& flag, uint8_t computedField);
// States 8 and 11: the annual percentage rate (0 to 99.999) and the payment.
void EditAnnualRate(LoanRecord& loan, uint8_t computedField, uint8_t& lastKey, uint8_t& status,
                    uint8_t& skipCalculation, uint8_t& flag);
void EditPayment(LoanRecord& loan, uint8_t computedField, uint8_t& lastKey, uint8_t& status,
                 uint8_t& skipCalculation, uint8_t& flag);
// State 9: the duration in years or in payments (durationInPayments), at most 32,767 payments.
void EditDuration(LoanRecord& loan, uint8_t durationInPayments, uint8_t computedField, uint8_t& lastKey,
                  uint8_t& status, uint8_t& skipCalculation, uint8_t& flag);
// State 10 (computed field 14 only): the payment number of the balance, 0 to paymentCount.
void EditBalancePaymentNumber(int16_t& balancePaymentNumber, int16_t paymentCount, uint8_t& skipCalculation,
                              uint8_t& lastKey, uint8_t& status);
// State 12: the date of first payment, typed in the date format; also sets the payment day.
void EditFirstPaymentDate(WordLE& month, WordLE& day, WordLE& paymentDay, WordLE& year, WordLE& dateFormat,
                          uint8_t& lastKey, uint8_t& status, uint8_t& flag);
// The labels that belong to the balance at a payment number (computed field 14): the label of
// field state 10 on row 15 (columns 41-72) and the balance's label on row 17, in front of its value.
inline constexpr char BalanceNumberLabel[] = "Number of payments already made:";
inline constexpr char BalanceValueLabel[] = "Balance after that payment:";
void ShowBalanceLabels();
// Blanks both labels (and the number and balance values) when another field is computed.
void ClearBalanceLabels();

}  // namespace kestryn::screens
