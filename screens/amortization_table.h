#pragma once
// The amortization table: a full-screen, scrollable view of the loan's schedule (every payment
// with its date, interest, principal and balance, the balloon of a deferred principal and the
// totals), of its yearly totals, and a chart of principal and interest paid per year.
#include <cstdint>
#include <string>
#include <vector>

#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "calc/schedule.h"
#include "calc/schedule_years.h"
#include "screen/conversions.h"

namespace kestryn::screens {

enum TableView : uint8_t { ViewSchedule = 0, ViewYearly = 1, ViewChart = 2 };

// The yearly totals live below, beside the schedule, for the report too; the table's callers name
// them here as before.
using calc::CentsText;
using calc::SumByYear;
using calc::YearTotal;

// A line between the lines of a view (a rate change, the form's balance): it stands before the
// line of index BeforeRow.
struct TableNote {
    int BeforeRow = 0;
    std::string Text;
};
// The note on line index of a view whose lines have these notes among them (in order), or
// nullptr; row is then the index of the view's own line there.
const TableNote* NoteAt(const std::vector<TableNote>& notes, int index, int& row);

// The rate in force at the end of each year of the schedule (as SumByYear groups its payments;
// none when the rate never changes), and a note before the year of each change of the payment
// ("From payment 61: 7.250 %, payment 1,398.21") and of each run of interest-only payments or of
// a holiday.
struct YearRates {
    std::vector<uint32_t> Thousandths;
    std::vector<TableNote> Notes;
};
YearRates YearRatesOf(const calc::Schedule& schedule);

// The lines above the table's status line that sum up what is beyond the plain schedule: the
// APR with costs beside the rate when costs or points are financed, and what an extra-payment
// plan saves. None for a plain loan.
std::vector<std::string> TableSummaryLines(const loan::LoanRecord& loan, const loan::ExtraPaymentPlan& plan);

// Says on the error line why a schedule stopped before its end (it is not shown then); the
// statement survives the next prompt.
void ShowScheduleStop(const calc::Schedule& schedule);

// Opens the table on a view of the loan (with the plan's extras) and returns when the user closes
// it (Esc or a click on its close key); the screen is restored. Without memory for the screen copy
// it reports that; a schedule that stops early is not shown (ShowScheduleStop).
void ShowAmortizationTable(const loan::LoanRecord& loan, TableView view, const loan::ExtraPaymentPlan& plan = {});

}  // namespace kestryn::screens
