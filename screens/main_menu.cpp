#include "screens/main_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/string_warnings.h"
#include "core/dispatch_state.h"
#include "core/navigation.h"
#include "iolib/help_window.h"
#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "iolib/yes_no.h"
#include "screen/boxes.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/hints.h"
#include "screens/main_menu_actions.h"
#include "screens/no_room.h"

namespace kestryn::screens {
namespace {

constexpr int MenuBarRow = 3;
constexpr int PullDownTop = 4;

struct MenuEntry {
    const char* Text;
    uint8_t HotIndex;        // 0-based position of the hot letter in Text
    MenuAction Action;
    const char* Description; // shown on the message line while the entry is selected
    bool (*IsOn)() = nullptr;   // a setting switched on and off: the entry ends in ": on" or ": off"
};

bool TypingReplacesIsOn() { return iolib::IOLib.TypingReplaces; }

constexpr MenuEntry SystemEntries[] = {
    {"About KESTRYN...", 0, ActionAbout, "The version, what KESTRYN does, and its keys"},
    {"Line edit keys", 0, ActionLineEditKeys, "The keys that edit a field"},
    {"NO SOLUTION: what to do", 0, ActionNoSolutionHelp, "What \" NO SOLUTION \" means and how to get a result"},
};
constexpr MenuEntry FileEntries[] = {
    {"New loan", 0, ActionNewLoan, "Start again from the default loan"},
    {"Load loan...        F3", 0, ActionLoadLoan, "Read a loan from a .KLD file"},
    {"Save loan           F2", 0, ActionSaveLoan, "Write this loan to its .KLD file"},
    {"Save loan as...", 10, ActionSaveLoanAs, "Write this loan to a new .KLD file"},
    {"Export schedule as CSV...", 0, ActionExportCsv, "Write the amortization schedule to a CSV file"},
    {"Exit", 1, ActionExit, "Leave KESTRYN"},
    {"Export report...", 7, ActionExportReport, "Write the loan, its charts and its schedule as a page to print (HTML)"},
};
constexpr MenuEntry TableEntries[] = {
    {"Amortization schedule", 0, ActionSchedule, "Every payment with its interest, principal and balance"},
    {"Yearly totals", 0, ActionYearlyTotals, "Payments, interest and principal for each year"},
    {"Chart", 0, ActionChart, "Principal and interest paid per year, as bars"},
    {"Extra payments...", 0, ActionExtraPayments, "Pay more than the payment: how much sooner, how much less interest"},
    {"Home costs...", 0, ActionHomeCosts, "Taxes, insurance, dues and mortgage insurance: the whole monthly payment"},
    {"Disclosure...", 0, ActionDisclosure, "The APR a lender discloses (US and EU), the finance charge and the payments"},
};
constexpr MenuEntry ComparisonEntries[] = {
    {"Payment by principal and APR...", 0, ActionComparisons,
     "Set the increments, then see the payments for nearby principals and rates"},
    {"Table with current increments", 0, ActionComparisonTable,
     "The comparison table with the increments as they are"},
    {"Compare with a loan file...", 0, ActionCompareLoanFile,
     "This loan beside a loan file, with the APR with costs and the refinance break-even"},
};
constexpr MenuEntry SettingsEntries[] = {
    {"Computed field...", 0, ActionComputedField, "Choose the quantity KESTRYN works out"},
    {"Duration in years or payments", 0, ActionDurationUnit, "Switch the duration between years and payments"},
    {"Date format...", 5, ActionDateFormat, "How dates are shown and typed"},
    {"Currency symbol...", 9, ActionCurrencySymbol, "The text shown before money amounts"},
    {"Comparison increments...", 11, ActionComparisons, "The steps of the comparison table"},
    {"Payments due...", 0, ActionPaymentsDue, "Payments at the end or at the start of each period"},
    {"Rate compounding...", 0, ActionCompounding, "How often the interest compounds: with the payments or on its own"},
    {"Odd first period...", 0, ActionOddPeriod, "Interest of a first period longer or shorter than the others"},
    {"Loan date...", 0, ActionLoanDate, "The day the loan is made: the odd first period counts from it"},
    {"Typing replaces the value", 0, ActionTypingReplaces,
     "On or off: the first key typed in a field clears it, until KESTRYN ends", TypingReplacesIsOn},
};
constexpr MenuEntry ExitEntries[] = {
    {"Exit KESTRYN", 1, ActionExit, "Leave KESTRYN"},
};

struct PullDown {
    uint8_t TitleFirst, TitleLast;   // the title's cells on the menu bar
    uint8_t HotColumn;               // its hot letter
    const MenuEntry* Entries;
    int Count;
};
template <size_t N>
constexpr PullDown Menu(uint8_t first, uint8_t last, uint8_t hot, const MenuEntry (&entries)[N]) {
    return {first, last, hot, entries, int(N)};
}
constexpr PullDown PullDowns[MenuBarItems] = {
    Menu(1, 3, 2, SystemEntries),        Menu(5, 10, 7, FileEntries),
    Menu(13, 19, 17, TableEntries),      Menu(22, 34, 27, ComparisonEntries),
    Menu(37, 46, 44, SettingsEntries),   Menu(72, 77, 74, ExitEntries),
};

constexpr char OnText[] = ": on", OffText[] = ": off";

std::string EntryText(const MenuEntry& entry) {
    std::string text = entry.Text;
    if (entry.IsOn != nullptr) text += entry.IsOn() ? OnText : OffText;
    return text;
}

int BoxWidth(const PullDown& menu) {
    size_t longest = 0;
    for (int i = 0; i < menu.Count; ++i) {
        const MenuEntry& entry = menu.Entries[i];
        // The box keeps its width whichever way a setting stands.
        longest = std::max(longest, std::strlen(entry.Text) + (entry.IsOn != nullptr ? std::strlen(OffText) : 0));
    }
    return int(longest) + 4;
}
int BoxColumn(const PullDown& menu) { return std::min(int(menu.TitleFirst), 79 - BoxWidth(menu)); }
int BoxHeight(const PullDown& menu) { return menu.Count + 2; }

void HighlightTitle(uint8_t item) {
    const PullDown& menu = PullDowns[item];
    const auto& palette = screen::Palette;
    screen::SetAttrAt(menu.TitleFirst, MenuBarRow, palette.AttrSelect, menu.TitleLast - menu.TitleFirst + 1);
    screen::SetAttrAt(menu.HotColumn, MenuBarRow, palette.AttrSelectMark, 1);
}

KESTRYN_STRING_INSERT_WARNING_OFF
void PaintEntry(const PullDown& menu, int index, bool selected) {
    const auto& palette = screen::Palette;
    int column = BoxColumn(menu), width = BoxWidth(menu);
    int row = PullDownTop + 1 + index;
    const MenuEntry& entry = menu.Entries[index];
    std::string text = " " + EntryText(entry);
    text.resize(size_t(width - 2), ' ');
    screen::WriteAt(column + 1, row, selected ? palette.AttrSelect : palette.AttrDialog, text);
    screen::SetAttrAt(column + 2 + entry.HotIndex, row, selected ? palette.AttrSelectMark : palette.AttrDialogMark, 1);
    if (selected) screen::ShowMessage(entry.Description);
}
KESTRYN_STRING_INSERT_WARNING_ON

// Opens a pull-down over the form; false when the rows under it could not be saved.
bool OpenPullDown(uint8_t item, int selected) {
    const PullDown& menu = PullDowns[item];
    uint16_t status = 0;
    screen::SaveRows(MenuBarRow, uint8_t(PullDownTop + BoxHeight(menu)), status);
    if (status != 0) return false;
    HighlightTitle(item);
    const auto& palette = screen::Palette;
    screen::DrawSingleBox(BoxColumn(menu), PullDownTop, BoxHeight(menu), BoxWidth(menu), palette.AttrDialog,
                          palette.AttrDialog);
    for (int i = 0; i < menu.Count; ++i) PaintEntry(menu, i, i == selected);
    return true;
}

void ClosePullDown() {
    screen::RestoreScreen();
    screen::ShowMessage("");
}

// The menu opened by a hot key of the menu bar (as ChooseNextState maps them), or -1.
int MenuOfBarKey(uint8_t key) {
    switch (key) {
        case ' ': return MenuSystem;
        case 'I': return MenuFile;
        case 'J': case 'K': case 'L': return MenuTable;
        case 'A': return MenuComparisons;
        case 'G': return MenuSettings;
        case 'X': return MenuExit;
        default: return -1;
    }
}

// The letters of the form's fields: Alt with one of them leaves the menu for that field.
bool IsFieldKey(uint8_t key) {
    for (char c : std::string_view("YWMSPCOERDNTF"))
        if (key == uint8_t(c)) return true;
    return false;
}

int EntryOfLetter(const PullDown& menu, uint8_t key) {
    for (int i = 0; i < menu.Count; ++i) {
        uint8_t letter = uint8_t(menu.Entries[i].Text[menu.Entries[i].HotIndex]);
        if (letter >= 'a' && letter <= 'z') letter = uint8_t(letter - 'a' + 'A');
        if (letter == key) return i;
    }
    return -1;
}

// What the user did in an open pull-down.
struct MenuChoice {
    enum Kind { Move, Switch, Choose, Close, LeaveForField } What = Move;
    int Index = 0;             // the entry (Move, Choose) or the menu (Switch)
    uint8_t FieldKey = 0;      // LeaveForField
    MenuAction Shortcut = ActionNone;   // Choose by a function key
};

MenuChoice ClickChoice(uint8_t item, uint8_t computedField) {
    MenuChoice choice;
    const auto& mouse = screen::Mouse;
    if (mouse.LastMouseButtons != screen::LeftButtonState) return choice;   // Move to the same entry
    int col = mouse.LastMouseCol, row = mouse.LastMouseRow;
    const PullDown& menu = PullDowns[item];
    if (row == MenuBarRow) {
        for (int i = 0; i < MenuBarItems; ++i)
            if (col >= PullDowns[i].TitleFirst && col <= PullDowns[i].TitleLast) return {MenuChoice::Switch, i};
    }
    int left = BoxColumn(menu), right = left + BoxWidth(menu) - 1;
    int top = PullDownTop, bottom = PullDownTop + BoxHeight(menu) - 1;
    if (col < left || col > right || row < top || row > bottom) {
        // A click on a field of the form closes the menu and goes to that field, as without a menu.
        const uint8_t field = core::FieldKeyOfClick(col, row, computedField);
        return field != 0 ? MenuChoice{MenuChoice::LeaveForField, 0, field} : MenuChoice{MenuChoice::Close};
    }
    if (col > left && col < right && row > top && row < bottom) return {MenuChoice::Choose, row - top - 1};
    return choice;
}

MenuChoice ReadChoice(uint8_t item, int selected, uint8_t computedField) {
    const PullDown& menu = PullDowns[item];
    for (;;) {
        uint8_t key = 0, hotKey = iolib::HotKeyRequest, exitCode = 0;
        iolib::ReadMenuKey(key, hotKey, exitCode);
        if (key != 13) {
            int entry = EntryOfLetter(menu, key);
            if (entry >= 0) return {MenuChoice::Choose, entry};
            continue;
        }
        if (hotKey != 0) {
            int other = MenuOfBarKey(hotKey);
            if (other >= 0) return {MenuChoice::Switch, other};
            if (IsFieldKey(hotKey)) return {MenuChoice::LeaveForField, 0, hotKey};
            continue;
        }
        int last = menu.Count - 1;
        switch (exitCode) {
            case iolib::ExitAccept: return {MenuChoice::Choose, selected};
            case iolib::ExitEscape: case iolib::ExitF10: return {MenuChoice::Close};
            case iolib::ExitUp: return {MenuChoice::Move, selected == 0 ? last : selected - 1};
            case iolib::ExitDown: return {MenuChoice::Move, selected == last ? 0 : selected + 1};
            case iolib::ExitPageUp: case iolib::ExitHome: return {MenuChoice::Move, 0};
            case iolib::ExitPageDown: case iolib::ExitEnd: return {MenuChoice::Move, last};
            case iolib::ExitLeft: case iolib::ExitBackTab:
                return {MenuChoice::Switch, item == 0 ? MenuBarItems - 1 : item - 1};
            case iolib::ExitRight: case iolib::ExitTab:
                return {MenuChoice::Switch, item == MenuBarItems - 1 ? 0 : item + 1};
            case iolib::ExitHelp: ShowHint(HintMenu); continue;
            case iolib::ExitF2: return {MenuChoice::Choose, 0, 0, ActionSaveLoan};
            case iolib::ExitF3: return {MenuChoice::Choose, 0, 0, ActionLoadLoan};
            case iolib::ExitMouse: {
                MenuChoice choice = ClickChoice(item, computedField);
                screen::WaitMouseRelease();
                if (choice.What == MenuChoice::Move) choice.Index = selected;
                return choice;
            }
            default: continue;
        }
    }
}

constexpr char NoRoomText[] = "Not enough RAM available for the menu.";

}  // namespace

void MainMenu(uint8_t& F, LoanRecord& loan, PString<80>& loanFileName, uint8_t& K, uint8_t& menuItem,
              uint8_t& mainState, uint8_t& previousField, uint8_t& computedField, uint8_t& durationInPayments,
              Real6& balanceAtPayment, int16_t& balancePaymentNumber, uint8_t (&menuMemory)[3],
              settings::ComparisonSettingsRecord& comparisonSettings) {
    (void)F;
    (void)previousField;
    (void)menuMemory;
    uint8_t item = menuItem < MenuBarItems ? menuItem : uint8_t(MenuFile);
    if (K == 27) item = MenuExit;   // the exit request: the Exit menu, its entry ready for Enter
    K = 0;
    int selected = 0;
    MenuAction action = ActionNone;
    for (;;) {
        if (!OpenPullDown(item, selected)) {
            ReportNoRoom(NoRoomText);
            return;
        }
        const PullDown& menu = PullDowns[item];
        MenuChoice choice = ReadChoice(item, selected, computedField);
        while (choice.What == MenuChoice::Move) {
            PaintEntry(menu, selected, false);
            selected = choice.Index;
            PaintEntry(menu, selected, true);
            choice = ReadChoice(item, selected, computedField);
        }
        ClosePullDown();   // the title's colours come back with the saved rows
        if (choice.What == MenuChoice::Switch) {
            item = uint8_t(choice.Index);
            selected = 0;
            continue;
        }
        if (choice.What == MenuChoice::LeaveForField) K = choice.FieldKey;
        if (choice.What == MenuChoice::Choose)
            action = choice.Shortcut != ActionNone ? choice.Shortcut : menu.Entries[choice.Index].Action;
        break;
    }
    menuItem = item == MenuExit ? uint8_t(MenuFile) : item;
    MenuContext context{loan, loanFileName, mainState, computedField, durationInPayments, balanceAtPayment,
                        balancePaymentNumber, comparisonSettings};
    RunMenuAction(action, context);
}

}  // namespace kestryn::screens
