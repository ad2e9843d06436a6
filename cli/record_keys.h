#pragma once
// The record's field names, as the answers of kestryn-calc --batch use them, read back as keys of
// a request: an answer sent back gives the same answer, and one with its computed field changed
// solves the same loan for another field. Fields that an answer computes (the amount financed,
// the periodic rate, the result flags, what a plan saves, ...) are ignored on input.
#include <optional>
#include <string>
#include <string_view>

#include "cli/calc_request.h"

namespace kestryn::cli {

// A date given as three field names.
struct DateKeys {
    std::optional<std::string> Year, Month, Day;
};
// What the field names of one line bring that takes the whole line to settle: the duration, given
// in years and in payments with the flag of which one counts, and the dates in three parts.
struct RecordKeys {
    std::optional<std::string> Years, Payments, InPayments;
    DateKeys FirstPayment, LoanDate;
    std::optional<std::string> TargetPayments;  // of an answer to --solve extra
};

enum class KeyUse : uint8_t { Taken, Ignored, Unknown };

// True for a field name that an answer computes.
bool IsAnswerOnlyKey(std::string_view key);
// True for a field name whose value is a JSON array rather than a string or a number: "RateChanges".
bool FieldTakesJsonValue(std::string_view key);
// Takes one key when it is a field name of the answers: KeyUse::Taken (with problem set when its
// value is wrong), KeyUse::Ignored for a field the answer computes, KeyUse::Unknown otherwise.
KeyUse SetRecordKey(CalcRequest& request, RecordKeys& keys, std::string_view key, std::string_view value,
                    std::string& problem);
// Sets the duration, the dates and the target of a solved extra from the field names; "" or what
// is wrong.
std::string FinishRecordKeys(CalcRequest& request, const RecordKeys& keys);

}  // namespace kestryn::cli
