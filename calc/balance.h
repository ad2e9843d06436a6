#pragma once
// The balance still owed after a chosen payment number: the present value of the remaining
// payments plus the deferred principal.
#include <cstdint>

#include "base/loan_record.h"
#include "base/real6.h"
#include "calc/hint_text.h"
#include "calc/payment_conventions.h"

namespace kestryn::calc {

// Modes of BalanceAt: 0 solves the principal from a typed payment that does not fit the amount
// financed; 3 takes the payment implied by the amount financed.
enum BalanceModeCode : uint8_t { BalanceAfterPaymentScreen = 0, BalanceFromAmount = 3 };

// balance after payment k (0..PaymentCount). The record's DeferredInterest is brought up to date
// with the payment of step 1. Mode 0 reports a principal beyond its limit through the context.
// Under the loan's terms.
void BalanceAt(Real6& balance, int16_t k, loan::LoanRecord& loan, uint8_t mode, const ConventionTerms& terms,
               SolveContext& context);

}  // namespace kestryn::calc
