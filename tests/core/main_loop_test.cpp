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

// Runs start-up, single passes, the whole loop and the exit against a scripted console. SetUp puts
// a copy of the test overlay into a temporary directory under the name KESTRYN.OVR; Start loads it
// and then swaps in the scripted routine table. From there a test sets the state it wants in
// Dispatch and LoanGlobals, queues with Screens.Then the status, key and action of the coming
// screen call, runs Pass, and reads back the globals and the console cells. Start has to come
// before those settings, because start-up fills the same globals with its defaults.
class MainLoopTest : public CoreTest {
protected:
    TempDir Dir;
    // Read while the fixture is constructed, before SetUp changes PATH. An unset PATH becomes
    // empty text, since a std::string cannot be built from a null pointer.
    std::string SavedPath = std::getenv("PATH") ? std::getenv("PATH") : "";

    void SetUp() override {
        CoreTest::SetUp();
        Dir.Enter();
        // Takes the directories of the caller's PATH out of play, so a KESTRYN.OVR that happens to
        // lie in one of them cannot stand in for the one a test has removed from Dir.
        setenv("PATH", Dir.Sub("empty").c_str(), 1);
        std::string module = std::string(KESTRYN_TEST_OVERLAYS) + "/test_overlay_good.OVR";
        // The digest is computed from the module at run time, because a rebuild of the test
        // overlay changes its bytes. It has to be registered before StartProgram loads the copy.
        core::SetOverlayDigest(core::FileSha256(module));
        core::Overlay.ProgramFile = (Dir / "bin/kestryn").string();
        // Tests delete KESTRYN.OVR to make the overlay disappear, so they work on a copy and the
        // built module stays for the next test.
        fs::copy_file(module, Dir / "KESTRYN.OVR");
    }
    void TearDown() override {
        // The environment belongs to the process, not to the fixture; without this line the tests
        // that run later would inherit the empty search path.
        setenv("PATH", SavedPath.c_str(), 1);
        CoreTest::TearDown();
    }
    // Start-up on the test module, then the scripted routines for the loop.
    void Start() {
        core::StartProgram();
        // Must follow StartProgram, which brings in the routines of the loaded module. Installed
        // last, the scripted table is the one the passes call.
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
    EXPECT_EQ(Dispatch.MainState, core::StateCompany);
    EXPECT_EQ(Dispatch.PreviousField, core::StateCompany);
    EXPECT_EQ(Dispatch.AfterCalcState, core::StateCompany);
    EXPECT_EQ(Dispatch.MenuItem, 4);
    EXPECT_EQ(Dispatch.KeepMessage, 1);
    EXPECT_EQ(Dispatch.ScreenRoutineFlag, 1);
    EXPECT_EQ(Dispatch.MenuMemory[0], 0);
    EXPECT_EQ(Dispatch.MenuMemory[2], 1);
    EXPECT_EQ(Dispatch.ScreenStatus, core::StatusStarted);
    // Zero stands for a saved screen. ExitProgram depends on this value: the exit test further
    // down sets it to a nonzero one and gets a cleared screen instead of a restored one.
    EXPECT_EQ(Dispatch.DosScreenSaved, 0);
    // Both steps, 1000 and 0.125, have exact binary forms, so comparing for equality is sound
    // here.
    EXPECT_EQ(Dispatch.ComparisonSettings.PrincipalIncrement, calc::ToReal6(1000.0L));
    EXPECT_EQ(Dispatch.ComparisonSettings.AprIncrement, calc::ToReal6(0.125L));
    EXPECT_EQ(LoanGlobals.ComputedField, loan::CfPayment);
    EXPECT_EQ(LoanGlobals.BalancePaymentNumber, 1);
    EXPECT_EQ(LoanGlobals.BalanceAtPayment, LoanGlobals.Loan.LoanPrincipal);
    // Compares raw bytes, any padding included, so the copy has to be taken of the whole record
    // and after the last default has been stored in it.
    EXPECT_EQ(std::memcmp(&LoanGlobals.Loan, &LoanGlobals.LoanCopy, sizeof LoanGlobals.Loan), 0);
    EXPECT_EQ(core::Overlay.OverlaysReady, 1);
    EXPECT_EQ(screen::Mouse.MouseHideDepth, 0);   // the mouse cursor is shown
    EXPECT_EQ(Console.RowText(25), screen::CentreText("Overlay manager initialized to disk!", 80));
    EXPECT_EQ(Console.Text(3, 23, 17), "F2=Save Loan Data");
}

TEST_F(MainLoopTest, WithoutTheOverlayTheFatalScreenThenTheExitRestoresTheScreen) {
    fs::remove(Dir / "KESTRYN.OVR");
    // Written before RunProgram so that start-up finds it on the screen and saves it; the same 18
    // characters have to be back after the exit.
    screen::WriteAt(1, 12, 0x07, "the shell's screen");
    // The one key answers the fatal screen. ScriptDone below then proves that the program did stop
    // there and wait for it.
    Console.Key(Enter);
    EXPECT_EQ(core::RunProgram(), 0);
    EXPECT_TRUE(Console.ScriptDone());
    EXPECT_EQ(Dispatch.MainState, core::StateEnd);
    EXPECT_EQ(Console.Text(1, 12, 18), "the shell's screen");
    EXPECT_EQ(platform::Video().BorderColour, 0);
    EXPECT_EQ(screen::Mouse.MouseHideDepth, 1);   // hidden again at the exit
    EXPECT_STREQ(core::SignOffLine, "        KESTRYN Ver 2.10");
}

TEST_F(MainLoopTest, ExitClearsTheScreenWhenItWasNotSaved) {
    Start();
    // Set after Start, because start-up itself leaves 0 here. With a nonzero value there is no
    // saved screen to put back, so the exit blanks the 25 rows.
    Dispatch.DosScreenSaved = 203;
    core::ExitProgram();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Console.RowText(row), std::string(80, ' ')) << row;
}

