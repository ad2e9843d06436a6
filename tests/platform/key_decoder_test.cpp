#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/console.h"

using namespace kestryn::platform;

namespace {

std::vector<uint8_t> BytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Decodes a whole byte string as it would arrive after the ESC wait: every event in order.
std::vector<InputEvent> DecodeAll(const std::string& s, bool utf8 = true) {
    std::vector<uint8_t> b = BytesOf(s);
    std::vector<InputEvent> events;
    KeyDecoderOptions options{utf8};
    std::size_t at = 0;
    while (at < b.size()) {
        InputEvent e;
        std::size_t n = DecodeInput(std::span(b).subspan(at), false, options, e);
        if (n == 0) ADD_FAILURE() << "no progress at byte " << at << " of " << s;
        if (n == 0) break;
        at += n;
        events.push_back(e);
    }
    return events;
}

struct KeyCase {
    const char* Bytes;
    uint8_t Char, Scan, Shift;
};

const KeyCase KeyCases[] = {
    {"a", 'a', 0, 0},
    {"A", 'A', 0, LeftShiftBit},
    {"!", '!', 0, LeftShiftBit},
    {"\r", 13, 0, 0},
    {"\x1b", 27, 0, 0},
    {"\x7f", 8, 0, 0},
    {"\b", 8, 0, 0},
    {"\t", 9, 0, 0},
    {"\x1b[Z", 0, 15, LeftShiftBit},
    {"\x01", 1, 0, CtrlBit},
    {"\x03", 3, 0, CtrlBit},
    {"\n", 10, 0, CtrlBit},
    {"\x11", 17, 0, CtrlBit},
    {"\x19", 25, 0, CtrlBit},
    {"", 0, 3, CtrlBit},   // the NUL byte (Ctrl+@)
    // function keys: SS3, CSI ~, Linux console, with modifiers
    {"\x1bOP", 0, 59, 0},
    {"\x1bOS", 0, 62, 0},
    {"\x1b[11~", 0, 59, 0},
    {"\x1b[[A", 0, 59, 0},
    {"\x1b[[E", 0, 63, 0},
    {"\x1b[15~", 0, 63, 0},
    {"\x1b[21~", 0, 68, 0},
    {"\x1b[23~", 0, 133, 0},
    {"\x1b[24~", 0, 134, 0},
    {"\x1b[1;2P", 0, 84, LeftShiftBit},
    {"\x1b[24;2~", 0, 136, LeftShiftBit},
    {"\x1b[23;5~", 0, 137, CtrlBit},
    {"\x1b[15;5~", 0, 98, CtrlBit},
    {"\x1b[21;3~", 0, 113, AltBit},
    // cursor and editing keys, both cursor-key modes, with modifiers
    {"\x1b[A", 0, 72, 0},
    {"\x1bOA", 0, 72, 0},
    {"\x1b[B", 0, 80, 0},
    {"\x1b[D", 0, 75, 0},
    {"\x1b[C", 0, 77, 0},
    {"\x1b[H", 0, 71, 0},
    {"\x1bOH", 0, 71, 0},
    {"\x1b[1~", 0, 71, 0},
    {"\x1b[7~", 0, 71, 0},
    {"\x1b[F", 0, 79, 0},
    {"\x1b[4~", 0, 79, 0},
    {"\x1b[5~", 0, 73, 0},
    {"\x1b[6~", 0, 81, 0},
    {"\x1b[2~", 0, 82, 0},
    {"\x1b[3~", 0, 83, 0},
    {"\x1b[1;5D", 0, 115, CtrlBit},
    {"\x1b[1;5C", 0, 116, CtrlBit},
    {"\x1b[1;2C", 0, 77, LeftShiftBit},
    {"\x1b[1;3A", 0, 152, AltBit},
    {"\x1b[3;5~", 0, 147, CtrlBit},
    {"\x1bOd", 0, 115, CtrlBit},                     // rxvt
    {"\x1b[c", 0, 77, LeftShiftBit},
    // Alt keys (ESC prefix)
    {"\x1b" "f", 0, 33, AltBit},
    {"\x1bq", 0, 16, AltBit},
    {"\x1bm", 0, 50, AltBit},
    {"\x1b" "1", 0, 120, AltBit},
    {"\x1b" "0", 0, 129, AltBit},
    {"\x1b-", 0, 130, AltBit},
    {"\x1b=", 0, 131, AltBit},
    {"\x1b ", ' ', 0, AltBit},
    {"\x1b;", 0, 39, AltBit},
    {"\x1b'", 0, 40, AltBit},
    {"\x1b,", 0, 51, AltBit},
    {"\x1b.", 0, 52, AltBit},
    {"\x1b/", 0, 53, AltBit},
    {"\x1b[", 0, 26, AltBit},
    // Alt+Shift keys: the Alt code of the unshifted key, with a Shift bit
    {"\x1b!", 0, 120, AltBit | LeftShiftBit},
    {"\x1b@", 0, 121, AltBit | LeftShiftBit},
    {"\x1b(", 0, 128, AltBit | LeftShiftBit},
    {"\x1b)", 0, 129, AltBit | LeftShiftBit},
    {"\x1b_", 0, 130, AltBit | LeftShiftBit},
    {"\x1b+", 0, 131, AltBit | LeftShiftBit},
    {"\x1b:", 0, 39, AltBit | LeftShiftBit},
    {"\x1b\"", 0, 40, AltBit | LeftShiftBit},
    {"\x1b<", 0, 51, AltBit | LeftShiftBit},
    {"\x1b>", 0, 52, AltBit | LeftShiftBit},
    {"\x1b?", 0, 53, AltBit | LeftShiftBit},
    {"\x1b" "F", 0, 33, AltBit | LeftShiftBit},
    {"\x1bO", 0, 24, AltBit | LeftShiftBit},
    // Ctrl+Alt, and keys reported with modifiers (modifyOtherKeys, CSI u): the help chord
    {"\x1b\x04", 0, 32, AltBit | CtrlBit},
    {"\x1b[27;8;68~", 0, 32, AltBit | CtrlBit | LeftShiftBit},
    {"\x1b[100;8u", 0, 32, AltBit | CtrlBit | LeftShiftBit},
    {"\x1b[102;3u", 0, 33, AltBit},
    {"\x1b[9;2u", 0, 15, LeftShiftBit},
    {"\x1b\x7f", 0, 14, AltBit},
    {"\x1b\r", 0, 28, AltBit},
    // typed characters beyond ASCII (UTF-8), keypad in application mode
    {"\xc3\xa9", 0x82, 0, 0},
    {"\xe2\x96\x91", 176, 0, 0},
    {"\x1bOM", 13, 0, 0},
    {"\x1bOq", '1', 0, 0},
    // wheel notches
    {"\x1b[<64;5;5M", 0, 72, 0},
    {"\x1b[<65;5;5M", 0, 80, 0},
};

TEST(KeyDecoder, TranslatesTerminalBytesIntoBiosCodes) {
    for (const KeyCase& c : KeyCases) {
        std::string bytes = c.Bytes[0] ? c.Bytes : std::string("\0", 1);
        std::vector<InputEvent> events = DecodeAll(bytes);
        ASSERT_EQ(events.size(), 1u) << "bytes: " << bytes.substr(1);
        const InputEvent& e = events[0];
        EXPECT_EQ(e.What, InputEvent::Kind::Key) << bytes.substr(1);
        EXPECT_EQ(e.Char, c.Char) << bytes.substr(1);
        EXPECT_EQ(e.Scan, c.Scan) << bytes.substr(1);
        EXPECT_EQ(e.Shift, c.Shift) << bytes.substr(1);
    }
}

// Every key of the line editor's Alt and Alt+Shift hot-key tables, typed as ESC + key and as a
// modifyOtherKeys report: the code the table looks up, with Alt (and a Shift bit for the shifted
// table).
TEST(KeyDecoder, EveryAltAndAltShiftHotKeyGivesItsTableCode) {
    struct HotKey {
        char Typed;
        uint8_t Scan;
    };
    std::vector<HotKey> alt;
    auto addRow = [&](const char* keys, uint8_t first) {
        for (int i = 0; keys[i]; ++i) alt.push_back({keys[i], uint8_t(first + i)});
    };
    addRow("qwertyuiop", 16);
    addRow("asdfghjkl;'", 30);
    addRow("zxcvbnm,./", 44);
    addRow("1234567890-=", 120);
    std::vector<HotKey> altShift;
    for (const char* k = "!@#$%^&*()_+"; *k; ++k) altShift.push_back({*k, uint8_t(120 + (k - "!@#$%^&*()_+"))});
    for (HotKey k : {HotKey{':', 39}, HotKey{'"', 40}, HotKey{'<', 51}, HotKey{'>', 52}, HotKey{'?', 53}}) altShift.push_back(k);

    for (const auto& [table, shift] : {std::pair{&alt, uint8_t(AltBit)}, std::pair{&altShift, uint8_t(AltBit | LeftShiftBit)}}) {
        for (const HotKey& k : *table) {
            const int modifier = (shift & LeftShiftBit) ? 4 : 3;
            for (const std::string& bytes : {std::string("\x1b") + k.Typed,
                                              "\x1b[27;" + std::to_string(modifier) + ";" + std::to_string(int(k.Typed)) + "~"}) {
                std::vector<InputEvent> events = DecodeAll(bytes);
                ASSERT_EQ(events.size(), 1u) << bytes.substr(1);
                EXPECT_EQ(events[0].Char, 0) << bytes.substr(1);
                EXPECT_EQ(events[0].Scan, k.Scan) << bytes.substr(1);
                EXPECT_EQ(events[0].Shift, shift) << bytes.substr(1);
            }
        }
    }
}

TEST(KeyDecoder, CtrlZSuspendsInsteadOfBeingAKey) {
    std::vector<InputEvent> events = DecodeAll("\x1a");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].What, InputEvent::Kind::Suspend);
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceWhileMoreMayCome) {
    KeyDecoderOptions options;
    for (const char* partial : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[<0;10", "\x1b[M#", "\xe2\x96"}) {
        std::vector<uint8_t> b = BytesOf(partial);
        InputEvent e;
        EXPECT_EQ(DecodeInput(b, true, options, e), 0u) << partial + 1;
        EXPECT_GT(DecodeInput(b, false, options, e), 0u) << partial + 1;
    }
}

// ESC O (Alt+Shift+O) followed at once by another key's sequence: the next key keeps its ESC
// instead of being read as typed characters.
TEST(KeyDecoder, AnEscapeNeverEndsAnSs3Sequence) {
    std::vector<InputEvent> events = DecodeAll("\x1bO\x1b[A");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Scan, 24);
    EXPECT_EQ(events[0].Shift, AltBit | LeftShiftBit);
    EXPECT_EQ(events[1].Scan, 72);
    EXPECT_EQ(events[1].Shift, 0);
}

TEST(KeyDecoder, EscapeBeforeEscapeIsAnEscapeKeyOfItsOwn) {
    std::vector<InputEvent> events = DecodeAll("\x1b\x1b[A");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Char, 27);
    EXPECT_EQ(events[1].Scan, 72);
}

