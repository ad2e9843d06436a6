#include "cli/batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/calc_output.h"
#include "cli/calc_request.h"
#include "cli/json_text.h"
#include "cli/record_keys.h"
#include "cli/run_request.h"
#include "platform/retrying_io.h"

namespace kestryn::cli {

namespace {

constexpr size_t ReadSize = 65536;
// Answers are written in pieces of about this size while more input is at hand.
constexpr size_t WriteSize = 32768;

// The answers not yet written, in one buffer whose room is kept from line to line. After a write
// has failed nothing more can be delivered, so the run stops with the reason.
struct AnswerWriter {
    int Fd;
    std::string Text;
    int Error = 0;  // errno of the write that failed
    explicit AnswerWriter(int fd) : Fd(fd) { Text.reserve(2 * WriteSize); }
    void Flush() {
        if (Error == 0 && !WriteAll(Fd, Text)) Error = errno;
        Text.clear();
    }
};

// Lines of the input, read in large pieces. Before it waits for more input it writes every answer
// held, so that a caller who sends one line and waits gets its answer.
struct LineReader {
    int Fd;
    std::vector<char> Buffer = std::vector<char>(ReadSize);
    size_t Start = 0, End = 0;
    bool Ended = false;
    int Error = 0;  // errno of the read that failed, which ends the input too

    // The next line without its line end; false at the end of the input. A line longer than
    // LongestBatchLine is read to its end but kept empty, with tooLong set.
    bool Next(std::string& line, bool& tooLong, AnswerWriter& answers) {
        line.clear();
        tooLong = false;
        bool any = false;
        for (;;) {
            const char* from = Buffer.data() + Start;
            const char* newline = static_cast<const char*>(std::memchr(from, '\n', End - Start));
            const size_t length = newline ? size_t(newline - from) : End - Start;
            any = any || newline || length > 0;
            if (!tooLong && length > LongestBatchLine - line.size()) {
                tooLong = true;
                line.clear();
            } else if (!tooLong) {
                line.append(from, length);
            }
            Start += length;
            if (newline) {
                ++Start;
                return true;
            }
            if (Ended) return any;
            answers.Flush();
            if (answers.Error != 0) return false;
            Fill();
        }
    }
    void Fill() {
        Start = End = 0;
        const ssize_t n = platform::ReadRetrying(Fd, Buffer.data(), Buffer.size());
        if (n < 0) Error = errno;
        if (n <= 0) {
            Ended = true;
        } else {
            End = size_t(n);
        }
    }
};

// The "id" of a line, as its JSON text; "" when it has none.
std::string_view IdOf(const std::vector<JsonMember>& members) {
    std::string_view id;
    for (const JsonMember& member : members) {
        if (member.Key == "id") id = member.Value;
    }
    return id;
}

// "" when the members make a request, else what is wrong with them.
std::string RequestOf(const std::vector<JsonMember>& members, CalcRequest& request) {
    // Options take strings and numbers; the other JSON values only go with keys that are ignored.
    for (const JsonMember& member : members) {
        if (member.Kind == JsonKind::Other && member.Key != "id" && !IsAnswerOnlyKey(member.Key) &&
            !TakesJsonValue(member.Key) && !FieldTakesJsonValue(member.Key)) {
            return "a value must be a string or a number";
        }
    }
    std::string problem;
    RecordKeys keys;
    for (const JsonMember& member : members) {
        if (member.Key == "id") continue;
        KeyUse use = SetRecordKey(request, keys, member.Key, member.Value, problem);
        if (use == KeyUse::Unknown) problem = SetOption(request, member.Key, member.Value, OptionSource::BatchLine);
        if (!problem.empty()) return problem;
    }
    problem = FinishRecordKeys(request, keys);
    return problem.empty() ? CheckRequest(request) : problem;
}

void AnswerLine(std::string_view line, const calc::CalendarDate& today, std::vector<JsonMember>& members,
                std::string& out) {
    std::string problem;
    if (!ParseFlatObject(line, members, problem)) return ErrorJson(problem, IdOf(members), out);
    CalcRequest request;
    problem = RequestOf(members, request);
    if (!problem.empty()) return ErrorJson(problem, IdOf(members), out);
    CalcResult result;
    problem = RunRequest(request, today, result);
    if (problem.empty()) {
        ResultJson(result, IdOf(members), out);
    } else {
        ErrorJson(problem, IdOf(members), out);
    }
}

}  // namespace

bool WriteAll(int fd, std::string_view text) { return platform::WriteFully(fd, text.data(), text.size()); }

std::string OutputProblem(int error) {
    return std::string("the output could not be written: ") + std::strerror(error);
}

std::string InputProblem(int error) {
    return std::string("the input could not be read: ") + std::strerror(error);
}

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

void LineAnswerer::Answer(std::string_view line, bool tooLong, std::string& answers) {
    if (!tooLong && IsBlankLine(line)) return;
    if (tooLong) {
        ErrorJson(LineTooLongProblem, {}, answers);
    } else {
        AnswerLine(line, Today, Members, answers);
    }
    answers += '\n';
}

std::string RunBatch(int in, int out, const calc::CalendarDate& today) {
    LineReader reader{in};
    AnswerWriter answers(out);
    LineAnswerer answerer{today, {}};
    std::string line;
    bool tooLong = false;
    while (reader.Next(line, tooLong, answers)) {
        answerer.Answer(line, tooLong, answers.Text);
        if (answers.Text.size() >= WriteSize) answers.Flush();
        if (answers.Error != 0) break;
    }
    answers.Flush();
    if (answers.Error != 0) return OutputProblem(answers.Error);
    return reader.Error == 0 ? "" : InputProblem(reader.Error);
}

}  // namespace kestryn::cli
