// kestryn-calc --batch as a line filter: answers while its input is open, the "id" of a request,
// its own answers taken back as requests.
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>

#include "tests/cli/calc_runner.h"

namespace {

// kestryn-calc with its standard input and output on pipes the test holds, as a co-process.
class CoProcess {
public:
    explicit CoProcess(const std::string& arguments) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            const std::string command = "exec " + std::string(KESTRYN_BUILD_DIR) + "/kestryn-calc " + arguments;
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        In = toChild[1];
        Out = fromChild[0];
    }
    ~CoProcess() { Finish(); }
    pid_t Id() const { return Pid; }
    void Send(const std::string& text) const { ASSERT_EQ(write(In, text.data(), text.size()), ssize_t(text.size())); }
    // The next line it writes, waiting at most a minute for it; "" when none comes.
    std::string NextLine() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (Pending.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{Out, POLLIN, 0};
            if (poll(&ready, 1, 1000) <= 0) continue;
            char piece[4096];
            ssize_t n = read(Out, piece, sizeof piece);
            if (n <= 0) break;
            Pending.append(piece, size_t(n));
        }
        const size_t end = Pending.find('\n');
        if (end == std::string::npos) return "";  // what came of a line without its end stays in Unended
        std::string line = Pending.substr(0, end);
        Pending.erase(0, end + 1);
        return line;
    }
    const std::string& Unended() const { return Pending; }
    // Ends its input and waits for it; its exit status.
    int Finish() {
        if (Pid <= 0) return -1;
        close(In);
        close(Out);
        int raw = 0;
        waitpid(Pid, &raw, 0);
        Pid = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

private:
    pid_t Pid = -1;
    int In = -1, Out = -1;
    std::string Pending;
};

// The answer is read before Finish closes the input, so a program that held its answers back until
// the end of input would leave NextLine waiting until its deadline. The second request checks that
// half a line is kept, neither answered nor refused, until its line end arrives.
TEST_F(KestrynCalcTest, BatchAnswersEachLineWhileItsInputIsOpen) {
    CoProcess calc("--batch");
    calc.Send("{\"solve\":\"payment\",\"principal\":10000,\"apr\":12,\"payments\":12}\n");
    const std::string first = calc.NextLine();
    EXPECT_EQ(Member(first, "Payment"), "888.49") << first;
    // A line sent in two pieces is answered once it is whole.
    calc.Send("{\"solve\":\"apr\",\"principal\":10000,");
    calc.Send("\"payments\":12,\"payment\":888.49}\n");
    const std::string second = calc.NextLine();
    EXPECT_EQ(Member(second, "AnnualRate"), "11.999") << second;
    EXPECT_EQ(calc.Finish(), 0);
}

// The id comes back as the text that was sent, not as a value written anew: -2.5e3 does not become
// -2500, and the spaces inside the object remain. Error answers carry it too, wherever it stands
// in the line, as long as it is one valid JSON value. [1,} and 01 are not, so those two answers
// have no id.
TEST_F(KestrynCalcTest, BatchEchoesTheIdFirstWhateverItHolds) {
    const std::string ids[] = {"7", "-2.5e3", "\"loan-17\"", "null", "true", "[1,{\"a\":[]},\"\\u20ac\"]",
                               "{\"batch\": 3, \"row\": \"x\"}"};
    std::string input;
    for (const std::string& id : ids) {
        input += "{\"id\":" + id + ",\"solve\":\"payment\",\"principal\":10000,\"apr\":12,\"payments\":12}\n";
    }
    input += "{\"solve\":\"payment\",\"id\":\"bad\",\"colour\":\"blue\"}\n"   // an error answer has it too
             "{\"id\":42,\"principal\":\n"                                     // so has a line cut short
             "{\"id\":[1,}\n"
             "{\"id\":01}\n";
    std::vector<std::string> lines = Lines(Calc("--batch", input).Out);
    ASSERT_EQ(lines.size(), std::size(ids) + 4);
    for (size_t i = 0; i < std::size(ids); ++i) {
        // A search with rfind from position 0 can match at the start alone, so this checks that
        // the id is the first member and the computed field follows it.
        EXPECT_EQ(lines[i].rfind("{\"id\":" + ids[i] + ",\"ComputedField\":11,", 0), 0u) << lines[i];
        EXPECT_EQ(Member(lines[i], "Payment"), "888.49") << lines[i];
    }
    // The fixed indices 7 to 10 follow from the seven ids above. Adding an id shifts them.
    EXPECT_EQ(lines[7], "{\"id\":\"bad\",\"error\":\"unknown option --colour\"}");
    EXPECT_EQ(lines[8], "{\"id\":42,\"error\":\"a value must be a string or a number\"}");
    EXPECT_EQ(lines[9], "{\"error\":\"\\\"id\\\" must hold one JSON value\"}");
    EXPECT_EQ(lines[10], "{\"error\":\"\\\"id\\\" must hold one JSON value\"}");
}

