#include "platform/key_decoder.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"

// What terminals cannot tell apart, and what this decoder makes of it:
// - Esc and the start of a key sequence: ESC alone becomes Esc only after the ESC wait passes
//   with nothing behind it; Esc typed quickly before another key reads as Alt+key.
// - Alt+[ and Alt+Shift+O send ESC [ and ESC O, the starts of CSI and SS3: they are taken as
//   Alt keys only when nothing completes the sequence within the wait.
// - Ctrl+letter and Ctrl+Shift+letter send the same byte; Backspace sends DEL or ^H, so
//   Ctrl+Backspace is Backspace; Tab is ^I, Enter is ^M, Ctrl+J is ^J (line feed).
// - Which Shift key is held is never reported: a shifted key carries the left Shift bit.
// - Ctrl+Z suspends the program (as a terminal user expects), so it is no key.
// - Alt+Ctrl+Shift+letter arrives as Alt+Ctrl+letter unless the terminal reports modifiers
//   (xterm modifyOtherKeys, CSI u); only then is the Shift bit known.
// - On the Linux console, Shift+F1 and Shift+F2 send the strings of F11 and F12.
// - An xterm that sets bit 7 for Alt (eightBitInput, without metaSendsEscape) sends Alt+F as the
//   letter æ: that is a typed letter here, not an Alt key.

