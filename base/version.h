#pragma once
// The program's version: as kestryn and kestryn-calc print it, and as the number written into
// every loan record and shown in the main form's title.
namespace kestryn {

inline constexpr char VersionText[] = "2.10";
inline constexpr long double ProgramVersionNumber = 2.1L;

}  // namespace kestryn
