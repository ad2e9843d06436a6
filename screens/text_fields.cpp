// Main states 0, 1, 2: the loan company, the borrower and the comment.
#include "iolib/field_editors.h"
#include "screens/field_editing.h"
#include "screens/field_screens.h"
#include "screens/loan_files.h"

namespace kestryn::screens {

namespace {

struct TextFieldScreen {
    loan::FieldState State;
    std::string_view Prompt;
};

constexpr TextFieldScreen CompanyScreen{loan::FieldCompany, "Enter the name of the loan company."};
constexpr TextFieldScreen BorrowerScreen{loan::FieldBorrower, "Enter the name of the borrower."};
constexpr TextFieldScreen CommentScreen{loan::FieldComment, "Enter a comment on this loan."};

// A text longer than the field is edited cut to the field; it is only replaced when the user
// changes what the field shows.
void EditTextField(const TextFieldScreen& screen, PString<80>& text, uint8_t& lastKey, uint8_t& status) {
    const loan::LoanField& field = loan::FieldOf(screen.State);
    if (HandOverPendingKey(field.HotKey, lastKey, status)) return;
    const FieldPlace place = PlaceOf(field);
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
