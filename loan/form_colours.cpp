#include "loan/form_colours.h"

namespace kestryn::loan {

FormColourRoles FormColours;

void ResetFormColours() { FormColours = FormColourRoles{}; }

}  // namespace kestryn::loan
