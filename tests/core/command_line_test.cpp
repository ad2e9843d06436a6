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
        // Any beginning of a long option, and "--" to end the options.
        {{"--he"}, CommandLineAction::Help, ""},
        {{"--v"}, CommandLineAction::Version, ""},
        {{"--"}, CommandLineAction::Run, ""},
        {{"--version", "--"}, CommandLineAction::Version, ""},
        {{"--", "--help"}, CommandLineAction::UsageError,
         "kestryn: unexpected argument \"--help\"; usage: kestryn [--help | --version]"},
        {{"--", "-"}, CommandLineAction::UsageError,
         "kestryn: unexpected argument \"-\"; usage: kestryn [--help | --version]"},
        {{"--helpful"}, CommandLineAction::UsageError,
         "kestryn: unknown option \"--helpful\"; usage: kestryn [--help | --version]"},
        {{"--help", "--he"}, CommandLineAction::UsageError,
         "kestryn: unexpected argument \"--he\"; usage: kestryn [--help | --version]"},
        {{"--v", "--x"}, CommandLineAction::UsageError,
         "kestryn: unknown option \"--x\"; usage: kestryn [--help | --version]"},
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
    EXPECT_TRUE(help.starts_with("Usage: kestryn [--help | --version]\n"));
    for (const char* part : {"-h, --help", "--version", "KESTRYN.OVR", "KSTNINIT.KLD", "$XDG_CONFIG_HOME/kestryn/", "kestryn(1)",
                             "Report bugs to: <"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    EXPECT_TRUE(core::VersionLine().starts_with("kestryn 2.10\nCopyright (C) ")) << core::VersionLine();
}

}  // namespace
}  // namespace kestryn::coretest
