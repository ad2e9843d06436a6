#include "screens/file_picker.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "base/string_warnings.h"
#include "iolib/field_editors.h"
#include "iolib/input_loop.h"
#include "iolib/library_state.h"
#include "screen/boxes.h"
#include "screen/dos_errors.h"
#include "screen/file_matching.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "settings/dialog_area.h"

namespace kestryn::screens {

namespace {

constexpr int BoxColumn = 16;
constexpr int BoxRow = 4;
constexpr int BoxWidth = 48;
constexpr int BoxHeight = 19;
constexpr screen::Rect Box{BoxColumn, BoxRow, BoxWidth, BoxHeight};
constexpr int InnerColumn = Box.Inner().Column;
constexpr int InnerWidth = Box.Inner().Width;
constexpr int DirectoryRow = BoxRow + 1;
constexpr int FirstListRow = BoxRow + 2;
constexpr int ListRows = 15;
constexpr int KeysRow = FirstListRow + ListRows;
constexpr int ScrollMarkColumn = Box.Right();
constexpr uint8_t UpMark = 30;
constexpr uint8_t DownMark = 31;
constexpr uint8_t DirectoryBit = screen::FileDirectory;
constexpr uint16_t OrdinaryFiles = 0;

constexpr char PickerPrompt[] = "Choose a loan file: arrows and Enter, or click it twice; Esc cancels.";
constexpr char KeysText[] = "Enter=Open   Esc=Cancel";
constexpr char EmptyText[] = "No matching files here.";

struct PickerEntry {
    std::string Name;
    bool IsDirectory = false;
};

struct PickerView {
    std::string Directory;     // "" for the current directory, else ending in "/"
    std::string NamePattern;
    std::vector<PickerEntry> Entries;
    int Top = 0;
    int Marked = 0;
};

std::string UpperName(const std::string& name) {
    std::string upper = name;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return upper;
}

// ".." first, then the directories, then the files, each by name.
bool ListsBefore(const PickerEntry& a, const PickerEntry& b) {
    if ((a.Name == "..") != (b.Name == "..")) return a.Name == "..";
    if (a.IsDirectory != b.IsDirectory) return a.IsDirectory;
    return UpperName(a.Name) < UpperName(b.Name);
}

// A name the list leaves out: a hidden one, or one holding a control character, which no name
// typed or chosen here ever holds.
bool LeftOut(const std::string& name) {
    return (name.starts_with('.') && name != "..") ||
           std::any_of(name.begin(), name.end(), [](char ch) { return iolib::IsControlCharacter(uint8_t(ch)); });
}

// Collects the entries of one search; false with the DOS code when the search failed.
bool Collect(const std::string& pattern, uint16_t mask, bool directories, std::vector<PickerEntry>& entries,
             uint8_t& status) {
    screen::ForEachMatchingFile(
        pattern, mask,
        [&](screen::DirEntry& entry, const std::string&) {
            const bool isDirectory = (entry.Attr & DirectoryBit) != 0;
            if (isDirectory != directories) return;
            if (!LeftOut(entry.Name)) entries.push_back({entry.Name, isDirectory});
        },
        status);
    return status == 0 || status == screen::NoMoreFiles;
}

// The directories and the matching files of a directory; false with the DOS code.
bool ListDirectory(const std::string& directory, const std::string& namePattern, std::vector<PickerEntry>& entries,
                   uint8_t& status) {
    std::vector<PickerEntry> found;
    if (!Collect(directory + "*", DirectoryBit, true, found, status)) return false;
    if (!Collect(directory + namePattern, OrdinaryFiles, false, found, status)) return false;
    std::sort(found.begin(), found.end(), ListsBefore);
    entries = std::move(found);
    return true;
}

std::string JoinedDirectory(const std::string& directory, const std::string& name) {
    namespace fs = std::filesystem;
    std::string joined = (fs::path(directory.empty() ? "." : directory) / name).lexically_normal().string();
    if (joined == "." || joined == "./") return "";
    if (!joined.ends_with('/')) joined += '/';
    return joined;
}

// The text of a directory that fits the box: its end, when it is too long.
std::string FittedDirectory(const std::string& directory) {
    const std::string shown = directory.empty() ? "./" : directory;
    const size_t room = InnerWidth - 2;
    if (shown.size() <= room) return shown;
    return "..." + shown.substr(shown.size() - (room - 3));
}

KESTRYN_STRING_INSERT_WARNING_OFF
void DrawFrame(std::string_view name) {
    const uint8_t attr = screen::Palette.AttrDialog;
    screen::DrawSingleBox(BoxColumn, BoxRow, BoxHeight, BoxWidth, attr, attr);
    const std::string title = " " + std::string(name) + " ";
    screen::WriteAt(BoxColumn + (BoxWidth - int(title.size())) / 2, BoxRow, attr, title);
    screen::WriteAt(InnerColumn + 1, KeysRow, attr, KeysText);
}
KESTRYN_STRING_INSERT_WARNING_ON

KESTRYN_STRING_INSERT_WARNING_OFF
void DrawView(const PickerView& view) {
    const uint8_t attr = screen::Palette.AttrDialog;
    screen::WriteAt(InnerColumn, DirectoryRow, attr, std::string(InnerWidth, ' '));
    screen::WriteAt(InnerColumn + 1, DirectoryRow, attr, FittedDirectory(view.Directory));
    for (int line = 0; line < ListRows; ++line) {
        const int index = view.Top + line;
        std::string text;
        if (index < int(view.Entries.size())) {
            const PickerEntry& entry = view.Entries[index];
            text = entry.Name + (entry.IsDirectory ? "/" : "");
        } else if (index == 0) {
            text = EmptyText;
        }
        text = " " + text.substr(0, InnerWidth - 2);
        text.resize(InnerWidth, ' ');
        const bool marked = index == view.Marked && index < int(view.Entries.size());
        screen::WriteAt(InnerColumn, FirstListRow + line, marked ? screen::Palette.AttrSelect : attr, text);
    }
    const bool moreAbove = view.Top > 0;
    const bool moreBelow = view.Top + ListRows < int(view.Entries.size());
    screen::WriteAt(ScrollMarkColumn, FirstListRow, attr, std::string(1, char(moreAbove ? UpMark : 0xB3)));
    screen::WriteAt(ScrollMarkColumn, KeysRow - 1, attr, std::string(1, char(moreBelow ? DownMark : 0xB3)));
}
KESTRYN_STRING_INSERT_WARNING_ON

void MoveMark(PickerView& view, int to) {
    const int last = std::max<int>(int(view.Entries.size()) - 1, 0);
    view.Marked = std::clamp(to, 0, last);
    if (view.Marked < view.Top) view.Top = view.Marked;
    if (view.Marked >= view.Top + ListRows) view.Top = view.Marked - ListRows + 1;
}

// The next entry after the marked one whose name starts with the letter.
void JumpToLetter(PickerView& view, uint8_t letter) {
    const int count = int(view.Entries.size());
    for (int step = 1; step <= count; ++step) {
        const int index = (view.Marked + step) % count;
        if (std::toupper(static_cast<unsigned char>(view.Entries[index].Name[0])) == letter) {
            MoveMark(view, index);
            return;
        }
    }
}

bool EnterDirectory(PickerView& view, const std::string& directory) {
    std::vector<PickerEntry> entries;
    uint8_t status = 0;
    if (!ListDirectory(directory, view.NamePattern, entries, status)) {
        screen::ShowError(screen::DosErrorText(status));
        return false;
    }
    view.Directory = directory;
    view.Entries = std::move(entries);
    screen::NoteViewChanged();
    view.Top = 0;
    // The mark starts on the first file, behind the directories.
    const auto firstFile = std::find_if(view.Entries.begin(), view.Entries.end(),
                                        [](const PickerEntry& e) { return !e.IsDirectory; });
    MoveMark(view, firstFile == view.Entries.end() ? 0 : int(firstFile - view.Entries.begin()));
    return true;
}

// Opens the marked entry: a directory is entered, a file is chosen (true).
bool OpenMarked(PickerView& view, std::string& path) {
    if (view.Entries.empty()) return false;
    const PickerEntry entry = view.Entries[view.Marked];
    if (!entry.IsDirectory) {
        path = view.Directory + entry.Name;
        return true;
    }
    EnterDirectory(view, JoinedDirectory(view.Directory, entry.Name));
    return false;
}

enum class PickerStep { Stay, Chosen, Cancelled };

PickerStep ActOnClick(PickerView& view, std::string& path) {
    if (screen::Mouse.LastMouseButtons != screen::LeftButtonState) return PickerStep::Stay;
    const int col = screen::Mouse.LastMouseCol, row = screen::Mouse.LastMouseRow;
    if (!Box.Contains(col, row)) return PickerStep::Cancelled;
    const int index = view.Top + row - FirstListRow;
    const bool onList = row >= FirstListRow && row < KeysRow && col >= InnerColumn &&
                        col < InnerColumn + InnerWidth && index < int(view.Entries.size());
    if (!onList) return PickerStep::Stay;
    if (index != view.Marked) {
        MoveMark(view, index);
        return PickerStep::Stay;
    }
    return OpenMarked(view, path) ? PickerStep::Chosen : PickerStep::Stay;
}

PickerStep ActOnKey(PickerView& view, uint8_t key, uint8_t exitCode, std::string& path) {
    if (key != 13) {
        JumpToLetter(view, key);
        return PickerStep::Stay;
    }
    switch (exitCode) {
        case iolib::ExitUp: MoveMark(view, view.Marked - 1); break;
        case iolib::ExitDown: MoveMark(view, view.Marked + 1); break;
        case iolib::ExitPageUp: MoveMark(view, view.Marked - ListRows); break;
        case iolib::ExitPageDown: MoveMark(view, view.Marked + ListRows); break;
        case iolib::ExitHome: MoveMark(view, 0); break;
        case iolib::ExitEnd: MoveMark(view, int(view.Entries.size()) - 1); break;
        case iolib::ExitAccept: return OpenMarked(view, path) ? PickerStep::Chosen : PickerStep::Stay;
        case iolib::ExitEscape: return PickerStep::Cancelled;
        default: break;
    }
    return PickerStep::Stay;
}

}  // namespace

KESTRYN_STRING_INSERT_WARNING_OFF
bool PickLoanFile(std::string_view title, const std::string& pattern, std::string& path) {
    PickerView view;
    const size_t slash = pattern.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
    view.NamePattern = pattern.substr(directory.size());
    if (view.NamePattern.empty()) view.NamePattern = "*";
    if (!EnterDirectory(view, directory)) return false;
    if (!settings::SaveDialogRows(BoxRow, BoxRow + BoxHeight)) return false;
    screen::ShowMessage(PickerPrompt);
    DrawFrame(title);
    PickerStep step = PickerStep::Stay;
    while (step == PickerStep::Stay) {
        DrawView(view);
        screen::WaitMouseRelease();
        uint8_t key = 0, hotKey = 0, exitCode = iolib::ExitNone;
        iolib::ReadMenuKey(key, hotKey, exitCode);
        step = exitCode == iolib::ExitMouse ? ActOnClick(view, path) : ActOnKey(view, key, exitCode, path);
    }
    screen::RestoreScreen();
    return step == PickerStep::Chosen;
}
KESTRYN_STRING_INSERT_WARNING_ON

}  // namespace kestryn::screens
