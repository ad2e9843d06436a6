#include "base/loan_extension.h"

#include <array>
#include <cstring>
#include <string_view>

#include "base/loan_record.h"

namespace kestryn::loan {

namespace {

using Bytes = std::vector<uint8_t>;

void PutU8(Bytes& out, uint32_t v) { out.push_back(uint8_t(v)); }
void PutU16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(Bytes& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Reads little-endian integers from a span; a read past the end sets Short and gives 0.
struct Reader {
    std::span<const uint8_t> In;
    size_t At = 0;
    bool Short = false;
    uint32_t Take(size_t width) {
        if (In.size() - At < width) {
            Short = true;
            At = In.size();
            return 0;
        }
        uint32_t v = 0;
        for (size_t i = 0; i < width; ++i) v |= uint32_t(In[At + i]) << (8 * i);
        At += width;
        return v;
    }
    uint32_t U8() { return Take(1); }
    uint32_t U16() { return Take(2); }
    uint32_t U32() { return Take(4); }
    bool AtEnd() const { return At == In.size(); }
};

// ---- Tag 1: the extra-payment plan -------------------------------------------------------
// uint32 extra cents | uint16 from payment | uint16 to payment (0 = to the end) |
// uint16 count of lump sums | per lump sum: uint32 cents, uint16 payment number

bool ExtrasDefault(const LoanExtension& e) { return e.Extras.IsDefault(); }

void EncodeExtras(const LoanExtension& e, Bytes& out) {
    const ExtraPaymentPlan& plan = e.Extras;
    PutU32(out, uint32_t(plan.ExtraCents));
    PutU16(out, uint32_t(plan.FromPayment));
    PutU16(out, uint32_t(plan.ToPayment));
    PutU16(out, uint32_t(plan.Lumps.size()));
    for (const LumpSum& lump : plan.Lumps) {
        PutU32(out, uint32_t(lump.AmountCents));
        PutU16(out, uint32_t(lump.PaymentNumber));
    }
}

std::string DecodeExtras(std::span<const uint8_t> data, LoanExtension& e) {
    Reader in{data};
    ExtraPaymentPlan plan;
    plan.ExtraCents = in.U32();
    plan.FromPayment = int32_t(in.U16());
    plan.ToPayment = int32_t(in.U16());
    const size_t count = in.U16();
    if (count > MaxLumpSums) return "the extra-payment plan has more than 100 lump sums";
    for (size_t i = 0; i < count && !in.Short; ++i) {
        LumpSum lump;
        lump.AmountCents = in.U32();
        lump.PaymentNumber = int32_t(in.U16());
        plan.Lumps.push_back(lump);
    }
    if (in.Short || !in.AtEnd()) return "the extra-payment section has the wrong length";
    if (plan.IsDefault()) return "the extra-payment section holds only the defaults";
    std::string problem = ExtraPlanProblem(plan);
    if (!problem.empty()) return problem;
    e.Extras = std::move(plan);
    return "";
}

// ---- Tag 2: the payment conventions -------------------------------------------------------
// uint8 due (0 end, 1 start) | uint8 compounding periods a year (0 = with the payments) |
// uint8 odd first period (0 none, 1 added to the first payment, 2 capitalised) |
// uint8 day count (0 actual/365, 1 30/360, 2 30E/360)

bool ConventionsDefault(const LoanExtension& e) { return e.Conventions.IsDefault(); }

void EncodeConventions(const LoanExtension& e, Bytes& out) {
    const PaymentConventions& c = e.Conventions;
    PutU8(out, uint32_t(c.Due));
    PutU8(out, c.CompoundingPerYear);
    PutU8(out, uint32_t(c.OddPeriod));
    PutU8(out, uint32_t(c.DayCount));
}

std::string DecodeConventions(std::span<const uint8_t> data, LoanExtension& e) {
    Reader in{data};
    PaymentConventions c;
    c.Due = PaymentTiming(in.U8());
    c.CompoundingPerYear = uint8_t(in.U8());
    c.OddPeriod = OddPeriodTreatment(in.U8());
    c.DayCount = DayCountBasis(in.U8());
    if (in.Short || !in.AtEnd()) return "the payment-conventions section has the wrong length";
    std::string problem = ConventionsProblem(c);
    if (!problem.empty()) return problem;
    if (c.IsDefault()) return "the payment-conventions section holds only the defaults";
    e.Conventions = c;
    return "";
}

// ---- Tag 3: the home's costs ---------------------------------------------------------------
// uint32 home value cents | uint8 down payment in percent (0 amount, 1 percent) |
// uint32 down payment (cents, or thousandths of a percent) | uint32 property tax cents a year |
// uint32 insurance cents a year | uint32 dues cents a month |
// uint16 mortgage insurance, thousandths of a percent a year |
// uint8 when it ends (0 at 78 %, 1 at 80 % on request, 2 after a count, 3 for the loan's life) |
// uint16 the count of payments that carry it (for 2, else 0)

bool HomeDefault(const LoanExtension& e) { return e.Home.IsDefault(); }

void EncodeHome(const LoanExtension& e, Bytes& out) {
    const HomeCosts& h = e.Home;
    PutU32(out, uint32_t(h.HomeValueCents));
    PutU8(out, h.DownInPercent ? 1 : 0);
    PutU32(out, uint32_t(h.DownPayment));
    PutU32(out, uint32_t(h.PropertyTaxCents));
    PutU32(out, uint32_t(h.InsuranceCents));
    PutU32(out, uint32_t(h.DuesCents));
    PutU16(out, uint32_t(h.InsuranceRateMilli));
    PutU8(out, uint32_t(h.InsuranceEnds));
    PutU16(out, uint32_t(h.InsurancePayments));
}

std::string DecodeHome(std::span<const uint8_t> data, LoanExtension& e) {
    Reader in{data};
    HomeCosts h;
    h.HomeValueCents = in.U32();
    const uint32_t inPercent = in.U8();
    h.DownInPercent = inPercent == 1;
    h.DownPayment = in.U32();
    h.PropertyTaxCents = in.U32();
    h.InsuranceCents = in.U32();
    h.DuesCents = in.U32();
    h.InsuranceRateMilli = int32_t(in.U16());
    h.InsuranceEnds = MortgageInsuranceEnd(in.U8());
    h.InsurancePayments = int32_t(in.U16());
    if (in.Short || !in.AtEnd()) return "the home-costs section has the wrong length";
    if (inPercent > 1) return "the home-costs section's down payment is neither an amount nor a percentage";
    std::string problem = HomeCostsProblem(h);
    if (!problem.empty()) return problem;
    if (h.IsDefault()) return "the home-costs section holds only the defaults";
    e.Home = h;
    return "";
}

// ---- Tag 4: the rate changes -----------------------------------------------------------------
// uint8 rule (0 the payment is worked out again, 1 the payment is kept) | uint16 count of changes |
// per change: uint16 from payment, uint32 annual rate in thousandths of a percent

bool RateChangesDefault(const LoanExtension& e) {
    return e.RateChanges.Changes.empty() && e.RateChanges.Rule == RateChangeRule::NewPayment;
}

void EncodeRateChanges(const LoanExtension& e, Bytes& out) {
    const RateChangePlan& plan = e.RateChanges;
    PutU8(out, uint32_t(plan.Rule));
    PutU16(out, uint32_t(plan.Changes.size()));
    for (const RateChange& change : plan.Changes) {
        PutU16(out, uint32_t(change.FromPayment));
        PutU32(out, change.RateThousandths);
    }
}

std::string DecodeRateChanges(std::span<const uint8_t> data, LoanExtension& e) {
    Reader in{data};
    RateChangePlan plan;
    plan.Rule = RateChangeRule(in.U8());
    const size_t count = in.U16();
    if (count > MaxRateChanges) return "the loan has more than 100 rate changes";
    for (size_t i = 0; i < count && !in.Short; ++i) {
        RateChange change;
        change.FromPayment = int32_t(in.U16());
        change.RateThousandths = in.U32();
        plan.Changes.push_back(change);
    }
    if (in.Short || !in.AtEnd()) return "the rate-change section has the wrong length";
    if (plan.IsDefault()) return "the rate-change section holds only the defaults";
    std::string problem = RateChangesProblem(plan);
    if (!problem.empty()) return problem;
    e.RateChanges.Changes = std::move(plan.Changes);
    e.RateChanges.Rule = plan.Rule;
    return "";
}

// ---- Tag 5: the currency --------------------------------------------------------------------
// uint8 place (0 before the amount, 1 after it) | uint8 space between (0 none, 1 one) |
// the text, UTF-8 (the rest of the section)

bool CurrencyDefault(const LoanExtension& e) { return e.Currency.IsDefault(); }

void EncodeCurrency(const LoanExtension& e, Bytes& out) {
    const CurrencyStyle& c = e.Currency;
    PutU8(out, uint32_t(c.Place));
    PutU8(out, c.Space ? 1 : 0);
    out.insert(out.end(), c.Text.begin(), c.Text.end());
}

std::string DecodeCurrency(std::span<const uint8_t> data, LoanExtension& e) {
    Reader in{data};
    CurrencyStyle c;
    c.Place = CurrencyPlace(in.U8());
    const uint32_t space = in.U8();
    c.Space = space == 1;
    if (in.Short) return "the currency section has the wrong length";
    if (space > 1) return "the currency section's space is neither there nor not";
    c.Text.assign(data.begin() + 2, data.end());
    std::string problem = CurrencyProblem(c);
    if (!problem.empty()) return "the currency section's currency: " + problem;
    e.Currency = c;
    return "";
}

// ---- Tag 6: the adjustable-rate terms -------------------------------------------------------
// uint16 fixed payments | uint16 adjusted every so many payments | uint32 periodic cap |
// uint32 lifetime cap (both in thousandths of a percentage point) | uint32 floor (thousandths of
// a percent, 0 none)

bool AdjustableDefault(const LoanExtension& e) { return e.RateChanges.Adjustable.IsDefault(); }

void EncodeAdjustable(const LoanExtension& e, Bytes& out) {
    const AdjustableRateTerms& a = e.RateChanges.Adjustable;
    PutU16(out, uint32_t(a.FixedPayments));
    PutU16(out, uint32_t(a.AdjustEvery));
    PutU32(out, a.PeriodicCapThousandths);
    PutU32(out, a.LifetimeCapThousandths);
    PutU32(out, a.FloorThousandths);
}

std::string DecodeAdjustable(std::span<const uint8_t> data, LoanExtension& e) {
    Reader in{data};
    AdjustableRateTerms a;
    a.FixedPayments = int32_t(in.U16());
    a.AdjustEvery = int32_t(in.U16());
    a.PeriodicCapThousandths = in.U32();
    a.LifetimeCapThousandths = in.U32();
    a.FloorThousandths = in.U32();
    if (in.Short || !in.AtEnd()) return "the adjustable-rate section has the wrong length";
    if (a.IsDefault()) return "the adjustable-rate section holds only the defaults";
    std::string problem = AdjustableRateProblem(a);
    if (!problem.empty()) return problem;
    e.RateChanges.Adjustable = a;
    return "";
}

// ---- Tag 7: the interest-only payments ------------------------------------------------------
// uint16 the count of payments at the start that are interest only

bool InterestOnlyDefault(const LoanExtension& e) { return e.RateChanges.InterestOnlyPayments == 0; }

void EncodeInterestOnly(const LoanExtension& e, Bytes& out) { PutU16(out, uint32_t(e.RateChanges.InterestOnlyPayments)); }

std::string DecodeInterestOnly(std::span<const uint8_t> data, LoanExtension& e) {
    Reader in{data};
    const int32_t count = int32_t(in.U16());
    if (in.Short || !in.AtEnd()) return "the interest-only section has the wrong length";
    if (count == 0) return "the interest-only section holds only the defaults";
    if (count > MaxPlanPaymentNumber) return "the interest-only payments are not 1 to 32767";
    e.RateChanges.InterestOnlyPayments = count;
    return "";
}

// ---- Tag 8: the payment holidays ------------------------------------------------------------
// uint16 count of holidays | per holiday: uint16 first payment skipped, uint16 last payment skipped

bool HolidaysDefault(const LoanExtension& e) { return e.RateChanges.Holidays.empty(); }

void EncodeHolidays(const LoanExtension& e, Bytes& out) {
    PutU16(out, uint32_t(e.RateChanges.Holidays.size()));
    for (const PaymentHoliday& holiday : e.RateChanges.Holidays) {
        PutU16(out, uint32_t(holiday.FromPayment));
        PutU16(out, uint32_t(holiday.ToPayment));
    }
}

std::string DecodeHolidays(std::span<const uint8_t> data, LoanExtension& e) {
    Reader in{data};
    const size_t count = in.U16();
    if (count > MaxHolidays) return "the loan has more than 100 payment holidays";
    std::vector<PaymentHoliday> holidays;
    for (size_t i = 0; i < count && !in.Short; ++i) {
        PaymentHoliday holiday;
        holiday.FromPayment = int32_t(in.U16());
        holiday.ToPayment = int32_t(in.U16());
        holidays.push_back(holiday);
    }
    if (in.Short || !in.AtEnd()) return "the payment-holiday section has the wrong length";
    if (holidays.empty()) return "the payment-holiday section holds only the defaults";
    std::string problem = HolidaysProblem(holidays);
    if (!problem.empty()) return problem;
    e.RateChanges.Holidays = std::move(holidays);
    return "";
}

// ---- Tags 9 and 10: recasting after extras, accelerated biweekly payments -----------------------
// uint8 1: the choice is made (a default choice writes no section)

bool BiweeklyDefault(const LoanExtension& e) { return !e.AcceleratedBiweekly; }
bool RecastDefault(const LoanExtension& e) { return !e.RateChanges.Recast; }
void EncodeChoice(const LoanExtension&, Bytes& out) { PutU8(out, 1); }

// The one byte of a choice's section; "" or why it is refused.
std::string DecodeChoice(std::span<const uint8_t> data, const char* section) {
    Reader in{data};
    const uint32_t choice = in.U8();
    if (in.Short || !in.AtEnd()) return std::string("the ") + section + " section has the wrong length";
    if (choice != 1) return std::string("the ") + section + " section holds no known choice";
    return "";
}

std::string DecodeRecast(std::span<const uint8_t> data, LoanExtension& e) {
    std::string problem = DecodeChoice(data, "recast");
    if (problem.empty()) e.RateChanges.Recast = true;
    return problem;
}

std::string DecodeBiweekly(std::span<const uint8_t> data, LoanExtension& e) {
    std::string problem = DecodeChoice(data, "accelerated-biweekly");
    if (problem.empty()) e.AcceleratedBiweekly = true;
    return problem;
}

// ---- Tag 11: the number format ---------------------------------------------------------------
// uint8 format (1 "1.234,56", 2 "1 234,56", 3 "1'234.56"; the default "1,234.56" writes nothing)

bool NumbersDefault(const LoanExtension& e) { return e.Numbers == base::NumberFormat::PointDecimal; }

void EncodeNumbers(const LoanExtension& e, Bytes& out) { PutU8(out, uint32_t(e.Numbers)); }

std::string DecodeNumbers(std::span<const uint8_t> data, LoanExtension& e) {
    Reader in{data};
    const uint32_t code = in.U8();
    if (in.Short || !in.AtEnd()) return "the number-format section has the wrong length";
    if (!base::IsNumberFormatCode(uint8_t(code))) return "the number format is of no known kind";
    if (code == uint32_t(base::NumberFormat::PointDecimal)) return "the number-format section holds only the default";
    e.Numbers = base::NumberFormat(code);
    return "";
}

// ---- The sections, in the order they are written --------------------------------------------

struct SectionCodec {
    uint8_t Tag;
    bool (*IsDefault)(const LoanExtension&);
    void (*Encode)(const LoanExtension&, Bytes&);
    std::string (*Decode)(std::span<const uint8_t>, LoanExtension&);
};

constexpr SectionCodec Sections[] = {
    {1, ExtrasDefault, EncodeExtras, DecodeExtras},
    {2, ConventionsDefault, EncodeConventions, DecodeConventions},
    {3, HomeDefault, EncodeHome, DecodeHome},
    {4, RateChangesDefault, EncodeRateChanges, DecodeRateChanges},
    {5, CurrencyDefault, EncodeCurrency, DecodeCurrency},
    {6, AdjustableDefault, EncodeAdjustable, DecodeAdjustable},
    {7, InterestOnlyDefault, EncodeInterestOnly, DecodeInterestOnly},
    {8, HolidaysDefault, EncodeHolidays, DecodeHolidays},
    {9, RecastDefault, EncodeChoice, DecodeRecast},
    {10, BiweeklyDefault, EncodeChoice, DecodeBiweekly},
    {11, NumbersDefault, EncodeNumbers, DecodeNumbers},
};

const SectionCodec* CodecOf(uint8_t tag) {
    for (const SectionCodec& codec : Sections) {
        if (codec.Tag == tag) return &codec;
    }
    return nullptr;
}

std::string DecodeSections(std::span<const uint8_t> payload, LoanExtension& extension) {
    Reader in{payload};
    int previousTag = 0;
    while (!in.AtEnd()) {
        const uint8_t tag = uint8_t(in.U8());
        const size_t length = in.U16();
        if (in.Short || payload.size() - in.At < length) return "a section runs past the end of the extension block";
        const SectionCodec* codec = CodecOf(tag);
        if (codec == nullptr) return "the extension block has a section of unknown kind " + std::to_string(tag);
        if (tag == previousTag) return "the extension block has section " + std::to_string(tag) + " twice";
        if (tag < previousTag) return "the sections of the extension block are out of order";
        std::string problem = codec->Decode(payload.subspan(in.At, length), extension);
        if (!problem.empty()) return problem;
        in.At += length;
        previousTag = tag;
    }
    if (previousTag == 0) return "the extension block is empty";
    return "";
}

}  // namespace

namespace {

// The limits as the messages state them.
constexpr auto LargestAmountText = GroupedText(PrincipalLimit);
constexpr auto LargestNumberText = PlainText(PaymentCountLimit);
constexpr auto LargestRateText = GroupedText(RateLimit);

// The characters of a UTF-8 text; false when it is no UTF-8 (a stray byte, a sequence cut short
// or longer than it must be, a surrogate, beyond U+10FFFF).
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& characters) {
    for (size_t i = 0; i < text.size();) {
        const uint8_t lead = uint8_t(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + size_t(length) > text.size()) return false;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const uint8_t next = uint8_t(text[i + size_t(k)]);
            if ((next >> 6) != 2) return false;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        characters.push_back(code);
        i += size_t(length);
    }
    return true;
}

}  // namespace

std::string CurrencyProblem(const CurrencyStyle& c) {
    if (c.Place != CurrencyPlace::Before && c.Place != CurrencyPlace::After) {
        return "it goes neither before nor after the amount";
    }
    std::vector<char32_t> characters;
    if (!DecodeUtf8(c.Text, characters)) return "it is not text in UTF-8";
    if (characters.empty()) return "it has no characters";
    if (characters.size() > MaxCurrencyCharacters) return "it has more than 4 characters";
    for (char32_t ch : characters) {
        if (ch < 32 || (ch >= 127 && ch < 160)) return "it holds a control character";
        if (ch == ' ' || ch == 0xA0) return "it holds a blank (the space between goes apart)";
        if (ch >= '0' && ch <= '9') return "it holds a digit, which would read as part of the amount";
    }
    return "";
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string ExtraPlanProblem(const ExtraPaymentPlan& plan) {
    auto validNumber = [](int32_t n) { return n >= 1 && n <= MaxPlanPaymentNumber; };
    if (plan.ExtraCents < 0 || plan.ExtraCents > MaxPlanAmountCents) {
        return std::string("the extra payment is not 0 to ") + LargestAmountText.Chars;
    }
    if (!validNumber(plan.FromPayment))
        return std::string("the first payment with an extra is not 1 to ") + LargestNumberText.Chars;
    if (plan.ToPayment != 0 && (plan.ToPayment < plan.FromPayment || plan.ToPayment > MaxPlanPaymentNumber)) {
        return std::string("the last payment with an extra is not from the first to ") + LargestNumberText.Chars;
    }
    if (plan.Lumps.size() > MaxLumpSums) return "the extra-payment plan has more than 100 lump sums";
    for (const LumpSum& lump : plan.Lumps) {
        if (lump.AmountCents <= 0 || lump.AmountCents > MaxPlanAmountCents) {
            return std::string("a lump sum is not 0.01 to ") + LargestAmountText.Chars;
        }
        if (!validNumber(lump.PaymentNumber))
            return std::string("a lump sum's payment number is not 1 to ") + LargestNumberText.Chars;
    }
    return "";
}

std::string ConventionsProblem(const PaymentConventions& c) {
    if (uint8_t(c.Due) > uint8_t(PaymentTiming::StartOfPeriod)) return "the payment timing is neither end nor start";
    if (c.CompoundingPerYear != 0 && !IsScheduleCode(c.CompoundingPerYear)) {
        return "the compounding frequency is not one of the payment schedules";
    }
    if (uint8_t(c.OddPeriod) > uint8_t(OddPeriodTreatment::Capitalised)) return "the odd first period is of no known kind";
    if (uint8_t(c.DayCount) > uint8_t(DayCountBasis::Thirty360European)) return "the day count is of no known kind";
    return "";
}

std::string HomeCostsProblem(const HomeCosts& h) {
    auto amount = [](int64_t cents) { return cents >= 0 && cents <= MaxPlanAmountCents; };
    if (!amount(h.HomeValueCents)) return std::string("the home's value is not 0 to ") + LargestAmountText.Chars;
    if (!amount(h.PropertyTaxCents))
        return std::string("the property tax is not 0 to ") + LargestAmountText.Chars + " a year";
    if (!amount(h.InsuranceCents))
        return std::string("the home insurance is not 0 to ") + LargestAmountText.Chars + " a year";
    if (!amount(h.DuesCents))
        return std::string("the association dues are not 0 to ") + LargestAmountText.Chars + " a month";
    if (h.DownInPercent) {
        if (h.DownPayment < 0 || h.DownPayment > MaxDownPaymentMilli) return "the down payment is not 0 to 100 %";
    } else if (!amount(h.DownPayment)) {
        return std::string("the down payment is not 0 to ") + LargestAmountText.Chars;
    } else if (h.HomeValueCents != 0 && h.DownPayment > h.HomeValueCents) {
        return "the down payment is more than the home's value";
    }
    if (h.InsuranceRateMilli < 0 || h.InsuranceRateMilli > MaxInsuranceRateMilli) {
        return "the mortgage insurance is not 0 to 10 % a year";
    }
    if (uint8_t(h.InsuranceEnds) > uint8_t(MortgageInsuranceEnd::Life)) return "the mortgage insurance ends in no known way";
    const bool counted = h.InsuranceEnds == MortgageInsuranceEnd::AfterPayments;
    if (counted && (h.InsurancePayments < 1 || h.InsurancePayments > MaxPlanPaymentNumber)) {
        return std::string("the payments with mortgage insurance are not 1 to ") + LargestNumberText.Chars;
    }
    if (!counted && h.InsurancePayments != 0) return "a count of payments with mortgage insurance that ends otherwise";
    return "";
}

std::string RateChangesProblem(const RateChangePlan& plan) {
    if (uint8_t(plan.Rule) > uint8_t(RateChangeRule::KeepPayment)) return "the rule for a rate change is of no known kind";
    if (plan.Changes.size() > MaxRateChanges) return "the loan has more than 100 rate changes";
    int32_t previous = 1;
    for (const RateChange& change : plan.Changes) {
        if (change.FromPayment < 2 || change.FromPayment > MaxPlanPaymentNumber) {
            return std::string("a rate change's payment number is not 2 to ") + LargestNumberText.Chars +
                   " (the rate of payment 1 is the loan's annual rate)";
        }
        if (change.FromPayment == previous) {
            return "the loan has two rate changes from payment " + std::to_string(previous);
        }
        if (change.FromPayment < previous) {
            return "the rate change from payment " + std::to_string(change.FromPayment) +
                   " does not come after the one before (from payment " + std::to_string(previous) + ")";
        }
        if (change.RateThousandths > MaxRateThousandths)
            return std::string("a changed rate is above ") + LargestRateText.Chars + " %";
        previous = change.FromPayment;
    }
    if (plan.InterestOnlyPayments < 0 || plan.InterestOnlyPayments > MaxPlanPaymentNumber) {
        return "the interest-only payments are not 1 to 32767";
    }
    std::string problem = AdjustableRateProblem(plan.Adjustable);
    return problem.empty() ? HolidaysProblem(plan.Holidays) : problem;
}

std::string AdjustableRateProblem(const AdjustableRateTerms& a) {
    if (a.IsDefault()) return "";
    if (a.FixedPayments < 1 || a.FixedPayments >= MaxPlanPaymentNumber) {
        return "the adjustable rate's fixed period is not 1 to 32766 payments";
    }
    if (a.AdjustEvery < 1 || a.AdjustEvery > MaxPlanPaymentNumber) {
        return "the adjustable rate does not adjust every 1 to 32767 payments";
    }
    const auto capFits = [](uint32_t cap) { return cap >= 1 && cap <= MaxRateThousandths; };
    if (!capFits(a.PeriodicCapThousandths)) return "the adjustable rate's periodic cap is not 0.001 to 99.999 points";
    if (!capFits(a.LifetimeCapThousandths)) return "the adjustable rate's lifetime cap is not 0.001 to 99.999 points";
    if (a.FloorThousandths > MaxRateThousandths) return "the adjustable rate's floor is above 99.999 %";
    return "";
}

std::string HolidaysProblem(const std::vector<PaymentHoliday>& holidays) {
    if (holidays.size() > MaxHolidays) return "the loan has more than 100 payment holidays";
    int32_t previous = 0;
    for (const PaymentHoliday& holiday : holidays) {
        const std::string span = std::to_string(holiday.FromPayment) + "-" + std::to_string(holiday.ToPayment);
        if (holiday.FromPayment < 1 || holiday.ToPayment > MaxPlanPaymentNumber) {
            return "the payment holiday " + span + " is not within payments 1 to 32767";
        }
        if (holiday.ToPayment < holiday.FromPayment) return "the payment holiday " + span + " ends before it starts";
        if (holiday.FromPayment <= previous) {
            return "the payment holiday " + span + " does not come after the one before (to payment " +
                   std::to_string(previous) + ")";
        }
        previous = holiday.ToPayment;
    }
    return "";
}

std::vector<uint8_t> EncodeLoanExtension(const LoanExtension& extension) {
    Bytes block;
    if (extension.IsDefault()) return block;
    block.assign(std::begin(ExtensionMagic), std::end(ExtensionMagic));
    PutU16(block, 0);  // the payload length, set below
    for (const SectionCodec& codec : Sections) {
        if (codec.IsDefault(extension)) continue;
        Bytes data;
        codec.Encode(extension, data);
        PutU8(block, codec.Tag);
        PutU16(block, uint32_t(data.size()));
        block.insert(block.end(), data.begin(), data.end());
    }
    const size_t payload = block.size() - 6;
    block[4] = uint8_t(payload);
    block[5] = uint8_t(payload >> 8);
    PutU32(block, Crc32(block));
    return block;
}

std::string DecodeLoanExtension(std::span<const uint8_t> block, LoanExtension& extension) {
    if (block.size() < 6) return "the extension block is cut short";
    if (std::memcmp(block.data(), ExtensionMagic, sizeof ExtensionMagic) != 0) {
        return "the bytes after the record are not an extension block";
    }
    const size_t payload = size_t(block[4]) | size_t(block[5]) << 8;
    const size_t whole = payload + ExtensionFrameSize;
    if (whole > block.size()) return "the extension block runs past the end of the file";
    if (whole < block.size()) return "there are bytes after the extension block";
    Reader crc{block.subspan(6 + payload)};
    if (crc.U32() != Crc32(block.first(6 + payload))) return "the extension block's checksum does not match";
    LoanExtension candidate;
    std::string problem = DecodeSections(block.subspan(6, payload), candidate);
    if (!problem.empty()) return problem;
    extension = std::move(candidate);
    return "";
}

}  // namespace kestryn::loan
