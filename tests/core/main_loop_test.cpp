// Start-up, the main loop's states and the exit, with scripted screen routines.
#include "core/main_loop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/real6.h"
#include "core/navigation.h"
#include "core/overlay_module.h"
#include "iolib/input_loop.h"
#include "screen/conversions.h"
#include "tests/core/core_fixture.h"
#include "tests/support/temp_dir.h"

namespace kestryn::coretest {
namespace {

using testsupport::TempDir;

namespace fs = std::filesystem;
using core::Dispatch;
using loan::LoanGlobals;

class MainLoopTest : public CoreTest {
protected:
    TempDir Dir;
    std::string SavedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        CoreTest::SetUp();
        Dir.Enter();
        setenv("PATH", Dir.Sub("empty").c_str(), 1);
        std::string module = std::string(KESTRYN_TEST_OVERLAYS) + "/test_overlay_good.OVR";
        core::SetOverlayDigest(core::FileSha256(module));
        core::Overlay.ProgramFile = (Dir / "bin/kestryn").string();
        fs::copy_file(module, Dir / "KESTRYN.OVR");
    }
    void TearDown() override {
        setenv("PATH", SavedPath.c_str(), 1);
        CoreTest::TearDown();
    }
    // Start-up on the test module, then the scripted routines for the loop.
    void Start() {
        core::StartProgram();
        core::SetScreenRoutines(&Table);
    }
    // Runs passes until the main state is the given one (at most a few).
    void RunUntil(uint8_t state) {
        for (int pass = 0; pass < 10 && Dispatch.MainState != state; ++pass) core::RunMainLoopPass();
        ASSERT_EQ(Dispatch.MainState, state);
    }
    void Pass() { core::RunMainLoopPass(); }
};

TEST_F(MainLoopTest, StartUpLeavesTheFirstFieldReady) {
    Start();
    EXPECT_EQ(Dispatch.MainState, 0);
    EXPECT_EQ(Dispatch.PreviousField, 0);
    EXPECT_EQ(Dispatch.AfterCalcState, 0);
    EXPECT_EQ(Dispatch.MenuItem, 4);
    EXPECT_EQ(Dispatch.KeepMessage, 1);
    EXPECT_EQ(Dispatch.ScreenRoutineFlag, 1);
    EXPECT_EQ(Dispatch.MenuMemory[0], 0);
    EXPECT_EQ(Dispatch.MenuMemory[2], 1);
    EXPECT_EQ(Dispatch.ScreenStatus, 6);
    EXPECT_EQ(Dispatch.DosScreenSaved, 0);
    EXPECT_EQ(Dispatch.ComparisonSettings.PrincipalIncrement, calc::ToReal6(1000.0L));
    EXPECT_EQ(Dispatch.ComparisonSettings.AprIncrement, calc::ToReal6(0.125L));
    EXPECT_EQ(LoanGlobals.ComputedField, 11);
    EXPECT_EQ(LoanGlobals.BalancePaymentNumber, 1);
    EXPECT_EQ(LoanGlobals.BalanceAtPayment, LoanGlobals.Loan.LoanPrincipal);
    EXPECT_EQ(std::memcmp(&LoanGlobals.Loan, &LoanGlobals.LoanCopy, sizeof LoanGlobals.Loan), 0);
    EXPECT_EQ(core::Overlay.OverlaysReady, 1);
    EXPECT_EQ(screen::Mouse.MouseHideDepth, 0);   // the mouse cursor is shown
    EXPECT_EQ(Console.RowText(25), screen::CentreText("Overlay manager initialized to disk!", 80));
    EXPECT_EQ(Console.Text(3, 23, 17), "F2=Save Loan Data");
}

TEST_F(MainLoopTest, WithoutTheOverlayTheFatalScreenThenTheExitRestoresTheScreen) {
    fs::remove(Dir / "KESTRYN.OVR");
    screen::WriteAt(1, 12, 0x07, "the shell's screen");
    Console.Key(Enter);
    EXPECT_EQ(core::RunProgram(), 0);
    EXPECT_TRUE(Console.ScriptDone());
    EXPECT_EQ(Dispatch.MainState, 19);
    EXPECT_EQ(Console.Text(1, 12, 18), "the shell's screen");
    EXPECT_EQ(platform::Video().BorderColour, 0);
    EXPECT_EQ(screen::Mouse.MouseHideDepth, 1);   // hidden again at the exit
    EXPECT_STREQ(core::SignOffLine, "        KESTRYN Ver 2.10");
}

TEST_F(MainLoopTest, ExitClearsTheScreenWhenItWasNotSaved) {
    Start();
    Dispatch.DosScreenSaved = 203;
    core::ExitProgram();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Console.RowText(row), std::string(80, ' ')) << row;
}

