#include "calc/hint_text.h"

#include <cctype>
#include <string>

#include "screen/conversions.h"

namespace kestryn::calc {

void ReportNoSolution(SolveContext& context, std::string_view text) {
    context.NoSolution = 1;
    context.HintText.Set(text);
}

void AppendHint(SolveContext& context, std::string_view text) {
    std::string hint = context.HintText.Str();
    hint += text;
    context.HintText.Set(hint);
}

std::string CurrencyPrefix(std::string_view currency) { return std::string(currency.substr(0, 2)); }

std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = char(std::toupper(uint8_t(text[0])));
    return text;
}

std::string MoneyText(Extended amount) { return screen::RealToText(ToReal6(amount), 1, 2); }

}  // namespace kestryn::calc
