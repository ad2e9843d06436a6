/*
 * Checks the lookups for schedule and computed-field codes: a known code gives its name, an
 * unknown one an empty string.
 */
#include "loan/loan_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace kestryn::loan {
namespace {

TEST(LoanCodes, ScheduleNamesAreElevenCharacters) {
    // Names are padded with blanks to the 11 letters of "Semimonthly".
    EXPECT_STREQ(ScheduleName(1), "Yearly     ");
    EXPECT_STREQ(ScheduleName(24), "Semimonthly");
    EXPECT_STREQ(ScheduleName(52), "Weekly     ");
    for (const ScheduleCodeName& entry : ScheduleCodes) {
        EXPECT_EQ(std::string(entry.Name).size(), 11u);
        EXPECT_TRUE(IsScheduleCode(entry.Code));
    }
    // Several of these sit next to valid codes, such as 25 after 24 and 53 after 52.
    for (int code : {0, 3, 13, 25, 53, 255}) {
        EXPECT_FALSE(IsScheduleCode(code)) << code;
        EXPECT_STREQ(ScheduleName(code), "");
    }
}

TEST(LoanCodes, ComputedFieldCodes) {
    for (int code : {4, 7, 8, 9, 11, 14}) EXPECT_STRNE(ComputedFieldName(code), "") << code;
    for (int code : {0, 5, 10, 12, 13, 15}) EXPECT_STREQ(ComputedFieldName(code), "") << code;
    EXPECT_STREQ(ComputedFieldName(11), "Payment");
}

}  // namespace
}  // namespace kestryn::loan
