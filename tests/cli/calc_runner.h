#pragma once
// Runs the built kestryn-calc as a user does, in a temporary folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/real6.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

struct CalcRun {
    int Status = -1;
    std::string Out, Err;
};

class KestrynCalcTest : public ::testing::Test {
protected:
    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs kestryn-calc with the arguments (shell words) and, when given, this standard input.
    CalcRun Calc(const std::string& arguments, const std::string& input = "") const {
        return Shell(std::string(KESTRYN_BUILD_DIR) + "/kestryn-calc " + arguments, input);
    }
    // Runs a shell command with this standard input.
    CalcRun Shell(const std::string& line, const std::string& input = "") const {
        fs::path in = Dir / "stdin", out = Dir / "stdout", err = Dir / "stderr";
        std::ofstream(in, std::ios::binary) << input;
        std::string command = line + " <" + in.string() + " >" + out.string() + " 2>" + err.string();
        CalcRun run;
        int raw = std::system(command.c_str());
        run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.Out = ReadAll(out);
        run.Err = ReadAll(err);
        return run;
    }
    // The lines of a text, without their ends (LF, or CR LF as in CSV).
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.ends_with('\r')) line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    // The literal of a member of a flat JSON object ("" when it is missing).
    static std::string Member(const std::string& json, const std::string& key) {
        std::string marker = "\"" + key + "\":";
        size_t at = json.find(marker);
        if (at == std::string::npos) return "";
        at += marker.size();
        size_t end = json[at] == '"' ? json.find('"', at + 1) + 1 : json.find_first_of(",}", at);
        return json.substr(at, end - at);
    }
    static kestryn::calc::Real6 Stored(const std::string& literal) {
        return kestryn::calc::ToReal6(std::strtold(literal.c_str(), nullptr));
    }
    std::string PathOf(const char* name) const { return (Dir / name).string(); }

    kestryn::testsupport::TempDir Dir;
};
