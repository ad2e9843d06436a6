#include "core/main_loop.h"

#include <string>

#include "calc/balance.h"
#include "calc/calculation_step.h"
#include "calc/extra_payments.h"
#include "calc/hint_text.h"
#include "calc/payment.h"
#include "core/dispatch_state.h"
#include "core/navigation.h"
#include "core/overlay_check.h"
#include "core/screen_routines.h"
#include "loan/form_layout.h"
#include "loan/main_form.h"
#include "loan/value_lines.h"
#include "platform/console.h"
#include "screen/message_lines.h"
#include "screen/video.h"

namespace kestryn::core {

namespace {

constexpr char SavePrompt[] = "Enter .KLD filename ([d:][path]filename)";
constexpr char LoadPrompt[] = "Enter .KLD filename ([d:][path]filename) or wildcards for menu";
constexpr uint8_t EscapeKey = 27;
constexpr uint8_t MenuItemExit = 5;
constexpr uint8_t StatusOpenLoadMenu = 4, StatusOpenLoadMenuDown = 5;

using loan::LoanGlobals;

// The rate search's ends as the screen statuses the loop reacts to.
uint8_t ScreenStatusOf(calc::AprStatus status) {
    return status == calc::AprStatus::CalcError ? StatusCalcError : StatusAccept;
}

// What the engine reads of the dispatch state, and the main form it shows its results on.
calc::SolveContext SolveInputs() {
    const DispatchState& d = Dispatch;
    return calc::SolveContext{d.PreviousField, d.KeepMessage, d.NoSolution, d.HintText, &loan::MainFormDisplay()};
}

void ChooseNext(uint8_t hintTopic) {
    DispatchState& d = Dispatch;
    ChooseNextState(d.PreviousField, d.MainState, d.AfterCalcState, LoanGlobals.ComputedField, d.MenuItem, d.LastKey,
                    d.ScreenStatus, hintTopic, d.SkipCalculation);
}

// Text fields and the date: the calculation runs after them unless the rate or the deferred
// principal is computed.
uint8_t SkipAfterTextField() {
    uint8_t cf = LoanGlobals.ComputedField;
    return (cf == loan::CfDeferredPrincipal || cf == loan::CfAnnualRate) ? 1 : 0;
}

void RunTextField(PString<80>& text, void (*edit)(PString<80>&, uint8_t&, uint8_t&, uint8_t&)) {
    DispatchState& d = Dispatch;
    edit(text, d.LastKey, d.ScreenStatus, d.ScreenRoutineFlag);
    d.SkipCalculation = SkipAfterTextField();
}

// States 4, 5, 6: the amount screen, then the total amount financed and AmountsChanged.
void RunAmountField(uint8_t state) {
    DispatchState& d = Dispatch;
    LoanRecord& loan = LoanGlobals.Loan;
    uint8_t cf = LoanGlobals.ComputedField;
    const ScreenRoutines& r = Routines();
    if (state == StatePrincipal)
        r.EditLoanPrincipal(loan.LoanPrincipal, loan.PrincipalDecimals, loan.CurrencySymbol, d.LastKey,
                            d.ScreenStatus, d.SkipCalculation, d.ScreenRoutineFlag, cf);
    else if (state == StateCosts)
        r.EditAdditionalCosts(loan.AdditionalCosts, loan.CostsDecimals, loan.CurrencySymbol, d.LastKey,
                              d.ScreenStatus, d.SkipCalculation, d.ScreenRoutineFlag, cf);
    else
        r.EditLoanPoints(loan.LoanPoints, loan.PointsDecimals, d.LastKey, d.ScreenStatus, d.SkipCalculation,
                         d.ScreenRoutineFlag);
    ChooseNext(HintTopicOf(state));
    if (state == StatePrincipal) {
        const loan::TextArea& trail = loan::PrincipalTrailArea;
        screen::WriteAt(trail.Col, trail.Row, screen::Palette.AttrNormal, std::string(trail.Width, ' '));
    }
    if (LoanGlobals.ComputedField == loan::CfPayment) d.NoSolution = 0;
    if (LoanGlobals.ComputedField != loan::CfPrincipal) calc::ComputeAmountFinanced(loan, &loan::MainFormDisplay());
    r.AmountsChanged(loan, d.MainState);
}

void RunFieldState(uint8_t state) {
    DispatchState& d = Dispatch;
    LoanRecord& loan = LoanGlobals.Loan;
    uint8_t cf = LoanGlobals.ComputedField;
    const ScreenRoutines& r = Routines();
    switch (state) {
        case StateCompany: RunTextField(loan.LoanCompany, r.EditLoanCompany); break;
        case StateBorrower: RunTextField(loan.Borrower, r.EditBorrower); break;
        case StateComment: RunTextField(loan.Comment, r.EditComment); break;
        case StateSchedule:
            r.EditPaymentSchedule(loan, d.LastKey, d.ScreenStatus, d.SkipCalculation, d.ScreenRoutineFlag, cf);
            break;
        case StatePrincipal:
        case StateCosts:
        case StatePoints: RunAmountField(state); return;
        case StateDeferred:
            r.EditDeferredPrincipal(loan, d.LastKey, d.ScreenStatus, d.SkipCalculation, d.ScreenRoutineFlag, cf);
            if (cf == loan::CfPayment) d.NoSolution = 0;
            break;
        case StateRate:
            r.EditAnnualRate(loan, cf, d.LastKey, d.ScreenStatus, d.SkipCalculation, d.ScreenRoutineFlag);
            break;
        case StateDuration:
            r.EditDuration(loan, LoanGlobals.DurationInPayments, cf, d.LastKey, d.ScreenStatus, d.SkipCalculation,
                           d.ScreenRoutineFlag);
            break;
        case StateBalanceNumber:
            r.EditBalancePaymentNumber(LoanGlobals.BalancePaymentNumber, loan.PaymentCount, d.SkipCalculation,
                                       d.LastKey, d.ScreenStatus);
            break;
        case StatePayment:
            r.EditPayment(loan, cf, d.LastKey, d.ScreenStatus, d.SkipCalculation, d.ScreenRoutineFlag);
            break;
        default:
            r.EditFirstPaymentDate(loan.FirstPaymentMonth, loan.FirstPaymentDay, loan.PaymentDay,
                                   loan.FirstPaymentYear, loan.DateFormat, d.LastKey, d.ScreenStatus,
                                   d.ScreenRoutineFlag);
            d.SkipCalculation = SkipAfterTextField();
            break;
    }
    // A payment the user typed rules the next balance: the principal is solved from it. Passing
    // through the payment field unchanged must not, or a later change of the duration or the rate
    // would re-solve the principal from a payment that no longer belongs to the loan.
    const bool paymentTyped = state == StatePayment && d.SkipCalculation == 0;
    ChooseNext(HintTopicOf(state));
    if (paymentTyped) LoanGlobals.BalanceMode = 0;
}

void RunMenu() {
    DispatchState& d = Dispatch;
    d.MenuMemory[1] = LoanGlobals.ComputedField;
    Routines().MainMenu(d.ScreenRoutineFlag, LoanGlobals.Loan, LoanGlobals.LoanFileName, d.LastKey, d.MenuItem,
                        d.MainState, d.PreviousField, LoanGlobals.ComputedField, LoanGlobals.DurationInPayments,
                        LoanGlobals.BalanceAtPayment, LoanGlobals.BalancePaymentNumber, d.MenuMemory,
                        d.ComparisonSettings);
    if (d.MainState == StateEnd) return;
    d.ScreenStatus = 0;
    if (LoanGlobals.ComputedField != d.MenuMemory[1]) d.SkipCalculation = 0;
    ChooseNext(HintTopicOf(StateMenu));
}

// Saving or loading with the overlay file out of reach: the dialog, then back to the field or,
// on Quit, the menu opened at Exit.
bool OverlayReachableForFile() {
    uint16_t code = 0;
    if (OverlayFileAvailable(code)) return true;
    DispatchState& d = Dispatch;
    ReportOverlayFileMissing(code, d.ScreenStatus);
    d.MainState = d.ScreenStatus == StatusEscape ? uint8_t(StateExitRequest) : d.PreviousField;
    return false;
}

using FileScreen = void (*)(LoanRecord&, PString<80>&, uint8_t&, uint8_t&);

// Shows the prompt, then runs the save or load screen with its function key's status on entry.
void RunFileScreen(const char* prompt, uint8_t entryStatus, FileScreen fileScreen, LoanRecord& record) {
    DispatchState& d = Dispatch;
    screen::ShowMessage(prompt);
    d.ScreenStatus = entryStatus;
    fileScreen(record, LoanGlobals.LoanFileName, d.LastKey, d.ScreenStatus);
}

void RunSave() {
    if (!OverlayReachableForFile()) return;
    DispatchState& d = Dispatch;
    RunFileScreen(SavePrompt, StatusF2, Routines().SaveLoanFile, LoanGlobals.Loan);
    uint8_t s = d.ScreenStatus;
    d.KeepMessage = s != 0 ? 1 : 0;
    if (s == StatusExitUp || s == StatusExitDown || s == StatusAccept || s == StatusEscape) d.MainState = d.PreviousField;
}

// The steps after any load attempt, loaded or not.
void AfterLoadAttempt() {
    Dispatch.NoSolution = 0;
    loan::ShowFileKeysLine(Dispatch.NoSolution);
    Dispatch.SkipCalculation = 0;
}

void RunLoad() {
    if (!OverlayReachableForFile()) return;
    DispatchState& d = Dispatch;
    RunFileScreen(LoadPrompt, StatusF3, Routines().LoadLoanFile, LoanGlobals.LoanCopy);
    uint8_t s = d.ScreenStatus;
    if (s == StatusOpenLoadMenu || s == StatusOpenLoadMenuDown || s == StatusEscape || s == StatusCalcError) {
        d.ScreenStatus = 0;
        AfterLoadAttempt();
    } else {
        FinishLoadedLoan();
    }
    ChooseNext(HintTopicOf(StateLoad));
}

void RunExitRequest() {
    DispatchState& d = Dispatch;
    d.MainState = StateMenu;
    d.MenuItem = MenuItemExit;
    d.LastKey = EscapeKey;
    d.AfterCalcState = d.PreviousField;
}

}  // namespace

void FinishLoadedLoan() {
    DispatchState& d = Dispatch;
    Routines().MergeLoadedLoan(d.ScreenRoutineFlag, d.ScreenStatus, LoanGlobals.Loan, LoanGlobals.LoanCopy,
                               LoanGlobals.DurationInPayments);
    d.KeepMessage = 1;
    if (LoanGlobals.ComputedField == loan::CfBalance) {
        if (LoanGlobals.BalancePaymentNumber >= int16_t(LoanGlobals.Loan.PaymentCount)) {
            LoanGlobals.BalancePaymentNumber = 1;
            loan::ShowBalancePaymentNumber(LoanGlobals.BalancePaymentNumber);
        }
        calc::SolveContext context = SolveInputs();
        calc::BalanceAt(LoanGlobals.BalanceAtPayment, LoanGlobals.BalancePaymentNumber, LoanGlobals.Loan,
                        calc::BalanceFromAmount, calc::TermsOf(LoanGlobals.Loan, LoanGlobals.Extension.Conventions),
                        context);
        calc::TakeBalanceWithExtras(LoanGlobals.BalanceAtPayment, LoanGlobals.Loan, LoanGlobals.Extension.Conventions,
                                    LoanGlobals.Extension.Extras, LoanGlobals.BalancePaymentNumber);
        loan::ShowBalance(LoanGlobals.BalanceAtPayment);
    }
    AfterLoadAttempt();
}

void CalculationStep() {
    DispatchState& d = Dispatch;
    const calc::CalculationOutcome outcome = calc::RunCalculationStep(LoanGlobals, SolveInputs());
    d.NoSolution = outcome.NoSolution;
    d.HintText = outcome.HintText;
    if (outcome.RateSolved) d.ScreenStatus = ScreenStatusOf(outcome.RateStatus);
    if (outcome.LastKey != 0) d.LastKey = outcome.LastKey;
    d.MainState = d.AfterCalcState;
}

void RunMainLoopPass() {
    DispatchState& d = Dispatch;
    uint16_t code = 0;
    bool available = OverlayFileAvailable(code);
    d.OverlayCheckCode = code;
    if (!available) {
        ReportOverlayFileMissing(code, d.ScreenStatus);
        d.MainState = d.ScreenStatus == StatusEscape ? uint8_t(StateEnd) : d.PreviousField;
        return;
    }
    loan::HighlightFieldLabel(d.PreviousField, d.MainState, LoanGlobals.ComputedField);
    uint8_t state = d.MainState;
    if (state <= StateLastField) RunFieldState(state);
    else if (state == StateCalculation) CalculationStep();
    else if (state == StateMenu) RunMenu();
    else if (state == StateSave) RunSave();
    else if (state == StateLoad) RunLoad();
    else if (state == StateExitRequest) RunExitRequest();
    else if (state != StateEnd) d.MainState = d.PreviousField;   // a state no screen should leave
}

void RunMainLoop() {
    while (Dispatch.MainState != StateEnd) {
        if (platform::TheConsole().InputEnded()) {
            Dispatch.MainState = StateEnd;
            break;
        }
        RunMainLoopPass();
    }
}

}  // namespace kestryn::core
