#pragma once
// The chart view of the amortization table: one bar per year, principal and interest paid drawn
// with block characters, scaled to the largest year; when the rate changes, the rate at each
// year's end before its bar and a line before the year of each change.
#include <vector>

#include "screens/amortization_table.h"

namespace kestryn::screens {

// Columns the longest bar may fill (with the rates beside the years, fewer).
constexpr int ChartBarWidth = 56;
constexpr int ChartBarWidthWithRates = 50;

// The number of cells for part of a year's payments, scaled so that largest fills width cells
// (at least one cell for any amount above zero).
int BarCells(int64_t cents, int64_t largest, int width);
// Draws the chart's lines (the years with the rates' notes among them) from line first into rows
// firstRow..lastRow.
void DrawChartRows(const std::vector<YearTotal>& years, const YearRates& rates, int first, int firstRow, int lastRow);

}  // namespace kestryn::screens
