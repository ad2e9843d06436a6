#include "loan/loan_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/loan_fields.h"
#include "calc/dates.h"
#include "loan/loan_codes.h"
#include "platform/retrying_io.h"

namespace kestryn::loan {

namespace {

constexpr std::string_view SignatureText = "KESTRYN";
constexpr uint8_t MaxDecimals = 11;
constexpr uint16_t MaxYear = 9999;
constexpr int MostPayments = int(PaymentCountLimit.Units);

// What the field screens let a user enter (the limits of the fields' rows), and what the engine
// computes from such entries: the amount financed is at most the largest principal, costs and
// points amount together.
struct AmountRange {
    const char* What;
    calc::Extended Largest;
};
constexpr calc::Extended LargestPrincipal = FieldOf(FieldPrincipal).Limit.Largest();
constexpr calc::Extended LargestCosts = FieldOf(FieldCosts).Limit.Largest();
constexpr calc::Extended LargestPoints = FieldOf(FieldPoints).Limit.Largest();
constexpr calc::Extended LargestRate = FieldOf(FieldRate).Limit.Largest();
constexpr calc::Extended LargestPointsAmount = LargestPrincipal * LargestPoints / 100;
constexpr calc::Extended LargestFinanced = LargestPrincipal + LargestCosts + LargestPointsAmount;
static_assert(FieldOf(FieldDeferred).Limit.Largest() == LargestFinanced);
constexpr calc::Extended LargestPayment = FieldOf(FieldPayment).Limit.Largest();
// A year's rate of 99.999 % compounded however often within the year stays below e - 1.
constexpr calc::Extended LargestPeriodicRate = 1.71828182845904523536L;
// Room for the rounding of a limit stored as a 6-byte real (39 fraction bits).
constexpr calc::Extended RelativeSlack = 1e-10L;

constexpr auto DurationAboveLimit = JoinText({"the duration is above ", GroupedText(PaymentCountLimit), " payments"});

std::string DateProblem(const char* what, uint16_t month, uint16_t day, uint16_t year) {
    if (month < 1 || month > 12) return std::string(what) + " has no valid month";
    if (year < 1 || year > MaxYear) return std::string(what) + " has no valid year";
    if (!calc::IsCalendarDate(month, day, year)) return std::string(what) + " has no valid day";
    return "";
}

template <int N>
bool LengthFits(const PString<N>& text) {
    return text.Length <= N;
}

std::string StringProblem(const LoanRecord& loan) {
    if (!LengthFits(loan.Signature) || loan.Signature.Str() != SignatureText) return "it is not a KESTRYN loan file";
    if (!LengthFits(loan.LoanCompany)) return "the loan company text is too long";
    if (!LengthFits(loan.Borrower)) return "the borrower text is too long";
    if (!LengthFits(loan.Comment)) return "the comment text is too long";
    if (!LengthFits(loan.CurrencySymbol)) return "the currency text is too long";
    return "";
}

std::string NumberProblem(const LoanRecord& loan) {
    const uint8_t decimals[] = {loan.PaymentDecimals, loan.PrincipalDecimals, loan.CostsDecimals,
                                loan.RateDecimals,    loan.PointsDecimals,    loan.DeferredDecimals};
    for (uint8_t d : decimals) {
        if (d > MaxDecimals) return "a number of decimals is above 11";
    }
    if (!IsScheduleCode(loan.PaymentsPerYear)) return "the payment schedule code is unknown";
    if (loan.PaymentCount < 0) return "the number of payments is negative";
    if (loan.DurationYears < 0) return "the duration is negative";
    if (int(loan.DurationYears) * loan.PaymentsPerYear > MostPayments) return std::string(DurationAboveLimit.View());
    if (loan.DateFormat < 1 || loan.DateFormat > 3) return "the date format code is unknown";
    return "";
}

std::string AmountsProblem(const LoanRecord& loan) {
    const std::pair<const Real6*, AmountRange> amounts[] = {
        {&loan.LoanPrincipal, {"the loan principal", LargestPrincipal}},
        {&loan.AdditionalCosts, {"the additional costs", LargestCosts}},
        {&loan.LoanPoints, {"the loan points", LargestPoints}},
        {&loan.PointsAmount, {"the points amount", LargestPointsAmount}},
        {&loan.AmountFinanced, {"the amount financed", LargestFinanced}},
        {&loan.DeferredPrincipal, {"the deferred principal", FieldOf(FieldDeferred).Limit.Largest()}},
        {&loan.DeferredInterest, {"the deferred interest", LargestFinanced}},
        {&loan.AnnualRate, {"the annual percentage rate", LargestRate}},
        {&loan.PeriodicRate, {"the periodic rate", LargestPeriodicRate}},
        {&loan.Payment, {"the payment", LargestPayment}},
    };
    for (const auto& [value, range] : amounts) {
        const calc::Extended x = calc::ToExtended(*value);
        if (x < 0 || x > range.Largest * (1 + RelativeSlack)) return "out of range: " + std::string(range.What);
    }
    return "";
}

std::string DatesProblem(const LoanRecord& loan) {
    std::string problem = DateProblem("the loan date", loan.LoanMonth, loan.LoanDay, loan.LoanYear);
    if (problem.empty()) {
        problem = DateProblem("the first payment date", loan.FirstPaymentMonth, loan.FirstPaymentDay,
                              loan.FirstPaymentYear);
    }
    if (problem.empty() && (loan.PaymentDay < 1 || loan.PaymentDay > 31)) problem = "the payment day is not 1 to 31";
    return problem;
}

void Fail(LoanFileReport& report, LoanFileStatus status, int systemError, std::string problem) {
    report.Status = status;
    report.SystemError = systemError;
    report.Problem = std::move(problem);
}

// A failed system call on path: its errno and the system's words for it.
void FailOnError(LoanFileReport& report, LoanFileStatus status, int error, const std::string& path) {
    Fail(report, status, error, path + ": " + std::strerror(error));
}

LoanFileStatus StatusOfOpenError(int error) {
    if (error == ENOENT || error == ENOTDIR) return LoanFileStatus::NotFound;
    if (error == EACCES || error == EPERM) return LoanFileStatus::NoAccess;
    return LoanFileStatus::ReadFailed;
}

// Reads until the end of the file or until capacity bytes are read.
bool ReadAll(int fd, uint8_t* buffer, size_t capacity, size_t& total, int& error) {
    if (platform::ReadFully(fd, buffer, capacity, total)) return true;
    error = errno;
    return false;
}

bool WriteAll(int fd, const uint8_t* data, size_t size, int& error) {
    if (platform::WriteFully(fd, data, size)) return true;
    error = errno;
    return false;
}

// A save writes ".kestryn-save-" and six letters beside its file, then renames it over the file.
constexpr std::string_view TemporaryPrefix = ".kestryn-save-";
constexpr size_t TemporaryLength = TemporaryPrefix.size() + 6;
// Older than this, a temporary of ours belongs to a save that was killed, not one in progress.
constexpr time_t StaleSeconds = 600;

// Removes what saves killed before their rename left in the directory: our temporaries (by name,
// owner and age), never anything else.
void RemoveStaleTemporaries(const std::string& directory) {
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != TemporaryLength || name.substr(0, TemporaryPrefix.size()) != TemporaryPrefix) continue;
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == geteuid() && now - info.st_mtime > StaleSeconds)
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A replaced file keeps its permissions; a new one gets the usual ones under the umask.
mode_t ModeForSavedFile(const std::string& path) {
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// What a file that is not a regular one is, for the message that refuses to save over it.
std::string KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

std::string WrongSizeText(size_t size) {
    return "a loan file has 355 bytes; this one has " + std::to_string(size);
}

bool StartsLikeBlock(std::span<const uint8_t> block) {
    return block.size() >= sizeof ExtensionMagic &&
           std::memcmp(block.data(), ExtensionMagic, sizeof ExtensionMagic) == 0;
}

}  // namespace

std::string LoanRecordProblem(const LoanRecord& loan) {
    std::string problem = StringProblem(loan);
    if (problem.empty()) problem = NumberProblem(loan);
    if (problem.empty()) problem = AmountsProblem(loan);
    if (problem.empty()) problem = DatesProblem(loan);
    return problem;
}

void EncodeLoanRecord(const LoanRecord& loan, LoanBytes& bytes) { std::memcpy(bytes.data(), &loan, LoanFileSize); }

void DecodeLoanRecord(std::span<const uint8_t> bytes, LoanRecord& loan, LoanFileReport& report) {
    report = LoanFileReport{};
    if (bytes.size() != LoanFileSize) {
        Fail(report, LoanFileStatus::WrongSize, 0, WrongSizeText(bytes.size()));
        return;
    }
    LoanRecord candidate;
    std::memcpy(&candidate, bytes.data(), LoanFileSize);
    std::string problem = LoanRecordProblem(candidate);
    if (!problem.empty()) {
        Fail(report, LoanFileStatus::Damaged, 0, "damaged loan file: " + problem);
        return;
    }
    loan = candidate;
}

void DecodeLoanFile(std::span<const uint8_t> bytes, LoanRecord& loan, LoanExtension& extension,
                    LoanFileReport& report) {
    report = LoanFileReport{};
    const std::span<const uint8_t> block = bytes.size() > LoanFileSize ? bytes.subspan(LoanFileSize)
                                                                        : std::span<const uint8_t>();
    // Bytes after the record that do not even begin like a block make a file of the wrong size.
    if (bytes.size() < LoanFileSize || (!block.empty() && !StartsLikeBlock(block))) {
        Fail(report, LoanFileStatus::WrongSize, 0, WrongSizeText(bytes.size()));
        return;
    }
    LoanRecord record;
    DecodeLoanRecord(bytes.first(LoanFileSize), record, report);
    if (report.Status != LoanFileStatus::Ok) return;
    LoanExtension candidate;
    if (!block.empty()) {
        std::string problem = DecodeLoanExtension(block, candidate);
        if (!problem.empty()) {
            Fail(report, LoanFileStatus::Damaged, 0, "damaged loan file: " + problem);
            return;
        }
    }
    loan = record;
    extension = std::move(candidate);
}

std::vector<uint8_t> EncodeLoanFile(const LoanRecord& loan, const LoanExtension& extension) {
    LoanBytes record;
    EncodeLoanRecord(loan, record);
    std::vector<uint8_t> bytes(record.begin(), record.end());
    const std::vector<uint8_t> block = EncodeLoanExtension(extension);
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

std::string WithLoanExtension(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (name.size() > start + 1 && name.find('.', start + 1) != std::string::npos) return name;
    return name + LoanFileExtension;
}

void ReadLoanRecordFile(const std::string& path, LoanRecord& loan, LoanExtension& extension,
                        LoanFileReport& report) {
    report = LoanFileReport{};
    // Not blocking on open: a pipe or device named like a loan file must not hang the program.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        FailOnError(report, StatusOfOpenError(error), error, path);
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        Fail(report, LoanFileStatus::ReadFailed, 0, path + ": not a regular file");
        return;
    }
    ReadLoanRecordStream(fd, path, loan, extension, report);
    close(fd);
}

void ReadLoanRecordStream(int fd, const std::string& name, LoanRecord& loan, LoanExtension& extension,
                          LoanFileReport& report) {
    report = LoanFileReport{};
    // One byte more than the largest file, so that a longer one shows as too long.
    std::vector<uint8_t> buffer(LoanFileSize + MaxExtensionSize + 1);
    size_t total = 0;
    int error = 0;
    if (!ReadAll(fd, buffer.data(), buffer.size(), total, error)) {
        FailOnError(report, LoanFileStatus::ReadFailed, error, name);
        return;
    }
    DecodeLoanFile(std::span<const uint8_t>(buffer.data(), total), loan, extension, report);
    if (report.Status != LoanFileStatus::Ok) report.Problem = name + ": " + report.Problem;
}

bool ResolveSaveTarget(const std::string& path, std::string& target, LoanFileReport& report) {
    report = LoanFileReport{};
    target = path;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return true;   // a new file; a missing folder is the write's to report
        FailOnError(report, LoanFileStatus::WriteFailed, errno, path);
        return false;
    }
    const bool link = S_ISLNK(info.st_mode);
    if (link) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved == nullptr && errno == ENOENT) {
            Fail(report, LoanFileStatus::WriteFailed, 0, path + " is a link to a file that does not exist");
            return false;
        }
        if (resolved == nullptr) {
            FailOnError(report, LoanFileStatus::WriteFailed, errno, path);
            return false;
        }
        target = resolved;
        std::free(resolved);
        if (stat(target.c_str(), &info) != 0) {
            FailOnError(report, LoanFileStatus::WriteFailed, errno, path);
            return false;
        }
    }
    if (!S_ISREG(info.st_mode)) {
        Fail(report, LoanFileStatus::WriteFailed, 0,
             path + (link ? " is a link to " : " is ") + KindOfFile(info.st_mode) + ", not a file");
        return false;
    }
    return true;
}

