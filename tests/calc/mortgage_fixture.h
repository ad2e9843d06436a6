#pragma once
// The hand-checkable mortgage of the extra-payment, APR-with-costs and comparison tests.
#include "engine_fixture.h"
#include "tests/support/loan_builder.h"

namespace kestryn::calc {

// 200,000.00 at 6.5 % over 360 monthly payments of 1,264.14, the first on 15 February 2027; no
// costs, no points.
inline loan::LoanRecord Mortgage() {
    return testsupport::LoanBuilder().Principal(200000, 2).Payment(1264.14L, 2).AnnualRate(6.5L, 1).Count(360, 30)
        .LoanDate(1, 15, 2027).FirstPayment(2, 15, 2027);
}

}  // namespace kestryn::calc
