// Main states 0, 1, 2: the loan company, the borrower and the comment.
#include "iolib/field_editors.h"
#include "screens/field_editing.h"
#include "screens/field_screens.h"
#include "screens/loan_files.h"

namespace kestryn::screens {

namespace {

struct TextFieldScreen {
    FieldPlace Place;
    uint8_t HotKey;
    std::string_view Prompt;
};

constexpr TextFieldScreen CompanyScreen{{17, 6, 61}, 'Y', "Enter the name of the loan company."};
constexpr TextFieldScreen BorrowerScreen{{13, 7, 65}, 'W', "Enter the name of the borrower."};
constexpr TextFieldScreen CommentScreen{{12, 8, 66}, 'M', "Enter a comment on this loan."};

// A text longer than the field is edited cut to the field; it is only replaced when the user
// changes what the field shows.
void EditTextField(const TextFieldScreen& screen, PString<80>& text, uint8_t& lastKey, uint8_t& status) {
    if (HandOverPendingKey(screen.HotKey, lastKey, status)) return;
    const FieldPlace& place = screen.Place;
    const std::string shown = text.Str().substr(0, place.Width);
    iolib::FieldText work;
    work.Set(shown);
    bool skipOnce = false;
    ShowFieldPrompt(screen.Prompt, skipOnce, !shown.empty());
    uint8_t hotKey = iolib::HotKeyRequest;
    uint8_t exitCode = iolib::ExitNone;
    iolib::EditText(place.Column, place.Row, work, place.Width, hotKey, exitCode);
    if (exitCode == iolib::ExitEscape) {
        WriteFieldText(place, shown);
    } else if (work.Str() != shown) {
        text = PString<80>{};
        text.Set(work.Str());
        NoteLoanChanged();
    }
    status = exitCode;
    lastKey = hotKey;
}

}  // namespace

void EditLoanCompany(PString<80>& text, uint8_t& lastKey, uint8_t& status, uint8_t&) {
    EditTextField(CompanyScreen, text, lastKey, status);
}

void EditBorrower(PString<80>& text, uint8_t& lastKey, uint8_t& status, uint8_t&) {
    EditTextField(BorrowerScreen, text, lastKey, status);
}

void EditComment(PString<80>& text, uint8_t& lastKey, uint8_t& status, uint8_t&) {
    EditTextField(CommentScreen, text, lastKey, status);
}

}  // namespace kestryn::screens
