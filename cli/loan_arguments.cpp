#include "cli/loan_arguments.h"

#include <unistd.h>

namespace kestryn::cli {

void ReadLoanArgument(const std::string& name, loan::LoanRecord& loan, loan::LoanExtension& extension,
                      loan::LoanFileReport& report) {
    if (name == StandardStreamName) {
        loan::ReadLoanRecordStream(STDIN_FILENO, "standard input", loan, extension, report);
    } else {
        loan::ReadLoanRecordFile(name, loan, extension, report);
    }
}

void WriteLoanArgument(const std::string& name, const loan::LoanRecord& loan, const loan::LoanExtension& extension,
                       loan::LoanFileReport& report) {
    if (name == StandardStreamName) {
        loan::WriteLoanRecordStream(STDOUT_FILENO, "standard output", loan, extension, report);
    } else {
        loan::WriteLoanRecordFile(loan::WithLoanExtension(name), loan, extension, report);
    }
}

}  // namespace kestryn::cli
