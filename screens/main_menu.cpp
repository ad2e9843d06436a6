#include "screens/main_menu.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "base/loan_fields.h"
#include "base/string_warnings.h"
#include "core/dispatch_state.h"
#include "core/navigation.h"
#include "iolib/help_window.h"
#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "iolib/yes_no.h"
#include "loan/form_layout.h"
#include "screen/boxes.h"
#include "screen/hot_letters.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/hints.h"
#include "screens/main_menu_actions.h"
#include "screens/no_room.h"
#include "settings/settings_table.h"

namespace kestryn::screens {
namespace {

using loan::MenuBarRow;
constexpr int PullDownTop = 4;

struct MenuEntry {
    const char* Text;        // its hot letter between tildes, as "~N~ew loan"
    MenuAction Action;
    const char* Description; // shown on the message line while the entry is selected
    bool (*IsOn)() = nullptr;   // a setting switched on and off: the entry ends in ": on" or ": off"
    const settings::SettingsEntry* Setting = nullptr;   // an entry of the Settings menu: its row
};

constexpr MenuEntry SystemEntries[] = {
    {"~A~bout KESTRYN...", ActionAbout, "The version, what KESTRYN does, and its keys"},
    {"~L~ine edit keys", ActionLineEditKeys, "The keys that edit a field"},
    {"~N~O SOLUTION: what to do", ActionNoSolutionHelp, "What \" NO SOLUTION \" means and how to get a result"},
};
constexpr MenuEntry FileEntries[] = {
    {"~N~ew loan", ActionNewLoan, "Start again from the default loan"},
    {"~L~oad loan...        F3", ActionLoadLoan, "Read a loan from a .KLD file"},
    {"~S~ave loan           F2", ActionSaveLoan, "Write this loan to its .KLD file"},
    {"Save loan ~a~s...", ActionSaveLoanAs, "Write this loan to a new .KLD file"},
    {"~E~xport schedule as CSV...", ActionExportCsv, "Write the amortization schedule to a CSV file"},
    {"E~x~it", ActionExit, "Leave KESTRYN"},
    {"Export ~r~eport...", ActionExportReport, "Write the loan, its charts and its schedule as a page to print (HTML)"},
};
constexpr MenuEntry TableEntries[] = {
    {"~A~mortization schedule", ActionSchedule, "Every payment with its interest, principal and balance"},
    {"~Y~early totals", ActionYearlyTotals, "Payments, interest and principal for each year"},
    {"~C~hart", ActionChart, "Principal and interest paid per year, as bars"},
    {"~E~xtra payments...", ActionExtraPayments, "Pay more than the payment: how much sooner, how much less interest"},
    {"~H~ome costs...", ActionHomeCosts, "Taxes, insurance, dues and mortgage insurance: the whole monthly payment"},
    {"~R~ate changes...", ActionRateChanges, "The rate changing during the loan, and adjustable-rate terms at their worst"},
    {"~I~nterest-only and holidays...", ActionPauses, "Interest-only payments at the start, and payments not paid"},
    {"~D~isclosure...", ActionDisclosure, "The APR a lender discloses (US and EU), the finance charge and the payments"},
};
constexpr MenuEntry ComparisonEntries[] = {
    {"~P~ayment by principal and APR...", ActionComparisons,
     "Set the increments, then see the payments for nearby principals and rates"},
    {"~T~able with current increments", ActionComparisonTable,
     "The comparison table with the increments as they are"},
    {"~C~ompare with a loan file...", ActionCompareLoanFile,
     "This loan beside a loan file, with the APR with costs and the refinance break-even"},
    {"~W~hat can I afford...", ActionAffordability,
     "The largest principal and price a monthly budget or an income allows, home costs included"},
};
// One entry for each row of the Settings table.
constexpr auto SettingsEntries = [] {
    std::array<MenuEntry, settings::SettingsTable.size()> entries{};
    for (size_t i = 0; i < entries.size(); ++i) {
        const settings::SettingsEntry& row = settings::SettingsTable[i];
        entries[i] = {row.Text, ActionNone, row.Description, row.IsOn, &row};
    }
    return entries;
}();
constexpr MenuEntry ExitEntries[] = {
    {"E~x~it KESTRYN", ActionExit, "Leave KESTRYN"},
};

// A pull-down under its title of the menu bar.
struct PullDown {
    const MenuEntry* Entries;
    int Count;
};
template <class Entries>
constexpr PullDown Menu(const Entries& entries) {
    const size_t N = std::size(entries);
    for (size_t i = 0; i < N; ++i) {
        if (!screen::HasOneHotLetter(entries[i].Text)) throw "a menu entry marks no single hot letter";
        for (size_t j = 0; j < i; ++j)
            if (screen::HotKey(entries[j].Text) == screen::HotKey(entries[i].Text))
                throw "two entries of a pull-down share a hot letter";
    }
    return {std::data(entries), int(N)};
}
// In the order of the menu bar's titles.
constexpr PullDown PullDowns[MenuBarItems] = {
    Menu(SystemEntries),   Menu(FileEntries),     Menu(TableEntries),
    Menu(ComparisonEntries), Menu(SettingsEntries), Menu(ExitEntries),
};
static_assert(std::size(loan::MenuTitles) == MenuBarItems);

constexpr char OnText[] = ": on", OffText[] = ": off";

std::string EntryText(const MenuEntry& entry) {
    std::string text = screen::ShownText(entry.Text);
    if (entry.IsOn != nullptr) text += entry.IsOn() ? OnText : OffText;
    return text;
}

int BoxWidth(const PullDown& menu) {
    size_t longest = 0;
    for (int i = 0; i < menu.Count; ++i) {
        const MenuEntry& entry = menu.Entries[i];
        // The box keeps its width whichever way a setting stands.
        longest = std::max(longest, screen::ShownLength(entry.Text) + (entry.IsOn != nullptr ? std::strlen(OffText) : 0));
    }
    return int(longest) + 4;
}
// A pull-down hangs from the cell before its title's first letter (as far right as it fits). While
// it is open its title is highlighted from there, and a click there opens the title's menu.
int HangColumn(uint8_t item) {
    const loan::MenuTitle& title = loan::MenuTitles[item];
    return title.FirstCol + int(std::string_view(title.Text).find_first_not_of(' ')) - 1;
}
int BoxColumn(uint8_t item) { return std::min(HangColumn(item), 79 - BoxWidth(PullDowns[item])); }
int BoxHeight(const PullDown& menu) { return menu.Count + 2; }

void HighlightTitle(uint8_t item) {
    const loan::MenuTitle& title = loan::MenuTitles[item];
    const auto& palette = screen::Palette;
    screen::SetAttrAt(HangColumn(item), MenuBarRow, palette.AttrSelect, title.LastCol() - HangColumn(item) + 1);
    screen::SetAttrAt(title.HotCol(), MenuBarRow, palette.AttrSelectMark, 1);
}

KESTRYN_STRING_INSERT_WARNING_OFF
void PaintEntry(uint8_t item, int index, bool selected) {
    const PullDown& menu = PullDowns[item];
    const auto& palette = screen::Palette;
    int column = BoxColumn(item), width = BoxWidth(menu);
    int row = PullDownTop + 1 + index;
    const MenuEntry& entry = menu.Entries[index];
    std::string text = " " + EntryText(entry);
    text.resize(size_t(width - 2), ' ');
    screen::WriteAt(column + 1, row, selected ? palette.AttrSelect : palette.AttrDialog, text);
    screen::SetAttrAt(column + 2 + screen::HotIndex(entry.Text), row, selected ? palette.AttrSelectMark : palette.AttrDialogMark, 1);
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
    screen::DrawSingleBox(BoxColumn(item), PullDownTop, BoxHeight(menu), BoxWidth(menu), palette.AttrDialog,
                          palette.AttrDialog);
    for (int i = 0; i < menu.Count; ++i) PaintEntry(item, i, i == selected);
    return true;
}

void ClosePullDown() {
    screen::RestoreScreen();
    screen::ShowMessage("");
}

// The letters of the form's fields: Alt with one of them leaves the menu for that field.
bool IsFieldKey(uint8_t key) { return loan::FieldOfKey(key) != nullptr; }

int EntryOfLetter(const PullDown& menu, uint8_t key) {
    for (int i = 0; i < menu.Count; ++i) {
        if (screen::HotKey(menu.Entries[i].Text) == key) return i;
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
        for (uint8_t i = 0; i < MenuBarItems; ++i)
            if (col >= HangColumn(i) && col <= loan::MenuTitles[i].LastCol()) return {MenuChoice::Switch, i};
    }
    int left = BoxColumn(item), right = left + BoxWidth(menu) - 1;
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
            int other = loan::MenuOfKey(hotKey);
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
    const settings::SettingsEntry* setting = nullptr;
    for (;;) {
        if (!OpenPullDown(item, selected)) {
            ReportNoRoom(NoRoomText);
            return;
        }
        const PullDown& menu = PullDowns[item];
        MenuChoice choice = ReadChoice(item, selected, computedField);
        while (choice.What == MenuChoice::Move) {
            PaintEntry(item, selected, false);
            selected = choice.Index;
            PaintEntry(item, selected, true);
            choice = ReadChoice(item, selected, computedField);
        }
        ClosePullDown();   // the title's colours come back with the saved rows
        if (choice.What == MenuChoice::Switch) {
            item = uint8_t(choice.Index);
            selected = 0;
            continue;
        }
        if (choice.What == MenuChoice::LeaveForField) K = choice.FieldKey;
        if (choice.What == MenuChoice::Choose && choice.Shortcut != ActionNone) {
            action = choice.Shortcut;
        } else if (choice.What == MenuChoice::Choose) {
            action = menu.Entries[choice.Index].Action;
            setting = menu.Entries[choice.Index].Setting;
        }
        break;
    }
    menuItem = item == MenuExit ? uint8_t(MenuFile) : item;
    MenuContext context{loan, loanFileName, mainState, computedField, durationInPayments, balanceAtPayment,
                        balancePaymentNumber, comparisonSettings};
    if (setting != nullptr) RunSetting(*setting, context);
    else RunMenuAction(action, context);
}

}  // namespace kestryn::screens
