#pragma once
// The loan's settings beyond the 355-byte record, and the extension block that carries them in a
// loan file after the record. Each feature keeps its settings in one member struct whose default
// means "as the record alone says"; a loan whose members are all default is saved without a block.
//
// Block layout (integers little-endian):
//   "KXT1" | uint16 payload length | payload | uint32 CRC-32 (IEEE) of magic, length and payload
// The payload is a sequence of sections: uint8 tag | uint16 data length | data. A section is
// written only when its member is not default; each tag's data layout stands beside its encoder.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/field_limits.h"
#include "base/number_format.h"

namespace kestryn::loan {

// Limits of the values a plan may hold: no amount above the largest principal, no payment number
// beyond the largest count of payments.
inline constexpr int64_t MaxPlanAmountCents = PrincipalLimit.Units;  // in cents
static_assert(PrincipalLimit.Decimals == 2);
inline constexpr int32_t MaxPlanPaymentNumber = int32_t(PaymentCountLimit.Units);
inline constexpr size_t MaxLumpSums = 100;

struct LumpSum {
    int64_t AmountCents = 0;
    int32_t PaymentNumber = 0;  // paid together with this payment
    bool operator==(const LumpSum&) const = default;
};

// Extra payments: ExtraCents with every payment from FromPayment to ToPayment (0 = to the end),
// and lump sums at single payments. Every extra goes to the principal. A range without an extra
// pays nothing yet is kept (and saved) as the user set it.
struct ExtraPaymentPlan {
    int64_t ExtraCents = 0;
    int32_t FromPayment = 1;
    int32_t ToPayment = 0;
    std::vector<LumpSum> Lumps;
    bool PaysExtra() const { return ExtraCents != 0 || !Lumps.empty(); }
    bool IsDefault() const { return *this == ExtraPaymentPlan{}; }
    bool operator==(const ExtraPaymentPlan&) const = default;
};

enum class PaymentTiming : uint8_t { EndOfPeriod = 0, StartOfPeriod = 1 };
// What happens to the interest of the days by which the first period differs from a regular one.
enum class OddPeriodTreatment : uint8_t { None = 0, AddedToFirstPayment = 1, Capitalised = 2 };
// Days between two dates: actual days over a 365-day year, or 30-day months over a 360-day year.
// Thirty360 is the US rule: a start on the 31st counts as the 30th, and so does an end on the 31st
// when the start is the 30th or 31st. Thirty360European counts every 31st, start or end, as the 30th.
enum class DayCountBasis : uint8_t { Actual365 = 0, Thirty360 = 1, Thirty360European = 2 };

// How the payments meet the interest: at the end or the start of each period, interest compounded
// with the payments or CompoundingPerYear times a year, and a first period of its own length.
struct PaymentConventions {
    PaymentTiming Due = PaymentTiming::EndOfPeriod;
    uint8_t CompoundingPerYear = 0;  // 0: once per payment period; else one of the schedules' counts
    OddPeriodTreatment OddPeriod = OddPeriodTreatment::None;
    DayCountBasis DayCount = DayCountBasis::Actual365;
    bool IsDefault() const { return *this == PaymentConventions{}; }
    bool operator==(const PaymentConventions&) const = default;
};

// When the mortgage insurance stops: automatically where the scheduled balance first reaches 78 %
// of the home's original value, at 80 % on the borrower's request, after a number of payments,
// or never before the loan is repaid.
enum class MortgageInsuranceEnd : uint8_t { Automatic78 = 0, Requested80 = 1, AfterPayments = 2, Life = 3 };

// The largest yearly mortgage-insurance rate, in thousandths of a percent (10.000 %), and the
// largest down payment in percent (100.000 %).
inline constexpr int32_t MaxInsuranceRateMilli = 10'000;
inline constexpr int64_t MaxDownPaymentMilli = 100'000;

// What owning the home costs beside the loan: its value and the down payment (an amount, or a
// percentage of the value in thousandths of a percent), property tax and home insurance a year,
// association dues a month, and mortgage insurance as a yearly rate on the original principal.
struct HomeCosts {
    int64_t HomeValueCents = 0;
    int64_t DownPayment = 0;          // cents, or thousandths of a percent when DownInPercent
    bool DownInPercent = false;
    int64_t PropertyTaxCents = 0;     // a year
    int64_t InsuranceCents = 0;       // a year
    int64_t DuesCents = 0;            // a month
    int32_t InsuranceRateMilli = 0;   // mortgage insurance, thousandths of a percent a year
    MortgageInsuranceEnd InsuranceEnds = MortgageInsuranceEnd::Automatic78;
    int32_t InsurancePayments = 0;    // for AfterPayments: the last payment that carries it
    // True when a monthly cost is set: the schedule then shows the costs beside the payment.
    bool HasMonthlyCosts() const {
        return PropertyTaxCents != 0 || InsuranceCents != 0 || DuesCents != 0 || InsuranceRateMilli != 0;
    }
    bool IsDefault() const { return *this == HomeCosts{}; }
    bool operator==(const HomeCosts&) const = default;
};

// Changes of the annual rate during the loan: from payment FromPayment on (the interest of that
// payment's period included) the rate is RateThousandths / 1000 %.
inline constexpr size_t MaxRateChanges = 100;
inline constexpr uint32_t MaxRateThousandths = uint32_t(RateLimit.Units);  // 99.999 %
static_assert(RateLimit.Decimals == 3);
struct RateChange {
    int32_t FromPayment = 0;
    uint32_t RateThousandths = 0;
    bool operator==(const RateChange&) const = default;
};

// Adjustable-rate terms, shown at their worst (the index to come is unknowable): the loan's own
// rate for the first FixedPayments payments; then with payment FixedPayments + 1 and every
// AdjustEvery payments after it the rate goes up by the periodic cap, never above the start rate
// plus the lifetime cap nor below the floor. Caps in thousandths of a percentage point, the floor
// an annual rate in thousandths of a percent (0: none). Default (FixedPayments 0): no such terms.
struct AdjustableRateTerms {
    int32_t FixedPayments = 0;
    int32_t AdjustEvery = 0;
    uint32_t PeriodicCapThousandths = 0;
    uint32_t LifetimeCapThousandths = 0;
    uint32_t FloorThousandths = 0;
    bool InForce() const { return FixedPayments > 0; }
    bool IsDefault() const { return *this == AdjustableRateTerms{}; }
    bool operator==(const AdjustableRateTerms&) const = default;
};

// Payments FromPayment to ToPayment are not paid: the interest of their periods is added to the
// balance.
inline constexpr size_t MaxHolidays = 100;
struct PaymentHoliday {
    int32_t FromPayment = 0;
    int32_t ToPayment = 0;
    bool operator==(const PaymentHoliday&) const = default;
};

// What happens to the payment when the terms change (a rate change or an adjustment, the end of
// the interest-only payments, the end of a holiday): it is worked out again over the payments left
// of the loan's count, or it is kept and the number of payments changes.
enum class RateChangeRule : uint8_t { NewPayment = 0, KeepPayment = 1 };

// How the loan's payment changes as the loan runs: the rate changes and the adjustable-rate terms
// (where both say something of a payment, the list's change holds), the first InterestOnlyPayments
// payments interest only, payment holidays, the rule at each change, and, with Recast, the payment
// worked out again after each extra payment (lump sum or extra) instead of the loan ending sooner.
struct RateChangePlan {
    std::vector<RateChange> Changes{};  // by FromPayment, each later than the one before
    RateChangeRule Rule = RateChangeRule::NewPayment;
    AdjustableRateTerms Adjustable{};
    int32_t InterestOnlyPayments = 0;
    std::vector<PaymentHoliday> Holidays{};  // by FromPayment, none overlapping the one before
    bool Recast = false;
    // True when the rate can change as the loan runs.
    bool RateVaries() const { return !Changes.empty() || Adjustable.InForce(); }
    // True when the payment can change as the loan runs (the rule alone changes nothing).
    bool Varies() const {
        return RateVaries() || InterestOnlyPayments > 0 || !Holidays.empty() || Recast;
    }
    bool IsDefault() const { return *this == RateChangePlan{}; }
    bool operator==(const RateChangePlan&) const = default;
};

// The currency when the record's two bytes of code page 437 cannot say it: a text of up to
// MaxCurrencyCharacters characters (UTF-8, any the terminal shows), before or after the amount,
// with or without a space between. Default (no text): the record's symbol, before the amount.
inline constexpr size_t MaxCurrencyCharacters = 4;
enum class CurrencyPlace : uint8_t { Before = 0, After = 1 };
struct CurrencyStyle {
    std::string Text;
    CurrencyPlace Place = CurrencyPlace::Before;
    bool Space = false;
    bool IsDefault() const { return *this == CurrencyStyle{}; }
    bool operator==(const CurrencyStyle&) const = default;
};

struct LoanExtension {
    ExtraPaymentPlan Extras;
    PaymentConventions Conventions;
    HomeCosts Home;
    RateChangePlan RateChanges;
    CurrencyStyle Currency;
    // Paid as half the monthly payment every two weeks (the loan's own schedule stays monthly).
    bool AcceleratedBiweekly = false;
    base::NumberFormat Numbers = base::NumberFormat::PointDecimal;  // how the user reads and types numbers
    bool IsDefault() const {
        return Extras.IsDefault() && Conventions.IsDefault() && Home.IsDefault() && RateChanges.IsDefault() &&
               Currency.IsDefault() && !AcceleratedBiweekly && Numbers == base::NumberFormat::PointDecimal;
    }
    bool operator==(const LoanExtension&) const = default;
};

inline constexpr char ExtensionMagic[4] = {'K', 'X', 'T', '1'};
// Magic, payload length and CRC around the payload.
inline constexpr size_t ExtensionFrameSize = 4 + 2 + 4;
inline constexpr size_t MaxExtensionSize = ExtensionFrameSize + 0xFFFF;

// The block for the extension; empty when every member is default.
std::vector<uint8_t> EncodeLoanExtension(const LoanExtension& extension);
// Reads a whole block (exactly the bytes after the record). Empty when the block is sound and
// extension then holds it; otherwise why it is refused, and extension is left as it was.
std::string DecodeLoanExtension(std::span<const uint8_t> block, LoanExtension& extension);

// Why a plan cannot be kept (an amount, a payment number or the count of lump sums out of
// range); empty when it can.
std::string ExtraPlanProblem(const ExtraPaymentPlan& plan);

// Why conventions cannot be kept (a timing, compounding, odd-period or day-count code unknown);
// empty when they can.
std::string ConventionsProblem(const PaymentConventions& conventions);

// Why home costs cannot be kept (an amount negative or beyond 10,000,000.00, a down payment above
// the home's value or 100 %, a rate or a count out of range, an unknown end); empty when they can.
std::string HomeCostsProblem(const HomeCosts& home);

// Why rate changes cannot be kept (a payment number not 2 to 32767 or not after the change before,
// a rate above 99.999 %, more than 100 changes, a rule unknown), nor the adjustable-rate terms, the
// interest-only payments or the holidays (AdjustableRateProblem, HolidaysProblem, an interest-only
// count above 32767); empty when they can.
std::string RateChangesProblem(const RateChangePlan& plan);
// Why adjustable-rate terms cannot be kept (a fixed period not 1 to 32766 payments, adjustments
// not every 1 to 32767 payments, a cap not 0.001 to 99.999 points, a floor above 99.999 %); empty
// when they can (the defaults too).
std::string AdjustableRateProblem(const AdjustableRateTerms& terms);
// Why holidays cannot be kept (a payment number not 1 to 32767, one ending before it starts or not
// after the one before, more than 100); empty when they can.
std::string HolidaysProblem(const std::vector<PaymentHoliday>& holidays);

// Why a currency cannot be kept, in plain words (no text, more than 4 characters, a control
// character, a digit or a blank in it, a text that is no UTF-8, an unknown place); empty when it can.
std::string CurrencyProblem(const CurrencyStyle& currency);

uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace kestryn::loan
