// The extension block after the loan record: its layout, its checks, and loan files with it.
#include "base/loan_extension.h"
#include "loan/loan_file.h"
#include "tests/support/loan_builder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>


namespace kestryn::loan {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

LoanRecord SmallLoan() {
    LoanRecord loan = testsupport::LoanBuilder().Count(360, 30).LoanDate(1, 15, 2026).FirstPayment(1, 15, 2026);
    loan.CurrencySymbol = PString<2>{};   // this loan has no currency text
    return loan;
}

ExtraPaymentPlan SamplePlan() {
    ExtraPaymentPlan plan;
    plan.ExtraCents = 20000;
    plan.FromPayment = 1;
    plan.ToPayment = 120;
    plan.Lumps = {{500000, 12}, {123, 300}};
    return plan;
}

void Put(Bytes& out, uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A block around the payload, with the right length and checksum.
Bytes Framed(const Bytes& payload) {
    Bytes block = {'K', 'X', 'T', '1'};
    Put(block, payload.size(), 2);
    block.insert(block.end(), payload.begin(), payload.end());
    Put(block, Crc32(block), 4);
    return block;
}

// A section of tag around its data; lengthChange makes its length wrong.
Bytes Section(uint8_t tag, const Bytes& data, int lengthChange) {
    Bytes section = {tag};
    Put(section, data.size() + lengthChange, 2);
    section.insert(section.end(), data.begin(), data.end());
    return section;
}

// Section 1 written field by field, as the layout says.
Bytes ExtrasSection(uint32_t extra, uint32_t from, uint32_t to, const std::vector<std::pair<uint32_t, uint32_t>>& lumps,
                    int lengthChange = 0) {
    Bytes data;
    Put(data, extra, 4);
    Put(data, from, 2);
    Put(data, to, 2);
    Put(data, lumps.size(), 2);
    for (auto [cents, number] : lumps) {
        Put(data, cents, 4);
        Put(data, number, 2);
    }
    return Section(1, data, lengthChange);
}

Bytes Joined(const Bytes& a, const Bytes& b) {
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

TEST(Crc32, IsTheIeeeChecksum) {
    const std::string text = "123456789";
    EXPECT_EQ(Crc32(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())), 0xCBF43926u);
}

TEST(LoanExtensionBlock, DefaultExtensionHasNoBlock) {
    EXPECT_TRUE(EncodeLoanExtension(LoanExtension{}).empty());
}

// A range typed before its amount is what the user set: it is written and read back as it was.
TEST(LoanExtensionBlock, ARangeWithoutAnExtraIsKept) {
    for (const auto& [from, to] : {std::pair{7, 0}, std::pair{1, 24}, std::pair{13, 60}}) {
        LoanExtension e;
        e.Extras.FromPayment = from;
        e.Extras.ToPayment = to;
        const Bytes block = EncodeLoanExtension(e);
        EXPECT_EQ(block, Framed(ExtrasSection(0, uint32_t(from), uint32_t(to), {})));
        LoanExtension read;
        ASSERT_EQ(DecodeLoanExtension(block, read), "");
        EXPECT_EQ(read, e);
        EXPECT_FALSE(read.Extras.PaysExtra());
    }
}

TEST(LoanExtensionBlock, PlanIsWrittenFieldByField) {
    LoanExtension e;
    e.Extras = SamplePlan();
    const Bytes expected = Framed(ExtrasSection(20000, 1, 120, {{500000, 12}, {123, 300}}));
    EXPECT_EQ(EncodeLoanExtension(e), expected);
    ASSERT_EQ(expected.size(), 4u + 2 + 3 + 10 + 2 * 6 + 4);
    LoanExtension read;
    EXPECT_EQ(DecodeLoanExtension(expected, read), "");
    EXPECT_EQ(read, e);
}

TEST(LoanExtensionBlock, AcceptedBlocksEncodeToTheSameBytes) {
    const Bytes blocks[] = {
        Framed(ExtrasSection(1, 1, 0, {})),
        Framed(ExtrasSection(0, 1, 0, {{1, 1}})),
        Framed(ExtrasSection(1'000'000'000, 32767, 32767, {{1'000'000'000, 32767}, {5, 2}, {5, 2}})),
    };
    for (const Bytes& block : blocks) {
        LoanExtension read;
        ASSERT_EQ(DecodeLoanExtension(block, read), "");
        EXPECT_EQ(EncodeLoanExtension(read), block);
    }
}