TEST(KeyDecoder, DecodesSgrAndX10MouseReports) {
    using A = InputEvent::MouseAction;
    struct MouseCase {
        std::string Bytes;
        A Action;
        uint8_t Button;
        int Col, Row;
        uint8_t Shift;
    };
    const MouseCase cases[] = {
        {"\x1b[<0;10;5M", A::Press, 1, 10, 5, 0},
        {"\x1b[<0;10;5m", A::Release, 1, 10, 5, 0},
        {"\x1b[<2;80;25M", A::Press, 2, 80, 25, 0},
        {"\x1b[<1;3;4M", A::Press, 4, 3, 4, 0},
        {"\x1b[<32;7;8M", A::Move, 1, 7, 8, 0},
        {"\x1b[<28;1;1M", A::Press, 1, 1, 1, AltBit | CtrlBit | LeftShiftBit},
        {"\x1b[<0;200;100M", A::Press, 1, 200, 100, 0},
        {std::string("\x1b[M") + char(32) + char(32 + 10) + char(32 + 5), A::Press, 1, 10, 5, 0},
        {std::string("\x1b[M") + char(35) + char(32 + 10) + char(32 + 5), A::ReleaseAll, 0, 10, 5, 0},
        {std::string("\x1b[M") + char(34) + char(33) + char(33), A::Press, 2, 1, 1, 0},
    };
    for (const MouseCase& c : cases) {
        std::vector<InputEvent> events = DecodeAll(c.Bytes);
        ASSERT_EQ(events.size(), 1u) << c.Bytes.substr(1);
        const InputEvent& e = events[0];
        EXPECT_EQ(e.What, InputEvent::Kind::Mouse) << c.Bytes.substr(1);
        EXPECT_EQ(e.Action, c.Action) << c.Bytes.substr(1);
        EXPECT_EQ(e.Button, c.Button) << c.Bytes.substr(1);
        EXPECT_EQ(e.Col, c.Col) << c.Bytes.substr(1);
        EXPECT_EQ(e.Row, c.Row) << c.Bytes.substr(1);
        EXPECT_EQ(e.Shift, c.Shift) << c.Bytes.substr(1);
    }
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    // An unknown CSI, a focus report and a broken sequence: none becomes a key, and the key after
    // each arrives intact.
    std::vector<InputEvent> events = DecodeAll("\x1b[99;99~x\x1b[Iy\x1b[12\x01z");
    std::string keys;
    for (const InputEvent& e : events)
        if (e.What == InputEvent::Kind::Key) keys += static_cast<char>(e.Char);
    EXPECT_EQ(keys, "xy\x01z");
}

