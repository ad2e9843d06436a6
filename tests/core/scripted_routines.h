#pragma once
// A table of screen routines for the core tests. Each field screen, the menu, save and load take
// the next step of a script: the status, hot key and skip flag to return, and an optional effect
// (change the loan, set MainState, ...). Every call is logged by name, so a test can check which
// screens the main loop ran and in what order. A screen called beyond the script throws, like the
// test console does for input.
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/loan_record.h"
#include "core/screen_status_codes.h"
#include "core/screen_routines.h"
#include "platform/test_console.h"

namespace kestryn::coretest {

struct ScreenStep {
    uint8_t Status = core::StatusAccept;
    uint8_t Key = 0;
    uint8_t Skip = 0;
    std::function<void()> Effect;
};

struct ScreenScript {
    std::deque<ScreenStep> Steps;
    std::vector<std::string> Calls;
    // AmountsChanged and MergeLoadedLoan take no step; these run when set.
    std::function<void(uint8_t& mainState)> OnAmountsChanged;
    std::function<void(loan::LoanRecord& loan, loan::LoanRecord& copy)> OnMerge;
    std::string OpenedPath;   // the loan file OpenLoanFile was given

    void Then(uint8_t status, uint8_t key = 0, uint8_t skip = 0, std::function<void()> effect = {}) {
        Steps.push_back({status, key, skip, std::move(effect)});
    }
    // Takes the next step, logging the call.
    ScreenStep Take(const std::string& name) {
        Calls.push_back(name);
        if (Steps.empty()) throw platform::ScriptExhausted();
        ScreenStep step = std::move(Steps.front());
        Steps.pop_front();
        if (step.Effect) step.Effect();
        return step;
    }
    void Reset() { *this = ScreenScript{}; }
};
inline ScreenScript Screens;

namespace scripted {
using loan::LoanRecord;
using loan::PString;
using loan::WordLE;
using calc::Real6;

inline void Apply(const std::string& name, uint8_t& K, uint8_t& S) {
    ScreenStep step = Screens.Take(name);
    S = step.Status;
    K = step.Key;
}
inline void Apply(const std::string& name, uint8_t& K, uint8_t& S, uint8_t& C) {
    ScreenStep step = Screens.Take(name);
    S = step.Status;
    K = step.Key;
    C = step.Skip;
}

// The init file read by the scripted loan-file routines: the 355 bytes of the record as they are.
inline void OpenFile(const std::string& path, core::LoanFile& file, LoanRecord&, int, uint8_t&, uint16_t&,
                     uint8_t& failure) {
    Screens.Calls.push_back("OpenLoanFile");
    Screens.OpenedPath = path;
    file.Descriptor = 1;
    failure = 0;
}
inline void ReadFile(core::LoanFile&, LoanRecord& loan, uint8_t& failure, uint16_t& useDefaults) {
    Screens.Calls.push_back("ReadLoanFile");
    std::ifstream in(Screens.OpenedPath, std::ios::binary);
    LoanRecord read{};
    if (in.read(reinterpret_cast<char*>(&read), sizeof read) && read.Signature.Str() == "KESTRYN") {
        loan = read;
        useDefaults = 0;
    } else {
        failure = 1;
        useDefaults = 1;
    }
}
}  // namespace scripted

inline core::ScreenRoutines ScriptedRoutines() {
    using namespace scripted;
    core::ScreenRoutines r;
    r.EditLoanCompany = [](PString<80>&, uint8_t& K, uint8_t& S, uint8_t&) { Apply("EditLoanCompany", K, S); };
    r.EditBorrower = [](PString<80>&, uint8_t& K, uint8_t& S, uint8_t&) { Apply("EditBorrower", K, S); };
    r.EditComment = [](PString<80>&, uint8_t& K, uint8_t& S, uint8_t&) { Apply("EditComment", K, S); };
    r.EditPaymentSchedule = [](LoanRecord&, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t&, uint8_t) {
        Apply("EditPaymentSchedule", K, S, C);
    };
    r.EditLoanPrincipal = [](Real6&, uint8_t&, PString<2>&, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t&, uint8_t) {
        Apply("EditLoanPrincipal", K, S, C);
    };
    r.EditAdditionalCosts = [](Real6&, uint8_t&, PString<2>&, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t&, uint8_t) {
        Apply("EditAdditionalCosts", K, S, C);
    };
    r.EditLoanPoints = [](Real6&, uint8_t&, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t&) {
        Apply("EditLoanPoints", K, S, C);
    };
    r.EditDeferredPrincipal = [](LoanRecord&, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t&, uint8_t) {
        Apply("EditDeferredPrincipal", K, S, C);
    };
    r.EditAnnualRate = [](LoanRecord&, uint8_t, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t&) {
        Apply("EditAnnualRate", K, S, C);
    };
    r.EditPayment = [](LoanRecord&, uint8_t, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t&) {
        Apply("EditPayment", K, S, C);
    };
    r.EditDuration = [](LoanRecord&, uint8_t, uint8_t, uint8_t& K, uint8_t& S, uint8_t& C, uint8_t&) {
        Apply("EditDuration", K, S, C);
    };
    r.EditBalancePaymentNumber = [](int16_t&, int16_t, uint8_t& C, uint8_t& K, uint8_t& S) {
        Apply("EditBalancePaymentNumber", K, S, C);
    };
    r.EditFirstPaymentDate = [](WordLE&, WordLE&, WordLE&, WordLE&, WordLE&, uint8_t& K, uint8_t& S, uint8_t&) {
        Apply("EditFirstPaymentDate", K, S);
    };
    r.AmountsChanged = [](LoanRecord&, uint8_t& mainState) {
        Screens.Calls.push_back("AmountsChanged");
        if (Screens.OnAmountsChanged) Screens.OnAmountsChanged(mainState);
    };
    r.MainMenu = [](uint8_t&, LoanRecord&, PString<80>&, uint8_t& K, uint8_t&, uint8_t&, uint8_t&, uint8_t&,
                    uint8_t&, Real6&, int16_t&, uint8_t(&)[3], settings::ComparisonSettingsRecord&) {
        uint8_t ignored = 0;
        Apply("MainMenu", K, ignored);
    };
    r.SaveLoanFile = [](LoanRecord&, PString<80>&, uint8_t& K, uint8_t& S) { Apply("SaveLoanFile", K, S); };
    r.LoadLoanFile = [](LoanRecord&, PString<80>&, uint8_t& K, uint8_t& S) { Apply("LoadLoanFile", K, S); };
    r.MergeLoadedLoan = [](uint8_t&, uint8_t&, LoanRecord& loan, LoanRecord& copy, uint8_t&) {
        Screens.Calls.push_back("MergeLoadedLoan");
        if (Screens.OnMerge) Screens.OnMerge(loan, copy);
    };
    r.OpenLoanFile = OpenFile;
    r.ReadLoanFile = ReadFile;
    r.CloseLoanFile = [](core::LoanFile&, uint8_t&) { Screens.Calls.push_back("CloseLoanFile"); };
    r.ShowHint = [](uint8_t topic) { Screens.Calls.push_back("ShowHint:" + std::to_string(topic)); };
    r.ShowHelpText = [](uint8_t topic) { Screens.Calls.push_back("ShowHelpText:" + std::to_string(topic)); };
    r.ShowComparisons = [](const LoanRecord&, settings::ComparisonSettingsRecord&, int32_t, int32_t) {
        Screens.Calls.push_back("ShowComparisons");
    };
    return r;
}

}  // namespace kestryn::coretest