// Amounts read exactly as strtold reads them, whether the text is short and plain (digits, a point,
// an exponent) or not; what strtold cannot read whole, or gives out of range, is refused. A bare
// number is read so only when it is written as JSON writes numbers; any other is refused with
// where it stands.
TEST_F(KestrynCalcTest, BatchReadsAmountsAsStrtoldDoes) {
    const std::string texts[] = {
        "0", "-0", "7", "+5", "5.", ".5", "0.1", "6.305", "1234567.89", "1e7", "1E+7", "1e+07", "1.5e0001", "1e00005",
        "9999999.999999999999", "9999999.9999999999999",            // 19 and 20 significant digits
        "1234567890123456789e-13", "12345678901234567890e-14", "100000000000000000000e-13",
        "0.000000000000000000000000001", "0.0000000000000000000000000001", "1e-27", "1e-28", "3e27", "3e28",
        "00000000000000000000000000012.5", "0.1000000000000000000000000000", "2.675", "0.30000000000000004",
        "10000000", "10000000.000000000000000000001", "10000000.0000001", "-0.5", "99.999", "99.99900000000000000001",
        "", ".", "-", "+", "e5", "5e", "5e+", "1.2.3", "1e5.5", "--5", "5-", "0x10", "1e99999", "1e-99999", " 5",
    };
    // What strtold makes of the text: a decimal read whole and finite is taken when in range.
    enum class Reading { Taken, OutOfRange, NotDecimal };
    auto expected = [](const std::string& text, long double largest, long double& value) {
        char* end = nullptr;
        errno = 0;
        value = std::strtold(text.c_str(), &end);
        const bool decimal = text.find_first_not_of("0123456789.+-eE") == std::string::npos &&
                             text.find_first_of("0123456789") != std::string::npos;
        if (!decimal || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) {
            return Reading::NotDecimal;
        }
        return value >= 0 && value <= largest ? Reading::Taken : Reading::OutOfRange;
    };
    // Which texts a strict JSON reader (Python's) takes as a bare number, asked once for all.
    std::string lines;
    for (const std::string& text : texts) lines += text + "\n";
    const std::vector<std::string> strict = Lines(
        Shell("python3 -c 'import json, sys\n"
              "for line in sys.stdin.read().split(\"\\n\")[:-1]:\n"
              "    try: print(int(isinstance(json.loads(line), (int, float))))\n"
              "    except ValueError: print(0)'",
              lines)
            .Out);
    ASSERT_EQ(strict.size(), std::size(texts));
    auto isJsonNumber = [&](const std::string& text) {
        return strict[size_t(std::find(std::begin(texts), std::end(texts), text) - std::begin(texts))] == "1";
    };
    // The principal as an answer's field, which holds what the record holds, amounts finer than a
    // cent too (the option takes whole cents only); the messages name the option.
    struct Field {
        const char *Key, *Option, *Member;
        long double Largest;
    };
    for (const Field& field : {Field{"LoanPrincipal", "principal", "LoanPrincipal", 10000000.0L},
                               Field{"apr", "apr", "AnnualRate", 99.999L}}) {
        std::string input;
        for (const std::string& text : texts) {
            const std::string rest = std::string(field.Option) == "apr" ? ",\"principal\":1000" : ",\"apr\":12";
            input += "{\"solve\":\"payment\",\"years\":1" + rest + ",\"" + field.Key + "\":\"" + text + "\"}\n";
            // As a number too, where the text is one the line can hold bare.
            if (!text.empty() && text.find_first_not_of("0123456789.+-eE") == std::string::npos) {
                input += "{\"solve\":\"payment\",\"years\":1" + rest + ",\"" + field.Key + "\":" + text + "}\n";
            }
        }
        const std::vector<std::string> lines = Lines(Calc("--batch", input).Out);
        size_t at = 0;
        for (const std::string& text : texts) {
            const int forms = !text.empty() && text.find_first_not_of("0123456789.+-eE") == std::string::npos ? 2 : 1;
            for (int form = 0; form < forms; ++form, ++at) {
                ASSERT_LT(at, lines.size());
                long double value = 0;
                const Reading reading = expected(text, field.Largest, value);
                if (form == 1 && !isJsonNumber(text)) {
                    EXPECT_EQ(lines[at].rfind("{\"error\":\"character ", 0), 0u) << text << ": " << lines[at];
                    EXPECT_NE(lines[at].find("\\\"" + text + "\\\" is not a JSON number: "), std::string::npos)
                        << text << ": " << lines[at];
                } else if (reading == Reading::Taken) {
                    EXPECT_EQ(Stored(Member(lines[at], field.Member)), kestryn::calc::ToReal6(value))
                        << field.Option << " " << text << ": " << lines[at].substr(0, 200);
                    EXPECT_EQ(Member(lines[at], "error"), "") << text;
                } else if (reading == Reading::OutOfRange) {
                    EXPECT_NE(lines[at].find("\"--" + std::string(field.Option) + " must lie between 0 and "),
                              std::string::npos)
                        << text << ": " << lines[at];
                } else {
                    EXPECT_EQ(lines[at], "{\"error\":\"--" + std::string(field.Option) + " needs a decimal number, not \\\"" +
                                             text + "\\\"\"}")
                        << text;
                }
            }
        }
        EXPECT_EQ(at, lines.size());
    }
}

