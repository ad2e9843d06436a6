// Console check: shows boxes, every palette attribute and the CP437 characters the program uses,
// and echoes each key (its BIOS codes and shift byte) and each mouse reading onto the screen, so
// that a terminal's output and input can be checked by eye or by the end-to-end tests.
// Two Escape keys in a row end it (as does the end of input); it then prints one line.
// With CONSOLE_CHECK_FAULT set it writes to a page it may not touch once the screen is up, so
// that the tests see the terminal restored after a crash.
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/terminal_console.h"

using namespace kestryn::platform;

namespace {

// The attribute values of the program's palette (colour set, then the main form's five
// replacements), and of the monochrome set.
const uint8_t ColourAttrs[] = {0x1E, 0x9E, 0x1F, 0x70, 0x7F, 0x07, 0x0F, 0xF0, 0x1C, 0x4E, 0x3F,
                               0x3E, 0x08, 0x2E, 0x2F, 0x20, 0x78, 0x30, 0x74};
const uint8_t MonoAttrs[] = {0x07, 0x87, 0x0F, 0x70, 0xF0, 0x00};

constexpr uint8_t Plain = 0x07;
constexpr uint8_t Title = 0x70;

void Put(int col, int row, uint8_t attr, const std::string& text) {
    for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) <= ScreenCols; ++i)
        Video().At(col + static_cast<int>(i), row) = {static_cast<uint8_t>(text[i]), attr};
}

void Box(int left, int top, int right, int bottom, bool dbl, uint8_t attr) {
    const uint8_t* g = dbl ? reinterpret_cast<const uint8_t*>("\xC9\xBB\xC8\xBC\xCD\xBA")
                           : reinterpret_cast<const uint8_t*>("\xDA\xBF\xC0\xD9\xC4\xB3");
    for (int c = left; c <= right; ++c) {
        Video().At(c, top) = {g[4], attr};
        Video().At(c, bottom) = {g[4], attr};
    }
    for (int r = top; r <= bottom; ++r) {
        Video().At(left, r) = {g[5], attr};
        Video().At(right, r) = {g[5], attr};
    }
    Video().At(left, top) = {g[0], attr};
    Video().At(right, top) = {g[1], attr};
    Video().At(left, bottom) = {g[2], attr};
    Video().At(right, bottom) = {g[3], attr};
}

std::string Hex(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02X", v & 0xff);
    return b;
}

void DrawAttributes(bool mono) {
    Put(1, 3, Plain, "Palette:");
    const uint8_t* attrs = mono ? MonoAttrs : ColourAttrs;
    int count = mono ? static_cast<int>(sizeof MonoAttrs) : static_cast<int>(sizeof ColourAttrs);
    for (int i = 0; i < count; ++i) Put(10 + (i % 10) * 5, 3 + i / 10, attrs[i], " " + Hex(attrs[i]) + " ");
}

void DrawGlyphs() {
    Put(1, 14, Plain, "Glyphs:");
    for (int i = 0; i < 48; ++i) Video().At(10 + i, 14) = {static_cast<uint8_t>(176 + i), Plain};
    for (int i = 0; i < 32; ++i) Video().At(10 + i, 15) = {static_cast<uint8_t>(i), Plain};
    Video().At(43, 15) = {127, Plain};
    for (int i = 0; i < 48; ++i) Video().At(10 + i, 16) = {static_cast<uint8_t>(128 + i), Plain};
    for (int i = 0; i < 32; ++i) Video().At(10 + i, 17) = {static_cast<uint8_t>(224 + i), Plain};
}

void DrawScreen(bool mono, bool mouse) {
    Video() = VideoGrid{};
    Put(1, 1, Title, " KESTRYN console check                               Esc Esc ends the check   ");
    DrawAttributes(mono);
    Box(2, 6, 30, 12, true, 0x1F);
    Put(4, 8, 0x1F, "Double box");
    Box(33, 6, 60, 12, false, 0x70);
    Put(35, 8, 0x70, "Single box");
    DrawGlyphs();
    Put(1, 19, Plain, "Key: none");
    Put(1, 20, Plain, mouse ? "Mouse: no reading yet" : "Mouse: none");
    Put(1, 21, Plain, "Keys: 0");
    Video().CursorVisible = false;
}

void ShowKey(uint8_t ch, uint8_t scan, uint8_t shift, int count) {
    std::string line = "Key: " + (ch == 0 ? "0," + std::to_string(scan) : std::to_string(ch));
    line += " shift " + Hex(shift);
    Put(1, 19, Plain, line + std::string(40 - line.size(), ' '));
    Put(1, 21, Plain, "Keys: " + std::to_string(count) + "    ");
}

struct MouseSeen {
    int Buttons = -1, X = -1, Y = -1, Presses = 0, Releases = 0;
};

void ShowMouse(MouseSeen& seen, int b, int x, int y, uint8_t shift) {
    if (b == seen.Buttons && x == seen.X && y == seen.Y) return;
    if (b != 0 && seen.Buttons <= 0) ++seen.Presses;
    if (b == 0 && seen.Buttons > 0) ++seen.Releases;
    seen.Buttons = b;
    seen.X = x;
    seen.Y = y;
    std::string line = "Mouse: buttons " + std::to_string(b) + " at " + std::to_string(x / 8 + 1) + "," +
                       std::to_string(y / 8 + 1) + " (" + std::to_string(x) + "," + std::to_string(y) +
                       ") shift " + Hex(shift) + " presses " + std::to_string(seen.Presses) + " releases " +
                       std::to_string(seen.Releases);
    Put(1, 20, Plain, line + std::string(line.size() < 79 ? 79 - line.size() : 0, ' '));
}

}  // namespace

int main() {
    std::string message;
    if (!StartTerminalConsole(message)) {
        std::fprintf(stderr, "console_check: %s\n", message.c_str());
        return 2;
    }
    Console& con = TheConsole();
    int buttons = 0;
    bool mouse = con.MouseReset(buttons);
    DrawScreen(con.IsMonochrome(), mouse);
    con.Present();
    if (std::getenv("CONSOLE_CHECK_FAULT")) {
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    }
    int keys = 0;
    bool lastWasEscape = false;
    MouseSeen seen;
    for (;;) {   // the end of input delivers Escape keys, which end the loop
        if (con.KeyPressed()) {
            uint8_t ch = con.ReadKey();
            uint8_t scan = ch == 0 ? con.ReadKey() : 0;
            ShowKey(ch, scan, con.ShiftFlags(), ++keys);
            if (ch == 27 && lastWasEscape) break;
            lastWasEscape = ch == 27;
        } else if (mouse) {
            int b, x, y;
            con.MouseState(b, x, y);
            ShowMouse(seen, b, x, y, con.ShiftFlags());
        }
    }
    RestoreTerminal();
    std::printf("console check done: %d keys\n", keys);
    return 0;
}