TEST_F(MainLoopTest, TextFieldsRunTheCalculationUnlessTheRateOrDeferredIsComputed) {
    Start();
    Screens.Then(core::StatusAccept);
    // Accepting the company field makes two passes of one step: this pass picks the borrower field
    // as the target but enters the calculation state, and the next one calculates and moves on to
    // the target.
    Pass();
    EXPECT_EQ(Dispatch.MainState, core::StateCalculation);
    EXPECT_EQ(Dispatch.AfterCalcState, core::StateBorrower);
    Pass();
    EXPECT_EQ(Dispatch.MainState, core::StateBorrower);
    // The calculation step leaves 3 here, which makes the value a trace that it ran; the Escape
    // test below relies on the same trace.
    EXPECT_EQ(LoanGlobals.BalanceMode, 3);
    LoanGlobals.ComputedField = loan::CfAnnualRate;
    Screens.Then(core::StatusAccept);
    Pass();
    // With the rate as the computed field, the pass goes from the borrower straight to the
    // comment, with no calculation state in between.
    EXPECT_EQ(Dispatch.MainState, core::StateComment);
    EXPECT_EQ(Screens.Calls, (std::vector<std::string>{"EditLoanCompany", "EditBorrower"}));
}

TEST_F(MainLoopTest, EscapeOpensTheMenuAtExitWithEscapePending) {
    Start();
    Dispatch.MainState = core::StateCosts;
    uint8_t itemAtMenu = 0, keyAtMenu = 0, afterAtMenu = 0;
    Screens.Then(core::StatusEscape);
    // The values are copied inside the menu call because the loop may change them once the menu
    // returns. Setting the end state is what lets RunMainLoop return; otherwise it would go on to
    // a screen with no script.
    Screens.Then(0, 0, 0, [&] {
        itemAtMenu = Dispatch.MenuItem;
        keyAtMenu = Dispatch.LastKey;
        afterAtMenu = Dispatch.AfterCalcState;
        Dispatch.MainState = core::StateEnd;
    });
    core::RunMainLoop();
    // AmountsChanged runs although the costs screen was left with Escape, and the menu follows
    // without another field screen between them.
    EXPECT_EQ(Screens.Calls, (std::vector<std::string>{"EditAdditionalCosts", "AmountsChanged", "MainMenu"}));
    // Item 5 is the one the hot key X selects in the navigation tests, and 27 is the Escape
    // character, so the menu opens on that item as if Escape had just been pressed.
    EXPECT_EQ(itemAtMenu, 5);
    EXPECT_EQ(keyAtMenu, 27);
    EXPECT_EQ(afterAtMenu, 5);
    EXPECT_EQ(LoanGlobals.BalanceMode, 0);   // no calculation step ran
}

