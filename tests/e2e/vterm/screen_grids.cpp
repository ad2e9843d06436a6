// Runs the real kestryn in the libvterm harness, types a loan, and writes the cells of three
// screens (the main form, the amortization schedule, its chart) as JSON grids: for each row, a
// list of [character, PC attribute]. scripts/make-pictures.sh renders them as the README's
// pictures, so they show what the program really draws.
//   screen_grids OUTPUT_DIR   (the programs are taken from KESTRYN_BUILD_DIR)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "harness.h"
#include "tests/support/temp_dir.h"

using namespace kestryn::e2e;
namespace fs = std::filesystem;

namespace {

constexpr int WaitMs = 10000;

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool WriteGrid(Session& s, const fs::path& file) {
    std::ofstream out(file);
    out << "{\"cols\":" << s.Cols << ",\"rows\":" << s.Rows << ",\"cells\":[\n";
    for (int row = 1; row <= s.Rows; ++row) {
        out << " [";
        for (int col = 1; col <= s.Cols; ++col) {
            CellLook look = LookAt(s, col, row);
            int attr = look.PcAttr < 0 ? 0x07 : look.PcAttr;
            out << (col > 1 ? "," : "") << "[" << JsonString(look.Text.empty() ? " " : look.Text) << "," << attr << "]";
        }
        out << "]" << (row < s.Rows ? "," : "") << "\n";
    }
    out << "]}\n";
    return bool(out);
}

bool Fail(Session& s, const char* what) {
    std::fprintf(stderr, "screen_grids: %s\n%s\n", what, ScreenText(s).c_str());
    return false;
}

// Alt+letter, then the value and Enter; waits for the field's line to show the value.
bool EnterField(Session& s, char hotKey, const std::string& value, int row) {
    SendChar(s, uint32_t(hotKey), VTERM_MOD_ALT);
    if (!WaitUntil(s, [&] { return s.CursorVisible; }, WaitMs)) return false;
    SendKey(s, VTERM_KEY_END);
    SendChar(s, 'y', VTERM_MOD_CTRL);   // clears the field
    SendText(s, value);
    SendKey(s, VTERM_KEY_ENTER);
    return WaitUntil(s, [&] { return RowText(s, row).find(value) != std::string::npos; }, WaitMs);
}

bool MakeGrids(Session& s, const fs::path& outDir) {
    if (!WaitForText(s, "Overlay manager initialized to disk!", WaitMs)) return Fail(s, "no main form");
    // The cursor starts in the loan company's field.
    SendText(s, "First Street Bank");
    SendKey(s, VTERM_KEY_ENTER);
    SendText(s, "A. Newcomer");
    SendKey(s, VTERM_KEY_ENTER);
    SendText(s, "15-year home loan");
    SendKey(s, VTERM_KEY_ENTER);
    if (!WaitUntil(s, [&] { return RowText(s, 8).find("15-year home loan") != std::string::npos; }, WaitMs))
        return Fail(s, "the texts did not arrive");
    if (!EnterField(s, 'p', "180000", 11)) return Fail(s, "no principal");
    if (!EnterField(s, 'r', "6.5", 14)) return Fail(s, "no rate");
    if (!EnterField(s, 'd', "180", 15)) return Fail(s, "no duration");
    // The payment is worked out when the duration is left.
    auto paymentShown = [&] {
        std::string row = RowText(s, 17);
        size_t at = row.find("Payment: $");
        return at != std::string::npos && row.size() > at + 10 && row[at + 10] != '0';
    };
    if (!WaitUntil(s, paymentShown, WaitMs)) return Fail(s, "no payment");
    if (!WriteGrid(s, outDir / "main-form.json")) return Fail(s, "cannot write main-form.json");

    SendChar(s, 'l', VTERM_MOD_ALT);
    if (!WaitForText(s, "Amortization schedule", WaitMs)) return Fail(s, "no Table menu");
    SendKey(s, VTERM_KEY_ENTER);
    if (!WaitForText(s, "Balance", WaitMs) || !WaitForText(s, "180 payments", WaitMs)) return Fail(s, "no schedule");
    if (!WriteGrid(s, outDir / "amortization-schedule.json")) return Fail(s, "cannot write the schedule");

    SendChar(s, 'c');
    if (!WaitForText(s, "Principal and interest paid per year", WaitMs)) return Fail(s, "no chart");
    if (!WriteGrid(s, outDir / "amortization-chart.json")) return Fail(s, "cannot write the chart");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_grids OUTPUT_DIR\n");
        return 2;
    }
    kestryn::testsupport::TempDir temp;   // removed on return, after the session has ended
    if (temp.Path.empty()) return 1;
    const fs::path& work = temp.Path;
    for (const char* f : {"kestryn", "KESTRYN.OVR"}) fs::copy_file(BuildDir() + "/" + f, work / f);
    bool ok = false;
    {
        Session s;
        StartOptions o;
        o.Args = {"/bin/sh", "-c", "cd '" + work.string() + "' && exec ./kestryn"};
        o.Env = {"PATH=/nonexistent"};
        std::string error;
        if (Start(s, o, error)) ok = MakeGrids(s, argv[1]);
        else std::fprintf(stderr, "screen_grids: %s\n", error.c_str());
    }
    return ok ? 0 : 1;
}
