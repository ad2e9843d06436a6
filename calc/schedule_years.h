#pragma once
// A schedule's payments summed by calendar year, for the yearly totals, the chart and the report.
#include <cstdint>
#include <vector>

#include "calc/home_costs.h"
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
    // With home costs: the escrow (property tax and home insurance) and the mortgage insurance
    // paid with the year's payments.
    int64_t EscrowCents = 0;
    int64_t InsuranceCents = 0;
};
void SumByYear(const Schedule& schedule, std::vector<YearTotal>& years);
// Adds the escrow and the mortgage insurance of each payment to its year (years from SumByYear of
// the same schedule).
void AddHomeCostsByYear(const Schedule& schedule, const HomeCostFigures& home, std::vector<YearTotal>& years);

}  // namespace kestryn::calc
