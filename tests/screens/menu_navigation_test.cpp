// The main menu worked with keys and the mouse: opening, moving between menus and entries,
// closing, and leaving for a field.
#include <string>
#include <utility>
#include <vector>

#include "calc/dates.h"
#include "screen/hot_letters.h"
#include "screens/main_menu.h"
#include "settings/settings_table.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

class MenuTest : public ProgramTest {
protected:
    // The top line of the open pull-down's box is on row 4, its entries from row 5.
    bool MenuShows(const std::string& entry) const { return Row(5).find(entry) != std::string::npos; }
    uint8_t TitleAttr(int col) const { return Attr(col, 3); }
    // Settings > Currency symbol: the field cleared with Ctrl+Y, the symbol typed, Enter.
    void TypeCurrencySymbol(const std::string& symbol) {
        Console.Alt('G');
        Console.Key('S');
        Console.Key(Ctrl('Y'));
        Console.Type(symbol);
        Console.Key(Enter);
    }
};

TEST_F(MenuTest, F10OpensAtTheMenuItemAndArrowsMoveBetweenMenus) {
    Console.ExtKey(F10);   // MenuItem 4 after start-up: Settings
    EXPECT_FALSE(Run());
    EXPECT_TRUE(MenuShows("Computed field..."));
    EXPECT_EQ(TitleAttr(38), screen::Palette.AttrSelect);
}

TEST_F(MenuTest, RightWrapsFromExitToTheSystemMenu) {
    Console.ExtKey(F10);
    Console.ExtKey(Right);   // Exit
    Console.ExtKey(Right);   // the system menu
    EXPECT_FALSE(Run());
    EXPECT_TRUE(MenuShows("About KESTRYN..."));
    EXPECT_EQ(TitleAttr(38), screen::Palette.AttrDialog);
    EXPECT_EQ(TitleAttr(44), loan::FormColours.AttrMenuHotKey);
}

TEST_F(MenuTest, DownMovesTheSelectionAndDescribesTheEntry) {
    Console.Alt('I');        // the File menu
    Console.ExtKey(Down);
    Console.ExtKey(Down);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Attr(8, 7), screen::Palette.AttrSelect);   // "Save loan"
    EXPECT_EQ(Attr(8, 5), screen::Palette.AttrDialog);
    EXPECT_NE(Row(25).find("Write this loan to its .KLD file"), std::string::npos);
}

TEST_F(MenuTest, EscapeClosesAndRestoresTheForm) {
    Console.Alt('I');
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(6).find("Loan Company:"), std::string::npos);
    EXPECT_EQ(core::Dispatch.MainState, core::StateCompany);
    EXPECT_EQ(core::Dispatch.MenuItem, screens::MenuFile);
}

TEST_F(MenuTest, AltWithAFieldLetterLeavesTheMenuForThatField) {
    Console.ExtKey(F10);
    Console.Alt('P');
    Console.Type("5");
    EXPECT_FALSE(Run());
    EXPECT_EQ(core::Dispatch.MainState, core::StatePrincipal);
    EXPECT_NE(Row(6).find("Loan Company:"), std::string::npos);
}

TEST_F(MenuTest, AClickOnATitleOpensItsMenuAndAClickOnAnEntryChoosesIt) {
    Console.ExtKey(F10);
    Console.Click(15, 3);   // Table
    Console.Click(15, 6);   // Yearly totals
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(2).find("Yearly totals"), std::string::npos);
}

