// Taking the drawing state aside and putting it back whole.

#include <algorithm>

#include "screen/state.h"

// Copies all pages as one flat vector, with the work and visible page numbers, the text position
// and the text colours, all read under one lock.
DrawingState saveDrawingState() {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    const Rgb32* first = &s.pages[0][0][0];
    return {std::vector<Rgb32>(first, first + sizeof s.pages / sizeof(Rgb32)), s.workPage, s.visiblePage,
            s.textRow, s.textColumn, s.textForeground, s.textBackground};
}

void restoreDrawingState(const DrawingState& state) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    // A vector of any other length, such as an empty one, is refused whole and nothing changes.
    if (state.pages.size() != sizeof s.pages / sizeof(Rgb32)) return;
    std::copy(state.pages.begin(), state.pages.end(), &s.pages[0][0][0]);
    // A page number out of range keeps the current selection.
    if (validPage(state.workPage)) s.workPage = state.workPage;
    if (validPage(state.visiblePage)) s.visiblePage = state.visiblePage;
    // The text position counts cells from 1, so a row of 0 becomes 1.
    s.textRow = std::clamp(state.textRow, 1, SCREEN_HEIGHT / TEXT_CELL_HEIGHT);
    s.textColumn = std::clamp(state.textColumn, 1, SCREEN_WIDTH / TEXT_CELL_WIDTH);
    s.textForeground = state.textForeground;
    s.textBackground = state.textBackground;
    // Every page is passed to pageWritten, since any of its pixels may have changed.
    for (int page = 0; page < PAGE_COUNT; ++page) pageWritten(s, page);
}
