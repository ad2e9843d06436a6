#pragma once
// A table of stand-in screen routines: each returns at once and changes nothing (the loan-file
// routines report a failure). Used until a module or a test installs its table, so that a call
// made too early is harmless; kept inline so that a module of stand-ins can be built from it alone.
#include "core/screen_routines.h"

namespace kestryn::core {

inline ScreenRoutines StandInRoutines() {
    ScreenRoutines r;
    r.EditLoanCompany = [](PString<80>&, uint8_t&, uint8_t&, uint8_t&) {};
    r.EditBorrower = r.EditLoanCompany;
    r.EditComment = r.EditLoanCompany;
    r.EditPaymentSchedule = [](LoanRecord&, uint8_t&, uint8_t&, uint8_t&, uint8_t&, uint8_t) {};
    r.EditLoanPrincipal = [](Real6&, uint8_t&, PString<2>&, uint8_t&, uint8_t&, uint8_t&, uint8_t&, uint8_t) {};
    r.EditAdditionalCosts = r.EditLoanPrincipal;
    r.EditLoanPoints = [](Real6&, uint8_t&, uint8_t&, uint8_t&, uint8_t&, uint8_t&) {};
    r.EditDeferredPrincipal = r.EditPaymentSchedule;
    r.EditAnnualRate = [](LoanRecord&, uint8_t, uint8_t&, uint8_t&, uint8_t&, uint8_t&) {};
    r.EditPayment = r.EditAnnualRate;
    r.EditDuration = [](LoanRecord&, uint8_t, uint8_t, uint8_t&, uint8_t&, uint8_t&, uint8_t&) {};
    r.EditBalancePaymentNumber = [](int16_t&, int16_t, uint8_t&, uint8_t&, uint8_t&) {};
    r.EditFirstPaymentDate = [](WordLE&, WordLE&, WordLE&, WordLE&, WordLE&, uint8_t&, uint8_t&, uint8_t&) {};
    r.AmountsChanged = [](LoanRecord&, uint8_t&) {};
    r.MainMenu = [](uint8_t&, LoanRecord&, PString<80>&, uint8_t&, uint8_t&, uint8_t&, uint8_t&, uint8_t&, uint8_t&,
                    Real6&, int16_t&, uint8_t(&)[3], ComparisonSettingsRecord&) {};
    r.SaveLoanFile = [](LoanRecord&, PString<80>&, uint8_t&, uint8_t&) {};
    r.LoadLoanFile = r.SaveLoanFile;
    r.MergeLoadedLoan = [](uint8_t&, uint8_t&, LoanRecord&, LoanRecord&, uint8_t&) {};
    r.OpenLoanFile = [](const std::string&, LoanFile&, LoanRecord&, int, uint8_t&, uint16_t&, uint8_t& failure) {
        failure = 1;
    };
    r.ReadLoanFile = [](LoanFile&, LoanRecord&, uint8_t& failure, uint16_t&) { failure = 1; };
    r.CloseLoanFile = [](LoanFile&, uint8_t&) {};
    r.ShowHint = [](uint8_t) {};
    r.ShowHelpText = [](uint8_t) {};
    r.ShowComparisons = [](const LoanRecord&, ComparisonSettingsRecord&, int32_t, int32_t) {};
    return r;
}

}  // namespace kestryn::core
