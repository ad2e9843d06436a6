// The number formats: their names, marks and CSV separators, and a number's text in each, with a
// currency before or after it.
#include "base/money_text.h"
#include "base/number_format.h"

#include <gtest/gtest.h>

namespace kestryn::loantest {
namespace {

using base::NumberFormat;

TEST(NumberFormat, EachFormatWritesANumberAsItsNameDoes) {
    const struct {
        NumberFormat Format;
        const char* Name;
        char Separator;
        const char* Grouped;   // -1,234,567.89 in the format
        const char* Rate;      // 7.250
    } cases[] = {
        {NumberFormat::PointDecimal, "1,234.56", ',', "-1,234,567.89", "7.250"},
        {NumberFormat::CommaDecimal, "1.234,56", ';', "-1.234.567,89", "7,250"},
        {NumberFormat::SpaceGroups, "1 234,56", ';', "-1 234 567,89", "7,250"},
        {NumberFormat::ApostropheGroups, "1'234.56", ',', "-1'234'567.89", "7.250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(base::NumberFormatName(c.Format), c.Name);
        EXPECT_EQ(base::InFormat(c.Format, "1,234.56"), c.Name);
        EXPECT_EQ(base::InFormat(c.Format, "-1,234,567.89"), c.Grouped);
        EXPECT_EQ(base::InFormat(c.Format, "7.250"), c.Rate);
        EXPECT_EQ(base::CsvSeparator(c.Format), c.Separator);
        NumberFormat named = NumberFormat::PointDecimal;
        ASSERT_TRUE(base::NumberFormatNamed(c.Name, named));
        EXPECT_EQ(named, c.Format);
    }
    NumberFormat kept = NumberFormat::SpaceGroups;
    for (const char* other : {"", "1234.56", "1,234,56", "de", "1.234.56"}) {
        EXPECT_FALSE(base::NumberFormatNamed(other, kept)) << other;
        EXPECT_EQ(kept, NumberFormat::SpaceGroups);
    }
}

// The currency keeps its place and the minus sign stays in front of a currency before the amount.
TEST(NumberFormat, AnAmountWithItsCurrencyInTheFormat) {
    using loan::CurrencyPlace;
    const loan::CurrencyStyle euroAfter{"\xe2\x82\xac", CurrencyPlace::After, true};
    const loan::CurrencyStyle dollar{" $"};
    EXPECT_EQ(base::WithCurrency(euroAfter, "-1,234.56", NumberFormat::CommaDecimal), "-1.234,56 \xe2\x82\xac");
    EXPECT_EQ(base::WithCurrency(dollar, "-1,234.56", NumberFormat::SpaceGroups), " -$1 234,56");
    EXPECT_EQ(base::WithCurrency({"CHF", CurrencyPlace::Before, true}, "1234.5", NumberFormat::ApostropheGroups),
              "CHF 1234.5");
    EXPECT_EQ(base::WithCurrency(dollar, "-46.62"), " -$46.62");
}

}  // namespace
}  // namespace kestryn::loantest
