// EditReal: the real-number field, whose typing rules keep the text in the form
// [-]digits[.digits] with never a point lacking a digit in front of it. The point is the decimal
// mark of the loan's number format: a comma under "1.234,56" and "1 234,56".
#include <cmath>
#include <string>

#include "base/number_format.h"
#include "iolib/edit_commands.h"
#include "iolib/field_cursor.h"
#include "iolib/field_editors.h"
#include "iolib/field_loop.h"
#include "iolib/status_row.h"
#include "screen/conversions.h"
#include "screen/video.h"

namespace kestryn::iolib {

namespace {

bool IsDigitKey(uint8_t ch) { return ch >= '0' && ch <= '9'; }

bool BeginsWithMinus(const FieldText& text) { return text.Length > 0 && text.Chars[0] == '-'; }

// Inserts "0." at the cursor for a point typed where no digit stands in front of it; refused
// with a beep when the field has fewer than two free cells.
void InsertZeroPoint(FieldEdit& edit) {
    FieldText& text = *edit.Text;
    if (text.Length + 2 > edit.Width) {
        screen::Beep();
        return;
    }
    std::string s = text.Str();
    s.insert(size_t(edit.Position - 1), std::string("0") + DecimalMark());
    text.Set(s);
    WriteAtCursor(TextFrom(text, edit.Position));
    MoveCursorBy(2);
    edit.Position = uint8_t(edit.Position + 2);
}

// The words for a key the field does not take, where the editor says them: under a decimal point,
// and under a decimal comma.
struct RefusalWords {
    const char* OtherMark;   // the decimal mark of the other formats
    const char* SecondPoint;
    const char* Other;
};
constexpr RefusalWords PointRefusals{"A decimal point, not a comma (7.5) - or choose the number format in Settings.",
                                     "One decimal point only: the number has one already.",
                                     "Digits and one decimal point only."};
constexpr RefusalWords CommaRefusals{"A decimal comma, not a point (7,5) - or choose the number format in Settings.",
                                     "One decimal comma only: the number has one already.",
                                     "Digits and one decimal comma only."};
constexpr char SignRefusal[] = "A minus sign only in front of the number.";
constexpr char BeforeSignRefusal[] = "Nothing goes in front of the minus sign.";
constexpr char FullRefusal[] = "The field is full: no more digits fit.";

const RefusalWords& Refusals() { return DecimalMark() == ',' ? CommaRefusals : PointRefusals; }

// Why the key cannot be typed where the cursor stands; nullptr when it can.
const char* RefusalOf(const FieldEdit& edit, uint8_t ch) {
    const FieldText& text = *edit.Text;
    const char mark = DecimalMark();
    int pos = edit.Position;
    bool insert = IOLib.InsertMode;
    if (ch == '-' && pos == 1) return insert && BeginsWithMinus(text) ? SignRefusal : nullptr;
    if (insert && pos == 1 && BeginsWithMinus(text)) return BeforeSignRefusal;
    if (IsDigitKey(ch)) return nullptr;
    if (ch == uint8_t(mark)) {
        const bool overPoint = !insert && pos <= text.Length && text.Chars[pos - 1] == mark;
        return edit.PointFlag && !overPoint ? Refusals().SecondPoint : nullptr;
    }
    if (ch == ',' || ch == '.') return Refusals().OtherMark;
    if (ch == '-') return SignRefusal;
    return Refusals().Other;
}

// Refuses a key the field does not take: with the word for it where the editor says them (its
// Refusal set), else silently but for the beep of a key typed in front of the sign.
bool Refused(FieldEdit& edit, uint8_t ch) {
    const char* why = RefusalOf(edit, ch);
    if (why == nullptr) return false;
    if (!edit.Refusal.empty()) edit.Refusal = why;
    else if (why == BeforeSignRefusal) screen::Beep();
    return true;
}

// A key that would go beyond a full field, in insert mode: refused with a word where the editor
// says them; silently dropped otherwise.
bool FullFieldRefuses(FieldEdit& edit) {
    if (edit.Refusal.empty()) return false;
    edit.Refusal = FullRefusal;
    return true;
}

bool TypeRealChar(FieldEdit& edit, uint8_t ch) {
    if (Refused(edit, ch)) return false;
    FieldText& text = *edit.Text;
    int pos = edit.Position;
    bool pointWithoutDigit = ch == uint8_t(DecimalMark()) && (pos == 1 || (pos == 2 && BeginsWithMinus(text)));
    if (IOLib.InsertMode) {
        if (text.Length >= edit.Width) return !FullFieldRefuses(edit);
        if (pointWithoutDigit) InsertZeroPoint(edit);
        else InsertChar(edit.Position, ch, text, edit.Width);
    } else if (pointWithoutDigit) {
        bool dropSign = pos == 1 && BeginsWithMinus(text);
        if (text.Length - (dropSign ? 1 : 0) + 2 > edit.Width) {
            screen::Beep();
            return true;
        }
        if (dropSign) text.Set(text.Str().substr(1));   // its cell is rewritten by the insert
        InsertZeroPoint(edit);
    } else if (ch == '-' && pos == 1 && text.Length >= 2 && text.Chars[1] == DecimalMark()) {
        // The sign goes in front of the digit; in a full field that would push the last digit out.
        if (text.Length >= edit.Width) {
            screen::Beep();
            return true;
        }
        InsertChar(edit.Position, ch, text, edit.Width);
    } else {
        OverwriteChar(edit.Position, ch, text, edit.Width);
    }
    FindPoint(text, edit.PointFlag, edit.PointPosition);
    return true;
}

// The largest magnitude a 6-byte real holds.
calc::Extended LargestReal6() { return std::ldexp(2.0L - std::ldexp(1.0L, -39), 126); }

// Reads [-]digits[.digits] (the only form the typing rules allow, the point the decimal mark) into
// value; false for any other text or a magnitude beyond the 6-byte real.
bool ParseReal(const std::string& s, calc::Real6& value) {
    const char mark = DecimalMark();
    size_t i = 0;
    bool negative = !s.empty() && s[0] == '-';
    if (negative) ++i;
    calc::Extended whole = 0, scale = 1;
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == mark && !point) {
            point = true;
        } else if (IsDigitKey(uint8_t(c))) {
            digits = true;
            whole = whole * 10 + (c - '0');
            if (point) scale *= 10;
        } else {
            return false;
        }
    }
    calc::Extended x = whole / scale;
    if (!digits || !std::isfinite(x) || x > LargestReal6()) return false;
    value = calc::ToReal6(negative ? -x : x);
    return true;
}

