/*
 * Gives the form tests a reference picture to hold against the console's cells. StartUpForm starts
 * from a blank ExpectedScreen and paints it with the colours of the Roles it is given. Text writes
 * characters together with their attribute, while Attr recolours cells that are already there, so
 * frames must come before labels and labels before their hot keys. Columns and rows count from 1,
 * and a run must stay inside the 80 by 25 grid.
 */
#pragma once
// The main form as start-up draws it, built from the form's layout (text rows and colour runs),
// for the colour and the monochrome palette: the default loan, one payment a month from the
// loan date 12/20/2026, and the overlay manager's message on the bottom row.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

namespace kestryn::coretest {

// Text-mode attributes by use, background in the high four bits and foreground in the low four:
// 0x1E is yellow on blue. The constants below fill the members by position, so a change of order
// here must be made there too.
struct Roles {
    uint8_t Label, Normal, HotKey, Computed, Title, MenuHot, Dialog, StatusBack, Bright;
};
constexpr Roles ColourRoles{0x1E, 0x1F, 0x1C, 0x6E, 0x5E, 0x74, 0x70, 0x78, 0x1F};
// Several roles share a value in monochrome: Normal, Computed and StatusBack are 0x07, so that
// palette cannot tell them apart.
constexpr Roles MonoRoles{0x70, 0x07, 0x0F, 0x07, 0x70, 0x0F, 0x70, 0x07, 0x0F};

// The screen the form should show, built from the form's layout as text rows and colour runs.
class ExpectedScreen {
public:
    std::vector<platform::Cell> Cells = std::vector<platform::Cell>(80 * 25, platform::Cell{' ', 0x07});
    // Column 19 of row 5 is cell 4 * 80 + 18 = 338. A text running past column 80 would carry on
    // into the next row.
    void Text(int col, int row, const std::string& text, uint8_t attr) {
        for (size_t i = 0; i < text.size(); ++i) Cells[(row - 1) * 80 + col - 1 + i] = {uint8_t(text[i]), attr};
    }
    void Attr(int col, int row, uint8_t attr, int count = 1) {
        for (int i = 0; i < count; ++i) Cells[(row - 1) * 80 + col - 1 + i].Attr = attr;
    }
};

inline std::string Rep(int ch, int count) { return std::string(size_t(count), char(ch)); }

inline ExpectedScreen StartUpForm(const Roles& r) {
    ExpectedScreen e;
    e.Text(1, 1, Rep(' ', 80), r.StatusBack);
    e.Text(1, 2, Rep(196, 80), r.Dialog);
    e.Text(32, 2, " KESTRYN Ver 2.1 ", r.Title);
    e.Text(1, 3, std::string(" ") + char(240) +
                     "   File    Table    Comparisons    Settings                           Exit    ",
           r.Dialog);
    // These are screen columns: 2 is the symbol, then the i of File, l of Table, a of Comparisons,
    // g of Settings and x of Exit.
    for (int col : {2, 7, 17, 27, 44, 74}) e.Attr(col, 3, r.MenuHot);
    e.Text(1, 4, char(201) + Rep(205, 78) + char(187), r.Label);
    for (int row = 5; row <= 23; ++row) e.Text(1, row, char(186) + Rep(' ', 78) + char(186), r.Label);
    e.Text(1, 24, char(200) + Rep(205, 78) + char(188), r.Label);
    e.Text(3, 5, "Computed Field: ", r.Label);
    e.Text(19, 5, "Payment", r.Normal);
    struct L {
        int Col, Row;
        const char* Text;
        int Hot;
    };
    // Hot is a screen column, not an offset into Text, and 0 means no hot key. "Loan Company:"
    // starts at column 3, so 14 marks its y.
    const L labels[] = {{3, 6, "Loan Company:", 14},
                        {3, 7, "Borrower:", 8},
                        {3, 8, "Comment:", 5},
                        {3, 9, "Payment schedule (number of payments per year): ", 11},
                        {3, 11, "Loan principal:", 8},
                        {41, 11, "Total amount financed:", 0},
                        {3, 12, "Additional loan costs:", 19},
                        {3, 13, "Loan points charged: ", 9},
                        {41, 13, "Deferred principal:", 42},
                        {3, 14, "Annual percentage rate (%): ", 21},
                        {3, 15, "Duration of loan in payments:", 3},
                        {3, 18, "Date of first payment (MM/DD/YY): ", 11}};
    for (const L& l : labels) {
        e.Text(l.Col, l.Row, l.Text, r.Label);
        if (l.Hot) e.Attr(l.Hot, l.Row, r.HotKey);
    }
    // Payment is the computed field of the default loan, so its label takes the Computed colour,
    // from the blank in column 2 onwards.
    e.Text(2, 17, " Payment:", r.Computed);
    for (auto [col, row] : {std::pair{18, 11}, {63, 11}, {25, 12}, {60, 13}, {11, 17}}) e.Text(col, row, " $", r.Label);
    // The default loan: one payment a month from the loan date 12/20/2026, nothing else.
    e.Text(17, 6, Rep(' ', 61), r.Normal);
    e.Text(13, 7, Rep(' ', 65), r.Normal);
    e.Text(12, 8, Rep(' ', 66), r.Normal);
    e.Text(51, 9, "Monthly    ", r.Normal);
    e.Text(20, 11, "0" + Rep(' ', 13), r.Normal);
    e.Text(65, 11, "0.00" + Rep(' ', 7), r.Normal);
    e.Text(27, 12, "0" + Rep(' ', 7), r.Normal);
    e.Text(24, 13, "0" + Rep(' ', 5), r.Normal);
    e.Text(62, 13, "0" + Rep(' ', 13), r.Normal);
    e.Text(31, 14, "0" + Rep(' ', 13), r.Normal);
    e.Text(33, 15, "1" + Rep(' ', 13), r.Normal);
    e.Text(13, 17, "0" + Rep(' ', 13), r.Normal);
    e.Text(58, 17, Rep(' ', 19), r.Label);
    e.Text(38, 18, "01/20/2027 ", r.Normal);
    // The first caption and its gap take 17 + 4 = 21 columns, which puts F3 at 3 + 21 = 24.
    e.Text(3, 23, "F2=Save Loan Data    F3=Load Loan Data", r.Bright);
    e.Attr(3, 23, r.HotKey, 2);
    e.Attr(24, 23, r.HotKey, 2);
    e.Text(45, 23, Rep(' ', 21), r.Normal);
    std::string message = "Overlay manager initialized to disk!";
    // The message is 36 characters long, so 22 blanks on both sides fill the 80 columns.
    e.Text(1, 25, Rep(' ', 22) + message + Rep(' ', 22), r.Dialog);
    return e;
}

}  // namespace kestryn::coretest
