#pragma once
// kestryn-calc has no terminal: a console with no input and no screen whose date is the local one.
#include "platform/console.h"

namespace kestryn::cli {

class LocalDateConsole : public platform::SilentConsole {
public:
    void Today(int& year, int& month, int& day) override;
};

}  // namespace kestryn::cli