// Ends one editing pass: the field's text becomes a value; false when it does not convert.
bool ConvertRealText(FieldEdit& edit, calc::Real6& value, uint8_t& decimals) {
    FieldText& text = *edit.Text;
    std::string s = text.Str();
    if (s.empty() || s == "-") {
        value = calc::Real6{};
        decimals = 0;
        text.Set("0");
        edit.PointFlag = false;
        return true;
    }
    if (s.back() == DecimalMark()) s.pop_back();
    if (!ParseReal(s, value)) return false;   // the typed text stays as it is for the re-entry
    text.Set(s);
    FindPoint(text, edit.PointFlag, edit.PointPosition);
    decimals = edit.PointFlag ? uint8_t(text.Length - edit.PointPosition) : 0;
    return true;
}

}  // namespace

void EditReal(uint8_t column, uint8_t row, calc::Real6& value, uint8_t width, uint8_t& decimals, uint8_t& hotKey,
              uint8_t& exitCode, FieldText* typed, bool sayRefusals) {
    width = FieldWidth(width);
    IOLib.EditMode = ModeReal;
    BeginField(column, row, width, hotKey);
    FieldText text;
    FieldEdit edit{&text, width};
    if (sayRefusals) edit.Refusal = Refusals().Other;   // the rule puts the word for each refused key here
    IOLib.KeyRefused = false;
    const bool retype = typed != nullptr && typed->Length > 0;
    if (retype || IOLib.ShowCurrentValue) {
        std::string shown =
            retype ? typed->Str() : base::InFormat(loan::LoanGlobals.Extension.Numbers, screen::RealToText(value, 1, decimals));
        text.Set(shown.substr(0, width));
        FindPoint(text, edit.PointFlag, edit.PointPosition);
        WriteField(column, row, text.Str(), width);
    } else {
        value = calc::Real6{};
    }
    exitCode = IOLib.LastExitCode;
    calc::Real6 result = value;
    uint8_t resultDecimals = decimals;
    for (;;) {
        RunFieldPass(edit, column, row, hotKey, exitCode, TypeRealChar);
        if (ConvertRealText(edit, result, resultDecimals)) break;
        ShowValError();
    }
    value = result;
    decimals = resultDecimals;
    screen::HideCursor();
    IOLib.LastExitCode = exitCode;
    WriteField(column, row, text.Str(), width);
    if (typed != nullptr) *typed = text;
}

}  // namespace kestryn::iolib
