#pragma once
// A console for tests: scripted keys, mouse and shift state, a virtual clock that moves only when
// told (or by the program's own delays and idle polls), and the grid, cursor and beeps open for
// assertions. Whole flows run through it in milliseconds, with no terminal and no sleeping.
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/key_codes.h"

namespace kestryn::platform {

// Thrown when the program waits for input that the script does not hold: a test that ends this
// way has a wrong script or a program that does not stop where it should.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("test console: the program waits for input beyond the script") {}
};

class TestConsole : public Console {
public:
    TestConsole();
    ~TestConsole() override;

    // --- the script -------------------------------------------------------------------------
    void Key(uint8_t ch, uint8_t shift = 0);           // a plain character key
    void ExtKey(uint8_t scan, uint8_t shift = 0);      // an extended key: 0 then scan code
    void Type(std::string_view text);                   // plain characters, one key each
    void Paste(std::string_view text);                  // text pasted: every byte a key from a paste
    void Alt(char key);                                 // Alt+key with its BIOS scan code
    void Shift(uint8_t flags);                          // shift/lock byte from now on
    void Press(int col, int row, int buttons = 1);      // mouse buttons down at a cell
    void Release(int col, int row);                     // all buttons up at a cell
    void Click(int col, int row) { Press(col, row); Release(col, row); }
    void Wait(uint32_t ticks);                          // nothing happens for this many ticks
    void Wheel(int notches);                            // mouse wheel: Up keys when negative, Down keys when positive
    void EndInput();                                    // the terminal goes away: Esc keys from then on
    bool ScriptDone() const { return Script.empty(); }

    // --- what the program did ---------------------------------------------------------------
    std::string RowText(int row) const;                        // 80 characters of a row
    std::string Text(int col, int row, int length) const;      // characters of a run of cells
    uint8_t AttrAt(int col, int row) const;
    int Beeps = 0;                                              // tones sounded
    std::vector<int> ToneFrequencies;
    int MouseShowCalls = 0, MouseHideCalls = 0;
    int PresentCalls = 0;

    // --- settings -----------------------------------------------------------------------------
    bool Monochrome = false;
    bool HasMouse = true;
    bool EmsDriver = false;
    uint32_t Clock = 0;                  // current tick count
    int TodayYear = 2026, TodayMonth = 12, TodayDay = 20;

    // Console
    bool IsMonochrome() override { return Monochrome; }
    void Present() override { ++PresentCalls; }
    bool KeyPressed() override;
    uint8_t ReadKey() override;
    uint8_t ShiftFlags() override { return static_cast<uint8_t>(StandingShift | KeyShift); }
    bool KeyFromPaste() override { return KeyPasted; }
    bool MouseReset(int& buttons) override;
    void MouseShow() override { ++MouseShowCalls; }
    void MouseHide() override { ++MouseHideCalls; }
    void MouseState(int& buttons, int& x, int& y) override;
    uint32_t Ticks() override { return Clock; }
    void Delay(int milliseconds) override;
    void Tone(int frequency, int milliseconds) override;
    void Today(int& year, int& month, int& day) override;
    bool EmsDriverPresent() override { return EmsDriver; }
    bool InputEnded() override { return Ended; }

private:
    enum class Kind { Key, Shift, Mouse, Wait, End };
    struct Event {
        Kind What;
        uint8_t A = 0, B = 0;   // key: char, scan (A==0 means extended); shift: flags
        int Buttons = 0, Col = 1, Row = 1;
        uint32_t Ticks = 0;
        bool Pasted = false;
    };
    void ApplyNonKeyEvents();
    void Advance(uint32_t ticks);
    std::deque<Event> Script;
    std::deque<uint8_t> PendingBytes;   // second byte of an extended key
    uint8_t StandingShift = 0;   // set by Shift(): holds until changed
    uint8_t KeyShift = 0;        // the shift bits that came with the last key read
    bool KeyPasted = false;      // the last key read came from a paste
    int MouseButtons = 0, MouseX = 0, MouseY = 0;
    int HeldReadings = 0;        // mouse readings in a row, with a button held, without a key poll
    bool Ended = false;          // the scripted end of input has been reached
    int EscapesAfterEnd = 0;
    Console* Previous = nullptr;
};

}  // namespace kestryn::platform
