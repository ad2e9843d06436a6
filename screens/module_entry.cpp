#include "core/screen_routines.h"
#include "screens/amounts_changed.h"
#include "screens/comparisons.h"
#include "screens/field_screens.h"
#include "screens/help_texts.h"
#include "screens/hints.h"
#include "screens/loan_files.h"
#include "screens/main_menu.h"

namespace {

using namespace kestryn::screens;

constexpr kestryn::core::ScreenRoutines Table{
    kestryn::core::ScreenRoutinesVersion,
    EditLoanCompany,
    EditBorrower,
    EditComment,
    EditPaymentSchedule,
    EditLoanPrincipal,
    EditAdditionalCosts,
    EditLoanPoints,
    EditDeferredPrincipal,
    EditAnnualRate,
    EditPayment,
    EditDuration,
    EditBalancePaymentNumber,
    EditFirstPaymentDate,
    AmountsChanged,
    MainMenu,
    SaveLoanFile,
    LoadLoanFile,
    MergeLoadedLoan,
    OpenLoanFile,
    ReadLoanFile,
    CloseLoanFile,
    ShowHint,
    ShowHelpText,
    ShowComparisons,
};

}  // namespace

// The table of screen routines this module provides.
extern "C" const kestryn::core::ScreenRoutines* KestrynScreenRoutines() { return &Table; }