TEST(KeyDecoder, TerminfoKeysStandBehindTheBuiltInTable) {
    AddTerminfoKey("\x1b[36~", 0, 84, LeftShiftBit);   // a key string only the terminfo entry knows
    AddTerminfoKey("\x1b[25~", 0, 84, LeftShiftBit);   // the built-in reading comes first
    std::vector<InputEvent> events = DecodeAll("\x1b[36~\x1b[25~");
    ClearTerminfoKeys();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Scan, 84);
    EXPECT_EQ(events[1].Scan, 86);
    EXPECT_EQ(DecodeAll("\x1b[36~")[0].What, InputEvent::Kind::Ignored);
}

// rxvt and urxvt mark a CSI n ~ key's modifiers by its last byte ($ Shift, ^ Ctrl, @ Ctrl+Shift),
// and send Shift+F3 .. Shift+F10 as the VT220's F13 .. F20, as the Linux console does.
TEST(KeyDecoder, RxvtModifiedKeys) {
    const KeyCase cases[] = {
        {"\x1b[23$", 0, 135, LeftShiftBit},                    // kf21: Shift+F11
        {"\x1b[24$", 0, 136, LeftShiftBit},                    // kf22: Shift+F12
        {"\x1b[2$", 0, 82, LeftShiftBit},                      // Shift+Insert
        {"\x1b[3$", 0, 83, LeftShiftBit},                      // Shift+Delete
        {"\x1b[7$", 0, 71, LeftShiftBit},                      // Shift+Home
        {"\x1b[8$", 0, 79, LeftShiftBit},                      // Shift+End
        {"\x1b[5$", 0, 73, LeftShiftBit},                      // Shift+PgUp
        {"\x1b[6$", 0, 81, LeftShiftBit},                      // Shift+PgDn
        {"\x1b[25~", 0, 86, LeftShiftBit},                     // Shift+F3
        {"\x1b[29~", 0, 89, LeftShiftBit},                     // Shift+F6
        {"\x1b[34~", 0, 93, LeftShiftBit},                     // Shift+F10
        {"\x1b[11^", 0, 94, CtrlBit},                          // kf23: Ctrl+F1
        {"\x1b[5^", 0, 132, CtrlBit},                          // Ctrl+PgUp
        {"\x1b[3^", 0, 147, CtrlBit},                          // Ctrl+Delete
        {"\x1b[2@", 0, 146, CtrlBit | LeftShiftBit},           // Ctrl+Shift+Insert
    };
    for (const KeyCase& c : cases) {
        // Each key followed at once by a typed x: the key is whole without waiting, and the x
        // is not taken into it.
        std::vector<uint8_t> b = BytesOf(std::string(c.Bytes) + "x");
        InputEvent e;
        std::size_t n = DecodeInput(b, true, KeyDecoderOptions{}, e);
        EXPECT_EQ(n, b.size() - 1) << c.Bytes + 1;
        EXPECT_EQ(e.What, InputEvent::Kind::Key) << c.Bytes + 1;
        EXPECT_EQ(e.Scan, c.Scan) << c.Bytes + 1;
        EXPECT_EQ(e.Shift, c.Shift) << c.Bytes + 1;
        std::vector<InputEvent> events = DecodeAll(c.Bytes);
        ASSERT_EQ(events.size(), 1u) << c.Bytes + 1;
        EXPECT_EQ(events[0].Scan, c.Scan) << c.Bytes + 1;
    }
}

