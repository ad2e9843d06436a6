#pragma once
// A schedule's payments summed by calendar year, for the yearly totals, the chart and the report.
#include <cstdint>
#include <vector>

#include "calc/schedule.h"

namespace kestryn::calc {

// What was paid in one calendar year of the schedule.
struct YearTotal {
    uint16_t Year = 0;
    int Payments = 0;
    int64_t PaymentCents = 0;
    int64_t InterestCents = 0;
    int64_t PrincipalCents = 0;
    int64_t BalanceCents = 0;   // still owed after the year's last payment
};
void SumByYear(const Schedule& schedule, std::vector<YearTotal>& years);

}  // namespace kestryn::calc
