#pragma once
// The amortization schedule as CSV, in the one dialect of the program's export and of
// kestryn-calc --schedule csv (RFC 4180): fields separated by commas, a field quoted (its quotes
// doubled) only when it holds the separator, a quote or a line break, every line ending in CR LF.
//
//   Number,Date[,Rate],Payment[,Extra],Interest,Principal,Balance[,Escrow,Mortgage insurance,Total]
//                                                            Rate with rate changes, Extra with a
//                                                            plan's extras, the last three with
//                                                            home costs (the total adds the dues)
//   1,2027-01-20,888.49,100.00,788.49,9211.51                one line per payment
//   Deferred principal,,5000.00,,,                           the balloon, when there is one
//   Total,,10661.88,661.88,10000.00,                         the totals of the columns
//
// Dates are ISO 8601 (YYYY-MM-DD) under the default date format, else in the loan's date format
// as chosen in Settings. Under a number format whose decimal mark is a comma ("1.234,56") the
// fields are separated by semicolons; the amounts are never grouped. A schedule that stopped ends, after its rows, with a line
// Stopped,<why>,... as wide as the others, and has no totals.
#include <string>

#include "base/loan_extension.h"
#include "base/loan_record.h"
#include "calc/home_costs.h"
#include "calc/schedule.h"

namespace kestryn::loan {

// home: the loan's home-cost figures, when it has monthly home costs; else nullptr. numbers: the
// decimal mark of the amounts and rates, and with it the separator.
std::string ScheduleCsvText(const LoanRecord& loan, const ExtraPaymentPlan& plan, const RateChangePlan& changes,
                            const calc::Schedule& schedule, const calc::HomeCostFigures* home = nullptr,
                            base::NumberFormat numbers = base::NumberFormat::PointDecimal);

}  // namespace kestryn::loan
