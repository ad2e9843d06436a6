// Main states 4 to 8 and 11: the principal, the costs, the points, the deferred principal, the
// annual percentage rate and the payment.
#include "calc/real_support.h"
#include "iolib/library_state.h"
#include "screen/conversions.h"
#include "screens/field_editing.h"
#include "screens/field_screens.h"

namespace kestryn::screens {

using loan::FieldOf;
using loan::FieldState;

namespace {

constexpr std::string_view MoneyDecimals = "an amount of money";

// The check of an amount or rate field: from 0 to its row's limit, with the row's decimals.
RealField FieldOfRow(FieldState state, std::string_view prompt, std::string_view what, std::string_view decimalsWhat) {
    const loan::LoanField& row = FieldOf(state);
    return RealField{PlaceOf(row),
                     prompt,
                     what,
                     row.Limit.Largest(),
                     "0 to " + std::string(loan::GroupedText(row.Limit).View()),
                     row.Limit.Decimals,
                     decimalsWhat};
}

const RealField PrincipalField = FieldOfRow(
    FieldState::FieldPrincipal, "Enter the loan principal: the amount borrowed.", "The loan principal", MoneyDecimals);
const RealField CostsField = FieldOfRow(FieldState::FieldCosts,
                                        "Enter the additional loan costs that are financed with the loan.",
                                        "The additional loan costs", MoneyDecimals);
const RealField PointsField = FieldOfRow(
    FieldState::FieldPoints, "Enter the points charged, in percent of the principal.", "The loan points", "the points");
const RealField RateField = FieldOfRow(FieldState::FieldRate,
                                       "Enter the annual percentage rate, in percent (8.5 for 8.5 %).",
                                       "The annual percentage rate", "the rate");
const RealField PaymentField = FieldOfRow(FieldState::FieldPayment, "Enter the amount of each payment.", "The payment",
                                          MoneyDecimals);

// The field screen of one real number that feeds the calculation.
void EditAmountScreen(const RealField& field, FieldState state, Real6& value, uint8_t& decimals, uint8_t& lastKey,
                      uint8_t& status, uint8_t& skipCalculation) {
    if (HandOverPendingKey(FieldOf(state).HotKey, lastKey, status)) {
        EndCalculatedFieldScreen(false, status, lastKey, lastKey, status, skipCalculation);
        return;
    }
    uint8_t hotKey = 0;
    bool changed = false;
    const uint8_t exitCode = EditCheckedReal(field, value, decimals, hotKey, changed);
    EndCalculatedFieldScreen(changed, exitCode, hotKey, lastKey, status, skipCalculation);
}

// The deferred principal may be at most the amount financed (to the cent).
RealField DeferredField(const LoanRecord& loan) {
    const calc::Real6 highest = calc::ToReal6(calc::RoundToCents(calc::ToExtended(loan.AmountFinanced)));
    return RealField{PlaceOf(FieldOf(FieldState::FieldDeferred)),
                     "Enter the deferred principal, still owed after the last payment.",
                     "The deferred principal",
                     calc::ToExtended(highest),
                     "0 to the amount financed, " + screen::RealToText(highest, 1, 2),
                     2,
                     MoneyDecimals};
}

}  // namespace

void EditLoanPrincipal(Real6& amount, uint8_t& decimals, PString<2>&, uint8_t& lastKey, uint8_t& status,
                       uint8_t& skipCalculation, uint8_t&, uint8_t) {
    EditAmountScreen(PrincipalField, FieldState::FieldPrincipal, amount, decimals, lastKey, status, skipCalculation);
}

void EditAdditionalCosts(Real6& amount, uint8_t& decimals, PString<2>&, uint8_t& lastKey, uint8_t& status,
                         uint8_t& skipCalculation, uint8_t&, uint8_t) {
    EditAmountScreen(CostsField, FieldState::FieldCosts, amount, decimals, lastKey, status, skipCalculation);
}

void EditLoanPoints(Real6& points, uint8_t& decimals, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation,
                    uint8_t&) {
    EditAmountScreen(PointsField, FieldState::FieldPoints, points, decimals, lastKey, status, skipCalculation);
}

void EditDeferredPrincipal(LoanRecord& loan, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation, uint8_t&,
                           uint8_t) {
    EditAmountScreen(DeferredField(loan), FieldState::FieldDeferred, loan.DeferredPrincipal, loan.DeferredDecimals,
                     lastKey, status, skipCalculation);
}

void EditAnnualRate(LoanRecord& loan, uint8_t, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation,
                    uint8_t&) {
    EditAmountScreen(RateField, FieldState::FieldRate, loan.AnnualRate, loan.RateDecimals, lastKey, status,
                     skipCalculation);
}

void EditPayment(LoanRecord& loan, uint8_t, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation, uint8_t&) {
    EditAmountScreen(PaymentField, FieldState::FieldPayment, loan.Payment, loan.PaymentDecimals, lastKey, status,
                     skipCalculation);
}

}  // namespace kestryn::screens