// What JSON forbids is refused with a plain reason, and where it stands when it is a number: signs,
// zeros and points numbers do not have, escapes of half a character pair, bytes that are not UTF-8.
// Every answer line, refused or not, is JSON a strict reader takes.
TEST_F(KestrynCalcTest, BatchRefusesWhatJsonForbids) {
    struct Case {
        std::string Line, Error;  // the error's text; empty when the line is answered
    } cases[] = {
        {R"({"solve":"payment","principal":+1000,"apr":12})",
         R"(character 32: \"+1000\" is not a JSON number: it has a plus sign)"},
        {R"({"solve":"payment","principal":010000,"apr":12})",
         R"(character 32: \"010000\" is not a JSON number: it has a leading zero)"},
        {R"({"solve":"payment","principal":10000.,"apr":12})",
         R"(character 32: \"10000.\" is not a JSON number: a digit must follow its point)"},
        {R"({"solve":"payment","principal":.5e4,"apr":12})",
         R"(character 32: \".5e4\" is not a JSON number: a digit must stand before its point)"},
        {R"({"solve":"payment","apr":12,"principal":1e4-1})",
         R"(character 41: \"1e4-1\" is not a JSON number: it is not digits with a point, digits and an exponent as JSON writes them)"},
        {R"({"solve":"payment","principal":1000,"apr":12,"company":"A\ud800B"})", "bad escape in a string (character 58)"},
        {R"({"solve":"payment","principal":1000,"apr":12,"company":"\udc00"})", "bad escape in a string (character 57)"},
        {R"({"solve":"payment","principal":1000,"apr":12,"company":"\ud800\u0041"})", "bad escape in a string (character 57)"},
        {R"({"id":"\ud800","solve":"payment","principal":1000})", R"(\"id\" must hold one JSON value)"},
        {"{\"solve\":\"payment\",\"principal\":1000,\"company\":\"\xC0\xAF\"}", "the text is not UTF-8"},
        {"{\"solve\":\"payment\",\"principal\":1000,\"company\":\"\xED\xA0\x80\"}", "the text is not UTF-8"},
        {"{\"solve\":\"payment\",\"principal\":1000,\"company\":\"\xF4\x90\x80\x80\"}", "the text is not UTF-8"},
        // What JSON allows is taken.
        {R"({"solve":"payment","principal":1e4,"apr":-0,"payments":12})", ""},
        {R"({"solve":"payment","principal":10000,"apr":1.2E+1,"payments":12})", ""},
        {R"({"id":"\ud83d\ude00 \u20ac","solve":"payment","principal":10000,"apr":12,"payments":12})", ""},
    };
    std::string input;
    for (const Case& c : cases) input += c.Line + "\n";
    const CalcRun run = Calc("--batch", input);
    const std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), std::size(cases)) << run.Out;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (cases[i].Error.empty()) {
            EXPECT_EQ(Member(lines[i], "error"), "") << cases[i].Line << ": " << lines[i];
            EXPECT_NE(Member(lines[i], "Payment"), "") << lines[i];
        } else {
            EXPECT_EQ(lines[i], "{\"error\":\"" + cases[i].Error + "\"}") << cases[i].Line;
        }
    }
    EXPECT_EQ(lines.back().rfind(R"({"id":"\ud83d\ude00 \u20ac",)", 0), 0u) << lines.back();
    // A strict reader (jq) takes every answer line back.
    const CalcRun strict = Shell("jq -c . | wc -l", run.Out);
    EXPECT_EQ(strict.Status, 0) << strict.Err;
    EXPECT_EQ(strict.Out, std::to_string(std::size(cases)) + "\n") << strict.Err;
}

