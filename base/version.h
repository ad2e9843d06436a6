#pragma once
// The program's version: as kestryn and kestryn-calc print it, and as the number written into
// every loan record and shown in the main form's title.
#include <string>

namespace kestryn {

inline constexpr char VersionText[] = "2.10";

// The number of a version text of digits and one point ("2.10" is 2.1): one division of whole
// numbers, so that it is the nearest long double, as the literal would be.
constexpr long double VersionNumberOf(const char* text) {
    long long digits = 0, scale = 1;
    bool fraction = false;
    for (; *text != '\0'; ++text) {
        if (*text == '.') {
            fraction = true;
            continue;
        }
        digits = digits * 10 + (*text - '0');
        if (fraction) scale *= 10;
    }
    return static_cast<long double>(digits) / static_cast<long double>(scale);
}
inline constexpr long double ProgramVersionNumber = VersionNumberOf(VersionText);

// Who holds the copyright, on what terms, and where faults are reported: as the package's
// copyright file and changelog give them.
inline constexpr char CopyrightLine[] = "Copyright (C) 2026-2027 KESTRYN maintainers";
inline constexpr char LicenceLine[] = "License: proprietary. All rights reserved.";
inline constexpr char FaultAddress[] = "maintainers@users.noreply.c-seed-9db07280.example";

// The text of a program's --version: its name and version, then the copyright and the licence.
inline std::string VersionAnswer(const char* program) {
    return std::string(program) + " " + VersionText + "\n" + CopyrightLine + "\n" + LicenceLine + "\n";
}

// The last line of a program's --help.
inline std::string FaultReportLine() { return std::string("Report bugs to: <") + FaultAddress + ">\n"; }

}  // namespace kestryn
