// The number fields of the main form: typed values, their limits, Escape, hot keys, the prompt,
// SkipCalculation and NoSolution.
#include "field_fixture.h"
#include "screen/message_lines.h"
#include "screens/field_screens.h"

namespace kestryn::screenstest {
namespace {

using screens::EditAnnualRate;
using screens::EditLoanPrincipal;

class AmountFields : public FieldTest {
protected:
    void EditPrincipal() {
        loan::LoanRecord& l = Loan();
        EditLoanPrincipal(l.LoanPrincipal, l.PrincipalDecimals, l.CurrencySymbol, Key, Status, Skip, Flag,
                          loan::CfPayment);
    }
};

TEST_F(AmountFields, TypedPrincipalIsStoredAndCalculated) {
    core::Dispatch.NoSolution = 1;
    ClearField();
    TypeEnter("25000.5");
    EditPrincipal();
    EXPECT_EQ(Value(Loan().LoanPrincipal), 25000.5);
    EXPECT_EQ(Loan().PrincipalDecimals, 1);
    EXPECT_EQ(Status, iolib::ExitAccept);
    EXPECT_EQ(Key, 0);
    EXPECT_EQ(Skip, 0);
    EXPECT_EQ(core::Dispatch.NoSolution, 0);
    EXPECT_EQ(Cells(20, 11, 14), "25000.5       ");
    EXPECT_TRUE(screens::LoanHasUnsavedChanges());
}

TEST_F(AmountFields, UnchangedValueSkipsTheCalculation) {
    core::Dispatch.NoSolution = 1;
    Console.Key(Enter);
    EditPrincipal();
    EXPECT_EQ(Skip, 1);
    EXPECT_EQ(core::Dispatch.NoSolution, 1);
    EXPECT_FALSE(screens::LoanHasUnsavedChanges());
}

// A value that fails its check is refused with a message and edited again; Escape then puts
// back the value the field had.
TEST_F(AmountFields, ValuesOutsideTheLimitsAreRefused) {
    struct Case {
        int State;
        const char* Typed;
        const char* Message;
    } cases[] = {
        {4, "10000000.01", "The loan principal must be from 0 to 10,000,000.00."},
        {4, "-1", "The loan principal must be from 0 to 10,000,000.00."},
        {4, "12.345", "Enter at most 2 decimal places for an amount of money."},
        {5, "100000", "The additional loan costs must be from 0 to 99,999.99."},
        {6, "100", "The loan points must be from 0 to 99.999."},
        {6, "1.2345", "Enter at most 3 decimal places for the points."},
        {7, "10000.01", "The deferred principal must be from 0 to the amount financed, 10000.00."},
        {8, "120", "The annual percentage rate must be from 0 to 99.999."},
        {8, "12.1234", "Enter at most 3 decimal places for the rate."},
        {11, "100000000", "The payment must be from 0 to 99,999,999.99."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        SetUpLoan(Loan());
        const loan::LoanRecord before = Loan();
        ClearField();
        TypeEnter(c.Typed);
        Console.Key(Esc);
        loan::LoanRecord& l = Loan();
        switch (c.State) {
            case 4: EditPrincipal(); break;
            case 5:
                screens::EditAdditionalCosts(l.AdditionalCosts, l.CostsDecimals, l.CurrencySymbol, Key, Status, Skip,
                                             Flag, loan::CfPayment);
                break;
            case 6: screens::EditLoanPoints(l.LoanPoints, l.PointsDecimals, Key, Status, Skip, Flag); break;
            case 7: screens::EditDeferredPrincipal(l, Key, Status, Skip, Flag, loan::CfPayment); break;
            case 8: EditAnnualRate(l, loan::CfPayment, Key, Status, Skip, Flag); break;
            default: screens::EditPayment(l, loan::CfAnnualRate, Key, Status, Skip, Flag); break;
        }
        EXPECT_EQ(BottomLine(), c.Message);
        EXPECT_EQ(std::memcmp(&before, &l, sizeof before), 0);
        EXPECT_EQ(Status, iolib::ExitEscape);
        EXPECT_EQ(Skip, 1);
        EXPECT_TRUE(Console.ScriptDone());
    }
}

// A key a number field cannot take is refused with the beep and a word on what the field takes:
// 7,5 no longer becomes 75 %, nor 1e5 15. With "typing replaces the whole value" on, the refused
// key leaves the value as it was.
TEST_F(AmountFields, AKeyTheFieldCannotTakeIsRefusedAndSaysWhatTheFieldTakes) {
    const char* comma = "A decimal point, not a comma (7.5) - or choose the number format in Settings.";
    const char* other = "Digits and one decimal point only.";
    struct Case {
        int State;   // 4 principal, 6 points, 8 rate
        bool Replaces;
        bool Insert;
        const char* Typed;
        const char* AfterHome;   // typed after the Home key
        const char* Shown;
        const char* Message;
    } cases[] = {
        {8, false, false, "\x19" "7,", "", "7", comma},   // Ctrl+Y first
        {4, false, false, "\x19" "1e", "", "1", other},
        {4, false, false, "\x19" "1.5.", "", "1.5", "One decimal point only: the number has one already."},
        {4, false, false, "\x19" "5-", "", "5", "A minus sign only in front of the number."},
        {6, false, true, "\x19" "1.23456", "", "1.2345", "The field is full: no more digits fit."},
        {4, false, true, "\x19" "-", "5", "-", "Nothing goes in front of the minus sign."},
        {8, true, false, ",", "", "12.000", comma},   // the value stays: nothing was typed
        {4, true, true, "e", "", "10000.00", other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        SetUpLoan(Loan());
        iolib::IOLib.TypingReplaces = c.Replaces;
        iolib::IOLib.InsertMode = c.Insert;
        Console.Beeps = 0;
        Console.Type(c.Typed);
        if (*c.AfterHome) Console.ExtKey(Home);
        Console.Type(c.AfterHome);
        loan::LoanRecord& l = Loan();
        int column = 20, row = 11, width = 14;
        if (c.State == 4) {
            EXPECT_THROW(EditPrincipal(), platform::ScriptExhausted);
        } else if (c.State == 6) {
            column = 24, row = 13, width = 6;
            EXPECT_THROW(screens::EditLoanPoints(l.LoanPoints, l.PointsDecimals, Key, Status, Skip, Flag),
                         platform::ScriptExhausted);
        } else {
            column = 31, row = 14;
            EXPECT_THROW(EditAnnualRate(l, loan::CfPayment, Key, Status, Skip, Flag), platform::ScriptExhausted);
        }
        EXPECT_EQ(Cells(column, row, width), (c.Shown + std::string(14, ' ')).substr(0, size_t(width)));
        EXPECT_EQ(BottomLine(), c.Message);
        EXPECT_LE(std::string(c.Message).size(), 80u);
        EXPECT_EQ(Console.Beeps, 1);
    }
    // Typed after the refusal goes on where it stands; Enter keeps it. Typed fast (or pasted), 7,5
    // gives 75, and the word stays past the next field's prompt; corrected, 7.5.
    SetUpLoan(Loan());
    iolib::IOLib.TypingReplaces = true;
    iolib::IOLib.InsertMode = false;
    Console.Type("7,");
    TypeEnter("5");
    EditAnnualRate(Loan(), loan::CfPayment, Key, Status, Skip, Flag);
    EXPECT_EQ(Value(Loan().AnnualRate), 75);
    EXPECT_EQ(core::Dispatch.KeepMessage, 1);
    Console.Key(Enter);
    EditLoanPrincipal(Loan().LoanPrincipal, Loan().PrincipalDecimals, Loan().CurrencySymbol, Key, Status, Skip,
                      Flag, loan::CfPayment);
    EXPECT_EQ(BottomLine(), comma);
    Console.Type("7,");
    TypeEnter(".5");
    EditAnnualRate(Loan(), loan::CfPayment, Key, Status, Skip, Flag);
    EXPECT_EQ(Value(Loan().AnnualRate), 7.5);
}

TEST_F(AmountFields, LimitsThemselvesPass) {
    ClearField();
    TypeEnter("10000000.00");
    EditPrincipal();
    EXPECT_EQ(Value(Loan().LoanPrincipal), 10000000.0);
    ClearField();
    TypeEnter("99.999");
    EditAnnualRate(Loan(), loan::CfPayment, Key, Status, Skip, Flag);
    EXPECT_EQ(Value(Loan().AnnualRate), double(calc::ToExtended(calc::ToReal6(99.999L))));
    EXPECT_EQ(Loan().RateDecimals, 3);
    // The largest costs and points, as a loan file and kestryn-calc --save take them too.
    loan::LoanRecord& l = Loan();
    ClearField();
    TypeEnter("99999.99");
    screens::EditAdditionalCosts(l.AdditionalCosts, l.CostsDecimals, l.CurrencySymbol, Key, Status, Skip, Flag, 0);
    EXPECT_EQ(Value(l.AdditionalCosts), double(calc::ToExtended(calc::ToReal6(99999.99L))));
    ClearField();
    TypeEnter("99.999");
    screens::EditLoanPoints(l.LoanPoints, l.PointsDecimals, Key, Status, Skip, Flag);
    EXPECT_EQ(Value(l.LoanPoints), double(calc::ToExtended(calc::ToReal6(99.999L))));
}

TEST_F(AmountFields, ErrorThenCorrectedValue) {
    ClearField();
    TypeEnter("120");
    ClearField();
    TypeEnter("12.5");
    EditAnnualRate(Loan(), loan::CfPayment, Key, Status, Skip, Flag);
    EXPECT_EQ(Value(Loan().AnnualRate), 12.5);
    EXPECT_EQ(Status, iolib::ExitAccept);
    // The error stayed while the rate was typed again: the prompt was skipped once.
    EXPECT_EQ(BottomLine(), "The annual percentage rate must be from 0 to 99.999.");
}

// A refused entry comes back as it was typed, not as the number it converts to: 14 nines would
// show as 10000000000000 (the real holds 12 digits), and correcting that text gives nonsense.
TEST_F(AmountFields, RefusedEntryIsShownAsTyped) {
    ClearField();
    TypeEnter("99999999999999");
    EXPECT_THROW(EditPrincipal(), platform::ScriptExhausted);
    EXPECT_EQ(BottomLine(), "The loan principal must be from 0 to 10,000,000.00.");
    EXPECT_EQ(Cells(20, 11, 14), "99999999999999");
    // Cutting seven nines from the front leaves the amount the user meant.
    ClearField();
    TypeEnter("99999999999999");
    Console.ExtKey(Home);
    for (int i = 0; i < 7; ++i) Console.ExtKey(Del);
    Console.Key(Enter);
    EditPrincipal();
    EXPECT_EQ(Value(Loan().LoanPrincipal), 9999999.0);
    EXPECT_EQ(Status, iolib::ExitAccept);
}

TEST_F(AmountFields, EscapePutsBackValueAndCells) {
    ClearField();
    Console.Type("555");
    Console.Key(Esc);
    EditPrincipal();
    EXPECT_EQ(Value(Loan().LoanPrincipal), 10000.0);
    EXPECT_EQ(Cells(20, 11, 14), "10000.00      ");
    EXPECT_EQ(Status, iolib::ExitEscape);
    EXPECT_EQ(Skip, 1);
}

TEST_F(AmountFields, HotKeyEndsTheFieldWithItsValue) {
    ClearField();
    Console.Type("7000");
    Console.Alt('R');
    EditPrincipal();
    EXPECT_EQ(Value(Loan().LoanPrincipal), 7000.0);
    EXPECT_EQ(Status, iolib::ExitAccept);
    EXPECT_EQ(Key, 'R');
}

TEST_F(AmountFields, PromptUnlessTheMessageMustStay) {
    Console.Key(Enter);
    EditPrincipal();
    EXPECT_EQ(BottomLine(), "Enter the loan principal: the amount borrowed.  Ctrl+Y clears the field.");
    screen::ShowMessage("CALC ERROR==kept");
    core::Dispatch.KeepMessage = 1;
    Console.Key(Enter);
    EditPrincipal();
    EXPECT_EQ(BottomLine(), "CALC ERROR==kept");
    EXPECT_EQ(core::Dispatch.KeepMessage, 0);
}

// A change left with F1 is calculated by the next screen even if that one changes nothing.
TEST_F(AmountFields, ChangeLeftWithHelpIsCalculatedLater) {
    ClearField();
    Console.Type("9000");
    Console.ExtKey(F1);
    EditPrincipal();
    EXPECT_EQ(Status, iolib::ExitHelp);
    Console.Key(Enter);
    EditPrincipal();
    EXPECT_EQ(Value(Loan().LoanPrincipal), 9000.0);
    EXPECT_EQ(Skip, 0);
    Console.Key(Enter);
    EditPrincipal();
    EXPECT_EQ(Skip, 1);
}

// After the rate could not be solved the next screen sends the user to the payment ("T") once.
TEST_F(AmountFields, FailedCalculationSendsTheUserToThePayment) {
    Status = core::StatusCalcError;
    Key = 'T';
    EditAnnualRate(Loan(), loan::CfAnnualRate, Key, Status, Skip, Flag);   // no input read
    EXPECT_EQ(Status, core::StatusCalcError);
    EXPECT_EQ(Key, 'T');
    EXPECT_EQ(Skip, 1);
    // The payment screen itself edits; so would any screen right after a hand-over.
    Console.Key(Enter);
    screens::EditPayment(Loan(), loan::CfAnnualRate, Key, Status, Skip, Flag);
    EXPECT_EQ(Status, iolib::ExitAccept);
    EXPECT_TRUE(Console.ScriptDone());
}

TEST_F(AmountFields, DeferredPrincipalUpToTheAmountFinanced) {
    ClearField();
    TypeEnter("10000");
    screens::EditDeferredPrincipal(Loan(), Key, Status, Skip, Flag, loan::CfPayment);
    EXPECT_EQ(Value(Loan().DeferredPrincipal), 10000.0);
    EXPECT_EQ(Loan().DeferredDecimals, 0);
    EXPECT_EQ(Skip, 0);
}

}  // namespace
}  // namespace kestryn::screenstest
