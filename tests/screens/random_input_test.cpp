// The whole program under seeded random input: keys, hot keys, clicks and wheel notches in bursts,
// through the test console. After every pass of the main loop (the main form is back) the screen
// stack holds what it held at start-up and the loan would pass the loan-file check; at the end the
// program leaves through Escape, Exit and Yes. A pass that stops reading input is a hang: the
// alarm ends the run. KESTRYN_RANDOM_BURSTS sets the length (scripts/fuzz.sh runs it longer) and
// KESTRYN_RANDOM_SEED the first seed.
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "core/navigation.h"
#include "loan/loan_file.h"
#include "platform/key_codes.h"
#include "screen/screen_stack.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

namespace k = platform::keys;

constexpr int BurstEvents = 40;
constexpr unsigned HangSeconds = 30;   // far beyond any pass; an alarm ends a hung run

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? std::strtol(text, nullptr, 10) : fallback;
}

// A test console that is never out of input: when its script runs dry it asks for the next burst.
// With IdleFirst, a poll for a key finds none once before it asks: a screen that looks for
// type-ahead before it draws itself is then drawn when the next key is chosen.
class RandomConsole : public platform::TestConsole {
public:
    using Refill = void (*)(RandomConsole& console);
    Refill OnEmpty = nullptr;
    bool IdleFirst = false;
    long Bursts = 0;

    bool KeyPressed() override {
        if (IdleFirst && ScriptDone() && !Idled) {
            Idled = true;
            Wait(1);
        } else {
            FillWhenEmpty();
        }
        return TestConsole::KeyPressed();
    }
    uint8_t ReadKey() override {
        FillWhenEmpty();
        if (++Reads % 1024 == 0) alarm(HangSeconds);   // the hang alarm, set again now and then
        return TestConsole::ReadKey();
    }
    void MouseState(int& buttons, int& x, int& y) override {
        FillWhenEmpty();
        TestConsole::MouseState(buttons, x, y);
    }

private:
    bool Idled = false;
    long Reads = 0;
    void FillWhenEmpty() {
        if (!ScriptDone() || OnEmpty == nullptr) return;
        ++Bursts;
        Idled = false;
        OnEmpty(*this);
    }
};

std::mt19937 Random;

int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }

// One event of what a user may do: mostly typing and moving between fields, now and then a
// function key, a hot key, a click anywhere or the wheel. True when it was a key.
bool AddRandomEvent(RandomConsole& c) {
    static const uint8_t Extended[] = {k::F1, k::F2, k::F3, k::F4, k::F10, k::Home, k::End, k::Up, k::Down,
                                       k::Left, k::Right, k::PgUp, k::PgDn, k::Ins, k::Del, k::ShiftTab,
                                       k::CtrlLeft, k::CtrlRight, k::CtrlHome, k::CtrlEnd, k::CtrlPgUp,
                                       k::CtrlPgDn, k::F5, k::F9, k::AltF1};
    static const char Typed[] = "0123456789012345678901234567890123456789..-,abcdefABCDEF XYZnyNY/";
    static const char HotKeys[] = "OBCHPSNEDRTAFGLMXYKQ";
    switch (Pick(20)) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6:
            c.Key(uint8_t(Typed[Pick(sizeof Typed - 1)]));
            break;
        case 7: case 8: c.Key(k::Enter); break;
        case 9: c.Key(k::Tab); break;
        case 10: c.Key(k::Esc); break;
        case 11: c.Key(Pick(2) == 0 ? k::Backspace : k::Ctrl("YQVTW"[Pick(5)])); break;
        case 12: case 13: c.ExtKey(Extended[Pick(sizeof Extended)]); break;
        case 14: case 15: c.Alt(HotKeys[Pick(sizeof HotKeys - 1)]); break;
        case 16: case 17: c.Click(1 + Pick(80), 1 + Pick(25)); return false;
        case 18: c.Wheel(Pick(2) == 0 ? -1 - Pick(3) : 1 + Pick(3)); break;
        default:
            c.Press(1 + Pick(80), 1 + Pick(25), 1 + Pick(2));
            c.Release(1 + Pick(80), 1 + Pick(25));
            return false;
    }
    return true;
}

// A burst ends with a key: a program waiting for a key finds one before the script runs dry.
void RandomBurst(RandomConsole& c) {
    bool key = false;
    for (int i = 0; i < BurstEvents || !key; ++i) key = AddRandomEvent(c);
}

bool Shows(const platform::TestConsole& c, const std::string& text) {
    for (int row = 1; row <= 25; ++row)
        if (c.RowText(row).find(text) != std::string::npos) return true;
    return false;
}

