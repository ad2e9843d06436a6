#include "calc/hint_text.h"

#include <string>

#include "core/dispatch_state.h"
#include "screen/conversions.h"

namespace kestryn::calc {

void ReportNoSolution(std::string_view text) {
    core::Dispatch.NoSolution = 1;
    core::Dispatch.HintText.Set(text);
}

void AppendHint(std::string_view text) {
    std::string hint = core::Dispatch.HintText.Str();
    hint += text;
    core::Dispatch.HintText.Set(hint);
}

std::string CurrencyPrefix(std::string_view currency) { return std::string(currency.substr(0, 2)); }

std::string MoneyText(Extended amount) { return screen::RealToText(ToReal6(amount), 1, 2); }

}  // namespace kestryn::calc
