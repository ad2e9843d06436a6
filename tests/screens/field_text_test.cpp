// The three texts of the loan and the date of first payment.
#include "field_fixture.h"
#include "screens/field_screens.h"

namespace kestryn::screenstest {
namespace {

using TextFields = FieldTest;

// The keys are queued before the call because the edit screen reads them while it runs. The prompt
// is still on the bottom line after Enter, as no message replaced it.
TEST_F(TextFields, TypedTextReplacesTheOld) {
    ClearField();
    TypeEnter("Second Bank");
    screens::EditLoanCompany(Loan().LoanCompany, Key, Status, Flag);
    EXPECT_EQ(Loan().LoanCompany.Str(), "Second Bank");
    EXPECT_EQ(Status, iolib::ExitAccept);
    EXPECT_EQ(BottomLine(), "Enter the name of the loan company.  Ctrl+Y clears the field.");
    EXPECT_TRUE(screens::LoanHasUnsavedChanges());
    // The bytes behind the new text are zeros, as in a record that was never written.
    EXPECT_EQ(Loan().LoanCompany.Chars[20], 0);
}

// Both edits end with Escape, so the last check covers the borrower as well as the company:
// neither abandoned text may mark the loan as changed.
TEST_F(TextFields, EscapeKeepsTheText) {
    ClearField();
    Console.Type("Other");
    Console.Key(Esc);
    screens::EditBorrower(Loan().Borrower, Key, Status, Flag);
    ClearField();
    Console.Type("Other");
    Console.Key(Esc);
    screens::EditLoanCompany(Loan().LoanCompany, Key, Status, Flag);
    EXPECT_EQ(Loan().LoanCompany.Str(), "First Bank");
    EXPECT_EQ(Cells(17, 6, 11), "First Bank ");
    EXPECT_EQ(Status, iolib::ExitEscape);
    EXPECT_FALSE(screens::LoanHasUnsavedChanges());
}

// A comment longer than its 66 cells (from a file) is kept whole unless the user changes it.
TEST_F(TextFields, LongTextSurvivesWhenUnchanged) {
    const std::string longComment(80, 'x');
    Loan().Comment.Set(longComment);
    // Leaving with Down changes nothing, so all 80 characters stay although the field shows only
    // 66.
    Console.ExtKey(Down);
    screens::EditComment(Loan().Comment, Key, Status, Flag);
    EXPECT_EQ(Loan().Comment.Str(), longComment);
    EXPECT_EQ(Status, iolib::ExitDown);
    // One typed character is enough to make this a change. The comment is then stored as the 66
    // cells hold it, y and 65 x, and the 14 characters beyond them are lost.
    Console.Key('y');
    Console.Key(Enter);
    screens::EditComment(Loan().Comment, Key, Status, Flag);
    EXPECT_EQ(Loan().Comment.Str(), "y" + std::string(65, 'x'));
}

class DateField : public FieldTest {
protected:
    // PaymentDay goes between the day and the year in this call. The screen sets it together with
    // the date, so it needs the record's own field and not a copy.
    void EditDate() {
        loan::LoanRecord& l = Loan();
        screens::EditFirstPaymentDate(l.FirstPaymentMonth, l.FirstPaymentDay, l.PaymentDay, l.FirstPaymentYear,
                                      l.DateFormat, Key, Status, Flag);
    }
};

// PaymentDay is the typed day unless that is the last day of its month, when it becomes 31. So 28
// February 2027 and 30 April give 31, while 15 March gives 15. February 2028 is a leap month,
// where the 29th is the last day. The entry may also leave out leading zeros, shorten the year to
// two digits or write the month name in small letters; the field then shows the full form.
TEST_F(DateField, TypedInEachFormat) {
    struct Case {
        uint16_t Format;
        const char* Typed;
        uint16_t Month, Day, Year, PaymentDay;
        const char* Shown;
    } cases[] = {
        {1, "03/15/2027", 3, 15, 2027, 15, "03/15/2027"},
        {1, "2/28/27", 2, 28, 2027, 31, "02/28/2027"},
        {1, "02/29/2028", 2, 29, 2028, 31, "02/29/2028"},
        {2, "30-apr-2027", 4, 30, 2027, 31, "30-Apr-2027"},
        {2, "7-Sep-1999", 9, 7, 1999, 7, "07-Sep-1999"},
        {3, "31.12.2026", 12, 31, 2026, 31, "31.12.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        Loan().DateFormat = c.Format;
        ClearField();
        TypeEnter(c.Typed);
        EditDate();
        EXPECT_EQ(Loan().FirstPaymentMonth, c.Month);
        EXPECT_EQ(Loan().FirstPaymentDay, c.Day);
        EXPECT_EQ(Loan().FirstPaymentYear, c.Year);
        EXPECT_EQ(Loan().PaymentDay, c.PaymentDay);
        // The expected text is padded to 11 cells, the width of the format with a month name. The
        // numeric formats take 10, so the blank after them is checked too.
        EXPECT_EQ(Cells(38, 18, 11), (c.Shown + std::string(11, ' ')).substr(0, 11));
    }
}

// A day that its month does not have gets a message with that month's length, worked out for the
// typed year. A wrong month or plain text gets the pattern of the current format instead, and a
// year out of range has its own message.
TEST_F(DateField, NotADateIsRefused) {
    struct Case {
        uint16_t Format;
        const char* Typed;
        const char* Message;
    } cases[] = {
        {1, "02/29/2027", "February 2027 has 28 days."},
        {1, "13/01/2027", "Not a date: type it as MM/DD/YYYY, for example 01/15/2027."},
        {1, "hello", "Not a date: type it as MM/DD/YYYY, for example 01/15/2027."},
        {2, "31-Jun-2027", "June 2027 has 30 days."},
        {2, "15-Jux-2027", "Not a date: type it as DD-Mon-YYYY, for example 15-Jan-2027."},
        {3, "15.01.1850", "The year must be from 1900 to 2199."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        SetUpLoan(Loan());
        Loan().DateFormat = c.Format;
        // The copy is taken after the format is set, so the byte comparison finds only what the
        // edit itself changed.
        const loan::LoanRecord before = Loan();
        ClearField();
        TypeEnter(c.Typed);
        // Escape ends the second edit that follows the refusal and puts the old date back.
        Console.Key(Esc);
        EditDate();
        EXPECT_EQ(BottomLine(), c.Message);
        EXPECT_EQ(std::memcmp(&before, &Loan(), sizeof before), 0);
        EXPECT_EQ(Status, iolib::ExitEscape);
    }
}

// Every payment must fall within the calendar: 8,000 yearly payments may start in 1999, not in 2027.
TEST_F(DateField, LastPaymentAfterTheYear9999IsRefused) {
    Loan().PaymentsPerYear = 1;
    // PaymentCount stays at 12, which would fit from either year, so the refusal shows that the
    // years decide here. From 2027 the last of 8,000 yearly payments falls in 2027 + 7,999 =
    // 10026; from 1999 it falls in 9998.
    Loan().DurationYears = 8000;
    loan::LoanGlobals.DurationInPayments = 0;
    const loan::LoanRecord before = Loan();
    ClearField();
    TypeEnter("01/20/2027");
    Console.Key(Esc);
    EditDate();
    EXPECT_EQ(BottomLine(), "The last payment would fall after the year 9999: enter an earlier date.");
    EXPECT_EQ(std::memcmp(&before, &Loan(), sizeof before), 0);
    // The refused date was undone by Escape, so this edit starts from the original one. It needs
    // no Escape, because the entry is accepted.
    ClearField();
    TypeEnter("01/20/1999");
    EditDate();
    EXPECT_EQ(Loan().FirstPaymentYear, 1999);
}

// Leaving with an arrow key and no typing must not count as a change, or merely moving through the
// form would mark the loan as unsaved.
TEST_F(DateField, UnchangedDateIsNotRead) {
    Console.ExtKey(Up);
    EditDate();
    EXPECT_EQ(Status, iolib::ExitUp);
    EXPECT_EQ(BottomLine(), "Enter the date of first payment as MM/DD/YYYY.  Ctrl+Y clears the field.");
    EXPECT_FALSE(screens::LoanHasUnsavedChanges());
}

}  // namespace
}  // namespace kestryn::screenstest
