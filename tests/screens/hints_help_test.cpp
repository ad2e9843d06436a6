// Hints (F1 in a field) and the help pages behind them.
#include <cctype>
#include <string>
#include <vector>

#include "iolib/help_window.h"
#include "screens/help_texts.h"
#include "screens/hints.h"
#include "tests/screens/menu_program_fixture.h"

namespace kestryn::screenstest {
namespace {

// A help page whose lines fit the help window's text area.
void ExpectPageFits(uint8_t topic) {
    const char* const* page = screens::HelpPage(topic);
    ASSERT_NE(page, nullptr) << int(topic);
    int lines = 0;
    for (; page[lines] != nullptr; ++lines)
        EXPECT_LE(std::string(page[lines]).size(), size_t(screens::HelpTextWidth)) << int(topic);
    EXPECT_LE(lines, screens::HelpTextRows) << int(topic);
}

TEST(HintTexts, EveryTopicInUseHasAHintAndAPageThatFit) {
    const uint8_t topics[] = {2,  4,  5,  6,  7,  8,  9,  10, 11, 13, 22, 23, 24, 30, 33, screens::HintMenu,
                              screens::HintComputedField, screens::HintPaymentsDue, screens::HintCompounding,
                              screens::HintOddPeriod};
    for (uint8_t topic : topics) {
        const screens::HintText* hint = screens::FindHint(topic);
        ASSERT_NE(hint, nullptr) << int(topic);
        for (const char* line : hint->Lines) {
            if (line != nullptr) {
                EXPECT_LE(std::string(line).size(), size_t(screens::HintWidth)) << int(topic);
            }
        }
        ExpectPageFits(screens::HintHelpTopic(topic));
    }
    for (uint8_t topic : {13, 14, 15, 16}) EXPECT_NE(screens::HelpPage(topic), nullptr) << int(topic);
    // Every page by name fits the window (the input library's own first four are its own).
    for (size_t i = 4; i < std::size(screens::HelpPageNames); ++i)
        ExpectPageFits(uint8_t(screens::FirstHelpTopic + i));
}

// A page found by its name is the page of that subject: its title says so.
TEST(HelpTexts, EachNameFindsThePageOfItsSubject) {
    const struct {
        uint8_t Topic;
        const char* Title;
    } pages[] = {
        {screens::HelpTopic("Ctrl+Q commands"), "Commands that start with Ctrl+Q"},
        {screens::HelpTopic("Ctrl+J hot keys"), "Hot keys with Ctrl+J"},
        {screens::HelpTopic("Line edit keys"), "Line edit commands"},
        {screens::HelpTopic("Keyboard and mouse"), "Keyboard and mouse"},
        {screens::HelpTopic("NO SOLUTION"), "NO SOLUTION"},
        {screens::HelpTopic("About"), "KESTRYN Ver "},
        {screens::HelpTopic("Amortization table"), "The amortization table"},
        {screens::HelpTopic("Chart"), "The chart"},
        {screens::HelpTopic("Comparison table"), "The comparison table"},
        {screens::HelpTopic("Extra payments"), "Extra payments"},
        {screens::HelpTopic("Compare with a loan file"), "Compare with a loan file"},
        {screens::HelpTopic("Home costs"), "Home costs"},
        {screens::HelpTopic("Disclosure"), "Disclosure"},
        {screens::HelpTopic("Date format"), "Date format"},
        {screens::HelpTopic("Loan company"), "Loan company"},
        {screens::HelpTopic("Borrower"), "Borrower"},
        {screens::HelpTopic("Comment"), "Comment"},
        {screens::HelpTopic("Payment schedule"), "Payment schedule"},
        {screens::HelpTopic("Loan principal"), "Loan principal"},
        {screens::HelpTopic("Annual percentage rate"), "Annual percentage rate (APR)"},
        {screens::HelpTopic("Duration"), "Duration of the loan"},
        {screens::HelpTopic("Payment"), "Payment and date of first payment"},
        {screens::HelpTopic("Balance"), "Balance after a payment"},
        {screens::HelpTopic("Deferred principal"), "Deferred principal"},
        {screens::HelpTopic("Additional loan costs"), "Additional loan costs"},
        {screens::HelpTopic("Loan points"), "Loan points charged"},
        {screens::HelpTopic("Principal increment"), "Principal increment"},
        {screens::HelpTopic("APR increment"), "APR increment"},
        {screens::HelpTopic("The menu"), "The menu"},
        {screens::HelpTopic("Computed field"), "Computed field"},
        {screens::HelpTopic("Payments due"), "Payments due"},
        {screens::HelpTopic("Rate compounding"), "Rate compounding"},
        {screens::HelpTopic("Odd first period"), "Odd first period"},
    };
    for (const auto& page : pages) {
        ASSERT_NE(screens::HelpPage(page.Topic), nullptr) << page.Title;
        EXPECT_TRUE(std::string(screens::HelpPage(page.Topic)[0]).starts_with(page.Title)) << page.Title;
    }
}

class HintsTest : public ProgramTest {};

// Every page stays inside the help window's text area: its frame and the scroll bar on the right
// are the same before and after the text is drawn, and a blank column stands inside each.
TEST_F(HintsTest, EveryHelpPageLeavesTheWindowFrameIntact) {
    for (int topic = 0; topic <= 255; ++topic) {
        if (screens::HelpPage(uint8_t(topic)) == nullptr) continue;
        iolib::DrawHelpWindow();
        std::string frame[2], margins;
        for (int row = 7; row <= 23; ++row) frame[0] += Cells(6, row, 1) + Cells(75, row, 1);
        screens::ShowHelpText(uint8_t(topic));
        for (int row = 7; row <= 23; ++row) frame[1] += Cells(6, row, 1) + Cells(75, row, 1);
        for (int row = 8; row <= 22; ++row) margins += Cells(7, row, 1) + Cells(74, row, 1);
        EXPECT_EQ(frame[1], frame[0]) << "topic " << topic;
        EXPECT_EQ(margins, std::string(30, ' ')) << "topic " << topic;
    }
}

// The key column of the line-edit page: every description starts in the same column.
TEST(HelpTexts, TheLineEditKeysStandInOneColumn) {
    const char* const* page = screens::HelpPage(15);
    ASSERT_NE(page, nullptr);
    int keyLines = 0;
    for (int i = 2; page[i] != nullptr; ++i) {
        const std::string line = page[i];
        // The function keys share one line of their own; every other line is a key and what it does.
        if (line.starts_with("F1 ")) continue;
        ++keyLines;
        EXPECT_EQ(line.substr(13, 2), "  ") << line;
        EXPECT_NE(line[15], ' ') << line;
    }
    EXPECT_EQ(keyLines, 11);
}

// The length a text field's hint and help page promise is the length the field keeps of what a
// user types.
TEST_F(HintsTest, TextFieldHintsStateTheLengthTheFieldKeeps) {
    struct Case { char hotKey; uint8_t topic; loan::PString<80>& text; };
    loan::LoanRecord& l = Loan();
    const Case cases[] = {{'Y', screens::HintLoanCompany, l.LoanCompany},
                          {'W', screens::HintBorrower, l.Borrower},
                          {'M', screens::HintComment, l.Comment}};
    for (const Case& c : cases) {
        Console.Alt(c.hotKey);
        TypeEnter(std::string(80, 'x'));
        EXPECT_FALSE(Run());
        const std::string promised = "up to " + std::to_string(c.text.Str().size()) + " characters";
        std::string hint, page;
        for (const char* line : screens::FindHint(c.topic)->Lines)
            if (line != nullptr) hint += std::string(line) + " ";
        for (const char* const* line = screens::HelpPage(screens::HintHelpTopic(c.topic)); *line; ++line)
            page += std::string(*line) + " ";
        for (std::string* text : {&hint, &page})
            for (char& ch : *text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(hint.find(promised), std::string::npos) << c.hotKey << ": " << hint;
        EXPECT_NE(page.find(promised), std::string::npos) << c.hotKey << ": " << page;
    }
}

TEST_F(HintsTest, F1InAFieldShowsItsHint) {
    Console.Alt('P');
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows(" Loan principal "));
    EXPECT_TRUE(ScreenShows("The amount borrowed"));
    EXPECT_TRUE(ScreenShows("F1=More help"));
}

TEST_F(HintsTest, EscapeClosesTheHintAndTheFieldContinues) {
    Console.Alt('P');
    Console.ExtKey(F1);
    Console.Key(Esc);
    TypeEnter("2500");
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ScreenShows("F1=More help"));
    EXPECT_DOUBLE_EQ(Value(Loan().LoanPrincipal), 2500.0);
}

TEST_F(HintsTest, F1InTheHintOpensTheHelpPage) {
    Console.Alt('E');
    Console.ExtKey(F1);
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Deferred principal"));
    EXPECT_TRUE(ScreenShows("balloon"));
}

// One Esc closes the help, from the field's page or the line-edit page behind it, and the field
// takes the next keys.
TEST_F(HintsTest, OneEscapeClosesTheHelpAndReturnsToTheField) {
    for (int pages : {1, 2}) {
        SCOPED_TRACE(pages);
        StartLikeTheProgram();
        Console.Alt('P');
        Console.ExtKey(F1);                                   // the hint
        for (int i = 0; i < pages; ++i) Console.ExtKey(F1);   // the field's page, the line-edit page
        Console.Key(Esc);
        Console.Key(Ctrl('Y'));
        TypeEnter("2500");
        EXPECT_FALSE(Run());
        EXPECT_FALSE(ScreenShows("F1=More help"));
        EXPECT_FALSE(ScreenShows("Line edit commands"));
        EXPECT_DOUBLE_EQ(Value(Loan().LoanPrincipal), 2500.0);
        EXPECT_EQ(screen::ScreenStack.Depth, 0);
    }
}

TEST_F(HintsTest, AClickOutsideTheHintClosesIt) {
    Console.Alt('R');
    Console.ExtKey(F1);
    Console.Click(2, 22);
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ScreenShows("F1=More help"));
}

