#pragma once
// Saving and loading loan files (.KLD, the 355 bytes of the loan record), and the three routines
// through which the init file is read. Saving asks for the name in a box, adds ".KLD" when the name
// has no extension, asks before overwriting and writes through a temporary file; loading takes a
// name or a wildcard (an empty entry too) that opens the file picker, and refuses a file that is
// not a valid loan file, keeping the current loan.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/loan_record.h"
#include "core/screen_routines.h"

namespace kestryn::screens {

using loan::LoanRecord;
using loan::PString;

inline constexpr char LoadPrompt[] = "Enter .KLD filename ([d:][path]filename) or wildcards for menu";

// Status values of the save and load routines (the dispatch loop merges a load unless 4, 5, 9 or 25).
enum LoanFileScreenStatus : uint8_t {
    NotSavedStatus = 0,    // saving was cancelled
    DoneStatus = 8,        // saved; or loaded: loanCopy holds the loaded loan
    CancelledStatus = 9,   // loading was cancelled
};

// Main state 16 (F2): the name box prefilled with loanFileName. An existing file is replaced only
// after a Yes, except the loan's own file (loanFileName). status: 8 saved (loanFileName is then the
// name written), 0 not saved (cancelled). A failed write is reported while the box stays
// open for another name. lastKey := 0.
void SaveLoanFile(LoanRecord& loan, PString<80>& loanFileName, uint8_t& lastKey, uint8_t& status);
// The same with an empty box ("Save loan as").
void SaveLoanFileAs(LoanRecord& loan, PString<80>& loanFileName, uint8_t& lastKey, uint8_t& status);

// Main state 17 (F3): reads a loan file into loanCopy: status 8 loaded (loanFileName becomes the
// name loaded), 9 cancelled. A loan with unsaved changes is replaced only
// after a Yes to the question that comes first. A file that cannot be read or is not a loan file is reported while the
// box stays open; loanCopy is then unchanged. lastKey := 0.
void LoadLoanFile(LoanRecord& loanCopy, PString<80>& loanFileName, uint8_t& lastKey, uint8_t& status);
// The name box with the title and hint, prefilled with name, until a loan file is read into loan
// and extension (true, with its path) or the box is left (false). A name with wildcards or none
// opens the file list; a file that is not a loan file is reported and the box opens again.
bool ChooseAndReadLoanFile(std::string_view title, std::string_view hint, std::string name, LoanRecord& loan,
                           loan::LoanExtension& extension, std::string& path);
// Takes the loaded loan (with its own dates) as the current loan and shows it; status := 8.
void MergeLoadedLoan(uint8_t& flag, uint8_t& status, LoanRecord& loan, LoanRecord& loanCopy,
                     uint8_t& durationInPayments);

// The init file. OpenLoanFile opens path for reading (mode 1; any other mode fails); failure and
// useDefaults are 1 when it cannot be opened. ReadLoanFile reads and checks the file: only a
// valid one is taken, its record into loan and its extension block's settings into
// file.Extension, with failure and useDefaults 0. CloseLoanFile closes the file.
// The byte holding 26 is not used.
void OpenLoanFile(const std::string& path, core::LoanFile& file, LoanRecord& loan, int mode, uint8_t& byte26,
                  uint16_t& useDefaults, uint8_t& failure);
void ReadLoanFile(core::LoanFile& file, LoanRecord& loan, uint8_t& failure, uint16_t& useDefaults);
void CloseLoanFile(core::LoanFile& file, uint8_t& failure);

// Whether the loan has changes that were not saved: the field screens and the settings note a
// change; a save, a load or a new loan note that the loan is as stored.
void NoteLoanChanged();
void NoteLoanStored();
bool LoanHasUnsavedChanges();
// Asks before a loan with unsaved changes is replaced; true to go ahead (at once without changes).
bool MayReplaceLoan();
// Back to the start-up state (no unsaved changes), for tests.
void ResetLoanFilesState();

}  // namespace kestryn::screens
