// Bytes the diffed writer sends, beside the number of changed cells and the least possible:
// the changed characters plus one cursor move and one colour change per run of changed cells.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/cp437.h"
#include "platform/screen_writer.h"

using namespace kestryn::platform;

namespace {

std::size_t GlyphBytes(uint8_t ch) {
    char32_t u = Cp437ToUnicode(ch);
    return u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
}

// The least bytes that bring the terminal from `from` to `to`.
std::size_t LeastBytes(const VideoGrid& from, const VideoGrid& to, int& runs) {
    std::size_t least = 0;
    runs = 0;
    WriterOptions options;
    for (int row = 1; row <= ScreenRows; ++row) {
        int lastAttr = -1;
        bool inRun = false;
        for (int col = 1; col <= ScreenCols; ++col) {
            const Cell& c = to.At(col, row);
            if (from.At(col, row) == c) {
                inRun = false;
                continue;
            }
            if (!inRun || c.Attr != lastAttr) {
                ++runs;
                least += std::string("\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H").size();
                least += SgrFor(c.Attr, options).size() - 2;   // without the reset "0;"
            }
            inRun = true;
            lastAttr = c.Attr;
            least += GlyphBytes(c.Char);
        }
    }
    return least;
}

// A form-like screen: rows of text in a few attributes, a box, shadows.
VideoGrid FormScreen(uint8_t salt) {
    VideoGrid g;
    static const uint8_t attrs[] = {0x1F, 0x1E, 0x70, 0x1C, 0x08};
    for (int row = 1; row <= ScreenRows; ++row)
        for (int col = 1; col <= ScreenCols; ++col) {
            uint8_t attr = attrs[(row + col / 20 + salt) % 5];
            uint8_t ch = (row == 5 || row == 20) ? 0xCD : static_cast<uint8_t>('A' + (row * 7 + col + salt) % 26);
            g.At(col, row) = {ch, attr};
        }
    g.CursorVisible = false;
    return g;
}

void Measure(benchmark::State& state, const VideoGrid& a, const VideoGrid& b) {
    WriterOptions options;
    WriterState writer;
    std::string out;
    RenderFrame(a, options, writer, out);
    int cells = 0;
    std::size_t bytes = 0;
    bool toB = true;
    for (auto _ : state) {
        out.clear();
        int sent = RenderFrame(toB ? b : a, options, writer, out);
        if (toB) {   // the figures are those of the change from a to b
            cells = sent;
            bytes = out.size();
        }
        toB = !toB;
        benchmark::DoNotOptimize(out.data());
    }
    int runs = 0;
    std::size_t least = LeastBytes(a, b, runs);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["changed_cells"] = cells;
    state.counters["runs"] = runs;
    state.counters["least_bytes"] = static_cast<double>(least);
    state.counters["ratio_to_least"] = static_cast<double>(bytes) / static_cast<double>(least);
}

void BM_OneCellChange(benchmark::State& state) {
    VideoGrid a = FormScreen(0), b = a;
    b.At(40, 12).Char = static_cast<uint8_t>(b.At(40, 12).Char + 1);
    Measure(state, a, b);
}
BENCHMARK(BM_OneCellChange);

void BM_FullScreenChange(benchmark::State& state) {
    Measure(state, FormScreen(0), FormScreen(1));
}
BENCHMARK(BM_FullScreenChange);

void BM_TextLineChange(benchmark::State& state) {
    VideoGrid a = FormScreen(0), b = a;
    for (int col = 10; col < 50; ++col) b.At(col, 25) = {static_cast<uint8_t>('a' + col % 26), 0x70};
    Measure(state, a, b);
}
BENCHMARK(BM_TextLineChange);

}  // namespace
