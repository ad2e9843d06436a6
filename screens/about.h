#pragma once
// "About KESTRYN": the version, what the program does and the keys, in a box over the form.
namespace kestryn::screens {

void ShowAbout();

}  // namespace kestryn::screens
