#pragma once
// kestryn-calc has no terminal: a console with no input and no screen whose date is the local one.
#include <ctime>

#include "platform/console.h"

namespace kestryn::cli {

class LocalDateConsole : public platform::SilentConsole {
public:
    void Today(int& year, int& month, int& day) override;

private:
    bool Known = false;
    std::time_t TakenAt = 0;  // the second the date below was read at
    int Year = 0, Month = 0, Day = 0;
};

}  // namespace kestryn::cli