// The rate's hint has three lines: its box spans rows 9-15, with the keys on row 15.
TEST_F(HintsTest, AClickOnF1OpensTheHelpPage) {
    Console.Alt('R');
    Console.ExtKey(F1);
    Console.Click(28, 15);   // "F1=More help"
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("the nominal rate"));
}

TEST_F(HintsTest, AClickOnEscCloseClosesTheHint) {
    Console.Alt('R');
    Console.ExtKey(F1);
    Console.Click(43, 15);   // "Esc=Close"
    EXPECT_FALSE(Run());
    EXPECT_FALSE(ScreenShows("F1=More help"));
    EXPECT_EQ(core::Dispatch.MainState, core::StateRate);
}

// F1 in each Settings list shows that list's hint, and F1 there its page, with the words a new
// user needs: what the balance is, payments in advance, compounding, capitalised and the two day
// counts (30/360 by the US rule, 30E/360 by the European one).
TEST_F(HintsTest, EachSettingsListHasItsOwnHintAndPage) {
    const struct {
        char Entry;
        const char* Title;
        std::vector<const char*> Page;
    } lists[] = {
        {'C', " Computed field ", {"6 Balance: what is still owed", "the balloon"}},
        {'P', " Payments due ", {"payments in advance", "first payment carries no interest",
                                 "The first payment in advance falls on the loan date itself."}},
        {'R', " Rate compounding ", {"(1 + APR / (100 m))^(m / p) - 1", "half-yearly"}},
        {'O', " Odd first period ", {"capitalised: added to what the payments", "actual/365",
                                     "30/360 (the US rule", "counts as the 30th only when the first is a 30th or 31st",
                                     "30E/360 (European) counts every 31st, either date, as the 30th."}},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.Title);
        for (int presses : {1, 2}) {
            StartLikeTheProgram();
            Console.Alt('G');
            Console.Key(uint8_t(l.Entry));
            for (int i = 0; i < presses; ++i) Console.ExtKey(F1);
            EXPECT_FALSE(Run());
            if (presses == 1) {
                EXPECT_TRUE(ScreenShows(l.Title));
                EXPECT_TRUE(ScreenShows("F1=More help"));
                EXPECT_FALSE(ScreenShows(" The menu "));
                continue;
            }
            for (const char* words : l.Page) EXPECT_TRUE(ScreenShows(words)) << words;
            EXPECT_FALSE(ScreenShows("Press F1 again"));   // a list edits nothing
        }
    }
}

