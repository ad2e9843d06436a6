// Settings > Number format: the form, its number fields, the tables, the comparison table, the
// CSV export and the loan file in the format chosen. The loan: 10,000.00 at 12 % in 12 payments,
// 888.49 each; the first pays 100.00 interest (1 % of 10,000.00) and leaves
// 10,000.00 + 100.00 - 888.49 = 9,211.51.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/number_format.h"
#include "screens/comparisons.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

using base::NumberFormat;

class NumberFormatTest : public ProgramTest {
protected:
    // Settings > Number format, and the entry of that digit (1 to 4).
    void ChooseFormat(char digit) {
        Console.Alt('G');
        Console.Key('N');
        Console.Key(uint8_t(digit));
    }
    NumberFormat Format() const { return loan::LoanGlobals.Extension.Numbers; }
    std::string FileText(const std::string& name) const {
        std::ifstream in(Dir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

struct FormatCase {
    char Digit;
    NumberFormat Format;
    const char* Payment;     // 888.49
    const char* Financed;    // 10000.00 on the form, which groups no thousands
    const char* Balance;     // 9,211.51 in the table
    const char* Principal;   // 10,000.00 in the comparison table
};
constexpr FormatCase Formats[] = {
    {'1', NumberFormat::PointDecimal, "888.49", "10000.00", "9,211.51", "10,000.00"},
    {'2', NumberFormat::CommaDecimal, "888,49", "10000,00", "9.211,51", "10.000,00"},
    {'3', NumberFormat::SpaceGroups, "888,49", "10000,00", "9 211,51", "10 000,00"},
    {'4', NumberFormat::ApostropheGroups, "888.49", "10000.00", "9'211.51", "10'000.00"},
};

TEST_F(NumberFormatTest, TheFormTheTableAndTheComparisonsShowTheFormatChosen) {
    for (const FormatCase& c : Formats) {
        SCOPED_TRACE(c.Digit);
        StartLikeTheProgram();
        EnterFirstLoan();
        ChooseFormat(c.Digit);
        EXPECT_FALSE(Run());
        EXPECT_EQ(Format(), c.Format);
        EXPECT_NE(Row(17).find(c.Payment), std::string::npos) << Row(17);
        EXPECT_NE(Row(11).find(c.Financed), std::string::npos) << Row(11);
        if (c.Format != NumberFormat::PointDecimal) {
            EXPECT_TRUE(ScreenShows("Numbers are now written " + std::string(base::NumberFormatName(c.Format)) + "."));
        }
        Console.Alt('L');
        Console.Key('A');   // Table > Amortization schedule
        EXPECT_FALSE(Run());
        EXPECT_NE(Row(4).find(c.Payment), std::string::npos) << Row(4);
        EXPECT_NE(Row(4).find(c.Balance), std::string::npos) << Row(4);
        Console.Key(Esc);
        Console.Alt('A');
        Console.Key('T');   // Comparisons > Table with current increments
        EXPECT_FALSE(Run());
        constexpr int CentreRow = 6 + screens::ComparisonRows / 2;
        EXPECT_EQ(Cells(1, CentreRow, 14), "     " + std::string(c.Principal));
        EXPECT_NE(Row(CentreRow).find(c.Payment), std::string::npos) << Row(CentreRow);
    }
}

// Under a decimal comma the number fields take the comma and refuse the point with a word that
// says so; under the default the comma is refused and the word points to the setting.
TEST_F(NumberFormatTest, TheFieldsTakeTheFormatsDecimalMark) {
    EnterFirstLoan();
    ChooseFormat('2');
    Retype('R', "7,5");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Value(Loan().AnnualRate), 7.5);
    EXPECT_EQ(Loan().RateDecimals, 1);
    EXPECT_EQ(Cells(31, 14, 4), "7,5 ");
    Console.Beeps = 0;
    Console.Alt('R');
    Console.Key(Ctrl('Y'));
    Console.Type("7.");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(31, 14, 4), "7   ");
    EXPECT_NE(Row(25).find(" A decimal comma, not a point (7,5) - or choose the number format in Settings. "),
              std::string::npos)
        << Row(25);
    EXPECT_EQ(Console.Beeps, 1);
    // A point typed first becomes "0," as it becomes "0." under the default.
    Console.Key(Ctrl('Y'));
    TypeEnter(",25");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Value(Loan().AnnualRate), 0.25);
    EXPECT_EQ(Cells(31, 14, 5), "0,25 ");

    StartLikeTheProgram();
    Console.Alt('R');
    Console.Key(Ctrl('Y'));
    Console.Type("7,");
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(25).find(" A decimal point, not a comma (7.5) - or choose the number format in Settings."),
              std::string::npos)
        << Row(25);
}

// Escape keeps the format; a format chosen goes into the loan file and comes back with it, and a
// loan in the default format is saved as its 355 bytes.
TEST_F(NumberFormatTest, TheLoanFileKeepsTheFormat) {
    EnterFirstLoan();
    Console.Alt('G');
    Console.Key('N');
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Format(), NumberFormat::PointDecimal);
    Console.ExtKey(F2);
    TypeEnter("plain");
    ChooseFormat('3');
    Console.ExtKey(F2);
    Console.Key(Ctrl('Y'));
    TypeEnter("spaced");
    EXPECT_FALSE(Run());
    EXPECT_EQ(std::filesystem::file_size(Dir / "plain.KLD"), 355u);
    EXPECT_GT(std::filesystem::file_size(Dir / "spaced.KLD"), 355u);

    for (const auto& [file, format] : {std::pair{"plain.KLD", NumberFormat::PointDecimal},
                                       std::pair{"spaced.KLD", NumberFormat::SpaceGroups}}) {
        StartLikeTheProgram();
        ChooseFormat('2');
        Console.ExtKey(F3);
        Console.Key('Y');   // the format chosen is a change not saved
        Console.Key(Ctrl('Y'));
        TypeEnter(file);
        EXPECT_FALSE(Run());
        EXPECT_EQ(Format(), format) << file;
        EXPECT_NE(Row(17).find(format == NumberFormat::SpaceGroups ? "888,49" : "888.49"), std::string::npos)
            << Row(17);
    }
}

// The CSV export of a loan under a decimal comma: the amounts with the comma, separated by
// semicolons.
TEST_F(NumberFormatTest, TheExportUsesSemicolonsAfterADecimalComma) {
    EnterFirstLoan();
    ChooseFormat('2');
    Console.Alt('I');
    Console.Key('E');
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    const std::string text = FileText("SCHEDULE.CSV");
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2),
              "Number;Date;Payment;Interest;Principal;Balance\r\n1;2027-01-20;888,49;100,00;788,49;9211,51\r\n");
}

}  // namespace
}  // namespace kestryn::screenstest
