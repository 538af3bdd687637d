// Copies and window updates that look only at what the row marks say may differ: whatever an
// operation draws, a copy must still make the target equal to the source, and the window's copy
// must still equal the visible page.

#include <functional>

#include "tests/support/screen_test.h"

namespace {

constexpr Rgb32 GREY = 0xFFDCDCDC, STRIPE = 0xFF205080, RED = 0xFFFF0000, BLUE = 0xFF0000FF, KEY = 0xFFFF00FF;

// The background on page 0: grey with a stripe every 25 columns, so that a copy that puts back too
// little or too much shows, and the grey between two stripes begins and ends at columns that run
// through every place in a block of 16. Every row is written whole, as the program's ground is, so that the
// rows' marks start with nothing written that could hide a block an operation failed to note.
void paintBackground() {
    setPages(0, 2);
    fillBox(0, 0, 639, 0, GREY);
    for (int x = 3; x < SCREEN_WIDTH; x += 25) fillBox(x, 0, x + 5, 0, STRIPE);
    Image row;
    captureImage(0, 0, 639, 0, row);
    for (int y = 1; y < SCREEN_HEIGHT; ++y) putImage(0, static_cast<float>(y), row, PutMode::Opaque);
}

// A disc on the key colour (transparent corners) and a plain square, captured on page 1.
struct Images {
    Image disc, square;
};

Images makeImages() {
    setPages(1, 2);
    fillBox(0, 0, 20, 20, KEY);
    fillCircle(10, 10, 8, RED);
    Images images;
    captureImage(0, 0, 20, 20, images.disc);
    fillBox(0, 0, 12, 12, BLUE);
    captureImage(0, 0, 12, 12, images.square);
    return images;
}

// Fails unless two pages are equal (comparing fast first: most of the calls pass).
void expectSame(const Page& actual, const Page& expected, const std::string& name) {
    if (actual != expected) expectSamePicture(actual, expected, name);
}

// Brings the window's copy up to date and checks it against the visible page, `visible`: equal,
// with every row that changed inside the band reported, and the band's first row one that changed.
void expectWindowFollows(ShownPicture& shown, Page& window, const Page& visible, const std::string& name) {
    static Page before;
    before = window;
    const RowBand band = updateShownPicture(shown, window.data());
    expectSame(window, visible, name + "-window");
    int firstChanged = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y) * SCREEN_WIDTH;
        if (std::equal(before.begin() + row, before.begin() + row + SCREEN_WIDTH, window.begin() + row)) continue;
        if (firstChanged < 0) firstChanged = y;
        EXPECT_TRUE(band.first <= y && y <= band.last) << name << ": row " << y << " changed outside the band";
    }
    if (!band.empty()) {
        EXPECT_EQ(band.first, firstChanged) << name;
    }
}

struct Operation {
    const char* name;
    std::function<void(const Images&, int)> draw;  // the second argument moves the drawing right
};

}  // namespace

using TrackedCopiesTest = ScreenTest;

// Each operation runs as in the program's frames: on a copy of the background, copied to the
// visible page, and then once more on the visible page itself. It moves one column a frame for 16
// frames, so that each of its ends once lies on the first or last column of a block of 16, where a
// mark one column short leaves out a block.
TEST_F(TrackedCopiesTest, AfterEveryOperationCopiesAndTheWindowMatchTheirSource) {
    const Operation operations[] = {
        {"fillBox", [](const Images&, int i) { fillBox(30 + i, 40 + i, 65 + i, 47, RED); }},
        {"fillBox of one pixel", [](const Images&, int i) { fillBox(200 + i, 200, 200 + i, 200, RED); }},
        {"fillBox past the edges", [](const Images&, int i) { fillBox(-50, 470 - i, 700, 500, RED); }},
        {"drawBox partly off", [](const Images&, int i) { drawBox(600 + i, -5, 660, 31 + i, BLUE); }},
        {"drawLine flat", [](const Images&, int i) { drawLine(17 + i, 100 + i, 300 + 2 * i, 100 + i, RED); }},
        {"drawLine steep", [](const Images&, int i) { drawLine(200 + i, 10, 215 + 2 * i, 300, RED); }},
        {"drawLine from far off", [](const Images&, int i) { drawLine(-1e6f, 1e6f, 700 - 3.0f * i, 0, BLUE); }},
        {"drawLine of one point", [](const Images&, int i) { drawLine(620 + i, 479 - i, 620 + i, 479 - i, RED); }},
        {"drawCircle", [](const Images&, int i) { drawCircle(320 + 2 * i, 240, 50 + i, RED); }},
        {"fillCircle partly off", [](const Images&, int i) { fillCircle(-10 + i, 400, 41, BLUE); }},
        {"floodFill between two stripes", [](const Images&, int i) { floodFill(18 + 25.0f * i, 240, BLUE, STRIPE); }},
        {"putImage transparent",
         [](const Images& im, int i) {
             for (int k = 0; k < 14; ++k) putImage(28.0f * k + i, 20 + 28.0f * k, im.disc, PutMode::Transparent);
         }},
        {"putImage transparent clipped", [](const Images& im, int i) { putImage(622 + i, -7 + i, im.disc, PutMode::Transparent); }},
        {"putImage opaque clipped", [](const Images& im, int i) { putImage(-10 + i, 470, im.square, PutMode::Opaque); }},
        {"drawText partly off", [](const Images&, int i) { drawText(-11 + i, 466 + i, "Schallausbreitung\xdb"); }},  // a full cell last
        {"printText",
         [](const Images&, int i) {
             setTextColours(RED, BLUE);
             locateText(5 + i, 70 + i % 4);
             printText("Membran und Wand", false);  // wraps at column 80
         }},
        {"printText scrolling",
         [](const Images&, int i) {
             locateText(30, 1 + i);
             printText("unten", true);
         }},
    };
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        openScreen();
        paintBackground();
        const Images images = makeImages();
        ShownPicture shown;
        Page window(SCREEN_WIDTH * SCREEN_HEIGHT);
        updateShownPicture(shown, window.data());
        const Page background = pageSnapshot(0);
        for (int frame = 0; frame < 16; ++frame) {
            const std::string name = std::string(op.name) + "-" + std::to_string(frame);
            copyPage(0, 1);
            expectSame(pageSnapshot(1), background, name + "-background");
            setPages(1, 2);
            op.draw(images, frame);
            copyPage(1, 2);
            const Page display = pageSnapshot(2);
            expectSame(display, pageSnapshot(1), name + "-display");
            expectWindowFollows(shown, window, display, name);
            setPages(2, 2);
            op.draw(images, 15 - frame);
            expectWindowFollows(shown, window, pageSnapshot(2), name + "-drawn-on-display");
            if (HasFailure()) return;
        }
    }
}

