// The key decoder on any bytes (the paste decoder inside a bracketed paste): the whole input and
// the same bytes cut into pieces (as reads from a terminal cut them) give the same events, and
// every byte is taken by exactly one event.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/key_decoder.h"

namespace {

using kestryn::platform::DecodeInput;
using kestryn::platform::DecodePastedInput;
using kestryn::platform::InputEvent;
using kestryn::platform::KeyDecoderOptions;

bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.What == b.What && a.Char == b.Char && a.Scan == b.Scan && a.Shift == b.Shift && a.Action == b.Action &&
           a.Button == b.Button && a.Col == b.Col && a.Row == b.Row && a.Pasted == b.Pasted &&
           a.EndsPaste == b.EndsPaste;
}

// Decodes what has arrived so far, as the terminal console does; at the end of the input the
// wait is over and every byte left is decided.
// From a PasteStart to an event that ends the paste the bytes are read by the paste decoder.
void DecodeArrived(std::vector<uint8_t>& pending, bool moreMayCome, const KeyDecoderOptions& options,
                   std::vector<InputEvent>& events, size_t& taken, bool& pasting) {
    size_t at = 0;
    while (at < pending.size()) {
        InputEvent e;
        const std::span<const uint8_t> rest = std::span<const uint8_t>(pending).subspan(at);
        size_t n = pasting ? DecodePastedInput(rest, moreMayCome, options, e) : DecodeInput(rest, moreMayCome, options, e);
        if (e.EndsPaste) pasting = false;
        if (e.What == InputEvent::Kind::PasteStart) pasting = true;
        if (n == 0) {
            if (!moreMayCome) std::abort();   // no decision once the wait is over
            break;
        }
        if (n > pending.size() - at) std::abort();   // took bytes that are not there
        at += n;
        taken += n;
        events.push_back(e);
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<long>(at));
}

// The first byte chooses UTF-8 or Latin-1 input, the second the seed of the cuts.
std::vector<InputEvent> DecodeInPieces(std::span<const uint8_t> input, const KeyDecoderOptions& options,
                                       uint32_t seed) {
    std::vector<InputEvent> events;
    std::vector<uint8_t> pending;
    size_t taken = 0, at = 0;
    bool pasting = false;
    while (at < input.size()) {
        size_t piece = seed == 0 ? input.size() - at : 1 + seed % 7;
        seed = seed * 1103515245u + 12345u;
        if (piece > input.size() - at) piece = input.size() - at;
        pending.insert(pending.end(), input.begin() + static_cast<long>(at), input.begin() + static_cast<long>(at + piece));
        at += piece;
        DecodeArrived(pending, true, options, events, taken, pasting);
    }
    DecodeArrived(pending, false, options, events, taken, pasting);
    if (taken != input.size() || !pending.empty()) std::abort();
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    KeyDecoderOptions options;
    options.Utf8 = (data[0] & 1) == 0;
    const uint32_t seed = data[1] | 1u;
    std::span<const uint8_t> input(data + 2, size - 2);
    std::vector<InputEvent> whole = DecodeInPieces(input, options, 0);
    std::vector<InputEvent> pieces = DecodeInPieces(input, options, seed);
    if (whole.size() != pieces.size()) std::abort();
    for (size_t i = 0; i < whole.size(); ++i) {
        if (!SameEvent(whole[i], pieces[i])) std::abort();
    }
    return 0;
}
