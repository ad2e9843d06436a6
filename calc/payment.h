#pragma once
// The loan model every solver rests on: the level payment with a deferred principal, the interest
// carried on the deferred principal, and the total amount financed.
#include <cstdint>

#include "base/loan_record.h"
#include "base/real6.h"
#include "calc/engine_display.h"
#include "calc/payment_conventions.h"

namespace kestryn::calc {

// Each takes the loan's conventions as ConventionTerms (calc/payment_conventions.h); {} for none.

// Interest on the deferred principal for one period at a rate, to the cent (discounted one period
// for payments in advance).
Extended InterestOnDeferred(Extended deferred, Extended rate, const ConventionTerms& terms);
// Interest on the deferred principal for one period, to the cent; 0 without a count or a rate > 0.
void DeferredInterestFor(Real6& interest, const Real6& rate, const Real6& deferred, int16_t count,
                         const ConventionTerms& terms);

// The level payment that amortizes amount - deferred over count periods at rate, plus the
// deferred interest, rounded to the cent; decimals := 2.
void PaymentFor(Real6& payment, Real6& deferredInterest, const Real6& rate, const Real6& amount,
                const Real6& deferred, int16_t count, uint8_t& decimals, const ConventionTerms& terms);
// PaymentFor on working values (each as its Real6 holds it), for searches that try many rates: the
// payment and the deferred interest as they are stored.
Extended PaymentOf(Extended rate, Extended amount, Extended deferred, int16_t count, Extended& deferredInterest,
                   const ConventionTerms& terms);
// The payment that covers only one period's interest (unrounded); a payment must exceed it to
// repay the loan.
Extended InterestOnlyPayment(const Real6& amount, const Real6& deferred, const Real6& rate,
                             const Real6& deferredInterest, const ConventionTerms& terms);
// The payment alone, for callers that need neither the interest nor the decimals.
Real6 PaymentOnly(const Real6& rate, const Real6& amount, const Real6& deferred, int16_t count,
                  const ConventionTerms& terms);

// PointsAmount := principal x points / 100 to the cent; AmountFinanced := costs + points amount +
// principal. Shows nothing.
void SumAmountFinanced(loan::LoanRecord& loan);
// SumAmountFinanced, then the total line (through the display given).
void ComputeAmountFinanced(loan::LoanRecord& loan, const EngineDisplay* display);

}  // namespace kestryn::calc
