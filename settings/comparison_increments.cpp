#include "settings/comparison_increments.h"

#include <string>

#include "iolib/field_editors.h"
#include "iolib/library_state.h"
#include "loan/value_lines.h"
#include "screen/boxes.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "settings/dialog_area.h"

namespace kestryn::settings {

namespace {

constexpr int BoxColumn = 31;
constexpr int BoxRow = 7;
constexpr int BoxHeight = 4;
constexpr int BoxWidth = 36;
constexpr screen::Rect Box{BoxColumn, BoxRow, BoxWidth, BoxHeight};
constexpr int BarColumn = 32;
constexpr int BarWidth = 21;
constexpr int ValueCellsColumn = 53;
constexpr int ValueCells = 12;
constexpr int ValueColumn = 54;
constexpr uint8_t ExitIgnored = 26;

constexpr char NoMemoryText[] = "Not enough RAM available to continue, press ESC to quit.";

struct IncrementField {
    uint8_t Row;
    uint8_t HotKeyColumn;
    uint8_t Width;
    uint8_t HintTopic;
    const char* Label;
    uint8_t LabelColumn;
    const char* Prompt;
};

constexpr IncrementField Fields[2] = {
    {8, 33, 10, PrincipalIncrementHint, "Principal increment:", 33, "Enter principal increment value for comparison table."},
    {9, 39, 6, AprIncrementHint, "    APR increment:", 35, "Enter APR increment value for comparison table."},
};

void Highlight(int current) {
    for (int f = 0; f < 2; ++f) {
        const bool selected = f == current;
        const screen::PaletteSet& p = screen::Palette;
        screen::SetAttrAt(BarColumn, Fields[f].Row, selected ? p.AttrSelect : p.AttrDialog, BarWidth);
        screen::SetAttrAt(Fields[f].HotKeyColumn, Fields[f].Row, selected ? p.AttrSelectMark : p.AttrDialogMark, 1);
    }
}

// The value's cells blanked, then the value.
void ShowValue(int field, const calc::Real6& value, uint8_t decimals) {
    const uint8_t normal = screen::Palette.AttrNormal;
    screen::WriteAt(ValueCellsColumn, Fields[field].Row, normal, screen::RepeatChar(' ', ValueCells));
    screen::WriteAt(ValueColumn, Fields[field].Row, normal, loan::ShownReal(value, decimals));
}

void DrawDialog(const ComparisonSettingsRecord& settings) {
    const uint8_t dialog = screen::Palette.AttrDialog;
    screen::DrawSingleBox(BoxColumn, BoxRow, BoxHeight, BoxWidth, dialog, dialog);
    for (const IncrementField& field : Fields) screen::WriteAt(field.LabelColumn, field.Row, dialog, field.Label);
    ShowValue(0, settings.PrincipalIncrement, 2);
    ShowValue(1, settings.AprIncrement, settings.AprIncrementDecimals);
}

// The first failing check of a field, or "". Range checks are skipped after F1.
std::string IncrementProblem(int field, const calc::Real6& value, uint8_t decimals, uint8_t exitCode) {
    const calc::Extended x = calc::ToExtended(value);
    const bool checkRange = exitCode != iolib::ExitHelp;
    if (field == 0) {
        if (checkRange && x < 0) return "=======ERROR!  Increment must be greater than or equal to 0.00";
        if (checkRange && x > 1000000.0L) return "=======ERROR!  Increment must be less than or equal to 1,000,000.00";
        if (decimals > 2) return "=======ERROR!  Limit decimal places to a maximum of two digits!";
        return "";
    }
    if (checkRange && x > 10.0L) return "=======ERROR! Please limit increment to 10 or less";
    if (checkRange && x < calc::RoundToReal6(0.001L)) return "=======ERROR! Please enter increment greater than 0.001";
    if (decimals > 3) return "=======ERROR!  Limit decimal places to a maximum of three (3) digits!";
    return "";
}

// Edits the current field until it passes its checks; returns the exit code. Escape puts back
// the value the field had, as it does in every other field.
uint8_t EditField(int field, ComparisonSettingsRecord& settings, const IncrementsContext& context) {
    calc::Real6& value = field == 0 ? settings.PrincipalIncrement : settings.AprIncrement;
    uint8_t& decimals = field == 0 ? settings.PrincipalIncrementDecimals : settings.AprIncrementDecimals;
    const calc::Real6 entryValue = value;
    const uint8_t entryDecimals = decimals;
    uint8_t exitCode = iolib::ExitNone;
    for (;;) {
        if (context.KeepMessage) context.KeepMessage = 0;
        else screen::ShowMessage(Fields[field].Prompt);
        iolib::EditReal(ValueColumn, Fields[field].Row, value, Fields[field].Width, decimals, context.LastKey,
                        exitCode);
        if (exitCode == iolib::ExitEscape) {
            value = entryValue;
            decimals = entryDecimals;
            ShowValue(field, value, decimals);
            break;
        }
        const std::string problem = IncrementProblem(field, value, decimals, exitCode);
        if (problem.empty()) break;
        screen::ShowError(problem);
        context.KeepMessage = 1;
    }
    context.KeepMessage = 0;
    return exitCode;
}

// A left click: selects a field, closes the dialog (outside the box), or is ignored (26).
void ActOnClick(int& current, uint8_t& exitCode) {
    const int row = screen::Mouse.LastMouseRow, col = screen::Mouse.LastMouseCol;
    if (!Box.Contains(col, row)) {
        exitCode = iolib::ExitEscape;
    } else if (!Box.Inner().Contains(col, row)) {
        exitCode = ExitIgnored;
    } else {
        current = row == Fields[0].Row ? 0 : 1;
    }
}

void ActOnHotKey(int& current, uint8_t key, uint8_t& exitCode) {
    if (key == 0) return;
    if (key == 'P') current = 0;
    if (key == 'A') current = 1;
    Highlight(current);
    exitCode = ExitIgnored;
}

void ActOnExit(int& current, uint8_t exitCode, const loan::LoanRecord& loanCopy, ComparisonSettingsRecord& settings,
               int32_t first, int32_t second, const IncrementsContext& context) {
    switch (exitCode) {
        case iolib::ExitAccept: context.ShowComparisons(loanCopy, settings, first, second); break;
        case iolib::ExitDown: case iolib::ExitRight: case iolib::ExitTab:
        case iolib::ExitUp: case iolib::ExitLeft: case iolib::ExitBackTab: current = 1 - current; break;
        case iolib::ExitPageUp: case iolib::ExitHome: current = 0; break;
        case iolib::ExitPageDown: case iolib::ExitEnd: current = 1; break;
        case iolib::ExitHelp: context.ShowHint(Fields[current].HintTopic); break;
        default: break;
    }
}

}  // namespace

void SetComparisonStartValues(ComparisonSettingsRecord& settings) {
    settings.PrincipalIncrement = calc::ToReal6(1000.0L);
    settings.AprIncrement = calc::ToReal6(0.125L);
    settings.PrincipalIncrementDecimals = 2;
    settings.AprIncrementDecimals = 3;
    settings.ComparisonCounter1 = 1;
    settings.ComparisonCounter2 = 1;
}

void EditComparisonIncrements(const loan::LoanRecord& loan, ComparisonSettingsRecord& settings, int32_t first,
                              int32_t second, const IncrementsContext& context) {
    const loan::LoanRecord loanCopy = loan;
    if (!SaveDialogRows(BoxRow, BoxRow + BoxHeight, NoMemoryText)) return;
    settings.ComparisonKind = 2;
    int current = 0;
    DrawDialog(settings);
    uint8_t exitCode = iolib::ExitNone;
    do {
        Highlight(current);
        screen::WaitMouseRelease();
        context.LastKey = iolib::HotKeyRequest;
        exitCode = EditField(current, settings, context);
        if (exitCode == iolib::ExitMouse && screen::Mouse.LastMouseButtons == screen::LeftButtonState) {
            ActOnClick(current, exitCode);
        }
        ActOnHotKey(current, context.LastKey, exitCode);
        ActOnExit(current, exitCode, loanCopy, settings, first, second, context);
    } while (exitCode != iolib::ExitEscape);
    screen::RestoreScreen();
}

void RunComparisonIncrements(const SettingsContext& context, uint8_t) {
    EditComparisonIncrements(context.Loan, context.ComparisonSettings, 0, 0,
                             {context.LastKey, context.KeepMessage, context.ShowHint, context.ShowComparisons});
}

}  // namespace kestryn::settings
