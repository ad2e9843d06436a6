#include "calc/schedule_years.h"

namespace kestryn::calc {

void SumByYear(const Schedule& schedule, std::vector<YearTotal>& years) {
    years.clear();
    for (const ScheduleRow& row : schedule.Rows) {
        if (years.empty() || years.back().Year != row.Year) years.push_back(YearTotal{row.Year});
        YearTotal& year = years.back();
        ++year.Payments;
        year.PaymentCents += row.PaymentCents;
        year.InterestCents += row.InterestCents;
        year.PrincipalCents += row.PrincipalCents;
        year.BalanceCents = row.BalanceCents;
    }
}

}  // namespace kestryn::calc
