#include "platform/screen_writer.h"

#include "platform/cp437.h"

namespace kestryn::platform {

namespace {

// A PC colour index (blue 1, green 2, red 4) as an ANSI index (red 1, green 2, blue 4).
int AnsiColour(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

// How an attribute looks on the terminal, as SGR properties.
struct Look {
    int Fg = 39, Bg = 49;
    bool Bold = false, Blink = false, Underline = false, Reverse = false;
};

Look LookOf(uint8_t attr, const WriterOptions& o) {
    Look look;
    int fg = attr & 0x0f, bg = (attr >> 4) & 0x07;
    look.Blink = (attr & 0x80) != 0;
    if (o.Monochrome) {
        // The monochrome adapter's meanings: intense, underline (colour 1 on black), reverse.
        look.Bold = (fg & 8) != 0;
        look.Underline = (fg & 7) == 1 && bg == 0;
        look.Reverse = bg != 0;
        return look;
    }
    if (fg < 8) {
        look.Fg = 30 + AnsiColour(fg);
    } else if (o.Bright16) {
        look.Fg = 90 + AnsiColour(fg & 7);
    } else {
        look.Fg = 30 + AnsiColour(fg & 7);
        look.Bold = true;
    }
    look.Bg = 40 + AnsiColour(bg);
    return look;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void AppendParam(std::string& out, bool& first, int n) {
    if (!first) out += ';';
    first = false;
    AppendNumber(out, n);
}

// The SGR that changes the terminal from look `from` (nullptr: unknown) to `to`.
void AppendSgrChange(std::string& out, const Look* from, const Look& to) {
    bool reset = !from || (from->Bold && !to.Bold) || (from->Blink && !to.Blink) ||
                 (from->Underline && !to.Underline) || (from->Reverse && !to.Reverse);
    static const Look plain;
    if (reset) from = &plain;
    out += "\x1b[";
    bool first = true;
    if (reset) AppendParam(out, first, 0);
    if (to.Bold && !from->Bold) AppendParam(out, first, 1);
    if (to.Underline && !from->Underline) AppendParam(out, first, 4);
    if (to.Blink && !from->Blink) AppendParam(out, first, 5);
    if (to.Reverse && !from->Reverse) AppendParam(out, first, 7);
    if (to.Fg != from->Fg) AppendParam(out, first, to.Fg);
    if (to.Bg != from->Bg) AppendParam(out, first, to.Bg);
    out += 'm';
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// The DEC line-drawing character for a cell, or 0 when it is drawn from the normal set.
char LineDrawingFor(uint8_t ch, const WriterOptions& o) {
    if (o.Glyphs != GlyphSet::Latin1LineDrawing && o.Glyphs != GlyphSet::AsciiLineDrawing) return 0;
    return Cp437ToLineDrawing(ch);
}

void AppendGlyph(std::string& out, const Cell& cell, const WriterOptions& o, WriterState& s) {
    uint8_t ch = cell.Char;
    if (o.Monochrome && (cell.Attr & 0x77) == 0) ch = ' ';   // black on black shows nothing
    char dec = LineDrawingFor(ch, o);
    if (dec != 0 && !s.InLineDrawing) {
        out += o.EnterLineDrawing;
        s.InLineDrawing = true;
    } else if (dec == 0 && s.InLineDrawing) {
        out += o.LeaveLineDrawing;
        s.InLineDrawing = false;
    }
    if (dec != 0) {
        out += dec;
        return;
    }
    char32_t u = Cp437ToUnicode(ch);
    switch (o.Glyphs) {
        case GlyphSet::Utf8: AppendUtf8(out, u); break;
        case GlyphSet::Latin1LineDrawing:
            if (u >= 0xa0 && u <= 0xff) out += static_cast<char>(u);
            else out += Cp437ToAscii(ch);
            break;
        default: out += Cp437ToAscii(ch); break;
    }
}

void AppendCursorMove(std::string& out, int col, int row) {
    out += "\x1b[";
    if (row != 1 || col != 1) AppendNumber(out, row);
    if (col != 1) {
        out += ';';
        AppendNumber(out, col);
    }
    out += 'H';
}

void AppendCell(std::string& out, const Cell& cell, int col, const WriterOptions& o, WriterState& s) {
    if (cell.Attr != s.SgrAttr) {
        Look to = LookOf(cell.Attr, o);
        if (s.SgrAttr < 0) {
            AppendSgrChange(out, nullptr, to);
        } else {
            Look from = LookOf(static_cast<uint8_t>(s.SgrAttr), o);
            AppendSgrChange(out, &from, to);
        }
        s.SgrAttr = cell.Attr;
    }
    AppendGlyph(out, cell, o, s);
    // After the terminal's last column the cursor waits to wrap: its place is not known.
    s.CursorCol = col >= o.TermCols ? 0 : col + 1;
}

// Brings the terminal's cursor to (col,row) for a write: by rewriting the few unchanged cells in
// between when that is shorter and needs no attribute change, else by a cursor move.
void MoveForWrite(std::string& out, const VideoGrid& grid, int col, int row, const WriterOptions& o, WriterState& s) {
    if (s.CursorRow == row && s.CursorCol == col) return;
    std::string move;
    AppendCursorMove(move, col, row);
    if (s.CursorRow == row && s.CursorCol > 0 && s.CursorCol < col && col - s.CursorCol <= 4) {
        std::string gap;
        WriterState trial = s;
        bool plain = true;
        for (int c = s.CursorCol; c < col && plain; ++c) {
            const Cell& cell = grid.At(c, row);
            plain = cell.Attr == trial.SgrAttr && (LineDrawingFor(cell.Char, o) != 0) == trial.InLineDrawing;
            if (plain) AppendCell(gap, cell, c, o, trial);
        }
        if (plain && gap.size() < move.size()) {
            out += gap;
            s = trial;
            return;
        }
    }
    out += move;
    s.CursorCol = col;
    s.CursorRow = row;
}

void PlaceCursor(std::string& out, const VideoGrid& grid, const WriterOptions& o, WriterState& s) {
    bool visible = grid.CursorVisible && grid.CursorCol >= 1 && grid.CursorCol <= ScreenCols &&
                   grid.CursorRow >= 1 && grid.CursorRow <= ScreenRows;
    if (visible && (s.CursorCol != grid.CursorCol || s.CursorRow != grid.CursorRow)) {
        AppendCursorMove(out, grid.CursorCol, grid.CursorRow);
        s.CursorCol = grid.CursorCol;
        s.CursorRow = grid.CursorRow;
    }
    int want = visible ? 1 : 0;
    if (s.CursorShown != want) {
        out += visible ? o.CursorShow : o.CursorHide;
        s.CursorShown = want;
    }
}

}  // namespace

void InvalidateWriter(WriterState& state) {
    state.SentValid = false;
    state.CursorCol = state.CursorRow = 0;
    state.SgrAttr = -1;
    state.InLineDrawing = false;
    state.CursorShown = -1;
}

int RenderFrame(const VideoGrid& grid, const WriterOptions& options, WriterState& state, std::string& out) {
    int sent = 0;
    for (int row = 1; row <= ScreenRows; ++row) {
        for (int col = 1; col <= ScreenCols; ++col) {
            std::size_t i = static_cast<std::size_t>((row - 1) * ScreenCols + (col - 1));
            const Cell& cell = grid.Cells[i];
            if (state.SentValid && state.Sent[i] == cell) continue;
            MoveForWrite(out, grid, col, row, options, state);
            AppendCell(out, cell, col, options, state);
            state.Sent[i] = cell;
            ++sent;
        }
    }
    state.SentValid = true;
    if (state.InLineDrawing) {
        out += options.LeaveLineDrawing;
        state.InLineDrawing = false;
    }
    PlaceCursor(out, grid, options, state);
    return sent;
}

std::string SgrFor(uint8_t attr, const WriterOptions& options) {
    std::string out;
    AppendSgrChange(out, nullptr, LookOf(attr, options));
    return out;
}

}  // namespace kestryn::platform
