// The payment schedule's pick list, and keeping the loan consistent after the amounts changed.
#include "field_fixture.h"
#include "loan/loan_codes.h"
#include "screens/field_screens.h"

namespace kestryn::screenstest {
namespace {

class SchedulePickList : public FieldTest {
protected:
    void EditSchedule(uint8_t computedField = loan::CfPayment) {
        screens::EditPaymentSchedule(Loan(), Key, Status, Skip, Flag, computedField);
    }
};

// Loan date 10 January 2027: the first payment moves to one period of the new schedule later.
TEST_F(SchedulePickList, KeysChooseAScheduleAndMoveTheFirstPayment) {
    struct Case {
        std::initializer_list<uint8_t> Keys;   // 0: the next one is an extended code
        uint8_t Code;
        uint16_t Month, Day;
        uint8_t Status;
    } cases[] = {
        {{0, Down, Enter}, 24, 1, 25, iolib::ExitAccept},
        {{0, Up, Tab}, 4, 4, 10, iolib::ExitTab},
        {{0, Home, Enter}, 1, 1, 10, iolib::ExitAccept},
        {{0, End, Enter}, 52, 1, 17, iolib::ExitAccept},
        {{'b', Enter}, 26, 1, 24, iolib::ExitAccept},
        {{'s', 's', Enter}, 2, 7, 10, iolib::ExitAccept},
        {{0, Down, Esc}, 12, 2, 10, iolib::ExitEscape},
    };
    for (const Case& c : cases) {
        SetUpLoan(Loan());
        for (auto it = c.Keys.begin(); it != c.Keys.end(); ++it) {
            if (*it == 0) Console.ExtKey(*++it);
            else Console.Key(*it);
        }
        EditSchedule();
        SCOPED_TRACE(int(c.Code));
        EXPECT_EQ(Loan().PaymentsPerYear, c.Code);
        EXPECT_EQ(Loan().FirstPaymentMonth, c.Month);
        EXPECT_EQ(Loan().FirstPaymentDay, c.Day);
        EXPECT_EQ(Status, c.Status);
        EXPECT_EQ(Skip, c.Code == 12 ? 1 : 0);
        EXPECT_EQ(Cells(51, 9, 11), loan::ScheduleName(c.Code));
        EXPECT_EQ(Cells(50, 16, 15), std::string(15, ' '));   // the list is gone
    }
}

// A duration in payments keeps its count and its years follow the new schedule at once: the loan
// is one a file may hold even before the next calculation (a save from the menu may come first).
TEST_F(SchedulePickList, TheDurationPairFollowsAtOnce) {
    SetUpLoan(Loan());
    loan::LoanGlobals.DurationInPayments = 1;
    Loan().PaymentCount = 32767;
    Loan().DurationYears = 2730;   // 32,767 monthly payments
    Console.ExtKey(End);           // Weekly
    Console.Key(Enter);
    EditSchedule();
    EXPECT_EQ(Loan().PaymentsPerYear, 52);
    EXPECT_EQ(int(Loan().PaymentCount), 32767);
    EXPECT_EQ(int(Loan().DurationYears), 630);
}

TEST_F(SchedulePickList, ShowsTheSevenSchedulesWithTheCurrentMarked) {
    EXPECT_THROW(EditSchedule(), platform::ScriptExhausted);
    EXPECT_EQ(Cells(52, 11, 11), "Yearly     ");
    EXPECT_EQ(Cells(52, 17, 11), "Weekly     ");
    EXPECT_EQ(Attr(52, 14), screen::Palette.AttrSelect);   // Monthly
    EXPECT_EQ(Attr(52, 13), screen::Palette.AttrDialog);
}

TEST_F(SchedulePickList, ClickMarksThenChooses) {
    Console.Click(55, 16);   // Biweekly: marked
    Console.Click(55, 16);   // chosen
    EditSchedule();
    EXPECT_EQ(Loan().PaymentsPerYear, 26);
    EXPECT_EQ(Status, iolib::ExitAccept);
}

// A click outside the list takes the marked schedule and leaves the click to the form.
TEST_F(SchedulePickList, ClickOutsideLeavesWithTheMarkedSchedule) {
    Console.ExtKey(Down);
    Console.Click(10, 11);
    EditSchedule();
    EXPECT_EQ(Loan().PaymentsPerYear, 24);
    EXPECT_EQ(Status, iolib::ExitMouse);
    EXPECT_EQ(screen::Mouse.LastMouseRow, 11);
}

TEST_F(SchedulePickList, TooManyPaymentsAreRefused) {
    Loan().DurationYears = 700;
    Loan().PaymentCount = 8400;
    Console.ExtKey(End);
    Console.Key(Enter);   // weekly: 36,400 payments
    Console.Key(Esc);
    EditSchedule();
    EXPECT_EQ(BottomLine(), "A 700-year loan would have more than 32,767 payments on this schedule.");
    EXPECT_EQ(Loan().PaymentsPerYear, 12);
    EXPECT_EQ(Status, iolib::ExitEscape);
}

TEST_F(SchedulePickList, WithoutMemoryForTheListItMovesOn) {
    screen::SetAllocationCheck([](uint16_t) { return false; });
    Console.Key(Esc);
    EditSchedule();
    EXPECT_EQ(Status, iolib::ExitDown);
    EXPECT_EQ(Loan().PaymentsPerYear, 12);
}

using AmountsChanged = FieldTest;

TEST_F(AmountsChanged, DeferredPrincipalFollowsALowerAmountFinanced) {
    Loan().DeferredPrincipal = R6(8000);
    Loan().AmountFinanced = R6(5000.25);
    uint8_t state = 5;
    screens::AmountsChanged(Loan(), state);
    EXPECT_EQ(Value(Loan().DeferredPrincipal), 5000.25);
    EXPECT_EQ(Loan().DeferredDecimals, 2);
    EXPECT_EQ(Cells(62, 13, 8), "5000.25 ");
    EXPECT_EQ(core::Dispatch.KeepMessage, 1);
    EXPECT_EQ(state, 5);
}

TEST_F(AmountsChanged, DeferredPrincipalWithinTheAmountStays) {
    Loan().DeferredPrincipal = R6(4000);
    uint8_t state = 4;
    screens::AmountsChanged(Loan(), state);
    EXPECT_EQ(Value(Loan().DeferredPrincipal), 4000.0);
    EXPECT_EQ(core::Dispatch.KeepMessage, 0);
}

TEST_F(AmountsChanged, BalancePaymentNumberStaysWithinThePayments) {
    loan::LoanGlobals.ComputedField = loan::CfBalance;
    loan::LoanGlobals.BalancePaymentNumber = 40;
    uint8_t state = 4;
    screens::AmountsChanged(Loan(), state);
    EXPECT_EQ(loan::LoanGlobals.BalancePaymentNumber, 12);
    EXPECT_EQ(Cells(74, 15, 4), "12  ");
}

}  // namespace
}  // namespace kestryn::screenstest
