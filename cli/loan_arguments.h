#pragma once
// The loan files named on kestryn-calc's command line. "-" stands for standard input (--load,
// --compare) or standard output (--save); a name saved to without an extension gets ".KLD", as the
// program's save box adds it.
#include <string>
#include <string_view>

#include "loan/loan_file.h"

namespace kestryn::cli {

inline constexpr std::string_view StandardStreamName = "-";

void ReadLoanArgument(const std::string& name, loan::LoanRecord& loan, loan::LoanExtension& extension,
                      loan::LoanFileReport& report);
void WriteLoanArgument(const std::string& name, const loan::LoanRecord& loan, const loan::LoanExtension& extension,
                       loan::LoanFileReport& report);

}  // namespace kestryn::cli