// On the form a title opens at its own cells (File from column 6); with a menu open, its title is
// highlighted, and clicked, from the cell its pull-down hangs from (File from column 5).
TEST_F(MenuTest, EachTitleOpensAtItsCellsOnTheFormAndAtItsHighlightInAMenu) {
    const struct {
        int FormFirst, First, Last, Hot;
        const char* Entry;
    } titles[] = {{1, 1, 3, 2, "About KESTRYN..."},           {6, 5, 10, 7, "New loan"},
                  {13, 13, 19, 17, "Amortization schedule"},  {22, 22, 34, 27, "Payment by principal"},
                  {37, 37, 46, 44, "Computed field..."},      {72, 72, 77, 74, "Exit KESTRYN"}};
    for (const auto& t : titles) {
        SCOPED_TRACE(t.Entry);
        for (int col : {t.FormFirst, t.Last}) {
            StartLikeTheProgram();
            Console.Click(col, 3);
            EXPECT_FALSE(Run());
            EXPECT_TRUE(MenuShows(t.Entry));
        }
        for (int col : {t.First, t.Last}) {
            StartLikeTheProgram();
            Console.Alt(t.First == 22 ? 'G' : 'A');   // another menu first
            Console.Click(col, 3);
            EXPECT_FALSE(Run());
            EXPECT_TRUE(MenuShows(t.Entry));
            EXPECT_EQ(TitleAttr(t.First), screen::Palette.AttrSelect);
            EXPECT_EQ(TitleAttr(t.Last), screen::Palette.AttrSelect);
            EXPECT_EQ(TitleAttr(t.Hot), screen::Palette.AttrSelectMark);
            EXPECT_NE(TitleAttr(t.Last + 1), screen::Palette.AttrSelect);
            if (t.First > 1) {
                EXPECT_NE(TitleAttr(t.First - 1), screen::Palette.AttrSelect);
            }
        }
    }
    StartLikeTheProgram();
    Console.Click(5, 3);   // before File, on the form: nothing opens
    EXPECT_FALSE(Run());
    EXPECT_FALSE(MenuShows("New loan"));
}

// With a menu open, Alt and a title's key opens that title's menu; J and K open the Table menu too.
TEST_F(MenuTest, AltWithAMenuKeySwitchesMenus) {
    const std::pair<uint8_t, const char*> keys[] = {{' ', "About KESTRYN..."}, {'I', "New loan"},
                                                    {'J', "Amortization schedule"}, {'K', "Amortization schedule"},
                                                    {'L', "Amortization schedule"}, {'A', "Payment by principal"},
                                                    {'G', "Computed field..."}, {'X', "Exit KESTRYN"}};
    for (const auto& [key, entry] : keys) {
        SCOPED_TRACE(entry);
        StartLikeTheProgram();
        Console.Alt(key == 'X' ? 'I' : 'X');   // another menu first
        Console.Alt(key);
        EXPECT_FALSE(Run());
        EXPECT_TRUE(MenuShows(entry));
    }
}

// The Settings pull-down is the Settings table: each row's text on its line with its hot letter
// marked, and its description on the message line while it is selected.
TEST_F(MenuTest, TheSettingsMenuShowsEachRowOfTheSettingsTable) {
    const auto& table = settings::SettingsTable;
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(table[i].Text);
        StartLikeTheProgram();
        Console.Alt('G');
        for (size_t k = 0; k < i; ++k) Console.ExtKey(Down);
        EXPECT_FALSE(Run());
        const int row = 5 + int(i);
        const size_t at = Row(row).find(screen::ShownText(table[i].Text));
        ASSERT_NE(at, std::string::npos) << Row(row);
        EXPECT_EQ(Attr(int(at) + 1 + screen::HotIndex(table[i].Text), row), screen::Palette.AttrSelectMark);
        EXPECT_NE(Row(25).find(table[i].Description), std::string::npos) << Row(25);
    }
}

TEST_F(MenuTest, AClickOutsideTheMenuClosesIt) {
    Console.ExtKey(F10);
    Console.Click(5, 20);
    EXPECT_FALSE(Run());
    EXPECT_FALSE(MenuShows("Computed field..."));
    EXPECT_NE(Row(5).find("Computed Field:"), std::string::npos);
}

