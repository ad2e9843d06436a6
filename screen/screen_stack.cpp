#include "screen/screen_stack.h"

#include <algorithm>
#include <new>

#include "screen/mouse.h"

namespace kestryn::screen {

ScreenStackState ScreenStack;

namespace {

constexpr int CellBytes = 2;

// Takes a block of the given size for the copy; false when there is no memory for it.
bool AllocateCopy(SavedScreen& entry, uint16_t size) {
    if (ScreenStack.Allocate && !ScreenStack.Allocate(size)) return false;
    try {
        entry.Copy.resize(size / CellBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ReleaseCopy(SavedScreen& entry) { std::vector<platform::Cell>().swap(entry.Copy); }

// Pushes a copy of size bytes starting at the byte offset of the video memory.
void Push(uint16_t offset, uint16_t size, uint16_t& status) {
    HideMouse();
    status = StatusNoMemory;
    if (ScreenStack.Depth < ScreenStackMax) {
        auto& grid = platform::Video();
        SavedScreen& entry = ScreenStack.Entries[ScreenStack.Depth];
        if (AllocateCopy(entry, size)) {
            entry.Size = size;
            entry.ScreenOffset = offset;
            entry.CursorCol = grid.CursorCol;
            entry.CursorRow = grid.CursorRow;
            auto from = grid.Cells.begin() + offset / CellBytes;
            std::copy(from, from + size / CellBytes, entry.Copy.begin());
            ++ScreenStack.Depth;
            status = 0;
        }
    }
    ShowMouse();
}

}  // namespace

void InitScreenSave() {
    while (ScreenStack.Depth > 0) ReleaseCopy(ScreenStack.Entries[--ScreenStack.Depth]);
}

void SetAllocationCheck(AllocationCheck check) { ScreenStack.Allocate = check; }

void SaveScreen(uint16_t& status) { Push(0, ScreenBytes, status); }

void SaveRows(uint8_t top, uint8_t bottom, uint16_t& status) {
    // Rows outside the screen are brought onto it, so a copy never reaches past the grid.
    int first = std::clamp(int(top), 1, platform::ScreenRows);
    int last = std::clamp(int(bottom), first, platform::ScreenRows);
    Push(uint16_t((first - 1) * RowBytes), uint16_t((last - first + 1) * RowBytes), status);
}

void RestoreScreen() {
    if (ScreenStack.Depth == 0) return;
    HideMouse();
    SavedScreen& entry = ScreenStack.Entries[ScreenStack.Depth - 1];
    auto& grid = platform::Video();
    std::copy(entry.Copy.begin(), entry.Copy.end(), grid.Cells.begin() + entry.ScreenOffset / CellBytes);
    ReleaseCopy(entry);
    grid.CursorCol = entry.CursorCol;
    grid.CursorRow = entry.CursorRow;
    --ScreenStack.Depth;
    NoteViewChanged();
    ShowMouse();
}

}  // namespace kestryn::screen