// The way out, whatever is open: Yes when asked whether to leave or to drop changes, Enter on the
// menu entry that leaves, Escape anywhere else (closing what is open).
void LeavingKey(RandomConsole& c) {
    if (Shows(c, "Exit KESTRYN?") || Shows(c, "Discard them?")) {
        c.Key('Y');
    } else if (Shows(c, "Leave KESTRYN")) {
        c.Key(k::Enter);
        c.Key('Y');   // the question reads its key before it is drawn
    } else {
        c.Key(k::Esc);
    }
}

class RandomInputTest : public ::testing::Test {
protected:
    RandomConsole Console;
    testsupport::TempDir Temp;
    std::string PreviousPath;
    uint8_t StartDepth = 0;

    void SetUp() override {
        Temp.Enter();
        const char* path = getenv("PATH");
        PreviousPath = path ? path : "";
        setenv("PATH", Temp.Path.c_str(), 1);
    }
    void TearDown() override {
        alarm(0);
        core::SetScreenRoutines(nullptr);
        screen::FreeDriveList();
        setenv("PATH", PreviousPath.c_str(), 1);
    }

    void Start() {
        Console.OnEmpty = nullptr;
        Console.IdleFirst = false;
        ASSERT_TRUE(StartProgramWithLinkedRoutines());
        StartDepth = screen::ScreenStack.Depth;
    }
    std::string Screen() const {
        std::string text;
        for (int row = 1; row <= 25; ++row) text += Console.RowText(row) + "\n";
        return text;
    }
    // What holds whenever the main form is back. A field screen may leave the duration pair to
    // the calculation step that follows it; once that has run, the loan is one a file may hold.
    void CheckBetweenPasses(unsigned seed) {
        ASSERT_EQ(screen::ScreenStack.Depth, StartDepth) << "seed " << seed << ", burst " << Console.Bursts;
        if (core::Dispatch.MainState == core::StateCalculation) return;
        const std::string problem = loan::LoanRecordProblem(loan::LoanGlobals.Loan);
        const loan::LoanRecord& l = loan::LoanGlobals.Loan;
        ASSERT_EQ(problem, "") << "seed " << seed << ", burst " << Console.Bursts << ", computed field "
                               << int(loan::LoanGlobals.ComputedField) << ", principal "
                               << double(calc::ToExtended(l.LoanPrincipal)) << ", amount financed "
                               << double(calc::ToExtended(l.AmountFinanced)) << ", payment "
                               << double(calc::ToExtended(l.Payment)) << ", deferred " << double(calc::ToExtended(l.DeferredPrincipal))
                               << ", payments " << l.PaymentCount;
    }
};

TEST_F(RandomInputTest, ProgramHoldsUpAndLeavesCleanly) {
    const long bursts = EnvNumber("KESTRYN_RANDOM_BURSTS", 50000);
    const unsigned firstSeed = unsigned(EnvNumber("KESTRYN_RANDOM_SEED", 1));
    long sessions = 0, passes = 0;
    for (unsigned seed = firstSeed; Console.Bursts < bursts; ++seed) {
        Random.seed(seed);
        alarm(HangSeconds);
        Start();
        ++sessions;
        Console.OnEmpty = RandomBurst;
        // Random input until the program ends by itself (Exit, Yes) or the run has its bursts.
        while (core::Dispatch.MainState != core::StateEnd && Console.Bursts < bursts) {
            core::RunMainLoopPass();
            ++passes;
            CheckBetweenPasses(seed);
            if (HasFatalFailure()) return;
        }
        // Then the way out, from wherever the input left the program.
        Console.OnEmpty = LeavingKey;
        Console.IdleFirst = true;
        int leavingPasses = 0;
        while (core::Dispatch.MainState != core::StateEnd && leavingPasses++ < 200) {
            // From a field, the exit request that Escape on the form makes.
            if (core::Dispatch.MainState <= core::StateCalculation) core::Dispatch.MainState = core::StateExitRequest;
            core::RunMainLoopPass();
            CheckBetweenPasses(seed);
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(core::Dispatch.MainState, core::StateEnd) << "seed " << seed << " did not leave:\n" << Screen();
        core::ExitProgram();
        screen::FreeDriveList();
    }
    std::printf("random input: %ld bursts of %d events, %ld passes, %ld sessions\n", Console.Bursts, BurstEvents,
                passes, sessions);
}

}  // namespace
}  // namespace kestryn::screenstest