// A click on a field while a menu is open closes the menu and goes to that field, as it does
// without a menu; the menu's own rows and the menu bar keep their meaning.
TEST_F(MenuTest, AClickOnAFieldClosesTheMenuAndGoesThere) {
    const struct {
        int Col, Row;
        uint8_t State;
    } cases[] = {{5, 11, 4}, {5, 14, 8}, {72, 13, 7}, {3, 7, 1}};   // the Settings menu reaches row 13 up to column 69
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        StartLikeTheProgram();
        Console.Alt('G');
        Console.Click(c.Col, c.Row);
        EXPECT_FALSE(Run());
        EXPECT_FALSE(MenuShows("Computed field..."));
        EXPECT_EQ(core::Dispatch.MainState, c.State);
    }
    // Typed into the clicked field, not the one before the menu.
    StartLikeTheProgram();
    Console.Alt('G');
    Console.Click(5, 11);
    Console.Key(Ctrl('Y'));
    TypeEnter("7500");
    EXPECT_FALSE(Run());
    EXPECT_DOUBLE_EQ(Value(Loan().LoanPrincipal), 7500.0);
    EXPECT_EQ(Loan().LoanCompany.Str(), "");
}

// Typing over a value: by default the field is overwritten at the cursor and its prompt says how
// to clear it; Settings > "Typing replaces the value" makes the first typed key clear it,
// unless a key or click before it placed the cursor, until it is switched off again.
TEST_F(MenuTest, TypingOverAValueAndTheSettingThatReplacesIt) {
    Console.Alt('P');
    TypeEnter("250000");
    Console.Alt('P');
    TypeEnter("25000");
    Console.Alt('P');
    EXPECT_FALSE(Run());
    EXPECT_DOUBLE_EQ(Value(Loan().LoanPrincipal), 250000.0);   // the sixth digit stays
    EXPECT_NE(Row(25).find("Ctrl+Y clears the field."), std::string::npos) << Row(25);

    Console.Key(Enter);
    Console.Alt('G');
    Console.Key('T');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Typing now replaces the whole value of a field."));
    Console.Alt('P');
    TypeEnter("25000");
    Console.Alt('P');
    EXPECT_FALSE(Run());
    EXPECT_DOUBLE_EQ(Value(Loan().LoanPrincipal), 25000.0);
    EXPECT_EQ(Row(25).find("Ctrl+Y"), std::string::npos) << Row(25);   // no need to clear it first
    Console.ExtKey(Right);   // the cursor placed first: the digit is typed over in place
    TypeEnter("9");
    Console.Alt('Y');
    TypeEnter("First");
    EXPECT_FALSE(Run());
    EXPECT_DOUBLE_EQ(Value(Loan().LoanPrincipal), 29000.0);
    EXPECT_EQ(Loan().LoanCompany.Str(), "First");
    Console.Alt('Y');
    TypeEnter("Second Bank");
    Console.Alt('Y');
    TypeEnter("Third");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Loan().LoanCompany.Str(), "Third");

    Console.Alt('G');
    Console.Key('T');   // off again: typing over the value at the cursor
    Console.Alt('Y');
    TypeEnter("Fo");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Loan().LoanCompany.Str(), "Foird");
}

// With typing replacing the value, only a key the field takes clears it: a refused key leaves the
// value (Enter keeps 500, not 0), and the next accepted key still replaces it. The menu entry says
// whether the setting is on.
TEST_F(MenuTest, ARefusedKeyDoesNotReplaceTheValue) {
    Compute('2');   // the principal computed: the payment is typed
    Retype('T', "500");
    Console.Alt('G');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" Typing replaces the value: off "));
    Console.Key('T');
    Console.Alt('G');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" Typing replaces the value: on "));
    Console.Key(Esc);
    Console.Alt('T');
    TypeEnter("x");
    EXPECT_FALSE(Run());
    EXPECT_DOUBLE_EQ(Value(Loan().Payment), 500.0);
    EXPECT_EQ(Cells(13, 17, 4), "500 ");
    Console.Alt('T');
    Console.Type("x");
    TypeEnter("7");
    EXPECT_FALSE(Run());
    EXPECT_DOUBLE_EQ(Value(Loan().Payment), 7.0);
}

TEST_F(MenuTest, F1ShowsTheMenuHint) {
    Console.ExtKey(F10);
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" The menu "));
}

