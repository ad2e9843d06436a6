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

// A key a count field cannot take is refused with the beep and a word on what the field takes:
// a point or a comma no longer vanishes, turning 2.5 years into 25. With "typing replaces the
// whole value" on, the refused key leaves the value as it was.
TEST_F(DurationFields, AKeyOtherThanADigitIsRefusedAndSaysWhatTheFieldTakes) {
    const char* years = "Whole years only. For part of a year, Settings > Duration in years or payments.";
    const char* payments = "Whole payments only: the number of payments takes the digits 0 to 9.";
    const char* number = "Whole payments only: the payment number takes the digits 0 to 9.";
    struct Case {
        int Field;   // 0 years, 1 payments, 2 the payment number of the balance
        bool Replaces;
        const char* Typed;
        const char* Shown;
        const char* Message;
    } cases[] = {
        {0, false, "\x19" "2.", "2    ", years},   // Ctrl+Y first
        {0, false, "\x19" "2,", "2    ", years},
        {1, false, "\x19" "12.", "12   ", payments},
        {1, false, "\x19" "1x", "1    ", payments},
        {2, false, "\x19" "3,", "3    ", number},
        {0, true, ".", "1    ", years},          // the value stays: nothing was typed
        {1, true, ",", "12   ", payments},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        SetUpLoan(Loan());
        iolib::IOLib.TypingReplaces = c.Replaces;
        Console.Beeps = 0;
        Console.Type(c.Typed);
        int16_t balanceNumber = 1;
        if (c.Field == 2) {
            EXPECT_THROW(screens::EditBalancePaymentNumber(balanceNumber, 12, Skip, Key, Status),
                         platform::ScriptExhausted);
        } else {
            EXPECT_THROW(EditDuration(uint8_t(c.Field)), platform::ScriptExhausted);
        }
        EXPECT_EQ(Cells(c.Field == 2 ? 74 : 33, 15, 5), c.Shown);
        EXPECT_EQ(BottomLine(), c.Message);
        EXPECT_LE(std::string(c.Message).size(), 80u);
        EXPECT_EQ(Console.Beeps, 1);
    }
    // What is typed after the refusal goes on where it stands; Enter keeps it.
    SetUpLoan(Loan());
    iolib::IOLib.TypingReplaces = true;
    Console.Type(".");
    TypeEnter("3");
    EditDuration(0);
    EXPECT_EQ(Loan().DurationYears, 3);
    EXPECT_EQ(Loan().PaymentCount, 36);
}

}  // namespace
}  // namespace kestryn::screenstest
