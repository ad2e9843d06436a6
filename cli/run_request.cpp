#include "cli/currency_option.h"
#include "cli/run_request.h"

#include <utility>

#include "base/loan_fields.h"
#include "base/version.h"
#include "calc/balance.h"
#include "calc/calculation_step.h"
#include "calc/dates.h"
#include "calc/hint_text.h"
#include "calc/payment.h"
#include "calc/payment_conventions.h"
#include "calc/real_support.h"
#include "calc/schedule.h"
#include "cli/home_options.h"
#include "cli/loan_arguments.h"
#include "cli/loan_plan.h"
#include "loan/default_loan.h"
#include "loan/loan_file.h"

namespace kestryn::cli {

namespace {

constexpr uint8_t MoneyDecimals = 2;
constexpr uint8_t RateDigits = 3;
constexpr int LargestCount = int(loan::PaymentCountLimit.Units);
// Money is compared in whole cents held in 32 bits.
constexpr calc::Extended LargestAmountFinanced = 21474836.47L;

void SetMoney(calc::Real6& field, uint8_t& decimals, const std::optional<calc::Extended>& value) {
    if (!value) return;
    field = calc::ToReal6(*value);
    decimals = MoneyDecimals;
}

void SetPercent(calc::Real6& field, uint8_t& decimals, const std::optional<calc::Extended>& value) {
    if (!value) return;
    field = calc::ToReal6(*value);
    decimals = calc::CountDecimals(field, RateDigits);
}

// A text of the loan, its unused bytes cleared as the program clears them.
void SetText(loan::PString<80>& field, const std::optional<std::string>& value) {
    if (!value) return;
    field = loan::PString<80>{};
    field.Set(*value);
}

void ApplyDuration(const CalcRequest& request, loan::LoanRecord& loan, uint8_t& durationInPayments) {
    if (request.Years) {
        loan.DurationYears = *request.Years;
        durationInPayments = 0;
    } else if (request.Payments) {
        loan.PaymentCount = *request.Payments;
        durationInPayments = 1;
    } else {
        // As the main form shows a loaded or default loan: in payments unless whole years.
        durationInPayments = loan.PaymentCount % loan.PaymentsPerYear != 0 ? 1 : 0;
    }
}

void ApplyFirstPayment(const CalendarDate& date, loan::LoanRecord& loan) {
    loan.FirstPaymentYear = date.Year;
    loan.FirstPaymentMonth = date.Month;
    loan.FirstPaymentDay = date.Day;
    loan.PaymentDay = calc::PaymentDayOf(date.Month, date.Day, date.Year);
}

// The loan's conventions with the request's changes; a loan date alone (an option, not an
// answer's field) brings an odd first period whose interest is paid with the first payment.
void ApplyConventions(const CalcRequest& request, calc::PaymentConventions& conventions) {
    if (request.Due) conventions.Due = *request.Due;
    if (request.Compounding) conventions.CompoundingPerYear = static_cast<uint8_t>(*request.Compounding);
    if (request.DayCount) conventions.DayCount = *request.DayCount;
    if (request.OddPeriod) {
        conventions.OddPeriod = *request.OddPeriod;
    } else if (request.LoanDate && !request.LoanDateOfAnswer && conventions.OddPeriod == calc::OddPeriodTreatment::None) {
        conventions.OddPeriod = calc::OddPeriodTreatment::AddedToFirstPayment;
    }
}

// The decimals an answer gave its fields, over those of the values.
void ApplyDecimals(const CalcRequest::FieldDecimals& given, loan::LoanRecord& loan) {
    const std::pair<const std::optional<uint8_t>*, uint8_t*> fields[] = {
        {&given.Payment, &loan.PaymentDecimals}, {&given.Principal, &loan.PrincipalDecimals},
        {&given.Costs, &loan.CostsDecimals},     {&given.Rate, &loan.RateDecimals},
        {&given.Points, &loan.PointsDecimals},   {&given.Deferred, &loan.DeferredDecimals},
    };
    for (const auto& [decimals, field] : fields) {
        if (*decimals) *field = **decimals;
    }
}

std::string PrepareLoan(const CalcRequest& request, const calc::CalendarDate& today, loan::LoanState& state) {
    loan::LoanRecord& loan = state.Loan;
    loan::SetDefaultLoan(loan, today);
    if (!request.LoadPath.empty()) {
        loan::LoanFileReport report;
        ReadLoanArgument(request.LoadPath, loan, state.Extension, report);
        if (report.Status != loan::LoanFileStatus::Ok) return report.Problem;
    }
    if (request.PerYear) {
        loan.PaymentsPerYear = static_cast<uint8_t>(*request.PerYear);
        if (request.LoadPath.empty()) calc::SetLoanDates(loan, today);
    }
    SetMoney(loan.LoanPrincipal, loan.PrincipalDecimals, request.Principal);
    SetMoney(loan.AdditionalCosts, loan.CostsDecimals, request.Costs);
    SetPercent(loan.LoanPoints, loan.PointsDecimals, request.Points);
    SetMoney(loan.DeferredPrincipal, loan.DeferredDecimals, request.Deferred);
    SetPercent(loan.AnnualRate, loan.RateDecimals, request.Apr);
    SetMoney(loan.Payment, loan.PaymentDecimals, request.Payment);
    ApplyDecimals(request.Decimals, loan);
    ApplyDuration(request, loan, state.DurationInPayments);
    calc::PaymentConventions& conventions = state.Extension.Conventions;
    // The timing whose regular first payment the loan's dates hold: the loaded file's, or payments
    // at the end once the dates are set from a loan date.
    calc::PaymentTiming datesTiming = conventions.Due;
    if (request.LoanDate) {
        calc::SetLoanDatesFrom(loan, request.LoanDate->Month, request.LoanDate->Day, request.LoanDate->Year);
        datesTiming = calc::PaymentTiming::EndOfPeriod;
    }
    ApplyConventions(request, conventions);
    // The first payment where a regular one falls (on the loan date for payments in advance),
    // unless --first-payment says otherwise.
    if (request.FirstPayment) {
        ApplyFirstPayment(*request.FirstPayment, loan);
    } else {
        calc::MoveFirstPaymentWithTiming(loan, datesTiming, conventions.Due);
    }
    // An answer's payment day goes with its first payment; with another date, the date's day counts.
    if (request.PaymentDay && calc::PaymentDayFits(loan, *request.PaymentDay)) loan.PaymentDay = *request.PaymentDay;
    std::string problem = calc::OddPeriodDateProblem(loan, conventions);
    if (!problem.empty()) return problem;
    loan::CurrencyStyle& currency = state.Extension.Currency;
    if (request.CurrencyText || request.CurrencyAfter) {
        const bool after = request.CurrencyAfter.value_or(currency.Place == loan::CurrencyPlace::After);
        ApplyCurrency(request.CurrencyText.value_or(CurrencyOptionText(loan, currency)), after, loan, currency);
    } else if (request.Currency) {
        loan.CurrencySymbol = loan::PString<2>{};
        loan.CurrencySymbol.Set(*request.Currency);
        currency = {};
    }
    if (request.Numbers) state.Extension.Numbers = *request.Numbers;
    SetText(loan.LoanCompany, request.Company);
    SetText(loan.Borrower, request.Borrower);
    SetText(loan.Comment, request.Comment);
    if (state.DurationInPayments == 0 && loan.PaymentsPerYear * loan.DurationYears > LargestCount) {
        return "the loan would have more than " + std::to_string(LargestCount) + " payments";
    }
    calc::MakeDurationPairConsistent(loan, state.DurationInPayments);
    return "";
}

// The deferred principal is a part of the amount financed, as the program's deferred-principal
// screen keeps it; more would give a negative payment. Not checked when it is the field solved.
std::string CheckDeferredPrincipal(const loan::LoanRecord& loan, uint8_t computedField) {
    if (computedField == loan::CfDeferredPrincipal) return "";
    calc::Extended deferred = calc::ToExtended(loan.DeferredPrincipal);
    calc::Extended amount = calc::ToExtended(loan.AmountFinanced);
    if (calc::Cents(deferred) <= calc::Cents(amount)) return "";
    return "the deferred principal (" + calc::MoneyText(deferred) + ") exceeds the amount financed (" +
           calc::MoneyText(amount) + ")";
}

void TakeResult(const loan::LoanState& state, const calc::CalculationOutcome& outcome, CalcResult& result) {
    result.Loan = state.Loan;
    result.ComputedField = state.ComputedField;
    result.DurationInPayments = state.DurationInPayments;
    result.BalancePaymentNumber = state.BalancePaymentNumber;
    result.BalanceAtPayment = state.BalanceAtPayment;
    result.NoSolution = outcome.NoSolution;
    result.HintText = outcome.HintText.Str();
    result.Conventions = state.Extension.Conventions;
    result.RateChanges = state.Extension.RateChanges;
    result.AcceleratedBiweekly = state.Extension.AcceleratedBiweekly;
    result.Currency = state.Extension.Currency;
    result.Numbers = state.Extension.Numbers;
}

}  // namespace

namespace {

void CheckStatedApr(const CalcRequest& request, CalcResult& result) {
    if (request.CheckApr && result.Disclosure && result.Disclosure->Ok) {
        const calc::RegulatoryAprResult& apr = result.Disclosure->Apr;
        result.AprCheck = calc::CheckAprTolerance(*request.CheckApr, apr.AprUs, apr.Irregular);
    }
}

std::string RunStreamRequest(const CalcRequest& request, CalcResult& result) {
    result.StreamOnly = true;
    calc::Disclosure disclosure = calc::DiscloseStreams({*request.Advance, *request.AdvanceDate}, request.Streams);
    if (!disclosure.Ok) return disclosure.Problem;
    result.Disclosure = disclosure;
    CheckStatedApr(request, result);
    return "";
}

// The disclosure of the loan as computed, under its conventions.
void DiscloseResult(const CalcRequest& request, CalcResult& result) {
    if (!(request.Disclosure || request.CheckApr) || result.NoSolution != 0) return;
    calc::Schedule schedule;
    calc::BuildSchedule(result.Loan, result.Conventions, result.RateChanges, schedule);
    result.Disclosure = calc::DiscloseLoan(result.Loan, schedule);
    CheckStatedApr(request, result);
}

// A loan file keeps what the form takes: with --save, an amount beyond its field's limit is refused
// before anything is computed.
std::string SaveLimitProblem(const CalcRequest& request) {
    const std::pair<loan::FieldState, const std::optional<calc::Extended>*> given[] = {
        {loan::FieldPrincipal, &request.Principal},
        {loan::FieldCosts, &request.Costs},
        {loan::FieldPoints, &request.Points},
        {loan::FieldDeferred, &request.Deferred},
        {loan::FieldRate, &request.Apr},
        {loan::FieldPayment, &request.Payment},
    };
    for (const auto& [state, value] : given) {
        const loan::LoanField& field = loan::FieldOf(state);
        if (*value && **value > field.Limit.Largest()) {
            return "--" + std::string(field.Option) + " must lie between 0 and " +
                   std::string(loan::PlainText(field.Limit).View()) + " for a loan file (--save)";
        }
    }
    return "";
}

}  // namespace

std::string RunRequest(const CalcRequest& request, const calc::CalendarDate& today, CalcResult& result) {
    if (request.SolveStream) return RunStreamRequest(request, result);
    loan::LoanState state;
    std::string problem = PrepareLoan(request, today, state);
    if (problem.empty()) problem = ApplyPlanOptions(request, state.Extension.Extras);
    if (problem.empty()) problem = ApplyHomeOptions(request, state);
    if (problem.empty()) problem = ApplyRateChangeOptions(request, state.Extension.RateChanges);
    if (request.AcceleratedBiweekly) state.Extension.AcceleratedBiweekly = *request.AcceleratedBiweekly;
    if (problem.empty()) problem = RateChangeSolveProblem(request, state.Extension.RateChanges);
    if (problem.empty() && !request.SavePath.empty()) problem = SaveLimitProblem(request);
    if (!problem.empty()) return problem;
    state.ComputedField = request.ComputedField;
    state.BalancePaymentNumber = static_cast<int16_t>(request.BalanceAt.value_or(1));
    if (state.BalancePaymentNumber > state.Loan.PaymentCount && request.ComputedField == loan::CfBalance) {
        return "--balance-at " + std::to_string(state.BalancePaymentNumber) + " lies beyond the last payment (" +
               std::to_string(int(state.Loan.PaymentCount)) + ")";
    }
    problem = SolveAffordablePrincipal(request, state, result);
    if (!problem.empty()) return problem;
    if (state.ComputedField != loan::CfPrincipal) {
        calc::SumAmountFinanced(state.Loan);
        if (calc::ToExtended(state.Loan.AmountFinanced) > LargestAmountFinanced) {
            return "the amount financed exceeds 21474836.47, beyond what the engine computes in cents";
        }
        problem = CheckDeferredPrincipal(state.Loan, state.ComputedField);
        if (!problem.empty()) return problem;
    }
    if (request.ComputedField == loan::CfBalance) state.BalanceMode = calc::BalanceFromAmount;
    // As after the payment was typed: a principal beyond the limit then hints at the payment to enter.
    calc::SolveContext inputs;
    inputs.PreviousField = loan::CfPayment;
    TakeResult(state, calc::RunCalculationStep(state, inputs), result);
    if (result.Affordable) result.ComputedField = loan::CfPrincipal;
    if (request.FirstPayment && calc::LastPaymentYear(state.Loan) > calc::LastCalendarYear) {
        return "--first-payment: the last payment would fall after the year " +
               std::to_string(calc::LastCalendarYear);
    }
    result.Plan = state.Extension.Extras;
    problem = AddPlanResults(request, result);
    if (problem.empty()) problem = AddHomeResults(state.Extension, result);
    if (!problem.empty()) return problem;
    state.Extension.Extras = result.Plan;
    DiscloseResult(request, result);
    if (!request.SavePath.empty()) {
        loan::LoanRecord saved = state.Loan;
        saved.ProgramVersion = calc::ToReal6(ProgramVersionNumber);
        loan::LoanFileReport report;
        WriteLoanArgument(request.SavePath, saved, state.Extension, report);
        if (report.Status != loan::LoanFileStatus::Ok) return report.Problem;
    }
    return "";
}

}  // namespace kestryn::cli