TEST_F(MenuTest, ExitFromTheFileMenuAsksFirst) {
    Console.Alt('I');
    Console.Key('X');
    Console.Key('N');
    EXPECT_FALSE(Run());
    EXPECT_EQ(core::Dispatch.MainState, core::StateCompany);
}

TEST_F(MenuTest, UnsavedChangesAreNamedWhenExiting) {
    Console.Alt('P');
    TypeEnter("10000");
    Console.Alt('X');
    Console.Key(Enter);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Changes not saved!"));
}

TEST_F(MenuTest, NewLoanAsksBeforeDiscardingChanges) {
    Console.Alt('P');
    TypeEnter("10000");
    Console.Alt('I');
    Console.Key('N');    // New loan
    Console.Key('N');    // No: keep the loan
    EXPECT_FALSE(Run());
    EXPECT_DOUBLE_EQ(Value(Loan().LoanPrincipal), 10000.0);
}

TEST_F(MenuTest, NewLoanAfterYesStartsAgain) {
    Console.Alt('P');
    TypeEnter("10000");
    Console.Alt('I');
    Console.Key('N');
    Console.Key('Y');
    EXPECT_FALSE(Run());
    EXPECT_DOUBLE_EQ(Value(Loan().LoanPrincipal), 0.0);
    EXPECT_EQ(Cells(20, 11, 2), "0 ");
}

TEST_F(MenuTest, TheCurrencySymbolChangesEveryPlace) {
    TypeCurrencySymbol("EU");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Loan().CurrencySymbol.Str(), "EU");
    for (auto [col, row] : {std::pair{18, 11}, {63, 11}, {25, 12}, {60, 13}, {11, 17}})
        EXPECT_EQ(Cells(col, row, 2), "EU") << col << "," << row;
}

// A loan file's wider currency ("EUR" after the amount) stays while the symbol is left as it is,
// and goes when the user types another: the symbol typed is the loan's currency everywhere.
TEST_F(MenuTest, ASymbolTypedReplacesTheWiderCurrencyOfAFile) {
    const loan::CurrencyStyle euros{"EUR", loan::CurrencyPlace::After, true};
    for (const auto& [typed, kept] : {std::pair<std::string, bool>{"EU", true}, {"$", false}}) {
        loan::LoanGlobals.Extension.Currency = euros;
        Loan().CurrencySymbol.Set("EU");
        TypeCurrencySymbol(typed);
        EXPECT_FALSE(Run());
        EXPECT_EQ(loan::LoanGlobals.Extension.Currency == euros, kept) << typed;
        EXPECT_EQ(loan::LoanGlobals.Extension.Currency.IsDefault(), !kept) << typed;
    }
    EXPECT_EQ(Loan().CurrencySymbol.Str(), " $");
}

// A shorter symbol (or none) takes the symbol's two cells whole, as the default " $" does: no
// character of the old symbol is left in front of the amounts.
TEST_F(MenuTest, AShortCurrencySymbolLeavesNothingOfTheOldOne) {
    for (const auto& [typed, shown] : {std::pair<std::string, std::string>{"L", " L"}, {"", "  "}}) {
        TypeCurrencySymbol(typed);
        EXPECT_FALSE(Run());
        EXPECT_EQ(Loan().CurrencySymbol.Str(), shown);
        for (auto [col, row] : {std::pair{18, 11}, {63, 11}, {25, 12}, {60, 13}, {11, 17}})
            EXPECT_EQ(Cells(col, row, 2), shown) << "'" << typed << "' at " << col << "," << row;
    }
}

TEST_F(MenuTest, TheDateFormatChangesTheLabelAndTheDate) {
    Console.Alt('G');
    Console.Key('F');
    Console.Key('2');
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(25, 18, 12), "(DD-Mon-YY):");
    EXPECT_EQ(Cells(38, 18, 11), "20-Jan-2027");
}

