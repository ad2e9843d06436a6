// The duration (in years or in payments) and the payment number of the balance.
#include "field_fixture.h"
#include "screens/field_screens.h"

namespace kestryn::screenstest {
namespace {

// These tests queue keystrokes on the test console and then call the edit screen, which reads them
// until the field is left. The fixture starts each test with a loan of 12 monthly payments over 1
// year, so a refused entry shows as exactly that pair coming back. DurationYears and PaymentCount
// describe the same duration, and the tests check that typing either one sets the other. The
// balance number is edited in a local variable with the number of payments passed as its upper
// limit.
class DurationFields : public FieldTest {
protected:
    void EditDuration(uint8_t inPayments) {
        screens::EditDuration(Loan(), inPayments, loan::CfPayment, Key, Status, Skip, Flag);
    }
};

TEST_F(DurationFields, YearsSetTheNumberOfPayments) {
    ClearField();
    TypeEnter("30");
    EditDuration(0);
    EXPECT_EQ(Loan().DurationYears, 30);
    EXPECT_EQ(Loan().PaymentCount, 360);
    EXPECT_EQ(Skip, 0);
    EXPECT_EQ(Cells(33, 15, 5), "30   ");
}

// Half a year of payments still counts as 1 year. 32,767 / 12 is about 2730.6 and gives 2730,
// since 2731 years would need 32,772 payments.
TEST_F(DurationFields, PaymentsSetTheYears) {
    ClearField();
    TypeEnter("6");
    EditDuration(1);
    EXPECT_EQ(Loan().PaymentCount, 6);
    EXPECT_EQ(Loan().DurationYears, 1);
    ClearField();
    TypeEnter("32767");
    EditDuration(1);
    EXPECT_EQ(Loan().PaymentCount, 32767);
    EXPECT_EQ(Loan().DurationYears, 2730);
}

TEST_F(DurationFields, DurationsOutsideTheLimitsAreRefused) {
    // The limit in years depends on the schedule: 630 * 52 = 32,760 payments fit, 631 * 52 =
    // 32,812 do not.
    struct Case {
        uint8_t PerYear;
        uint8_t InPayments;
        const char* Typed;
        const char* Message;
    } cases[] = {
        {12, 0, "0", "The duration must be from 1 to 2730 years (at most 32,767 payments)."},
        {52, 0, "631", "The duration must be from 1 to 630 years (at most 32,767 payments)."},
        {12, 1, "32768", "The number of payments must be from 1 to 32,767."},
        {12, 1, "", "The number of payments must be from 1 to 32,767."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        SetUpLoan(Loan());
        // Must follow SetUpLoan, which makes the loan monthly again.
        Loan().PaymentsPerYear = c.PerYear;
        ClearField();
        TypeEnter(c.Typed);
        // A refused entry reopens the field, so without this key the script would run out.
        Console.Key(Esc);
        EditDuration(c.InPayments);
        EXPECT_EQ(BottomLine(), c.Message);
        EXPECT_EQ(Loan().DurationYears, 1);
        EXPECT_EQ(Loan().PaymentCount, 12);
        EXPECT_EQ(Cells(33, 15, 5), c.InPayments ? "12   " : "1    ");
        EXPECT_EQ(Status, iolib::ExitEscape);
    }
}

TEST_F(DurationFields, BalanceNumberWithinThePayments) {
    int16_t number = 1;
    ClearField();
    TypeEnter("13");
    // 13 is refused and the field opens again, so it is cleared before 12 is typed. The message
    // about 13 is still shown after 12 is accepted.
    ClearField();
    TypeEnter("12");
    screens::EditBalancePaymentNumber(number, 12, Skip, Key, Status);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(Skip, 0);
    EXPECT_EQ(BottomLine(), "The payment number must be from 0 to 12, the number of payments.");
    // The labels of the balance, the number's label highlighted as the field being edited.
    EXPECT_EQ(Cells(41, 15, 32), screens::BalanceNumberLabel);
    EXPECT_EQ(Cells(30, 17, 27), screens::BalanceValueLabel);
    EXPECT_EQ(Attr(41, 15), loan::FormColours.AttrHotKeyCurrent);
    EXPECT_EQ(Attr(50, 15), loan::FormColours.AttrLabelCurrent);
    EXPECT_EQ(Attr(30, 17), loan::FormColours.AttrComputed);
    screens::ClearBalanceLabels();
    // 39 cells reach beyond the 32 of the label, so the number to its right is wiped as well.
    EXPECT_EQ(Cells(41, 15, 39), std::string(39, ' '));
    EXPECT_EQ(Cells(30, 17, 42), std::string(42, ' '));
}

}  // namespace
}  // namespace kestryn::screenstest