bool ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes, LoanFileReport& report) {
    std::string target;
    if (!ResolveSaveTarget(path, target, report)) return false;
    RemoveStaleTemporaries(DirectoryOf(target));
    std::string temporary = DirectoryOf(target) + std::string(TemporaryPrefix) + "XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        FailOnError(report, LoanFileStatus::WriteFailed, errno, path);
        return false;
    }
    int error = 0;
    bool written = WriteAll(fd, bytes.data(), bytes.size(), error);
    if (written && fchmod(fd, ModeForSavedFile(target)) != 0) {
        error = errno;
        written = false;
    }
    if (written && fsync(fd) != 0) {
        error = errno;
        written = false;
    }
    if (close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    if (written && rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
        FailOnError(report, LoanFileStatus::WriteFailed, error != 0 ? error : EIO, path);
    }
    return written;
}

bool ReplaceFileText(const std::string& path, std::string_view text, LoanFileReport& report) {
    return ReplaceFileContents(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), report);
}

namespace {

// Never write a file that would not load again: false with the reason when the loan would not.
bool MaySave(const std::string& name, const LoanRecord& loan, LoanFileReport& report) {
    report = LoanFileReport{};
    std::string problem = LoanRecordProblem(loan);
    if (!problem.empty()) Fail(report, LoanFileStatus::WriteFailed, 0, name + ": the loan cannot be saved: " + problem);
    return problem.empty();
}

}  // namespace

void WriteLoanRecordFile(const std::string& path, const LoanRecord& loan, const LoanExtension& extension,
                         LoanFileReport& report) {
    if (MaySave(path, loan, report)) ReplaceFileContents(path, EncodeLoanFile(loan, extension), report);
}

void WriteLoanRecordStream(int fd, const std::string& name, const LoanRecord& loan, const LoanExtension& extension,
                           LoanFileReport& report) {
    if (!MaySave(name, loan, report)) return;
    const std::vector<uint8_t> bytes = EncodeLoanFile(loan, extension);
    int error = 0;
    if (!WriteAll(fd, bytes.data(), bytes.size(), error)) FailOnError(report, LoanFileStatus::WriteFailed, error, name);
}

}  // namespace kestryn::loan