TEST_F(MenuTest, DurationInYearsRoundsToWholeYearsAndSaysSo) {
    Console.Alt('D');
    TypeEnter("23");       // 23 payments (the default counts payments)
    Console.Alt('G');
    Console.Key('D');
    EXPECT_FALSE(Run());
    EXPECT_EQ(loan::LoanGlobals.DurationInPayments, 0);
    EXPECT_EQ(int16_t(Loan().DurationYears), 2);
    EXPECT_EQ(int16_t(Loan().PaymentCount), 24);
    EXPECT_EQ(Cells(23, 15, 9), "years:   ");
    EXPECT_TRUE(ScreenShows("23 payments are now 2 years (24 payments)."));
}

// A computed duration that is no whole number of years stays in payments, and the switch says so
// instead of claiming years; a whole number of years switches both ways. Once another field is
// computed the switch acts on what the form shows.
TEST_F(MenuTest, TheComputedDurationSwitchesOrSaysWhyNot) {
    EnterFirstLoan();
    Compute('3');
    Retype('T', "500");   // 10000 at 12 % with 500 a month: 23 payments
    const struct {
        const char* Payment;   // typed first, when given
        uint8_t Unit;
        const char* Shown;
        const char* Message;
    } switches[] = {
        {nullptr, 1, "payments: 23", "Stays in payments: the computed 23 payments are no whole number of years."},
        {nullptr, 1, "payments: 23", "Stays in payments: the computed 23 payments are no whole number of years."},
        {"888.49", 0, "years:    1 ", "The duration is now entered in years."},   // 12 payments: one year
        {nullptr, 1, "payments: 12", "The duration is now entered in payments."},
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.Shown);
        if (s.Payment != nullptr) Retype('T', s.Payment);
        Console.Alt('G');
        Console.Key('D');
        EXPECT_FALSE(Run());
        EXPECT_EQ(loan::LoanGlobals.DurationInPayments, s.Unit);
        EXPECT_EQ(Cells(23, 15, 12), s.Shown);
        EXPECT_TRUE(ScreenShows(s.Message));
    }
}

// Settings > Loan date shows the loan date and takes another one, in the date format; the date
// of first payment stays. With an odd first period the loan date drives its interest: 23 days
// from the regular first payment (02/20) to the first payment (03/15) on 10,000.00 at 12 %
// carry 10,000 x 0.01 x 23 x 12 / 365 = 75.62 with the first payment. A loan date that would
// put the first payment before it is refused with the reason, and Esc keeps the date.
TEST_F(MenuTest, TheLoanDateIsShownAndTyped) {
    const auto loanDate = [this] { return std::vector<int>({Loan().LoanMonth, Loan().LoanDay, Loan().LoanYear}); };
    const auto start = [this](const char* typedLoanDate) {
        StartLikeTheProgram();
        EnterFirstLoan();
        Retype('F', "03/15/2030");
        Console.Alt('G');
        Console.Key('L');
        if (typedLoanDate != nullptr) Retype(0, typedLoanDate);
    };
    start(nullptr);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Cells(27, 11, 10), "Loan date:");
    EXPECT_EQ(Cells(38, 11, 10), calc::FormatDate(Loan().LoanMonth, Loan().LoanDay, Loan().LoanYear, 1, 0));
    EXPECT_TRUE(ScreenShows("The day the loan is made; the odd first period counts from it (MM/DD/YYYY)."));

    start("01/20/2030");
    Console.Alt('G');
    Console.Key('O');
    Console.Key('2');   // the odd period's interest with the first payment, actual/365
    Console.Alt('L');
    Console.Key('A');
    EXPECT_FALSE(Run());
    EXPECT_EQ(loanDate(), std::vector<int>({1, 20, 2030}));
    EXPECT_EQ(std::vector<int>({Loan().FirstPaymentMonth, Loan().FirstPaymentDay}), std::vector<int>({3, 15}));
    EXPECT_NE(Row(4).find("03/15/2030"), std::string::npos) << Row(4);
    EXPECT_NE(Row(4).find("175.62"), std::string::npos) << Row(4);   // 100.00 + 75.62

    for (bool escape : {false, true}) {
        start("01/20/2030");
        Console.Alt('G');
        Console.Key('O');
        Console.Key('2');
        Console.Alt('G');
        Console.Key('L');
        Retype(0, "04/01/2030");
        if (escape) Console.Key(Esc);
        EXPECT_FALSE(Run());
        EXPECT_EQ(loanDate(), std::vector<int>({1, 20, 2030}));
        EXPECT_EQ(ScreenShows("Loan date:"), !escape);   // refused, the box stays for another date
        EXPECT_EQ(ScreenShows("The first payment must fall after the loan date."), !escape);
    }
}