// Keys and strings with escapes or characters beyond ASCII mean what the same text written plainly
// means, however many members the line has.
TEST_F(KestrynCalcTest, BatchReadsEscapedMembersAsPlainOnes) {
    const std::string escaped =
        "{\"s\\u006flve\":\"payment\",\"pr\\u0069ncipal\":\"12\\u0030000\",\"apr\":\"6\\u002e5\",\"years\":\"\\u0031\\u0035\","
        "\"LoanCompany\":\"Caf\\u00e9 \\u00e0 la cr\u00e8me, far longer than a short string\",\"Borrower\":\"\u00c9mile\","
        "\"Comment\":\"a\\/b \\\"q\\\" \\\\\",\"c\\u0075rrency\":\"\\u00a3\",\"id\":\"\\u00e9-7\",\"d\\u0075e\":\"st\\u0061rt\"}\n";
    const std::string plain =
        "{\"solve\":\"payment\",\"principal\":\"120000\",\"apr\":\"6.5\",\"years\":\"15\","
        "\"LoanCompany\":\"Caf\u00e9 \u00e0 la cr\u00e8me, far longer than a short string\",\"Borrower\":\"\u00c9mile\","
        "\"Comment\":\"a/b \\\"q\\\" \\\\\",\"currency\":\"\u00a3\",\"id\":\"\\u00e9-7\",\"due\":\"start\"}\n";
    const std::vector<std::string> lines = Lines(Calc("--batch", escaped + plain).Out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(lines[0].rfind("{\"id\":\"\\u00e9-7\",\"ComputedField\":11,", 0), 0u) << lines[0];
    EXPECT_EQ(Member(lines[0], "Borrower"), "\"\u00c9mile\"") << lines[0];
    EXPECT_EQ(Member(lines[0], "CurrencySymbol"), "\"\u00a3\"") << lines[0];
    EXPECT_NE(lines[0].find("\"LoanCompany\":\"Caf\u00e9 \u00e0 la cr\u00e8me, far longer than a short string\""),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("\"Comment\":\"a/b \\\"q\\\" \\\\\""), std::string::npos) << lines[0];
    EXPECT_EQ(Member(lines[0], "Due"), "\"start\"") << lines[0];
}

// Counts and dates: plain digits and the forms strtol and sscanf also take.
TEST_F(KestrynCalcTest, BatchReadsCountsAndDates) {
    struct Case {
        const char *Key, *Text, *Member, *Expected;  // the member's literal, or the error's JSON text
    } cases[] = {
        {"payments", "12", "PaymentCount", "12"},
        {"payments", "007", "PaymentCount", "7"},
        {"payments", "32767", "PaymentCount", "32767"},
        {"payments", "000000000000024", "PaymentCount", "24"},
        {"payments", "+36", "PaymentCount", "36"},
        {"payments", "32768", "error", "\"--payments needs a whole number from 1 to 32767\""},
        {"payments", "0", "error", "\"--payments needs a whole number from 1 to 32767\""},
        {"payments", "1e1", "error", "\"--payments needs a whole number from 1 to 32767\""},
        {"payments", "", "error", "\"--payments needs a whole number from 1 to 32767\""},
        {"payments", "99999999999999999999", "error", "\"--payments needs a whole number from 1 to 32767\""},
        {"first-payment", "2027-03-01", "FirstPaymentDay", "1"},
        {"first-payment", "2024-02-29", "FirstPaymentMonth", "2"},
        {"first-payment", "2026-02-29", "error", "\"--first-payment needs a date YYYY-MM-DD, not \\\"2026-02-29\\\"\""},
        {"first-payment", "2026-13-01", "error", "\"--first-payment needs a date YYYY-MM-DD, not \\\"2026-13-01\\\"\""},
        {"first-payment", "0000-01-01", "error", "\"--first-payment needs a date YYYY-MM-DD, not \\\"0000-01-01\\\"\""},
        {"first-payment", "2026-1-011", "error", "\"--first-payment needs a date YYYY-MM-DD, not \\\"2026-1-011\\\"\""},
        {"first-payment", "2026/01/01", "error", "\"--first-payment needs a date YYYY-MM-DD, not \\\"2026/01/01\\\"\""},
        {"first-payment", "+026-01-01", "FirstPaymentYear", "26"},
    };
    std::string input;
    for (const Case& c : cases) {
        input += "{\"solve\":\"payment\",\"principal\":1000,\"apr\":12,\"" + std::string(c.Key) + "\":\"" + c.Text + "\"}\n";
    }
    const std::vector<std::string> lines = Lines(Calc("--batch", input).Out);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string what = std::string(cases[i].Key) + " " + cases[i].Text + ": " + lines[i].substr(0, 200);
        if (std::string(cases[i].Member) == "error") {
            // An error is compared as the whole line, which also shows that nothing else was
            // answered. For the other cases one member is enough.
            EXPECT_EQ(lines[i], "{\"error\":" + std::string(cases[i].Expected) + "}") << what;
        } else {
            EXPECT_EQ(Member(lines[i], cases[i].Member), cases[i].Expected) << what;
        }
    }
}

