// Start-up with any bytes as the init file: the main form opens with either that loan or the
// default one, the loan in force is one a loan file may hold, and no value runs past its field
// into the frame.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "loan/loan_file.h"
#include "platform/test_console.h"
#include "tests/screens/program_start.h"

namespace {

using kestryn::platform::TestConsole;

struct Workplace {
    std::string Dir;
    std::string Frame;   // the form's outer columns, as the default loan leaves them
    Workplace() {
        char pattern[] = "/tmp/kestryn-fuzz-init-XXXXXX";
        if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
        Dir = pattern;
        setenv("PATH", pattern, 1);   // no init file from elsewhere
    }
    ~Workplace() {
        unlink((Dir + "/KSTNINIT.KLD").c_str());
        rmdir(Dir.c_str());
    }
};

// Columns 1 and 80 of every row: the frame and the menu bar's ends.
std::string OuterColumns(const TestConsole& console) {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += console.Text(1, row, 1) + console.Text(80, row, 1);
    return text;
}

std::string Opened(TestConsole& console) {
    if (!kestryn::screenstest::StartProgramWithLinkedRoutines()) std::abort();
    if (!kestryn::loan::LoanRecordProblem(kestryn::loan::LoanGlobals.Loan).empty()) std::abort();
    return OuterColumns(console);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Workplace place;
    TestConsole console;
    if (place.Frame.empty()) {
        unlink("KSTNINIT.KLD");
        place.Frame = Opened(console);
    }
    FILE* file = std::fopen("KSTNINIT.KLD", "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    // Row 25 carries the message of the load, the rest of the outer columns is the frame.
    std::string frame = Opened(console);
    if (frame.substr(0, 48) != place.Frame.substr(0, 48)) std::abort();
    return 0;
}