TEST_F(MainLoopTest, TextFieldsRunTheCalculationUnlessTheRateOrDeferredIsComputed) {
    Start();
    Screens.Then(8);
    Pass();
    EXPECT_EQ(Dispatch.MainState, 13);
    EXPECT_EQ(Dispatch.AfterCalcState, 1);
    Pass();
    EXPECT_EQ(Dispatch.MainState, 1);
    EXPECT_EQ(LoanGlobals.BalanceMode, 3);
    LoanGlobals.ComputedField = 8;
    Screens.Then(8);
    Pass();
    EXPECT_EQ(Dispatch.MainState, 2);
    EXPECT_EQ(Screens.Calls, (std::vector<std::string>{"EditLoanCompany", "EditBorrower"}));
}

TEST_F(MainLoopTest, EscapeOpensTheMenuAtExitWithEscapePending) {
    Start();
    Dispatch.MainState = 5;
    uint8_t itemAtMenu = 0, keyAtMenu = 0, afterAtMenu = 0;
    Screens.Then(9);
    Screens.Then(0, 0, 0, [&] {
        itemAtMenu = Dispatch.MenuItem;
        keyAtMenu = Dispatch.LastKey;
        afterAtMenu = Dispatch.AfterCalcState;
        Dispatch.MainState = 19;
    });
    core::RunMainLoop();
    EXPECT_EQ(Screens.Calls, (std::vector<std::string>{"EditAdditionalCosts", "AmountsChanged", "MainMenu"}));
    EXPECT_EQ(itemAtMenu, 5);
    EXPECT_EQ(keyAtMenu, 27);
    EXPECT_EQ(afterAtMenu, 5);
    EXPECT_EQ(LoanGlobals.BalanceMode, 0);   // no calculation step ran
}

TEST_F(MainLoopTest, AmountsStepTotalsAndClearsNoSolution) {
    Start();
    Dispatch.MainState = 4;
    Dispatch.NoSolution = 1;
    screen::WriteAt(31, 11, 0x4E, std::string(25, '#'));
    Screens.Then(8, 0, 0, [] {
        LoanGlobals.Loan.LoanPrincipal = calc::ToReal6(10000.0L);
        LoanGlobals.Loan.LoanPoints = calc::ToReal6(2.5L);
    });
    uint8_t stateSeen = 0;
    Screens.OnAmountsChanged = [&](uint8_t& mainState) { stateSeen = mainState; };
    Pass();
    EXPECT_EQ(stateSeen, 13);
    EXPECT_EQ(Dispatch.AfterCalcState, 5);
    EXPECT_EQ(Dispatch.NoSolution, 0);
    EXPECT_EQ(LoanGlobals.Loan.AmountFinanced, calc::ToReal6(10250.0L));
    EXPECT_EQ(Console.Text(41, 11, 35), "Total amount financed: $10250.00   ");
    EXPECT_EQ(Console.Text(31, 11, 10), std::string(10, ' '));
    EXPECT_EQ(Console.AttrAt(31, 11), P().AttrNormal);
}

