#include "screens/export_file.h"

#include <filesystem>

#include "core/dispatch_state.h"
#include "loan/loan_file.h"
#include "screen/message_lines.h"
#include "screens/file_name_box.h"

namespace kestryn::screens {
namespace {

namespace fs = std::filesystem;

bool HasExtension(const std::string& name) {
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

// The loan file's name with the export's extension, or the default name.
std::string ProposedName(const ExportKind& kind, const loan::PString<80>& loanFileName) {
    std::string name = loanFileName.Str();
    if (name.empty()) return kind.DefaultName;
    if (HasExtension(name)) name.erase(name.find_last_of('.'));
    return name + kind.Extension;
}

// The box closes after each entry: the problem stays on the error line while it opens again.
void ShowProblem(const std::string& text) {
    screen::ShowError(text);
    core::Dispatch.KeepMessage = 1;
}

// Where the question before replacing a file opens.
constexpr uint8_t ReplaceColumn = 27, ReplaceRow = 8;

}  // namespace

void ExportText(const ExportKind& kind, const loan::PString<80>& loanFileName, const std::string& text,
                const std::string& done) {
    std::string name = ProposedName(kind, loanFileName);
    for (;;) {
        if (!AskFileName(kind.Title, kind.Hint, name)) return;
        if (HasFilePart(name) && !HasExtension(name)) name += kind.Extension;
        const std::string problem = SaveNameProblem(name, name, kind.What);
        if (!problem.empty()) {
            ShowProblem(problem);
            continue;
        }
        std::error_code ignored;
        if (fs::exists(name, ignored) && !ConfirmReplace(ReplaceColumn, ReplaceRow)) continue;
        loan::LoanFileReport report;
        if (!loan::ReplaceFileText(name, text, report)) {
            ShowProblem(NotSavedText(report, name));
            continue;
        }
        screen::ShowMessage(done + name);
        core::Dispatch.KeepMessage = 1;
        return;
    }
}

}  // namespace kestryn::screens
