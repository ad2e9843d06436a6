// Saving the loan to a file, loading one, and taking a loaded loan as the current one.
#include "screens/loan_files.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/version.h"
#include "calc/payment.h"
#include "iolib/library_state.h"
#include "iolib/yes_no.h"
#include "loan/loan_file.h"
#include "loan/main_form.h"
#include "screen/message_lines.h"
#include "screens/field_screens.h"
#include "screens/file_name_box.h"
#include "screens/file_picker.h"
#include "screens/loan_terms_note.h"

namespace kestryn::screens {

namespace fs = std::filesystem;

namespace {

struct LoanFilesState {
    bool UnsavedChanges = false;
};
LoanFilesState LoanFiles;

constexpr char SaveTitle[] = "Save loan";
constexpr char SaveHint[] = "Name of the loan file (.KLD is added to a name without an extension):";
constexpr char LoadTitle[] = "Load loan";
constexpr char LoadHint[] = "Name of the loan file; wildcards (* ?) or no name show a list of files:";
constexpr char ListPattern[] = "*.KLD";
constexpr int MessageWidth = 80;
constexpr char LoadedWithTerms[] = "Loan loaded: ";
// Where the overwrite question opens.
constexpr uint8_t QuestionColumn = 27;
constexpr uint8_t QuestionRow = 7;
// Where the question about unsaved changes opens.
constexpr uint8_t ReplaceColumn = 27;
constexpr uint8_t ReplaceRow = 8;

std::string Fitted(std::string text) { return text.substr(0, MessageWidth); }

bool HasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The name the loan is known by: what was typed or chosen, when the box can show it again.
void SetLoanFileName(PString<80>& loanFileName, const std::string& path) {
    loanFileName = PString<80>{};
    if (path.size() <= size_t(FileNameWidth)) loanFileName.Set(path);
}

// Writes the loan under the name; false with the problem (empty when the user chose not to
// replace an existing file). The loan's own file (ownName) is replaced without a question.
bool SaveUnder(LoanRecord& loan, const std::string& name, const std::string& ownName, std::string& path,
               std::string& problem) {
    path = loan::WithLoanExtension(name);
    problem = SaveNameProblem(name, path, "loan file");
    if (!problem.empty()) return false;
    std::error_code ignored;
    if (path != ownName && fs::exists(path, ignored) && !ConfirmReplace(QuestionColumn, QuestionRow)) return false;
    loan.ProgramVersion = calc::ToReal6(ProgramVersionNumber);
    loan::LoanFileReport report;
    loan::WriteLoanRecordFile(path, loan, loan::LoanGlobals.Extension, report);
    if (report.Status != loan::LoanFileStatus::Ok) {
        problem = NotSavedText(report, path);
        return false;
    }
    return true;
}

void SaveWithBox(LoanRecord& loan, PString<80>& loanFileName, std::string name, uint8_t& lastKey,
                 uint8_t& status) {
    lastKey = 0;
    status = NotSavedStatus;
    while (AskFileName(SaveTitle, SaveHint, name)) {
        std::string path, problem;
        if (!SaveUnder(loan, name, loanFileName.Str(), path, problem)) {
            if (!problem.empty()) screen::ShowError(Fitted(problem));
            continue;
        }
        SetLoanFileName(loanFileName, path);
        NoteLoanStored();
        screen::ShowMessage(Fitted("Loan saved in " + path));
        status = DoneStatus;
        return;
    }
    screen::ShowMessage("");
}

// The file a typed name stands for: the name itself, or with ".KLD" when only that exists; a
// wildcard, a directory or an empty name open the file list. false when the list is left.
bool FileForName(std::string_view title, const std::string& name, std::string& path) {
    std::error_code ignored;
    std::string pattern;
    if (name.empty()) {
        pattern = ListPattern;
    } else if (HasWildcards(name)) {
        pattern = name;
    } else if (fs::is_directory(name, ignored)) {
        pattern = name + (name.back() == '/' ? "" : "/") + ListPattern;
    } else {
        path = fs::exists(name, ignored) ? name : loan::WithLoanExtension(name);
        return true;
    }
    return PickLoanFile(title, pattern, path);
}

// Reads the file into loanCopy and extension; false with the problem when it is not a loan file.
bool ReadInto(const std::string& path, LoanRecord& loanCopy, loan::LoanExtension& extension, std::string& problem) {
    std::error_code ignored;
    if (fs::exists(path, ignored) && !fs::is_regular_file(path, ignored)) {
        problem = "Not loaded: " + path + " is not a file.";
        return false;
    }
    loan::LoanFileReport report;
    loan::ReadLoanRecordFile(path, loanCopy, extension, report);
    if (report.Status == loan::LoanFileStatus::Ok) return true;
    problem = report.SystemError != 0 ? "Not loaded: " + FileErrorText(report.SystemError, path, screen::FileAccess::Read) : report.Problem;
    return false;
}

// "Loan loaded from NAME", and what the loan carries beyond the form's fields: after the name
// when both fit, else in place of it.
std::string LoadedMessage(const std::string& path, const loan::LoanExtension& extension) {
    const std::string loaded = "Loan loaded from " + path;
    if (loaded.size() + 2 < size_t(MessageWidth)) {
        const std::string note = LoanTermsNote(extension, MessageWidth - loaded.size() - 2);
        if (!note.empty()) return loaded + ": " + note;
    }
    const std::string note = LoanTermsNote(extension, MessageWidth - std::strlen(LoadedWithTerms));
    return note.empty() ? Fitted(loaded) : LoadedWithTerms + note;
}

}  // namespace

void NoteLoanChanged() { LoanFiles.UnsavedChanges = true; }
void NoteLoanStored() { LoanFiles.UnsavedChanges = false; }
bool LoanHasUnsavedChanges() { return LoanFiles.UnsavedChanges; }

bool MayReplaceLoan() {
    if (!LoanHasUnsavedChanges()) return true;
    uint8_t answer = 'N', exitCode = 0;
    iolib::AskYesNo(ReplaceColumn, ReplaceRow, "The loan has changes", "Discard them?", answer, exitCode);
    return exitCode == iolib::ExitAccept && answer == 'Y';
}
void ResetLoanFilesState() { LoanFiles = LoanFilesState{}; }

void SaveLoanFile(LoanRecord& loan, PString<80>& loanFileName, uint8_t& lastKey, uint8_t& status) {
    SaveWithBox(loan, loanFileName, loanFileName.Str(), lastKey, status);
}

void SaveLoanFileAs(LoanRecord& loan, PString<80>& loanFileName, uint8_t& lastKey, uint8_t& status) {
    SaveWithBox(loan, loanFileName, "", lastKey, status);
}

bool ChooseAndReadLoanFile(std::string_view title, std::string_view hint, std::string name, LoanRecord& loan,
                           loan::LoanExtension& extension, std::string& path) {
    while (AskFileName(title, hint, name)) {
        std::string problem;
        if (!FileForName(title, name, path)) {
            screen::ShowMessage(LoadPrompt);   // back in the box from the file list
            continue;
        }
        if (!ReadInto(path, loan, extension, problem)) {
            screen::ShowError(Fitted(problem));
            continue;
        }
        return true;
    }
    screen::ShowMessage("");
    return false;
}

void LoadLoanFile(LoanRecord& loanCopy, PString<80>& loanFileName, uint8_t& lastKey, uint8_t& status) {
    lastKey = 0;
    status = CancelledStatus;
    if (!MayReplaceLoan()) return;
    std::string path;
    if (!ChooseAndReadLoanFile(LoadTitle, LoadHint, loanFileName.Str(), loanCopy, loan::LoanGlobals.ExtensionCopy,
                               path)) {
        return;
    }
    SetLoanFileName(loanFileName, path);
    screen::ShowMessage(LoadedMessage(path, loan::LoanGlobals.ExtensionCopy));
    status = DoneStatus;
}

void MergeLoadedLoan(uint8_t&, uint8_t& status, LoanRecord& loan, LoanRecord& loanCopy,
                     uint8_t& durationInPayments) {
    loan = loanCopy;
    loan::LoanGlobals.Extension = loan::LoanGlobals.ExtensionCopy;
    calc::SumAmountFinanced(loan);   // the form's total line is drawn with the other fields
    loan::LoanGlobals.RecheckDurationUnit = 1;
    loan::ShowDateFormatLabel(loan.DateFormat);
    loan::ShowLoanFields(loan, durationInPayments);
    if (loan::LoanGlobals.ComputedField == loan::CfBalance) ShowBalanceLabels();
    NoteLoanStored();
    status = DoneStatus;
}

}  // namespace kestryn::screens
