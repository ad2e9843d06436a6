#pragma once
// Long options on a command line, read as getopt_long reads them: "--" ends the options, and a
// name may be shortened to any beginning that no other option's name starts with.
#include <span>
#include <string>
#include <string_view>

namespace kestryn {

inline constexpr std::string_view EndOfOptions = "--";

enum class LongOptionMatch { Found, Unknown, Ambiguous };

// The option that given (the name without "--") stands for, set in full: itself when it is one
// of names, else the one name it begins. For Ambiguous, candidates lists the names it begins,
// as "--payment, --payments".
LongOptionMatch MatchLongOption(std::string_view given, std::span<const std::string_view> names,
                                std::string_view& full, std::string& candidates);

}  // namespace kestryn
