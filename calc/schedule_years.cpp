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

void AddHomeCostsByYear(const Schedule& schedule, const HomeCostFigures& home, std::vector<YearTotal>& years) {
    auto year = years.begin();
    for (const ScheduleRow& row : schedule.Rows) {
        while (year != years.end() && year->Year != row.Year) ++year;
        if (year == years.end()) return;
        year->EscrowCents += home.EscrowCents;
        year->InsuranceCents += InsuranceWithPayment(home, row.Number);
    }
}

}  // namespace kestryn::calc
