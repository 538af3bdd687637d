// Taking the drawing state aside and putting it back.

#include "tests/support/screen_test.h"

using DrawingStateTest = ScreenTest;

TEST_F(DrawingStateTest, PutBackWholeAfterAnyDrawingAndOnlyWhenWhole) {
    // Pages, a box, the text place and the text colours are all set away from their defaults
    // before saving, so every field can be checked.
    setPages(1, 2);
    fillBox(10, 10, 20, 20, 0xFF123456);
    locateText(5, 7);
    setTextColours(0xFF00FF00, 0xFF0000FF);
    const DrawingState before = saveDrawingState();

    // Every saved field is changed before the restore.
    setPages(0, 0);
    fillBox(0, 0, 639, 479, 0xFFFFFFFF);
    setTextColours(0xFF000000, 0xFFFFFFFF);
    locateText(1, 1);
    restoreDrawingState(before);
    const DrawingState after = saveDrawingState();
    EXPECT_EQ(after.pages, before.pages);
    // std::tie compares all six scalar fields at once.
    EXPECT_EQ(std::tie(after.workPage, after.visiblePage, after.textRow, after.textColumn, after.textForeground,
                       after.textBackground),
              std::tie(before.workPage, before.visiblePage, before.textRow, before.textColumn, before.textForeground,
                       before.textBackground));
    std::uint64_t version = 0;
    Page window(SCREEN_WIDTH * SCREEN_HEIGHT);
    // A version of 0 is older than any change, so the copy is made and the window gets the visible
    // page that was put back.
    EXPECT_TRUE(copyVisiblePageIfChanged(version, window.data()));
    // The window matches page 2, the visible page set before saving.
    EXPECT_EQ(window, pageSnapshot(2)) << "the window shows the page put back";

    DrawingState broken = before;
    // One page short makes the state not whole, and it is then rejected entirely.
    broken.pages.pop_back();
    // The one-pixel fill lands on page 1, the work page restored above.
    fillBox(0, 0, 0, 0, 0xFF000001);
    restoreDrawingState(broken);
    // The pixel is still there, so the broken restore touched no page.
    EXPECT_EQ(at(pageSnapshot(1), 0, 0), 0xFF000001u) << "a state without whole pages changes nothing";
}