// 2.5 typed as years, Enter at once (as fast typing or a paste does it): the point is refused
// and what it takes stays said on the message line after the field is left, beside the 25 years
// the form now shows.
TEST_F(MenuTest, ARefusedPointInTheYearsStaysSaidAfterTheField) {
    Console.Alt('G');
    Console.Key('D');   // years
    Retype('D', "2.5");
    EXPECT_FALSE(Run());
    EXPECT_EQ(int16_t(Loan().DurationYears), 25);
    EXPECT_EQ(Cells(33, 15, 3), "25 ");
    EXPECT_EQ(Row(25), screen::CentreText(
                           "Whole years only. For part of a year, Settings > Duration in years or payments.", 80));
    EXPECT_EQ(Console.Beeps, 1);
}

// One payment is one payment, not "1 payments".
TEST_F(MenuTest, OnePaymentIsCountedInTheSingular) {
    Console.Alt('G');
    Console.Key('D');   // the default loan: 1 payment of a monthly schedule
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("1 payment is now 1 year (12 payments)."));
}

TEST_F(MenuTest, TheComputedFieldListCancelsWithEscape) {
    Console.Alt('G');
    Console.Key('C');
    Console.ExtKey(Down);
    Console.Key(Esc);
    EXPECT_FALSE(Run());
    EXPECT_EQ(loan::LoanGlobals.ComputedField, loan::CfPayment);
    EXPECT_EQ(Cells(19, 5, 8), "Payment ");
}

TEST_F(MenuTest, BackFromTheBalanceTheItsLabelsGo) {
    Console.Alt('G');
    Console.Key('C');
    Console.Key('6');
    Console.Alt('G');
    Console.Key('C');
    Console.Key('1');
    EXPECT_FALSE(Run());
    EXPECT_EQ(loan::LoanGlobals.ComputedField, loan::CfPayment);
    EXPECT_EQ(Cells(41, 15, 32), std::string(32, ' '));
    EXPECT_EQ(Attr(3, 17), loan::FormColours.AttrComputed);
}

}  // namespace
}  // namespace kestryn::screenstest

namespace kestryn::screenstest {
namespace {

// Without memory for a copy of what lies under it, a screen says so and nothing else changes.
class NoMemoryTest : public ProgramTest {
protected:
    void TearDown() override {
        screen::SetAllocationCheck(nullptr);
        ProgramTest::TearDown();
    }
};

TEST_F(NoMemoryTest, TheMenuDoesNotOpen) {
    screen::SetAllocationCheck([](uint16_t) { return false; });
    Console.ExtKey(F10);
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(25).find("Not enough RAM available for the menu."), std::string::npos);
    EXPECT_NE(Row(5).find("Computed Field:"), std::string::npos);
}

TEST_F(NoMemoryTest, TheFullScreenTablesDoNotOpen) {
    screen::SetAllocationCheck([](uint16_t bytes) { return bytes < screen::ScreenBytes; });
    Console.Alt('A');
    Console.Key('T');   // the comparison table: refused
    Console.Alt('L');
    Console.Key('A');
    EXPECT_FALSE(Run());
    EXPECT_NE(Row(25).find("Not enough RAM available for the table."), std::string::npos);
    EXPECT_NE(Row(11).find("Loan principal:"), std::string::npos);
    EXPECT_EQ(core::Dispatch.MainState, core::StateCompany);
}

}  // namespace
}  // namespace kestryn::screenstest
