#pragma once
// A stack of saved copies of the screen (whole or a band of rows) with the cursor position, so
// that a dialog leaves the screen exactly as it found it.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/console.h"

namespace kestryn::screen {

constexpr uint16_t StatusNoMemory = 203;
constexpr int ScreenStackMax = 255;
constexpr uint16_t RowBytes = 160;
constexpr uint16_t ScreenBytes = 4000;

struct SavedScreen {
    uint16_t Size = 0;                    // bytes copied: 160 per row
    int CursorCol = 1;
    int CursorRow = 1;
    std::vector<platform::Cell> Copy;     // the saved cells
    uint16_t ScreenOffset = 0;            // byte offset in the video memory: (top - 1) * 160
};

// Decides whether an allocation of this many bytes succeeds; tests install one that refuses.
using AllocationCheck = bool (*)(uint16_t bytes);

struct ScreenStackState {
    uint8_t Depth = 0;
    std::array<SavedScreen, ScreenStackMax> Entries;
    AllocationCheck Allocate = nullptr;   // none: allocate normally
};

extern ScreenStackState ScreenStack;

// Empties the stack and releases every copy (start-up, tests).
void InitScreenSave();
void SetAllocationCheck(AllocationCheck check);

// Status 0 when the copy was pushed, 203 when there was no memory (nothing pushed).
void SaveScreen(uint16_t& status);
void SaveRows(uint8_t top, uint8_t bottom, uint16_t& status);
// Pops the newest copy back onto the screen; nothing on an empty stack.
void RestoreScreen();

}  // namespace kestryn::screen
