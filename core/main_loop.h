#pragma once
// The program: start-up of every service, the main form, the main dispatch loop over MainState
// (one screen routine or the calculation step per pass) and the exit.
#include <cstdint>
#include <string_view>

#include "base/loan_record.h"

namespace kestryn::core {

// The line written to standard output when the program ends, without its line end.
constexpr const char SignOffLine[] = "        KESTRYN Ver 2.10";

// Draws the main form, completes the overlay manager's start-up, reads the init file (or sets the
// defaults), sets the dates from today and shows every field. status := 6 on success; 9 when the
// overlay manager could not start (the fatal error screen has then been shown and a key read).
void OpenMainForm(loan::LoanRecord& loan, uint8_t& durationInPayments, uint8_t& status);
// Start-up steps: services, overlay manager, the saved screen, the main form, the dispatch
// variables. Leaves MainState 19 when the overlay manager failed (the fatal screen was shown).
void StartProgram();
// Its parts that tests running the whole program use too: the services in start-up order
// (mouse, video, screen stack, input library, drive list, dates and paths, the engine's display
// on the main form), and the dispatch
// variables for the first pass of the main loop.
void StartServices();
void SetDispatchStartValues();
// One pass of the main loop.
void RunMainLoopPass();
// Passes until MainState is 19 (or the terminal has gone away).
void RunMainLoop();
// State 13: the duration pair, the periodic rate and the solver of the computed field.
void CalculationStep();
// What loading does once LoadLoanFile has filled LoanCopy: MergeLoadedLoan, KeepMessage := 1,
// the balance at its payment number when the balance is computed, NoSolution := 0, the file-keys
// line redrawn, SkipCalculation := 0. State 17 and the menu's load entry share it.
void FinishLoadedLoan();
// The exit steps that touch the screen: border, the saved screen back (or a clear screen), the
// mouse cursor hidden. The caller restores the terminal and writes SignOffLine.
void ExitProgram();
// Start-up, loop and exit against the installed console; the result is the exit code (0).
int RunProgram();

}  // namespace kestryn::core
