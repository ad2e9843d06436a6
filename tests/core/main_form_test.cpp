// The main form: the screen as drawn at start-up, cell for cell in colour and in monochrome, and
// the operations that rewrite parts of it.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/real6.h"
#include "core/main_loop.h"
#include "core/navigation.h"
#include "loan/main_form.h"
#include "tests/core/core_fixture.h"
#include "tests/core/expected_form.h"
#include "tests/support/temp_dir.h"

namespace kestryn::coretest {
namespace {

using testsupport::TempDir;

using platform::Cell;

// Runs each test in a temporary directory with PATH set to a single empty one, so that an init
// file on the machine cannot change the form.
class MainFormTest : public CoreTest {
protected:
    TempDir Dir;
    std::string SavedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    uint8_t Status = 0;

    void SetUp() override {
        CoreTest::SetUp();
        Dir.Enter();
        setenv("PATH", Dir.Sub("empty").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", SavedPath.c_str(), 1);
        CoreTest::TearDown();
    }
    // The form as start-up opens it, with the overlay manager started from the current directory.
    void Open() {
        // SetUp marks the overlays as already loaded; that is undone before the call so that the
        // form opens as at a real start.
        core::Overlay.OverlaysReady = 0;
        core::Overlay.FirstAttemptResult = core::OverlayOk;
        core::OpenMainForm(loan::LoanGlobals.Loan, loan::LoanGlobals.DurationInPayments, Status);
    }
    // Compares the 2000 cells by character and attribute, so a wrong colour on a blank counts as a
    // fault as well.
    void ExpectScreen(const ExpectedScreen& e) {
        int faults = 0;
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                const Cell& got = platform::Video().At(col, row);
                const Cell& want = e.Cells[(row - 1) * 80 + col - 1];
                // Equal cells stop at the first test and are not counted. Differing cells are all
                // counted, but only the first ten are printed, so a wholly wrong screen gives ten
                // messages and a total.
                if (got == want || ++faults > 10) continue;
                ADD_FAILURE() << "(" << col << "," << row << ") has '" << char(got.Char) << "' " << std::hex
                              << int(got.Attr) << ", wants '" << char(want.Char) << "' " << int(want.Attr);
            }
        EXPECT_EQ(faults, 0);
    }
};

TEST_F(MainFormTest, StartUpFormInColour) {
    Open();
    EXPECT_EQ(Status, core::StatusStarted);
    EXPECT_EQ(platform::Video().BorderColour, 7);
    ExpectScreen(StartUpForm(ColourRoles));
    // 1 means that the duration is shown in payments, which matches the label "Duration of loan in
    // payments:".
    EXPECT_EQ(loan::LoanGlobals.DurationInPayments, 1);
}

TEST_F(MainFormTest, StartUpFormInMonochrome) {
    Console.Monochrome = true;
    // SetUp has already started the screen in colour, so the services must start again for the new
    // setting to reach the palette.
    StartScreen();
    Open();
    ExpectScreen(StartUpForm(MonoRoles));
}

TEST_F(MainFormTest, AnInitFileAlongPathGivesTheLoanButTheDatesComeFromToday) {
    loan::LoanRecord record{};
    record.Signature.Set("KESTRYN");
    record.LoanCompany.Set("First Bank");
    record.PaymentsPerYear = 26;
    record.DurationYears = 2;
    // 52 payments at 26 a year are exactly two years, which is why the form is expected to show
    // "years:" and 2.
    record.PaymentCount = 52;
    record.CurrencySymbol.Set("Fr");
    record.DateFormat = 3;
    // An old year planted in the file; the form must show a date worked out from today instead.
    record.FirstPaymentYear = 1999;
    TempDir::Write(Dir / "empty/KSTNINIT.KLD", std::string(reinterpret_cast<const char*>(&record), sizeof record));
    Open();
    EXPECT_EQ(Console.Text(17, 6, 11), "First Bank ");
    EXPECT_EQ(Console.Text(51, 9, 11), "Biweekly   ");
    EXPECT_EQ(Console.Text(18, 11, 2), "Fr");
    EXPECT_EQ(Console.Text(25, 18, 12), "(DD.MM.YY): ");
    EXPECT_EQ(Console.Text(23, 15, 12), "years:    2 ");
    EXPECT_EQ(uint16_t(loan::LoanGlobals.Loan.LoanYear), 2026);
    EXPECT_EQ(Console.Text(38, 18, 11), "03.01.2027 ");   // two weeks after 12/20/2026
}

TEST_F(MainFormTest, ColourRolesAndPalette) {
    // A reference, so the checks after the second StartScreen read the monochrome values and not a
    // copy of the colour ones.
    const loan::FormColourRoles& f = loan::FormColours;
    EXPECT_EQ(std::vector<int>({f.AttrRoutine1, f.AttrRoutine2, f.AttrRoutine3, f.AttrRoutine4, f.AttrRoutine5,
                                f.AttrRoutine6, f.AttrRoutine7}),
              std::vector<int>({0x7A, 0x7F, 0x30, 0x3E, 0x3F, 0x24, 0x20}));
    EXPECT_EQ(std::vector<int>({P().AttrNormal, P().AttrStatusBack, P().AttrStatusText, P().AttrStatusOn,
                                P().AttrStatusKey}),
              std::vector<int>({0x1F, 0x78, 0x7F, 0x30, 0x74}));
    Console.Monochrome = true;
    StartScreen();
    EXPECT_EQ(std::vector<int>({f.AttrRoutine1, f.AttrRoutine2, f.AttrRoutine3, f.AttrRoutine4, f.AttrRoutine5,
                                f.AttrRoutine6, f.AttrRoutine7}),
              std::vector<int>({0x70, 0x0F, 0x07, 0x0F, 0x0F, 0x0F, 0xAF}));
    EXPECT_EQ(std::vector<int>({P().AttrNormal, P().AttrStatusBack, P().AttrStatusText, P().AttrStatusOn,
                                P().AttrStatusKey, P().AttrHotKey}),
              std::vector<int>({0x07, 0x07, 0x0F, 0x70, 0x0F, 0x0F}));
}

TEST_F(MainFormTest, WithoutTheOverlayTheFatalScreenEndsTheStart) {
    core::Overlay.ProgramFile = (Dir / "bin/kestryn").string();
    core::Overlay.FirstAttemptResult = core::OverlayNotFound;
    // Queued in advance to answer the fatal screen. ScriptDone at the end shows that the key was
    // really read.
    Console.Key(Enter);
    // Called directly because Open would set the first attempt's result back to OverlayOk.
    core::OpenMainForm(loan::LoanGlobals.Loan, loan::LoanGlobals.DurationInPayments, Status);
    EXPECT_EQ(Status, core::StatusEscape);
    EXPECT_EQ(Console.Text(7, 10, 68), screen::CentreText("FILE: KESTRYN.OVR not found!", 68));
    EXPECT_TRUE(Console.ScriptDone());
}

TEST_F(MainFormTest, HighlightMovesBetweenLabels) {
    Open();
    // The arguments are the state being left, the state being entered and the state of the
    // computed field. Here 4 is the loan principal, 5 the additional costs, 7 the deferred
    // principal, 11 the payment and 12 the first payment date.
    loan::HighlightFieldLabel(0, 4, 11);
    EXPECT_EQ(Console.AttrAt(2, 11), 0x70);
    EXPECT_EQ(Console.AttrAt(17, 11), 0x70);
    // The hot key keeps its foreground and takes the highlight's background: 0x1C becomes 0x7C.
    EXPECT_EQ(Console.AttrAt(8, 11), 0x7C);
    loan::HighlightFieldLabel(4, 13, 11);   // the calculation state: no label highlighted
    for (int col = 2; col <= 17; ++col)
        EXPECT_EQ(Console.AttrAt(col, 11), col == 8 ? ColourRoles.HotKey : ColourRoles.Label) << col;
    loan::HighlightFieldLabel(13, 5, 11);
    for (int col = 2; col <= 24; ++col) EXPECT_EQ(Console.AttrAt(col, 12), col == 19 ? 0x7C : 0x70) << col;
    EXPECT_EQ(Console.AttrAt(2, 11), ColourRoles.Label);
    // Leaving the computed field's own state keeps its label in the computed colour.
    loan::HighlightFieldLabel(11, 12, 11);
    EXPECT_EQ(Console.AttrAt(3, 17), ColourRoles.Computed);
    EXPECT_EQ(Console.AttrAt(2, 18), 0x70);
    loan::HighlightFieldLabel(12, 7, 11);
    // The highlight begins one column before the label, which runs from 41 to 59.
    EXPECT_EQ(Console.AttrAt(40, 13), 0x70);
    EXPECT_EQ(Console.AttrAt(59, 13), 0x70);
    EXPECT_EQ(Console.AttrAt(42, 13), 0x7C);
    EXPECT_EQ(Console.AttrAt(2, 18), ColourRoles.Label);
    EXPECT_EQ(Console.AttrAt(11, 18), ColourRoles.HotKey);
}

TEST_F(MainFormTest, TotalLineShowsTheSumButTheRecordKeepsItsValues) {
    Open();
    loan::LoanRecord& loan = loan::LoanGlobals.Loan;
    loan.LoanPrincipal = calc::ToReal6(10000.0L);
    loan.PrincipalDecimals = 2;
    loan.LoanPoints = calc::ToReal6(2.5L);
    loan.PointsDecimals = 1;
    loan.AdditionalCosts = calc::ToReal6(300.0L);
    // A mark, not a real total: the form must work out the sum for display without storing it
    // here.
    loan.AmountFinanced = calc::ToReal6(1.0L);
    const loan::LoanRecord before = loan;
    loan::ShowLoanFields(loan, loan::LoanGlobals.DurationInPayments);
    // 10000 plus 2.5 percent of it, 250, plus 300 of additional costs gives 10550.
    EXPECT_EQ(Console.Text(65, 11, 11), "10550.00   ");
    EXPECT_EQ(Console.Text(20, 11, 14), "10000.00      ");
    EXPECT_EQ(Console.Text(24, 13, 6), "2.5   ");
    // Compares the record byte by byte, so a change in a field that is not on the screen would be
    // caught too.
    EXPECT_EQ(std::memcmp(&before, &loan, sizeof loan), 0);
}

TEST_F(MainFormTest, TextsStayInsideTheirAreasAndUnknownSchedules) {
    Open();
    loan::LoanRecord& loan = loan::LoanGlobals.Loan;
    loan.LoanCompany.Set(std::string(80, 'x'));
    // Not a schedule the form has a name for, so "Unknown" is expected in its place.
    loan.PaymentsPerYear = 13;
    loan::ShowLoanFields(loan, loan::LoanGlobals.DurationInPayments);
    EXPECT_EQ(Console.Text(17, 6, 61), std::string(61, 'x'));
    // The 61 characters end at column 77, leaving two blanks before the frame in column 80.
    EXPECT_EQ(Console.Text(78, 6, 3), std::string("  ") + char(186));
    EXPECT_EQ(Console.Text(51, 9, 11), "Unknown    ");
}

TEST_F(MainFormTest, CurrencySymbols) {
    // The symbol has two cells, so "EUR" is cut to "EU" and the cell after it stays blank.
    loan::ShowCurrencySymbols("EUR");
    for (auto [col, row] : {std::pair{18, 11}, {63, 11}, {25, 12}, {60, 13}, {11, 17}}) {
        EXPECT_EQ(Console.Text(col, row, 3), "EU ");
        EXPECT_EQ(Console.AttrAt(col, row), ColourRoles.Label);
    }
    // A shorter symbol overwrites just as many cells as it has: "#" leaves the U of the call
    // before, and an empty one changes nothing. The order of these calls therefore matters.
    loan::ShowCurrencySymbols("#");
    EXPECT_EQ(Console.Text(18, 11, 2), "#U");
    loan::ShowCurrencySymbols("");
    EXPECT_EQ(Console.Text(18, 11, 2), "#U");
}

TEST_F(MainFormTest, DateFormatLabels) {
    // The texts are all 12 characters wide, two of them by a closing blank, so one format's label
    // fully covers another's.
    const std::pair<uint16_t, const char*> labels[] = {{1, "(MM/DD/YY): "}, {2, "(DD-Mon-YY):"}, {3, "(DD.MM.YY): "}};
    for (auto [format, text] : labels) {
        loan::ShowDateFormatLabel(format);
        EXPECT_EQ(Console.Text(25, 18, 12), text);
    }
    // A number past the last format shows the same label as format 3.
    loan::ShowDateFormatLabel(4);
    EXPECT_EQ(Console.Text(25, 18, 12), "(DD.MM.YY): ");
    loan::LoanRecord loan{};
    loan.FirstPaymentMonth = 3;
    loan.FirstPaymentDay = 7;
    loan.FirstPaymentYear = 2027;
    loan.DateFormat = 2;
    loan::ShowFirstPaymentDate(loan);
    EXPECT_EQ(Console.Text(38, 18, 11), "07-Mar-2027");
}

TEST_F(MainFormTest, BalanceValuesAndClearedRows) {
    Open();
    loan::ShowBalancePaymentNumber(360);
    loan::ShowBalance(calc::ToReal6(1234.5L));
    EXPECT_EQ(Console.Text(74, 15, 4), "360 ");
    EXPECT_EQ(Console.Text(58, 17, 14), "1234.50       ");
    // The number is padded to four cells, so the 60 left over from 360 must be gone.
    loan::ShowBalancePaymentNumber(7);
    EXPECT_EQ(Console.Text(74, 15, 4), "7   ");
    // Both rows named are cleared, the last one included, while the frame in columns 1 and 80
    // stays. Column 2 of row 17 also goes from the computed colour back to the label colour.
    loan::ClearFormRows(17, 18);
    for (int row : {17, 18}) {
        EXPECT_EQ(Console.Text(1, row, 80), char(186) + std::string(78, ' ') + char(186));
        EXPECT_EQ(Console.AttrAt(2, row), ColourRoles.Label);
    }
    const std::string row15 = Console.RowText(15);
    // A first row below the last one is an empty range, so nothing may change.
    loan::ClearFormRows(15, 14);
    EXPECT_EQ(Console.RowText(15), row15);
}

TEST_F(MainFormTest, DeferredPrincipalWithItsDecimals) {
    loan::LoanRecord loan{};
    loan.DeferredPrincipal = calc::ToReal6(5000.0L);
    // The number of decimals comes from the record: with 2, the value 5000 is shown as "5000.00"
    // and padded to 14 cells.
    loan.DeferredDecimals = 2;
    loan::ShowDeferredPrincipal(loan);
    EXPECT_EQ(Console.Text(62, 13, 14), "5000.00       ");
}

}  // namespace
}  // namespace kestryn::coretest
