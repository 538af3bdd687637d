/*
 * Compares two pages in one pass, building a diff page along the way. It writes the three PNG
 * files and the failure message only when some pixel's red, green or blue differs. countColour
 * matches all 32 bits, so alpha counts there.
 */
#include "tests/support/screen_test.h"

#include <algorithm>

#include "tests/support/png_io.h"

void expectSamePicture(const Page& actual, const Page& expected, const std::string& name) {
    ASSERT_EQ(actual.size(), expected.size());
    // The diff shows the expected picture faded to light grey, and the differing pixels bright green.
    Page diff(actual.size());
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (((actual[i] ^ expected[i]) & 0x00FFFFFF) == 0) {
            const Rgb32 e = expected[i];
            // The average brightness divided by 3, plus 160, keeps the faded picture light: black
            // gives 160 and white gives 160 + 765 / 9 = 245.
            const Rgb32 grey = 160 + ((e >> 16 & 0xFF) + (e >> 8 & 0xFF) + (e & 0xFF)) / 9;
            diff[i] = 0xFF000000 | grey << 16 | grey << 8 | grey;
            continue;
        }
        // first keeps the row-major index of the earliest mismatch, which the message splits into
        // x = first % SCREEN_WIDTH and y = first / SCREEN_WIDTH.
        if (differing++ == 0) first = i;
        diff[i] = 0xFF00FF00;
    }
    if (differing == 0) return;
    writePng(name + "-actual.png", actual, SCREEN_WIDTH, SCREEN_HEIGHT);
    writePng(name + "-expected.png", expected, SCREEN_WIDTH, SCREEN_HEIGHT);
    writePng(name + "-diff.png", diff, SCREEN_WIDTH, SCREEN_HEIGHT);
    ADD_FAILURE() << name << ": " << differing << " pixels differ; the first at (" << first % SCREEN_WIDTH << ", "
                  << first / SCREEN_WIDTH << "): " << std::hex << actual[first] << " instead of " << expected[first]
                  << "; see " << name << "-diff.png";
}

std::size_t countColour(const Page& page, Rgb32 colour) { return std::count(page.begin(), page.end(), colour); }
