#pragma once
// Where everything of the main form stands: the menu titles, the labels with their hot letters,
// the value areas, the NO SOLUTION marker and the file-keys line. The form, its value lines, the
// click table of the main loop and the dialogs that tell a click on a menu title all read them
// here; the fields' own places are their rows of the field table (base/loan_fields.h). Columns
// and rows count from 1.
#include <cstdint>
#include <iterator>
#include <string_view>

#include "base/loan_fields.h"
#include "screen/hot_letters.h"

namespace kestryn::loan {

// The menu bar (row 3): each title as it stands on the bar, with the blanks that belong to it and
// its hot letter between tildes, at its first column. Its cells are where a click opens it; its
// key is its hot letter (Alt+Space for the mark of the system menu), and the Table menu opens with
// J and K as well. The File title starts at its letter: the two cells before it part it from the
// system menu.
inline constexpr uint8_t MenuBarRow = 3;
struct MenuTitle {
    uint8_t FirstCol;
    const char* Text;
    const char* OtherKeys = "";
    constexpr uint8_t LastCol() const { return uint8_t(FirstCol + screen::ShownLength(Text) - 1); }
    constexpr uint8_t HotCol() const { return uint8_t(FirstCol + screen::HotIndex(Text)); }
    constexpr uint8_t Key() const {
        const uint8_t key = screen::HotKey(Text);
        return key >= 'A' && key <= 'Z' ? key : uint8_t(' ');
    }
};
inline constexpr MenuTitle MenuTitles[] = {
    {1, " ~\xF0~ "}, {6, "F~i~le "}, {13, " Tab~l~e ", "JK"}, {22, " Comp~a~risons "}, {37, " Settin~g~s "}, {72, " E~x~it "},
};
static_assert([] {
    for (const MenuTitle& title : MenuTitles)
        if (!screen::HasOneHotLetter(title.Text)) return false;
    return true;
}());
// The menu (its place in MenuTitles) a hot key opens, or -1.
constexpr int MenuOfKey(uint8_t key) {
    for (int i = 0; i < int(std::size(MenuTitles)); ++i) {
        const std::string_view otherKeys = MenuTitles[i].OtherKeys;
        if (MenuTitles[i].Key() == key || otherKeys.find(char(key)) != std::string_view::npos) return i;
    }
    return -1;
}
// The menu title under column col, or nullptr.
constexpr const MenuTitle* MenuTitleAt(int col) {
    for (const MenuTitle& title : MenuTitles)
        if (col >= title.FirstCol && col <= title.LastCol()) return &title;
    return nullptr;
}

// The title on row 2 and the double frame from row 4 to row 24.
inline constexpr uint8_t TitleCol = 32, TitleRow = 2;
inline constexpr uint8_t FrameTop = 4, FrameBottom = 24;
// Inside the frame: columns 2 to 79.
inline constexpr uint8_t InsideCol = 2, InsideWidth = 78;

// The computed-field line (row 5).
inline constexpr uint8_t ComputedLabelCol = 3, ComputedNameCol = 19, ComputedRow = 5;

inline constexpr char TotalFinancedLabel[] = "Total amount financed:";
// The payment's label, in the computed field's colour, over its highlight.
inline constexpr uint8_t PaymentLabelCol = FieldOf(FieldPayment).Highlight.Col;
inline constexpr uint8_t PaymentLabelRow = FieldOf(FieldPayment).Highlight.Row;

// The areas beside the fields' own (theirs are in their rows).
inline constexpr uint8_t ValueWidth = 14;
// The cells after the principal's value that its screen may have written over.
inline constexpr TextArea PrincipalTrailArea{31, 11, 25};
inline constexpr TextArea TotalArea{65, 11, 11};
inline constexpr uint8_t TotalLabelCol = 41, TotalCurrencyCol = 63, TotalRow = 11;
inline constexpr uint8_t DurationLabelCol = 23;
inline constexpr TextArea BalanceArea{58, 17, ValueWidth};
inline constexpr uint8_t BalanceLineCol = 58, BalanceLineRow = 17, BalanceLineWidth = 19;
inline constexpr uint8_t DateFormatLabelCol = 25, DateFormatLabelRow = 18;
inline constexpr uint8_t CurrencyPlaces[][2] = {{18, 11}, {63, 11}, {25, 12}, {60, 13}, {11, 17}};

// Where " NO SOLUTION " stands for a computed-field code: at the start of its value area.
constexpr bool NoSolutionMarkerAt(uint8_t computedField, uint8_t& col, uint8_t& row) {
    TextArea area{};
    switch (computedField) {
        case CfPrincipal:
        case CfDeferredPrincipal:
        case CfAnnualRate:
        case CfDuration:
        case CfPayment: area = FieldOf(FieldState(computedField)).Value; break;
        case CfBalance: area = BalanceArea; break;
        default: return false;
    }
    col = area.Col;
    row = area.Row;
    return true;
}

// The file-keys line (row 23): the key texts, then the NO SOLUTION hint; each works as a button.
inline constexpr uint8_t FileKeysRow = 23, FileKeysCol = 3;
inline constexpr uint8_t SaveKeyCol = 3, LoadKeyCol = 24;   // the two "F2" / "F3" cells
struct FileKeyButton {
    uint8_t FirstClickCol, LastClickCol;   // the columns a click presses it on
    uint8_t Col, Width;                    // the cells it highlights while pressed
};
inline constexpr FileKeyButton SaveButton{1, 21, 2, 19}, LoadButton{22, 42, 23, 19}, HintButton{44, 66, 44, 23};
inline constexpr uint8_t NoSolutionHintCol = 45, NoSolutionHintBlanks = 21;

}  // namespace kestryn::loan
