#include "iolib/field_editors.h"

#include <cstring>
#include <string>

#include "iolib/edit_commands.h"
#include "iolib/field_cursor.h"
#include "iolib/field_loop.h"
#include "iolib/input_loop.h"
#include "iolib/status_row.h"
#include "screen/conversions.h"
#include "screen/message_lines.h"
#include "screen/video.h"

namespace kestryn::iolib {

namespace {

constexpr const char* ValErrorText = "IOLib ERROR in procedure \"Val\" -- Re-Enter last value!";
constexpr char FileNameRefusal[] = "A file name cannot hold a control character (a Ctrl+letter key).";

bool IsDigitKey(uint8_t ch) { return ch >= '0' && ch <= '9'; }

bool TypeWordChar(FieldEdit& edit, uint8_t ch) { return IsDigitKey(ch) && TypeChar(edit, ch); }

bool TypeIntegerChar(FieldEdit& edit, uint8_t ch) {
    if (ch == '-') {
        if (edit.Position != 1) return false;
        if (IOLib.InsertMode && edit.Text->Length > 0 && edit.Text->Chars[0] == '-') return false;
    } else if (!IsDigitKey(ch)) {
        return false;
    }
    return TypeChar(edit, ch);
}

// Reads an optional leading minus sign and at least one digit; false for anything else or for a
// value outside low..high.
bool ParseWhole(const FieldText& text, long low, long high, long& value) {
    int i = 0, len = text.Length;
    bool negative = len > 0 && text.Chars[0] == '-';
    if (negative) ++i;
    if (i == len) return false;
    long v = 0;
    for (; i < len; ++i) {
        if (!IsDigitKey(uint8_t(text.Chars[i]))) return false;
        v = v * 10 + (text.Chars[i] - '0');
        if (v > 65536) return false;   // beyond every range asked for
    }
    value = negative ? -v : v;
    return value >= low && value <= high;
}

// The number editors' shared loop: edit until the text is empty (0) or converts.
void EditWhole(uint8_t column, uint8_t row, FieldEdit& edit, uint8_t& hotKey, uint8_t& exitCode, TypingRule rule,
               long low, long high, long& value, std::string (*zeroText)()) {
    exitCode = IOLib.LastExitCode;
    for (;;) {
        RunFieldPass(edit, column, row, hotKey, exitCode, rule);
        if (edit.Text->Length == 0) {
            value = 0;
            screen::WriteAt(column, row, screen::Palette.AttrNormal, zeroText());
            break;
        }
        if (ParseWhole(*edit.Text, low, high, value)) break;
        ShowValError();
    }
    screen::HideCursor();
    IOLib.LastExitCode = exitCode;
}

bool TypeFileNameChar(FieldEdit& edit, uint8_t ch) { return !IsControlCharacter(ch) && TypeChar(edit, ch); }

std::string WordZero() { return screen::WordToText(0, 1); }
std::string IntegerZero() { return screen::IntToText(0, 1); }

}  // namespace

void ShowValError() { screen::ShowError(ValErrorText); }

void EditWord(uint8_t column, uint8_t row, uint16_t& value, uint8_t width, uint8_t& hotKey, uint8_t& exitCode,
              std::string_view refusal) {
    width = FieldWidth(width);
    IOLib.EditMode = ModeWord;
    BeginField(column, row, width, hotKey);
    FieldText text;
    if (IOLib.ShowCurrentValue) text.Set(screen::WordToText(value, 1));
    else value = 0;
    WriteField(column, row, text.Str(), width);
    FieldEdit edit{&text, width};
    edit.Refusal = refusal;
    IOLib.KeyRefused = false;
    long result = 0;
    EditWhole(column, row, edit, hotKey, exitCode, TypeWordChar, 0, 65535, result, WordZero);
    value = uint16_t(result);
}

void EditInteger(uint8_t column, uint8_t row, int16_t& value, uint8_t width, uint8_t& hotKey, uint8_t& exitCode) {
    width = FieldWidth(width);
    IOLib.EditMode = ModeInteger;
    BeginField(column, row, width, hotKey);
    FieldText text;
    if (IOLib.ShowCurrentValue) {
        text.Set(screen::IntToText(value, 1));
        WriteField(column, row, text.Str(), width);
    } else {
        value = 0;
    }
    FieldEdit edit{&text, width};
    long result = 0;
    EditWhole(column, row, edit, hotKey, exitCode, TypeIntegerChar, -32768, 32767, result, IntegerZero);
    value = int16_t(result);
}

void EditChar(uint8_t column, uint8_t row, uint8_t& ch, uint8_t& hotKey, uint8_t& exitCode) {
    IOLib.EditMode = ModeChar;
    DrawHelpLineOrStatusRow();
    if (!IOLib.ShowCurrentValue) ch = ' ';
    auto show = [&] { screen::WriteAt(column, row, screen::Palette.AttrNormal, std::string(1, char(ch))); };
    show();
    PlaceCursor(column, row);
    SetHotKeyRequest(hotKey);
    FieldText unused;
    FieldEdit edit{&unused, 1};
    do {
        PollInput(edit.Position, edit.PointPosition, unused, 1, edit.Key, hotKey, exitCode, edit.PointFlag);
        uint8_t key = edit.Key;
        if (!InCommandKeySet(key) && key != ch) {
            ch = key;
            show();
        } else if (key == 7 || (key == 8 && !IOLib.ShowCurrentValue)) {
            ch = ' ';
            show();
        }
    } while (edit.Key != 13);
    screen::HideCursor();
    show();
    IOLib.LastExitCode = exitCode;
}

void EditText(uint8_t column, uint8_t row, FieldText& text, uint8_t width, uint8_t& hotKey, uint8_t& exitCode,
              TextCharacters characters) {
    width = FieldWidth(width);
    IOLib.EditMode = ModeText;
    BeginField(column, row, width, hotKey);
    if (text.Length > FieldText::Capacity) text.Length = FieldText::Capacity;   // a damaged length byte
    if (IOLib.ShowCurrentValue) {
        WriteField(column, row, text.Str(), width);
    } else {
        std::memset(text.Chars, ' ', sizeof text.Chars);
        text.Length = 0;
    }
    exitCode = IOLib.LastExitCode;
    FieldEdit edit{&text, width};
    TypingRule rule = TypeChar;
    if (characters == TextCharacters::FileName) {
        rule = TypeFileNameChar;
        edit.Refusal = FileNameRefusal;
    }
    RunFieldPass(edit, column, row, hotKey, exitCode, rule);
    screen::HideCursor();
    IOLib.LastExitCode = exitCode;
}

}  // namespace kestryn::iolib
