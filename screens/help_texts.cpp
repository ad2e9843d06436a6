#include "screens/help_texts.h"

#include <iterator>
#include <string_view>

#include "base/field_limits.h"
#include "iolib/help_window.h"
#include "screen/video.h"

namespace kestryn::screens {
namespace {

constexpr int HelpFirstRow = 8;
constexpr int HelpFirstColumn = 7;

// Each page: the title first, then at most 14 lines of at most 68 characters.
constexpr const char* PrefixQPage[] = {
    "Commands that start with Ctrl+Q",
    "",
    "Press Ctrl+Q, then one of these keys:",
    "",
    "  S   to the first character of the field (like Home)",
    "  D   after the last character of the field (like End)",
    "  Y   delete from the cursor to the end of the field",
    "",
    "In a menu, Ctrl+Q S and Ctrl+Q D choose the first and the last",
    "entry. Enter or any other key cancels the command. While \"^Q\" is",
    "shown on the top line, F1 opens this page.",
    nullptr};

constexpr const char* PrefixJPage[] = {
    "Hot keys with Ctrl+J",
    "",
    "Ctrl+J followed by a letter does what Alt and that letter do: it",
    "leaves the field and jumps to the field or menu whose label shows",
    "the letter highlighted, for terminals where Alt keys do not",
    "arrive.",
    "",
    " Ctrl+J P   Loan principal      Ctrl+J R   Annual percentage rate",
    " Ctrl+J D   Duration            Ctrl+J T   Payment",
    " Ctrl+J I   the File menu       Ctrl+J G   the Settings menu",
    "",
    "The characters / : ; ? work the same way. Enter or any other key",
    "cancels. While \"^J\" is shown on the top line, F1 opens this page.",
    nullptr};

constexpr const char* LineEditPage[] = {
    "Line edit commands",
    "",
    "Left, Right    one character  (Ctrl+S, Ctrl+D)",
    "Ctrl+arrows    one word       (Ctrl+A, Ctrl+F; text fields)",
    "Home, End      start or end of the field (Ctrl+Q S, Ctrl+Q D)",
    "Del            delete the character under the cursor (Ctrl+G)",
    "Backspace      delete the character before the cursor",
    "Ctrl+Y         clear the field      Ctrl+Q Y  delete to the end",
    "Ins            insert or overwrite (Ctrl+V); shown on the top line",
    "Enter, Tab     accept and go to the next field; Up, Shift+Tab back",
    "Esc            leave the field as it was and open the Exit menu",
    "F1 hint   F2 save   F3 load   F4 NO SOLUTION hint   F10 menu",
    "Alt+letter     go to the field or menu of that highlighted letter",
    "Mouse          click a field to edit it, double-click to accept",
    nullptr};

constexpr const char* ChordPage[] = {
    "Keyboard and mouse",
    "",
    "The top line shows the state of the keyboard: INSERT or OVERWRITE",
    "for typing, and CAPS, NUM and SCROLL when those locks are on",
    "(where the terminal lets the program see them).",
    "",
    "Click F1=HELP, F10=Menu or ESC=QUIT on the top line instead of",
    "pressing the key, and INSERT or OVERWRITE to switch the typing",
    "mode.",
    "",
    "Hold Alt, Ctrl and the left Shift key and press D (or click) to",
    "open this page from anywhere.",
    nullptr};

// The lines that state a limit, built from it.
constexpr auto NoSolutionLimitLine = loan::JoinText({loan::GroupedText(loan::PrincipalLimit), "."});
constexpr auto PrincipalRangeLine = loan::JoinText(
    {"and ", loan::GroupedText(loan::PrincipalLimit), ", with at most two decimals."});
constexpr auto CostsRangeLine = loan::JoinText(
    {"0 to ", loan::GroupedText(loan::CostsLimit), ". Enter 0 if you pay the costs yourself."});
constexpr auto PointsRangeLine = loan::JoinText(
    {"payments. 0 to ", loan::GroupedText(loan::PointsLimit), " points, with at most three decimals."});
constexpr auto RateRangeLine = loan::JoinText(
    {"the amount still owed. 0 to ", loan::GroupedText(loan::RateLimit), ", at most three decimals."});
constexpr auto DurationRangeLine = loan::JoinText(
    {"360 payments. At most ", loan::GroupedText(loan::PaymentCountLimit), " payments."});

constexpr const char* NoSolutionPage[] = {
    "NO SOLUTION",
    "",
    "\" NO SOLUTION \" beside the computed field means that no value of",
    "it fits the other values you entered. Examples: a payment too",
    "small to pay even the interest, so that no rate or duration can",
    "repay the loan; a payment so large that the principal would pass",
    NoSolutionLimitLine.Chars,
    "",
    "Press F4 to read why it failed and which value would work. Then",
    "change one of the values you entered (the payment, the duration,",
    "the rate or the principal): the computed field is worked out again",
    "as soon as you leave that field. Settings > Computed field lets",
    "you compute another quantity instead.",
    nullptr};

constexpr const char* AboutPage[] = {
    "KESTRYN Ver 2.1  -  loan calculator",
    "",
    "Enter what you know about a loan and KESTRYN works out the rest:",
    "the payment, the principal, the number of payments, the annual",
    "rate, a deferred principal, or the balance after a given payment.",
    "Choose the quantity with Settings > Computed field (it is shown on",
    "row 5).",
    "",
    "Keys: Enter or Tab next field, Up or Shift+Tab previous field,",
    "Alt+highlighted letter a field or a menu, F1 hint, F2 save, F3",
    "load, F4 why there is NO SOLUTION, F10 menu, Esc the Exit menu.",
    "Table: schedule, year totals, chart, extra payments, rate changes.",
    "Comparisons: nearby principals and rates; beside a loan file.",
    "Settings also: payments due, rate compounding, odd first period.",
    nullptr};

constexpr const char* TablePage[] = {
    "The amortization table",
    "",
    "Every payment: its date, the payment, the interest it pays, the",
    "principal it repays and the balance owed after it; the last also",
    "repays any deferred principal. With home costs the schedule adds",
    "Escrow, MI and Total, the yearly totals the escrow (taxes and home",
    "insurance) and mortgage insurance paid. With rate changes a line",
    "stands before the payment each takes effect with, and before its",
    "year in the yearly totals and the chart, which show each year's",
    "rate. Up, Down, PgUp, PgDn, Home, End, the wheel or the bar on the",
    "right scroll; S shows the schedule, Y the totals of each calendar",
    "year, C a chart of the principal and interest paid each year; Tab,",
    "Left and Right switch. Esc returns to the loan. File > Export",
    "schedule as CSV or Export report writes them to a file.",
    nullptr};

constexpr const char* ChartPage[] = {
    "The chart",
    "",
    "One bar for each calendar year of the loan: the full blocks are",
    "the principal repaid in that year, the shaded ones the interest.",
    "The longest bar is the year that pays the most; on the right, what",
    "was paid in each year. Early years pay mostly interest, late years",
    "mostly principal. With rate changes the rate at each year's end",
    "stands after the year, and a line before the year of each change",
    "gives the new rate and payment.",
    "",
    "Up, Down, PgUp, PgDn, Home, End or the mouse wheel scroll the",
    "years. S shows the schedule, Y the yearly totals; Tab or Left and",
    "Right switch between them. Esc returns to the loan.",
    nullptr};

constexpr const char* ComparisonsPage[] = {
    "The comparison table",
    "",
    "The payment of your loan for other principals (rows) and other",
    "annual rates (columns), the rest of the loan unchanged: costs,",
    "points, deferred principal, schedule and number of payments. Your",
    "loan is the highlighted cell in the middle.",
    "",
    "The arrows, PgUp, PgDn and the mouse wheel move the table by one",
    "increment or a page; Home brings your loan back to the middle.",
    "Set the steps with Comparisons > Payment by principal and APR.",
    "Esc returns to the loan.",
    nullptr};

constexpr const char* ExtraPaymentsPage[] = {
    "Extra payments",
    "",
    "Pay more than the payment and the loan ends sooner: every extra",
    "goes to the principal. Type an extra for every payment from one",
    "payment number to another (0 for the last), and lump sums as",
    "amount@payment, for example 5000@12 2500@24; Down on the last line",
    "of them opens another, Up and Down move between them. Or type a",
    "number of payments, or a date, to pay off within: the smallest",
    "extra, to the cent, is found. After an extra: shorten (the loan",
    "ends sooner) or lower: the payment is worked out again over the",
    "payments left after each extra (a recast); the table shows it.",
    "Enter shows the table with the plan and, below it, the payoff date",
    "and what the plan saves; Esc leaves the plan as it was. An extra",
    "of 0 and no lump sums remove the plan. The loan file keeps it.",
    nullptr};

constexpr const char* HomeCostsPage[] = {
    "Home costs",
    "",
    "What the home costs each month beside principal and interest.",
    "Property tax and home insurance a year are paid monthly as the",
    "escrow (their sum / 12), association dues a month, and mortgage",
    "insurance as a yearly percentage of the original principal, / 12.",
    "Mortgage insurance ends: auto78 after the payment that brings the",
    "scheduled balance to 78 % of the home's value (the US Homeowners",
    "Protection Act's automatic end), request80 at 80 % (on request),",
    "both at the latest at the midpoint of the term; a number N ends it",
    "after payment N, life never. Extra payments move that point.",
    "The dialog shows the total a month as you go from field to field;",
    "Enter keeps the costs (saved with the loan) and shows the schedule",
    "with Escrow, MI (mortgage insurance) and Total columns, also in",
    "the CSV export; Esc leaves the costs as they were.",
    nullptr};

constexpr const char* AffordabilityPage[] = {
    "What can I afford",
    "",
    "How much home a budget buys: the largest principal whose whole",
    "monthly payment stays within the limit, at the loan's rate over",
    "its number of payments, with its home costs (Table > Home costs:",
    "escrow, dues and mortgage insurance, which stops at 78 % of the",
    "value), solved in whole cents: one cent more would pass the limit.",
    "The highest price is that principal with the home costs' down",
    "payment. Type a monthly budget for the whole payment, or a gross",
    "monthly income with the other monthly debts: the lender's ratios",
    "(28 % for housing, 36 % with the other debts, unless you change",
    "them) of the income set the limit. With both, the smaller limit",
    "holds; the dialog says which limit binds. The loan itself is not",
    "changed. Esc closes.",
    nullptr};

constexpr const char* LoanComparisonPage[] = {
    "Compare with a loan file",
    "",
    "Your loan beside a loan file: payment, number of payments, payoff",
    "date, totals, rate and the APR with costs (the rate at which the",
    "payments repay the principal alone: costs and points are charges).",
    "The loan's own file shows the loan as it was last loaded or saved.",
    "",
    "Refinance: the other loan's rate, count and frequency take over",
    "your balance after a payment; its costs and points are paid up",
    "front. The savings add up both loans' payments in each calendar",
    "month from the refinance; the break-even is the month after which",
    "they exceed the costs. A file saved with NO SOLUTION cannot be",
    "compared. Up and Down move the payment by one, PgUp and PgDn by",
    "twelve, Home to the start. Esc returns to the loan.",
    nullptr};

constexpr const char* DisclosurePage[] = {
    "Disclosure",
    "",
    "What a lender discloses: from the loan date, the first payment",
    "where the loan has it (an odd first period counts its days), each",
    "payment as the schedule makes it, costs and points as finance",
    "charges paid up front (the amount financed is the principal you",
    "receive). APR (US): Regulation Z's actuarial method (Appendix J),",
    "the odd days a fraction of a period in 30-day months. APRC (EU):",
    "Directive 2008/48/EC, days / 365. The form's APR is checked",
    "against the US APR: within 1/8 point for a regular loan, 1/4 for",
    "an irregular one. Why they differ: costs and points, an odd first",
    "period, payments in advance, compounding of its own, rate changes,",
    "rounded payments.",
    "L changes the loan date; Esc returns to the loan.",
    nullptr};

constexpr const char* LoanCompanyPage[] = {
    "Loan company",
    "",
    "The name of the lender: a bank, a credit union, a dealer. It is",
    "only a label for your records; it does not change any calculation.",
    "Up to 61 characters. The name is saved with the loan file.",
    nullptr};

constexpr const char* BorrowerPage[] = {
    "Borrower",
    "",
    "The person or company that takes the loan. A label for your",
    "records; it does not change any calculation. Up to 65 characters.",
    nullptr};

constexpr const char* CommentPage[] = {
    "Comment",
    "",
    "Any note about this loan, for instance what it pays for or the",
    "offer it comes from. It does not change any calculation. Up to 66",
    "characters.",
    nullptr};

constexpr const char* SchedulePage[] = {
    "Payment schedule",
    "",
    "How often a payment is made: yearly (1 a year), semiyearly (2),",
    "quarterly (4), monthly (12), semimonthly (24: twice a month),",
    "biweekly (26: every two weeks) or weekly (52).",
    "",
    "The annual rate is divided by the number of payments a year to get",
    "the interest charged for each period, so a shorter period means a",
    "slightly different total interest. Choosing a schedule also moves",
    "the date of first payment to one period after the loan date.",
    nullptr};

constexpr const char* PrincipalPage[] = {
    "Loan principal",
    "",
    "The amount you borrow: the price less your down payment. Between 0",
    PrincipalRangeLine.Chars,
    "",
    "The total amount financed beside it adds the additional loan costs",
    "and the points, because those are borrowed too. All payments are",
    "worked out on the total amount financed.",
    "",
    "When the principal is the computed field, KESTRYN finds the",
    "largest principal that the payment, rate and duration can repay.",
    nullptr};

constexpr const char* CostsPage[] = {
    "Additional loan costs",
    "",
    "Fees charged for making the loan (application, appraisal,",
    "insurance, closing costs) that you do not pay in cash but add to",
    "the loan. They are financed: they are added to the principal, you",
    "pay interest on them, and they are repaid with the payments.",
    "",
    CostsRangeLine.Chars,
    nullptr};

constexpr const char* PointsPage[] = {
    "Loan points charged",
    "",
    "A point is a fee of one percent of the principal, charged by the",
    "lender when the loan is made (often in exchange for a lower rate).",
    "2.5 points on 10,000.00 cost 250.00.",
    "",
    "Like the additional costs, the points are financed: their amount",
    "is added to the total amount financed and repaid with the",
    PointsRangeLine.Chars,
    nullptr};

constexpr const char* DeferredPage[] = {
    "Deferred principal",
    "",
    "Part of the amount financed that the payments do not repay: it is",
    "still owed after the last payment, as one final lump sum (a",
    "balloon payment). Each payment carries the interest on it for one",
    "period, but not the deferred amount itself.",
    "",
    "Deferring part of the principal lowers the payments and raises the",
    "total interest. 0 means an ordinary loan that is fully repaid.",
    "It can be at most the total amount financed.",
    "",
    "As the computed field, it is the balloon that makes the payment",
    "you entered fit the rest of the loan.",
    nullptr};

constexpr const char* RatePage[] = {
    "Annual percentage rate (APR)",
    "",
    "The yearly interest rate in percent: 8.5 means 8.5 % a year. It is",
    "the nominal rate: each period charges the APR divided by the",
    "number of payments a year (8.5 % monthly is 0.7083 % a month) on",
    RateRangeLine.Chars,
    "",
    "As the computed field, it is the rate at which the payment you",
    "entered repays the total amount financed, costs and points",
    "included; so it also shows what the fees really cost you.",
    nullptr};

constexpr const char* DurationPage[] = {
    "Duration of the loan",
    "",
    "How long the loan runs, in years or in number of payments (switch",
    "with Settings > Duration). With a monthly schedule, 30 years are",
    DurationRangeLine.Chars,
    "",
    "As the computed field, it is the number of payments the payment",
    "you entered needs; the last payment may then be smaller than the",
    "others. A count that is not a whole number of years is shown in",
    "payments.",
    nullptr};

constexpr const char* PaymentPage[] = {
    "Payment and date of first payment",
    "",
    "The payment is the amount paid each period, the same every time.",
    "It repays the total amount financed (less any deferred principal)",
    "with interest, and includes the interest on the deferred",
    "principal.",
    "",
    "The date of first payment is normally one period after the loan",
    "date. Type it in the date format shown in its label (Settings >",
    "Date format). A date on the last day of a month keeps later",
    "payments on the last day of their months.",
    nullptr};

constexpr const char* BalancePage[] = {
    "Balance after a payment",
    "",
    "With the balance as the computed field, KESTRYN shows what is",
    "still owed right after the payment number you enter: the value",
    "today of the payments still to come, plus any deferred principal.",
    "0 gives the whole amount financed; the last payment number gives 0",
    "(or the deferred principal).",
    "",
    "The amortization table works the balance out payment by payment,",
    "with the interest of each period rounded to the cent, so its",
    "balance may differ from this one by a few cents. Both are kept:",
    "the table shows this figure on a line under that payment.",
    "With extra payments (Table > Extra payments...) the balance is the",
    "table's own: what the plan leaves owing, 0 once the loan is paid.",
    nullptr};

constexpr const char* DateFormatPage[] = {
    "Date format",
    "",
    "How dates are shown and typed:",
    "  1) MM/DD/YY    month/day/year    01/05/2027",
    "  2) DD-Mon-YY   day-month-year    05-Jan-2027",
    "  3) DD.MM.YY    day.month.year    05.01.2027",
    "",
    "Choose with the digit, the arrows and Enter, or a click. The",
    "format is saved with the loan file.",
    nullptr};

constexpr const char* PrincipalIncrementPage[] = {
    "Principal increment",
    "",
    "The comparison table shows the payment for several principals",
    "around the current one. This is the step between two rows: with",
    "1000.00 and a principal of 10,000.00 the rows are 7,000.00,",
    "8,000.00, 9,000.00, 10,000.00, 11,000.00 and so on. 0 to",
    "1,000,000.00, two decimals. Press Enter to see the table.",
    nullptr};

constexpr const char* AprIncrementPage[] = {
    "APR increment",
    "",
    "The step between two columns of the comparison table, in percent:",
    "with 0.125 and an APR of 12 the columns are 11.625, 11.750,",
    "11.875, 12.000, 12.125 and so on. At most 10, with at most three",
    "decimals. Press Enter to see the table.",
    nullptr};

constexpr const char* MenuPage[] = {
    "The menu",
    "",
    "Left and Right move between the menus, Up and Down between their",
    "entries; Enter or the highlighted letter chooses, Esc closes.",
    "Alt with a letter of the menu bar opens that menu; with the letter",
    "of a field it closes the menu and goes to the field.",
    "",
    "File: new loan, load, save, the schedule as CSV, exit, a report.",
    "Table: schedule, year totals, chart, extra payments, rate changes.",
    "Comparisons: payments for nearby principals and rates; this loan",
    "beside a loan file, with the APR with costs and a refinance.",
    "Settings: the computed field, the duration unit, the date format,",
    "the currency, the comparison increments, payments due at the end",
    "or the start, rate compounding, an odd first period, the loan",
    "date, and whether typing replaces the whole value of a field.",
    nullptr};

constexpr const char* ComputedFieldPage[] = {
    "Computed field",
    "",
    "The one quantity KESTRYN works out from the others; its name is on",
    "row 5 and its label in another colour. 1 Payment: the payment that",
    "repays the loan. 2 Loan principal: the largest loan the payment",
    "repays. 3 Duration: the number of payments needed (the last may",
    "be smaller). 4 Annual % rate: the rate at which the payment repays",
    "the total amount financed. 5 Deferred principal: the balloon still",
    "owed after the last payment that makes the payment fit.",
    "",
    "6 Balance: what is still owed right after the payment number you",
    "type on row 15 (0 for none yet): the value of the payments still",
    "to come plus any deferred principal. The others stay as typed.",
    nullptr};

constexpr const char* PaymentsDuePage[] = {
    "Payments due",
    "",
    "At the end of each period (the usual loan): each payment pays the",
    "interest of the period just over, then repays principal.",
    "",
    "At the start of each period (payments in advance, as in leases):",
    "a payment is made before the period's interest is charged, so the",
    "first payment carries no interest and every payment is a little",
    "smaller than at the end. The schedule, every computed field and",
    "the comparisons follow; the loan file keeps the setting.",
    "",
    "The first payment in advance falls on the loan date itself.",
    nullptr};

constexpr const char* CompoundingPage[] = {
    "Rate compounding",
    "",
    "With the payments (the default): each period charges the APR",
    "divided by the number of payments a year.",
    "",
    "Yearly, half-yearly ... weekly: the APR compounds that many times",
    "a year, whatever the payments do; the rate per payment period is",
    "(1 + APR / (100 m))^(m / p) - 1 for m compoundings and p payments",
    "a year. 5 % compounded half-yearly and paid monthly is 0.4124 % a",
    "month (Canadian mortgages compound half-yearly). A computed rate",
    "is the nominal rate compounded m times a year.",
    nullptr};

constexpr const char* OddPeriodPage[] = {
    "Odd first period",
    "",
    "When the first payment is not one period after the loan date",
    "(Settings > Loan date: today, or the date a file keeps), the first",
    "period is longer or shorter. The days it is longer earn simple",
    "interest at the periodic rate on the amount financed (the days it",
    "is shorter take it off): paid with the first payment, or",
    "capitalised: added to what the payments repay, so every payment is",
    "a little larger. None: the first period counts as a regular one.",
    "",
    "Days are counted actual/365 (calendar days, a year of 365) or",
    "30/360 (the US rule: months of 30 days, a year of 360; a first",
    "date on the 31st counts as the 30th, a second date on the 31st",
    "counts as the 30th only when the first is a 30th or 31st).",
    "30E/360 (European) counts every 31st, either date, as the 30th.",
    nullptr};

constexpr const char* RateChangesPage[] = {
    "Rate changes",
    "",
    "A change sets the annual rate from a payment on (that payment's",
    "interest included). Type its payment and rate on a line, in any",
    "order; F5 opens a new line, F8 deletes the line you are on; an",
    "empty line is left out. Beside each: the payment from then on.",
    "payment: at each change the payment is worked out again over the",
    "payments left. term: it stays, the loan ends sooner or later; when",
    "it no longer covers the interest, KESTRYN says at which payment.",
    "Adjustable rate, at its worst: the loan's rate for the initial",
    "fixed payments, then every N payments up by the periodic cap, at",
    "most the lifetime cap over the loan's rate, never below the floor.",
    "A change of the list holds where it names a payment. The highest",
    "payment stands under the list. The loan file keeps it all.",
    nullptr};

constexpr const char* PausesPage[] = {
    "Interest-only and holidays",
    "",
    "Interest-only payments: the first payments pay only the interest;",
    "the loan is repaid by the payments after them.",
    "",
    "Payment holidays: payments not paid (13-15 skips payments 13 to",
    "15; 20 skips payment 20 alone). The interest of their periods is",
    "added to the balance, so it earns interest too.",
    "",
    "payment: after them the payment is worked out again over the",
    "payments left (the lender's way). term: the payment stays and the",
    "loan runs longer. The lines under the fields give the payment",
    "after each change and the interest; the loan file keeps it all.",
    nullptr};

constexpr const char* NumberFormatPage[] = {
    "Number format",
    "",
    "How KESTRYN writes numbers and how the number fields take them:",
    "",
    "  1,234.56   a decimal point, commas between thousands (default)",
    "  1.234,56   a decimal comma, points between thousands",
    "  1 234,56   a decimal comma, blanks between thousands",
    "  1'234.56   a decimal point, apostrophes between thousands",
    "",
    "The form, the tables, the comparisons and the report follow it;",
    "the fields take its decimal mark and refuse the other. The CSV",
    "export writes the decimal mark too, with semicolons between the",
    "fields after a decimal comma. The loan file keeps the setting.",
    nullptr};

struct PageEntry {
    uint8_t Topic;
    const char* const* Lines;
};
constexpr PageEntry Pages[] = {
    {HelpTopic("Ctrl+Q commands"), PrefixQPage},
    {HelpTopic("Ctrl+J hot keys"), PrefixJPage},
    {HelpTopic("Line edit keys"), LineEditPage},
    {HelpTopic("Keyboard and mouse"), ChordPage},
    {HelpTopic("NO SOLUTION"), NoSolutionPage},
    {HelpTopic("About"), AboutPage},
    {HelpTopic("Amortization table"), TablePage},
    {HelpTopic("Chart"), ChartPage},
    {HelpTopic("Comparison table"), ComparisonsPage},
    {HelpTopic("Extra payments"), ExtraPaymentsPage},
    {HelpTopic("Compare with a loan file"), LoanComparisonPage},
    {HelpTopic("Home costs"), HomeCostsPage},
    {HelpTopic("Disclosure"), DisclosurePage},
    {HelpTopic("Date format"), DateFormatPage},
    {HelpTopic("Loan company"), LoanCompanyPage},
    {HelpTopic("Borrower"), BorrowerPage},
    {HelpTopic("Comment"), CommentPage},
    {HelpTopic("Payment schedule"), SchedulePage},
    {HelpTopic("Loan principal"), PrincipalPage},
    {HelpTopic("Annual percentage rate"), RatePage},
    {HelpTopic("Duration"), DurationPage},
    {HelpTopic("Payment"), PaymentPage},
    {HelpTopic("Balance"), BalancePage},
    {HelpTopic("Deferred principal"), DeferredPage},
    {HelpTopic("Additional loan costs"), CostsPage},
    {HelpTopic("Loan points"), PointsPage},
    {HelpTopic("Principal increment"), PrincipalIncrementPage},
    {HelpTopic("APR increment"), AprIncrementPage},
    {HelpTopic("The menu"), MenuPage},
    {HelpTopic("Computed field"), ComputedFieldPage},
    {HelpTopic("Payments due"), PaymentsDuePage},
    {HelpTopic("Rate compounding"), CompoundingPage},
    {HelpTopic("Odd first period"), OddPeriodPage},
    {HelpTopic("Rate changes"), RateChangesPage},
    {HelpTopic("Interest-only and holidays"), PausesPage},
    {HelpTopic("What can I afford"), AffordabilityPage},
    {HelpTopic("Number format"), NumberFormatPage},
};

// The input library asks for its pages by number.
static_assert(HelpTopic("Ctrl+Q commands") == iolib::HelpTopicPrefixQ && HelpTopic("Ctrl+J hot keys") == iolib::HelpTopicPrefixJ &&
              HelpTopic("Line edit keys") == iolib::HelpTopicLineEdit && HelpTopic("Keyboard and mouse") == iolib::HelpTopicChord);
// One page for each name, and a name for each page.
static_assert([] {
    for (size_t i = 0; i < std::size(Pages); ++i)
        for (size_t j = 0; j < i; ++j)
            if (Pages[i].Topic == Pages[j].Topic) return false;
    return std::size(Pages) == std::size(HelpPageNames);
}());

constexpr const char* UnknownPage[] = {"No help for this topic", nullptr};

}  // namespace

const char* const* HelpPage(uint8_t topic) {
    for (const PageEntry& page : Pages)
        if (page.Topic == topic) return page.Lines;
    return nullptr;
}

void ShowHelpText(uint8_t topic) {
    const char* const* lines = HelpPage(topic);
    if (lines == nullptr) lines = UnknownPage;
    const auto& palette = screen::Palette;
    for (int i = 0; i < HelpTextRows; ++i) {
        screen::WriteAt(HelpFirstColumn, HelpFirstRow + i, palette.AttrHelpHigh, screen::RepeatChar(' ', HelpTextWidth));
    }
    for (int i = 0; i < HelpTextRows && lines[i] != nullptr; ++i) {
        std::string_view line(lines[i]);
        if (line.size() > size_t(HelpTextWidth)) line = line.substr(0, HelpTextWidth);
        uint8_t attr = i == 0 ? palette.AttrHelpHigh : palette.AttrHelp;
        int column = i == 0 ? HelpFirstColumn + int(HelpTextWidth - line.size()) / 2 : HelpFirstColumn + 1;
        screen::WriteAt(column, HelpFirstRow + i, attr, line);
    }
}

}  // namespace kestryn::screens
