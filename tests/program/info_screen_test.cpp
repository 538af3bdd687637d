// The info screen on the headless program.

#include "screen/font_8x16.h"
#include "tests/support/headless_program.h"
#include "view/scene.h"

namespace {

// The info box's frame and text colour, and its fill colour, as compared pixel by pixel.
constexpr Rgb32 BLUE = 0x000000FF, YELLOW = 0x00FFFFAA;

// Whether text row/column shows `text` blue on pale yellow.
bool showsText(const Page& page, int row, int column, const std::string& text) {
    // Rows and columns count from 1, and each character cell is 8 × 16 pixels. Row 8, column 25
    // starts at x 192, y 112. Every set font bit must be BLUE and every clear bit YELLOW.
    for (std::size_t k = 0; k < text.size(); ++k)
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 8; ++dx) {
                // 0x80 >> dx takes the glyph row's bits from the leftmost pixel (bit 7) to the
                // rightmost.
                const bool set = FONT_8X16[static_cast<unsigned char>(text[k])][dy] & (0x80 >> dx);
                const int x = 8 * (column - 1 + static_cast<int>(k)) + dx, y = 16 * (row - 1) + dy;
                if (at(page, x, y) != (set ? BLUE : YELLOW)) return false;
            }
    return true;
}

}  // namespace

TEST(InfoScreen, IsABoxOverTheLastFrameHeldForSixSeconds) {
    HeadlessProgram p;
    p.press("s");
    p.frames(3);
    const Page last = p.shown();
    p.mouse(627, 439, 1);
    // The release after 10 ms keeps the held button from showing the info screen again in the next
    // frame.
    p.host.at(p.host.nowMs() + 10, [] { buttonsHeld(0); });
    Page during;
    const long long start = p.host.nowMs();
    // Sampled 5 s in, while the 6 s info wait is still running.
    p.host.at(start + 5000, [&] { during = p.shown(); });
    p.frame();
    EXPECT_EQ(p.host.nowMs() - start, 6000 + 32);
    ASSERT_FALSE(during.empty());
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (x < 100 || x > 420 || y < 100 || y > 320) {
                ASSERT_EQ(at(during, x, y), at(last, x, y)) << x << "," << y;
            }
    EXPECT_EQ(at(during, 100, 100), BLUE);
    EXPECT_EQ(at(during, 420, 320), BLUE);
    EXPECT_EQ(at(during, 101, 101), YELLOW);
    EXPECT_TRUE(showsText(during, 8, 25, "ZIZERIROVOROZIDAD"));
    EXPECT_TRUE(showsText(during, 10, 16, "        Eine Simulation zur"));
    EXPECT_TRUE(showsText(during, 11, 16, "Schallausbreitung im Teilchenmodell"));
    EXPECT_TRUE(showsText(during, 18, 16, "A. Vennbruckl              M\x84rz 2O12"));
    // The contact line is one line that stays inside the box.
    int lastColumn = 0;
    // Pixel rows 288..303 are text row 19. The scan is clipped at x 420, so a column counts only
    // where it lies inside the box. Column 52 ends at x 415.
    for (int column = 16; column <= 80; ++column)
        for (int x = 8 * (column - 1); x < 8 * column && x < 420; ++x)
            for (int y = 288; y < 304; ++y)
                if (at(during, x, y) == BLUE) lastColumn = column;
    EXPECT_GT(lastColumn, 16);
    EXPECT_LE(lastColumn, 52);
    // The frame's own copy after the wait replaces the box with the scene.
    EXPECT_NE(p.shown(), during) << "the frame's copy covers the box";
    EXPECT_EQ(at(p.shown(), 101, 101), BACKGROUND_GREY);
}

TEST(InfoScreen, AKeyCutsTheWaitShortAndIsHandledInALaterFrame) {
    HeadlessProgram p;
    p.mouse(627, 439, 1);
    const long long start = p.host.nowMs();
    p.host.at(start + 10, [] { buttonsHeld(0); });
    // The key arrives 1010 ms after the wait began at 10 ms. The wait ends at its next check, 1050
    // ms after start, as the next line expects.
    p.host.at(start + 1020, [] { queueKey("w"); });
    p.frame();
    EXPECT_EQ(p.host.nowMs() - start, 1050 + 32);
    // The key only cuts the wait short. It is acted on by the following frame.
    EXPECT_EQ(p.program.chain.barrierMode, BarrierMode::None);
    p.frame();
    EXPECT_EQ(p.program.chain.barrierMode, BarrierMode::Wall);
}

TEST(InfoScreen, AButtonStillHeldShowsItAgainInTheNextFrame) {
    HeadlessProgram p;
    p.mouse(627, 439, 1);
    const long long start = p.host.nowMs();
    p.frames(2);
    // The button is never released, so each of the two frames shows the full info wait plus the
    // delay.
    EXPECT_EQ(p.host.nowMs() - start, 2 * (6000 + 32));
}

TEST(InfoScreen, ACloseRequestCutsItShortAndEndsTheProgramInTheNextFrame) {
    HeadlessProgram p;
    p.mouse(627, 439, 1);
    const long long start = p.host.nowMs();
    p.host.at(start + 10, [] { buttonsHeld(0); });
    // The close request ends the info wait at once, as 2000 ms falls on a check.
    p.host.at(start + 2000, [] { queueKey(CLOSE_KEY); });
    EXPECT_TRUE(p.frame());
    EXPECT_EQ(p.host.nowMs() - start, 2000 + 32);
    EXPECT_FALSE(p.frame());
    EXPECT_EQ(p.exitStatus(), 0);
}
