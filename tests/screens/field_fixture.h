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
#include "loan/form_colours.h"
#include "loan/main_form.h"
#include "screens/field_editing.h"
#include "screens/loan_files.h"
#include "tests/settings/settings_fixture.h"

namespace kestryn::screenstest {

using namespace platform::keys;

class FieldTest : public settingstest::SettingsTest {
protected:
    std::filesystem::path Dir, PreviousDir;
    uint8_t Key = 0, Status = 0, Skip = 0, Flag = 1;

    void SetUp() override {
        SettingsTest::SetUp();
        loan::ResetLoanGlobals();
        screens::ResetLoanFilesState();
        screens::ResetFieldScreensState();
        loan::SetFormColours();
        SetUpLoan(Loan());
        char pattern[] = "/tmp/kestryn-screensA-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
        PreviousDir = std::filesystem::current_path();
        std::filesystem::current_path(Dir);
    }
    void TearDown() override {
        std::filesystem::current_path(PreviousDir);
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
        SettingsTest::TearDown();
    }

    // A monthly loan of 10,000.00 at 12 % over one year, dated 10 January 2027, on the form.
    static void SetUpLoan(loan::LoanRecord& loan) {
        loan = loan::LoanRecord{};
        loan.Signature.Set("KESTRYN");
        loan.ProgramVersion = calc::ToReal6(2.1L);
        loan.LoanPrincipal = calc::ToReal6(10000);
        loan.AmountFinanced = calc::ToReal6(10000);
        loan.AnnualRate = calc::ToReal6(12);
        loan.Payment = calc::ToReal6(888.49L);
        loan.PrincipalDecimals = loan.PaymentDecimals = loan.CostsDecimals = loan.DeferredDecimals = 2;
        loan.RateDecimals = loan.PointsDecimals = 3;
        loan.PaymentsPerYear = 12;
        loan.DurationYears = 1;
        loan.PaymentCount = 12;
        loan.LoanCompany.Set("First Bank");
        loan.LoanMonth = 1;
        loan.LoanDay = 10;
        loan.LoanYear = 2027;
        loan.FirstPaymentMonth = 2;
        loan.FirstPaymentDay = 10;
        loan.PaymentDay = 10;
        loan.FirstPaymentYear = 2027;
        loan.CurrencySymbol.Set(" $");
        loan.DateFormat = 1;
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
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

}  // namespace kestryn::screenstest
