#include "screens/about.h"

#include "iolib/help_window.h"
#include "screens/help_texts.h"

namespace kestryn::screens {

// The help window holds the page; from there F1 leads on to the line-edit keys.
void ShowAbout() { iolib::ShowHelp(HelpTopic("About")); }

}  // namespace kestryn::screens
