#pragma once
// The interface between the program and the screen routines of the overlay module KESTRYN.OVR.
// The module exports one C entry, KestrynScreenRoutines, that returns this table; a table whose
// Version differs from ScreenRoutinesVersion is refused. Tests install tables of their own.
// Arguments are in the order the dispatch loop passes them; references are in-out.
#include <cstdint>
#include <string>

#include "settings/comparison_settings.h"
#include "base/loan_record.h"

namespace kestryn::core {

using loan::LoanRecord;
using loan::PString;
using loan::WordLE;
using calc::Real6;
using settings::ComparisonSettingsRecord;

// An open loan file (the init file is read through the screen routines) and, once ReadLoanFile
// has taken its record, the settings it holds beyond the record.
struct LoanFile {
    int Descriptor = -1;
    loan::LoanExtension Extension{};
};

constexpr uint32_t ScreenRoutinesVersion = 1;

struct ScreenRoutines {
    uint32_t Version = ScreenRoutinesVersion;

    // Field screens. K = LastKey, S = ScreenStatus, C = SkipCalculation, F = ScreenRoutineFlag,
    // CF = ComputedField.
    void (*EditLoanCompany)(PString<80>& text, uint8_t& K, uint8_t& S, uint8_t& F);
    void (*EditBorrower)(PString<80>& text, uint8_t& K, uint8_t& S, uint8_t& F);
    void (*EditComment)(PString<80>& text, uint8_t& K, uint8_t& S, uint8_t& F);
    void (*EditPaymentSchedule)(LoanRecord& loan, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t& F, uint8_t CF);
    void (*EditLoanPrincipal)(Real6& amount, uint8_t& decimals, PString<2>& currency, uint8_t& K, uint8_t& S,
                              uint8_t& C, uint8_t& F, uint8_t CF);
    void (*EditAdditionalCosts)(Real6& amount, uint8_t& decimals, PString<2>& currency, uint8_t& K, uint8_t& S,
                                uint8_t& C, uint8_t& F, uint8_t CF);
    void (*EditLoanPoints)(Real6& points, uint8_t& decimals, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t& F);
    void (*EditDeferredPrincipal)(LoanRecord& loan, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t& F, uint8_t CF);
    void (*EditAnnualRate)(LoanRecord& loan, uint8_t CF, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t& F);
    void (*EditPayment)(LoanRecord& loan, uint8_t CF, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t& F);
    void (*EditDuration)(LoanRecord& loan, uint8_t durationInPayments, uint8_t CF, uint8_t& K, uint8_t& S,
                         uint8_t& C, uint8_t& F);
    void (*EditBalancePaymentNumber)(int16_t& balancePaymentNumber, int16_t paymentCount, uint8_t& C, uint8_t& K,
                                     uint8_t& S);
    void (*EditFirstPaymentDate)(WordLE& month, WordLE& day, WordLE& paymentDay, WordLE& year, WordLE& dateFormat,
                                 uint8_t& K, uint8_t& S, uint8_t& F);

    // After the principal, costs or points changed.
    void (*AmountsChanged)(LoanRecord& loan, uint8_t& mainState);

    // The menu bar.
    void (*MainMenu)(uint8_t& F, LoanRecord& loan, PString<80>& loanFileName, uint8_t& K, uint8_t& menuItem,
                     uint8_t& mainState, uint8_t& previousField, uint8_t& computedField, uint8_t& durationInPayments,
                     Real6& balanceAtPayment, int16_t& balancePaymentNumber, uint8_t (&menuMemory)[3],
                     ComparisonSettingsRecord& comparisonSettings);

    // Loan files.
    void (*SaveLoanFile)(LoanRecord& loan, PString<80>& loanFileName, uint8_t& K, uint8_t& S);
    void (*LoadLoanFile)(LoanRecord& loanCopy, PString<80>& loanFileName, uint8_t& K, uint8_t& S);
    void (*MergeLoadedLoan)(uint8_t& F, uint8_t& S, LoanRecord& loan, LoanRecord& loanCopy,
                            uint8_t& durationInPayments);
    void (*OpenLoanFile)(const std::string& path, LoanFile& file, LoanRecord& loan, int mode, uint8_t& byte26,
                         uint16_t& useDefaults, uint8_t& failure);
    void (*ReadLoanFile)(LoanFile& file, LoanRecord& loan, uint8_t& failure, uint16_t& useDefaults);
    void (*CloseLoanFile)(LoanFile& file, uint8_t& failure);

    // Hints, help texts, comparison tables.
    void (*ShowHint)(uint8_t topic);
    void (*ShowHelpText)(uint8_t topic);
    void (*ShowComparisons)(const LoanRecord& loanCopy, ComparisonSettingsRecord& settings, int32_t first,
                            int32_t second);
};

// The table in use: the loaded module's, or a test's. Before one is installed, every routine is
// a harmless stand-in that returns at once.
const ScreenRoutines& Routines();
void SetScreenRoutines(const ScreenRoutines* routines);

}  // namespace kestryn::core

// The one entry the overlay module exports.
extern "C" const kestryn::core::ScreenRoutines* KestrynScreenRoutines();
