#pragma once
// Loan files (.KLD): the 355 bytes of the loan record exactly as laid out, followed by the
// extension block when the loan has settings beyond the record. Reading validates everything
// before it takes anything; saving goes through a temporary file in the same directory, so a
// failed save never destroys the old file.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/loan_extension.h"
#include "base/loan_record.h"

namespace kestryn::loan {

inline constexpr size_t LoanFileSize = sizeof(LoanRecord);
inline constexpr char LoanFileExtension[] = ".KLD";
using LoanBytes = std::array<uint8_t, LoanFileSize>;

enum class LoanFileStatus : uint8_t {
    Ok,
    NotFound,      // no such file
    NoAccess,      // permission denied
    ReadFailed,    // any other error opening or reading
    WrongSize,     // shorter than 355 bytes, or longer without an extension block
    Damaged,       // not a valid loan record, or a damaged extension block
    WriteFailed,   // the file could not be written (the old one is intact)
};

struct LoanFileReport {
    LoanFileStatus Status = LoanFileStatus::Ok;
    int SystemError = 0;  // errno of a failed system call, else 0
    std::string Problem;  // what is wrong, for the user; empty when Status is Ok
};

// Why a record would not pass as a loan file (size aside); empty when it would. The amounts lie
// within what the field screens accept and the engine computes from them.
std::string LoanRecordProblem(const LoanRecord& loan);

void EncodeLoanRecord(const LoanRecord& loan, LoanBytes& bytes);
// Checks the bytes (size, signature, string lengths, schedule code, decimals, amounts, dates,
// counts)
// and, only when they are valid, copies them into loan.
void DecodeLoanRecord(std::span<const uint8_t> bytes, LoanRecord& loan, LoanFileReport& report);

// A whole file: the record and, after it, the extension block or nothing. Only when both are
// valid are they copied into loan and extension (the defaults when there is no block).
void DecodeLoanFile(std::span<const uint8_t> bytes, LoanRecord& loan, LoanExtension& extension,
                    LoanFileReport& report);
// The record followed by the extension's block (none when the extension is all default).
std::vector<uint8_t> EncodeLoanFile(const LoanRecord& loan, const LoanExtension& extension);

// The name a loan is saved under: name itself when it has an extension (a point in its last part
// after that part's first character), else name with ".KLD".
std::string WithLoanExtension(const std::string& name);

void ReadLoanRecordFile(const std::string& path, LoanRecord& loan, LoanExtension& extension,
                        LoanFileReport& report);
void WriteLoanRecordFile(const std::string& path, const LoanRecord& loan, const LoanExtension& extension,
                         LoanFileReport& report);
// The same through an open descriptor (a pipe, say) that name stands for in the messages: reading
// takes everything up to its end; writing sends the file's bytes, with no temporary file.
void ReadLoanRecordStream(int fd, const std::string& name, LoanRecord& loan, LoanExtension& extension,
                          LoanFileReport& report);
void WriteLoanRecordStream(int fd, const std::string& name, const LoanRecord& loan, const LoanExtension& extension,
                           LoanFileReport& report);

// The file a save to path writes: path itself when nothing is there yet or a regular file is;
// through a symbolic link (or a chain of them), the regular file it ends at, so that the file is
// updated and the link stays a link. Anything else is refused, since it cannot be written without
// being replaced: a directory, a named pipe, a device, a socket, a link to a file that does not
// exist. False with the reason in report (SystemError when looking at the path failed).
bool ResolveSaveTarget(const std::string& path, std::string& target, LoanFileReport& report);

// Writes bytes to a temporary file beside the save target (ResolveSaveTarget) and renames it over
// the target (keeping its permissions when it exists), so that a failed write leaves the old file
// as it was. False with report saying why (SystemError: the errno) when it failed. Temporaries
// of saves killed before their rename (ten minutes old or more) are removed first.
bool ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes, LoanFileReport& report);
// The same for a text (an exported schedule, a report).
bool ReplaceFileText(const std::string& path, std::string_view text, LoanFileReport& report);

}  // namespace kestryn::loan
