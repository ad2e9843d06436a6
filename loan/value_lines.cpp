#include "loan/value_lines.h"

#include <string>

#include "calc/calculation_step.h"
#include "calc/schedule.h"
#include "loan/form_colours.h"
#include "loan/form_layout.h"
#include "loan/main_form.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/video.h"

namespace kestryn::loan {

namespace {

constexpr char NoSolutionMarker[] = " NO SOLUTION ";
constexpr char NoSolutionKeyHint[] = "F4=\"NO SOLUTION\" Hint";

}  // namespace

std::string ShownNumber(std::string_view number) { return base::InFormat(LoanGlobals.Extension.Numbers, number); }

std::string ShownReal(const Real6& value, uint8_t decimals) { return ShownNumber(screen::RealToText(value, 1, decimals)); }

std::string ShownCents(int64_t cents, bool grouped) { return ShownNumber(calc::CentsText(cents, grouped)); }

void WriteValue(const TextArea& area, const std::string& text) {
    uint8_t normal = screen::Palette.AttrNormal;
    screen::WriteAt(area.Col, area.Row, normal, std::string(size_t(area.Width), ' '));
    screen::WriteAt(area.Col, area.Row, normal, text);
}

void ShowAmountFinanced(const LoanRecord& loan) {
    screen::WriteAt(TotalArea.Col, TotalArea.Row, screen::Palette.AttrNormal, std::string(TotalArea.Width, ' '));
    screen::WriteAt(TotalLabelCol, TotalRow, FormColours.AttrLabel, TotalFinancedLabel);
    screen::WriteAt(TotalCurrencyCol, TotalRow, FormColours.AttrLabel, loan.CurrencySymbol.Str());
    screen::WriteAt(TotalArea.Col, TotalArea.Row, screen::Palette.AttrNormal,
                    ShownReal(loan.AmountFinanced, 2));
}

void ShowPayment(const Real6& value, uint8_t decimals) {
    WriteValue(FieldOf(FieldPayment).Value, ShownReal(value, decimals));
}

void ShowPrincipal(const Real6& value, uint8_t decimals) {
    WriteValue(FieldOf(FieldPrincipal).Value, ShownReal(value, decimals));
}

void ShowAnnualRate(const Real6& value, uint8_t decimals) {
    WriteValue(FieldOf(FieldRate).Value, ShownReal(value, decimals));
}

void ShowDurationLabel(uint8_t unit, uint8_t computedField) {
    uint8_t attribute = computedField == CfDuration ? FormColours.AttrComputed : FormColours.AttrLabel;
    const uint8_t row = FieldOf(FieldDuration).Value.Row;
    if (unit == 0) screen::WriteAt(DurationLabelCol, row, attribute, YearsLabel);
    if (unit == 1) screen::WriteAt(DurationLabelCol, row, attribute, PaymentsLabel);
}

void ShowDuration(uint8_t& recheck, int16_t years, int16_t count, uint8_t paymentsPerYear, uint8_t& unit) {
    const uint8_t normal = screen::Palette.AttrNormal;
    const TextArea& area = FieldOf(FieldDuration).Value;
    screen::WriteAt(area.Col, area.Row, normal, std::string(area.Width, ' '));
    calc::RecheckDuration(recheck, count, paymentsPerYear, unit);
    ShowDurationLabel(unit, LoanGlobals.ComputedField);
    if (unit == 0) screen::WriteAt(area.Col, area.Row, normal, screen::IntToText(years, 1));
    if (unit == 1) screen::WriteAt(area.Col, area.Row, normal, screen::IntToText(count, 1));
}

void ShowNoSolution(uint8_t computedField, uint8_t noSolution) {
    const screen::PaletteSet& p = screen::Palette;
    if (noSolution == 0) {
        screen::WriteAt(NoSolutionHintCol, FileKeysRow, p.AttrNormal, std::string(NoSolutionHintBlanks, ' '));
        return;
    }
    uint8_t col = 0, row = 0;
    if (NoSolutionMarkerAt(computedField, col, row)) screen::WriteAt(col, row, p.AttrError, NoSolutionMarker);
    screen::WriteAt(NoSolutionHintCol, FileKeysRow, p.AttrBright, NoSolutionKeyHint);
    screen::SetAttrAt(NoSolutionHintCol, FileKeysRow, p.AttrHotKey, 2);
}

const calc::EngineDisplay& MainFormDisplay() {
    static const calc::EngineDisplay display{
        ShowPayment, ShowPrincipal, ShowAnnualRate, ShowDuration, ShowAmountFinanced, ShowDeferredPrincipal,
        ShowBalance, ShowNoSolution, screen::ShowMessage,
    };
    return display;
}

}  // namespace kestryn::loan
