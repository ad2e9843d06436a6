#include "base/long_options.h"

namespace kestryn {

LongOptionMatch MatchLongOption(std::string_view given, std::span<const std::string_view> names,
                                std::string_view& full, std::string& candidates) {
    candidates.clear();
    if (given.empty()) return LongOptionMatch::Unknown;
    int found = 0;
    for (std::string_view name : names) {
        if (name == given) {
            full = name;
            return LongOptionMatch::Found;
        }
        if (!name.starts_with(given)) continue;
        if (found++ == 0) full = name;
        if (!candidates.empty()) candidates += ", ";
        candidates += "--";
        candidates += name;
    }
    if (found == 1) return LongOptionMatch::Found;
    return found == 0 ? LongOptionMatch::Unknown : LongOptionMatch::Ambiguous;
}

}  // namespace kestryn
