#pragma once
// Turns the bytes a terminal sends into the codes of the PC keyboard BIOS (a character, or 0
// followed by a scan code) with the shift byte of that key, and into mouse reports. Pure: no I/O,
// so that it is tested with tables of byte sequences.
#include <cstddef>
#include <cstdint>
#include <span>

namespace kestryn::platform {

struct InputEvent {
    // PasteStart begins a paste (the terminal's bracketed paste mode); EndsPaste ends it.
    enum class Kind : uint8_t { Ignored, Key, Mouse, Suspend, PasteStart } What = Kind::Ignored;
    // Key: Char is the character, or 0 with Scan the extended code.
    uint8_t Char = 0;
    uint8_t Scan = 0;
    uint8_t Shift = 0;              // ShiftBits of the key (or of the mouse report's modifiers)
    bool Pasted = false;            // a character of a paste
    bool EndsPaste = false;         // the paste is over: its end marker, or the key that ended it
    // Mouse: the report's button change and cell (1-based, not yet clamped).
    enum class MouseAction : uint8_t { Press, Release, ReleaseAll, Move } Action = MouseAction::Move;
    uint8_t Button = 0;             // the INT 33h bit of the button: 1 left, 2 right, 4 middle
    int Col = 1, Row = 1;
};

struct KeyDecoderOptions {
    bool Utf8 = true;               // input characters arrive as UTF-8 (else as Latin-1 bytes)
};

// Decodes the event at the front of bytes. Returns the number of bytes it took (at least 1 when
// bytes is not empty), or 0 when the front is the start of a sequence that may still be
// completed; moreMayCome false (the ESC wait is over, or input ended) forces a decision.
std::size_t DecodeInput(std::span<const uint8_t> bytes, bool moreMayCome, const KeyDecoderOptions& options,
                        InputEvent& event);

// Decodes the front of bytes inside a paste, as DecodeInput does outside one: a printable
// character becomes a Key (Pasted set); line breaks, tabs and every other control byte are
// Ignored, so that a paste is only ever text. The paste ends (EndsPaste) at its end marker
// ESC [ 201 ~, and at any other ESC: pasted text holds none (terminals take it out, and one that
// passed it on could end the paste with the marker anyway), so an ESC means the end marker was
// lost and the keys typed since are keys again. That ESC and what follows it are decoded as
// DecodeInput decodes them, an Esc, an arrow, a function key or a mouse report.
std::size_t DecodePastedInput(std::span<const uint8_t> bytes, bool moreMayCome, const KeyDecoderOptions& options,
                              InputEvent& event);

// The BIOS code of an extended key under modifiers (Alt before Ctrl before Shift): the cursor and
// editing keys take their Ctrl or Alt code, F1-F12 their Shift, Ctrl or Alt code; any other code
// comes back as it is.
uint8_t ModifiedScanCode(uint8_t plainScan, uint8_t shift);

// A second table behind the built-in decoder: key strings the terminal's terminfo entry names
// (function keys and the like), each with the BIOS code it stands for.
void AddTerminfoKey(const char* sequence, uint8_t ch, uint8_t scan, uint8_t shift);
void ClearTerminfoKeys();

}  // namespace kestryn::platform