TEST_F(MainLoopTest, AmountsStepTotalsAndClearsNoSolution) {
    Start();
    Dispatch.MainState = core::StatePrincipal;
    Dispatch.NoSolution = 1;
    // Fills columns 31 to 55 so that leftovers would show. The pass has to blank columns 31 to 40
    // and write the 35-character total from column 41 over the rest.
    screen::WriteAt(31, 11, 0x4E, std::string(25, '#'));
    Screens.Then(core::StatusAccept, 0, 0, [] {
        LoanGlobals.Loan.LoanPrincipal = calc::ToReal6(10000.0L);
        LoanGlobals.Loan.LoanPoints = calc::ToReal6(2.5L);
    });
    uint8_t stateSeen = 0;
    Screens.OnAmountsChanged = [&](uint8_t& mainState) { stateSeen = mainState; };
    Pass();
    // 13 is the calculation state. The routine already sees it, not the principal state the pass
    // began with, so it is called after the next state has been chosen.
    EXPECT_EQ(stateSeen, 13);
    EXPECT_EQ(Dispatch.AfterCalcState, core::StateCosts);
    EXPECT_EQ(Dispatch.NoSolution, 0);
    // Points are a percentage of the principal: 2.5 percent of 10000 is 250, and 10000 + 250 gives
    // 10250.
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
    // The columns are the state, the computed field and the expected flag. For example {5, 11, 0}
    // clears the flag on the costs screen, while {5, 9, 1} leaves it set on the same screen
    // because field 9 is computed instead of the payment.
    const Case cases[] = {{4, 11, 0}, {5, 11, 0}, {6, 11, 0}, {7, 11, 0}, {8, 11, 1},
                          {3, 11, 1}, {5, 9, 1},  {7, 9, 1},  {7, 8, 1}};
    for (const Case& c : cases) {
        LoanGlobals.ComputedField = c.ComputedField;
        // A pass moves the main state on and may clear the flag, so both are put back before the
        // next case.
        Dispatch.MainState = c.State;
        Dispatch.NoSolution = 1;
        Screens.Then(core::StatusAccept);
        Pass();
        EXPECT_EQ(Dispatch.NoSolution, c.NoSolutionAfter) << int(c.State) << " with " << int(c.ComputedField);
    }
}

TEST_F(MainLoopTest, AmountsChangedMayEndTheProgram) {
    Start();
    Dispatch.MainState = core::StatePoints;
    Screens.Then(core::StatusAccept);
    // The routine gets the main state by reference, and 19 is the end state. The loop must keep
    // what the routine wrote; if it stored its own choice afterwards, RunMainLoop would not stop
    // here.
    Screens.OnAmountsChanged = [](uint8_t& mainState) { mainState = 19; };
    core::RunMainLoop();
    EXPECT_EQ(Dispatch.MainState, core::StateEnd);
}

TEST_F(MainLoopTest, CalculationStepSolvesThePaymentAndShowsIt) {
    Start();
    loan::LoanRecord& loan = LoanGlobals.Loan;
    // The payment is solved from the amount financed, so this is set directly and no amounts step
    // is needed first.
    loan.AmountFinanced = calc::ToReal6(10000.0L);
    loan.AnnualRate = calc::ToReal6(12.0L);
    loan.DurationYears = 1;
    // With 0 here the duration counts in years, so one year becomes the 12 payments checked below.
    LoanGlobals.DurationInPayments = 0;
    Dispatch.MainState = core::StateCalculation;
    Dispatch.AfterCalcState = core::StateRate;
    Pass();
    EXPECT_EQ(int16_t(loan.PaymentCount), 12);
    // 12 percent a year is 1 percent a month; 10000 over 12 payments then needs 888.488 a month,
    // kept as 888.49.
    EXPECT_EQ(loan.Payment, calc::ToReal6(888.49L));
    // The number is padded to the 14 cells of its field, so the digits of a longer earlier value
    // are wiped out.
    EXPECT_EQ(Console.Text(13, 17, 14), "888.49        ");
    EXPECT_EQ(Dispatch.MainState, core::StateRate);
}

