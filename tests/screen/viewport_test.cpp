// Where the page stands in windows of different sizes, and which page pixel the pointer is over.

#include <gtest/gtest.h>

#include "screen/viewport.h"

namespace {

// Compares each field separately so that a failure names which of x, y, width or height is wrong,
// tagged with the window size that produced it.
void expectPlace(const Viewport& v, const Viewport& expected, int windowWidth, int windowHeight) {
    EXPECT_EQ(v.x, expected.x) << windowWidth << "x" << windowHeight;
    EXPECT_EQ(v.y, expected.y) << windowWidth << "x" << windowHeight;
    EXPECT_EQ(v.width, expected.width) << windowWidth << "x" << windowHeight;
    EXPECT_EQ(v.height, expected.height) << windowWidth << "x" << windowHeight;
}

}  // namespace

// With room for a whole multiple, the page is scaled by the largest one and centred: 1920x1080
// takes scale 2, so 1280x960 placed at ((1920-1280)/2, (1080-960)/2) = (320, 60). Smaller windows
// get the largest 4:3 area instead: 400x200 gives 266x200 at x = (400-266)/2 = 67. An empty window
// still yields a 1x1 page.
TEST(Viewport, TheLargestWholeScaleCentredOrTheLargestAspectTrueOne) {
    const struct {
        int windowWidth, windowHeight;
        Viewport expected;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},   {1920, 1080, {320, 60, 1280, 960}},
        {1366, 768, {363, 144, 640, 480}},  {3840, 2160, {640, 120, 2560, 1920}}, {1024, 768, {192, 144, 640, 480}},
        {320, 240, {0, 0, 320, 240}},       {400, 200, {67, 0, 266, 200}},    {300, 400, {0, 87, 300, 225}},
        {0, 0, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        expectPlace(fitPage(c.windowWidth, c.windowHeight), c.expected, c.windowWidth, c.windowHeight);
    }
}

// The scale is not rounded to a whole number: 1080x1500 takes the full width, so the height is
// 1080*3/4 = 810, centred at y = (1500-810)/2 = 345.
TEST(Viewport, FilledThePageTakesTheWholeWidthOrHeightAtAnyScale) {
    const struct {
        int windowWidth, windowHeight;
        Viewport expected;
    } cases[] = {
        {1080, 1500, {0, 345, 1080, 810}},  // a phone held upright: 1.6875 window pixels per page pixel
        {1080, 700, {73, 0, 933, 700}},     // less height than the width asks for: the height decides
        {1280, 960, {0, 0, 1280, 960}},     {300, 400, {0, 87, 300, 225}},
    };
    for (const auto& c : cases) {
        expectPlace(fillPage(c.windowWidth, c.windowHeight), c.expected, c.windowWidth, c.windowHeight);
    }
    // The pointer on a filled page: the last window pixel is the last page pixel.
    int px = 0, py = 0;
    ASSERT_TRUE(pagePoint(fillPage(1080, 1500), 1079, 345 + 809, px, py));
    EXPECT_EQ(px, 639);
    EXPECT_EQ(py, 479);
}

// Window pixels map back by subtracting the offset and dividing by the scale: at 1920x1080, x 321
// gives (321-320)/2 = 0 and 322 gives 1; at 320x240 the half scale maps 319 to 638.
TEST(Viewport, ThePointerReadsThePagePixelUnderItAndNothingOnTheBorder) {
    const struct {
        int windowWidth, windowHeight, wx, wy;
        bool onPage;
        int px, py;
    } cases[] = {
        {640, 480, 0, 0, true, 0, 0},          {640, 480, 639, 479, true, 639, 479},  {640, 480, 640, 10, false, 0, 0},
        {1920, 1080, 319, 500, false, 0, 0},   {1920, 1080, 320, 60, true, 0, 0},     {1920, 1080, 321, 61, true, 0, 0},
        {1920, 1080, 322, 62, true, 1, 1},     {1920, 1080, 1599, 1019, true, 639, 479}, {1920, 1080, 1600, 500, false, 0, 0},
        {1920, 1080, 800, 59, false, 0, 0},    {1920, 1080, 800, 1020, false, 0, 0},  {1280, 960, 1279, 959, true, 639, 479},
        {3840, 2160, 640 + 4 * 530 + 3, 120 + 4 * 462, true, 530, 462},            {1366, 768, 362, 200, false, 0, 0},
        {1366, 768, 363, 144, true, 0, 0},     {320, 240, 319, 239, true, 638, 478},  {320, 240, 160, 120, true, 320, 240},
    };
    for (const auto& c : cases) {
        int px = 0, py = 0;
        const bool onPage = pagePoint(fitPage(c.windowWidth, c.windowHeight), c.wx, c.wy, px, py);
        EXPECT_EQ(onPage, c.onPage) << c.windowWidth << "x" << c.windowHeight << " at " << c.wx << "," << c.wy;
        // Coordinates are compared only when the point is on the page; off the page their values
        // are not checked.
        if (onPage) {
            EXPECT_EQ(px, c.px) << c.windowWidth << "x" << c.windowHeight << " at " << c.wx << "," << c.wy;
            EXPECT_EQ(py, c.py) << c.windowWidth << "x" << c.windowHeight << " at " << c.wx << "," << c.wy;
        }
    }
}
