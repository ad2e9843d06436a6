/*
 * Turns the loaded terminfo entry and a few environment variables into a TerminalCaps value,
 * writer options and key registrations. ReadTerminalCaps must succeed first, because it loads the
 * process-wide entry that RegisterTerminfoKeys later queries through the same StringCap helper.
 * ApplyCapsToWriter needs no entry, only the filled caps, and lends their strings to the writer
 * without copying them. The glyph set comes from the locale's character set combined with the
 * terminal's line-drawing strings.
 */
#include "platform/terminal_caps.h"

#include <langinfo.h>
#include <locale.h>
#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/key_decoder.h"

namespace kestryn::platform {

namespace {

// A string capability of the loaded terminfo entry, or "" when the terminal has none.
std::string StringCap(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    // tigetstr returns null for an absent capability and -1 for a name that is not a string
    // capability; both become the empty string, so callers test only empty().
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

bool LocaleIsUtf8(std::string& codeset) {
    // Builds a separate locale object from the environment, so the process's global locale stays
    // as it is. A locale name the system does not have makes newlocale fail, and the "C" locale
    // stands in.
    locale_t loc = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0)) loc = newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    // The name is copied into codeset before freelocale, since the returned pointer may not
    // outlive the locale.
    codeset = loc ? nl_langinfo_l(CODESET, loc) : "ANSI_X3.4-1968";
    if (loc) freelocale(loc);
    return codeset == "UTF-8" || codeset == "utf8";
}

GlyphSet ChooseGlyphs(bool hasLineDrawing) {
    std::string codeset;
    // UTF-8 wins whether or not the terminal has line drawing; codeset is filled in either way and
    // is used below.
    if (LocaleIsUtf8(codeset)) return GlyphSet::Utf8;
    bool latin1 = codeset.rfind("ISO-8859-1", 0) == 0;   // ISO-8859-1 and ISO-8859-15
    if (!hasLineDrawing) return GlyphSet::Ascii;
    return latin1 ? GlyphSet::Latin1LineDrawing : GlyphSet::AsciiLineDrawing;
}

int EscDelayFromEnvironment() {
    const char* s = std::getenv("ESCDELAY");
    if (s == nullptr || *s == '\0') return DefaultEscDelayMs;
    char* end = nullptr;
    // The whole value must be a number: "250" gives 250 and "5000" is capped to 1000, while "50ms"
    // and "-1" fall back to the default. "0" is accepted and means no wait.
    long ms = std::strtol(s, &end, 10);
    if (*end != '\0' || ms < 0) return DefaultEscDelayMs;
    return ms > 1000 ? 1000 : static_cast<int>(ms);
}

}  // namespace

bool ReadTerminalCaps(int fd, TerminalCaps& caps, std::string& message) {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) {
        message = "TERM is not set to a terminal type that can show the screen";
        return false;
    }
    int err = 0;
    // Each setupterm allocates a new entry; free the one read before, so reading the caps
    // again (another TERM, a test matrix) does not leak.
    if (cur_term != nullptr) del_curterm(cur_term);
    // With a non-null err, setupterm returns its failure instead of printing a message and exiting
    // the process. caps is not touched until this has succeeded.
    if (setupterm(term, fd, &err) != OK) {
        message = std::string("the terminal type \"") + term + "\" is not known to terminfo";
        return false;
    }
    caps = TerminalCaps{};
    // tigetnum gives a negative number when the entry has no colour count, which the test below 8
    // turns into monochrome.
    caps.Colours = tigetnum(const_cast<char*>("colors"));
    const char* noColour = std::getenv("NO_COLOR");
    caps.Monochrome = caps.Colours < 8 || (noColour != nullptr && *noColour != '\0');
    caps.Mouse = !StringCap("kmous").empty();
    caps.EnterCa = StringCap("smcup");
    caps.ExitCa = StringCap("rmcup");
    caps.CursorHide = StringCap("civis");
    caps.CursorShow = StringCap("cnorm");
    if (caps.CursorHide.empty()) caps.CursorHide = "\x1b[?25l";
    if (caps.CursorShow.empty()) caps.CursorShow = "\x1b[?25h";
    caps.EnterLineDrawing = StringCap("smacs");
    caps.LeaveLineDrawing = StringCap("rmacs");
    caps.EnableLineDrawing = StringCap("enacs");
    // Line drawing needs both switching strings and a 'q', the horizontal line, in the terminal's
    // acsc map; otherwise a locale that is not UTF-8 gets plain Ascii glyphs.
    bool lineDrawing = !caps.EnterLineDrawing.empty() && !caps.LeaveLineDrawing.empty() &&
                       StringCap("acsc").find('q') != std::string::npos;
    caps.Glyphs = ChooseGlyphs(lineDrawing);
    caps.EscDelayMs = EscDelayFromEnvironment();
    caps.CarriageReturn = StringCap("cr");
    caps.CursorLeft1 = StringCap("cub1");
    caps.CursorRight1 = StringCap("cuf1");
    caps.CursorUp1 = StringCap("cuu1");
    caps.CursorLeftBy = StringCap("cub");
    caps.CursorRightBy = StringCap("cuf");
    caps.CursorUpBy = StringCap("cuu");
    caps.CursorDownBy = StringCap("cud");
    caps.ColumnAddress = StringCap("hpa");
    caps.RowAddress = StringCap("vpa");
    caps.ScrollRegion = StringCap("csr");
    caps.ScrollForward = StringCap("ind");
    caps.ScrollReverse = StringCap("ri");
    caps.ScrollForwardBy = StringCap("indn");
    caps.ScrollReverseBy = StringCap("rin");
    return true;
}

