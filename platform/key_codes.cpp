#include "platform/key_codes.h"

namespace kestryn::platform::keys {

namespace {

// A key of the main block with an Alt code: the code, the key's character (letters in upper
// case) and its shifted character (0 for letters). HotKey tells whether the Alt tables of the
// input library hold it.
struct AltKey {
    uint8_t Code;
    char Plain, Shifted;
    bool HotKey;
};

constexpr AltKey AltKeys[] = {
    {16, 'Q', 0, true}, {17, 'W', 0, true}, {18, 'E', 0, true}, {19, 'R', 0, true}, {20, 'T', 0, true},
    {21, 'Y', 0, true}, {22, 'U', 0, true}, {23, 'I', 0, true}, {24, 'O', 0, true}, {25, 'P', 0, true},
    {26, '[', '{', false}, {27, ']', '}', false},
    {30, 'A', 0, true}, {31, 'S', 0, true}, {32, 'D', 0, true}, {33, 'F', 0, true}, {34, 'G', 0, true},
    {35, 'H', 0, true}, {36, 'J', 0, true}, {37, 'K', 0, true}, {38, 'L', 0, true},
    {39, ';', ':', true}, {40, '\'', '"', true}, {41, '`', '~', false}, {43, '\\', '|', false},
    {44, 'Z', 0, true}, {45, 'X', 0, true}, {46, 'C', 0, true}, {47, 'V', 0, true}, {48, 'B', 0, true},
    {49, 'N', 0, true}, {50, 'M', 0, true},
    {51, ',', '<', true}, {52, '.', '>', true}, {53, '/', '?', true},
    {120, '1', '!', true}, {121, '2', '@', true}, {122, '3', '#', true}, {123, '4', '$', true},
    {124, '5', '%', true}, {125, '6', '^', true}, {126, '7', '&', true}, {127, '8', '*', true},
    {128, '9', '(', true}, {129, '0', ')', true}, {130, '-', '_', true}, {131, '=', '+', true},
    {AltSpace, ' ', 0, true},
};

const AltKey* FindCode(uint8_t code) {
    for (const AltKey& k : AltKeys)
        if (k.Code == code) return &k;
    return nullptr;
}

}  // namespace

uint8_t AltScanCode(uint8_t typed) {
    if (typed >= 'a' && typed <= 'z') typed = static_cast<uint8_t>(typed - 'a' + 'A');
    if (typed == 0) return 0;
    for (const AltKey& k : AltKeys)
        if (typed == static_cast<uint8_t>(k.Plain) || typed == static_cast<uint8_t>(k.Shifted)) return k.Code;
    return 0;
}

uint8_t AltHotKey(uint8_t code) {
    const AltKey* k = FindCode(code);
    return k && k->HotKey ? static_cast<uint8_t>(k->Plain) : 0;
}

uint8_t AltShiftHotKey(uint8_t code) {
    const AltKey* k = FindCode(code);
    return k && k->HotKey ? static_cast<uint8_t>(k->Shifted) : 0;
}

}  // namespace kestryn::platform::keys
