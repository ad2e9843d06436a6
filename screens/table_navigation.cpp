/*
 * Turns keys and mouse clicks into table commands, and draws the key line and scroll bar those
 * clicks land on. ReadTableInput waits for one input and returns a command; ScrolledTop then works
 * out the new first line for the commands that scroll. Drawing and click handling share ItemWidth
 * and ThumbRow, so a click matches what is on the screen only if the caller passes the same items,
 * rows and line counts to both. No state is kept here between calls.
 */
#include "screens/table_navigation.h"

#include <algorithm>
#include <string>

#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "screen/mouse.h"
#include "screen/video.h"

namespace kestryn::screens {
namespace {

constexpr uint8_t UpArrow = 30, DownArrow = 31, Track = 176, Thumb = 219;
constexpr int KeyLineFirstColumn = 2;

// Name, one blank, label. "F1" with "Help" takes 7 cells, columns 2 to 8; after a gap of two the
// next item starts at column 11. ItemAt and DrawKeyLine must step by the same gap.
int ItemWidth(const KeyLineItem& item) {
    return int(std::char_traits<char>::length(item.KeyName) + 1 + std::char_traits<char>::length(item.Label));
}

// The item of the key line under a column, or -1.
int ItemAt(const KeyLineItem* items, int count, int column) {
    int start = KeyLineFirstColumn;
    for (int i = 0; i < count; ++i) {
        int width = ItemWidth(items[i]);
        if (column >= start && column < start + width) return i;
        start += width + 2;
    }
    return -1;
}

// The row of the thumb within top+1..bottom-1.
int ThumbRow(int top, int bottom, int first, int lines, int pageSize) {
    int track = bottom - top - 1;
    // At least 1, so that a table that fits on one page does not divide by zero.
    int range = std::max(1, lines - pageSize);
    if (track <= 1) return top + 1;
    // Scales first to the track, rounded to the nearest row. With top 3, bottom 22, 360 lines and
    // a page of 20, range is 340 and track 18: first 0 gives row 4, 170 gives row 13 and 340 gives
    // row 21.
    return top + 1 + (std::min(first, range) * (track - 1) + range / 2) / range;
}

TableInput ClickInput(const KeyLineItem* items, int count, int top, int bottom, int first, int lines,
                      int pageSize) {
    const auto& mouse = screen::Mouse;
    if (mouse.LastMouseButtons != screen::LeftButtonState) return {};
    int col = mouse.LastMouseCol, row = mouse.LastMouseRow;
    if (row == KeyLineRow) {
        int item = ItemAt(items, count, col);
        if (item >= 0) return {items[item].Command, items[item].Letter};
        return {};
    }
    if (col != ScrollBarColumn || row < top || row > bottom) return {};
    if (row == top) return {TableCommand::LineUp};
    if (row == bottom) return {TableCommand::LineDown};
    // A table that fits has no thumb drawn, but a row is still worked out here; the page commands
    // that result are harmless because ScrolledTop holds the first line at 0.
    int thumb = ThumbRow(top, bottom, first, lines, pageSize);
    if (row < thumb) return {TableCommand::PageUp};
    if (row > thumb) return {TableCommand::PageDown};
    return {};
}

TableCommand CommandOfExit(uint8_t exitCode) {
    switch (exitCode) {
        case iolib::ExitUp: return TableCommand::LineUp;
        case iolib::ExitDown: return TableCommand::LineDown;
        case iolib::ExitPageUp: return TableCommand::PageUp;
        case iolib::ExitPageDown: return TableCommand::PageDown;
        case iolib::ExitHome: return TableCommand::Home;
        case iolib::ExitEnd: return TableCommand::End;
        case iolib::ExitLeft: case iolib::ExitBackTab: return TableCommand::Left;
        case iolib::ExitRight: case iolib::ExitTab: return TableCommand::Right;
        case iolib::ExitEscape: case iolib::ExitAccept: return TableCommand::Close;
        case iolib::ExitHelp: return TableCommand::Help;
        default: return TableCommand::None;
    }
}

}  // namespace

void DrawKeyLine(const KeyLineItem* items, int count) {
    const auto& palette = screen::Palette;
    screen::WriteAt(1, KeyLineRow, palette.AttrBright, std::string(80, ' '));
    int column = KeyLineFirstColumn;
    for (int i = 0; i < count; ++i) {
        std::string key = items[i].KeyName;
        screen::WriteAt(column, KeyLineRow, palette.AttrHotKey, key);
        screen::WriteAt(column + int(key.size()) + 1, KeyLineRow, palette.AttrBright, items[i].Label);
        column += ItemWidth(items[i]) + 2;
    }
}

void DrawScrollBar(int top, int bottom, int first, int lines, int pageSize) {
    uint8_t attr = screen::Palette.AttrDialog;
    screen::WriteAt(ScrollBarColumn, top, attr, std::string(1, char(UpArrow)));
    screen::WriteAt(ScrollBarColumn, bottom, attr, std::string(1, char(DownArrow)));
    // No row equals -1, so a table that fits on one page shows a bare track.
    int thumb = lines > pageSize ? ThumbRow(top, bottom, first, lines, pageSize) : -1;
    for (int row = top + 1; row < bottom; ++row)
        screen::WriteAt(ScrollBarColumn, row, attr, std::string(1, char(row == thumb ? Thumb : Track)));
}

TableInput ReadTableInput(const KeyLineItem* items, int count, int top, int bottom, int first, int lines,
                          int pageSize) {
    uint8_t key = 0, hotKey = 0, exitCode = 0;
    iolib::ReadMenuKey(key, hotKey, exitCode);
    // Any key but 13 is a character and its exit code is not looked at; with 13 the exit code
    // tells what happened.
    if (key != 13) return {TableCommand::Letter, key};
    if (exitCode != iolib::ExitMouse) return {CommandOfExit(exitCode)};
    TableInput input = ClickInput(items, count, top, bottom, first, lines, pageSize);
    // Comes after ClickInput, which reads the click from the shared mouse state, and keeps a held
    // button from counting as another click.
    screen::WaitMouseRelease();
    return input;
}

int ScrolledTop(TableCommand command, int first, int lines, int pageSize) {
    int last = std::max(0, lines - pageSize);
    switch (command) {
        case TableCommand::LineUp: first -= 1; break;
        case TableCommand::LineDown: first += 1; break;
        case TableCommand::PageUp: first -= pageSize; break;
        case TableCommand::PageDown: first += pageSize; break;
        case TableCommand::Home: first = 0; break;
        case TableCommand::End: first = last; break;
        default: break;
    }
    // Commands that do not scroll are clamped too. With 100 lines and a page of 18, last is 82, so
    // a page down from 70 stops at 82, not 88.
    return std::clamp(first, 0, last);
}

}  // namespace kestryn::screens
