#pragma once
// The closed-form solvers: the principal a payment supports, and the number of payments a
// payment needs.
#include <cstdint>

#include "base/field_limits.h"
#include "base/loan_record.h"
#include "base/real6.h"
#include "calc/hint_text.h"
#include "calc/payment_conventions.h"

namespace kestryn::calc {

// The principal limit: a computed principal above it is refused with a CALC ERROR hint.
inline constexpr Extended PrincipalLimit = loan::PrincipalLimit.Largest();
inline constexpr char PrincipalLimitHint[] = "CALC ERROR==Computed principal > ";
inline constexpr auto PrincipalLimitAmount = loan::JoinText<16>({loan::GroupedText(loan::PrincipalLimit), "!"});
inline constexpr char EnterPaymentBelow[] = "  Enter Payment < ";
inline constexpr char EnterCountBelow[] = "  Enter # Payments < ";

// Solves AmountFinanced and LoanPrincipal from Payment, PaymentCount, PeriodicRate,
// DeferredPrincipal, AdditionalCosts and LoanPoints; writes PrincipalDecimals and DeferredInterest.
// Above the limit: the context's NoSolution and HintText instead, the hint naming what to enter
// after the context's PreviousField. show: principal and total lines. Under the loan's terms.
void ComputePrincipal(loan::LoanRecord& loan, const ConventionTerms& terms, bool show, SolveContext& context);
// What is left of a unit after the loan's PaymentCount periods at its PeriodicRate, as
// ComputePrincipal discounts with it (0 without interest). A search that changes neither takes it
// once and passes it to the form below.
Extended DiscountFactor(const loan::LoanRecord& loan);
// ComputePrincipal with the loan's DiscountFactor given.
void ComputePrincipalAt(loan::LoanRecord& loan, Extended discount, const ConventionTerms& terms, bool show,
                        SolveContext& context);

// The number of payments the payment needs; 0 for a zero amount. A zero payment on an amount, a
// payment that does not cover one period's interest, or a count beyond 32,767 has no solution:
// count 0 (see CountProblem).
void ComputePaymentCount(int16_t& count, const Real6& amount, const Real6& rate, const Real6& payment,
                         const Real6& deferred, Real6& deferredInterest, const ConventionTerms& terms);

// Why the payment count has no solution, for the calculation step's hint.
enum class CountProblem : uint8_t { None, PaymentTooSmall, TooManyPayments };
// The same calculation as ComputePaymentCount, reporting whether it has a solution.
void SolvePaymentCount(int16_t& count, const Real6& amount, const Real6& rate, const Real6& payment,
                       const Real6& deferred, Real6& deferredInterest, CountProblem& problem,
                       const ConventionTerms& terms);

}  // namespace kestryn::calc
