// kestryn's command line: what each argument list asks for, and the one line a wrong one gets.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestryn::coretest {
namespace {

using core::CommandLineAction;

struct Case {
    std::vector<const char*> Args;
    CommandLineAction Action;
    const char* Problem;
};

TEST(CommandLine, ActionsAndProblems) {
    const Case cases[] = {
        {{}, CommandLineAction::Run, ""},
        {{"--help"}, CommandLineAction::Help, ""},
        {{"-h"}, CommandLineAction::Help, ""},
        {{"--version"}, CommandLineAction::Version, ""},
        {{"--verbose"}, CommandLineAction::UsageError,
         "kestryn: unknown option \"--verbose\"; usage: kestryn [--help | --version]"},
        {{"LOAN.KLD"}, CommandLineAction::UsageError,
         "kestryn: unexpected argument \"LOAN.KLD\"; usage: kestryn [--help | --version]"},
        {{"--help", "--version"}, CommandLineAction::UsageError,
         "kestryn: unexpected argument \"--version\"; usage: kestryn [--help | --version]"},
        {{"--version", "-x"}, CommandLineAction::UsageError,
         "kestryn: unknown option \"-x\"; usage: kestryn [--help | --version]"},
        {{"-"}, CommandLineAction::UsageError, "kestryn: unexpected argument \"-\"; usage: kestryn [--help | --version]"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"kestryn"};
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        std::string problem;
        EXPECT_EQ(core::ReadCommandLine(int(argv.size()), argv.data(), problem), c.Action) << argv.size();
        EXPECT_EQ(problem, c.Problem);
    }
}

TEST(CommandLine, HelpNamesTheOptionsAndTheManual) {
    std::string help = core::HelpText();
    EXPECT_TRUE(help.starts_with("usage: kestryn [--help | --version]\n"));
    for (const char* part : {"--help", "--version", "KESTRYN.OVR", "KSTNINIT.KLD", "kestryn(1)"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_EQ(core::VersionLine(), "kestryn 2.10\n");
}

}  // namespace
}  // namespace kestryn::coretest