// The menu's page and About name every menu, the newer entries included.
TEST_F(HintsTest, TheMenuPageAndAboutNameTheNewerEntries) {
    Console.ExtKey(F10);
    Console.ExtKey(F1);
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    for (const char* entry : {"extra payments", "rate changes", "beside a loan file", "payments due",
                              "rate compounding", "an odd first period"})
        EXPECT_TRUE(ScreenShows(entry)) << entry;
    EXPECT_FALSE(ScreenShows("Press F1 again"));
    StartLikeTheProgram();
    Console.Key(' ', platform::AltBit);
    Console.Key('A');
    EXPECT_FALSE(Run());
    for (const char* entry : {"extra payments", "rate changes", "beside a loan file", "payments due",
                              "rate compounding", "odd first period"})
        EXPECT_TRUE(ScreenShows(entry)) << entry;
    EXPECT_FALSE(ScreenShows("Press F1 again"));
}

// F1 on the chart opens the chart's page, not the schedule's; F1 in a field's page still leads on
// to the line-edit keys.
TEST_F(HintsTest, TheChartHasItsOwnPageAndOnlyFieldsOfferTheLineEditKeys) {
    Console.Alt('L');
    Console.Key('C');
    Console.Key('C');   // from the schedule to the chart
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("One bar for each calendar year"));
    EXPECT_FALSE(ScreenShows("The amortization table"));
    EXPECT_FALSE(ScreenShows("Press F1 again"));
    StartLikeTheProgram();
    Console.Alt('P');
    Console.ExtKey(F1);
    Console.ExtKey(F1);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Press F1 again to see help on Line Edit Commands!"));
}

TEST_F(HintsTest, AnUnknownTopicSaysSo) {
    screens::ShowHint(200);
    EXPECT_NE(Row(25).find("No hint for this subject."), std::string::npos);
}

TEST_F(HintsTest, TheLineEditPageFromTheMenu) {
    Console.Key(' ', platform::AltBit);
    Console.Key('L');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Line edit commands"));
}

TEST_F(HintsTest, TheNoSolutionPageFromTheMenu) {
    Console.Key(' ', platform::AltBit);
    Console.Key('N');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("Press F4 to read why it failed"));
}

TEST_F(HintsTest, AboutNamesTheVersion) {
    Console.Key(' ', platform::AltBit);
    Console.Key('A');
    EXPECT_FALSE(Run());
    EXPECT_TRUE(ScreenShows("KESTRYN Ver 2.1"));
}

}  // namespace
}  // namespace kestryn::screenstest
