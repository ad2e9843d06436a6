#pragma once
// The Settings entries of the loan's payment conventions: payments at the end or the start of
// each period, how often the interest compounds, and an odd first period. A change is kept with
// the loan (its extension block), said on the message line and followed by a calculation.
namespace kestryn::screens {

void ChoosePaymentTiming();
void ChooseCompounding();
void ChooseOddPeriod();

}  // namespace kestryn::screens
