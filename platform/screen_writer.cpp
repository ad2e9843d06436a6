#include "platform/screen_writer.h"

#include <term.h>

#include <algorithm>
#include <cstring>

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

std::string Repeated(const char* s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

void KeepShorter(std::string& best, std::string&& candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

std::string Expanded(const char* cap, int p1, int p2 = 0) {
    std::string out;
    ExpandCapability(cap, p1, p2, out);
    return out;
}

bool Has(const char* cap) { return cap != nullptr && *cap != '\0'; }

// The string without its padding ($<delay>: for old terminals, not sent), when it uses only the
// forms of cursor and scrolling strings: %i, %p1, %p2, %d and %%, each %d printing a number pushed
// before it. Anything else is refused, above all a text parameter, which tiparm would read where a
// number was given; so is padding left open.
bool CursorStringForm(const char* cap, std::string& bare) {
    int depth = 0;
    for (const char* c = cap; *c; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            c = std::strchr(c, '>');
            if (c == nullptr) return false;
            continue;
        }
        bare += *c;
        if (*c != '%') continue;
        switch (*++c) {
            case '%': case 'i': break;
            case 'p':
                if ((c[1] != '1' && c[1] != '2') || depth == 4) return false;
                bare += *c++;
                ++depth;
                break;
            case 'd':
                if (depth-- == 0) return false;
                break;
            default: return false;   // another form, or the end of the string
        }
        bare += *c;
    }
    return true;
}

// The motions along one axis: an address, a one-step move (repeated up to a few times) and a
// counted move each way.
struct AxisMotions {
    const char* Address;
    const char *Back1, *BackBy, *Forward1, *ForwardBy;
    int Back1Most, Forward1Most;
};

AxisMotions ColumnMotions(const WriterOptions& o) {
    return {o.ColumnAddress, o.CursorLeft1, o.CursorLeftBy, o.CursorRight1, o.CursorRightBy, 8, 2};
}

// No one-step move down: cud1 is a line feed, which the terminal's output processing may turn
// into a carriage return and line feed.
AxisMotions RowMotions(const WriterOptions& o) {
    return {o.RowAddress, o.CursorUp1, o.CursorUpBy, nullptr, o.CursorDownBy, 2, 0};
}

// The shortest motion from `from` to `to` along an axis ("" when there is none).
std::string AxisMove(int from, int to, const AxisMotions& m) {
    std::string best;
    if (from == to) return best;
    auto consider = [&best](std::string&& candidate) {
        if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = std::move(candidate);
    };
    consider(Expanded(m.Address, to - 1));
    bool back = to < from;
    int n = back ? from - to : to - from;
    const char* one = back ? m.Back1 : m.Forward1;
    if (Has(one) && n <= (back ? m.Back1Most : m.Forward1Most)) consider(Repeated(one, n));
    consider(Expanded(back ? m.BackBy : m.ForwardBy, n));
    return best;
}

// Along a row, a carriage return and a move from the first column may be shorter still.
std::string HorizontalMove(int from, int to, const WriterOptions& o) {
    std::string best = AxisMove(from, to, ColumnMotions(o));
    if (to < from && Has(o.CarriageReturn)) {
        std::string rest = AxisMove(1, to, ColumnMotions(o));
        std::string viaReturn = o.CarriageReturn + rest;
        if ((to == 1 || !rest.empty()) && (best.empty() || viaReturn.size() < best.size())) best = std::move(viaReturn);
    }
    return best;
}

// The shortest cursor motion from where the terminal has the cursor to (col,row): an absolute
// move, or (from a known place) relative moves, a carriage return, a column or row address.
std::string BestMove(const WriterState& s, int col, int row, const WriterOptions& o) {
    std::string best;
    AppendCursorMove(best, col, row);
    if (s.CursorRow == 0 || s.CursorCol == 0) return best;
    std::string vertical = AxisMove(s.CursorRow, row, RowMotions(o));
    if (row != s.CursorRow && vertical.empty()) return best;
    std::string horizontal = HorizontalMove(s.CursorCol, col, o);
    if (col != s.CursorCol && horizontal.empty()) return best;
    KeepShorter(best, vertical + horizontal);
    return best;
}

// Brings the terminal's cursor to (col,row) for a write: by rewriting the few unchanged cells in
// between when that is shorter and needs no attribute change, else by the shortest move.
void MoveForWrite(std::string& out, const VideoGrid& grid, int col, int row, const WriterOptions& o, WriterState& s) {
    if (s.CursorRow == row && s.CursorCol == col) return;
    std::string move = BestMove(s, col, row, o);
    if (s.CursorRow == row && s.CursorCol > 0 && s.CursorCol < col && col - s.CursorCol < static_cast<int>(move.size())) {
        std::string gap;
        WriterState trial = s;
        bool plain = true;
        for (int c = s.CursorCol; c < col && plain && gap.size() < move.size(); ++c) {
            const Cell& cell = grid.At(c, row);
            plain = cell.Attr == trial.SgrAttr && (LineDrawingFor(cell.Char, o) != 0) == trial.InLineDrawing;
            if (plain) AppendCell(gap, cell, c, o, trial);
        }
        if (plain && trial.CursorCol == col && gap.size() < move.size()) {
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
        out += BestMove(s, grid.CursorCol, grid.CursorRow, o);
        s.CursorCol = grid.CursorCol;
        s.CursorRow = grid.CursorRow;
    }
    int want = visible ? 1 : 0;
    if (s.CursorShown != want) {
        out += visible ? o.CursorShow : o.CursorHide;
        s.CursorShown = want;
    }
}

// --- scrolling ------------------------------------------------------------------------------

using Rows = std::array<bool, ScreenRows + 1>;   // indexed by 1-based row

const Cell* RowOf(const std::array<Cell, ScreenCols * ScreenRows>& cells, int row) {
    return cells.data() + (row - 1) * ScreenCols;
}

bool SameRow(const Cell* a, const Cell* b) { return std::memcmp(a, b, sizeof(Cell) * ScreenCols) == 0; }   // two plain bytes a cell

int SameCells(const Cell* a, const Cell* b) {
    if (SameRow(a, b)) return ScreenCols;
    // Compared as 16-bit words, which the compiler does many at a time.
    uint16_t x[ScreenCols], y[ScreenCols];
    std::memcpy(x, a, sizeof x);
    std::memcpy(y, b, sizeof y);
    int same = 0;
    for (int i = 0; i < ScreenCols; ++i) same += x[i] == y[i];
    return same;
}

// A scroll of rows Top..Bottom by Shift rows: up (the content moves towards row 1) when Shift > 0.
struct ScrollPlan {
    int Top = 0, Bottom = 0, Shift = 0;
};

// The scroll that puts the most cells of the new frame in place, if any puts more in place than
// it takes away: for each shift, the run of rows that gains most by it (the rows scrolled in
// count as lost). The caller checks that it pays in bytes.
ScrollPlan FindScroll(const VideoGrid& grid, const WriterState& s) {
    std::array<int, ScreenRows + 1> inPlace{};
    int changedRows = 0;
    for (int r = 1; r <= ScreenRows; ++r) {
        inPlace[r] = SameCells(RowOf(grid.Cells, r), RowOf(s.Sent, r));
        changedRows += inPlace[r] < ScreenCols;
    }
    ScrollPlan best;
    if (changedRows < 2) return best;
    int bestGain = 0;
    for (int shift = -(ScreenRows - 1); shift <= ScreenRows - 1; ++shift) {
        if (shift == 0) continue;
        int first = shift > 0 ? 1 : 1 - shift, last = shift > 0 ? ScreenRows - shift : ScreenRows;
        int runGain = 0, runStart = first;
        for (int r = first; r <= last; ++r) {
            int gain = SameCells(RowOf(grid.Cells, r), RowOf(s.Sent, r + shift)) - inPlace[r];
            if (runGain <= 0) {
                runGain = 0;
                runStart = r;
            }
            runGain += gain;
            if (runGain <= bestGain) continue;
            // The rows scrolled in lose what they showed.
            int lost = 0, n = shift > 0 ? shift : -shift;
            for (int k = 1; k <= n; ++k) lost += inPlace[shift > 0 ? r + k : runStart - k];
            if (runGain - lost > bestGain) {
                bestGain = runGain - lost;
                best = shift > 0 ? ScrollPlan{runStart, r + shift, shift} : ScrollPlan{runStart + shift, r, shift};
            }
        }
    }
    return best;
}

// Scrolls the terminal as planned and the sent frame with it; the rows scrolled in are marked to
// be drawn. False, with nothing sent, when the terminal lacks what it takes.
bool ApplyScroll(const ScrollPlan& plan, const WriterOptions& o, WriterState& s, Rows& redraw, std::string& out) {
    std::string region, whole;
    if (!ExpandCapability(o.ScrollRegion, plan.Top - 1, plan.Bottom - 1, region) ||
        !ExpandCapability(o.ScrollRegion, 0, o.TermRows - 1, whole))
        return false;
    bool up = plan.Shift > 0;
    int n = up ? plan.Shift : -plan.Shift;
    // Setting the region homes the cursor; then by count, or one line at a time from the edge.
    std::string scroll = Expanded(up ? o.ScrollForwardBy : o.ScrollReverseBy, n);
    if (const char* one = up ? o.ScrollForward : o.ScrollReverse; Has(one)) {
        std::string each;
        AppendCursorMove(each, 1, up ? plan.Bottom : plan.Top);
        each += Repeated(one, n);
        if (scroll.empty() || each.size() < scroll.size()) scroll = each;
    }
    if (scroll.empty()) return false;
    out += region + scroll + whole;
    s.CursorCol = s.CursorRow = 0;
    if (up) {
        for (int r = plan.Top; r <= plan.Bottom - n; ++r)
            std::copy_n(RowOf(s.Sent, r + n), ScreenCols, s.Sent.begin() + (r - 1) * ScreenCols);
        for (int r = plan.Bottom - n + 1; r <= plan.Bottom; ++r) redraw[r] = true;
    } else {
        for (int r = plan.Bottom; r >= plan.Top + n; --r)
            std::copy_n(RowOf(s.Sent, r - n), ScreenCols, s.Sent.begin() + (r - 1) * ScreenCols);
        for (int r = plan.Top; r < plan.Top + n; ++r) redraw[r] = true;
    }
    return true;
}

// The changed cells (all of the rows marked), then the cursor. With a limit, gives up (-1) as
// soon as out holds more than that.
int RenderCells(const VideoGrid& grid, const WriterOptions& options, WriterState& state, const Rows& redraw,
                std::string& out, std::size_t limit = std::string::npos) {
    int sent = 0;
    for (int row = 1; row <= ScreenRows; ++row) {
        if (out.size() > limit) return -1;
        if (state.SentValid && !redraw[row] && SameRow(RowOf(grid.Cells, row), RowOf(state.Sent, row))) continue;
        for (int col = 1; col <= ScreenCols; ++col) {
            std::size_t i = static_cast<std::size_t>((row - 1) * ScreenCols + (col - 1));
            const Cell& cell = grid.Cells[i];
            if (state.SentValid && !redraw[row] && state.Sent[i] == cell) continue;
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

}  // namespace

void InvalidateWriter(WriterState& state) {
    state.SentValid = false;
    state.CursorCol = state.CursorRow = 0;
    state.SgrAttr = -1;
    state.InLineDrawing = false;
    state.CursorShown = -1;
}

int RenderFrame(const VideoGrid& grid, const WriterOptions& options, WriterState& state, std::string& out) {
    Rows none{};
    ScrollPlan plan;
    if (state.SentValid && Has(options.ScrollRegion)) plan = FindScroll(grid, state);
    if (plan.Shift == 0) return RenderCells(grid, options, state, none, out);
    // Scrolled, and drawn directly only as far as that could still be shorter.
    std::string scrolled, direct;
    WriterState scrolledState = state;
    Rows redraw{};
    if (ApplyScroll(plan, options, scrolledState, redraw, scrolled)) {
        int scrolledSent = RenderCells(grid, options, scrolledState, redraw, scrolled);
        WriterState directState = state;
        int directSent = RenderCells(grid, options, directState, none, direct, scrolled.size());
        if (directSent < 0 || direct.size() > scrolled.size()) {
            out += scrolled;
            state = scrolledState;
            return scrolledSent;
        }
        out += direct;
        state = directState;
        return directSent;
    }
    return RenderCells(grid, options, state, none, out);
}

std::string SgrFor(uint8_t attr, const WriterOptions& options) {
    std::string out;
    AppendSgrChange(out, nullptr, LookOf(attr, options));
    return out;
}

bool ExpandCapability(const char* cap, int p1, int p2, std::string& out) {
    std::string bare;
    if (!Has(cap) || !CursorStringForm(cap, bare)) return false;
    const char* expanded = tiparm(bare.c_str(), p1, p2);
    if (expanded == nullptr) return false;
    out += expanded;
    return true;
}

}  // namespace kestryn::platform
