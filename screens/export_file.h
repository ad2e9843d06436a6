#pragma once
// The File menu's exports (the schedule as CSV, the loan report): ask for the file name, proposed
// from the loan file's name, ask before replacing a file, write it through a temporary file so
// that a failed export leaves any old file intact, and report the outcome on the message line.
#include <string>

#include "base/loan_record.h"

namespace kestryn::screens {

struct ExportKind {
    const char* Title;        // of the name box
    const char* Hint;         // under the input
    const char* Extension;    // added to a name typed without one (".CSV")
    const char* DefaultName;  // proposed when the loan has no file name
    const char* What;         // the kind of file, as the refusals name it ("CSV file")
};

// Writes text under the name the user gives; done is the message after a write, followed by the name.
void ExportText(const ExportKind& kind, const loan::PString<80>& loanFileName, const std::string& text,
                const std::string& done);

}  // namespace kestryn::screens
