#include "core/command_line.h"

#include <array>
#include <string_view>

#include "base/long_options.h"

namespace kestryn::core {

namespace {

constexpr char UsageSynopsis[] = "usage: kestryn [--help | --version]";
constexpr std::array<std::string_view, 2> OptionNames = {"help", "version"};

std::string UsageProblem(const std::string& what) { return "kestryn: " + what + "; " + UsageSynopsis; }

// The action one word asks for; UsageError with the problem when it is no option of ours.
CommandLineAction ReadOption(std::string_view arg, std::string& problem) {
    if (arg == "-h") return CommandLineAction::Help;
    if (arg.size() < 2 || arg[0] != '-') {
        problem = UsageProblem("unexpected argument \"" + std::string(arg) + "\"");
        return CommandLineAction::UsageError;
    }
    std::string_view full;
    std::string candidates;
    const LongOptionMatch match =
        arg[1] == '-' ? MatchLongOption(arg.substr(2), OptionNames, full, candidates) : LongOptionMatch::Unknown;
    if (match == LongOptionMatch::Found) return full == "version" ? CommandLineAction::Version : CommandLineAction::Help;
    problem = UsageProblem(match == LongOptionMatch::Ambiguous
                               ? "option \"" + std::string(arg) + "\" is ambiguous (" + candidates + ")"
                               : "unknown option \"" + std::string(arg) + "\"");
    return CommandLineAction::UsageError;
}

}  // namespace

CommandLineAction ReadCommandLine(int argc, const char* const argv[], std::string& problem) {
    CommandLineAction action = CommandLineAction::Run;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == EndOfOptions) {
            options = false;
            continue;
        }
        // One action at most, and no argument beside it: name the first word that is wrong.
        if (!options || action != CommandLineAction::Run) {
            const bool option = options && arg.size() > 1 && arg[0] == '-' &&
                                ReadOption(arg, problem) == CommandLineAction::UsageError;
            if (!option) problem = UsageProblem("unexpected argument \"" + std::string(arg) + "\"");
            return CommandLineAction::UsageError;
        }
        action = ReadOption(arg, problem);
        if (action == CommandLineAction::UsageError) return action;
    }
    return action;
}

std::string HelpText() {
    return "Usage: kestryn [--help | --version]\n"
           "An interactive loan calculator for the text terminal (80 x 25 or larger).\n"
           "\n"
           "Started without arguments it shows the loan form: fill in the fields and the computed\n"
           "field (the payment, at first) follows. F1 gives help on the current field, F10 opens\n"
           "the menus, F2 saves the loan, F3 loads one, Esc leads to the Exit menu.\n"
           "\n"
           "  -h, --help     show this text and exit\n"
           "      --version  show the version and exit\n"
           "\n"
           "Long options may be shortened to any beginning no other option shares; \"--\" ends\n"
           "the options.\n"
           "\n"
           "The screens are in the module KESTRYN.OVR, looked for in the current directory, beside\n"
           "the program, then in ../lib/kestryn/ from the program's folder. The default loan is read\n"
           "from KSTNINIT.KLD in the current directory, along PATH, or in $XDG_CONFIG_HOME/kestryn/\n"
           "(~/.config/kestryn/ by default). See kestryn(1); the batch calculator is kestryn-calc(1).\n"
           "\n" +
           FaultReportLine();
}

std::string VersionLine() { return VersionAnswer("kestryn"); }

}  // namespace kestryn::core