// Decodes a stream as the terminal console does, switching to the paste decoder between the
// start and the end of a bracketed paste.
std::vector<InputEvent> DecodeWithPastes(const std::string& s, bool moreMayCome = false) {
    std::vector<uint8_t> b = BytesOf(s);
    std::vector<InputEvent> events;
    bool pasting = false;
    std::size_t at = 0;
    while (at < b.size()) {
        InputEvent e;
        auto rest = std::span(b).subspan(at);
        std::size_t n = pasting ? DecodePastedInput(rest, moreMayCome, KeyDecoderOptions{}, e)
                                : DecodeInput(rest, moreMayCome, KeyDecoderOptions{}, e);
        if (n == 0) break;
        at += n;
        if (e.EndsPaste) pasting = false;
        if (e.What == InputEvent::Kind::PasteStart) pasting = true;
        events.push_back(e);
    }
    return events;
}

// The keys of a stream as text: a pasted character in brackets, <n> for an extended key.
std::string KeysOf(const std::vector<InputEvent>& events) {
    std::string keys;
    for (const InputEvent& e : events) {
        if (e.What != InputEvent::Kind::Key) continue;
        std::string k = e.Char ? std::string(1, char(e.Char)) : "<" + std::to_string(e.Scan) + ">";
        keys += e.Pasted ? "[" + k + "]" : k;
    }
    return keys;
}