TEST_F(MainLoopTest, CalculationStepShowsTheMarkerAndSolvesNothingWhileNoSolution) {
    Start();
    LoanGlobals.ComputedField = loan::CfPrincipal;
    Dispatch.NoSolution = 1;
    LoanGlobals.Loan.Payment = calc::ToReal6(100.0L);
    Dispatch.MainState = core::StateCalculation;
    Dispatch.AfterCalcState = core::StateCosts;
    Pass();
    // The marker takes the place of the number in the principal's field, since the principal is
    // the computed one. The principal itself keeps its zero value, which shows that no result was
    // stored.
    EXPECT_EQ(Console.Text(20, 11, 13), " NO SOLUTION ");
    EXPECT_EQ(Console.Text(45, 23, 21), "F4=\"NO SOLUTION\" Hint");
    EXPECT_EQ(LoanGlobals.Loan.LoanPrincipal, calc::Real6{});
    EXPECT_EQ(Dispatch.MainState, core::StateCosts);
}

TEST_F(MainLoopTest, ASolvedDeferredPrincipalIsShown) {
    Start();
    loan::LoanRecord& loan = LoanGlobals.Loan;
    loan.LoanPrincipal = loan.AmountFinanced = calc::ToReal6(10000.0L);
    loan.AnnualRate = calc::ToReal6(12.0L);
    // Chosen for a deferred principal of about 5000: repaying the other 5000 takes 444.24 a month,
    // and 1 percent interest on the deferred half adds 50, together 494.24. As the payment is
    // rounded to cents the result is not exactly 5000, hence the range below.
    loan.Payment = calc::ToReal6(494.24L);
    loan.DurationYears = 1;
    LoanGlobals.DurationInPayments = 0;
    LoanGlobals.ComputedField = loan::CfDeferredPrincipal;
    Dispatch.MainState = core::StateCalculation;
    Pass();
    EXPECT_GT(calc::ToExtended(loan.DeferredPrincipal), 4990.0L);
    EXPECT_LT(calc::ToExtended(loan.DeferredPrincipal), 5010.0L);
    // The expected text is padded with blanks and then cut to 14 characters, the width of the
    // field, because the number's own length depends on the solved value.
    EXPECT_EQ(Console.Text(62, 13, 14), (screen::RealToText(loan.DeferredPrincipal, 1, loan.DeferredDecimals) +
                                          std::string(14, ' ')).substr(0, 14));
}

TEST_F(MainLoopTest, OnlyATypedPaymentMakesTheBalanceSolveThePrincipal) {
    Start();
    LoanGlobals.ComputedField = loan::CfBalance;
    LoanGlobals.BalanceMode = 3;
    Dispatch.MainState = core::StatePayment;
    // The last argument tells the loop whether the field was left unchanged: 1 keeps the balance
    // mode, 0 below counts as a new payment and sets the mode to 0.
    Screens.Then(core::StatusAccept, 0, 1);   // left unchanged
    Pass();
    EXPECT_EQ(LoanGlobals.BalanceMode, 3);
    // Put back by hand so that the state chosen by the first pass does not run in between and
    // alter the balance mode.
    Dispatch.MainState = core::StatePayment;
    Screens.Then(core::StatusAccept, 0, 0);   // a new payment
    Pass();
    EXPECT_EQ(LoanGlobals.BalanceMode, 0);
}

TEST_F(MainLoopTest, BalanceIsShownWhenComputed) {
    Start();
    loan::LoanRecord& loan = LoanGlobals.Loan;
    loan.AmountFinanced = calc::ToReal6(1200.0L);
    loan.DurationYears = 1;
    LoanGlobals.DurationInPayments = 0;
    LoanGlobals.ComputedField = loan::CfBalance;
    LoanGlobals.BalancePaymentNumber = 6;
    LoanGlobals.BalanceMode = 3;
    Dispatch.MainState = core::StateCalculation;
    Pass();
    // Without interest, 1200 over 12 payments falls by 100 a time, so 600 is left after payment 6.
    EXPECT_EQ(Console.Text(58, 17, 14), "600.00        ");
}

