#pragma once
// Start-up as the program does it, on the console installed at the time, with the screen routines
// linked in as the loaded overlay: every service, the main form (with whatever init file it
// finds), the dispatch variables for the first pass of the main loop. The whole-program tests,
// the random-input run and the init-file fuzz target start this way.
#include "calc/calc_globals.h"
#include "core/dispatch_state.h"
#include "core/main_loop.h"
#include "core/overlay_manager.h"
#include "core/screen_routines.h"
#include "loan/form_colours.h"
#include "loan/main_form.h"
#include "screen/video.h"
#include "screens/loan_files.h"

namespace kestryn::screenstest {

// False when the main form could not open.
inline bool StartProgramWithLinkedRoutines() {
    core::ResetDispatch();
    loan::ResetLoanGlobals();
    calc::ResetCalcGlobals();
    core::ResetOverlayManager();
    screen::ResetVideoState();
    screens::ResetLoanFilesState();
    core::StartServices();
    core::SetScreenRoutines(KestrynScreenRoutines());
    core::Overlay.FirstAttemptResult = core::OverlayOk;
    core::DispatchState& d = core::Dispatch;
    loan::LoanGlobalsState& g = loan::LoanGlobals;
    loan::SetFormColours();
    g.DurationInPayments = 0;
    core::OpenMainForm(g.Loan, g.DurationInPayments, d.ScreenStatus);
    if (d.ScreenStatus != core::StatusStarted) return false;
    core::Overlay.OverlaysInEms = 1;   // the availability check needs no file
    core::SetDispatchStartValues();
    return true;
}

}  // namespace kestryn::screenstest