TEST(KeyDecoder, ABracketedPasteIsTextOnly) {
    // Line breaks, a tab and control bytes inside the paste are no keys; an accented letter is
    // typed as its CP437 byte; after the paste, keys are keys again.
    std::vector<InputEvent> events = DecodeWithPastes("x\x1b[200~1\r\n2\t3\x01\x7f\xc3\xa9\x1b[201~\r\x1b[A");
    EXPECT_EQ(KeysOf(events), "x[1][2][3][\x82]\r<72>");
    EXPECT_EQ(events[1].What, InputEvent::Kind::PasteStart);
    int ends = 0;
    for (const InputEvent& e : events) ends += e.EndsPaste;
    EXPECT_EQ(ends, 1);
}

// A paste whose end marker was lost ends at the next escape sequence or lone Esc, which is the key
// it stands for: the keys typed behind the paste are never typed as the text of their bytes.
TEST(KeyDecoder, APasteWithoutItsEndMarkerEndsAtTheNextKeySequence) {
    struct Case {
        const char* Behind;   // what comes after "AB" was pasted, its end marker lost
        const char* Keys;
    };
    const Case cases[] = {
        {"\x1b[A\x1b[B\x1bOP\x1b[21~\x1b[D\x1b", "<72><80><59><68><75>\x1b"},   // arrows, F1, F10, Esc
        {"\x1b\x1b", "\x1b\x1b"},                        // Esc Esc
        {"\x1b[1;5D\rc", "<115>\rc"},                     // Ctrl+Left, then Enter and a letter typed
        {"\x1b[202~c", "c"},                               // a sequence no key sends: nothing, and no paste
        {"\x1b[200~d\x1b[201~e", "[d]e"},                  // a new paste, whole this time
    };
    for (const Case& c : cases) {
        std::vector<InputEvent> events = DecodeWithPastes(std::string("\x1b[200~AB") + c.Behind);
        EXPECT_EQ(KeysOf(events), std::string("[A][B]") + c.Keys) << c.Keys;
    }
    std::vector<InputEvent> click = DecodeWithPastes("\x1b[200~A\x1b[<0;12;7M");
    ASSERT_EQ(click.size(), 3u);
    EXPECT_EQ(click[2].What, InputEvent::Kind::Mouse);
    EXPECT_TRUE(click[2].EndsPaste);
    EXPECT_EQ(click[2].Col, 12);
    EXPECT_EQ(click[2].Row, 7);
}

TEST(KeyDecoder, TheEndOfAPasteMayArriveInPieces) {
    KeyDecoderOptions options;
    InputEvent e;
    for (std::string partial : {"\x1b", "\x1b[", "\x1b[20", "\x1b[201"}) {
        std::vector<uint8_t> b = BytesOf(partial);
        EXPECT_EQ(DecodePastedInput(b, true, options, e), 0u) << partial.substr(1);
        // The wait is over: the paste is over too, and the bytes are what they are outside one.
        InputEvent outside;
        EXPECT_EQ(DecodePastedInput(b, false, options, e), DecodeInput(b, false, options, outside))
            << partial.substr(1);
        EXPECT_TRUE(e.EndsPaste) << partial.substr(1);
        EXPECT_EQ(e.What, outside.What) << partial.substr(1);
        EXPECT_EQ(e.Scan, outside.Scan) << partial.substr(1);
    }
}

TEST(KeyDecoder, AnEndOfPasteOutsideAPasteIsNoKey) {
    EXPECT_EQ(KeysOf(DecodeWithPastes("\x1b[201~x")), "x");
}