// An answer, with its computed field changed, goes back as a request and solves the other field.
TEST_F(KestrynCalcTest, BatchTakesItsAnswersBackAsRequests) {
    const std::string answer =
        Lines(Calc("--batch", "{\"solve\":\"payment\",\"principal\":200000,\"apr\":6.5,\"years\":30,"
                              "\"loan-date\":\"2027-02-01\",\"first-payment\":\"2027-03-01\",\"currency\":\"EU\","
                              "\"costs\":1500}\n").Out)[0];
    ASSERT_EQ(Member(answer, "Payment"), "1273.62") << answer;
    auto with = [&answer](const std::string& key, const std::string& value) {
        std::string line = answer;
        size_t at = line.find("\"" + key + "\":") + key.size() + 3;
        line.replace(at, line.find_first_of(",}", at) - at, value);
        return line;
    };
    const std::string company = with("LoanCompany", "\"Home \\\"& Co\\\"\"");
    std::string input = with("ComputedField", "8") + "\n" + with("ComputedField", "4") + "\n" +
                        with("ComputedField", "9") + "\n" + company + "\n";
    // Keys the answer computes are ignored whatever they hold; unknown keys are still refused.
    input += "{\"solve\":\"payment\",\"principal\":1000,\"payments\":2,\"AprWithCosts\":null,"
             "\"Comparison\":{\"This\":{}},\"NoSolution\":1,\"HintText\":\"x\",\"AmountFinanced\":5}\n"
             "{\"ComputedField\":11,\"LoanPrincipal\":1000,\"Colour\":1}\n"
             "{\"ComputedField\":12,\"LoanPrincipal\":1000}\n"
             "{\"ComputedField\":11,\"FirstPaymentYear\":2027}\n";
    // The payment conventions and the loan date go back too.
    const std::string advance =
        Lines(Calc("--batch", "{\"solve\":\"payment\",\"principal\":10000,\"apr\":12,\"payments\":12,\"due\":\"start\","
                              "\"compounding\":1,\"loan-date\":\"2027-01-10\",\"first-payment\":\"2027-02-01\"}\n").Out)[0];
    const std::string payment = Member(advance, "Payment");
    std::string rate = advance;
    rate.replace(rate.find("\"ComputedField\":11"), 18, "\"ComputedField\":8");
    input += rate + "\n";
    CalcRun run = Calc("--batch", input);
    std::vector<std::string> lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 9u) << run.Out;
    // As the same loan asked for with options.
    const std::string direct =
        Lines(Calc("--batch", "{\"solve\":\"apr\",\"principal\":10000,\"payment\":" + payment +
                              ",\"payments\":12,\"due\":\"start\",\"compounding\":1,\"loan-date\":\"2027-01-10\","
                              "\"first-payment\":\"2027-02-01\"}\n").Out)[0];
    EXPECT_EQ(Member(lines[8], "AnnualRate"), Member(direct, "AnnualRate")) << lines[8];
    EXPECT_EQ(Member(lines[8], "OddPeriod"), Member(advance, "OddPeriod")) << lines[8];
    EXPECT_EQ(Member(lines[8], "Payment"), payment) << lines[8];
    EXPECT_EQ(Member(lines[8], "Due"), "\"start\"") << lines[8];
    EXPECT_EQ(Member(lines[8], "CompoundingPerYear"), "1") << lines[8];
    EXPECT_EQ(Member(lines[8], "LoanYear") + Member(lines[8], "LoanMonth") + Member(lines[8], "LoanDay"), "2027110")
        << lines[8];
    EXPECT_EQ(Member(lines[0], "ComputedField"), "8");
    EXPECT_EQ(Member(lines[0], "AnnualRate"), "6.5") << lines[0];
    EXPECT_EQ(Member(lines[1], "ComputedField"), "4");
    EXPECT_EQ(Member(lines[1], "LoanPrincipal"), "200000.46") << lines[1];  // what the payment, to the cent, pays off
    EXPECT_EQ(Member(lines[2], "PaymentCount"), "360") << lines[2];
    for (const std::string& line : {lines[0], lines[1], lines[2]}) {
        EXPECT_EQ(Member(line, "AdditionalCosts"), "1500") << line;
        EXPECT_EQ(Member(line, "FirstPaymentYear"), "2027") << line;
        EXPECT_EQ(Member(line, "FirstPaymentMonth"), "3") << line;
        EXPECT_EQ(Member(line, "CurrencySymbol"), "\"EU\"") << line;
    }
    EXPECT_NE(lines[3].find("\"LoanCompany\":\"Home \\\"& Co\\\"\""), std::string::npos) << lines[3];
    EXPECT_EQ(Member(lines[4], "AmountFinanced"), "1000") << lines[4];
    EXPECT_EQ(Member(lines[4], "NoSolution"), "0") << lines[4];
    EXPECT_EQ(lines[5], "{\"error\":\"unknown option --Colour\"}");
    EXPECT_NE(lines[6].find("ComputedField\\\" takes the code an answer gives"), std::string::npos) << lines[6];
    EXPECT_NE(lines[7].find("go together"), std::string::npos) << lines[7];
}

// An answer sent back as a request is the same loan and gives the same answer, byte for byte: for
// every solve kind, the conventions, the extra plan, a solved extra (found or not), the loan's
// texts, the odd first period (and none, with a loan date still in the answer), a duration or
// rate with no solution, decimals the record keeps, a payment day of a month end, a comparison.
TEST_F(KestrynCalcTest, BatchAnswersSentBackGiveTheSameAnswers) {
    const std::string requests[] = {
        R"({"solve":"payment","principal":10000,"apr":12,"years":1,"first-payment":"2027-04-15"})",
        R"({"id":7,"solve":"payment","principal":10000,"apr":12,"years":1,"loan-date":"2027-01-10","first-payment":"2027-04-15"})",
        R"({"solve":"payment","principal":10000,"apr":12,"years":1,"loan-date":"2027-01-10","first-payment":"2027-04-15","odd-period":"capitalise","day-count":"30/360"})",
        R"({"solve":"apr","principal":10000,"payment":900,"payments":12,"due":"start","compounding":1,"loan-date":"2027-01-10"})",
        R"({"solve":"principal","payment":900,"apr":7,"payments":24,"compounding":4,"loan-date":"2027-01-31"})",
        R"({"solve":"payments","principal":20000,"apr":7,"payment":400,"loan-date":"2027-01-30"})",
        R"({"solve":"payments","principal":1000,"apr":5,"payment":1,"loan-date":"2027-02-01"})",
        R"({"solve":"apr","principal":1000,"payments":12,"payment":1,"loan-date":"2027-02-01"})",
        R"({"solve":"balance","principal":20000,"apr":7,"years":5,"balance-at":13,"loan-date":"2027-03-05","per-year":24,"extra":50,"extra-from":3,"extra-to":40})",
        R"({"solve":"payment","principal":200000,"apr":6.5,"years":30,"extra":200,"lump":"5000@12","lump":"100.50@24","loan-date":"2027-02-01","currency":"EU","costs":1500,"points":1.5})",
        R"({"solve":"extra","principal":200000,"apr":6.5,"years":30,"target-payments":240,"loan-date":"2027-02-01"})",
        R"({"solve":"extra","principal":200000,"apr":6.5,"years":30,"target-payments":2,"loan-date":"2027-02-01","lump":"100@3"})",
        R"({"solve":"extra","principal":200000,"apr":6.5,"years":30,"target-payments":400,"loan-date":"2027-02-01"})",
        R"({"solve":"payment","principal":200000,"apr":6.5,"years":30,"lump":"5000@12","deferred":20000,"first-payment":"2027-03-01"})",
        R"({"solve":"deferred","principal":20000,"apr":6,"years":5,"payment":300,"loan-date":"2027-02-01"})",
        R"({"solve":"payment","principal":1000,"apr":5,"per-year":52,"payments":79,"loan-date":"2027-02-01","extra-from":5})",
        R"({"solve":"payment","principal":1000,"apr":5,"per-year":24,"payments":30,"first-payment":"2027-02-28","LoanCompany":"Home & Co","Borrower":"A. N. Other","Comment":"x"})",
    };
    std::string input;
    for (const std::string& request : requests) input += request + "\n";
    // A comparison with a loan file, refinanced after payment 8.
    ASSERT_EQ(Calc("--solve payment --principal 180000 --apr 4.5 --years 30 --loan-date 2027-02-01 --save " +
                   PathOf("Q.KLD")).Status, 0);
    input += R"({"solve":"payment","principal":200000,"apr":6.5,"years":30,"loan-date":"2027-02-01","compare":")" +
             PathOf("Q.KLD") + R"(","refinance-at":8})" + "\n";
    const CalcRun first = Calc("--batch", input);
    const std::vector<std::string> answers = Lines(first.Out);
    ASSERT_EQ(answers.size(), std::size(requests) + 1) << first.Out;
    const CalcRun again = Calc("--batch", first.Out);
    const std::vector<std::string> second = Lines(again.Out);
    ASSERT_EQ(second.size(), answers.size()) << again.Out;
    for (size_t i = 0; i < answers.size(); ++i) {
        const std::string request = i < std::size(requests) ? requests[i] : "the comparison";
        EXPECT_EQ(Member(answers[i], "error"), "") << request << "\n" << answers[i];
        EXPECT_EQ(second[i], answers[i]) << request;
    }
    // The answer to a loan without a loan date of its own has no odd first period, and so its
    // answer sent back; the plan and the target of a solved extra go back with the answers.
    EXPECT_EQ(Member(second[0], "OddPeriod"), "") << second[0];
    EXPECT_EQ(Member(second[9], "LumpSums"), "\"5000.00@12 100.50@24\"") << second[9];
    EXPECT_EQ(Member(second[10], "TargetPayments"), "240") << second[10];
    EXPECT_EQ(Member(second[12], "TargetPayments"), "400") << second[12];
    EXPECT_NE(Member(second[12], "ExtraProblem"), "") << second[12];
    // The payment day (the 30th, from the loan date) goes with its first payment on 28 February;
    // with another first payment typed in, that date's day counts.
    EXPECT_EQ(Member(answers[5], "PaymentDay"), "30") << answers[5];
    std::string moved = answers[5];
    const std::string day = "\"FirstPaymentDay\":28";
    moved.replace(moved.find(day), day.size(), "\"FirstPaymentDay\":27");
    EXPECT_EQ(Member(Calc("--batch", moved + "\n").Out, "PaymentDay"), "27");
}

}  // namespace

