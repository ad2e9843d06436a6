#include "calc/engine_display.h"

namespace kestryn::calc {

namespace {

const EngineDisplay NoDisplay{};

}  // namespace

const EngineDisplay& DisplayOf(const EngineDisplay* display) { return display ? *display : NoDisplay; }

}  // namespace kestryn::calc
