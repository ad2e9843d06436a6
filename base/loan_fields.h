#pragma once
// The loan's quantities as the main form edits them, one row each, in the order of their field
// states 0 to 12: the hot key, where the label, its highlight, its click area and the value stand,
// the hint topic (its help page is the hint's), the kind and the limit, the record field it edits,
// and the kestryn-calc option (also the key of a --batch line) and answer key that stand for it.
// Navigation, the form, the field screens, the loan file's checks, the calculation and kestryn-calc
// all read it here, so that a quantity is spelt once. Columns and rows count from 1.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/field_limits.h"
#include "base/loan_record.h"

namespace kestryn::loan {

// Cells on the form: a column, a row and a width.
struct TextArea {
    uint8_t Col, Row, Width;
};

// A label as drawn at start-up, its hot letter at HotCol (0: none).
struct FieldLabel {
    uint8_t Col, Row;
    const char* Text;
    uint8_t HotCol;
};

// The cells a label's highlight covers (the blank in front included), its hot letter at HotCol.
struct LabelArea {
    uint8_t Col, Row, Length, HotCol;
};

// Where a click selects the field: its row and columns (0, 0: the whole row).
struct ClickArea {
    uint8_t Row, FirstCol, LastCol;
};

enum class FieldKind : uint8_t { Text, Money, Percent, Count, Date, Pick };

// The field states of the main form (main states 0 to 12); a computed field's state is its code.
enum FieldState : uint8_t {
    FieldCompany,
    FieldBorrower,
    FieldComment,
    FieldSchedule,
    FieldPrincipal = CfPrincipal,
    FieldCosts,
    FieldPoints,
    FieldDeferred = CfDeferredPrincipal,
    FieldRate = CfAnnualRate,
    FieldDuration = CfDuration,
    FieldBalanceNumber,
    FieldPayment = CfPayment,
    FieldFirstPayment,
    FieldStateCount
};

struct LoanField {
    FieldState State;
    char HotKey;
    FieldKind Kind;
    FieldLabel Label;  // Text nullptr: drawn apart (the payment's, the balance's number's)
    LabelArea Highlight;
    ClickArea Click;
    TextArea Value;     // where the value is shown
    uint8_t EditWidth;  // the cells its field screen edits, from the value's first
    uint8_t HintTopic;
    FieldLimit Limit{};
    // The record's value and its decimals, for amounts and rates; the text, for texts.
    Real6 LoanRecord::*Amount = nullptr;
    uint8_t LoanRecord::*Decimals = nullptr;
    PString<80> LoanRecord::*Text = nullptr;
    // The kestryn-calc option that gives it, which is also its key in a --batch line, and the key
    // of an answer that tells it; for the duration, the option and key of a count of payments too.
    std::string_view Option{}, AnswerKey{};
    std::string_view OptionInPayments{}, AnswerKeyInPayments{};
};

inline constexpr LoanField LoanFields[FieldStateCount] = {
    {.State = FieldCompany, .HotKey = 'Y', .Kind = FieldKind::Text, .Label = {3, 6, "Loan Company:", 14},
     .Highlight = {2, 6, 14, 14}, .Click = {6, 0, 0}, .Value = {17, 6, 61}, .EditWidth = 61, .HintTopic = 4,
     .Text = &LoanRecord::LoanCompany, .AnswerKey = "LoanCompany"},
    {.State = FieldBorrower, .HotKey = 'W', .Kind = FieldKind::Text, .Label = {3, 7, "Borrower:", 8},
     .Highlight = {2, 7, 10, 8}, .Click = {7, 0, 0}, .Value = {13, 7, 65}, .EditWidth = 65, .HintTopic = 5,
     .Text = &LoanRecord::Borrower, .AnswerKey = "Borrower"},
    {.State = FieldComment, .HotKey = 'M', .Kind = FieldKind::Text, .Label = {3, 8, "Comment:", 5},
     .Highlight = {2, 8, 9, 5}, .Click = {8, 0, 0}, .Value = {12, 8, 66}, .EditWidth = 66, .HintTopic = 6,
     .Text = &LoanRecord::Comment, .AnswerKey = "Comment"},
    {.State = FieldSchedule, .HotKey = 'S', .Kind = FieldKind::Pick,
     .Label = {3, 9, "Payment schedule (number of payments per year): ", 11}, .Highlight = {2, 9, 48, 11},
     .Click = {9, 0, 0}, .Value = {51, 9, 11}, .EditWidth = 11, .HintTopic = 7, .Option = "per-year",
     .AnswerKey = "PaymentsPerYear"},
    {.State = FieldPrincipal, .HotKey = 'P', .Kind = FieldKind::Money, .Label = {3, 11, "Loan principal:", 8},
     .Highlight = {2, 11, 16, 8}, .Click = {11, 1, 38}, .Value = {20, 11, 14}, .EditWidth = 14, .HintTopic = 8,
     .Limit = PrincipalLimit, .Amount = &LoanRecord::LoanPrincipal, .Decimals = &LoanRecord::PrincipalDecimals,
     .Option = "principal", .AnswerKey = "LoanPrincipal"},
    {.State = FieldCosts, .HotKey = 'C', .Kind = FieldKind::Money, .Label = {3, 12, "Additional loan costs:", 19},
     .Highlight = {2, 12, 23, 19}, .Click = {12, 1, 38}, .Value = {27, 12, 8}, .EditWidth = 8, .HintTopic = 23,
     .Limit = CostsLimit, .Amount = &LoanRecord::AdditionalCosts, .Decimals = &LoanRecord::CostsDecimals,
     .Option = "costs", .AnswerKey = "AdditionalCosts"},
    {.State = FieldPoints, .HotKey = 'O', .Kind = FieldKind::Percent, .Label = {3, 13, "Loan points charged: ", 9},
     .Highlight = {2, 13, 21, 9}, .Click = {13, 1, 38}, .Value = {24, 13, 6}, .EditWidth = 6, .HintTopic = 24,
     .Limit = PointsLimit, .Amount = &LoanRecord::LoanPoints, .Decimals = &LoanRecord::PointsDecimals,
     .Option = "points", .AnswerKey = "LoanPoints"},
    {.State = FieldDeferred, .HotKey = 'E', .Kind = FieldKind::Money, .Label = {41, 13, "Deferred principal:", 42},
     .Highlight = {40, 13, 20, 42}, .Click = {13, 40, 80}, .Value = {62, 13, 14}, .EditWidth = 14, .HintTopic = 22,
     .Limit = FinancedLimit, .Amount = &LoanRecord::DeferredPrincipal, .Decimals = &LoanRecord::DeferredDecimals,
     .Option = "deferred", .AnswerKey = "DeferredPrincipal"},
    {.State = FieldRate, .HotKey = 'R', .Kind = FieldKind::Percent, .Label = {3, 14, "Annual percentage rate (%): ", 21},
     .Highlight = {2, 14, 28, 21}, .Click = {14, 1, 38}, .Value = {31, 14, 14}, .EditWidth = 14, .HintTopic = 9,
     .Limit = RateLimit, .Amount = &LoanRecord::AnnualRate, .Decimals = &LoanRecord::RateDecimals,
     .Option = "apr", .AnswerKey = "AnnualRate"},
    {.State = FieldDuration, .HotKey = 'D', .Kind = FieldKind::Count,
     .Label = {3, 15, "Duration of loan in years:    ", 3}, .Highlight = {2, 15, 30, 3}, .Click = {15, 1, 38},
     .Value = {33, 15, 14}, .EditWidth = 5, .HintTopic = 10, .Limit = PaymentCountLimit, .Option = "years",
     .AnswerKey = "DurationYears", .OptionInPayments = "payments", .AnswerKeyInPayments = "PaymentCount"},
    {.State = FieldBalanceNumber, .HotKey = 'N', .Kind = FieldKind::Count, .Label = {}, .Highlight = {40, 15, 33, 41},
     .Click = {15, 40, 78}, .Value = {74, 15, 4}, .EditWidth = 5, .HintTopic = 13, .Limit = PaymentCountLimit,
     .Option = "balance-at", .AnswerKey = "BalancePaymentNumber"},
    {.State = FieldPayment, .HotKey = 'T', .Kind = FieldKind::Money, .Label = {}, .Highlight = {2, 17, 9, 9},
     .Click = {17, 1, 30}, .Value = {13, 17, 14}, .EditWidth = 14, .HintTopic = 11, .Limit = PaymentLimit,
     .Amount = &LoanRecord::Payment, .Decimals = &LoanRecord::PaymentDecimals, .Option = "payment",
     .AnswerKey = "Payment"},
    {.State = FieldFirstPayment, .HotKey = 'F', .Kind = FieldKind::Date,
     .Label = {3, 18, "Date of first payment (MM/DD/YY): ", 11}, .Highlight = {2, 18, 35, 11}, .Click = {18, 1, 48},
     .Value = {38, 18, 11}, .EditWidth = 11, .HintTopic = 11, .Option = "first-payment",
     .AnswerKey = "FirstPayment"},
};
static_assert(
    [] {
        for (size_t i = 0; i < FieldStateCount; ++i)
            if (LoanFields[i].State != i) return false;
        return true;
    }(),
    "the rows stand in the order of their field states");

constexpr const LoanField& FieldOf(FieldState state) { return LoanFields[state]; }

// The field whose hot key is key (an upper-case letter), or nullptr.
constexpr const LoanField* FieldOfKey(uint8_t key) {
    for (const LoanField& field : LoanFields)
        if (uint8_t(field.HotKey) == key) return &field;
    return nullptr;
}

}  // namespace kestryn::loan
