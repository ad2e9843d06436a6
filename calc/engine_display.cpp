#include "calc/engine_display.h"

namespace kestryn::calc {

namespace {

const EngineDisplay NoDisplay{};
const EngineDisplay* Installed = &NoDisplay;

}  // namespace

const EngineDisplay& Display() { return *Installed; }

void SetEngineDisplay(const EngineDisplay* display) { Installed = display ? display : &NoDisplay; }

}  // namespace kestryn::calc