// With the payment computed, the principal, costs, points and deferred-principal screens clear
// NO SOLUTION; other screens, or another computed field, leave it set.
TEST_F(MainLoopTest, WhichScreensClearNoSolution) {
    Start();
    struct Case {
        uint8_t State, ComputedField, NoSolutionAfter;
    };
    const Case cases[] = {{4, 11, 0}, {5, 11, 0}, {6, 11, 0}, {7, 11, 0}, {8, 11, 1},
                          {3, 11, 1}, {5, 9, 1},  {7, 9, 1},  {7, 8, 1}};
    for (const Case& c : cases) {
        LoanGlobals.ComputedField = c.ComputedField;
        Dispatch.MainState = c.State;
        Dispatch.NoSolution = 1;
        Screens.Then(8);
        Pass();
        EXPECT_EQ(Dispatch.NoSolution, c.NoSolutionAfter) << int(c.State) << " with " << int(c.ComputedField);
    }
}

TEST_F(MainLoopTest, AmountsChangedMayEndTheProgram) {
    Start();
    Dispatch.MainState = 6;
    Screens.Then(8);
    Screens.OnAmountsChanged = [](uint8_t& mainState) { mainState = 19; };
    core::RunMainLoop();
    EXPECT_EQ(Dispatch.MainState, 19);
}

TEST_F(MainLoopTest, CalculationStepSolvesThePaymentAndShowsIt) {
    Start();
    loan::LoanRecord& loan = LoanGlobals.Loan;
    loan.AmountFinanced = calc::ToReal6(10000.0L);
    loan.AnnualRate = calc::ToReal6(12.0L);
    loan.DurationYears = 1;
    LoanGlobals.DurationInPayments = 0;
    Dispatch.MainState = 13;
    Dispatch.AfterCalcState = 8;
    Pass();
    EXPECT_EQ(int16_t(loan.PaymentCount), 12);
    EXPECT_EQ(loan.Payment, calc::ToReal6(888.49L));
    EXPECT_EQ(Console.Text(13, 17, 14), "888.49        ");
    EXPECT_EQ(Dispatch.MainState, 8);
}

TEST_F(MainLoopTest, CalculationStepShowsTheMarkerAndSolvesNothingWhileNoSolution) {
    Start();
    LoanGlobals.ComputedField = 4;
    Dispatch.NoSolution = 1;
    LoanGlobals.Loan.Payment = calc::ToReal6(100.0L);
    Dispatch.MainState = 13;
    Dispatch.AfterCalcState = 5;
    Pass();
    EXPECT_EQ(Console.Text(20, 11, 13), " NO SOLUTION ");
    EXPECT_EQ(Console.Text(45, 23, 21), "F4=\"NO SOLUTION\" Hint");
    EXPECT_EQ(LoanGlobals.Loan.LoanPrincipal, calc::Real6{});
    EXPECT_EQ(Dispatch.MainState, 5);
}

TEST_F(MainLoopTest, ASolvedDeferredPrincipalIsShown) {
    Start();
    loan::LoanRecord& loan = LoanGlobals.Loan;
    loan.LoanPrincipal = loan.AmountFinanced = calc::ToReal6(10000.0L);
    loan.AnnualRate = calc::ToReal6(12.0L);
    loan.Payment = calc::ToReal6(494.24L);
    loan.DurationYears = 1;
    LoanGlobals.DurationInPayments = 0;
    LoanGlobals.ComputedField = 7;
    Dispatch.MainState = 13;
    Pass();
    EXPECT_GT(calc::ToExtended(loan.DeferredPrincipal), 4990.0L);
    EXPECT_LT(calc::ToExtended(loan.DeferredPrincipal), 5010.0L);
    EXPECT_EQ(Console.Text(62, 13, 14), (screen::RealToText(loan.DeferredPrincipal, 1, loan.DeferredDecimals) +
                                          std::string(14, ' ')).substr(0, 14));
}

