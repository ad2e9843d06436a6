#pragma once
// Texts that carry their hot letter between tildes, as "~F~ile": the letter a key chooses and the
// cell drawn in the mark colour come from the text itself, so the two cannot drift apart.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestryn::screen {

inline constexpr char HotMark = '~';

// True when the text marks exactly one character, as "~F~ile".
constexpr bool HasOneHotLetter(std::string_view marked) {
    const size_t open = marked.find(HotMark);
    return open != std::string_view::npos && open + 2 < marked.size() && marked[open + 1] != HotMark &&
           marked[open + 2] == HotMark && marked.find(HotMark, open + 3) == std::string_view::npos;
}

// The hot letter's place in the text as shown (0-based).
constexpr int HotIndex(std::string_view marked) { return int(marked.find(HotMark)); }

// The hot letter itself, as shown.
constexpr uint8_t HotLetter(std::string_view marked) { return uint8_t(marked[marked.find(HotMark) + 1]); }

// The key that chooses the text: its hot letter, in capitals.
constexpr uint8_t HotKey(std::string_view marked) {
    const uint8_t letter = HotLetter(marked);
    return letter >= 'a' && letter <= 'z' ? uint8_t(letter - 'a' + 'A') : letter;
}

// How many cells the text takes as shown.
constexpr size_t ShownLength(std::string_view marked) { return marked.size() - 2; }

// The text as shown: the two marks left out.
inline std::string ShownText(std::string_view marked) {
    std::string shown;
    for (char c : marked)
        if (c != HotMark) shown += c;
    return shown;
}

}  // namespace kestryn::screen