TEST_F(MainLoopTest, SaveRunsAgainUntilItEndsAndKeepsItsMessage) {
    Start();
    Dispatch.MainState = core::StateSave;
    Dispatch.PreviousField = core::StateSchedule;
    std::string prompt;
    uint8_t statusOnEntry = 0;
    // The prompt and the status are read while the save routine runs, because the rest of the pass
    // may overwrite both.
    Screens.Then(core::StatusF2, 0, 0, [&] {
        prompt = Console.RowText(25);
        statusOnEntry = Dispatch.ScreenStatus;
    });
    Pass();
    EXPECT_EQ(prompt, screen::CentreText("Enter .KLD filename ([d:][path]filename)", 80));
    EXPECT_EQ(statusOnEntry, 13);
    // F2 as the result keeps the save state, so the next pass opens the save screen again instead
    // of returning to the schedule.
    EXPECT_EQ(Dispatch.MainState, core::StateSave);
    EXPECT_EQ(Dispatch.KeepMessage, 1);
    // These four results end the save. PreviousField needs no reset between them, since the save
    // state is not a field and does not replace it. Only 0 drops the message; the other three keep
    // it on the screen.
    for (uint8_t status : {0, 1, 8, 9}) {
        Dispatch.MainState = core::StateSave;
        Screens.Then(status);
        Pass();
        EXPECT_EQ(Dispatch.MainState, core::StateSchedule) << int(status);
        EXPECT_EQ(Dispatch.KeepMessage, status != 0) << int(status);
    }
}

TEST_F(MainLoopTest, LoadThatLoadsNothingStillClearsNoSolutionAndCalculates) {
    Start();
    for (uint8_t status : {4, 5, 9, 25}) {
        Dispatch.MainState = core::StateLoad;
        Dispatch.PreviousField = core::StateComment;
        Dispatch.NoSolution = 1;
        // Normally 1 sends the loop straight to its target, as the navigation tests show. The
        // calculation state expected below therefore proves that a load overrides the flag.
        Dispatch.SkipCalculation = 1;
        Screens.Then(status);
        Pass();
        EXPECT_EQ(Dispatch.NoSolution, 0) << int(status);
        EXPECT_EQ(Dispatch.MainState, core::StateCalculation) << int(status);
        EXPECT_EQ(Dispatch.AfterCalcState, core::StateComment) << int(status);
    }
    // Calls collects the calls of all four passes, so one count at the end covers each status.
    EXPECT_EQ(std::count(Screens.Calls.begin(), Screens.Calls.end(), "MergeLoadedLoan"), 0);
}

TEST_F(MainLoopTest, LoadMergesAndResetsABalanceNumberBeyondTheLoan) {
    Start();
    LoanGlobals.ComputedField = loan::CfBalance;
    LoanGlobals.BalancePaymentNumber = 12;
    // Plays the part of the merge by filling in the record: 12 payments on 1200, so each one takes
    // off 100.
    Screens.OnMerge = [](loan::LoanRecord& loan, loan::LoanRecord&) {
        loan.AmountFinanced = calc::ToReal6(1200.0L);
        loan.PaymentCount = 12;
    };
    Dispatch.MainState = core::StateLoad;
    Dispatch.PreviousField = core::StateComment;
    Dispatch.KeepMessage = 0;
    Screens.Then(core::StatusAccept);
    Pass();
    EXPECT_EQ(Screens.Calls, (std::vector<std::string>{"LoadLoanFile", "MergeLoadedLoan"}));
    EXPECT_EQ(Dispatch.KeepMessage, 1);
    // Payment number 12 is not below the payment count of 12, so it goes back to 1. The reset
    // therefore already applies at the last payment, not just past it.
    EXPECT_EQ(LoanGlobals.BalancePaymentNumber, 1);
    EXPECT_EQ(Console.Text(74, 15, 4), "1   ");
    // 1200 less one payment of 100. The balance is on the screen after this single pass, although
    // the calculation state is only entered next.
    EXPECT_EQ(Console.Text(58, 17, 14), "1100.00       ");
    EXPECT_EQ(Dispatch.MainState, core::StateCalculation);
}

TEST_F(MainLoopTest, TheMenuReturnsToTheFieldAndRecalculatesWhenTheComputedFieldChanged) {
    Start();
    Dispatch.MainState = core::StateMenu;
    Dispatch.PreviousField = core::StateRate;
    Dispatch.SkipCalculation = 1;
    // The menu changes the computed field. The loop notices the difference and goes through the
    // calculation even though SkipCalculation is 1.
    Screens.Then(0, 0, 0, [] { LoanGlobals.ComputedField = loan::CfDuration; });
    Pass();
    EXPECT_EQ(Dispatch.MenuMemory[1], 11);
    EXPECT_EQ(Dispatch.MainState, core::StateCalculation);
    EXPECT_EQ(Dispatch.AfterCalcState, core::StateRate);
    Dispatch.MainState = core::StateMenu;
    // Set again so that the second half does not depend on what the first pass left. With the
    // computed field unchanged, the flag now takes effect and P leads directly to the principal.
    Dispatch.SkipCalculation = 1;
    Screens.Then(0, 'P');
    Pass();
    EXPECT_EQ(Dispatch.MainState, core::StatePrincipal);   // the menu's hot key, the computed field unchanged
}

