// The record of kept frames: which frames it holds, and pages kept row by row.

#include <gtest/gtest.h>

#include "page/kept_frames.h"

namespace {

// A chain told apart by its drive clock.
ParticleChain chainNumbered(int number) {
    // Only driveClock is set, so a kept frame can be told apart by it.
    ParticleChain chain{};
    chain.driveClock = number;
    return chain;
}

}  // namespace

TEST(KeptFrames, TheNewestFramesAreKeptFromOneOnAndTheOldestDropped) {
    KeptFrames kept;
    EXPECT_EQ(keptFrame(kept, 0), nullptr);
    EXPECT_EQ(keptFrame(kept, 1), nullptr) << "nothing kept yet";
    // Frame numbers start at 1: keeping KEPT_FRAMES + 10 frames drops the first ten, so 11 is the
    // oldest.
    for (int n = 1; n <= KEPT_FRAMES + 10; ++n) keepFrame(kept, chainNumbered(n), n);
    EXPECT_EQ(kept.newest, KEPT_FRAMES + 10);
    EXPECT_EQ(kept.oldest, 11);
    EXPECT_EQ(keptFrame(kept, 10), nullptr);
    EXPECT_EQ(keptFrame(kept, KEPT_FRAMES + 11), nullptr);
    for (const int n : {11, 12, KEPT_FRAMES, KEPT_FRAMES + 1, KEPT_FRAMES + 10}) {
        ASSERT_NE(keptFrame(kept, n), nullptr) << n;
        EXPECT_EQ(keptFrame(kept, n)->chain.driveClock, n);
        // keepFrame's third argument is kept as the frame delay.
        EXPECT_EQ(keptFrame(kept, n)->frameDelayMs, n);
    }
}

TEST(KeptFrames, FramesDroppedAfterOneAreKeptAnewUnderTheirNumbers) {
    KeptFrames kept;
    for (int n = 1; n <= 50; ++n) keepFrame(kept, chainNumbered(n), 32);
    // Dropping after 20 makes it the newest, and the next frame kept takes number 21 again.
    dropFramesAfter(kept, 20);
    EXPECT_EQ(kept.newest, 20);
    EXPECT_EQ(keptFrame(kept, 21), nullptr);
    keepFrame(kept, chainNumbered(1000), 32);
    EXPECT_EQ(keptFrame(kept, 21)->chain.driveClock, 1000);
    EXPECT_EQ(keptFrame(kept, 20)->chain.driveClock, 20);
    // 60 lies after the newest, 21, so nothing changes.
    dropFramesAfter(kept, 60);
    EXPECT_EQ(kept.newest, 21) << "nothing after the newest to drop";
    clearKeptFrames(kept);
    EXPECT_EQ(keptFrame(kept, 1), nullptr);
}

TEST(KeptFrames, PagesComeBackPixelForPixelAndSamePagesAreKeptOnce) {
    KeptFrames kept;
    std::vector<Rgb32> page(SCREEN_WIDTH * SCREEN_HEIGHT, 0xFFDCDCDC);
    const KeptPage grey = keepPage(kept, page);
    // Index 479 × 640 + 639 is the page's last pixel, so only the last row differs from the grey
    // page.
    page[479 * SCREEN_WIDTH + 639] = 0xFF000000;  // the last pixel
    const KeptPage marked = keepPage(kept, page);
    EXPECT_NE(marked, grey);
    // Keeping the same page again returns the same handle.
    EXPECT_EQ(keepPage(kept, page), marked);
    EXPECT_EQ(keptPage(kept, marked), page);
    page[479 * SCREEN_WIDTH + 639] = 0xFFDCDCDC;
    EXPECT_EQ(keptPage(kept, grey), page);
    // The grey row and the marked last row are the only distinct rows, each SCREEN_WIDTH pixels.
    EXPECT_EQ(kept.rows.size(), 2u * SCREEN_WIDTH) << "a row is kept once however often it occurs";
}
