#include "screens/field_editing.h"

#include "core/dispatch_state.h"
#include "iolib/field_editors.h"
#include "iolib/library_state.h"
#include "loan/value_lines.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/video.h"
#include "screens/loan_files.h"

namespace kestryn::screens {

namespace {

struct FieldScreensState {
    bool KeyHandedOver = false;             // the last screen handed a pending hot key on
    bool ChangeAwaitingCalculation = false; // a change ended by Escape or F1, not yet calculated
};
FieldScreensState FieldScreens;

constexpr int MessageWidth = 80;
constexpr const char* ClearHints[] = {"  Ctrl+Y clears the field.", "  Ctrl+Y clears it.", "  ^Y clears."};

// The prompt with the longest hint on clearing the field that fits the message line.
std::string PromptWithClearHint(std::string_view prompt) {
    for (const char* hint : ClearHints) {
        std::string text = std::string(prompt) + hint;
        if (text.size() <= size_t(MessageWidth)) return text;
    }
    return std::string(prompt);
}

}  // namespace

void ResetFieldScreensState() { FieldScreens = FieldScreensState{}; }

void KeepRefusalSaid() {
    if (iolib::IOLib.KeyRefused) core::Dispatch.KeepMessage = 1;
}

void ShowFieldPrompt(std::string_view prompt, bool& skipOnce, bool holdsValue) {
    if (core::Dispatch.KeepMessage) {
        core::Dispatch.KeepMessage = 0;
    } else if (!skipOnce) {
        const bool hint = holdsValue && !iolib::IOLib.TypingReplaces;
        screen::ShowMessage(hint ? PromptWithClearHint(prompt) : std::string(prompt));
    }
    skipOnce = false;
}

bool HandOverPendingKey(uint8_t ownHotKey, uint8_t& lastKey, uint8_t& status) {
    const bool handOver = status == core::StatusCalcError && lastKey >= 'A' && lastKey <= 'Z' &&
                          lastKey != ownHotKey && !FieldScreens.KeyHandedOver;
    FieldScreens.KeyHandedOver = handOver;
    return handOver;
}

void EndCalculatedFieldScreen(bool changed, uint8_t exitCode, uint8_t hotKey, uint8_t& lastKey, uint8_t& status,
                              uint8_t& skipCalculation) {
    if (changed) {
        core::Dispatch.NoSolution = 0;
        NoteLoanChanged();
    }
    const bool calculate = changed || FieldScreens.ChangeAwaitingCalculation;
    const bool endsWithoutCalculation = exitCode == iolib::ExitEscape || exitCode == iolib::ExitHelp;
    FieldScreens.ChangeAwaitingCalculation = calculate && endsWithoutCalculation;
    skipCalculation = calculate ? 0 : 1;
    status = exitCode;
    lastKey = hotKey;
}

void WriteFieldText(const FieldPlace& place, std::string_view text) {
    const uint8_t attr = screen::Palette.AttrNormal;
    screen::WriteAt(place.Column, place.Row, attr, std::string(place.Width, ' '));
    screen::WriteAt(place.Column, place.Row, attr, text.substr(0, place.Width));
}

void WriteFieldValue(const FieldPlace& place, const calc::Real6& value, uint8_t decimals) {
    WriteFieldText(place, loan::ShownReal(value, decimals));
}

std::string RealFieldProblem(const RealField& field, const calc::Real6& value, uint8_t decimals) {
    const calc::Extended x = calc::ToExtended(value);
    if (x < 0 || x > calc::RoundToReal6(field.Highest)) {
        return std::string(field.What) + " must be from " + loan::ShownNumber(field.Range) + ".";
    }
    if (decimals > field.MostDecimals) {
        return "Enter at most " + std::to_string(field.MostDecimals) + " decimal places for " +
               std::string(field.DecimalsWhat) + ".";
    }
    return "";
}

uint8_t EditCheckedReal(const RealField& field, calc::Real6& value, uint8_t& decimals, uint8_t& hotKey,
                        bool& changed) {
    const calc::Real6 entryValue = value;
    const uint8_t entryDecimals = decimals;
    const FieldPlace& place = field.Place;
    bool skipOnce = false;
    uint8_t exitCode = iolib::ExitNone;
    iolib::FieldText typed;   // after a refusal the field shows what was typed, for correction
    for (;;) {
        ShowFieldPrompt(field.Prompt, skipOnce, !(value == calc::Real6{}));
        hotKey = iolib::HotKeyRequest;
        iolib::EditReal(place.Column, place.Row, value, place.Width, decimals, hotKey, exitCode, &typed, true);
        if (exitCode == iolib::ExitEscape) {
            value = entryValue;
            decimals = entryDecimals;
            WriteFieldValue(place, value, decimals);
            break;
        }
        const std::string problem = RealFieldProblem(field, value, decimals);
        if (problem.empty()) {
            KeepRefusalSaid();
            break;
        }
        screen::ShowError(problem);
        skipOnce = true;
    }
    changed = !(value == entryValue) || decimals != entryDecimals;
    return exitCode;
}

}  // namespace kestryn::screens
