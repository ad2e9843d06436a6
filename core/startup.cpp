#include <string>

#include "calc/dates.h"
#include "calc/payment_conventions.h"
#include "core/dispatch_state.h"
#include "core/init_file.h"
#include "core/main_loop.h"
#include "core/navigation.h"
#include "core/overlay_manager.h"
#include "core/screen_routines.h"
#include "iolib/help_window.h"
#include "iolib/library_state.h"
#include "loan/main_form.h"
#include "loan/value_lines.h"
#include "platform/console.h"
#include "screen/drives.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "settings/comparison_increments.h"

namespace kestryn::core {

namespace {

constexpr uint8_t ClearAttribute = 0x07;
constexpr uint8_t MenuItemSettings = 4;

void ClearScreen() {
    const std::string blankRow(80, ' ');
    for (int row = 1; row <= 25; ++row) screen::WriteAt(1, row, ClearAttribute, blankRow);
}

calc::CalendarDate ConsoleToday() {
    int year = 0, month = 0, day = 0;
    platform::TheConsole().Today(year, month, day);
    return {uint16_t(year), uint16_t(month), uint16_t(day)};
}

}  // namespace

void StartServices() {
    Dispatch.Today = ConsoleToday();
    screen::InitMouse();
    screen::InitVideo();
    screen::InitScreenSave();
    iolib::InitInputLibrary();
    screen::BuildDriveList();
    calc::InitDatesAndPaths(screen::Video.StartDirectory, loan::LoanGlobals);
    // The table in use at the time, so a module loaded later (or a test's table) draws the text.
    iolib::SetHelpTextRoutine([](uint8_t topic) { Routines().ShowHelpText(topic); });
}

// The dispatch variables for the first pass: the loan company field, KeepMessage set so that the
// overlay manager's message stays on the message line.
void SetDispatchStartValues() {
    DispatchState& d = Dispatch;
    loan::LoanGlobalsState& g = loan::LoanGlobals;
    g.LoanCopy = g.Loan;
    g.ExtensionCopy = g.Extension;
    d.ScreenRoutineFlag = 1;
    d.MenuMemory[2] = 1;
    g.ComputedField = loan::CfPayment;
    settings::SetComparisonStartValues(d.ComparisonSettings);
    g.BalancePaymentNumber = 1;
    d.MenuMemory[0] = 0;
    g.LoanFileName = loan::PString<80>{};
    d.PreviousField = d.MainState = d.AfterCalcState = 0;
    d.MenuItem = MenuItemSettings;
    g.BalanceAtPayment = g.Loan.LoanPrincipal;
    d.KeepMessage = 1;
    d.SkipCalculation = 0;
}

void OpenMainForm(loan::LoanRecord& loan, uint8_t& durationInPayments, uint8_t& status) {
    status = StatusStarted;
    loan::DrawMainForm(Dispatch.NoSolution);
    loan::PString<80> message;
    CompleteOverlayStartup(message);
    if (Overlay.OverlaysReady == 0) {
        ShowFatalError(message.Str());
        status = StatusEscape;
        return;
    }
    LoadInitFile(loan, loan::LoanGlobals.Extension);
    calc::SetLoanDatesUnder(loan, Dispatch.Today, loan::LoanGlobals.Extension.Conventions);
    loan::ShowCurrencySymbols(loan.CurrencySymbol.Str());
    loan::ShowDateFormatLabel(loan.DateFormat);
    loan::ShowLoanFields(loan, durationInPayments);
    screen::ShowMessage(message.Str());
}

void StartProgram() {
    DispatchState& d = Dispatch;
    StartServices();
    StartOverlaysFirstAttempt();
    d.NoSolution = 0;
    screen::SaveScreen(d.DosScreenSaved);
    ClearScreen();
    loan::SetFormColours();
    loan::LoanGlobals.DurationInPayments = 0;
    OpenMainForm(loan::LoanGlobals.Loan, loan::LoanGlobals.DurationInPayments, d.ScreenStatus);
    screen::ShowMouse();
    if (d.ScreenStatus == StatusEscape) {
        d.MainState = d.PreviousField = d.AfterCalcState = StateEnd;
        return;
    }
    SetDispatchStartValues();
}

void ExitProgram() {
    screen::SetBorderColour(0);
    if (Dispatch.DosScreenSaved == 0) screen::RestoreScreen();
    else ClearScreen();
    screen::HideMouse();
    screen::FreeDriveList();
}

int RunProgram() {
    StartProgram();
    RunMainLoop();
    ExitProgram();
    return 0;
}

}  // namespace kestryn::core