// The writer gets pointers into c's strings, so this has to run again after c is assigned anew. A
// missing capability arrives as "" and replaces the writer's built-in default. TermCols and
// TermRows are left alone.
void ApplyCapsToWriter(const TerminalCaps& c, WriterOptions& w) {
    w.Monochrome = c.Monochrome;
    w.Bright16 = c.Colours >= 16;
    w.Glyphs = c.Glyphs;
    w.EnterLineDrawing = c.EnterLineDrawing.c_str();
    w.LeaveLineDrawing = c.LeaveLineDrawing.c_str();
    w.CursorHide = c.CursorHide.c_str();
    w.CursorShow = c.CursorShow.c_str();
    w.CarriageReturn = c.CarriageReturn.c_str();
    w.CursorLeft1 = c.CursorLeft1.c_str();
    w.CursorRight1 = c.CursorRight1.c_str();
    w.CursorUp1 = c.CursorUp1.c_str();
    w.CursorLeftBy = c.CursorLeftBy.c_str();
    w.CursorRightBy = c.CursorRightBy.c_str();
    w.CursorUpBy = c.CursorUpBy.c_str();
    w.CursorDownBy = c.CursorDownBy.c_str();
    w.ColumnAddress = c.ColumnAddress.c_str();
    w.RowAddress = c.RowAddress.c_str();
    w.ScrollRegion = c.ScrollRegion.c_str();
    w.ScrollForward = c.ScrollForward.c_str();
    w.ScrollReverse = c.ScrollReverse.c_str();
    w.ScrollForwardBy = c.ScrollForwardBy.c_str();
    w.ScrollReverseBy = c.ScrollReverseBy.c_str();
}

void RegisterTerminfoKeys() {
    ClearTerminfoKeys();
    // Function keys: kf1-kf12 plain, then the xterm convention of 12 more per modifier.
    static const uint8_t modifiers[] = {0, LeftShiftBit, CtrlBit, CtrlBit | LeftShiftBit, AltBit};
    for (int m = 0; m < 5; ++m) {
        for (int n = 1; n <= 12; ++n) {
            // For example, m = 2 and n = 5 give kf29, registered as Ctrl+F5; the loops cover kf1
            // to kf60.
            std::string name = "kf" + std::to_string(m * 12 + n);
            AddTerminfoKey(StringCap(name.c_str()).c_str(), 0, ModifiedScanCode(keys::FunctionKey(n), modifiers[m]), modifiers[m]);
        }
    }
    using namespace keys;
    struct Named { const char* Cap; uint8_t Scan; uint8_t Shift; };
    static const Named named[] = {{"khome", Home, 0}, {"kend", End, 0}, {"kpp", PgUp, 0}, {"knp", PgDn, 0},
                                  {"kich1", Ins, 0}, {"kdch1", Del, 0}, {"kcuu1", Up, 0}, {"kcud1", Down, 0},
                                  {"kcub1", Left, 0}, {"kcuf1", Right, 0}, {"kcbt", ShiftTab, LeftShiftBit}};
    for (const Named& k : named) AddTerminfoKey(StringCap(k.Cap).c_str(), 0, k.Scan, k.Shift);
}

}  // namespace kestryn::platform