namespace {

// A run of requests where slow and quick lines alternate, with blank, bad and too long lines among
// them, and a last line without its line end.
std::string MixedRequests(int count) {
    // Each group of six requests mixes a rate search over 360 payments with quicker solves, so
    // workers finish at different times and a mistake in the order shows. In case 3 the remainder
    // by 4 alternates between blank lines (i = 3, 15) and an unknown option (i = 9, 21). The 70000
    // spaces come once in 150, at i = 5, 155 and so on. The ids rise with i, which helps to find
    // the place where two outputs part.
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string id = "\"id\":" + std::to_string(i) + ",";
        switch (i % 6) {
            case 0: text += "{" + id + "\"solve\":\"apr\",\"principal\":" + std::to_string(1000 + i) + ",\"payments\":360,\"payment\":9}\n"; break;
            case 1: text += "{" + id + "\"solve\":\"payment\",\"principal\":" + std::to_string(500 + i) + ",\"apr\":7,\"years\":2}\n"; break;
            case 2: text += "{" + id + "\"solve\":\"deferred\",\"principal\":10000,\"apr\":9,\"payments\":24,\"payment\":" + std::to_string(400 + i % 97) + "}\n"; break;
            case 3: text += i % 4 == 3 ? "\n   \n" : "{" + id + "\"solve\":\"payments\",\"bogus\":1}\n"; break;
            case 4: text += "{" + id + "\"solve\":\"balance\",\"principal\":8000,\"apr\":5,\"years\":3,\"balance-at\":" + std::to_string(1 + i % 36) + "}\n"; break;
            default: text += i % 50 == 5 ? std::string(70000, ' ') + "\n" : "{" + id + "\"solve\":\"principal\",\"payment\":300,\"apr\":4,\"payments\":48}\n";
        }
    }
    return text + "{\"id\":\"last\",\"solve\":\"payment\",\"principal\":100,\"apr\":1,\"payments\":2}";
}

}  // namespace

