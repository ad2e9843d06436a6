// The loan-file reader on any bytes (the record and its extension block). Accepted: the record encodes back to the same bytes, and
// saving it writes a file that loads again as the same record. Refused: the current loan is
// untouched and the report says why.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "loan/loan_file.h"

namespace {

using namespace kestryn::loan;

LoanRecord CurrentLoan() {
    LoanRecord loan{};
    loan.Signature.Set("KESTRYN");
    loan.Borrower.Set("the current loan");
    loan.PaymentsPerYear = 12;
    loan.DurationYears = 1;
    loan.PaymentCount = 12;
    return loan;
}

// A folder of its own for the re-saved files, removed at the end.
struct SaveFolder {
    std::string Dir, Path;
    SaveFolder() {
        char pattern[] = "/tmp/kestryn-fuzz-loan-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        Dir = pattern;
        Path = Dir + "/RESAVED.KLD";
    }
    ~SaveFolder() {
        unlink(Path.c_str());
        rmdir(Dir.c_str());
    }
};

const std::string& SavePath() {
    static SaveFolder folder;
    return folder.Path;
}

void CheckResaves(const LoanRecord& loaded, const LoanExtension& extension) {
    LoanFileReport report;
    WriteLoanRecordFile(SavePath(), loaded, extension, report);
    if (report.Status != LoanFileStatus::Ok) std::abort();
    LoanRecord again = CurrentLoan();
    LoanExtension againExtension;
    ReadLoanRecordFile(SavePath(), again, againExtension, report);
    if (report.Status != LoanFileStatus::Ok || std::memcmp(&again, &loaded, sizeof again) != 0 ||
        againExtension != extension) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LoanRecord before = CurrentLoan();
    LoanRecord current = before;
    LoanExtension extension;
    extension.Extras.ExtraCents = 1234;   // the current loan's plan, to see that a refusal keeps it
    const LoanExtension beforeExtension = extension;
    LoanFileReport report;
    DecodeLoanFile(std::span<const uint8_t>(data, size), current, extension, report);
    if (report.Status != LoanFileStatus::Ok) {
        if (report.Problem.empty() || std::memcmp(&current, &before, sizeof current) != 0 ||
            extension != beforeExtension) {
            std::abort();
        }
        return 0;
    }
    const std::vector<uint8_t> bytes = EncodeLoanFile(current, extension);
    if (size != bytes.size() || std::memcmp(bytes.data(), data, size) != 0) std::abort();
    if (!LoanRecordProblem(current).empty()) std::abort();
    CheckResaves(current, extension);
    return 0;
}
