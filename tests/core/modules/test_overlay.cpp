// A stand-in for KESTRYN.OVR that the overlay-manager tests load: every routine is present and
// returns at once; EditLoanCompany leaves a mark so a test can see which table is installed.
// Built three times: as it is, with another table version, and with one routine missing.
#include "core/stand_in_routines.h"

namespace {

kestryn::core::ScreenRoutines MakeTable() {
    kestryn::core::ScreenRoutines r = kestryn::core::StandInRoutines();
#ifdef TEST_OVERLAY_OTHER_VERSION
    r.Version = kestryn::core::ScreenRoutinesVersion + 1;
#endif
    r.EditLoanCompany = [](kestryn::loan::PString<80>& text, uint8_t&, uint8_t&, uint8_t&) { text.Set("test module"); };
#ifdef TEST_OVERLAY_MISSING_ROUTINE
    r.ShowComparisons = nullptr;
#endif
    return r;
}

}  // namespace

extern "C" const kestryn::core::ScreenRoutines* KestrynScreenRoutines() {
    static const kestryn::core::ScreenRoutines table = MakeTable();
    return &table;
}
