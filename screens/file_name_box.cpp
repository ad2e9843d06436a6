#include "screens/file_name_box.h"

#include <filesystem>
#include <system_error>

#include "base/string_warnings.h"
#include "iolib/field_editors.h"
#include "iolib/library_state.h"
#include "iolib/yes_no.h"
#include "screen/conversions.h"
#include "screen/boxes.h"
#include "screen/dos_errors.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"
#include "screens/field_editing.h"
#include "settings/dialog_area.h"

namespace kestryn::screens {

namespace {

constexpr int BoxColumn = 3;
constexpr int BoxRow = 10;
constexpr int BoxWidth = 76;
constexpr int BoxHeight = 5;
constexpr int InputColumn = 5;
constexpr int HintRow = 11;
constexpr int InputRow = 12;
constexpr int KeysRow = 13;

// The box opens on the name it proposes, in the typing mode the user chose: say how to start afresh.
constexpr char KeysText[] = "Enter=OK   Esc=Cancel   ^Y=Clear the name";

bool InsideBox(int column, int row) {
    return column >= BoxColumn && column < BoxColumn + BoxWidth && row >= BoxRow && row < BoxRow + BoxHeight;
}

KESTRYN_STRING_INSERT_WARNING_OFF
void DrawBox(std::string_view title, std::string_view hint) {
    const uint8_t attr = screen::Palette.AttrDialog;
    screen::DrawSingleBox(BoxColumn, BoxRow, BoxHeight, BoxWidth, attr, attr);
    const std::string heading = " " + std::string(title) + " ";
    screen::WriteAt(BoxColumn + (BoxWidth - int(heading.size())) / 2, BoxRow, attr, heading);
    screen::WriteAt(InputColumn, HintRow, attr, hint.substr(0, FileNameWidth));
    screen::WriteAt(InputColumn, KeysRow, attr, KeysText);
}
KESTRYN_STRING_INSERT_WARNING_ON

}  // namespace

bool AskFileName(std::string_view title, std::string_view hint, std::string& name) {
    if (!settings::SaveDialogRows(BoxRow, BoxRow + BoxHeight)) return false;
    DrawBox(title, hint);
    iolib::FieldText work;
    work.Set(name.substr(0, FileNameWidth));
    screen::WriteAt(InputColumn, InputRow, screen::Palette.AttrNormal, std::string(FileNameWidth, ' '));
    bool accepted = false;
    for (;;) {
        uint8_t hotKey = 0;
        uint8_t exitCode = iolib::ExitNone;
        iolib::EditText(InputColumn, InputRow, work, FileNameWidth, hotKey, exitCode, iolib::TextCharacters::FileName);
        if (exitCode == iolib::ExitAccept || exitCode == iolib::ExitEscape) {
            accepted = exitCode == iolib::ExitAccept;
            break;
        }
        if (exitCode == iolib::ExitMouse && !InsideBox(screen::Mouse.LastMouseCol, screen::Mouse.LastMouseRow)) break;
    }
    screen::RestoreScreen();
    if (accepted) name = screen::TrimmedText(work.Str());
    return accepted;
}

bool HasFilePart(const std::string& name) {
    const std::string last = name.substr(name.find_last_of('/') + 1);
    return !last.empty() && last != "." && last != "..";
}

std::string SaveNameProblem(const std::string& typed, const std::string& path, std::string_view what) {
    if (typed.empty()) return "Enter a name for the " + std::string(what) + ".";
    if (typed.find_first_of("*?") != std::string::npos) return "A name to save under cannot hold * or ?.";
    std::error_code ignored;
    if (!HasFilePart(typed) || std::filesystem::is_directory(path, ignored))
        return (HasFilePart(typed) ? path : typed) + " is a directory: enter a file name.";
    // Refused before the question whether to replace it; a failed look is the write's to report.
    std::string target;
    loan::LoanFileReport report;
    if (!loan::ResolveSaveTarget(path, target, report) && report.SystemError == 0)
        return report.Problem + ": enter another name.";
    return "";
}

std::string NotSavedText(const loan::LoanFileReport& report, const std::string& path) {
    return "Not saved: " + (report.SystemError != 0 ? FileErrorText(report.SystemError, path, screen::FileAccess::Write)
                                                    : report.Problem);
}

std::string FileErrorText(int systemError, const std::string& path, screen::FileAccess access) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path parent = fs::path(path).parent_path();
    const bool directoryMissing = !fs::is_directory(parent.empty() ? fs::path(".") : parent, ignored);
    return screen::DosErrorText(screen::DosErrorFromErrno(systemError, directoryMissing, access)) + " " + path;
}

bool ConfirmReplace(uint8_t column, uint8_t row) {
    uint8_t answer = 'N', exitCode = 0;
    iolib::AskYesNo(column, row, "The file exists.", "Replace it?", answer, exitCode);
    return exitCode == iolib::ExitAccept && answer == 'Y';
}

}  // namespace kestryn::screens
