#pragma once
// What the entries of the main menu do. The menu closes its pull-down first, then runs the action
// on the loan and the dispatch values it was given.
#include <cstdint>

#include "settings/comparison_settings.h"
#include "settings/settings_entry.h"
#include "base/loan_record.h"

namespace kestryn::screens {

enum MenuAction : uint8_t {
    ActionNone,
    ActionAbout,
    ActionLineEditKeys,
    ActionNoSolutionHelp,
    ActionNewLoan,
    ActionLoadLoan,
    ActionSaveLoan,
    ActionSaveLoanAs,
    ActionExportCsv,
    ActionExit,
    ActionSchedule,
    ActionYearlyTotals,
    ActionChart,
    ActionExtraPayments,
    ActionHomeCosts,
    ActionDisclosure,
    ActionComparisons,
    ActionComparisonTable,
    ActionCompareLoanFile,
    ActionAffordability,
    ActionExportReport,
    ActionRateChanges,
    ActionPauses,
};

// The values of the main menu's caller that the actions read and change.
struct MenuContext {
    loan::LoanRecord& Loan;
    loan::PString<80>& LoanFileName;
    uint8_t& MainState;
    uint8_t& ComputedField;
    uint8_t& DurationInPayments;
    calc::Real6& BalanceAtPayment;
    int16_t& BalancePaymentNumber;
    settings::ComparisonSettingsRecord& ComparisonSettings;
};

void RunMenuAction(MenuAction action, MenuContext& context);

// What the Settings dialogs are run with: the menu's loan and form state, the dispatch loop's
// flags, and the screens they hand on to.
settings::SettingsContext SettingsContextOf(MenuContext& context);
// Runs an entry of the Settings menu.
void RunSetting(const settings::SettingsEntry& entry, MenuContext& context);

}  // namespace kestryn::screens