TEST_F(MainLoopTest, OnlyATypedPaymentMakesTheBalanceSolveThePrincipal) {
    Start();
    LoanGlobals.ComputedField = 14;
    LoanGlobals.BalanceMode = 3;
    Dispatch.MainState = 11;
    Screens.Then(8, 0, 1);   // left unchanged
    Pass();
    EXPECT_EQ(LoanGlobals.BalanceMode, 3);
    Dispatch.MainState = 11;
    Screens.Then(8, 0, 0);   // a new payment
    Pass();
    EXPECT_EQ(LoanGlobals.BalanceMode, 0);
}

TEST_F(MainLoopTest, BalanceIsShownWhenComputed) {
    Start();
    loan::LoanRecord& loan = LoanGlobals.Loan;
    loan.AmountFinanced = calc::ToReal6(1200.0L);
    loan.DurationYears = 1;
    LoanGlobals.DurationInPayments = 0;
    LoanGlobals.ComputedField = 14;
    LoanGlobals.BalancePaymentNumber = 6;
    LoanGlobals.BalanceMode = 3;
    Dispatch.MainState = 13;
    Pass();
    EXPECT_EQ(Console.Text(58, 17, 14), "600.00        ");
}

TEST_F(MainLoopTest, SaveRunsAgainUntilItEndsAndKeepsItsMessage) {
    Start();
    Dispatch.MainState = 16;
    Dispatch.PreviousField = 3;
    std::string prompt;
    uint8_t statusOnEntry = 0;
    Screens.Then(13, 0, 0, [&] {
        prompt = Console.RowText(25);
        statusOnEntry = Dispatch.ScreenStatus;
    });
    Pass();
    EXPECT_EQ(prompt, screen::CentreText("Enter .KLD filename ([d:][path]filename)", 80));
    EXPECT_EQ(statusOnEntry, 13);
    EXPECT_EQ(Dispatch.MainState, 16);
    EXPECT_EQ(Dispatch.KeepMessage, 1);
    for (uint8_t status : {0, 1, 8, 9}) {
        Dispatch.MainState = 16;
        Screens.Then(status);
        Pass();
        EXPECT_EQ(Dispatch.MainState, 3) << int(status);
        EXPECT_EQ(Dispatch.KeepMessage, status != 0) << int(status);
    }
}

TEST_F(MainLoopTest, LoadThatLoadsNothingStillClearsNoSolutionAndCalculates) {
    Start();
    for (uint8_t status : {4, 5, 9, 25}) {
        Dispatch.MainState = 17;
        Dispatch.PreviousField = 2;
        Dispatch.NoSolution = 1;
        Dispatch.SkipCalculation = 1;
        Screens.Then(status);
        Pass();
        EXPECT_EQ(Dispatch.NoSolution, 0) << int(status);
        EXPECT_EQ(Dispatch.MainState, 13) << int(status);
        EXPECT_EQ(Dispatch.AfterCalcState, 2) << int(status);
    }
    EXPECT_EQ(std::count(Screens.Calls.begin(), Screens.Calls.end(), "MergeLoadedLoan"), 0);
}

TEST_F(MainLoopTest, LoadMergesAndResetsABalanceNumberBeyondTheLoan) {
    Start();
    LoanGlobals.ComputedField = 14;
    LoanGlobals.BalancePaymentNumber = 12;
    Screens.OnMerge = [](loan::LoanRecord& loan, loan::LoanRecord&) {
        loan.AmountFinanced = calc::ToReal6(1200.0L);
        loan.PaymentCount = 12;
    };
    Dispatch.MainState = 17;
    Dispatch.PreviousField = 2;
    Dispatch.KeepMessage = 0;
    Screens.Then(8);
    Pass();
    EXPECT_EQ(Screens.Calls, (std::vector<std::string>{"LoadLoanFile", "MergeLoadedLoan"}));
    EXPECT_EQ(Dispatch.KeepMessage, 1);
    EXPECT_EQ(LoanGlobals.BalancePaymentNumber, 1);
    EXPECT_EQ(Console.Text(74, 15, 4), "1   ");
    EXPECT_EQ(Console.Text(58, 17, 14), "1100.00       ");
    EXPECT_EQ(Dispatch.MainState, 13);
}

