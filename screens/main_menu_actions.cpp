#include "screens/main_menu_actions.h"

#include "calc/dates.h"
#include "calc/payment_conventions.h"
#include "core/dispatch_state.h"
#include "core/init_file.h"
#include "core/main_loop.h"
#include "core/navigation.h"
#include "iolib/help_window.h"
#include "iolib/library_state.h"
#include "iolib/yes_no.h"
#include "loan/main_form.h"
#include "screen/message_lines.h"
#include "screens/about.h"
#include "screens/affordability_dialog.h"
#include "screens/amortization_table.h"
#include "screens/comparisons.h"
#include "screens/disclosure_view.h"
#include "screens/extra_payments_dialog.h"
#include "screens/field_screens.h"
#include "screens/help_texts.h"
#include "screens/home_costs_dialog.h"
#include "screens/hints.h"
#include "screens/loan_comparison_screen.h"
#include "screens/loan_files.h"
#include "screens/pauses_dialog.h"
#include "screens/rate_changes_dialog.h"
#include "screens/main_menu.h"
#include "screens/report_export.h"
#include "screens/schedule_csv.h"
#include "settings/comparison_increments.h"

namespace kestryn::screens {
namespace {

constexpr char SavePrompt[] = "Enter .KLD filename ([d:][path]filename)";
constexpr char NewLoanText[] = "New loan: the default values are set.";

// The Yes/No box: its top left cell.
constexpr uint8_t AskColumn = 27, AskRow = 8;

void NewLoan(MenuContext& c) {
    if (!MayReplaceLoan()) return;
    core::LoadInitFile(c.Loan, loan::LoanGlobals.Extension);   // the defaults, with their settings
    calc::SetLoanDatesUnder(c.Loan, core::Dispatch.Today, loan::LoanGlobals.Extension.Conventions);
    c.LoanFileName = loan::PString<80>{};
    c.BalancePaymentNumber = 1;
    c.BalanceAtPayment = c.Loan.LoanPrincipal;
    core::Dispatch.NoSolution = 0;
    core::Dispatch.SkipCalculation = 0;
    loan::ShowDateFormatLabel(c.Loan.DateFormat);
    loan::ShowLoanFields(c.Loan, c.DurationInPayments);
    if (c.ComputedField == loan::CfBalance) {
        loan::ShowBalancePaymentNumber(c.BalancePaymentNumber);
        loan::ShowBalance(c.BalanceAtPayment);
    }
    loan::ShowFileKeysLine(core::Dispatch.NoSolution);
    NoteLoanStored();
    screen::ShowMessage(NewLoanText);
    core::Dispatch.KeepMessage = 1;
}

void LoadLoan(MenuContext& c) {
    core::DispatchState& d = core::Dispatch;
    screen::ShowMessage(LoadPrompt);
    uint8_t status = core::StatusF3, key = 0;
    LoadLoanFile(loan::LoanGlobals.LoanCopy, c.LoanFileName, key, status);
    if (status == DoneStatus) {
        d.ScreenStatus = status;
        core::FinishLoadedLoan();
    } else {
        d.NoSolution = 0;
        d.SkipCalculation = 0;
    }
}

// Saving runs until the user saved or gave up, as main state 16 does.
void SaveLoan(MenuContext& c, bool askNewName) {
    uint8_t status = core::StatusF2, key = 0;
    do {
        screen::ShowMessage(SavePrompt);
        if (askNewName) SaveLoanFileAs(c.Loan, c.LoanFileName, key, status);
        else SaveLoanFile(c.Loan, c.LoanFileName, key, status);
        core::Dispatch.KeepMessage = status != 0 ? 1 : 0;
    } while (status != 0 && status != 1 && status != 8 && status != 9);
}

// The schedule rests on a solved loan: without a solution or payments there is nothing to show.
bool ScheduleAvailable(const loan::LoanRecord& loan) {
    if (core::Dispatch.NoSolution != 0) {
        screen::ShowError("The loan has NO SOLUTION: there is no schedule to show (F4 tells why).");
    } else if (int16_t(loan.PaymentCount) < 1) {
        screen::ShowError("The loan has no payments: there is no schedule to show.");
    } else {
        return true;
    }
    core::Dispatch.KeepMessage = 1;
    return false;
}

loan::ExtraPaymentPlan& Plan() { return loan::LoanGlobals.Extension.Extras; }

void ShowTable(MenuContext& c, TableView view) {
    if (ScheduleAvailable(c.Loan)) ShowAmortizationTable(c.Loan, view, Plan());
}

// The dialog, then the table with the plan it accepted.
void EditExtras(MenuContext& c) {
    if (!ScheduleAvailable(c.Loan)) return;
    loan::ExtraPaymentPlan plan = Plan();
    bool& kept = loan::LoanGlobals.Extension.RateChanges.Recast;
    bool recast = kept;
    if (!EditExtraPayments(c.Loan, plan, recast)) return;
    if (plan != Plan() || recast != kept) {
        Plan() = plan;
        kept = recast;
        NoteLoanChanged();
        core::Dispatch.SkipCalculation = 0;   // a computed balance is the plan's schedule's
    }
    ShowAmortizationTable(c.Loan, ViewSchedule, plan);
}

// The dialog, then the schedule with the costs it accepted.
void EditHome(MenuContext& c) {
    if (!ScheduleAvailable(c.Loan)) return;
    loan::HomeCosts& kept = loan::LoanGlobals.Extension.Home;
    loan::HomeCosts home = kept;
    if (!EditHomeCosts(c.Loan, loan::LoanGlobals.Extension, home)) return;
    if (home != kept) {
        kept = home;
        NoteLoanChanged();
    }
    ShowAmortizationTable(c.Loan, ViewSchedule, Plan());
}

// A dialog of the loan's changing terms, then the schedule with the terms it accepted.
void EditChangingTerms(MenuContext& c, bool (*edit)(const loan::LoanRecord&, const loan::LoanExtension&,
                                                    loan::RateChangePlan&)) {
    if (!ScheduleAvailable(c.Loan)) return;
    loan::RateChangePlan& kept = loan::LoanGlobals.Extension.RateChanges;
    loan::RateChangePlan changes = kept;
    if (!edit(c.Loan, loan::LoanGlobals.Extension, changes)) return;
    if (changes != kept) {
        kept = changes;
        NoteLoanChanged();
        core::Dispatch.SkipCalculation = 0;   // a computed balance is the changed schedule's
    }
    ShowAmortizationTable(c.Loan, ViewSchedule, Plan());
}

}  // namespace

void RunMenuAction(MenuAction action, MenuContext& c) {
    switch (action) {
        case ActionNone: break;
        case ActionAbout: ShowAbout(); break;
        case ActionLineEditKeys: iolib::ShowHelp(iolib::HelpTopicLineEdit); break;
        case ActionNoSolutionHelp: iolib::ShowHelp(HelpTopic("NO SOLUTION")); break;
        case ActionNewLoan: NewLoan(c); break;
        case ActionLoadLoan: LoadLoan(c); break;
        case ActionSaveLoan: SaveLoan(c, false); break;
        case ActionSaveLoanAs: SaveLoan(c, true); break;
        case ActionExportCsv:
            if (ScheduleAvailable(c.Loan)) ExportScheduleCsv(c.Loan, c.LoanFileName, Plan());
            break;
        case ActionExportReport:
            if (ScheduleAvailable(c.Loan))
                ExportLoanReport({c.Loan, loan::LoanGlobals.Extension, c.ComputedField, c.BalancePaymentNumber,
                                  c.BalanceAtPayment, c.LoanFileName.Str()},
                                 c.LoanFileName);
            break;
        case ActionExit:
            if (ConfirmExit()) c.MainState = core::StateEnd;
            break;
        case ActionSchedule: ShowTable(c, ViewSchedule); break;
        case ActionYearlyTotals: ShowTable(c, ViewYearly); break;
        case ActionChart: ShowTable(c, ViewChart); break;
        case ActionExtraPayments: EditExtras(c); break;
        case ActionHomeCosts: EditHome(c); break;
        case ActionRateChanges: EditChangingTerms(c, EditRateChanges); break;
        case ActionPauses: EditChangingTerms(c, EditPauses); break;
        case ActionDisclosure:
            if (ScheduleAvailable(c.Loan)) ShowDisclosure(SettingsContextOf(c));
            break;
        case ActionComparisons: RunSetting(settings::ComparisonIncrementsSetting, c); break;
        case ActionComparisonTable: ShowComparisons(c.Loan, c.ComparisonSettings, 0, 0); break;
        case ActionCompareLoanFile:
            if (ScheduleAvailable(c.Loan)) CompareWithLoanFile(c.Loan, Plan(), c.LoanFileName);
            break;
        case ActionAffordability: ShowAffordability(c.Loan, loan::LoanGlobals.Extension); break;
    }
}

settings::SettingsContext SettingsContextOf(MenuContext& c) {
    core::DispatchState& d = core::Dispatch;
    return {c.Loan,          loan::LoanGlobals.Extension, c.ComputedField,    c.DurationInPayments,
            c.BalanceAtPayment, c.BalancePaymentNumber,   c.ComparisonSettings, d.LastKey,
            d.KeepMessage,   d.SkipCalculation,           d.NoSolution,       ShowHint,
            NoteLoanChanged, ShowComparisons,             ShowBalanceLabels,  ClearBalanceLabels};
}

void RunSetting(const settings::SettingsEntry& entry, MenuContext& c) { entry.Run(SettingsContextOf(c), entry.Hint); }

bool ConfirmExit() {
    bool unsaved = LoanHasUnsavedChanges();
    uint8_t answer = unsaved ? 'N' : 'Y', exitCode = 0;
    iolib::AskYesNo(AskColumn, AskRow, "Exit KESTRYN?", unsaved ? "Changes not saved!" : "", answer, exitCode);
    return exitCode == iolib::ExitAccept && answer == 'Y';
}

}  // namespace kestryn::screens
