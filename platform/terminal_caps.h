#pragma once
// What the terminal can do, read once from its terminfo entry (setupterm/tigetstr/tigetnum only:
// curses never draws or reads for us) and from the environment.
#include <string>

#include "platform/screen_writer.h"

namespace kestryn::platform {

// How long an ESC byte waits for the rest of a key's sequence before it counts as the Esc key
// (ESCDELAY, in milliseconds, may change it): long enough for a sequence whose bytes a remote
// link delivers apart, as editors wait; the Esc key itself acts that much later.
constexpr int DefaultEscDelayMs = 100;

struct TerminalCaps {
    int Colours = 8;
    bool Monochrome = false;        // fewer than 8 colours, or NO_COLOR set
    bool Mouse = false;             // the terminal sends xterm mouse reports
    GlyphSet Glyphs = GlyphSet::Utf8;
    std::string EnterCa, ExitCa;    // alternate screen on / off (empty: none)
    std::string CursorHide, CursorShow;
    std::string EnterLineDrawing, LeaveLineDrawing, EnableLineDrawing;
    int EscDelayMs = DefaultEscDelayMs;
    // Cursor motion and scrolling for the writer ("" where the terminal lacks one).
    std::string CarriageReturn, CursorLeft1, CursorRight1, CursorUp1, CursorLeftBy, CursorRightBy, CursorUpBy,
        CursorDownBy, ColumnAddress, RowAddress, ScrollRegion, ScrollForward, ScrollReverse, ScrollForwardBy,
        ScrollReverseBy;
};

// Reads the capabilities for the terminal on fd (TERM from the environment). False with a reason
// when TERM is unset or unknown to terminfo.
bool ReadTerminalCaps(int fd, TerminalCaps& caps, std::string& message);

// Points the writer's options at these capabilities (caps must outlive options).
void ApplyCapsToWriter(const TerminalCaps& caps, WriterOptions& options);

// Registers the function-key strings of the terminfo entry with the key decoder.
void RegisterTerminfoKeys();

}  // namespace kestryn::platform