TEST_F(MainLoopTest, StatesNoScreenProducesGoBackToTheField) {
    Start();
    // 0 to 12 are fields, 13 calculates, and 15 to 19 are the menu, save, load, exit request and
    // end. 14 and the values above 19 have no step of their own, so the loop falls back to the
    // previous field.
    for (uint8_t state : {14, 20, 200}) {
        Dispatch.MainState = state;
        Dispatch.PreviousField = core::StatePoints;
        Pass();
        EXPECT_EQ(Dispatch.MainState, core::StatePoints) << int(state);
    }
}

TEST_F(MainLoopTest, HelpInAFieldShowsTheHintAndRunsTheSameScreenAgain) {
    Start();
    Dispatch.MainState = core::StateDuration;
    Screens.Then(core::StatusHelp);
    Screens.Then(core::StatusEscape);
    Pass();
    // Two passes reach the second EditDuration, so after the hint the loop returns directly to the
    // field without a calculation pass.
    Pass();
    EXPECT_EQ(Screens.Calls, (std::vector<std::string>{"EditDuration", "ShowHint:10", "EditDuration"}));
}

TEST_F(MainLoopTest, OverlayGoneBeforeAScreenAsksContinueOrQuit) {
    Start();
    // With the overlay in expanded memory the file would not be looked for, and removing it would
    // have no effect.
    core::Overlay.OverlaysInEms = 0;
    fs::remove(Dir / "KESTRYN.OVR");
    Dispatch.MainState = core::StatePrincipal;
    Dispatch.PreviousField = core::StateSchedule;
    Console.Key('c');
    Pass();
    // Continue gives up the requested screen and returns to the previous field; no screen routine
    // has been called. The file is still gone in the next pass, so the dialog comes up again and Q
    // ends the program.
    EXPECT_EQ(Dispatch.MainState, core::StateSchedule);
    EXPECT_EQ(Dispatch.OverlayCheckCode, 2);
    EXPECT_TRUE(Screens.Calls.empty());
    Console.Key('q');
    Pass();
    EXPECT_EQ(Dispatch.MainState, core::StateEnd);
}

TEST_F(MainLoopTest, OverlayGoneBeforeSavingLeadsToTheExitRequestOnQuit) {
    Start();
    core::Overlay.OverlaysInEms = 0;
    Dispatch.MainState = core::StateSave;
    Dispatch.PreviousField = core::StateSchedule;
    // Available at the start of the pass, gone when the save screen is to open.
    core::Overlay.LoadedPath = (Dir / "KESTRYN.OVR").string();
    // The first pass runs with the file in place, to show that the save screen opens and returns
    // to the schedule before the file is taken away.
    Screens.Then(0);
    Pass();
    EXPECT_EQ(Dispatch.MainState, core::StateSchedule);
    fs::remove(Dir / "KESTRYN.OVR");
    Dispatch.MainState = core::StateSave;
    Console.Key(Esc);
    Pass();
    EXPECT_EQ(Dispatch.MainState, core::StateEnd);   // the pass's own check came first
}

TEST_F(MainLoopTest, AClickOnALabelWhileAFieldWaitsMovesToThatField) {
    Start();
    // This entry reads real input instead of playing a scripted status, so the click passes
    // through the program's own mouse handling. Row 14 carries the rate label, and the target is
    // reached in two passes: the calculation, then the rate field.
    Table.EditLoanCompany = [](loan::PString<80>&, uint8_t& K, uint8_t& S, uint8_t&) {
        uint8_t key = 0;
        K = iolib::HotKeyRequest;
        iolib::ReadMenuKey(key, K, S);
    };
    Console.Click(25, 14);   // "Annual percentage rate (%):"
    Pass();
    EXPECT_EQ(Dispatch.AfterCalcState, core::StateRate);
    EXPECT_EQ(Dispatch.MainState, core::StateCalculation);
    Pass();
    EXPECT_EQ(Dispatch.MainState, core::StateRate);
}

}  // namespace
}  // namespace kestryn::coretest
