/*
 * Fills a loan record field by field through calls that can be chained, each returning the builder
 * itself. Amounts are converted to Real6 on the way in, and most are stored together with the
 * number of decimals that belongs to them. Nothing is calculated or checked against other fields,
 * so a test has to set every dependent value itself. Where two calls write the same field, the
 * later one wins.
 */
#include "tests/support/loan_builder.h"

namespace kestryn::testsupport {

namespace {

// The decimals are stored as given and not worked out from the amount: Payment(888.49L) without a
// second argument records 0 decimals, although the amount keeps its cents.
void SetAmount(calc::Real6& field, uint8_t& decimalsField, calc::Extended amount, uint8_t decimals) {
    field = calc::ToReal6(amount);
    decimalsField = decimals;
}

}  // namespace

// The header zeroes the whole record first, so only fields that must not start at zero are set
// here.
LoanBuilder::LoanBuilder() {
    Loan.Signature.Set("KESTRYN");
    Loan.PaymentsPerYear = 12;
    Loan.CurrencySymbol.Set(" $");
    Loan.DateFormat = 1;
}

LoanBuilder& LoanBuilder::Principal(calc::Extended amount, uint8_t decimals) {
    SetAmount(Loan.LoanPrincipal, Loan.PrincipalDecimals, amount, decimals);
    // This overwrites any earlier financed amount: Principal(10000).AmountFinanced(9500) keeps
    // 9500, while the reverse order ends with 10000 in both fields.
    Loan.AmountFinanced = Loan.LoanPrincipal;
    return *this;
}

LoanBuilder& LoanBuilder::AmountFinanced(calc::Extended amount) {
    Loan.AmountFinanced = calc::ToReal6(amount);
    return *this;
}

LoanBuilder& LoanBuilder::Payment(calc::Extended amount, uint8_t decimals) {
    SetAmount(Loan.Payment, Loan.PaymentDecimals, amount, decimals);
    return *this;
}

LoanBuilder& LoanBuilder::Costs(calc::Extended amount, uint8_t decimals) {
    SetAmount(Loan.AdditionalCosts, Loan.CostsDecimals, amount, decimals);
    return *this;
}

LoanBuilder& LoanBuilder::Points(calc::Extended percent, uint8_t decimals) {
    SetAmount(Loan.LoanPoints, Loan.PointsDecimals, percent, decimals);
    return *this;
}

LoanBuilder& LoanBuilder::Deferred(calc::Extended amount, uint8_t decimals) {
    SetAmount(Loan.DeferredPrincipal, Loan.DeferredDecimals, amount, decimals);
    return *this;
}

LoanBuilder& LoanBuilder::AnnualRate(calc::Extended percent, uint8_t decimals) {
    SetAmount(Loan.AnnualRate, Loan.RateDecimals, percent, decimals);
    return *this;
}

// The rate per period is independent of AnnualRate: after AnnualRate(12) alone it is still zero,
// so a test that needs it has to supply it here.
LoanBuilder& LoanBuilder::PeriodicRate(calc::Extended rate) {
    Loan.PeriodicRate = calc::ToReal6(rate);
    return *this;
}

// Both numbers are taken as they are, without comparing them with the payments per year: Count(12,
// 1) suits the monthly default, but PerYear(4) would not adjust it.
LoanBuilder& LoanBuilder::Count(int16_t payments, int16_t years) {
    Loan.PaymentCount = payments;
    Loan.DurationYears = years;
    return *this;
}

LoanBuilder& LoanBuilder::PerYear(uint8_t paymentsPerYear) {
    Loan.PaymentsPerYear = paymentsPerYear;
    return *this;
}

LoanBuilder& LoanBuilder::LoanDate(uint16_t month, uint16_t day, uint16_t year) {
    Loan.LoanMonth = month;
    Loan.LoanDay = day;
    Loan.LoanYear = year;
    return *this;
}

LoanBuilder& LoanBuilder::FirstPayment(uint16_t month, uint16_t day, uint16_t year) {
    Loan.FirstPaymentMonth = month;
    Loan.FirstPaymentDay = day;
    Loan.FirstPaymentYear = year;
    // A first payment on the 15th also makes 15 the payment day, so the two agree unless the
    // record is changed after building.
    Loan.PaymentDay = day;
    return *this;
}

LoanBuilder& LoanBuilder::Version(calc::Extended version) {
    Loan.ProgramVersion = calc::ToReal6(version);
    return *this;
}

LoanBuilder& LoanBuilder::Company(const std::string& text) {
    Loan.LoanCompany.Set(text);
    return *this;
}

LoanBuilder& LoanBuilder::Borrower(const std::string& text) {
    Loan.Borrower.Set(text);
    return *this;
}

LoanBuilder& LoanBuilder::Comment(const std::string& text) {
    Loan.Comment.Set(text);
    return *this;
}

LoanBuilder& LoanBuilder::DateFormat(uint16_t format) {
    Loan.DateFormat = format;
    return *this;
}

}  // namespace kestryn::testsupport