TEST_F(KestrynCalcTest, BatchJobsAnswerInTheOrderOfTheLines) {
    const std::string input = MixedRequests(1200);
    // The output of a single process is the reference. The other runs have to give the same bytes,
    // so the order, the error answers and the treatment of blank lines are all compared at once.
    const CalcRun one = Calc("--batch", input);
    ASSERT_EQ(one.Status, 0) << one.Err;
    const std::vector<std::string> lines = Lines(one.Out);
    ASSERT_GT(lines.size(), 1000u);
    EXPECT_EQ(Member(lines.back(), "id"), "\"last\"");
    for (const char* jobs : {"--jobs 4", "--jobs=3", "--jobs 0", "--jobs 1"}) {
        const CalcRun run = Calc(std::string("--batch ") + jobs, input);
        EXPECT_EQ(run.Status, 0) << jobs << ": " << run.Err;
        // Compared inside EXPECT_TRUE, so a failure prints this short message instead of two
        // outputs of more than a thousand lines.
        EXPECT_TRUE(run.Out == one.Out) << jobs << ": the answers differ from one process's";
    }
    // The answers move on to a pipe, and to a file opened for appending, as they do to a file.
    const std::string calc = std::string(KESTRYN_BUILD_DIR) + "/kestryn-calc --batch --jobs 3";
    // The status of a shell pipeline is that of its last command, here cat, so for this run the
    // comparison of the answers carries the weight.
    const CalcRun piped = Shell("sh -c '" + calc + " | cat'", input);
    EXPECT_EQ(piped.Status, 0) << piped.Err;
    EXPECT_TRUE(piped.Out == one.Out) << "the answers through a pipe differ from one process's";
    const CalcRun appended = Shell("sh -c '" + calc + " >>" + PathOf("appended") + " && cat " + PathOf("appended") + "'", input);
    EXPECT_EQ(appended.Status, 0) << appended.Err;
    EXPECT_TRUE(appended.Out == one.Out) << "the answers appended to a file differ from one process's";
}

// Each request is sent after the answer to the one before has been read. With workers, a single
// waiting line therefore has to be handed out and its answer passed on at once; waiting for more
// lines to fill a block would stall both sides until the deadline of NextLine.
TEST_F(KestrynCalcTest, BatchJobsAnswerWhileTheInputIsOpen) {
    CoProcess calc("--batch --jobs 3");
    for (int i = 0; i < 5; ++i) {
        calc.Send("{\"id\":" + std::to_string(i) + ",\"solve\":\"payment\",\"principal\":10000,\"apr\":12,\"payments\":12}\n");
        const std::string answer = calc.NextLine();
        EXPECT_EQ(Member(answer, "id"), std::to_string(i)) << answer;
        EXPECT_EQ(Member(answer, "Payment"), "888.49") << answer;
    }
    EXPECT_EQ(calc.Finish(), 0);
}

// Answers sent to a full disk are an error with the reason, never a success: a few lines (written
// at the end) and many (written while the input is read), with one process and with workers.
TEST_F(KestrynCalcTest, BatchOutputThatCannotBeWrittenIsAnError) {
    const std::string few = MixedRequests(3) + "\n", many = MixedRequests(1200) + "\n";
    for (const char* jobs : {"", " --jobs 3"}) {
        for (const std::string* input : {&few, &many}) {
            const std::string command = std::string(KESTRYN_BUILD_DIR) + "/kestryn-calc --batch" + jobs;
            // Writes to /dev/full fail with "No space left on device". The redirection stands
            // inside the inner shell's command, so it applies to the program's own output, while
            // its messages still arrive in Err.
            const CalcRun run = Shell("sh -c '" + command + " >/dev/full'", *input);
            EXPECT_EQ(run.Status, 2) << command << " on " << input->size() << " bytes";
            EXPECT_NE(run.Err.find("kestryn-calc: the output could not be written: No space left on device"),
                      std::string::npos)
                << command << ": " << run.Err;
        }
    }
}

// A worker that ends before it has answered (killed here once the workers are up, before any
// input) stops the run with the reason and status 2: no hang, no silent end.
TEST_F(KestrynCalcTest, BatchJobsReportAWorkerThatEnds) {
    // Opening the pipe on descriptor 3 lets the program start and keeps its input open while the
    // loop waits, up to 500 × 0.02 = 10 seconds, for both workers to appear. One is then killed
    // before the requests are sent through that descriptor. The semicolon before wait matters: cat
    // may fail because the program has already gone, and the status and messages still have to be
    // printed.
    const std::string script =
        "mkfifo in && { " + std::string(KESTRYN_BUILD_DIR) +
        "/kestryn-calc --batch --jobs 2 <in 2>err & } && exec 3>in && calc=$! && "
        "for try in $(seq 500); do [ $(pgrep -c -P $calc) -eq 2 ] && break; sleep 0.02; done && "
        "kill $(pgrep -P $calc | head -n 1) && cat >&3 && exec 3>&- ; wait $calc; echo status $?; cat err";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the shell reads it.
    std::ofstream(Dir / "ends.sh") << "cd " << Dir.Path.string() << " && " << script << "\n";
    const CalcRun run = Shell("sh " + PathOf("ends.sh"), MixedRequests(1200) + "\n");
    EXPECT_NE(run.Out.find("status 2\nkestryn-calc: a worker ended before it answered every line"), std::string::npos)
        << run.Out << run.Err;
}

// Input that cannot be read (a folder, a closed standard input) is an error with the reason, not
// the end of the requests.
TEST_F(KestrynCalcTest, BatchInputThatCannotBeReadIsAnError) {
    struct Case {
        const char* Input;
        const char* Problem;
    } cases[] = {
        {"<.", "kestryn-calc: the input could not be read: Is a directory\n"},
        {"<&-", "kestryn-calc: the input could not be read: Bad file descriptor\n"},
    };
    for (const char* jobs : {"", " --jobs 3"}) {
        for (const Case& c : cases) {
            const std::string command = std::string(KESTRYN_BUILD_DIR) + "/kestryn-calc --batch" + jobs;
            // Without a preloaded library (faketime, in the date runs), which could take the closed
            // descriptor 0 for a file of its own before the program starts.
            const CalcRun run = Shell("cd " + Dir.Path.string() + " && sh -c 'LD_PRELOAD= exec " + command + " " +
                                      c.Input + "'");
            EXPECT_EQ(run.Status, 2) << command << " " << c.Input;
            EXPECT_EQ(run.Err, c.Problem) << command << " " << c.Input;
            EXPECT_EQ(run.Out, "") << command << " " << c.Input;
        }
    }
}