namespace kestryn::platform {

namespace {

using Bytes = std::span<const uint8_t>;
using Kind = InputEvent::Kind;
using namespace keys;

struct TerminfoKey {
    std::string Sequence;
    uint8_t Char, Scan, Shift;
};

struct DecoderTables {
    std::vector<TerminfoKey> TerminfoKeys;
};
DecoderTables Tables;

// The cursor and editing keys by the BIOS: plain (and Shift), Ctrl, Alt.
struct EditKeyCodes {
    uint8_t Plain, Ctrl, Alt;
};
constexpr EditKeyCodes UpKey{Up, CtrlUp, AltUp}, DownKey{Down, CtrlDown, AltDown}, LeftKey{Left, CtrlLeft, AltLeft},
    RightKey{Right, CtrlRight, AltRight}, HomeKey{Home, CtrlHome, AltHome}, EndKey{End, CtrlEnd, AltEnd},
    PgUpKey{PgUp, CtrlPgUp, AltPgUp}, PgDnKey{PgDn, CtrlPgDn, AltPgDn}, InsKey{Ins, CtrlIns, AltIns},
    DelKey{Del, CtrlDel, AltDel};
constexpr EditKeyCodes EditKeys[] = {UpKey, DownKey, LeftKey, RightKey, HomeKey, EndKey, PgUpKey, PgDnKey, InsKey, DelKey};

// Shift bits from an xterm modifier parameter (1 + shift 1, alt 2, ctrl 4, meta 8).
uint8_t ModifierBits(int param) {
    int m = param > 1 ? param - 1 : 0;
    uint8_t bits = 0;
    if (m & 1) bits |= LeftShiftBit;
    if (m & (2 | 8)) bits |= AltBit;
    if (m & 4) bits |= CtrlBit;
    return bits;
}

void SetKey(InputEvent& e, uint8_t ch, uint8_t scan, uint8_t shift) {
    e = InputEvent{};
    e.What = Kind::Key;
    e.Char = ch;
    e.Scan = ch == 0 ? scan : 0;
    e.Shift = shift;
}

void SetEditKey(InputEvent& e, const EditKeyCodes& codes, uint8_t shift) {
    SetKey(e, 0, ModifiedScanCode(codes.Plain, shift), shift);
}

// Function key n (1-12) with modifiers.
void SetFunctionKey(InputEvent& e, int n, uint8_t shift) {
    SetKey(e, 0, ModifiedScanCode(FunctionKey(n), shift), shift);
}

// The keys of a US keyboard whose character needs Shift.
bool IsShiftedChar(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || std::strchr("~!@#$%^&*()_+{}|:\"<>?", c) != nullptr;
}

// Alt held with the key that sends byte c (after ESC, or from a modifier report); extra holds
// further shift bits the report gave.
void SetAltKey(InputEvent& e, uint8_t c, uint8_t extra) {
    uint8_t shift = static_cast<uint8_t>(AltBit | extra);
    if (c == ' ') return SetKey(e, ' ', 0, shift);
    if (c == 0x7f || c == Backspace) return SetKey(e, 0, AltBackspace, shift);
    if (c == Enter) return SetKey(e, 0, AltEnter, shift);
    if (c == Tab) return SetKey(e, 0, AltTab, shift);
    if (c >= 1 && c <= 26) return SetKey(e, 0, AltScanCode(static_cast<uint8_t>('a' + c - 1)), shift | CtrlBit);
    if (c >= 32 && c < 127) {
        if (IsShiftedChar(c)) shift |= LeftShiftBit;
        if (uint8_t scan = AltScanCode(c)) return SetKey(e, 0, scan, shift);
    }
    e = InputEvent{};
}

// A plain byte below 128 that is not ESC.
void SetPlainByte(InputEvent& e, uint8_t c) {
    switch (c) {
        case 0x00: return SetKey(e, 0, CtrlAt, CtrlBit);
        case 0x7f: case Backspace: return SetKey(e, Backspace, 0, 0);   // DEL or ^H
        case Tab: case Enter: return SetKey(e, c, 0, 0);
        case 0x1a: e = InputEvent{}; e.What = Kind::Suspend; return;
        default: break;
    }
    if (c < 32) return SetKey(e, c, 0, CtrlBit);
    SetKey(e, c, 0, IsShiftedChar(c) ? LeftShiftBit : 0);
}

// A typed character beyond ASCII: UTF-8 or Latin-1, shown as its CP437 byte when it has one.
std::size_t DecodeHighByte(Bytes b, bool moreMayCome, bool utf8, InputEvent& e) {
    e = InputEvent{};
    char32_t code = b[0];
    std::size_t length = 1;
    if (utf8) {
        if (b[0] >= 0xc2 && b[0] <= 0xdf) length = 2;
        else if (b[0] >= 0xe0 && b[0] <= 0xef) length = 3;
        else if (b[0] >= 0xf0 && b[0] <= 0xf4) length = 4;
        else return 1;                                   // a stray continuation or invalid byte
        code = b[0] & (0x3f >> (length - 1));
        for (std::size_t i = 1; i < length; ++i) {
            if (i >= b.size()) return moreMayCome ? 0 : i;
            if ((b[i] & 0xc0) != 0x80) return i;         // broken sequence: drop what came so far
            code = (code << 6) | (b[i] & 0x3f);
        }
    }
    // A glyph of a control code (an arrow, a bullet) is not typed: it would arrive as Esc, Enter
    // or an editing command.
    uint8_t ch;
    if (UnicodeToCp437(code, ch) && ch >= 32) SetKey(e, ch, 0, 0);
    return length;
}

// The parts of a control sequence ESC [ ... final.
struct Csi {
    char Private = 0;             // '<', '?', '>' or '=' before the parameters
    int Params[4] = {0, 0, 0, 0};
    int Count = 0;
    char Final = 0;
};

// Reads ESC [ params final from b. Returns its length, 0 when incomplete, or -length when the
// bytes break off (a byte that no sequence holds): the broken part is dropped.
long ParseCsi(Bytes b, Csi& csi) {
    std::size_t i = 2;
    if (i < b.size() && b[i] >= 0x3c && b[i] <= 0x3f) csi.Private = static_cast<char>(b[i++]);
    bool inParam = false;
    for (; i < b.size(); ++i) {
        uint8_t c = b[i];
        if (c >= '0' && c <= '9') {
            if (csi.Count < 4) {
                if (!inParam) { csi.Count++; inParam = true; }
                int& p = csi.Params[csi.Count - 1];
                if (p < 100000) p = p * 10 + (c - '0');
            }
        } else if (c == ';' || c == ':') {
            if (!inParam && csi.Count < 4) csi.Count++;
            inParam = false;
        } else if (c == '$' && !csi.Private && csi.Count == 1 && inParam) {
            // rxvt's Shift+key: CSI n $ in place of CSI n ~ (no other key ends in an
            // intermediate byte, so it ends the sequence at once)
            csi.Final = '$';
            return static_cast<long>(i + 1);
        } else if (c >= 0x20 && c <= 0x2f) {
            // other intermediate bytes: no key of ours uses them
        } else if (c >= 0x40 && c <= 0x7e) {
            csi.Final = static_cast<char>(c);
            return static_cast<long>(i + 1);
        } else {
            return -static_cast<long>(i);
        }
        if (i > 40) return -static_cast<long>(i + 1);     // far too long for any key: garbage
    }
    return 0;
}

// Position of a mouse report, from the xterm button code b.
void SetMouse(InputEvent& e, int b, int col, int row, bool release) {
    e = InputEvent{};
    e.What = Kind::Mouse;
    e.Col = col;
    e.Row = row;
    e.Shift = static_cast<uint8_t>(((b & 4) ? LeftShiftBit : 0) | ((b & 8) ? AltBit : 0) | ((b & 16) ? CtrlBit : 0));
    static const uint8_t buttonBits[4] = {1, 4, 2, 0};   // left, middle, right, none
    e.Button = buttonBits[b & 3];
    if (b & 64) {
        // The wheel, which a PC mouse lacks: one notch is one Up or Down key, so that lists and
        // tables scroll.
        if ((b & 3) <= 1 && !release) SetKey(e, 0, (b & 3) == 0 ? Up : Down, e.Shift);
        else e = InputEvent{};
    } else if (b & 32) {
        e.Action = InputEvent::MouseAction::Move;
    } else if ((b & 3) == 3) {
        e.Action = InputEvent::MouseAction::ReleaseAll;
    } else {
        e.Action = release ? InputEvent::MouseAction::Release : InputEvent::MouseAction::Press;
    }
}

void SetCsiTildeKey(InputEvent& e, int n, uint8_t shift) {
    switch (n) {
        case 1: case 7: return SetEditKey(e, HomeKey, shift);
        case 2: return SetEditKey(e, InsKey, shift);
        case 3: return SetEditKey(e, DelKey, shift);
        case 4: case 8: return SetEditKey(e, EndKey, shift);
        case 5: return SetEditKey(e, PgUpKey, shift);
        case 6: return SetEditKey(e, PgDnKey, shift);
        case 11: case 12: case 13: case 14: case 15: return SetFunctionKey(e, n - 10, shift);
        case 17: case 18: case 19: case 20: case 21: return SetFunctionKey(e, n - 11, shift);
        case 23: case 24: return SetFunctionKey(e, n - 12, shift);
        // rxvt and the Linux console send Shift+F3 to Shift+F10 as the VT220's F13 to F20 (their
        // Shift+F1 and Shift+F2 are F11 and F12)
        case 25: case 26: return SetFunctionKey(e, n - 22, shift | LeftShiftBit);
        case 28: case 29: return SetFunctionKey(e, n - 23, shift | LeftShiftBit);
        case 31: case 32: case 33: case 34: return SetFunctionKey(e, n - 24, shift | LeftShiftBit);
        default: e = InputEvent{};
    }
}

// A key reported with its modifiers as a character code (CSI code ; mods u, or xterm's
// modifyOtherKeys form CSI 27 ; mods ; code ~).
void SetModifiedChar(InputEvent& e, int code, uint8_t shift) {
    if (code <= 0 || code > 127) { e = InputEvent{}; return; }
    uint8_t c = static_cast<uint8_t>(code);
    if (c == Esc) return SetKey(e, Esc, 0, shift);
    if (c == Tab && (shift & LeftShiftBit) && !(shift & AltBit)) return SetKey(e, 0, ShiftTab, shift);
    if (shift & AltBit) {
        if (shift & CtrlBit && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 1);
        else if (shift & CtrlBit && c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 1);
        SetAltKey(e, c, shift & (LeftShiftBit | CtrlBit));
        return;
    }
    if (shift & CtrlBit && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
        uint8_t ctrl = static_cast<uint8_t>((c & 0x1f));
        if (ctrl == 0x1a) { e = InputEvent{}; e.What = Kind::Suspend; return; }
        return SetKey(e, ctrl, 0, shift);
    }
    if (c == 127) c = Backspace;
    SetKey(e, c, 0, shift);
}

void SetCsiKey(InputEvent& e, const Csi& csi) {
    e = InputEvent{};
    if (csi.Private == '<') {
        if ((csi.Final == 'M' || csi.Final == 'm') && csi.Count == 3)
            SetMouse(e, csi.Params[0], csi.Params[1], csi.Params[2], csi.Final == 'm');
        return;
    }
    if (csi.Private) return;
    uint8_t shift = ModifierBits(csi.Count >= 2 ? csi.Params[1] : 0);
    switch (csi.Final) {
        case 'A': return SetEditKey(e, UpKey, shift);
        case 'B': return SetEditKey(e, DownKey, shift);
        case 'C': return SetEditKey(e, RightKey, shift);
        case 'D': return SetEditKey(e, LeftKey, shift);
        case 'H': return SetEditKey(e, HomeKey, shift);
        case 'F': return SetEditKey(e, EndKey, shift);
        case 'Z': return SetKey(e, 0, ShiftTab, shift | LeftShiftBit);
        case 'a': return SetEditKey(e, UpKey, LeftShiftBit);      // rxvt's Shift+arrows
        case 'b': return SetEditKey(e, DownKey, LeftShiftBit);
        case 'c': return SetEditKey(e, RightKey, LeftShiftBit);
        case 'd': return SetEditKey(e, LeftKey, LeftShiftBit);
        case 'P': case 'Q': case 'R': case 'S': return SetFunctionKey(e, csi.Final - 'P' + 1, shift);
        case 'u': return SetModifiedChar(e, csi.Params[0], shift);
        case '~':
            if (csi.Params[0] == 27 && csi.Count == 3) return SetModifiedChar(e, csi.Params[2], shift);
            if (csi.Params[0] == 200 && csi.Count == 1) { e.What = Kind::PasteStart; return; }
            if (csi.Params[0] == 201 && csi.Count == 1) return;   // the end of a paste that never began
            SetCsiTildeKey(e, csi.Params[0], shift);
            break;
        // rxvt marks the modifiers of a CSI n ~ key by its last byte: $ Shift, ^ Ctrl, @ both
        case '$': return SetCsiTildeKey(e, csi.Params[0], LeftShiftBit);
        case '^': if (csi.Count == 1) SetCsiTildeKey(e, csi.Params[0], CtrlBit); break;
        case '@': if (csi.Count == 1) SetCsiTildeKey(e, csi.Params[0], CtrlBit | LeftShiftBit); break;
        default: break;
    }
}

std::size_t DecodeSs3(Bytes b, bool moreMayCome, InputEvent& e) {
    if (b.size() < 3 && moreMayCome) return 0;
    // ESC O alone, or before a byte that ends no SS3 key (an ESC, a control byte): Alt+Shift+O.
    if (b.size() < 3 || b[2] < 0x20 || b[2] >= 0x7f) {
        SetAltKey(e, 'O', 0);
        return 2;
    }
    e = InputEvent{};
    switch (b[2]) {
        case 'A': SetEditKey(e, UpKey, 0); break;
        case 'B': SetEditKey(e, DownKey, 0); break;
        case 'C': SetEditKey(e, RightKey, 0); break;
        case 'D': SetEditKey(e, LeftKey, 0); break;
        case 'H': SetEditKey(e, HomeKey, 0); break;
        case 'F': SetEditKey(e, EndKey, 0); break;
        case 'P': case 'Q': case 'R': case 'S': SetFunctionKey(e, b[2] - 'P' + 1, 0); break;
        case 'a': SetEditKey(e, UpKey, CtrlBit); break;   // rxvt's Ctrl+arrows
        case 'b': SetEditKey(e, DownKey, CtrlBit); break;
        case 'c': SetEditKey(e, RightKey, CtrlBit); break;
        case 'd': SetEditKey(e, LeftKey, CtrlBit); break;
        case 'M': SetKey(e, Enter, 0, 0); break;          // keypad Enter
        default:
            if (b[2] >= 'j' && b[2] <= 'y') SetKey(e, static_cast<uint8_t>(b[2] - 'j' + '*'), 0, 0);   // keypad * + , - . / 0-9
            break;
    }
    return 3;
}

// A terminfo key string at the front of b: its length, 0 when b may still become one, -1 when none.
long MatchTerminfoKey(Bytes b, bool moreMayCome, InputEvent& e) {
    bool partial = false;
    for (const TerminfoKey& k : Tables.TerminfoKeys) {
        std::size_t n = k.Sequence.size();
        std::size_t common = std::min(n, b.size());
        if (std::memcmp(b.data(), k.Sequence.data(), common) != 0) continue;
        if (b.size() >= n) {
            SetKey(e, k.Char, k.Scan, k.Shift);
            return static_cast<long>(n);
        }
        partial = true;
    }
    return partial && moreMayCome ? 0 : -1;
}

std::size_t DecodeCsi(Bytes b, bool moreMayCome, InputEvent& e) {
    if (b.size() == 2) {
        if (moreMayCome) return 0;
        SetAltKey(e, '[', 0);
        return 2;
    }
    if (b[2] == 'M') {                                    // X10 mouse: ESC [ M b x y
        if (b.size() < 6) {
            if (moreMayCome) return 0;
            e = InputEvent{};
            return b.size();
        }
        SetMouse(e, b[3] - 32, b[4] - 32, b[5] - 32, false);
        return 6;
    }
    if (b[2] == '[') {                                    // Linux console F1-F5: ESC [ [ A-E
        if (b.size() < 4) {
            if (moreMayCome) return 0;
            e = InputEvent{};
            return 3;
        }
        e = InputEvent{};
        if (b[3] >= 'A' && b[3] <= 'E') SetFunctionKey(e, b[3] - 'A' + 1, 0);
        return 4;
    }
    Csi csi;
    long length = ParseCsi(b, csi);
    if (length == 0) {
        if (moreMayCome) return 0;
        e = InputEvent{};
        return b.size();
    }
    if (length < 0) {
        e = InputEvent{};
        return static_cast<std::size_t>(-length);
    }
    SetCsiKey(e, csi);
    if (e.What == Kind::Ignored) {
        InputEvent t;
        long n = MatchTerminfoKey(b, false, t);
        if (n > 0) {
            e = t;
            return static_cast<std::size_t>(n);
        }
    }
    return static_cast<std::size_t>(length);
}

std::size_t DecodeEscape(Bytes b, bool moreMayCome, InputEvent& e) {
    if (b.size() == 1) {
        if (moreMayCome) return 0;
        SetKey(e, Esc, 0, 0);
        return 1;
    }
    uint8_t next = b[1];
    if (next == '[') return DecodeCsi(b, moreMayCome, e);
    if (next == 'O') {
        InputEvent t;
        long n = MatchTerminfoKey(b, moreMayCome, t);
        if (n == 0) return 0;
        std::size_t taken = DecodeSs3(b, moreMayCome, e);
        if (taken == 3 && e.What == Kind::Ignored && n > 0) {
            e = t;
            return static_cast<std::size_t>(n);
        }
        return taken;
    }
    if (next == Esc || next >= 0x80) {                    // Esc, then the next key on its own
        SetKey(e, Esc, 0, 0);
        return 1;
    }
    SetAltKey(e, next, 0);
    return 2;
}

}  // namespace

std::size_t DecodeInput(Bytes bytes, bool moreMayCome, const KeyDecoderOptions& options, InputEvent& event) {
    event = InputEvent{};
    if (bytes.empty()) return 0;
    uint8_t c = bytes[0];
    if (c == Esc) return DecodeEscape(bytes, moreMayCome, event);
    if (c >= 0x80) return DecodeHighByte(bytes, moreMayCome, options.Utf8, event);
    SetPlainByte(event, c);
    return 1;
}

std::size_t DecodePastedInput(Bytes bytes, bool moreMayCome, const KeyDecoderOptions& options, InputEvent& event) {
    static constexpr uint8_t PasteEnd[] = {Esc, '[', '2', '0', '1', '~'};
    event = InputEvent{};
    if (bytes.empty()) return 0;
    uint8_t c = bytes[0];
    if (c == Esc) {
        std::size_t common = std::min(bytes.size(), sizeof PasteEnd);
        bool endMarker = std::memcmp(bytes.data(), PasteEnd, common) == 0;
        if (endMarker && common < sizeof PasteEnd && moreMayCome) return 0;
        std::size_t n = endMarker && common == sizeof PasteEnd ? common
                                                               : DecodeInput(bytes, moreMayCome, options, event);
        event.EndsPaste = n > 0;
        return n;
    }
    if (c >= 0x80) {
        std::size_t n = DecodeHighByte(bytes, moreMayCome, options.Utf8, event);
        event.Pasted = event.What == Kind::Key;
        return n;
    }
    if (c >= 32 && c < 127) {
        SetKey(event, c, 0, 0);
        event.Pasted = true;
    }
    return 1;
}

void AddTerminfoKey(const char* sequence, uint8_t ch, uint8_t scan, uint8_t shift) {
    if (sequence && sequence[0] == Esc && sequence[1]) Tables.TerminfoKeys.push_back({sequence, ch, scan, shift});
}

void ClearTerminfoKeys() { Tables.TerminfoKeys.clear(); }

uint8_t ModifiedScanCode(uint8_t plainScan, uint8_t shift) {
    const bool alt = shift & AltBit, ctrl = shift & CtrlBit, shifted = shift & (LeftShiftBit | RightShiftBit);
    if (plainScan >= F1 && plainScan <= F10)
        return static_cast<uint8_t>(plainScan + (alt ? AltF1 - F1 : ctrl ? CtrlF1 - F1 : shifted ? ShiftF1 - F1 : 0));
    if (plainScan == F11 || plainScan == F12)
        return static_cast<uint8_t>(plainScan + (alt ? AltF11 - F11 : ctrl ? CtrlF11 - F11 : shifted ? ShiftF11 - F11 : 0));
    for (const EditKeyCodes& k : EditKeys)
        if (k.Plain == plainScan) return alt ? k.Alt : ctrl ? k.Ctrl : k.Plain;
    return plainScan;
}

}  // namespace kestryn::platform
