// Main states 4 to 8 and 11: the principal, the costs, the points, the deferred principal, the
// annual percentage rate and the payment.
#include "calc/real_support.h"
#include "iolib/library_state.h"
#include "screen/conversions.h"
#include "screens/field_editing.h"
#include "screens/field_screens.h"

namespace kestryn::screens {

namespace {

constexpr std::string_view MoneyDecimals = "an amount of money";

const RealField PrincipalField{{20, 11, 14}, "Enter the loan principal: the amount borrowed.", "The loan principal",
                               10000000.00L, "0 to 10,000,000.00", 2, MoneyDecimals};
const RealField CostsField{{27, 12, 8}, "Enter the additional loan costs that are financed with the loan.",
                           "The additional loan costs", 99999.99L, "0 to 99,999.99", 2, MoneyDecimals};
const RealField PointsField{{24, 13, 6}, "Enter the points charged, in percent of the principal.",
                            "The loan points", 99.999L, "0 to 99.999", 3, "the points"};
const RealField RateField{{31, 14, 14}, "Enter the annual percentage rate, in percent (8.5 for 8.5 %).",
                          "The annual percentage rate", 99.999L, "0 to 99.999", 3, "the rate"};
const RealField PaymentField{{13, 17, 14}, "Enter the amount of each payment.", "The payment", 99999999.99L,
                             "0 to 99,999,999.99", 2, MoneyDecimals};

// The field screen of one real number that feeds the calculation.
void EditAmountScreen(const RealField& field, uint8_t ownHotKey, Real6& value, uint8_t& decimals,
                      uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation) {
    if (HandOverPendingKey(ownHotKey, lastKey, status)) {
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
    return RealField{{62, 13, 14},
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
    EditAmountScreen(PrincipalField, 'P', amount, decimals, lastKey, status, skipCalculation);
}

void EditAdditionalCosts(Real6& amount, uint8_t& decimals, PString<2>&, uint8_t& lastKey, uint8_t& status,
                         uint8_t& skipCalculation, uint8_t&, uint8_t) {
    EditAmountScreen(CostsField, 'C', amount, decimals, lastKey, status, skipCalculation);
}

void EditLoanPoints(Real6& points, uint8_t& decimals, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation,
                    uint8_t&) {
    EditAmountScreen(PointsField, 'O', points, decimals, lastKey, status, skipCalculation);
}

void EditDeferredPrincipal(LoanRecord& loan, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation, uint8_t&,
                           uint8_t) {
    EditAmountScreen(DeferredField(loan), 'E', loan.DeferredPrincipal, loan.DeferredDecimals, lastKey, status,
                     skipCalculation);
}

void EditAnnualRate(LoanRecord& loan, uint8_t, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation,
                    uint8_t&) {
    EditAmountScreen(RateField, 'R', loan.AnnualRate, loan.RateDecimals, lastKey, status, skipCalculation);
}

void EditPayment(LoanRecord& loan, uint8_t, uint8_t& lastKey, uint8_t& status, uint8_t& skipCalculation, uint8_t&) {
    EditAmountScreen(PaymentField, 'T', loan.Payment, loan.PaymentDecimals, lastKey, status, skipCalculation);
}

}  // namespace kestryn::screens