// The costs the marks are for: a copy of the same picture changes nothing the window hears of, and a
// change of a few rows reaches the window as those rows.
TEST_F(TrackedCopiesTest, TheWindowHearsOnlyOfRowsThatChanged) {
    paintBackground();
    copyPage(0, 1);
    copyPage(0, 2);
    ShownPicture shown;
    Page window(SCREEN_WIDTH * SCREEN_HEIGHT);
    RowBand band = updateShownPicture(shown, window.data());
    EXPECT_EQ(std::make_pair(band.first, band.last), std::make_pair(0, SCREEN_HEIGHT - 1)) << "a new copy gets the whole page";

    setPages(1, 2);
    fillBox(100, 200, 120, 210, RED);
    copyPage(1, 2);
    band = updateShownPicture(shown, window.data());
    EXPECT_EQ(std::make_pair(band.first, band.last), std::make_pair(200, 210));

    std::uint64_t version = 0;
    copyVisiblePageIfChanged(version, Page(window.size()).data());
    copyPage(0, 1);
    fillBox(100, 200, 120, 210, RED);
    copyPage(1, 2);  // the same picture again, as a scene at rest copies it every frame
    EXPECT_FALSE(copyVisiblePageIfChanged(version, Page(window.size()).data()));
    EXPECT_TRUE(updateShownPicture(shown, window.data()).empty());

    setPages(1, 1);  // another page with the same picture
    EXPECT_TRUE(updateShownPicture(shown, window.data()).empty());
    expectSamePicture(window, pageSnapshot(1), "same-picture");

    shown.whole = true;
    band = updateShownPicture(shown, window.data());
    EXPECT_EQ(std::make_pair(band.first, band.last), std::make_pair(0, SCREEN_HEIGHT - 1)) << "asked for whole";
}

// Where rows start and end in blocks: the first and last columns of a block, and the whole row.
TEST(RowMarks, BlocksOfColumnsHoldTheirEndsAndNoMore) {
    const struct {
        int first, last;
        std::uint64_t blocks;
    } cases[] = {{0, 0, 1},       {15, 16, 0b11},          {16, 31, 0b10},        {17, 47, 0b110},
                 {624, 639, std::uint64_t{1} << 39}, {0, 639, WHOLE_ROW}, {600, 639, 0b111ull << 37}};
    for (const auto& c : cases) EXPECT_EQ(blocksOf(c.first, c.last), c.blocks) << c.first << ".." << c.last;
}

// What the program's frames at rest rely on to leave the pages as they are: the count changes with
// every drawing and every copy that changes a page, and with nothing else.
TEST_F(TrackedCopiesTest, PageChangesCountWhatChangesAPageAndNothingElse) {
    paintBackground();
    copyPage(0, 1);
    const std::uint64_t start = pageChanges();
    copyPage(0, 1);
    setPages(1, 1);
    Image image;
    captureImage(0, 0, 9, 9, image);
    EXPECT_EQ(pageChanges(), start) << "a copy of the same rows, a choice of pages or a capture counted";
    fillBox(5, 5, 5, 5, RED);
    const std::uint64_t drawn = pageChanges();
    EXPECT_GT(drawn, start) << "drawing";
    copyPage(0, 1);
    const std::uint64_t copied = pageChanges();
    EXPECT_GT(copied, drawn) << "a copy that puts back the background";
    restoreDrawingState(saveDrawingState());
    EXPECT_GT(pageChanges(), copied) << "pages put back";
}
