#include "core/overlay_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/screen_status_codes.h"
#include "core/overlay_manager.h"
#include "iolib/input_loop.h"
#include "screen/boxes.h"
#include "screen/dos_errors.h"
#include "screen/message_lines.h"
#include "screen/mouse.h"
#include "screen/screen_stack.h"
#include "screen/video.h"

namespace kestryn::core {

namespace {

constexpr char MissingErrorLine[] = "\"KESTRYN.OVR\" not found!  Press ENTER to continue or ESC to quit!";
constexpr char UnavailableErrorLine[] = "\"KESTRYN.OVR\" not found!  Requested program function UNAVAILABLE!";
constexpr char DialogTitle[] = "Overlay Manager Error!";
constexpr char ReadyButMissing[] = "Overlay Manager was initialized, but KESTRYN.OVR not found!";
constexpr char NotInitialized[] = "Overlay Manager not initialized!";
constexpr const char* Explanation[] = {
    "     KESTRYN cannot run without the file KESTRYN.OVR.  Refer to",
    " the \"Overlay Manager\" section in the KESTRYN manual for help in",
    " resolving this error.  If you can fix this error, select",
    " \"CONTINUE\".  Otherwise, select \"QUIT\" to terminate KESTRYN and",
    " return to DOS.",
};

constexpr uint16_t AccessDenied = 5;   // the DOS code for a path that is no readable file
constexpr uint8_t ButtonRow = 20, ShadowRow = 21, CloseRow = 7;
// The dialog's results, in the shared status codes.
constexpr uint8_t StatusContinue = StatusAccept, StatusQuit = StatusEscape;
constexpr uint8_t StatusIgnoredClick = iolib::ExitClickOutside, StatusClick = StatusMouse;
constexpr uint8_t CharHalfBlockLower = 220, CharHalfBlockUpper = 223, CharArrowRight = 26, CharArrowLeft = 27;

struct ButtonLook {
    uint8_t Left;          // first cell of the colour button
    const char* Text;      // colour button text
    const char* PressedText;
    uint8_t ShadowCol;     // the lower half block to its right
    uint8_t HotCol;        // the hot letter
    uint8_t FocusCol, FocusLen;   // cells that show the focus
    uint8_t MonoLeft, MonoRight;  // monochrome brackets
};
constexpr ButtonLook ContinueButton{21, "  Continue  ", "  Continue  ", 33, 23, 24, 7, 21, 32};
constexpr ButtonLook QuitButton{49, "    Quit     ", "    Quit    ", 61, 53, 54, 3, 49, 60};

bool Monochrome() { return screen::Video.VideoSegment == screen::MonochromeSegment; }

uint8_t ShadowColour() { return uint8_t(screen::Palette.AttrError & 0xF0); }

void DrawButton(const ButtonLook& b) {
    const screen::PaletteSet& p = screen::Palette;
    if (Monochrome()) {
        if (&b == &ContinueButton) {
            screen::WriteAt(22, ButtonRow, p.AttrNormal, " Continue ");
            screen::WriteAt(b.MonoLeft, ButtonRow, p.AttrBright, "[");
            screen::WriteAt(b.MonoRight, ButtonRow, p.AttrBright, "]");
        } else {
            screen::WriteAt(b.MonoLeft, ButtonRow, p.AttrNormal, "[   Quit   ]");
        }
        screen::SetAttrAt(b.HotCol, ButtonRow, p.AttrBright, 1);
        return;
    }
    screen::WriteAt(b.Left, ButtonRow, p.AttrButton, b.Text);
    screen::WriteAt(b.ShadowCol, ButtonRow, ShadowColour(), std::string(1, char(CharHalfBlockLower)));
    screen::WriteAt(b.Left + 1, ShadowRow, ShadowColour(), std::string(12, char(CharHalfBlockUpper)));
    screen::SetAttrAt(b.HotCol, ButtonRow, p.AttrButtonKey, 1);
}

void ShowMonochromeFocus(const ButtonLook& focused, const ButtonLook& other) {
    const screen::PaletteSet& p = screen::Palette;
    screen::WriteAt(focused.MonoLeft - 1, ButtonRow, p.AttrDialog, std::string(1, char(CharArrowRight)));
    screen::WriteAt(focused.MonoRight + 1, ButtonRow, p.AttrDialog, std::string(1, char(CharArrowLeft)));
    screen::WriteAt(other.MonoLeft - 1, ButtonRow, p.AttrError, " ");
    screen::WriteAt(other.MonoRight + 1, ButtonRow, p.AttrError, " ");
    screen::SetAttrAt(focused.MonoLeft, ButtonRow, p.AttrBright, 1);
    screen::SetAttrAt(focused.MonoRight, ButtonRow, p.AttrBright, 1);
    screen::SetAttrAt(other.MonoLeft, ButtonRow, p.AttrNormal, 1);
    screen::SetAttrAt(other.MonoRight, ButtonRow, p.AttrNormal, 1);
}

// The button moves onto its shadow while the mouse button is held, then comes back.
char PressButton(const ButtonLook& b, uint8_t newFocus, uint8_t& focus, char result) {
    const screen::PaletteSet& p = screen::Palette;
    focus = newFocus;
    ShowContinueQuitFocus(focus);
    if (Monochrome()) {
        screen::SetAttrAt(b.MonoLeft + 1, ButtonRow, p.AttrDialog, 10);
    } else {
        screen::SetAttrAt(b.Left, ButtonRow, p.AttrError, 1);
        screen::WriteAt(b.Left + 1, ButtonRow, p.AttrButtonSel, b.PressedText);
        screen::WriteAt(b.Left + 1, ShadowRow, p.AttrError, std::string(12, ' '));
    }
    screen::WaitMouseRelease();
    DrawButton(b);
    ShowContinueQuitFocus(focus);
    return result;
}

void DrawDialog(uint16_t code) {
    const uint8_t attr = screen::Palette.AttrError;
    screen::DrawDoubleBox(6, 7, 17, 70, attr, attr);
    screen::ShowError(UnavailableErrorLine);
    screen::WriteAt(7, 8, attr, screen::CentreText(DialogTitle, 68));
    screen::WriteAt(7, 9, attr, screen::CentreText(screen::DosErrorText(code).substr(0, 68), 68));
    screen::WriteAt(7, 10, attr, screen::CentreText(Overlay.OverlaysReady == 1 ? ReadyButMissing : NotInitialized, 68));
    uint8_t row = 12;
    for (const char* line : Explanation) screen::WriteAt(7, row++, attr, line);
}

// Without memory for the screen copy: the choice on the error line. Enter or any choice key
// continues, Escape quits; nothing is drawn over the screen.
void AskOnErrorLine(uint8_t& status) {
    screen::ShowError(MissingErrorLine);
    uint8_t key = 0, hotKey = 0;
    do {
        iolib::ReadMenuKey(key, hotKey, status);
        if (status == StatusContinue && key == 13 && hotKey != 0) status = 0;
    } while (status != StatusContinue && status != StatusQuit);
}

void RunDialog(uint16_t code, uint8_t& status) {
    DrawDialog(code);
    uint8_t focus = 1;
    DrawContinueQuitButtons(focus);
    uint8_t key = 0, hotKey = 0;
    char choice = 0;
    do {
        iolib::ReadMenuKey(key, hotKey, status);
        choice = (key >= 'a' && key <= 'z') ? char(key - 'a' + 'A') : char(key);
        HandleContinueQuitClick(choice, status, focus);
        if (status <= 5 || status == 10 || status == 11) ToggleContinueQuit(focus);
    } while (choice != 'C' && choice != 'Q' && status != StatusQuit);
    screen::RestoreScreen();
    status = choice == 'C' ? StatusContinue : StatusQuit;
}

// The DOS code of a failed open or close of the loaded module's file.
uint16_t CheckErrorCode(int error) {
    std::error_code ignored;
    bool directoryMissing = !std::filesystem::is_directory(std::filesystem::path(Overlay.LoadedPath).parent_path(), ignored);
    return uint16_t(screen::DosErrorFromErrno(error, directoryMissing));
}

}  // namespace

bool OverlayFileAvailable(uint16_t& code) {
    code = 0;
    if (Overlay.OverlaysReady == 0) return false;
    if (Overlay.OverlaysInEms == 1) return true;
    // Non-blocking: a named pipe put in the file's place must not stop the program.
    int fd = open(Overlay.LoadedPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        code = CheckErrorCode(errno);
        return false;
    }
    // Something other than a file in its place (a directory, say) cannot be read as the module.
    struct stat info {};
    bool isFile = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (close(fd) != 0 || !isFile) {
        code = isFile ? CheckErrorCode(errno) : AccessDenied;
        return false;
    }
    return true;
}

void ReportOverlayFileMissing(uint16_t code, uint8_t& status) {
    uint16_t saved = 0;
    screen::SaveRows(7, 24, saved);
    if (saved != 0) AskOnErrorLine(status);
    else RunDialog(code, status);
}

void DrawContinueQuitButtons(uint8_t& focus) {
    DrawButton(ContinueButton);
    DrawButton(QuitButton);
    focus = 1;
    ShowContinueQuitFocus(focus);
}

void ShowContinueQuitFocus(uint8_t focus) {
    const screen::PaletteSet& p = screen::Palette;
    if (Monochrome()) {
        if (focus) ShowMonochromeFocus(ContinueButton, QuitButton);
        else ShowMonochromeFocus(QuitButton, ContinueButton);
        return;
    }
    screen::SetAttrAt(ContinueButton.FocusCol, ButtonRow, focus ? p.AttrButtonSel : p.AttrButton, ContinueButton.FocusLen);
    screen::SetAttrAt(QuitButton.FocusCol, ButtonRow, focus ? p.AttrButton : p.AttrButtonSel, QuitButton.FocusLen);
}

void ToggleContinueQuit(uint8_t& focus) {
    focus = focus ? 0 : 1;
    ShowContinueQuitFocus(focus);
}

char PressContinueButton(uint8_t& focus) { return PressButton(ContinueButton, 1, focus, 'C'); }

char PressQuitButton(uint8_t& focus) { return PressButton(QuitButton, 0, focus, 'Q'); }

void HandleContinueQuitClick(char& key, uint8_t& status, uint8_t& focus) {
    if (status != StatusClick || screen::Mouse.LastMouseButtons != 1) return;
    int row = screen::Mouse.LastMouseRow, col = screen::Mouse.LastMouseCol;
    if (row == ButtonRow) {
        if (col >= 21 && col <= 32) key = PressContinueButton(focus);
        else if (col >= 49 && col <= 60) key = PressQuitButton(focus);
        else key = 0;
    } else if (row == CloseRow) {
        if (col >= 8 && col <= 10) status = StatusQuit;
    } else {
        status = StatusIgnoredClick;
    }
    screen::WaitMouseRelease();
}

}  // namespace kestryn::core
