#include "platform/cp437.h"

#include <array>

namespace kestryn::platform {

namespace {

// Unicode for the bytes 0-31 and 127-255; 32-126 are ASCII. Byte 0 shows as a space.
constexpr std::array<char32_t, 32> LowGlyphs = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

constexpr std::array<char32_t, 129> HighGlyphs = {
    U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0'};

// DEC line drawing for 176-223 (boxes of either line weight become the single-line set).
constexpr char BoxLineDrawing[48] = {
    'a', 'a', 'a', 'x', 'u', 'u', 'u', 'k', 'k', 'u', 'x', 'k', 'j', 'j', 'j', 'k',
    'm', 'v', 'w', 't', 'q', 'n', 't', 't', 'm', 'l', 'v', 'w', 't', 'q', 'n', 'v',
    'v', 'w', 'w', 'm', 'm', 'l', 'l', 'n', 'n', 'j', 'l', 0, 0, 0, 0, 0};

// ASCII for 176-223.
constexpr char BoxAscii[] = "###|++++++|+++++++++-++++++++=+++++++++++++#####";

// ASCII for 0-31.
constexpr char LowAscii[] = " oo*****#o#oo***><|!PS-|^v><L-^v";

}  // namespace

char32_t Cp437ToUnicode(uint8_t ch) {
    if (ch < 32) return LowGlyphs[ch];
    if (ch < 127) return ch;
    return HighGlyphs[ch - 127];
}

bool UnicodeToCp437(char32_t code, uint8_t& ch) {
    if (code >= 32 && code < 127) {
        ch = static_cast<uint8_t>(code);
        return true;
    }
    if (code == U' ') return false;
    for (int b = 1; b < 256; ++b) {
        if (b >= 32 && b < 127) continue;
        if (Cp437ToUnicode(static_cast<uint8_t>(b)) == code) {
            ch = static_cast<uint8_t>(b);
            return true;
        }
    }
    return false;
}

char Cp437ToLineDrawing(uint8_t ch) {
    if (ch >= 176 && ch <= 223) return BoxLineDrawing[ch - 176];
    switch (ch) {
        case 4: return '`';      // diamond
        case 156: return '}';    // pound sign
        case 227: return '{';    // pi
        case 241: return 'g';    // plus/minus
        case 242: return 'z';    // greater or equal
        case 243: return 'y';    // less or equal
        case 248: return 'f';    // degree
        case 249: case 250: return '~';   // centred dots
        default: return 0;
    }
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

char Cp437ToAscii(uint8_t ch) {
    if (ch < 32) return LowAscii[ch];
    if (ch < 127) return static_cast<char>(ch);
    if (ch >= 176 && ch <= 223) return BoxAscii[ch - 176];
    switch (ch) {
        case 127: return '^';
        case 240: return '=';    // the identity sign: the title of the system menu
        case 241: return '+';
        case 242: return '>';
        case 243: return '<';
        case 246: return '/';
        case 248: return 'o';
        case 249: case 250: return '.';
        case 254: return '#';
        case 255: return ' ';
        default: return '?';
    }
}

}  // namespace kestryn::platform
