#pragma once
// The chart view of the amortization table: one bar per year, principal and interest paid drawn
// with block characters, scaled to the largest year.
#include <vector>

#include "screens/amortization_table.h"

namespace kestryn::screens {

// Columns the longest bar may fill.
constexpr int ChartBarWidth = 56;

// The number of cells for part of a year's payments, scaled so that largest fills width cells
// (at least one cell for any amount above zero).
int BarCells(int64_t cents, int64_t largest, int width);
// Draws the chart rows of years[first...] into rows firstRow..lastRow.
void DrawChartRows(const std::vector<YearTotal>& years, int first, int firstRow, int lastRow);

}  // namespace kestryn::screens
