#pragma once
// The settings dialogs' start (screen services and input library on a test console), plus the
// main form's colours and a loan on the form. Loan files go to a fresh temporary directory that is
// the current directory during the test.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/loan_record.h"
#include "base/real6.h"
#include "core/dispatch_state.h"
#include "loan/form_colours.h"
#include "loan/main_form.h"
#include "screens/field_editing.h"
#include "screens/loan_files.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/loan_builder.h"
#include "tests/support/temp_dir.h"

namespace kestryn::screenstest {

using namespace platform::keys;

class FieldTest : public settingstest::SettingsTest {
protected:
    testsupport::TempDir Temp;
    std::filesystem::path Dir = Temp.Path;
    uint8_t Key = 0, Status = 0, Skip = 0, Flag = 1;

    void SetUp() override {
        SettingsTest::SetUp();
        core::ResetDispatch();
        loan::ResetLoanGlobals();
        screens::ResetLoanFilesState();
        screens::ResetFieldScreensState();
        loan::SetFormColours();
        SetUpLoan(Loan());
        Temp.Enter();
    }

    // A monthly loan of 10,000.00 at 12 % over one year, dated 10 January 2027, on the form.
    static void SetUpLoan(loan::LoanRecord& loan) {
        loan = testsupport::LoanBuilder()
                   .Version(2.1L)
                   .Principal(10000, 2)
                   .AnnualRate(12, 3)
                   .Payment(888.49L, 2)
                   .Costs(0, 2)
                   .Points(0, 3)
                   .Deferred(0, 2)
                   .Count(12, 1)
                   .Company("First Bank")
                   .LoanDate(1, 10, 2027)
                   .FirstPayment(2, 10, 2027);
        uint8_t unit = 0;
        loan::ShowLoanFields(loan, unit);
    }

    loan::LoanRecord& Loan() { return loan::LoanGlobals.Loan; }
    static calc::Real6 R6(double v) { return calc::ToReal6(calc::Extended(v)); }
    // Types a text and presses Enter.
    void TypeEnter(const std::string& text) {
        Console.Type(text);
        Console.Key(Enter);
    }
    // Clears the field in overwrite mode: Ctrl+Y deletes the text.
    void ClearField() { Console.Key(Ctrl('Y')); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }
    static std::string Read(const std::filesystem::path& path) { return testsupport::TempDir::Read(path); }
};

}  // namespace kestryn::screenstest
