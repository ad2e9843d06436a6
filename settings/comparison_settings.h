#pragma once
// The increments of the comparison tables, one program-wide record.
#include <cstdint>

#include "base/real6.h"

namespace kestryn::settings {

struct ComparisonSettingsRecord {
    calc::Real6 PrincipalIncrement{};
    calc::Real6 AprIncrement{};
    uint8_t PrincipalIncrementDecimals = 0;
    uint8_t AprIncrementDecimals = 0;
    int16_t ComparisonCounter1 = 0;
    int16_t ComparisonCounter2 = 0;
    uint8_t ComparisonKind = 0;
};

}  // namespace kestryn::settings
