#pragma once
// The stand-in for the PC's video memory, BIOS keyboard, INT 33h mouse, timer tick, speaker and
// system date. Every service above this layer talks to the hardware only through Console.
#include <array>
#include <cstdint>

namespace kestryn::platform {

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

// One character cell: a code page 437 character and a PC text attribute byte.
struct Cell {
    uint8_t Char = ' ';
    uint8_t Attr = 0x07;
    bool operator==(const Cell&) const = default;
};

// The "video memory": 80 x 25 cells, row-major, cell (col,row) at (row-1)*80 + (col-1).
struct VideoGrid {
    std::array<Cell, ScreenCols * ScreenRows> Cells{};
    int CursorCol = 1;        // 1-based hardware cursor position
    int CursorRow = 1;
    bool CursorVisible = true;
    uint8_t BorderColour = 0;

    Cell& At(int col, int row) { return Cells[(row - 1) * ScreenCols + (col - 1)]; }
    const Cell& At(int col, int row) const { return Cells[(row - 1) * ScreenCols + (col - 1)]; }
};

// Bits of the BIOS shift/lock flag byte (0040:0017).
enum ShiftBits : uint8_t {
    RightShiftBit = 0x01,
    LeftShiftBit = 0x02,
    CtrlBit = 0x04,
    AltBit = 0x08,
    ScrollLockBit = 0x10,
    NumLockBit = 0x20,
    CapsLockBit = 0x40,
    InsertBit = 0x80,
};

// BIOS timer ticks per day; the tick count wraps to 0 at midnight.
constexpr uint32_t TicksPerDay = 1573040;

class Console {
public:
    virtual ~Console() = default;

    // Video: colour (false) or monochrome (true) display.
    virtual bool IsMonochrome() = 0;
    // Shows the grid as it stands now (the terminal console sends only what changed).
    virtual void Present() = 0;

    // Keyboard. KeyPressed tells whether a key is waiting; when none is, it may first show the
    // grid and wait for input, so that a polling loop idles instead of spinning: about one tick
    // at first, and, while the polls repeat with nothing changed, until input comes or something
    // timed is due. ReadKey blocks for a key: a character, or 0 followed by the scan code of an
    // extended key (two calls). ShiftFlags is the shift/lock byte for the key being delivered.
    virtual bool KeyPressed() = 0;
    virtual uint8_t ReadKey() = 0;
    virtual uint8_t ShiftFlags() = 0;
    // Whether the key being delivered came from a paste (text only, never a command).
    virtual bool KeyFromPaste() { return false; }

    // INT 33h mouse. MouseReset returns false when there is no mouse, else true and the number
    // of buttons. MouseState gives the buttons (bit 0 left, bit 1 right, bit 2 middle) and the
    // position in 640 x 200 points: x = (column - 1) * 8, y = (row - 1) * 8.
    virtual bool MouseReset(int& buttons) = 0;
    virtual void MouseShow() = 0;
    virtual void MouseHide() = 0;
    virtual void MouseState(int& buttons, int& x, int& y) = 0;

    // Timer tick count (18.2 per second, wrapping at TicksPerDay), a pause, the speaker.
    virtual uint32_t Ticks() = 0;
    virtual void Delay(int milliseconds) = 0;
    virtual void Tone(int frequency, int milliseconds) = 0;

    // The local date.
    virtual void Today(int& year, int& month, int& day) = 0;

    // Expanded-memory driver test (DOS overlay manager); Linux has none.
    virtual bool EmsDriverPresent() { return false; }

    // End of input: the terminal went away. From then on KeyPressed reports a key waiting and
    // ReadKey delivers Escape keys, so that whatever waits for a key is led out; the main loop
    // asks this to leave at once.
    virtual bool InputEnded() { return false; }
};

// A console that does nothing and has no input: installed until start-up installs a real one
// (a program that waits for input here sees a key waiting never). Derive from it to give one
// service only, e.g. the real date.
class SilentConsole : public Console {
public:
    bool IsMonochrome() override { return false; }
    void Present() override {}
    bool KeyPressed() override { return false; }
    uint8_t ReadKey() override { return 27; }
    uint8_t ShiftFlags() override { return 0; }
    bool MouseReset(int& buttons) override { buttons = 0; return false; }
    void MouseShow() override {}
    void MouseHide() override {}
    void MouseState(int& buttons, int& x, int& y) override { buttons = x = y = 0; }
    uint32_t Ticks() override { return 0; }
    void Delay(int) override {}
    void Tone(int, int) override {}
    void Today(int& year, int& month, int& day) override { year = 2000; month = 1; day = 1; }
};

// The one video grid, owned by the platform and presented by the active console.
VideoGrid& Video();

// The active console. Start-up installs the terminal console; tests install a TestConsole.
Console& TheConsole();
void SetConsole(Console* console);

}  // namespace kestryn::platform
