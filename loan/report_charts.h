#pragma once
// The report's two charts as inline SVG, drawn from the schedule: the balance over the payments,
// and the principal and interest paid in each calendar year. With an extra-payment plan the loan's
// own schedule (without the plan) is drawn beside the plan's.
#include <string>
#include <vector>

#include "base/number_format.h"
#include "calc/schedule.h"
#include "calc/schedule_years.h"

namespace kestryn::loan {

// The amounts of the gridlines are written in the number format given last.

// The balance still owed after each payment, from the amount owed before the first; original,
// when not null, as a dashed line behind it.
std::string BalanceChartSvg(const calc::Schedule& schedule, const calc::Schedule* original, uint8_t perYear,
                            base::NumberFormat numbers = base::NumberFormat::PointDecimal);

// One stacked bar (principal below, interest above) per calendar year; original, when not null,
// as a lighter bar beside each year's.
std::string YearlyChartSvg(const std::vector<calc::YearTotal>& years, const std::vector<calc::YearTotal>* original,
                           base::NumberFormat numbers = base::NumberFormat::PointDecimal);

}  // namespace kestryn::loan
