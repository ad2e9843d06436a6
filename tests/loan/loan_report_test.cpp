// The loan report's HTML: typed texts escaped, the figures and rows against a running balance
// kept here, the terms and conventions it states, and no report for a schedule that stops.
#include "loan/loan_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "loan/html_text.h"
#include "tests/support/loan_builder.h"

namespace kestryn::loan {
namespace {

using testsupport::LoanBuilder;

TEST(HtmlText, MarkupAndCodePage437AreCharacterReferences) {
    const struct {
        const char* Cp437;
        const char* Html;
    } cases[] = {
        {"Smith & Sons", "Smith &#x26; Sons"},
        {"<script>alert(1)</script>", "&#x3C;script&#x3E;alert(1)&#x3C;/script&#x3E;"},
        {"\"quoted\" 'single'", "&#x22;quoted&#x22; &#x27;single&#x27;"},
        {"&amp;", "&#x26;amp;"},
        {"\x9C" "100 \x82t\xE9", "&#xA3;100 &#xE9;t&#x398;"},   // code page 437: pound, e acute, theta
        {"tab\there", "tab&#x25CB;here"},                         // a control byte is its CP437 glyph
    };
    for (const auto& c : cases) EXPECT_EQ(HtmlText(c.Cp437), c.Html) << c.Cp437;
    EXPECT_EQ(HtmlText(std::string("a\0b", 3)), "a b");
}

class LoanReportTest : public ::testing::Test {
protected:
    // 10,000.00 at 12 % in 12 monthly payments of 888.49 from 20 January 2027.
    static LoanBuilder Loan() {
        return LoanBuilder().Principal(10000).AnnualRate(12).PeriodicRate(0.01L).Count(12, 1).Payment(888.49L, 2)
            .LoanDate(12, 20, 2026).FirstPayment(1, 20, 2027);
    }
    static Report Make(const LoanRecord& loan, const LoanExtension& extension = {}, const std::string& file = "") {
        return MakeLoanReport({loan, extension, CfPayment, 1, {}, file});
    }
    // The value of a figure at the top of the report.
    static std::string FigureOf(const std::string& html, const std::string& label) {
        const std::string marker = "<span>" + label + "</span><b>";
        const size_t at = html.find(marker);
        if (at == std::string::npos) return "(no " + label + ")";
        return html.substr(at + marker.size(), html.find("</b>", at) - at - marker.size());
    }
    static std::string Cents(long double cents) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2Lf", cents / 100);
        return text;
    }
    static size_t Count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// Interest to the cent on the balance at 1 % a month, 888.49 a payment, the last one clearing
// what is left: the figures and every row of the report.
TEST_F(LoanReportTest, FiguresAndRowsFollowARunningBalance) {
    const Report report = Make(Loan().Build());
    ASSERT_EQ(report.Stop, "");
    const std::string& html = report.Html;
    long double balance = 1000000, interestTotal = 0, paidTotal = 0;
    const size_t schedule = html.find("<table class=\"grid-table schedule\">");
    ASSERT_NE(schedule, std::string::npos);
    for (int n = 1; n <= 12; ++n) {
        const long double interest = std::nearbyint(balance / 100);
        const long double payment = n < 12 ? 88849 : balance + interest;
        balance -= payment - interest;
        interestTotal += interest;
        paidTotal += payment;
        char date[16];
        std::snprintf(date, sizeof date, "%02d/20/2027", n);
        const std::string row = "<tr><td>" + std::to_string(n) + "<td>" + date + "<td>" + Cents(payment) + "<td>" +
                                Cents(interest) + "<td>" + Cents(payment - interest) + "<td>" +
                                (balance >= 100000 ? Cents(balance).insert(Cents(balance).size() - 6, ",")
                                                   : Cents(balance)) +
                                "\n";
        EXPECT_NE(html.find(row, schedule), std::string::npos) << row;
    }
    EXPECT_EQ(balance, 0);
    EXPECT_EQ(Count(html.substr(schedule), "<tr><td>"), 12u);
    EXPECT_EQ(report.Payments, 12);
    EXPECT_EQ(FigureOf(html, "Monthly payment"), "$888.49");
    EXPECT_EQ(FigureOf(html, "Total interest"), "$" + Cents(interestTotal));
    EXPECT_EQ(FigureOf(html, "Total paid"), "$" + Cents(paidTotal).insert(2, ","));
    EXPECT_EQ(FigureOf(html, "Paid off"), "12/20/2027");
    EXPECT_EQ(FigureOf(html, "Payments"), "12");
    EXPECT_EQ(FigureOf(html, "APR"), "12&#xA0;%");
    EXPECT_EQ(FigureOf(html, "APR with costs"), "(no APR with costs)");   // nothing financed
}

// The report in the loan's number format: the first row of the schedule (888.49 with 100.00 of
// interest, 9,211.51 left), the total paid and the rate; a blank between groups keeps the number
// on one line, and the gridlines of the charts are labelled alike.
TEST_F(LoanReportTest, NumbersAreInTheLoansFormat) {
    const struct {
        base::NumberFormat Format;
        const char* Row;
        const char* Rate;
        const char* Grid;   // the chart's gridline at 10,000
    } cases[] = {
        {base::NumberFormat::PointDecimal, "<td>888.49<td>100.00<td>788.49<td>9,211.51\n", "12&#xA0;%", ">10,000<"},
        {base::NumberFormat::CommaDecimal, "<td>888,49<td>100,00<td>788,49<td>9.211,51\n", "12&#xA0;%", ">10.000<"},
        {base::NumberFormat::SpaceGroups, "<td>888,49<td>100,00<td>788,49<td>9&#xA0;211,51\n", "12&#xA0;%",
         ">10&#xA0;000<"},
        {base::NumberFormat::ApostropheGroups, "<td>888.49<td>100.00<td>788.49<td>9'211.51\n", "12&#xA0;%",
         ">10'000<"},
    };
    LoanRecord loan = Loan().Build();
    loan.RateDecimals = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(base::NumberFormatName(c.Format));
        LoanExtension extension;
        extension.Numbers = c.Format;
        const std::string html = Make(loan, extension).Html;
        EXPECT_NE(html.find("<tr><td>1<td>01/20/2027" + std::string(c.Row)), std::string::npos);
        EXPECT_EQ(FigureOf(html, "APR"), base::InFormat(c.Format, "12.00") + "&#xA0;%");
        EXPECT_EQ(FigureOf(html, "Monthly payment"), "$" + base::InFormat(c.Format, "888.49"));
        EXPECT_NE(html.find(c.Grid), std::string::npos);
    }
}

TEST_F(LoanReportTest, TypedTextsAreEscapedAndTheFileStandsAlone) {
    LoanRecord loan = Loan().Build();
    loan.LoanCompany.Set("A&B <script>document.body.textContent='x'</script>");
    loan.Borrower.Set("<b>Jo</b>");
    loan.Comment.Set("</p><h1>");
    const std::string html = Make(loan, {}, "dir/<i>&.KLD").Html;
    for (const char* raw : {"<script", "<b>Jo", "</p><h1>", "<i>&"}) EXPECT_EQ(html.find(raw), std::string::npos) << raw;
    EXPECT_NE(html.find("<title>Loan report: A&#x26;B &#x3C;script&#x3E;document.body.textContent=&#x27;x&#x27;"),
              std::string::npos);
    EXPECT_NE(html.find(">&#x3C;b&#x3E;Jo&#x3C;/b&#x3E;</p>"), std::string::npos);
    EXPECT_NE(html.find("Loan file: dir/&#x3C;i&#x3E;&#x26;.KLD"), std::string::npos);
    for (const char* outside : {"src=", "href=", "url(", "@import", "http:", "https:", "<link"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

// Dates in the loan's format; the conventions, the plan and financed costs in the terms and
// figures; the loan without the plan drawn beside it.
TEST_F(LoanReportTest, StatesTheConventionsThePlanAndTheCosts) {
    const LoanRecord loan = Loan().Costs(300).AmountFinanced(10300).DateFormat(3);
    LoanExtension extension;
    extension.Conventions = {PaymentTiming::StartOfPeriod, 4, OddPeriodTreatment::Capitalised,
                             DayCountBasis::Thirty360};
    extension.Extras = {10000, 2, 6, {{50000, 8}}};
    const std::string html = Make(loan, extension).Html;
    for (const char* term : {"<th>Payments due</th><td>at the start of each period</td>",
                             "<th>Interest compounded</th><td>quarterly</td>",
                             "<th>Odd first period</th><td>its interest added to the amount repaid, days 30/360</td>",
                             "<th>Odd-period interest</th>", "<th>Extra payment</th><td>$100.00 with payments 2 to 6</td>",
                             "<th>Lump sum</th><td>$500.00 with payment 8</td>", "<th>Additional costs</th><td>$300.00",
                             "<th>Extra</th>", "<td>20.01.2027<td>", "stroke-dasharray", "without the extras",
                             "<span>Interest saved by the extras</span>", "<span>APR with costs</span>"})
        EXPECT_NE(html.find(term), std::string::npos) << term;
}

// With financed costs, what a lender discloses: the finance charge is the total of payments less
// the principal the borrower receives; with home costs, the escrow is a twelfth of a year's tax
// and insurance.
TEST_F(LoanReportTest, DisclosesTheFinanceChargeAndTheHomeCosts) {
    const LoanRecord loan = Loan().Costs(300).AmountFinanced(10300).Payment(915.14L, 2);
    LoanExtension extension;
    extension.Home.HomeValueCents = 1200000;
    extension.Home.DownPayment = 200000;
    extension.Home.PropertyTaxCents = 150000;
    extension.Home.InsuranceCents = 60050;
    const std::string html = Make(loan, extension).Html;
    const std::string paid = FigureOf(html, "Total paid");
    ASSERT_EQ(paid.substr(0, 1), "$") << paid;
    std::string digits = paid.substr(1);
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    const long double total = std::stold(digits);
    EXPECT_NE(html.find("<th>Total of payments</th><td>" + paid + "</td>"), std::string::npos);
    EXPECT_EQ(FigureOf(html, "Finance charge"), "$" + Cents(std::nearbyint(total * 100) - 1000000));
    EXPECT_NE(html.find("<th>Escrow</th><td>$175.04 a month"), std::string::npos);   // 2,100.50 / 12
    EXPECT_NE(html.find("<span>Total a month, with the home costs</span>"), std::string::npos);
}

// Rate changes: each with its payment in the terms, a Rate column, the loan at its first rate
// beside it in the charts.
TEST_F(LoanReportTest, RateChangesHaveTheirTermsAndColumn) {
    LoanExtension extension;
    extension.RateChanges.Changes = {{7, 6000}};
    const std::string html = Make(Loan().Build(), extension).Html;
    for (const char* part : {"<th>Rate from payment 7</th><td>6.000&#xA0;%, payment $", "<th>Rate %</th>",
                             "at the first rate throughout", "<span>Monthly payment, to the first rate change</span>"})
        EXPECT_NE(html.find(part), std::string::npos) << part;
    // The sixth row at the loan's rate, the seventh at the new one.
    auto row = [&](const std::string& start) {
        const size_t at = html.find(start);
        return at == std::string::npos ? "(none)" : html.substr(at, html.find('\n', at) - at);
    };
    EXPECT_TRUE(row("<tr><td>6<td>06/20/2027<td>888.49").ends_with("<td>12.000")) << row("<tr><td>6<td>");
    EXPECT_TRUE(row("<tr><td>7<td>07/20/2027").ends_with("<td>6.000")) << row("<tr><td>7<td>");
}

TEST_F(LoanReportTest, AScheduleThatStopsMakesNoReport) {
    LoanRecord loan = LoanBuilder().Principal(1000000).AnnualRate(50).Count(200, 100).PerYear(2).Payment(0.01L, 2)
                          .FirstPayment(1, 1, 2027);
    const Report report = Make(loan);
    EXPECT_EQ(report.Html, "");
    EXPECT_NE(report.Stop.find("never amortizes"), std::string::npos) << report.Stop;
}

}  // namespace
}  // namespace kestryn::loan
