// The init file: found in the current directory, along PATH or in the user's folder of settings;
// otherwise the default loan.
#include "core/init_file.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/dispatch_state.h"
#include "tests/core/core_fixture.h"
#include "tests/support/temp_dir.h"

namespace kestryn::coretest {
namespace {

using testsupport::TempDir;

class InitFileTest : public CoreTest {
protected:
    TempDir Dir;
    std::string SavedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The user's own folder of settings is looked in too: the tests give it a home of their own.
    std::optional<std::string> SavedHome = Saved("HOME"), SavedConfig = Saved("XDG_CONFIG_HOME");

    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    loan::LoanRecord Loan{};
    loan::LoanExtension Extension{};

    void SetUp() override {
        CoreTest::SetUp();
        Dir.Sub("work");
        Dir.Sub("bin1");
        Dir.Sub("bin2");
        Dir.Sub("home");
        setenv("PATH", ((Dir / "bin1").string() + ":" + (Dir / "bin2").string()).c_str(), 1);
        setenv("HOME", (Dir / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        Dir.Enter();
        std::filesystem::current_path(Dir / "work");
    }
    void TearDown() override {
        setenv("PATH", SavedPath.c_str(), 1);
        Restore("HOME", SavedHome);
        Restore("XDG_CONFIG_HOME", SavedConfig);
        CoreTest::TearDown();
    }
    static void WriteInitFile(const std::filesystem::path& dir, const char* company,
                              const char* name = "KSTNINIT.KLD") {
        loan::LoanRecord record{};
        record.Signature.Set("KESTRYN");
        record.LoanCompany.Set(company);
        record.PaymentsPerYear = 52;
        std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
        TempDir::Write(dir / name, bytes);
    }
};

TEST_F(InitFileTest, WithoutAnInitFileTheDefaultLoan) {
    Loan.ReservedA[0] = 0x55;
    Loan.ReservedB[5] = 0x66;
    Loan.LoanCompany.Set(std::string(80, 'x'));
    core::Dispatch.HintText.Set("old hint");
    Extension.Extras.ExtraCents = 100;
    Extension.Conventions.Due = loan::PaymentTiming::StartOfPeriod;
    const uint32_t start = Console.Clock;
    core::LoadInitFile(Loan, Extension);
    EXPECT_TRUE(Screens.Calls.empty());
    EXPECT_TRUE(Extension.IsDefault());   // the default loan's settings, not the last loan's
    EXPECT_EQ(Loan.Signature.Str(), "KESTRYN");
    EXPECT_EQ(Loan.ProgramVersion.Bytes, (std::array<uint8_t, 6>{0x82, 0x66, 0x66, 0x66, 0x66, 0x06}));
    EXPECT_EQ(Loan.PaymentsPerYear, 12);
    EXPECT_EQ(int16_t(Loan.DurationYears), 1);
    EXPECT_EQ(int16_t(Loan.PaymentCount), 1);
    EXPECT_EQ(Loan.PeriodicRate, calc::Real6{});
    EXPECT_EQ(Loan.Payment, calc::Real6{});
    for (const loan::PString<80>* text : {&Loan.LoanCompany, &Loan.Borrower, &Loan.Comment}) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
        for (size_t i = 0; i < sizeof *text; ++i) ASSERT_EQ(bytes[i], 0) << i;
    }
    EXPECT_EQ(Loan.CurrencySymbol.Str(), " $");
    EXPECT_EQ(uint16_t(Loan.DateFormat), 1);
    EXPECT_EQ(uint16_t(Loan.LoanYear), 2026);
    EXPECT_EQ(uint16_t(Loan.FirstPaymentMonth), 1);
    EXPECT_EQ(Loan.ReservedA[0], 0x55);
    EXPECT_EQ(Loan.ReservedB[5], 0x66);
    EXPECT_EQ(loan::LoanGlobals.RecheckDurationUnit, 1);
    EXPECT_EQ(core::Dispatch.HintText.Length, 0);
    EXPECT_EQ(Console.RowText(25), screen::CentreText("Searching for KSTNINIT.KLD . . .", 80));
    EXPECT_GE(Console.Clock - start, 4u);   // the 250 ms pause, in ticks
}

TEST_F(InitFileTest, FoundAlongPath) {
    WriteInitFile(Dir / "bin2", "from bin2");
    core::LoadInitFile(Loan, Extension);
    EXPECT_EQ(Screens.OpenedPath, (Dir / "bin2/KSTNINIT.KLD").string());
    EXPECT_EQ(Loan.LoanCompany.Str(), "from bin2");
    EXPECT_EQ(Loan.PaymentsPerYear, 52);
    EXPECT_EQ(Loan.ProgramVersion, calc::ToReal6(2.1L));
    EXPECT_EQ(loan::LoanGlobals.RecheckDurationUnit, 1);
}

TEST_F(InitFileTest, TheCurrentDirectoryComesFirstThenTheFirstPathEntry) {
    WriteInitFile(Dir / "bin1", "from bin1");
    WriteInitFile(Dir / "bin2", "from bin2");
    core::LoadInitFile(Loan, Extension);
    EXPECT_EQ(Loan.LoanCompany.Str(), "from bin1");
    Screens.Reset();
    WriteInitFile(Dir / "work", "from here");
    core::LoadInitFile(Loan, Extension);
    EXPECT_EQ(Screens.OpenedPath, (Dir / "work/KSTNINIT.KLD").string());
    EXPECT_EQ(Loan.LoanCompany.Str(), "from here");
}

TEST_F(InitFileTest, AFileTheLoanRoutinesRefuseGivesTheDefaults) {
    TempDir::Write(Dir / "work/KSTNINIT.KLD", "damaged");
    Loan.ReservedA[1] = 0x77;
    Loan.PaymentsPerYear = 4;
    Extension.Extras.FromPayment = 7;
    core::LoadInitFile(Loan, Extension);
    EXPECT_EQ(Screens.Calls.size(), 3u);   // open, read, close
    EXPECT_EQ(Loan.PaymentsPerYear, 12);
    EXPECT_TRUE(Extension.IsDefault());
    EXPECT_EQ(Loan.ReservedA[1], 0x77);
}

// The name is matched without regard to case, as DOS matched it: the defaults saved from the
// program as "kstninit" are found. The exact name wins, then the first in name order.
TEST_F(InitFileTest, TheNameIsMatchedWithoutRegardToCase) {
    WriteInitFile(Dir / "bin2", "saved as kstninit", "kstninit.KLD");
    core::LoadInitFile(Loan, Extension);
    EXPECT_EQ(Screens.OpenedPath, (Dir / "bin2/kstninit.KLD").string());
    EXPECT_EQ(Loan.LoanCompany.Str(), "saved as kstninit");
    Screens.Reset();
    WriteInitFile(Dir / "work", "lower", "kstninit.kld");
    WriteInitFile(Dir / "work", "mixed", "KstnInit.Kld");
    core::LoadInitFile(Loan, Extension);
    EXPECT_EQ(Loan.LoanCompany.Str(), "mixed");
    Screens.Reset();
    WriteInitFile(Dir / "work", "exact");
    core::LoadInitFile(Loan, Extension);
    EXPECT_EQ(Loan.LoanCompany.Str(), "exact");
    // Other names are not the init file.
    Screens.Reset();
    for (const char* other : {"KSTNINIT.KLD", "kstninit.KLD", "KstnInit.Kld", "kstninit.kld"})
        std::filesystem::remove(Dir / "work" / other);
    std::filesystem::remove(Dir / "bin2/kstninit.KLD");
    WriteInitFile(Dir / "work", "other", "KSTNINIT.KLD.bak");
    WriteInitFile(Dir / "work", "other", "XKSTNINIT.KLD");
    core::LoadInitFile(Loan, Extension);
    EXPECT_TRUE(Screens.Calls.empty());
}

// After the current directory and PATH: kestryn/ in $XDG_CONFIG_HOME, or in ~/.config when that
// is unset, empty or relative.
TEST_F(InitFileTest, TheUsersFolderOfSettingsComesLast) {
    Dir.Sub("config/kestryn");
    Dir.Sub("home/.config/kestryn");
    WriteInitFile(Dir / "home/.config/kestryn", "from home");
    WriteInitFile(Dir / "config/kestryn", "from config");
    const struct {
        std::optional<std::string> Config;  // XDG_CONFIG_HOME
        const char* Found;
    } cases[] = {
        {std::nullopt, "home/.config/kestryn/KSTNINIT.KLD"},
        {"", "home/.config/kestryn/KSTNINIT.KLD"},
        {"config", "home/.config/kestryn/KSTNINIT.KLD"},  // relative: not taken
        {(Dir / "config").string(), "config/kestryn/KSTNINIT.KLD"},
    };
    for (const auto& c : cases) {
        Restore("XDG_CONFIG_HOME", c.Config);
        Screens.Reset();
        core::LoadInitFile(Loan, Extension);
        EXPECT_EQ(Screens.OpenedPath, (Dir / c.Found).string()) << c.Config.value_or("unset");
    }
    // The places named first win over it.
    WriteInitFile(Dir / "bin2", "from bin2");
    Screens.Reset();
    core::LoadInitFile(Loan, Extension);
    EXPECT_EQ(Loan.LoanCompany.Str(), "from bin2");
    // Without a home and a folder of settings, no more than before.
    std::filesystem::remove(Dir / "bin2/KSTNINIT.KLD");
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    Screens.Reset();
    core::LoadInitFile(Loan, Extension);
    EXPECT_TRUE(Screens.Calls.empty());
}

TEST_F(InitFileTest, ADirectoryOfThatNameIsNoInitFile) {
    Dir.Sub("work/KSTNINIT.KLD");
    WriteInitFile(Dir / "bin1", "from bin1");
    core::LoadInitFile(Loan, Extension);
    EXPECT_EQ(Loan.LoanCompany.Str(), "from bin1");
}

}  // namespace
}  // namespace kestryn::coretest
