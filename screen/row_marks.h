#pragma once

// What the facility knows of the content of each row of a page, so that copying a page and
// bringing a window's copy of the picture up to date look only at what may differ. Internal to the
// screen library and its window backends.

#include <cstdint>

#include "screen/screen.h"

// Rows are looked at in blocks of 16 pixels, 64 bytes, the size of a cache line: 40 blocks a row,
// one bit each in a mask.
constexpr int BLOCK_WIDTH = 16;
constexpr int ROW_BLOCKS = SCREEN_WIDTH / BLOCK_WIDTH;
constexpr std::uint64_t WHOLE_ROW = (std::uint64_t{1} << ROW_BLOCKS) - 1;
static_assert(SCREEN_WIDTH % BLOCK_WIDTH == 0 && ROW_BLOCKS <= 64);

// The blocks that hold columns first..last (0 <= first <= last < SCREEN_WIDTH).
constexpr std::uint64_t blocksOf(int first, int last) {
    return (WHOLE_ROW >> (ROW_BLOCKS - 1 - last / BLOCK_WIDTH)) & ~((std::uint64_t{1} << first / BLOCK_WIDTH) - 1);
}

// A row's content is named by a version: every write gives the row a new version, and a copy gives
// the target row the source row's, so two rows of the same number (on two pages, or on a page and
// in a window's copy) with the same version hold the same pixels. A row also remembers a base, a
// version it held earlier, and the blocks written since then: outside those blocks it still holds
// the base's pixels.
struct RowMark {
    std::uint64_t version = 0;
    std::uint64_t base = 0;
    std::uint64_t written = 0;  // the blocks written since the row held `base`
};

// Notes that `blocks` of the row were written and gave it the new version `version`. Once every
// block has been written the base tells nothing more, and the row becomes its own base.
inline void markWritten(RowMark& row, std::uint64_t version, std::uint64_t blocks) {
    row.version = version;
    row.written |= blocks;
    if (row.written == WHOLE_ROW) {
        row.base = version;
        row.written = 0;
    }
}

// The blocks in which two rows of the same number may differ: none when they hold the same
// version; the blocks written since one held what the other holds, or since both held the same
// base; all when nothing relates them.
inline std::uint64_t blocksThatMayDiffer(const RowMark& a, const RowMark& b) {
    if (a.version == b.version) return 0;
    if (a.base == b.version) return a.written;
    if (b.base == a.version) return b.written;
    if (a.base == b.base) return a.written | b.written;
    return WHOLE_ROW;
}
