#include "screens/schedule_chart.h"

#include <algorithm>
#include <string>

#include "calc/rate_changes.h"
#include "loan/value_lines.h"
#include "screen/conversions.h"
#include "screen/video.h"

namespace kestryn::screens {
namespace {

constexpr uint8_t PrincipalBlock = 219;   // full block
constexpr uint8_t InterestBlock = 177;    // medium shade
constexpr int BarColumn = 8;
// With the rates: each in columns 7-12, its bar from column 14.
constexpr int RateColumnEnd = 12, RateWidth = 6, BarColumnWithRates = 14;
constexpr int PaidWidth = 14;
constexpr int PaidColumnEnd = 78;   // column 79 stays blank beside the scroll bar

int64_t LargestYear(const std::vector<YearTotal>& years) {
    int64_t largest = 0;
    for (const YearTotal& year : years) largest = std::max(largest, year.PaymentCents);
    return largest;
}

}  // namespace

int BarCells(int64_t cents, int64_t largest, int width) {
    if (cents <= 0 || largest <= 0) return 0;
    long double cells = static_cast<long double>(cents) * width / static_cast<long double>(largest);
    return std::clamp(int(cells + 0.5L), 1, width);
}

void DrawChartRows(const std::vector<YearTotal>& years, const YearRates& rates, int first, int firstRow, int lastRow) {
    const auto& palette = screen::Palette;
    const bool withRates = !rates.Thousandths.empty();
    const int barColumn = withRates ? BarColumnWithRates : BarColumn;
    const int barWidth = withRates ? ChartBarWidthWithRates : ChartBarWidth;
    const int64_t largest = LargestYear(years);
    const int lines = int(years.size() + rates.Notes.size());
    for (int row = firstRow; row <= lastRow; ++row) {
        int index = first + row - firstRow;
        screen::WriteAt(1, row, palette.AttrNormal, std::string(79, ' '));
        if (index >= lines) continue;
        if (const TableNote* note = NoteAt(rates.Notes, index, index); note != nullptr) {
            screen::WriteAt(1, row, palette.AttrBright, note->Text);
            continue;
        }
        const YearTotal& year = years[size_t(index)];
        screen::WriteAt(2, row, palette.AttrNormal, std::to_string(year.Year));
        if (withRates) {
            screen::WriteAt(RateColumnEnd - RateWidth + 1, row, palette.AttrNormal,
                            screen::RightAligned(loan::ShownNumber(calc::RateThousandthsText(rates.Thousandths[size_t(index)])), RateWidth));
        }
        int total = BarCells(year.PrincipalCents + std::max<int64_t>(year.InterestCents, 0), largest, barWidth);
        int principal = std::min(total, BarCells(year.PrincipalCents, largest, barWidth));
        screen::WriteAt(barColumn, row, palette.AttrNormal, std::string(size_t(principal), char(PrincipalBlock)));
        screen::WriteAt(barColumn + principal, row, palette.AttrNormal,
                        std::string(size_t(total - principal), char(InterestBlock)));
        std::string paid = loan::ShownCents(year.PaymentCents, true);
        if (paid.size() < size_t(PaidWidth)) paid.insert(0, size_t(PaidWidth) - paid.size(), ' ');
        screen::WriteAt(PaidColumnEnd - PaidWidth + 1, row, palette.AttrNormal, paid);
    }
}

}  // namespace kestryn::screens