TEST_F(MainLoopTest, TheMenuReturnsToTheFieldAndRecalculatesWhenTheComputedFieldChanged) {
    Start();
    Dispatch.MainState = 15;
    Dispatch.PreviousField = 8;
    Dispatch.SkipCalculation = 1;
    Screens.Then(0, 0, 0, [] { LoanGlobals.ComputedField = 9; });
    Pass();
    EXPECT_EQ(Dispatch.MenuMemory[1], 11);
    EXPECT_EQ(Dispatch.MainState, 13);
    EXPECT_EQ(Dispatch.AfterCalcState, 8);
    Dispatch.MainState = 15;
    Dispatch.SkipCalculation = 1;
    Screens.Then(0, 'P');
    Pass();
    EXPECT_EQ(Dispatch.MainState, 4);   // the menu's hot key, the computed field unchanged
}

TEST_F(MainLoopTest, StatesNoScreenProducesGoBackToTheField) {
    Start();
    for (uint8_t state : {14, 20, 200}) {
        Dispatch.MainState = state;
        Dispatch.PreviousField = 6;
        Pass();
        EXPECT_EQ(Dispatch.MainState, 6) << int(state);
    }
}

TEST_F(MainLoopTest, HelpInAFieldShowsTheHintAndRunsTheSameScreenAgain) {
    Start();
    Dispatch.MainState = 9;
    Screens.Then(12);
    Screens.Then(9);
    Pass();
    Pass();
    EXPECT_EQ(Screens.Calls, (std::vector<std::string>{"EditDuration", "ShowHint:10", "EditDuration"}));
}

TEST_F(MainLoopTest, OverlayGoneBeforeAScreenAsksContinueOrQuit) {
    Start();
    core::Overlay.OverlaysInEms = 0;
    fs::remove(Dir / "KESTRYN.OVR");
    Dispatch.MainState = 4;
    Dispatch.PreviousField = 3;
    Console.Key('c');
    Pass();
    EXPECT_EQ(Dispatch.MainState, 3);
    EXPECT_EQ(Dispatch.OverlayCheckCode, 2);
    EXPECT_TRUE(Screens.Calls.empty());
    Console.Key('q');
    Pass();
    EXPECT_EQ(Dispatch.MainState, 19);
}

TEST_F(MainLoopTest, OverlayGoneBeforeSavingLeadsToTheExitRequestOnQuit) {
    Start();
    core::Overlay.OverlaysInEms = 0;
    Dispatch.MainState = 16;
    Dispatch.PreviousField = 3;
    // Available at the start of the pass, gone when the save screen is to open.
    core::Overlay.LoadedPath = (Dir / "KESTRYN.OVR").string();
    Screens.Then(0);
    Pass();
    EXPECT_EQ(Dispatch.MainState, 3);
    fs::remove(Dir / "KESTRYN.OVR");
    Dispatch.MainState = 16;
    Console.Key(Esc);
    Pass();
    EXPECT_EQ(Dispatch.MainState, 19);   // the pass's own check came first
}

TEST_F(MainLoopTest, AClickOnALabelWhileAFieldWaitsMovesToThatField) {
    Start();
    Table.EditLoanCompany = [](loan::PString<80>&, uint8_t& K, uint8_t& S, uint8_t&) {
        uint8_t key = 0;
        K = iolib::HotKeyRequest;
        iolib::ReadMenuKey(key, K, S);
    };
    Console.Click(25, 14);   // "Annual percentage rate (%):"
    Pass();
    EXPECT_EQ(Dispatch.AfterCalcState, 8);
    EXPECT_EQ(Dispatch.MainState, 13);
    Pass();
    EXPECT_EQ(Dispatch.MainState, 8);
}

}  // namespace
}  // namespace kestryn::coretest
