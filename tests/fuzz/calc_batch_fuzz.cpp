// kestryn-calc --batch on any input: one answer line for each request line, in order, and each a
// JSON object. Inputs that name a loan file are skipped (found with the batch's own parser): a
// fuzzer must not read or write files it is told to.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/json_text.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

constexpr size_t LongestLine = 65536;

std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

bool NamesAFile(std::string_view line) {
    std::vector<kestryn::cli::JsonMember> members;
    std::string error;
    if (line.size() > LongestLine || !kestryn::cli::ParseFlatObject(line, members, error)) return false;
    for (const auto& m : members) {
        if (m.Key == "load" || m.Key == "save" || m.Key == "compare") return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kestryn::fuzz::QuietEngine engine;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines = LinesOf(text);
    size_t requests = 0;
    for (std::string_view line : lines) {
        if (NamesAFile(line)) return 0;
        if (line.size() > LongestLine || !IsBlank(line)) ++requests;
    }
    // The batch reads and writes file descriptors: memory files stand in for the pipes.
    const int in = memfd_create("batch-in", 0), out = memfd_create("batch-out", 0);
    if (in < 0 || out < 0 || write(in, data, size) != ssize_t(size) || lseek(in, 0, SEEK_SET) != 0) std::abort();
    kestryn::cli::RunBatch(in, out, engine.Today);
    const off_t answerSize = lseek(out, 0, SEEK_END);
    std::string answer(size_t(answerSize), '\0');
    if (answerSize < 0 || pread(out, answer.data(), answer.size(), 0) != answerSize) std::abort();
    close(in);
    close(out);
    std::vector<std::string_view> answers = LinesOf(answer);
    if (answers.size() != requests || (!answer.empty() && answer.back() != '\n')) std::abort();
    for (std::string_view line : answers) kestryn::fuzz::CheckJsonObject(std::string(line));
    return 0;
}
