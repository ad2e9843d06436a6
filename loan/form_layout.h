#pragma once
// Where everything of the main form stands: the menu titles, the labels with their hot letters,
// the value areas, the NO SOLUTION marker and the file-keys line. The form, its value lines, the
// click table of the main loop and the dialogs that tell a click on a menu title all read them
// here. Columns and rows count from 1.
#include <cstdint>

#include "base/loan_record.h"
#include "screen/hot_letters.h"

namespace kestryn::loan {

struct TextArea {
    uint8_t Col, Row, Width;
};

// The menu bar (row 3): each title as it stands on the bar, with the blanks that belong to it and
// its hot letter between tildes, at its first column. Its cells are where a click opens it; its
// key is its hot letter (Alt+Space for the mark of the system menu). The File title starts at its
// letter: the two cells before it part it from the system menu.
inline constexpr uint8_t MenuBarRow = 3;
struct MenuTitle {
    uint8_t FirstCol;
    const char* Text;
    constexpr uint8_t LastCol() const { return uint8_t(FirstCol + screen::ShownLength(Text) - 1); }
    constexpr uint8_t HotCol() const { return uint8_t(FirstCol + screen::HotIndex(Text)); }
    constexpr uint8_t Key() const {
        const uint8_t key = screen::HotKey(Text);
        return key >= 'A' && key <= 'Z' ? key : uint8_t(' ');
    }
};
inline constexpr MenuTitle MenuTitles[] = {
    {1, " ~\xF0~ "}, {6, "F~i~le "}, {13, " Tab~l~e "}, {22, " Comp~a~risons "}, {37, " Settin~g~s "}, {72, " E~x~it "},
};
static_assert([] {
    for (const MenuTitle& title : MenuTitles)
        if (!screen::HasOneHotLetter(title.Text)) return false;
    return true;
}());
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

struct FieldLabel {
    uint8_t Col, Row;
    const char* Text;
    uint8_t HotCol;   // 0: none
};
inline constexpr char TotalFinancedLabel[] = "Total amount financed:";
// Labels as drawn at start-up (the payment's is the computed field's, drawn apart).
inline constexpr FieldLabel Labels[] = {
    {3, 6, "Loan Company:", 14},
    {3, 7, "Borrower:", 8},
    {3, 8, "Comment:", 5},
    {3, 9, "Payment schedule (number of payments per year): ", 11},
    {3, 11, "Loan principal:", 8},
    {41, 11, TotalFinancedLabel, 0},
    {3, 12, "Additional loan costs:", 19},
    {3, 13, "Loan points charged: ", 9},
    {41, 13, "Deferred principal:", 42},
    {3, 14, "Annual percentage rate (%): ", 21},
    {3, 15, "Duration of loan in years:    ", 3},
    {3, 18, "Date of first payment (MM/DD/YY): ", 11},
};
// The payment's label, in the computed field's colour.
inline constexpr uint8_t PaymentLabelCol = 2, PaymentLabelRow = 17;

struct LabelArea {
    uint8_t Col, Row, Length, HotCol;
};
// The label area of each field state 0-12 (the blank in front included), for the highlight.
inline constexpr LabelArea HighlightAreas[13] = {
    {2, 6, 14, 14}, {2, 7, 10, 8},   {2, 8, 9, 5},    {2, 9, 48, 11},  {2, 11, 16, 8},
    {2, 12, 23, 19}, {2, 13, 21, 9}, {40, 13, 20, 42}, {2, 14, 28, 21}, {2, 15, 30, 3},
    {40, 15, 33, 41}, {2, 17, 9, 9}, {2, 18, 35, 11},
};

// The value areas.
inline constexpr uint8_t ValueWidth = 14;
inline constexpr TextArea CompanyArea{17, 6, 61}, BorrowerArea{13, 7, 65}, CommentArea{12, 8, 66};
inline constexpr uint8_t ScheduleNameCol = 51, ScheduleNameRow = 9;
inline constexpr TextArea PrincipalArea{20, 11, ValueWidth};
// The cells after the principal's value that its screen may have written over.
inline constexpr TextArea PrincipalTrailArea{31, 11, 25};
inline constexpr TextArea TotalArea{65, 11, 11};
inline constexpr uint8_t TotalLabelCol = 41, TotalCurrencyCol = 63, TotalRow = 11;
inline constexpr TextArea CostsArea{27, 12, 8}, PointsArea{24, 13, 6}, DeferredArea{62, 13, ValueWidth};
inline constexpr TextArea RateArea{31, 14, ValueWidth};
inline constexpr uint8_t DurationLabelCol = 23;
inline constexpr TextArea DurationArea{33, 15, ValueWidth};
inline constexpr TextArea BalanceNumberArea{74, 15, 4};
inline constexpr TextArea PaymentArea{13, 17, ValueWidth};
inline constexpr TextArea BalanceArea{58, 17, ValueWidth};
inline constexpr uint8_t BalanceLineCol = 58, BalanceLineRow = 17, BalanceLineWidth = 19;
inline constexpr TextArea DateArea{38, 18, 11};
inline constexpr uint8_t DateFormatLabelCol = 25, DateFormatLabelRow = 18;
inline constexpr uint8_t CurrencyPlaces[][2] = {{18, 11}, {63, 11}, {25, 12}, {60, 13}, {11, 17}};

// Where " NO SOLUTION " stands for a computed-field code: at the start of its value area.
constexpr bool NoSolutionMarkerAt(uint8_t computedField, uint8_t& col, uint8_t& row) {
    TextArea area{};
    switch (computedField) {
        case CfPrincipal: area = PrincipalArea; break;
        case CfDeferredPrincipal: area = DeferredArea; break;
        case CfAnnualRate: area = RateArea; break;
        case CfDuration: area = DurationArea; break;
        case CfPayment: area = PaymentArea; break;
        case CfBalance: area = BalanceArea; break;
        default: return false;
    }
    col = area.Col;
    row = area.Row;
    return true;
}

// Where a click on a field's label selects the field: its row and columns (0, 0: the whole row),
// and the field's hot key. The balance's payment number (key 'N') is there only while the balance
// is computed.
struct LabelClick {
    uint8_t Row, FirstCol, LastCol, Key;
};
inline constexpr LabelClick LabelClicks[] = {
    {6, 0, 0, 'Y'},   {7, 0, 0, 'W'},    {8, 0, 0, 'M'},    {9, 0, 0, 'S'},    {11, 1, 38, 'P'},
    {12, 1, 38, 'C'}, {13, 1, 38, 'O'},  {13, 40, 80, 'E'}, {14, 1, 38, 'R'},  {15, 1, 38, 'D'},
    {15, 40, 78, 'N'}, {17, 1, 30, 'T'}, {18, 1, 48, 'F'},
};
inline constexpr uint8_t BalanceNumberKey = 'N';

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