namespace {

// The worker processes of a process, by their ids.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    for (pid_t child = 0; list >> child;) children.push_back(child);
    return children;
}

// Where the kernel holds a process that waits ("0" when the kernel does not say).
std::string WaitChannel(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/wchan");
    std::string channel;
    std::getline(in, channel);
    return channel;
}

// True while the process waits for room in a pipe ("pipe_write", "anon_pipe_write", ...).
bool WaitsToWriteAPipe(pid_t pid) { return WaitChannel(pid).find("pipe_write") != std::string::npos; }

}  // namespace

// A worker killed while it writes its answers: the lines already written are all whole answers,
// none cut, and the run ends with the reason. The input (all of it sent to the workers, so that
// nothing more goes to the one killed) has more answers than the pipes hold; they are not read
// until both workers wait with a full pipe, part of a frame written. Then one is killed.
TEST_F(KestrynCalcTest, BatchJobsWriteNoAnswerCutByAWorkerThatDies) {
    const std::string request = "{\"solve\":\"payment\",\"principal\":1000,\"apr\":5,\"years\":3}\n";
    constexpr size_t Requests = 7000;
    std::string input;
    for (size_t i = 0; i < Requests; ++i) input += request;
    std::ofstream(Dir / "requests") << input;
    const std::string answer = Lines(Calc("--batch", request).Out).at(0);
    for (size_t killed : {0, 1}) {
        SCOPED_TRACE("worker " + std::to_string(killed) + " killed");
        CoProcess calc("--batch --jobs 2 <" + PathOf("requests") + " 2>" + PathOf("err"));
        std::vector<pid_t> workers;
        auto waiting = [&] {
            workers = ChildrenOf(calc.Id());
            return workers.size() == 2 && WaitsToWriteAPipe(workers[0]) && WaitsToWriteAPipe(workers[1]);
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!waiting() && std::chrono::steady_clock::now() < deadline) poll(nullptr, 0, 10);
        if (workers.size() == 2 && WaitChannel(workers[0]) == "0") GTEST_SKIP() << "the kernel shows no wait channels";
        ASSERT_TRUE(waiting()) << "the workers never waited with full pipes";
        ASSERT_EQ(kill(workers[killed], SIGKILL), 0);
        size_t count = 0;
        for (std::string line = calc.NextLine(); !line.empty(); line = calc.NextLine(), ++count) {
            ASSERT_EQ(line, answer) << "answer " << count;
        }
        EXPECT_EQ(calc.Unended(), "") << "after " << count << " whole answers";
        EXPECT_GT(count, 0u);
        EXPECT_LT(count, Requests);
        EXPECT_EQ(calc.Finish(), 2);
        EXPECT_EQ(ReadAll(Dir / "err"), "kestryn-calc: a worker ended before it answered every line\n");
    }
}

// Wrong use on the command line ends with status 2 and a message. Inside a batch the same option
// is a fault of one line, so it is answered there as an error.
TEST_F(KestrynCalcTest, JobsGoWithTheBatchOnly) {
    struct Case {
        const char* Arguments;
        const char* Problem;
    } cases[] = {
        {"--batch --jobs x", "--jobs needs a whole number from 0 to 32767"},
        {"--batch --jobs -1", "--jobs needs a whole number from 0 to 32767"},
        {"--solve payment --jobs 2", "--jobs goes with --batch"},
        {"--batch --jobs 2 --principal 5", "--batch takes its requests from standard input"},
    };
    for (const Case& c : cases) {
        const CalcRun run = Calc(c.Arguments);
        EXPECT_EQ(run.Status, 2) << c.Arguments;
        EXPECT_NE(run.Err.find(c.Problem), std::string::npos) << c.Arguments << ": " << run.Err;
    }
    EXPECT_EQ(Calc("--batch", "{\"solve\":\"payment\",\"jobs\":2}\n").Out,
              "{\"error\":\"\\\"jobs\\\" is not available in --batch\"}\n");
}

// The line filter under GNU parallel, as the manual page shows it: the input cut into blocks at
// line ends, one kestryn-calc per block, the answers kept in order (-k).
TEST_F(KestrynCalcTest, BatchRunsUnderGnuParallel) {
    const std::string input = MixedRequests(600) + "\n";
    const CalcRun one = Calc("--batch", input);
    // Each block goes to a process of its own, so the outputs can agree only if no answer depends
    // on lines in other blocks. Without -k the blocks would be printed in the order in which they
    // finish.
    const CalcRun parallel =
        Shell("parallel --pipe -k --block 8k -j 4 " + std::string(KESTRYN_BUILD_DIR) + "/kestryn-calc --batch", input);
    ASSERT_EQ(parallel.Status, 0) << parallel.Err;
    EXPECT_TRUE(parallel.Out == one.Out) << "the answers under parallel differ";
}
