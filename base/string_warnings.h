#pragma once
// GCC 12 at -O3 (the release build, with Debian's hardening flags) reports -Wrestrict inside
// std::string's _M_replace when it inlines an insertion at the front of a string, as
// "text" + std::string(...) does (operator+(const char*, string&&)) or insert(pos, "text"): the
// overlap it reports cannot happen, since the bytes inserted come from another object. GCC 13 no
// longer reports it. The functions where it arises are put between these two, so that the warning
// stays on for all other code.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define KESTRYN_STRING_INSERT_WARNING_OFF \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define KESTRYN_STRING_INSERT_WARNING_ON _Pragma("GCC diagnostic pop")
#else
#define KESTRYN_STRING_INSERT_WARNING_OFF
#define KESTRYN_STRING_INSERT_WARNING_ON
#endif
