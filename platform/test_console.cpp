#include "platform/test_console.h"

#include "platform/key_codes.h"

namespace kestryn::platform {

TestConsole::TestConsole() : Previous(&TheConsole()) {
    SetConsole(this);
    Video() = VideoGrid{};
}

TestConsole::~TestConsole() { SetConsole(Previous); }

void TestConsole::Key(uint8_t ch, uint8_t shift) { Script.push_back({Kind::Key, ch, 0, 0, 1, 1, shift}); }

void TestConsole::ExtKey(uint8_t scan, uint8_t shift) { Script.push_back({Kind::Key, 0, scan, 0, 1, 1, shift}); }

void TestConsole::Type(std::string_view text) {
    for (char c : text) Key(static_cast<uint8_t>(c));
}

void TestConsole::Paste(std::string_view text) {
    for (char c : text) {
        if (c == 0) continue;   // would script an extended key
        Event e{Kind::Key, static_cast<uint8_t>(c)};
        e.Pasted = true;
        Script.push_back(e);
    }
}

void TestConsole::Alt(char key) { ExtKey(keys::AltScanCode(static_cast<uint8_t>(key)), AltBit); }

void TestConsole::Shift(uint8_t flags) { Script.push_back({Kind::Shift, flags}); }

void TestConsole::Press(int col, int row, int buttons) { Script.push_back({Kind::Mouse, 0, 0, buttons, col, row}); }

void TestConsole::Release(int col, int row) { Script.push_back({Kind::Mouse, 0, 0, 0, col, row}); }

void TestConsole::Wait(uint32_t ticks) { Script.push_back({Kind::Wait, 0, 0, 0, 1, 1, ticks}); }

void TestConsole::Wheel(int notches) {
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) ExtKey(notches < 0 ? keys::Up : keys::Down);
}

void TestConsole::EndInput() { Script.push_back({Kind::End}); }

void TestConsole::Advance(uint32_t ticks) { Clock = (Clock + ticks) % TicksPerDay; }

// Applies the shift changes, waits and mouse movements at the head of the script, stopping at
// the first key (which waits to be read) or after one mouse event (so that the program sees every
// press before its release).
void TestConsole::ApplyNonKeyEvents() {
    while (!Script.empty()) {
        Event& e = Script.front();
        if (e.What == Kind::Key) return;
        if (e.What == Kind::Shift) {
            StandingShift = e.A;
        } else if (e.What == Kind::Wait) {
            Advance(e.Ticks);
        } else if (e.What == Kind::End) {
            Ended = true;
        } else {
            MouseButtons = e.Buttons;
            MouseX = (e.Col - 1) * 8;
            MouseY = (e.Row - 1) * 8;
            Script.pop_front();
            return;
        }
        Script.pop_front();
    }
}

// Escape keys delivered after the end of input before the test console takes the program for
// one that never leaves.
constexpr int EscapesBeforeGivingUp = 1000;

bool TestConsole::KeyPressed() {
    HeldReadings = 0;
    if (!PendingBytes.empty() || Ended) return true;
    if (!Script.empty() && Script.front().What == Kind::Key) return true;
    if (Script.empty()) throw ScriptExhausted();
    // An idle poll: one tick passes, and the next scripted mouse or shift event happens.
    Advance(1);
    ApplyNonKeyEvents();
    return Ended || (!Script.empty() && Script.front().What == Kind::Key);
}

uint8_t TestConsole::ReadKey() {
    if (!PendingBytes.empty()) {
        uint8_t b = PendingBytes.front();
        PendingBytes.pop_front();
        return b;
    }
    for (;;) {
        if (Ended) {
            if (++EscapesAfterEnd > EscapesBeforeGivingUp) throw ScriptExhausted();
            KeyShift = 0;
            KeyPasted = false;
            return keys::Esc;
        }
        if (!Script.empty() && Script.front().What == Kind::Key) break;
        if (Script.empty()) throw ScriptExhausted();
        ApplyNonKeyEvents();
    }
    Event e = Script.front();
    Script.pop_front();
    // The shift bits of a scripted key hold for that key only, on top of the standing state.
    KeyShift = static_cast<uint8_t>(e.Ticks);
    KeyPasted = e.Pasted;
    if (e.A == 0) {
        PendingBytes.push_back(e.B);
        return 0;
    }
    return e.A;
}

bool TestConsole::MouseReset(int& buttons) {
    buttons = HasMouse ? 2 : 0;
    MouseButtons = 0;
    return HasMouse;
}

// A program that keeps reading a held button without polling the keyboard waits for its release
// (WaitMouseRelease): after a few such readings the next scripted mouse event happens (a scripted
// key ends the hold, as on the terminal), and with nothing left the script is exhausted instead of
// the test hanging.
constexpr int HeldReadingsBeforeAdvance = 64;

void TestConsole::MouseState(int& buttons, int& x, int& y) {
    if (MouseButtons != 0 && ++HeldReadings > HeldReadingsBeforeAdvance) {
        HeldReadings = 0;
        if (Script.empty()) throw ScriptExhausted();
        if (Script.front().What == Kind::Key) MouseButtons = 0;   // a key ends a hold whose release was lost
        else ApplyNonKeyEvents();
    }
    buttons = MouseButtons;
    x = MouseX;
    y = MouseY;
}

void TestConsole::Delay(int milliseconds) { Advance(static_cast<uint32_t>(milliseconds * 182 / 10000)); }

void TestConsole::Tone(int frequency, int milliseconds) {
    ++Beeps;
    ToneFrequencies.push_back(frequency);
    Delay(milliseconds);
}

void TestConsole::Today(int& year, int& month, int& day) {
    year = TodayYear;
    month = TodayMonth;
    day = TodayDay;
}

std::string TestConsole::RowText(int row) const { return Text(1, row, ScreenCols); }

std::string TestConsole::Text(int col, int row, int length) const {
    std::string s;
    const VideoGrid& grid = Video();
    for (int i = 0; i < length && col + i <= ScreenCols; ++i) s += static_cast<char>(grid.At(col + i, row).Char);
    return s;
}

uint8_t TestConsole::AttrAt(int col, int row) const { return Video().At(col, row).Attr; }

}  // namespace kestryn::platform
