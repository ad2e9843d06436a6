#include "screens/amounts_changed.h"

#include <algorithm>

#include "core/dispatch_state.h"
#include "loan/main_form.h"
#include "screen/message_lines.h"

namespace kestryn::screens {

namespace {
constexpr char DeferredLoweredText[] = "The deferred principal was lowered to the new total amount financed.";
constexpr uint8_t MoneyDecimals = 2;
}  // namespace

void AmountsChanged(loan::LoanRecord& loan, uint8_t&) {
    loan::LoanGlobalsState& globals = loan::LoanGlobals;
    const bool deferredSolved = globals.ComputedField == loan::CfDeferredPrincipal;
    if (!deferredSolved && calc::ToExtended(loan.DeferredPrincipal) > calc::ToExtended(loan.AmountFinanced)) {
        loan.DeferredPrincipal = loan.AmountFinanced;
        loan.DeferredDecimals = MoneyDecimals;
        loan::ShowDeferredPrincipal(loan);
        screen::ShowMessage(DeferredLoweredText);
        core::Dispatch.KeepMessage = 1;
    }
    const int16_t within = static_cast<int16_t>(std::clamp<int>(globals.BalancePaymentNumber, 0,
                                                                std::max<int>(loan.PaymentCount, 0)));
    if (within != globals.BalancePaymentNumber) {
        globals.BalancePaymentNumber = within;
        if (globals.ComputedField == loan::CfBalance) loan::ShowBalancePaymentNumber(within);
    }
}

}  // namespace kestryn::screens
