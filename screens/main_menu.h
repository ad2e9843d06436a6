#pragma once
// The main menu: pull-down menus from the menu bar on row 3 of the main form, opened at a menu-bar
// item, worked with the keyboard (hot letters, arrows, Enter, Esc, F1) and the mouse.
#include <cstdint>

#include "settings/comparison_settings.h"
#include "base/loan_record.h"

namespace kestryn::screens {

using loan::LoanRecord;
using loan::PString;
using calc::Real6;

// Menu-bar items, in the order of MenuItem.
enum MenuBarItem : uint8_t { MenuSystem = 0, MenuFile, MenuTable, MenuComparisons, MenuSettings, MenuExit };
constexpr int MenuBarItems = 6;

// The screen routine of main state 15. Opens at menuItem; with Escape (27) pending in K it opens
// the Exit menu with its entry selected, ready for Enter. On return K holds the field letter the
// menu was left with (an Alt hot key of the form) or 0, menuItem the menu last open, and mainState
// 19 when the user confirmed the exit.
void MainMenu(uint8_t& F, LoanRecord& loan, PString<80>& loanFileName, uint8_t& K, uint8_t& menuItem,
              uint8_t& mainState, uint8_t& previousField, uint8_t& computedField, uint8_t& durationInPayments,
              Real6& balanceAtPayment, int16_t& balancePaymentNumber, uint8_t (&menuMemory)[3],
              settings::ComparisonSettingsRecord& comparisonSettings);

// The question asked before the program ends; true when the user answered Yes.
bool ConfirmExit();

}  // namespace kestryn::screens
