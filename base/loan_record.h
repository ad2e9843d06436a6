#pragma once
// The loan record: 35 fields in fixed order, 355 bytes with no gaps, exactly as it is stored in
// loan files. One current record and one LoanCopy live for the whole run.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/loan_extension.h"
#include "base/real6.h"

namespace kestryn::loan {

using calc::Real6;

// A length-prefixed string of fixed capacity: string[N] occupies N + 1 bytes.
template <int N>
struct PString {
    uint8_t Length = 0;
    char Chars[N] = {};

    std::string Str() const { return std::string(Chars, Length <= N ? Length : N); }
    // Sets the text, cut to the capacity; the bytes after it are left as they were.
    void Set(std::string_view text) {
        Length = static_cast<uint8_t>(text.size() < size_t(N) ? text.size() : size_t(N));
        std::memcpy(Chars, text.data(), Length);
    }
    static constexpr int Capacity = N;
};

// Little-endian 16-bit integers stored byte-wise, so the record has no alignment gaps.
struct Int16LE {
    uint8_t B[2] = {0, 0};
    operator int16_t() const { return static_cast<int16_t>(B[0] | (B[1] << 8)); }
    Int16LE& operator=(int v) { B[0] = uint8_t(v & 0xFF); B[1] = uint8_t((v >> 8) & 0xFF); return *this; }
};
struct WordLE {
    uint8_t B[2] = {0, 0};
    operator uint16_t() const { return static_cast<uint16_t>(B[0] | (B[1] << 8)); }
    WordLE& operator=(unsigned v) { B[0] = uint8_t(v & 0xFF); B[1] = uint8_t((v >> 8) & 0xFF); return *this; }
};

#pragma pack(push, 1)
struct LoanRecord {
    PString<7> Signature;          //  1
    Real6 ProgramVersion;          //  2
    Real6 AmountFinanced;          //  3
    Real6 LoanPrincipal;           //  4
    Real6 AdditionalCosts;         //  5
    Real6 Payment;                 //  6
    Real6 DeferredPrincipal;       //  7
    Real6 DeferredInterest;        //  8
    Real6 AnnualRate;              //  9
    Real6 PeriodicRate;            // 10
    Real6 LoanPoints;              // 11
    Real6 PointsAmount;            // 12
    uint8_t PaymentDecimals;       // 13
    uint8_t PrincipalDecimals;     // 14
    uint8_t CostsDecimals;         // 15
    uint8_t RateDecimals;          // 16
    uint8_t PointsDecimals;        // 17
    uint8_t DeferredDecimals;      // 18
    uint8_t PaymentsPerYear;       // 19
    uint8_t ReservedA[2];          // 20
    Int16LE DurationYears;         // 21
    Int16LE PaymentCount;          // 22
    PString<80> LoanCompany;       // 23
    PString<80> Borrower;          // 24
    PString<80> Comment;           // 25
    WordLE LoanMonth;              // 26
    WordLE LoanDay;                // 27
    WordLE LoanYear;               // 28
    WordLE FirstPaymentMonth;      // 29
    WordLE FirstPaymentDay;        // 30
    WordLE PaymentDay;             // 31
    WordLE FirstPaymentYear;       // 32
    uint8_t ReservedB[6];          // 33
    PString<2> CurrencySymbol;     // 34
    WordLE DateFormat;             // 35
};
#pragma pack(pop)
static_assert(sizeof(LoanRecord) == 355, "the loan record is 355 bytes");

// Computed-field codes: each is also the main state in which that quantity is edited.
// The payment-schedule codes (payments a year) with their names.
struct ScheduleCodeName {
    uint8_t Code;
    const char* Name;  // exactly 11 characters, padded with blanks
};
inline constexpr ScheduleCodeName ScheduleCodes[7] = {
    {1, "Yearly     "}, {2, "Semiyearly "}, {4, "Quarterly  "}, {12, "Monthly    "},
    {24, "Semimonthly"}, {26, "Biweekly   "}, {52, "Weekly     "},
};
constexpr bool IsScheduleCode(int code) {
    for (const ScheduleCodeName& entry : ScheduleCodes) {
        if (entry.Code == code) return true;
    }
    return false;
}

enum ComputedFieldCode : uint8_t {
    CfPrincipal = 4,
    CfDeferredPrincipal = 7,
    CfAnnualRate = 8,
    CfDuration = 9,
    CfPayment = 11,
    CfBalance = 14,
};

// One loan as the calculation works on it: the record, its settings beyond the record, and the
// state of the fields around it (which one is computed, the duration's unit, the balance asked
// for). The engine takes it as an argument; kestryn-calc builds one for each request.
struct LoanState {
    LoanRecord Loan{};
    LoanExtension Extension{};          // the loan's settings beyond the record
    uint8_t ComputedField = CfPayment;
    uint8_t DurationInPayments = 0;
    uint8_t RecheckDurationUnit = 0;
    int16_t BalancePaymentNumber = 1;
    Real6 BalanceAtPayment{};
    uint8_t BalanceMode = 0;
};

// The program's one loan and the values that live beside it, one instance for the whole run.
struct LoanGlobalsState : LoanState {
    LoanRecord LoanCopy{};              // copy after start-up; buffer for loading a file
    LoanExtension ExtensionCopy{};      // beside LoanCopy: what a loaded file brought
    PString<80> LoanFileName{};
};
extern LoanGlobalsState LoanGlobals;
void ResetLoanGlobals();

}  // namespace kestryn::loan