// Glyphs whose code page 437 code is a control code (arrows, bullets, notes) are shown but cannot
// be typed: pasted into a field they would act as Esc, Enter, Del or Backspace.
TEST(KeyDecoder, TypedGlyphsOfControlCodesAreNoKeys) {
    for (const char* glyph : {"\xe2\x86\x90", "\xe2\x99\xaa", "\xe2\x80\xa2", "\xe2\x97\x98", "\xe2\x97\x8b", "\xe2\x98\xba"}) {
        std::vector<InputEvent> events = DecodeAll(std::string(glyph) + "x");
        ASSERT_EQ(events.size(), 2u) << glyph;
        EXPECT_EQ(events[0].What, InputEvent::Kind::Ignored) << glyph << " gave key " << int(events[0].Char);
        EXPECT_EQ(events[1].Char, 'x') << glyph;
    }
    std::vector<InputEvent> house = DecodeAll("\xe2\x8c\x82");   // 127 is no command: it types
    ASSERT_EQ(house.size(), 1u);
    EXPECT_EQ(house[0].Char, 127);
}

TEST(KeyDecoder, Latin1InputWithoutUtf8) {
    std::vector<InputEvent> events = DecodeAll("\xe9", false);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Char, 0x82);
}

// Feeds bytes in chunks as reads would deliver them, the ESC wait never expiring between chunks
// (except at the end): the events must be those of decoding the whole stream at once.
std::vector<InputEvent> DecodeInChunks(const std::vector<uint8_t>& stream, std::mt19937& rng, std::size_t& consumed) {
    std::vector<InputEvent> events;
    std::vector<uint8_t> pending;
    KeyDecoderOptions options;
    consumed = 0;
    std::size_t at = 0;
    while (at < stream.size() || !pending.empty()) {
        std::size_t chunk = std::min<std::size_t>(stream.size() - at, rng() % 7 + 1);
        pending.insert(pending.end(), stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + chunk));
        at += chunk;
        bool last = at == stream.size();
        for (;;) {
            InputEvent e;
            std::size_t n = DecodeInput(pending, !last, options, e);
            if (n == 0) break;
            consumed += n;
            pending.erase(pending.begin(), pending.begin() + static_cast<long>(n));
            events.push_back(e);
            if (pending.empty()) break;
        }
    }
    return events;
}

bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.What == b.What && a.Char == b.Char && a.Scan == b.Scan && a.Shift == b.Shift &&
           a.Action == b.Action && a.Button == b.Button && a.Col == b.Col && a.Row == b.Row;
}

TEST(KeyDecoder, RandomBytesNeverStallLoseOrInventInput) {
    std::mt19937 rng(20261220);
    // Random bytes, weighted towards the bytes that start and continue sequences.
    const std::string alphabet = "\x1b\x1b\x1b[[O;~$^@<Mm0123456789ABCDPQRSZu\x7f\r\t a\xc3\xa9\xe2";
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> stream(rng() % 400 + 1);
        for (uint8_t& b : stream)
            b = (rng() % 3 == 0) ? static_cast<uint8_t>(rng() % 256) : static_cast<uint8_t>(alphabet[rng() % alphabet.size()]);
        std::size_t consumed = 0;
        std::vector<InputEvent> chunked = DecodeInChunks(stream, rng, consumed);
        ASSERT_EQ(consumed, stream.size()) << "round " << round;
        std::vector<InputEvent> whole;
        std::size_t at = 0;
        KeyDecoderOptions options;
        while (at < stream.size()) {
            InputEvent e;
            std::size_t n = DecodeInput(std::span(stream).subspan(at), false, options, e);
            ASSERT_GT(n, 0u);
            at += n;
            whole.push_back(e);
        }
        ASSERT_EQ(chunked.size(), whole.size()) << "round " << round;
        for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_TRUE(SameEvent(chunked[i], whole[i])) << "round " << round << " event " << i;
    }
}

TEST(KeyDecoder, PlainTextArrivesByteForByte) {
    std::mt19937 rng(7);
    std::string text;
    for (int i = 0; i < 2000; ++i) text += static_cast<char>(32 + rng() % 95);
    std::vector<InputEvent> events = DecodeAll(text);
    ASSERT_EQ(events.size(), text.size());
    for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(events[i].Char, static_cast<uint8_t>(text[i]));
}

}  // namespace
