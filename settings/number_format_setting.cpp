#include "settings/number_format_setting.h"

#include <iterator>
#include <string>

#include "base/number_format.h"
#include "loan/main_form.h"
#include "screen/message_lines.h"
#include "settings/pick_list.h"

namespace kestryn::settings {

namespace {

constexpr const char* FormatWords[] = {
    "decimal point (the default)",
    "decimal comma, points between thousands",
    "decimal comma, blanks between thousands",
    "decimal point, apostrophes between thousands",
};
static_assert(std::size(FormatWords) == std::size(base::NumberFormats));

PickList NumberFormatList(uint8_t hint) {
    PickList list;
    list.Title = " Number format ";
    list.Prompt = "Choose how numbers are written: digit, arrows and Enter, or a click";
    list.NoRoomText = "Not enough RAM available for the list.";
    list.Width = 60;
    list.HintTopic = hint;
    for (size_t i = 0; i < std::size(base::NumberFormats); ++i)
        list.Entries.push_back(std::string(base::NumberFormatName(base::NumberFormats[i])) + "   " + FormatWords[i]);
    return list;
}

}  // namespace

void ChooseNumberFormat(const SettingsContext& context, uint8_t hint) {
    base::NumberFormat& numbers = context.Extension.Numbers;
    const int chosen = RunPickList(NumberFormatList(hint), int(numbers), context);
    if (chosen < 0 || base::NumberFormats[chosen] == numbers) return;
    numbers = base::NumberFormats[chosen];
    context.NoteLoanChanged();
    loan::ShowLoanFields(context.Loan, context.DurationInPayments);
    // The calculation writes the computed field and the balance again, in the new format.
    context.SkipCalculation = 0;
    screen::ShowMessage("Numbers are now written " + std::string(base::NumberFormatName(numbers)) + ".");
    context.KeepMessage = 1;
}

}  // namespace kestryn::settings
