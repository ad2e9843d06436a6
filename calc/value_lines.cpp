/*
 * Redraws single values of the main form at fixed screen cells, as text made from the numbers
 * passed in. Each value's cells are blanked before the new text is written, because a shorter
 * number would otherwise leave digits of the old one behind. The duration can be shown as years or
 * as a payment count, and that choice is kept by the caller between calls.
 */
#include "calc/value_lines.h"

#include "loan/form_colours.h"
#include "screen/conversions.h"
#include "screen/video.h"

namespace kestryn::calc {

namespace {

constexpr int ValueWidth = 14;
constexpr int TotalWidth = 11;
constexpr int DurationRow = 15;
constexpr int DurationLabelColumn = 23;
constexpr int DurationValueColumn = 33;

// Blanks over a value's cells, then the value from the first of them.
void WriteValue(int column, int row, int blanks, const std::string& text) {
    uint8_t normal = screen::Palette.AttrNormal;
    screen::WriteAt(column, row, normal, std::string(size_t(blanks), ' '));
    screen::WriteAt(column, row, normal, text);
}

}  // namespace

void ShowAmountFinanced(const loan::LoanRecord& loan) {
    screen::WriteAt(65, 11, screen::Palette.AttrNormal, std::string(TotalWidth, ' '));
    screen::WriteAt(41, 11, loan::FormColours.AttrLabel, TotalFinancedLabel);
    screen::WriteAt(63, 11, loan::FormColours.AttrLabel, loan.CurrencySymbol.Str());
    screen::WriteAt(65, 11, screen::Palette.AttrNormal, screen::RealToText(loan.AmountFinanced, 1, 2));
}

void ShowPayment(const Real6& value, uint8_t decimals) {
    WriteValue(13, 17, ValueWidth, screen::RealToText(value, 1, decimals));
}

void ShowPrincipal(const Real6& value, uint8_t decimals) {
    WriteValue(20, 11, ValueWidth, screen::RealToText(value, 1, decimals));
}

void ShowAnnualRate(const Real6& value, uint8_t decimals) {
    WriteValue(31, 14, ValueWidth, screen::RealToText(value, 1, decimals));
}

// Both labels are nine characters long, so either one fully covers the other. A unit other than 0
// or 1 draws nothing.
void ShowDurationLabel(uint8_t unit, uint8_t computedField) {
    uint8_t attribute = computedField == loan::CfDuration ? loan::FormColours.AttrComputed : loan::FormColours.AttrLabel;
    if (unit == 0) screen::WriteAt(DurationLabelColumn, DurationRow, attribute, YearsLabel);
    if (unit == 1) screen::WriteAt(DurationLabelColumn, DurationRow, attribute, PaymentsLabel);
}

void ShowDuration(uint8_t& recheck, int16_t years, int16_t count, uint8_t paymentsPerYear, uint8_t& unit) {
    screen::WriteAt(DurationValueColumn, DurationRow, screen::Palette.AttrNormal, std::string(ValueWidth, ' '));
    // Years are shown only when the count fills whole years: at 12 a year, 36 payments give unit
    // 0, while 30 leave 6 over and give unit 1. The zero test comes first to avoid dividing by
    // zero, and then unit 0 is chosen.
    if (recheck != 0) unit = (paymentsPerYear != 0 && count % paymentsPerYear != 0) ? 1 : 0;
    // Cleared so that later calls keep the unit now stored with the caller, until recheck is set
    // again.
    recheck = 0;
    ShowDurationLabel(unit, loan::LoanGlobals.ComputedField);
    if (unit == 0) screen::WriteAt(DurationValueColumn, DurationRow, screen::Palette.AttrNormal, screen::IntToText(years, 1));
    if (unit == 1) screen::WriteAt(DurationValueColumn, DurationRow, screen::Palette.AttrNormal, screen::IntToText(count, 1));
}

}  // namespace kestryn::calc
