// Comparisons > Compare with a loan file... with loans paid at other frequencies and with files
// that cannot be compared, as a user works it; the figures against the refinance model.
#include <chrono>
#include <cmath>
#include <string>

#include "loan/loan_file.h"
#include "tests/screens/menu_program_fixture.h"
#include "tests/support/loan_builder.h"
#include "tests/support/refinance_model.h"

namespace kestryn::screenstest {
namespace {

using namespace std::chrono;

// Cents as the screen shows money: thousands separated by commas, two decimals.
std::string Money(int64_t cents) {
    std::string whole = std::to_string((cents < 0 ? -cents : cents) / 100);
    for (int at = int(whole.size()) - 3; at > 0; at -= 3) whole.insert(size_t(at), ",");
    const int64_t part = (cents < 0 ? -cents : cents) % 100;
    return (cents < 0 ? "-" : "") + whole + "." + (part < 10 ? "0" : "") + std::to_string(part);
}

std::string MonthText(year_month month) {
    const unsigned m = unsigned(month.month());
    return (m < 10 ? "0" : "") + std::to_string(m) + "/" + std::to_string(int(month.year()));
}

class LoanComparisonTest : public ProgramTest {
protected:
    // Today is 12/20/2026: 200,000.00 at 6.5 % over 360 monthly payments from 01/20/2027.
    const testsupport::ModelLoan Current{200000, 6.5L, 12, 360, year(2027) / 1 / 20};
    const year_month_day LoanDate = year(2026) / 12 / 20;

    void EnterCurrentLoan() {
        for (auto [field, value] : {std::pair{'P', "200000"}, std::pair{'R', "6.5"}}) {
            Console.Alt(uint8_t(field));
            Console.Key(Ctrl('Y'));
            TypeEnter(value);
        }
        Console.Key(Ctrl('Y'));
        TypeEnter("360");
    }
    // A loan file written as the program writes it.
    void WriteLoanFile(const std::string& name, const loan::LoanRecord& record) {
        loan::LoanFileReport report;
        loan::WriteLoanRecordFile((Dir / name).string(), record, {}, report);
        ASSERT_EQ(report.Status, loan::LoanFileStatus::Ok) << report.Problem;
    }
    void CompareWith(const std::string& name) {
        Console.Alt('A');
        Console.Key('C');
        Console.Key(Ctrl('Y'));
        TypeEnter(name);
    }
    int FindRow(const std::string& text) const {
        for (int row = 1; row <= 25; ++row)
            if (Row(row).find(text) != std::string::npos) return row;
        return 0;
    }
};

// A monthly loan beside a biweekly file: the payments are not set against each other, the
// savings add up the payments falling in each calendar month, the break-even is dated by month,
// and the 2,000.00 of costs are paid up front, not financed as well.
TEST_F(LoanComparisonTest, LoansOfOtherFrequenciesAreComparedByCalendarMonth) {
    const testsupport::ModelLoan biweekly{200000, 6.0L, 26, 780, year(2027) / 1 / 20};
    const int64_t level = testsupport::ModelSchedule(biweekly).front().Cents;
    WriteLoanFile("BIWEEK.KLD", testsupport::LoanBuilder()
                                    .Principal(200000, 2)
                                    .Costs(2000, 2)
                                    .AmountFinanced(202000)
                                    .Payment(level / 100.0L, 2)
                                    .AnnualRate(6, 1)
                                    .PerYear(26)
                                    .Count(780, 30)
                                    .LoanDate(12, 20, 2026)
                                    .FirstPayment(1, 20, 2027));
    for (int after : {0, 12}) {
        SCOPED_TRACE(after);
        StartLikeTheProgram();
        EnterCurrentLoan();
        CompareWith("BIWEEK.KLD");
        if (after == 12) Console.ExtKey(PgDn);
        EXPECT_FALSE(Run());
        ASSERT_NE(FindRow(" Compare with a loan file "), 0);
        EXPECT_EQ(Row(6), " Schedule" + std::string(24, ' ') + "Monthly" + std::string(10, ' ') + "Biweekly" +
                              std::string(22, ' '));
        EXPECT_EQ(Row(7), " Payment" + std::string(24, ' ') + "1,264.14" + std::string(18 - Money(level).size(), ' ') +
                              Money(level) + std::string(22, ' '));
        const testsupport::ModelBreakEven even = testsupport::ModelRefinance(Current, LoanDate, biweekly, after,
                                                                             200000);
        ASSERT_GT(even.Month, 0);
        const int row = FindRow("break-even after month");
        ASSERT_NE(row, 0);
        EXPECT_NE(
            Row(row - 2).find("balance " + Money(even.BalanceCents) + ", new payment " + Money(even.NewPaymentCents)),
            std::string::npos)
            << Row(row - 2);
        EXPECT_EQ(Row(row - 1),
                  "   costs paid up front; the savings added up by calendar month" + std::string(18, ' '));
        const std::string line = "   break-even after month " + std::to_string(even.Month) + " (" +
                                 MonthText(even.CalendarMonth) + "): " + Money(even.SavedCents) + " saved by then";
        EXPECT_EQ(Row(row), line + std::string(80 - line.size(), ' '));
    }
}

// A file saved with NO SOLUTION (no payments, or a payment of 0) is refused with the reason, and
// the box asks again; Esc leaves the loan as it was.
TEST_F(LoanComparisonTest, AFileWithNoPaymentIsRefused) {
    const loan::LoanRecord none = testsupport::LoanBuilder()
                                      .Principal(100000, 2)
                                      .Payment(500, 2)
                                      .AnnualRate(12, 0)
                                      .Count(0, 0)
                                      .LoanDate(12, 20, 2026)
                                      .FirstPayment(1, 20, 2027);
    loan::LoanRecord zero = none;
    zero.PaymentCount = 12;
    zero.DurationYears = 1;
    zero.Payment = calc::ToReal6(0);
    WriteLoanFile("NONE.KLD", none);
    WriteLoanFile("ZERO.KLD", zero);
    for (auto [name, reason] :
         {std::pair{"NONE.KLD", "it has no payments"}, std::pair{"ZERO.KLD", "its payment is 0.00"}}) {
        SCOPED_TRACE(name);
        StartLikeTheProgram();
        EnterCurrentLoan();
        CompareWith(name);
        EXPECT_FALSE(Run());
        EXPECT_NE(FindRow(std::string(name) + " cannot be compared: " + reason), 0);
        EXPECT_EQ(FindRow("break-even"), 0);
        EXPECT_NE(FindRow("Loan file to compare with"), 0);  // the box, asking again
        StartLikeTheProgram();
        EnterCurrentLoan();
        CompareWith(name);
        Console.Key(Esc);
        EXPECT_FALSE(Run());
        EXPECT_NE(FindRow("Loan principal:"), 0);
        EXPECT_EQ(FindRow("break-even"), 0);
        EXPECT_EQ(std::llround(Value(Loan().Payment) * 100), 126414);
    }
}

}  // namespace
}  // namespace kestryn::screenstest
