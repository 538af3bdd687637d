// Opening the screen, selecting and copying pages, and reading pages out.

#include <algorithm>
#include <bit>
#include <cstring>

#include "screen/events.h"
#include "screen/state.h"

namespace {

// Whether `count` pixels at `a` and at `b` are the same. The C library's memcmp compares with the
// widest loads the processor has; the browser build's compares byte by byte, four times slower
// than eight bytes at a time.
bool samePixels(const Rgb32* a, const Rgb32* b, std::size_t count) {
#ifdef __EMSCRIPTEN__
    for (std::size_t i = 0; i + 2 <= count; i += 2) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y) return false;
    }
    return count % 2 == 0 || a[count - 1] == b[count - 1];
#else
    return std::memcmp(a, b, count * sizeof(Rgb32)) == 0;
#endif
}

// Makes `blocks` of row `to` equal to those of row `from`, a run of neighbouring blocks at a time.
// While `comparing` is set, it writes only the runs that differ, and clears it at the first one: a
// caller that needs to know whether anything changed knows it then, and copying the rest costs
// less than comparing it first. Returns whether it wrote any pixel. The copy is a memmove, which
// the compiler leaves to the C library: its copy of a long run is much faster than the inline one
// a memcpy of a bounded length becomes.
bool copyBlocks(const Rgb32* from, Rgb32* to, std::uint64_t blocks, bool& comparing) {
    bool wrote = false;
    while (blocks != 0) {
        const int first = std::countr_zero(blocks);
        const int end = first + std::countr_one(blocks >> first);
        blocks &= ~std::uint64_t{0} << end;
        const std::size_t at = static_cast<std::size_t>(first) * BLOCK_WIDTH;
        const std::size_t count = static_cast<std::size_t>(end - first) * BLOCK_WIDTH;
        if (comparing) {
            if (samePixels(from + at, to + at, count)) continue;
            comparing = false;
        }
        std::memmove(to + at, from + at, count * sizeof(Rgb32));
        wrote = true;
    }
    return wrote;
}

}  // namespace

void openScreen() {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    std::fill(&s.pages[0][0][0], &s.pages[0][0][0] + sizeof s.pages / sizeof(Rgb32), 0xFF000000u);
    s.workPage = 0;
    s.visiblePage = 0;
    for (int page = 0; page < PAGE_COUNT; ++page) pageWritten(s, page);
    s.textRow = 1;
    s.textColumn = 1;
    s.textForeground = 0xFFFFFFFF;
    s.textBackground = 0xFF000000;
    clearKeysAndButtons(s);
}

void setPages(std::int32_t work, std::int32_t visible) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    if (work < 0 && visible < 0) {
        work = 0;
        visible = 0;
    }
    if (validPage(work)) s.workPage = work;
    if (validPage(visible) && visible != s.visiblePage) {
        s.visiblePage = visible;
        visiblePageChanged(s);
    }
}

// Looks only at the blocks in which the rows' marks say the pages may differ, and writes only those
// that do: a frame composed on a copy of the background costs the blocks drawn on, and a scene at
// rest, which copies the same picture to the display every frame, changes nothing there.
void copyPage(std::int32_t source, std::int32_t target) {
    if (!validPage(source) || !validPage(target) || source == target) return;
    ScreenState& s = screenState();
    Lock lock(s.lock);
    const bool visible = target == s.visiblePage;  // only there does it matter whether pixels change
    bool comparing = visible;
    bool changed = false;  // a row took another version
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        RowMark& to = s.marks[target][y];
        const RowMark& from = s.marks[source][y];
        if (to.version == from.version) continue;
        copyBlocks(s.pages[source][y], s.pages[target][y], blocksThatMayDiffer(from, to), comparing);
        to = from;
        changed = true;
    }
    if (changed) ++s.pageChanges;
    if (visible && !comparing) visiblePageChanged(s);
}

std::uint64_t pageChanges() {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    return s.pageChanges;
}

void setVisibleChangeHook(void (*hook)()) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.visibleChanged = hook;
}

bool copyVisiblePageIfChanged(std::uint64_t& shownVersion, Rgb32* out) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    if (s.visibleVersion == shownVersion) return false;
    std::memcpy(out, s.pages[s.visiblePage], sizeof s.pages[0]);
    shownVersion = s.visibleVersion;
    return true;
}

RowBand updateShownPicture(ShownPicture& shown, Rgb32* out) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    RowBand band;
    if (shown.whole) {
        std::memcpy(out, s.pages[s.visiblePage], sizeof s.pages[0]);
        band = {0, SCREEN_HEIGHT - 1};
    } else {
        if (shown.version == s.visibleVersion) return band;
        bool comparing = true;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            const std::uint64_t blocks = blocksThatMayDiffer(shown.rows[y], s.marks[s.visiblePage][y]);
            if (!copyBlocks(s.pages[s.visiblePage][y], out + y * SCREEN_WIDTH, blocks, comparing)) continue;
            if (band.empty()) band.first = y;
            band.last = y;
        }
    }
    std::copy(std::begin(s.marks[s.visiblePage]), std::end(s.marks[s.visiblePage]), shown.rows);
    shown.version = s.visibleVersion;
    shown.whole = false;
    return band;
}

std::vector<Rgb32> pageSnapshot(int page) {
    if (!validPage(page)) return {};
    ScreenState& s = screenState();
    Lock lock(s.lock);
    const Rgb32* first = &s.pages[page][0][0];
    return std::vector<Rgb32>(first, first + SCREEN_WIDTH * SCREEN_HEIGHT);
}