TEST(LoanExtensionBlock, DamagedBlocksAreRefusedAndNothingIsTaken) {
    const Bytes good = Framed(ExtrasSection(20000, 1, 0, {}));
    Bytes badCrc = good;
    badCrc[good.size() - 1] ^= 1;
    Bytes badMagic = good;
    badMagic[3] = '2';
    Bytes longer = good;
    longer.push_back(0);
    Bytes shorter = good;
    shorter.resize(good.size() - 1);
    const Bytes section = ExtrasSection(20000, 1, 0, {});
    struct Case {
        const char* What;
        Bytes Block;
        const char* Problem;
    };
    const Case cases[] = {
        {"cut short", Bytes(good.begin(), good.begin() + 5), "cut short"},
        {"magic", badMagic, "not an extension block"},
        {"length past the end", shorter, "runs past the end of the file"},
        {"bytes after", longer, "bytes after the extension block"},
        {"checksum", badCrc, "checksum"},
        {"empty payload", Framed({}), "empty"},
        {"unknown tag", Framed({12, 0, 0}), "unknown kind 12"},
        {"tag twice", Framed(Joined(section, section)), "twice"},
        {"section past the block", Framed(ExtrasSection(1, 1, 0, {}, 1)), "past the end of the extension block"},
        {"section too long", Framed(Joined(ExtrasSection(1, 1, 0, {}, 1), {0})), "wrong length"},
        {"section header cut", Framed({1, 0}), "past the end of the extension block"},
        {"only the default plan", Framed(ExtrasSection(0, 1, 0, {})), "only the defaults"},
        {"extra too large", Framed(ExtrasSection(1'000'000'001, 1, 0, {})), "extra payment"},
        {"from 0", Framed(ExtrasSection(100, 0, 0, {})), "first payment"},
        {"to before from", Framed(ExtrasSection(100, 5, 4, {})), "last payment"},
        {"lump of nothing", Framed(ExtrasSection(0, 1, 0, {{0, 3}})), "lump sum"},
        {"lump at payment 0", Framed(ExtrasSection(0, 1, 0, {{10, 0}})), "payment number"},
        {"too many lumps", Framed(ExtrasSection(0, 1, 0, std::vector<std::pair<uint32_t, uint32_t>>(101, {1, 1}))),
         "more than 100"},
    };
    for (const Case& c : cases) {
        LoanExtension current;
        current.Extras.ExtraCents = 4242;
        std::string problem = DecodeLoanExtension(c.Block, current);
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.What << ": " << problem;
        EXPECT_EQ(current.Extras.ExtraCents, 4242) << c.What;
    }
}

// Section 2 written field by field: due, compounding, odd period, day count.
Bytes ConventionsSection(uint8_t due, uint8_t compounding, uint8_t odd, uint8_t dayCount, int lengthChange = 0) {
    Bytes section = {2};
    Put(section, 4 + lengthChange, 2);
    for (uint8_t b : {due, compounding, odd, dayCount}) section.push_back(b);
    return section;
}

TEST(LoanExtensionBlock, ConventionsAreWrittenAfterThePlan) {
    LoanExtension e;
    e.Conventions.Due = PaymentTiming::StartOfPeriod;
    e.Conventions.CompoundingPerYear = 2;
    e.Conventions.OddPeriod = OddPeriodTreatment::Capitalised;
    e.Conventions.DayCount = DayCountBasis::Thirty360;
    EXPECT_EQ(EncodeLoanExtension(e), Framed(ConventionsSection(1, 2, 2, 1)));
    e.Extras = SamplePlan();
    const Bytes both = Framed(Joined(ExtrasSection(20000, 1, 120, {{500000, 12}, {123, 300}}), ConventionsSection(1, 2, 2, 1)));
    EXPECT_EQ(EncodeLoanExtension(e), both);
    LoanExtension read;
    ASSERT_EQ(DecodeLoanExtension(both, read), "");
    EXPECT_EQ(read, e);
    // Each setting alone away from its default is enough for a section.
    for (const Bytes& block : {Framed(ConventionsSection(1, 0, 0, 0)), Framed(ConventionsSection(0, 52, 0, 0)),
                               Framed(ConventionsSection(0, 0, 1, 0)), Framed(ConventionsSection(0, 0, 0, 1))}) {
        LoanExtension one;
        ASSERT_EQ(DecodeLoanExtension(block, one), "");
        EXPECT_FALSE(one.IsDefault());
        EXPECT_EQ(EncodeLoanExtension(one), block);
    }
}

// The European 30/360 is day count 2; a file of the US rule (1) reads as before.
TEST(LoanExtensionBlock, TheEuropeanDayCountIsCodeTwo) {
    LoanExtension e;
    e.Conventions.OddPeriod = OddPeriodTreatment::Capitalised;
    e.Conventions.DayCount = DayCountBasis::Thirty360European;
    const Bytes block = Framed(ConventionsSection(0, 0, 2, 2));
    EXPECT_EQ(EncodeLoanExtension(e), block);
    LoanExtension read;
    ASSERT_EQ(DecodeLoanExtension(block, read), "");
    EXPECT_EQ(read, e);
    ASSERT_EQ(DecodeLoanExtension(Framed(ConventionsSection(0, 0, 2, 1)), read), "");
    EXPECT_EQ(read.Conventions.DayCount, DayCountBasis::Thirty360);
}

// A damaged block with what its refusal names.
struct RefusedBlock {
    const char* What;
    Bytes Block;
    const char* Problem;
};
// Each block is refused naming its fault, and the extension of the loan stays as it was.
void ExpectRefused(const std::vector<RefusedBlock>& cases, const LoanExtension& current) {
    for (const RefusedBlock& c : cases) {
        LoanExtension kept = current;
        std::string problem = DecodeLoanExtension(c.Block, kept);
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.What << ": " << problem;
        EXPECT_EQ(kept, current) << c.What;
    }
}

TEST(LoanExtensionBlock, DamagedConventionsAreRefused) {
    LoanExtension current;
    current.Conventions.CompoundingPerYear = 4;
    ExpectRefused({
        {"defaults only", Framed(ConventionsSection(0, 0, 0, 0)), "only the defaults"},
        {"due 2", Framed(ConventionsSection(2, 0, 0, 0)), "timing"},
        {"compounding 3", Framed(ConventionsSection(0, 3, 0, 0)), "compounding"},
        {"odd period 3", Framed(ConventionsSection(0, 0, 3, 0)), "odd first period"},
        {"day count 3", Framed(ConventionsSection(0, 0, 1, 3)), "day count"},
        {"section too long", Framed(Joined(ConventionsSection(1, 0, 0, 0, 1), {0})), "wrong length"},
        {"section too short", Framed(Bytes{2, 3, 0, 1, 0, 0}), "wrong length"},
        {"after the plan only", Framed(Joined(ConventionsSection(1, 0, 0, 0), ExtrasSection(1, 1, 0, {}))), "out of order"},
    }, current);
}

// A uint16 count, then each pair's two numbers of the widths given.
Bytes CountedPairs(const std::vector<std::pair<uint32_t, uint32_t>>& pairs, int firstWidth, int secondWidth) {
    Bytes data;
    Put(data, pairs.size(), 2);
    for (auto [first, second] : pairs) {
        Put(data, first, firstWidth);
        Put(data, second, secondWidth);
    }
    return data;
}

// Section 4 written field by field: the rule, the count, each change's payment and rate.
Bytes RateChangesSection(uint32_t rule, const std::vector<std::pair<uint32_t, uint32_t>>& changes, int lengthChange = 0) {
    return Section(4, Joined({uint8_t(rule)}, CountedPairs(changes, 2, 4)), lengthChange);
}

TEST(LoanExtensionBlock, RateChangesAreWrittenAfterTheConventionsAndReadBack) {
    LoanExtension e;
    e.RateChanges.Changes = {{61, 7250}, {121, 8000}};
    EXPECT_EQ(EncodeLoanExtension(e), Framed(RateChangesSection(0, {{61, 7250}, {121, 8000}})));
    e.RateChanges.Rule = RateChangeRule::KeepPayment;
    e.Conventions.CompoundingPerYear = 2;
    e.Extras = SamplePlan();
    const Bytes all = Framed(Joined(Joined(ExtrasSection(20000, 1, 120, {{500000, 12}, {123, 300}}),
                                           ConventionsSection(0, 2, 0, 0)),
                                    RateChangesSection(1, {{61, 7250}, {121, 8000}})));
    EXPECT_EQ(EncodeLoanExtension(e), all);
    LoanExtension read;
    ASSERT_EQ(DecodeLoanExtension(all, read), "");
    EXPECT_EQ(read, e);
    EXPECT_EQ(EncodeLoanExtension(read), all);
    // The rule alone is kept as the user set it.
    LoanExtension rule;
    ASSERT_EQ(DecodeLoanExtension(Framed(RateChangesSection(1, {})), rule), "");
    EXPECT_EQ(rule.RateChanges.Rule, RateChangeRule::KeepPayment);
}

TEST(LoanExtensionBlock, DamagedRateChangesAreRefused) {
    LoanExtension current;
    current.RateChanges.Changes = {{13, 5000}};
    ExpectRefused({
        {"defaults only", Framed(RateChangesSection(0, {})), "only the defaults"},
        {"rule 2", Framed(RateChangesSection(2, {{61, 7250}})), "rule"},
        {"from payment 1", Framed(RateChangesSection(0, {{1, 7250}})), "not 2 to 32767"},
        {"from payment 32768", Framed(RateChangesSection(0, {{32768, 7250}})), "not 2 to 32767"},
        {"rate 100 %", Framed(RateChangesSection(0, {{61, 100000}})), "above 99.999"},
        {"twice from 61", Framed(RateChangesSection(0, {{61, 7250}, {61, 8000}})), "two rate changes from payment 61"},
        {"out of order", Framed(RateChangesSection(0, {{121, 7250}, {61, 8000}})), "does not come after"},
        {"too long", Framed(Joined(RateChangesSection(0, {{61, 7250}}, 1), {0})), "wrong length"},
        {"too short", Framed(RateChangesSection(0, {{61, 7250}}, -1)), "wrong length"},
        {"before the conventions", Framed(Joined(RateChangesSection(0, {{61, 7250}}), ConventionsSection(1, 0, 0, 0))),
         "out of order"},
    }, current);
}

// Every term that changes the payment as the loan runs, and accelerated biweekly payments.
LoanExtension SampleChangingTerms() {
    LoanExtension e;
    e.RateChanges.Changes = {{61, 7250}};
    e.RateChanges.Rule = RateChangeRule::NewPayment;
    e.RateChanges.Adjustable = {60, 12, 2000, 5000, 3500};
    e.RateChanges.InterestOnlyPayments = 24;
    e.RateChanges.Holidays = {{30, 32}, {100, 100}};
    e.RateChanges.Recast = true;
    e.AcceleratedBiweekly = true;
    return e;
}

// Sections 6 to 10 written field by field: the adjustable-rate terms (fixed payments, every,
// periodic and lifetime caps, floor), the interest-only count, the holidays (count, then each
// first and last payment), the recast and the biweekly choices.
Bytes AdjustableSection(uint32_t fixed, uint32_t every, uint32_t periodic, uint32_t lifetime, uint32_t floor,
                        int lengthChange = 0) {
    Bytes data;
    Put(data, fixed, 2);
    Put(data, every, 2);
    for (uint32_t v : {periodic, lifetime, floor}) Put(data, v, 4);
    return Section(6, data, lengthChange);
}
Bytes InterestOnlySection(uint32_t count) {
    Bytes data;
    Put(data, count, 2);
    return Section(7, data, 0);
}
Bytes HolidaysSection(const std::vector<std::pair<uint32_t, uint32_t>>& holidays, int lengthChange = 0) {
    return Section(8, CountedPairs(holidays, 2, 2), lengthChange);
}

TEST(LoanExtensionBlock, TheChangingTermsAreSectionsSixToTen) {
    const LoanExtension e = SampleChangingTerms();
    Bytes payload = RateChangesSection(0, {{61, 7250}});
    for (const Bytes& section : {AdjustableSection(60, 12, 2000, 5000, 3500), InterestOnlySection(24),
                                 HolidaysSection({{30, 32}, {100, 100}}), Section(9, {1}, 0), Section(10, {1}, 0)}) {
        payload = Joined(payload, section);
    }
    EXPECT_EQ(EncodeLoanExtension(e), Framed(payload));
    LoanExtension read;
    ASSERT_EQ(DecodeLoanExtension(Framed(payload), read), "");
    EXPECT_EQ(read, e);
    // Each alone, without the rate-change section.
    LoanExtension holidays;
    holidays.RateChanges.Holidays = {{5, 7}};
    EXPECT_EQ(EncodeLoanExtension(holidays), Framed(HolidaysSection({{5, 7}})));
    LoanExtension biweekly;
    biweekly.AcceleratedBiweekly = true;
    EXPECT_EQ(EncodeLoanExtension(biweekly), Framed(Section(10, {1}, 0)));
    // The rule kept for holidays alone goes in the rate-change section, with no change.
    holidays.RateChanges.Rule = RateChangeRule::KeepPayment;
    EXPECT_EQ(EncodeLoanExtension(holidays), Framed(Joined(RateChangesSection(1, {}), HolidaysSection({{5, 7}}))));
}

TEST(LoanExtensionBlock, DamagedChangingTermsAreRefused) {
    const LoanExtension current = SampleChangingTerms();
    ExpectRefused({
        {"adjustable defaults", Framed(AdjustableSection(0, 0, 0, 0, 0)), "only the defaults"},
        {"no fixed period", Framed(AdjustableSection(0, 12, 2000, 5000, 0)), "fixed period is not 1 to 32766"},
        {"fixed 32767", Framed(AdjustableSection(32767, 12, 2000, 5000, 0)), "fixed period is not 1 to 32766"},
        {"every 0", Framed(AdjustableSection(60, 0, 2000, 5000, 0)), "every 1 to 32767"},
        {"periodic cap 0", Framed(AdjustableSection(60, 12, 0, 5000, 0)), "periodic cap is not 0.001 to 99.999"},
        {"lifetime cap 100", Framed(AdjustableSection(60, 12, 2000, 100000, 0)), "lifetime cap is not 0.001 to 99.999"},
        {"floor 100 %", Framed(AdjustableSection(60, 12, 2000, 5000, 100000)), "floor is above 99.999"},
        {"adjustable too short", Framed(AdjustableSection(60, 12, 2000, 5000, 0, -1)), "wrong length"},
        {"interest-only 0", Framed(InterestOnlySection(0)), "only the defaults"},
        {"interest-only 32768", Framed(InterestOnlySection(32768)), "not 1 to 32767"},
        {"interest-only too long", Framed(Section(7, {24, 0, 0}, 0)), "wrong length"},
        {"no holiday", Framed(HolidaysSection({})), "only the defaults"},
        {"holiday from 0", Framed(HolidaysSection({{0, 3}})), "0-3 is not within payments 1 to 32767"},
        {"holiday backwards", Framed(HolidaysSection({{9, 3}})), "9-3 ends before it starts"},
        {"holidays overlapping", Framed(HolidaysSection({{3, 9}, {9, 12}})), "9-12 does not come after the one before (to payment 9)"},
        {"holidays too short", Framed(HolidaysSection({{3, 9}}, -1)), "wrong length"},
        {"recast 0", Framed(Section(9, {0}, 0)), "recast section holds no known choice"},
        {"recast empty", Framed(Section(9, {}, 0)), "recast section has the wrong length"},
        {"biweekly 2", Framed(Section(10, {2}, 0)), "accelerated-biweekly section holds no known choice"},
        {"holidays before interest-only", Framed(Joined(HolidaysSection({{3, 9}}), InterestOnlySection(2))), "out of order"},
    }, current);
}

HomeCosts SampleHome() {
    HomeCosts h;
    h.HomeValueCents = 40'000'000;
    h.DownPayment = 10'000;
    h.DownInPercent = true;
    h.PropertyTaxCents = 480'000;
    h.InsuranceCents = 120'000;
    h.DuesCents = 5'000;
    h.InsuranceRateMilli = 500;
    h.InsuranceEnds = MortgageInsuranceEnd::Requested80;
    return h;
}

// Section 3 written field by field: value, down payment kind and amount, tax, insurance, dues,
// mortgage-insurance rate, its end and its count.
Bytes HomeSection(uint32_t value, uint8_t inPercent, uint32_t down, uint32_t tax, uint32_t insurance, uint32_t dues,
                  uint32_t rate, uint8_t ends, uint32_t count, int lengthChange = 0) {
    Bytes data;
    Put(data, value, 4);
    data.push_back(inPercent);
    for (uint32_t v : {down, tax, insurance, dues}) Put(data, v, 4);
    Put(data, rate, 2);
    data.push_back(ends);
    Put(data, count, 2);
    Bytes section = {3};
    Put(section, data.size() + lengthChange, 2);
    section.insert(section.end(), data.begin(), data.end());
    return section;
}

TEST(LoanExtensionBlock, HomeCostsAreTheThirdSection) {
    LoanExtension e;
    e.Home = SampleHome();
    const Bytes home = HomeSection(40'000'000, 1, 10'000, 480'000, 120'000, 5'000, 500, 1, 0);
    EXPECT_EQ(EncodeLoanExtension(e), Framed(home));
    e.Extras = SamplePlan();
    e.Conventions.Due = PaymentTiming::StartOfPeriod;
    const Bytes all = Framed(Joined(Joined(ExtrasSection(20000, 1, 120, {{500000, 12}, {123, 300}}),
                                           ConventionsSection(1, 0, 0, 0)), home));
    EXPECT_EQ(EncodeLoanExtension(e), all);
    LoanExtension read;
    ASSERT_EQ(DecodeLoanExtension(all, read), "");
    EXPECT_EQ(read, e);
    // A count of payments with insurance, a down payment as an amount, dues alone.
    for (const Bytes& block : {Framed(HomeSection(0, 0, 0, 0, 0, 0, 85, 2, 120)),
                               Framed(HomeSection(30'000'000, 0, 6'000'000, 0, 0, 0, 0, 0, 0)),
                               Framed(HomeSection(0, 0, 0, 0, 0, 1, 0, 3, 0))}) {
        LoanExtension one;
        ASSERT_EQ(DecodeLoanExtension(block, one), "");
        EXPECT_FALSE(one.Home.IsDefault());
        EXPECT_EQ(EncodeLoanExtension(one), block);
    }
}

TEST(LoanExtensionBlock, DamagedHomeCostsAreRefused) {
    struct Case {
        const char* What;
        Bytes Block;
        const char* Problem;
    };
    const Case cases[] = {
        {"defaults only", Framed(HomeSection(0, 0, 0, 0, 0, 0, 0, 0, 0)), "only the defaults"},
        {"down payment kind 2", Framed(HomeSection(1, 2, 0, 0, 0, 0, 0, 0, 0)), "neither an amount nor a percentage"},
        {"down above the value", Framed(HomeSection(100, 0, 101, 0, 0, 0, 0, 0, 0)), "more than the home's value"},
        {"down above 100 %", Framed(HomeSection(100, 1, 100'001, 0, 0, 0, 0, 0, 0)), "0 to 100 %"},
        {"value too large", Framed(HomeSection(1'000'000'001, 0, 0, 0, 0, 0, 0, 0, 0)), "home's value"},
        {"tax too large", Framed(HomeSection(0, 0, 0, 1'000'000'001, 0, 0, 0, 0, 0)), "property tax"},
        {"rate above 10 %", Framed(HomeSection(0, 0, 0, 0, 0, 0, 10'001, 0, 0)), "mortgage insurance is not"},
        {"end 4", Framed(HomeSection(0, 0, 0, 0, 0, 0, 500, 4, 0)), "ends in no known way"},
        {"count 0 after payments", Framed(HomeSection(0, 0, 0, 0, 0, 0, 500, 2, 0)), "1 to 32767"},
        {"count with the 78 %", Framed(HomeSection(0, 0, 0, 0, 0, 0, 500, 0, 12)), "ends otherwise"},
        {"section too short", Framed(HomeSection(1, 0, 0, 0, 0, 0, 0, 0, 0, -1)), "wrong length"},
        {"section too long", Framed(Joined(HomeSection(1, 0, 0, 0, 0, 0, 0, 0, 0, 1), {0})), "wrong length"},
        {"before the conventions", Framed(Joined(HomeSection(1, 0, 0, 0, 0, 0, 0, 0, 0), ConventionsSection(1, 0, 0, 0))),
         "out of order"},
    };
    for (const Case& c : cases) {
        LoanExtension current;
        current.Home.DuesCents = 4242;
        std::string problem = DecodeLoanExtension(c.Block, current);
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.What << ": " << problem;
        EXPECT_EQ(current.Home.DuesCents, 4242) << c.What;
    }
}

// Section 5 written field by field: place, space, the UTF-8 text.
Bytes CurrencySection(uint8_t place, uint8_t space, const std::string& text) {
    Bytes section = {5};
    Put(section, 2 + text.size(), 2);
    section.push_back(place);
    section.push_back(space);
    section.insert(section.end(), text.begin(), text.end());
    return section;
}

// The currency is the fifth section, after the home costs; "\u20ac" is the euro sign.
TEST(LoanExtensionBlock, CurrencyIsTheFifthSection) {
    LoanExtension e;
    e.Currency = {"\xe2\x82\xac", CurrencyPlace::After, true};
    EXPECT_EQ(EncodeLoanExtension(e), Framed(CurrencySection(1, 1, "\xe2\x82\xac")));
    e.Home = SampleHome();
    const Bytes both = Framed(Joined(HomeSection(40'000'000, 1, 10'000, 480'000, 120'000, 5'000, 500, 1, 0),
                                     CurrencySection(1, 1, "\xe2\x82\xac")));
    EXPECT_EQ(EncodeLoanExtension(e), both);
    LoanExtension read;
    ASSERT_EQ(DecodeLoanExtension(both, read), "");
    EXPECT_EQ(read, e);
    for (const char* text : {"CHF", "kr", "\xe2\x82\xac", "z\xc5\x82", "\xf0\x9f\x92\xb0\xe2\x82\xac.-"}) {
        const Bytes block = Framed(CurrencySection(0, 0, text));
        LoanExtension one;
        ASSERT_EQ(DecodeLoanExtension(block, one), "") << text;
        EXPECT_EQ(one.Currency.Text, text);
        EXPECT_EQ(EncodeLoanExtension(one), block);
    }
}

TEST(LoanExtensionBlock, DamagedCurrencyIsRefused) {
    const struct {
        const char* What;
        Bytes Block;
        const char* Problem;
    } cases[] = {
        {"no text", Framed(CurrencySection(0, 0, "")), "no characters"},
        {"five characters", Framed(CurrencySection(0, 0, "EUROS")), "more than 4 characters"},
        {"a control character", Framed(CurrencySection(0, 0, "E\x01")), "control character"},
        {"a C1 control", Framed(CurrencySection(0, 0, "\xc2\x85")), "control character"},
        {"a blank", Framed(CurrencySection(0, 0, "E R")), "blank"},
        {"a digit", Framed(CurrencySection(0, 0, "E1")), "digit"},
        {"a stray byte", Framed(CurrencySection(0, 0, "\x9c")), "not text in UTF-8"},
        {"cut short", Framed(CurrencySection(0, 0, "\xe2\x82")), "not text in UTF-8"},
        {"overlong", Framed(CurrencySection(0, 0, "\xc0\xa4")), "not text in UTF-8"},
        {"a surrogate", Framed(CurrencySection(0, 0, "\xed\xa0\x80")), "not text in UTF-8"},
        {"place 2", Framed(CurrencySection(2, 0, "kr")), "neither before nor after"},
        {"space 2", Framed(CurrencySection(0, 2, "kr")), "space"},
        {"too short", Framed({5, 1, 0, 0}), "wrong length"},
    };
    for (const auto& c : cases) {
        LoanExtension current;
        current.Currency.Text = "kept";
        std::string problem = DecodeLoanExtension(c.Block, current);
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.What << ": " << problem;
        EXPECT_EQ(current.Currency.Text, "kept") << c.What;
    }
}

// The number format is the eleventh section, after the biweekly payments, one byte: its code.
// The default writes nothing, so a loan in the default format is saved as before.
TEST(LoanExtensionBlock, NumberFormatIsTheEleventhSection) {
    LoanExtension e;
    e.Numbers = base::NumberFormat::PointDecimal;
    EXPECT_TRUE(EncodeLoanExtension(e).empty());
    const struct {
        base::NumberFormat Format;
        uint8_t Code;
    } formats[] = {{base::NumberFormat::CommaDecimal, 1}, {base::NumberFormat::SpaceGroups, 2},
                   {base::NumberFormat::ApostropheGroups, 3}};
    for (const auto& f : formats) {
        e = LoanExtension{};
        e.Numbers = f.Format;
        EXPECT_EQ(EncodeLoanExtension(e), Framed(Section(11, {f.Code}, 0))) << int(f.Code);
        e.Currency = {"kr", CurrencyPlace::After, true};
        const Bytes both = Framed(Joined(CurrencySection(1, 1, "kr"), Section(11, {f.Code}, 0)));
        EXPECT_EQ(EncodeLoanExtension(e), both);
        LoanExtension read;
        ASSERT_EQ(DecodeLoanExtension(both, read), "");
        EXPECT_EQ(read, e);
    }
    const struct {
        const char* What;
        Bytes Block;
        const char* Problem;
    } damaged[] = {
        {"code 4", Framed(Section(11, {4}, 0)), "no known kind"},
        {"the default written", Framed(Section(11, {0}, 0)), "only the default"},
        {"two bytes", Framed(Section(11, {1, 1}, 0)), "wrong length"},
        {"no byte", Framed(Section(11, {}, 0)), "wrong length"},
        {"before the currency", Framed(Joined(Section(11, {1}, 0), CurrencySection(1, 1, "kr"))), "out of order"},
    };
    for (const auto& c : damaged) {
        LoanExtension current;
        current.Numbers = base::NumberFormat::SpaceGroups;
        const std::string problem = DecodeLoanExtension(c.Block, current);
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.What << ": " << problem;
        EXPECT_EQ(current.Numbers, base::NumberFormat::SpaceGroups) << c.What;
    }
}

class LoanFileWithBlock : public ::testing::Test {
protected:
    std::string Path() const { return (Dir / "PLAN.KLD").string(); }
    Bytes FileBytes() const {
        std::ifstream in(Path(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const Bytes& bytes) const {
        std::ofstream out(Path(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Saved, loaded and saved again: the loan's extension comes back, and the same bytes.
    void ExpectSameBytesAfterRoundTrip(const LoanExtension& e) const {
        LoanFileReport report;
        WriteLoanRecordFile(Path(), SmallLoan(), e, report);
        ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
        const Bytes first = FileBytes();
        LoanRecord loan{};
        LoanExtension read;
        ReadLoanRecordFile(Path(), loan, read, report);
        ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
        EXPECT_EQ(read, e);
        WriteLoanRecordFile(Path(), loan, read, report);
        ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
        EXPECT_EQ(FileBytes(), first);
    }
    testsupport::TempDir Dir;
};

TEST_F(LoanFileWithBlock, PlanIsSavedAfterTheRecordAndReadBack) {
    LoanExtension e;
    e.Extras = SamplePlan();
    LoanFileReport report;
    WriteLoanRecordFile(Path(), SmallLoan(), e, report);
    ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
    LoanBytes record;
    EncodeLoanRecord(SmallLoan(), record);
    EXPECT_EQ(FileBytes(), Joined(Bytes(record.begin(), record.end()), EncodeLoanExtension(e)));
    LoanRecord loan{};
    LoanExtension read;
    ReadLoanRecordFile(Path(), loan, read, report);
    ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
    EXPECT_EQ(read, e);
    EXPECT_EQ(loan.PaymentCount, 360);
}

// Saved, loaded and saved again: the same bytes, home costs, currency and all.
TEST_F(LoanFileWithBlock, HomeCostsRoundTripByteForByte) {
    LoanExtension e;
    e.Home = SampleHome();
    e.Extras = SamplePlan();
    e.Currency = {"CHF", CurrencyPlace::Before, true};
    ExpectSameBytesAfterRoundTrip(e);
}

// Every term that changes the payment, with a plan, conventions and home costs: saved, loaded and
// saved again, the same bytes.
TEST_F(LoanFileWithBlock, EveryTermRoundTripsByteForByte) {
    LoanExtension e = SampleChangingTerms();
    e.Home = SampleHome();
    e.Extras = SamplePlan();
    e.Conventions.CompoundingPerYear = 2;
    e.Currency = {"CHF", CurrencyPlace::After, true};
    ExpectSameBytesAfterRoundTrip(e);
}

TEST_F(LoanFileWithBlock, FileWithoutABlockIsTodaysFileAndClearsThePlan) {
    LoanFileReport report;
    WriteLoanRecordFile(Path(), SmallLoan(), LoanExtension{}, report);
    ASSERT_EQ(fs::file_size(Path()), 355u);
    LoanRecord loan{};
    LoanExtension current;
    current.Extras = SamplePlan();
    current.Numbers = base::NumberFormat::CommaDecimal;   // an old file is in the default format
    ReadLoanRecordFile(Path(), loan, current, report);
    ASSERT_EQ(report.Status, LoanFileStatus::Ok) << report.Problem;
    EXPECT_TRUE(current.IsDefault());
}

TEST_F(LoanFileWithBlock, DamagedBlockKeepsTheCurrentLoanAndPlan) {
    LoanExtension e;
    e.Extras = SamplePlan();
    LoanFileReport report;
    WriteLoanRecordFile(Path(), SmallLoan(), e, report);
    Bytes bytes = FileBytes();
    bytes[355 + 9] ^= 0xFF;  // inside the plan: the checksum no longer matches
    WriteBytes(bytes);
    LoanRecord current{};
    current.Comment.Set("kept");
    LoanExtension currentPlan;
    currentPlan.Extras.ExtraCents = 77;
    ReadLoanRecordFile(Path(), current, currentPlan, report);
    EXPECT_EQ(report.Status, LoanFileStatus::Damaged);
    EXPECT_NE(report.Problem.find("PLAN.KLD: damaged loan file: the extension block's checksum"), std::string::npos)
        << report.Problem;
    EXPECT_EQ(current.Comment.Str(), "kept");
    EXPECT_EQ(currentPlan.Extras.ExtraCents, 77);
}

TEST_F(LoanFileWithBlock, ABadRecordIsRefusedEvenWithASoundBlock) {
    LoanRecord bad = SmallLoan();
    bad.PaymentsPerYear = 13;
    LoanBytes record;
    EncodeLoanRecord(bad, record);
    LoanExtension e;
    e.Extras = SamplePlan();
    WriteBytes(Joined(Bytes(record.begin(), record.end()), EncodeLoanExtension(e)));
    LoanRecord current{};
    LoanExtension currentPlan;
    LoanFileReport report;
    ReadLoanRecordFile(Path(), current, currentPlan, report);
    EXPECT_EQ(report.Status, LoanFileStatus::Damaged);
    EXPECT_NE(report.Problem.find("schedule"), std::string::npos) << report.Problem;
    EXPECT_TRUE(currentPlan.IsDefault());
}

// Any bytes the reader accepts write back as the same bytes, and any it refuses leave the loan and
// its plan as they were: random changes to a file with a block, with and without a checksum that
// matches the change.
TEST(LoanFileWithBlockMutations, AcceptedFilesWriteBackTheSameAndRefusedOnesChangeNothing) {
    LoanExtension e = SampleChangingTerms();
    e.Extras = SamplePlan();
    const Bytes original = EncodeLoanFile(SmallLoan(), e);
    std::mt19937 random(20261220);
    int accepted = 0, refused = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        Bytes bytes = original;
        const int changes = 1 + int(random() % 3);
        for (int c = 0; c < changes; ++c) {
            const size_t at = 355 + random() % (bytes.size() - 355);
            switch (random() % 4) {
                case 0: bytes[at] = uint8_t(random()); break;
                case 1: bytes.resize(at); break;
                case 2: bytes.insert(bytes.begin() + long(at), uint8_t(random())); break;
                default: bytes[random() % 355] ^= uint8_t(1u << (random() % 8)); break;
            }
            if (bytes.size() <= 355) break;
        }
        // Half of the trials get a frame that fits the changed payload, to reach the sections.
        if (trial % 2 == 0 && bytes.size() >= 355 + ExtensionFrameSize) {
            Bytes payload(bytes.begin() + 355 + 6, bytes.end() - 4);
            Bytes block = Framed(payload);
            bytes.resize(355);
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
        LoanRecord loan{};
        loan.Comment.Set("sentinel");
        LoanExtension extension;
        extension.Extras.ExtraCents = 99;
        LoanFileReport report;
        DecodeLoanFile(bytes, loan, extension, report);
        if (report.Status == LoanFileStatus::Ok) {
            ++accepted;
            ASSERT_EQ(EncodeLoanFile(loan, extension), bytes) << "trial " << trial;
        } else {
            ++refused;
            ASSERT_FALSE(report.Problem.empty()) << "trial " << trial;
            ASSERT_EQ(loan.Comment.Str(), "sentinel") << "trial " << trial;
            ASSERT_EQ(extension.Extras.ExtraCents, 99) << "trial " << trial;
        }
    }
    // Both outcomes are reached often, or the test would prove little.
    EXPECT_GT(accepted, 500);
    EXPECT_GT(refused, 5000);
}

}  // namespace
}  // namespace kestryn::loan
