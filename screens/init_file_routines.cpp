// The three routines through which the init file is read: open, read with the record's checks,
// close. A record is taken only when the whole file is a valid loan file; the settings of its
// extension block go into the file handle beside it.
#include <fcntl.h>
#include <unistd.h>

#include <span>
#include <vector>

#include "loan/loan_file.h"
#include "platform/retrying_io.h"
#include "screens/loan_files.h"

namespace kestryn::screens {

namespace {

constexpr int ReadMode = 1;

}  // namespace

void OpenLoanFile(const std::string& path, core::LoanFile& file, LoanRecord&, int mode, uint8_t&,
                  uint16_t& useDefaults, uint8_t& failure) {
    useDefaults = 1;
    failure = 1;
    file.Descriptor = -1;
    file.Extension = loan::LoanExtension{};
    if (mode != ReadMode) return;
    // Non-blocking, so that a FIFO in the way cannot hang the start-up.
    file.Descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.Descriptor >= 0) failure = 0;
}

void ReadLoanFile(core::LoanFile& file, LoanRecord& loan, uint8_t& failure, uint16_t& useDefaults) {
    useDefaults = 1;
    if (failure != 0 || file.Descriptor < 0) {
        failure = 1;
        return;
    }
    // One byte more than the largest loan file, so that a longer file is seen to be one.
    std::vector<uint8_t> bytes(loan::LoanFileSize + loan::MaxExtensionSize + 1);
    size_t total = 0;
    loan::LoanFileReport report;
    if (platform::ReadFully(file.Descriptor, bytes.data(), bytes.size(), total)) {
        loan::DecodeLoanFile(std::span<const uint8_t>(bytes.data(), total), loan, file.Extension, report);
    } else {
        report.Status = loan::LoanFileStatus::ReadFailed;
    }
    failure = report.Status == loan::LoanFileStatus::Ok ? 0 : 1;
    useDefaults = failure;
}

void CloseLoanFile(core::LoanFile& file, uint8_t&) {
    if (file.Descriptor >= 0) ::close(file.Descriptor);
    file.Descriptor = -1;
}

}  // namespace kestryn::screens
