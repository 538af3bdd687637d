// The controls: clicks on the control row and the info button, the keys, the pause.

#include "program/controls.h"
#include "tests/support/headless_program.h"
#include "view/scene.h"

namespace {

// Compared with the pixel at (100, 100) to tell that the info screen is on the display.
constexpr Rgb32 BLUE_FRAME = 0x000000FF;

// What one frame with the mouse held at (x, y) with `buttons` changed.
struct Effect {
    // The drive mode after the click's frame: None unless the click hit a drive button.
    DriveMode drive;
    BarrierMode barrier;
    // Frame delay after the click. 32 is the start-up value, so any other value means a speed
    // button acted.
    int frameDelayMs;
    // True once the program has an exit status, which only a hit on "Ende" gives here.
    bool ended;
    // The defaulted comparison checks all four fields, so one EXPECT_EQ covers the whole outcome.
    bool operator==(const Effect&) const = default;
};

// Each call builds a fresh program, so no earlier click's drive, barrier or speed carries over
// into the next case.
Effect clickOnce(int x, int y, int buttons) {
    HeadlessProgram p;
    p.press("m");  // a barrier, so that a click on "ohne" shows
    p.frame();
    // The pointer is placed after the "m" frame, so only the second frame reads the click.
    p.mouse(x, y, buttons);
    p.host.at(p.host.nowMs() + 400, [] { buttonsHeld(0); });  // a click that starts a pause ends it at once
    p.host.at(p.host.nowMs() + 500, [] { buttonsHeld(1); });
    // The frame that reads the click. If the click started a pause, the release at 400 ms and the
    // new press at 500 ms end it.
    p.frame();
    // The outcome is read from the program's state, not from the picture.
    return {p.program.chain.driveMode, p.program.chain.barrierMode, p.program.frameDelayMs, p.exitStatus().has_value()};
}

// What a click that hits nothing leaves: no drive, the Membrane set by "m", the default 32 ms
// delay, and no exit.
const Effect NOTHING{DriveMode::None, BarrierMode::Membrane, 32, false};

}  // namespace

// A button hits only with x strictly between left and left + width and y in 454..472, and only
// with the left button alone. For "<-" (left 10, width 20), x 11 and 29 hit while x 10 and 30
// miss.
TEST(Controls, EachRowButtonHitsStrictlyInsideItsFaceAndTheRowBand) {
    const struct {
        const char* name;
        // The face starts at `left` and is `width` pixels wide. Both edge columns lie outside the
        // hit.
        int left, width;
        // The whole expected effect. "slower" doubles 32 to 64, "faster" halves it to 16, "Ende"
        // only sets `ended`, and "ohne" clears the Membrane.
        Effect hit;
    } buttons[] = {
        {"<-", 10, 20, {DriveMode::PushLeft, BarrierMode::Membrane, 32, false}},
        {"sine", 37, 35, {DriveMode::Sine, BarrierMode::Membrane, 32, false}},
        {"->", 79, 20, {DriveMode::PushRight, BarrierMode::Membrane, 32, false}},
        {"slower", 200, 10, {DriveMode::None, BarrierMode::Membrane, 64, false}},
        {"faster", 216, 10, {DriveMode::None, BarrierMode::Membrane, 16, false}},
        {"Ende", 277, 40, {DriveMode::None, BarrierMode::Membrane, 32, true}},
        {"ohne", 438, 60, {DriveMode::None, BarrierMode::None, 32, false}},
        {"Membran", 504, 60, {DriveMode::None, BarrierMode::Membrane, 32, false}},
        {"Wand", 570, 60, {DriveMode::None, BarrierMode::Wall, 32, false}},
    };
    for (const auto& b : buttons) {
        // Used to probe the y edges and the button values with x clearly inside the face. For
        // "sine": 37 + 35 / 2 = 54.
        const int middle = b.left + b.width / 2;
        // The pixel one in from the left edge, on the top row of the band.
        EXPECT_EQ(clickOnce(b.left + 1, 454, 1), b.hit) << b.name << " at its top left";
        EXPECT_EQ(clickOnce(b.left + b.width - 1, 472, 1), b.hit) << b.name << " at its bottom right";
        // The left edge column itself misses, so the hit test is strict on this side.
        EXPECT_EQ(clickOnce(b.left, 460, 1), NOTHING) << b.name << " at x = left";
        EXPECT_EQ(clickOnce(b.left + b.width, 460, 1), NOTHING) << b.name << " at x = left + width";
        // 453 and 473 are the rows just outside the band 454..472.
        EXPECT_EQ(clickOnce(middle, 453, 1), NOTHING) << b.name << " at y 453";
        EXPECT_EQ(clickOnce(middle, 473, 1), NOTHING) << b.name << " at y 473";
        // A buttons value of 3 (left and right together) is not a click.
        EXPECT_EQ(clickOnce(middle, 460, 3), NOTHING) << b.name << " with left and right held";
        EXPECT_EQ(clickOnce(middle, 460, 2), NOTHING) << b.name << " with the right button";
    }
    // x 33 lies between "<-" (hit up to 29) and "sine" (hit from 38).
    EXPECT_EQ(clickOnce(33, 460, 1), NOTHING) << "the gap between two buttons";
}

// Where the page's large keys press: each button's hit band is exactly where a click hits it.
TEST(Controls, EachButtonsHitBandIsWhereAClickHitsIt) {
    // Walks every panel entry from the first drive button up to PANEL_ENTRIES. The info button has
    // its own hit test, so the lambda picks it.
    for (int e = PUSH_LEFT_BUTTON; e < PANEL_ENTRIES; ++e) {
        const auto entry = static_cast<PanelEntry>(e);
        const auto hits = [entry](int x, int y) { return entry == INFO_BUTTON ? hitsInfoButton(x, y) : hitsRowButton(entry, x, y); };
        // The band's edges are inclusive: left/top and right/bottom are the outermost pixels that
        // still hit.
        const HitBand b = hitBand(entry);
        EXPECT_TRUE(hits(b.left, b.top) && hits(b.right, b.bottom)) << "entry " << e;
        // One pixel left of or above the band's top-left corner must miss.
        EXPECT_FALSE(hits(b.left - 1, b.top) || hits(b.left, b.top - 1)) << "entry " << e;
        // One pixel right of or below the bottom-right corner must miss.
        EXPECT_FALSE(hits(b.right + 1, b.bottom) || hits(b.right, b.bottom + 1)) << "entry " << e;
    }
}

// The pause and the info button are told apart from doing nothing by how long the frame takes: a
// pause lasts at least its 300 ms (here ended by a second press 500 ms in), the info screen 6 s.
TEST(Controls, PauseAndInfoHitStrictlyInsideTheirEdges) {
    // The outcome is judged only from how long the frame took, since neither a pause nor the info
    // screen changes any state these cases read.
    enum Hit { NONE, PAUSE, INFO };
    const struct {
        int x, y;
        Hit hit;
    } cases[] = {
        {232, 460, NONE}, {233, 460, PAUSE}, {271, 460, PAUSE}, {272, 460, NONE},  // Pause, x
        {250, 453, NONE}, {250, 454, PAUSE}, {250, 472, PAUSE}, {250, 473, NONE},  // Pause, y
        {620, 439, NONE}, {621, 439, INFO},  {639, 439, INFO},  {640, 439, NONE},  // info, x
        {627, 431, NONE}, {627, 432, INFO},  {627, 446, INFO},  {627, 447, NONE},  // info, y
    };
    // A fresh program per case, so a pause or info wait from one case cannot delay the next.
    for (const auto& c : cases) {
        HeadlessProgram p;
        p.mouse(c.x, c.y, 1);
        const std::int64_t start = p.host.nowMs();
        // Release at 400 ms and press again at 500 ms to end a pause. The pointer leaves at 600
        // ms, so the press held at the frame's end is read as no click.
        p.host.at(start + 400, [] { buttonsHeld(0); });
        p.host.at(start + 500, [] { buttonsHeld(1); });
        p.host.at(start + 600, [&] { p.mouseAway(); });
        p.frame();
        const std::int64_t took = p.host.nowMs() - start;
        // 6000 ms or more can only be the info wait. From 300 ms up it is a pause, ended at about
        // 500 ms. Anything shorter is a plain frame.
        const Hit seen = took >= 6000 ? INFO : took >= 300 ? PAUSE : NONE;
        EXPECT_EQ(seen, c.hit) << "click at (" << c.x << ", " << c.y << "), the frame took " << took << " ms";
    }
}

// (90, 460) lies inside "->" (x 80..98), so only the missing reading keeps the drive at None.
TEST(Controls, NoReadingIsNoClick) {
    HeadlessProgram p;
    p.mouse(90, 460, 1);
    p.mouseAway();  // the reading is -1 in all four fields
    p.frame();
    // The reading of -1 counts as no click, even though button 1 was held.
    EXPECT_EQ(p.program.chain.driveMode, DriveMode::None);
    // An inactive window also reads -1 in all fields, so the held button is again ignored.
    windowActivated(false);
    p.mouse(90, 460, 1);
    p.frame();
    EXPECT_EQ(p.program.chain.driveMode, DriveMode::None);
}

TEST(Controls, HeldSpeedButtonsActOncePerFrameWithinTheirLimits) {
    HeadlessProgram p;
    // (205, 460) is inside "slower" (x 201..209). Holding it doubles the delay once each frame.
    p.mouse(205, 460, 1);
    std::vector<int> delays;
    // Seven frames: five doublings take 32 to 1024, and the last two show the cap.
    for (int f = 0; f < 7; ++f) {
        p.frame();
        delays.push_back(p.program.frameDelayMs);
    }
    EXPECT_EQ(delays, (std::vector<int>{64, 128, 256, 512, 1024, 1024, 1024}));
    // (221, 460) is inside "faster" (x 217..225). Holding it halves the delay once each frame.
    p.mouse(221, 460, 1);
    delays.clear();
    // Twelve frames: ten halvings take 1024 to 1, and the last two show the floor of 1.
    for (int f = 0; f < 12; ++f) {
        p.frame();
        delays.push_back(p.program.frameDelayMs);
    }
    EXPECT_EQ(delays, (std::vector<int>{512, 256, 128, 64, 32, 16, 8, 4, 2, 1, 1, 1}));
}

TEST(Controls, AHeldDriveButtonRestartsItsDriveEveryFrame) {
    HeadlessProgram p;
    // "->" held: the push starts over each frame, so the source never leaves 0.
    p.mouse(90, 460, 1);
    for (int f = 0; f < 5; ++f) {
        p.frame();
        EXPECT_EQ(p.program.chain.displacement[0], 0.0);
    }
    p.mouseAway();
    p.frame();
    // With the button up, the push runs one frame and moves the source to about 1.84.
    EXPECT_NEAR(p.program.chain.displacement[0], 1.84, 0.005) << "released, the push runs";
    // (50, 460) is inside "sine". Held, the sine restarts every frame, so it stays at its first
    // value, about 1.22.
    p.mouse(50, 460, 1);
    for (int f = 0; f < 5; ++f) {
        p.frame();
        EXPECT_NEAR(p.program.chain.displacement[0], 1.22, 0.005) << "the sine's first value";
    }
}

TEST(Controls, ABarrierButtonIsHighlightedFromTheNextFrameOn) {
    const struct {
        int x;
        BarrierMode barrier;
        Rgb32 face;
    } cases[] = {
        {460, BarrierMode::None, 0xFFFF00FF},
        {530, BarrierMode::Membrane, 0xFFFF0080},
        {600, BarrierMode::Wall, 0xFFFF0080},
    };
    for (const auto& c : cases) {
        HeadlessProgram p;
        // "r" starts a push, so the click's stopping of the drive and zeroing of the chain can be
        // seen.
        p.press("r");
        p.frames(8);  // a pulse is running
        p.mouse(c.x, 460, 1);
        p.frame();
        p.mouseAway();
        EXPECT_EQ(p.program.chain.barrierMode, c.barrier);
        EXPECT_EQ(p.program.chain.driveMode, DriveMode::None) << "the drive stopped";
        // Every particle, up to and including lastIndex, is back at zero.
        for (int i = 0; i <= p.program.chain.lastIndex; ++i) EXPECT_EQ(p.program.chain.displacement[i], 0.0);
        // The panel on screen was drawn before the click took effect.
        EXPECT_EQ(at(p.shown(), c.x, 465), BACKGROUND_GREY) << "this frame still shows the old panel";
        p.frame();
        EXPECT_EQ(at(p.shown(), c.x, 465), c.face) << "the next frame shows the highlight";
        // A key selects a barrier without highlight, and removes an earlier one.
        p.press(c.barrier == BarrierMode::Wall ? "m" : "w");
        p.frames(2);
        EXPECT_EQ(at(p.shown(), c.x, 465), BACKGROUND_GREY);
        // Neither highlight colour remains anywhere on the background page.
        EXPECT_EQ(countColour(p.page(BACKGROUND_PAGE), 0xFFFF0080) + countColour(p.page(BACKGROUND_PAGE), 0xFFFF00FF), 0u);
    }
}

// Only exact single lower-case letters act. Upper case, other letters, two-byte keys and "\r"
// change nothing, and no case ends the program.
TEST(Controls, KeysAreComparedExactly) {
    const struct {
        std::string key;
        DriveMode drive;
        BarrierMode barrier;
    } cases[] = {
        {"r", DriveMode::PushRight, BarrierMode::None},
        {"l", DriveMode::PushLeft, BarrierMode::None},
        {"s", DriveMode::Sine, BarrierMode::None},
        {"w", DriveMode::None, BarrierMode::Wall},
        {"m", DriveMode::None, BarrierMode::Membrane},
        {"R", DriveMode::None, BarrierMode::None},
        {"S", DriveMode::None, BarrierMode::None},
        {"x", DriveMode::None, BarrierMode::None},
        {"\xff" "H", DriveMode::None, BarrierMode::None},
        {"\r", DriveMode::None, BarrierMode::None},
    };
    for (const auto& c : cases) {
        HeadlessProgram p;
        p.press(c.key);
        p.frame();
        EXPECT_EQ(p.program.chain.driveMode, c.drive) << c.key;
        EXPECT_EQ(p.program.chain.barrierMode, c.barrier) << c.key;
        EXPECT_FALSE(p.exitStatus());
    }
}

// A sine runs; then "Pause" is pressed (and released after `releaseAfterMs`, unless 0).
struct PausedProgram {
    // The sine runs for five frames before the pause, so the source is moving. The picture, the
    // source value and the time are recorded just before "Pause" (250, 460) is pressed.
    explicit PausedProgram(long long releaseAfterMs = 100) {
        p.press("s");
        p.frames(5);
        before = p.shown();
        source = p.program.chain.displacement[0];
        start = p.host.nowMs();
        p.mouse(250, 460, 1);
        // With 0 the button stays down, and the pause then ends by itself after its 300 ms wait.
        if (releaseAfterMs) p.host.at(start + releaseAfterMs, [] { buttonsHeld(0); });
    }
    // The click that ends the pause, `after` ms into it.
    void endPauseWith(int x, int y, long long after) {
        // Moves the pointer and presses at the same moment, so the ending click is read at (x, y).
        p.host.at(start + after, [x, y] {
            pointerMoved(x, y);
            buttonsHeld(1);
        });
        // The release 150 ms later keeps the press from being held into later frames, where it
        // would act as a new click.
        p.host.at(start + after + 150, [] { buttonsHeld(0); });
    }

    HeadlessProgram p;
    // The picture shown just before the pause, compared with the picture during it.
    Page before;
    // displacement[0] just before the pause.
    double source = 0;
    // Host time when "Pause" was pressed. All scheduled times are offsets from it.
    long long start = 0;
};

TEST(Pause, NothingMovesUntilAClickAndTheDisplayKeepsTheLastFrame) {
    PausedProgram paused;
    HeadlessProgram& p = paused.p;
    bool sawStill = false;
    // Checked halfway into the pause: both the picture and the source must be unchanged.
    p.host.at(paused.start + 1500, [&] {
        sawStill = p.shown() == paused.before && p.program.chain.displacement[0] == paused.source;
    });
    paused.endPauseWith(150, 460, 3000);  // a click on no button
    p.frame();
    EXPECT_TRUE(sawStill);
    // The pause lasted at least until the ending click at 3000 ms.
    EXPECT_GE(p.host.nowMs() - paused.start, 3000);
    EXPECT_EQ(p.program.chain.driveMode, DriveMode::Sine);
    // The paused frame goes on after the pause, so the sine advances.
    EXPECT_NE(p.program.chain.displacement[0], paused.source) << "the frame goes on after the pause";
}

TEST(Pause, APressHeldForThreeHundredMillisecondsEndsItAtOnceAndStartsItAgainNextFrame) {
    PausedProgram paused(0);
    HeadlessProgram& p = paused.p;
    p.frame();
    EXPECT_EQ(p.host.nowMs() - paused.start, 300 + 32);  // the wait, then the frame delay
    p.frame();
    // The still-held button pauses the next frame again, for the same 300 + 32 ms.
    EXPECT_EQ(p.host.nowMs() - paused.start, 2 * (300 + 32));
}

TEST(Pause, TheClickThatEndsItActsOnlyOnEndBarriersAndInfo) {
    const struct {
        int x, y;
        DriveMode drive;
        BarrierMode barrier;
    } cases[] = {
        {90, 460, DriveMode::Sine, BarrierMode::None},
        {50, 460, DriveMode::Sine, BarrierMode::None},
        {205, 460, DriveMode::Sine, BarrierMode::None},
        {250, 460, DriveMode::Sine, BarrierMode::None},
        {530, 460, DriveMode::None, BarrierMode::Membrane},
        {600, 460, DriveMode::None, BarrierMode::Wall},
        {530, 474, DriveMode::Sine, BarrierMode::None},
    };
    for (const auto& c : cases) {
        PausedProgram paused;
        paused.endPauseWith(c.x, c.y, 1000);
        paused.p.frame();
        EXPECT_EQ(paused.p.program.chain.driveMode, c.drive) << c.x << "," << c.y;
        EXPECT_EQ(paused.p.program.chain.barrierMode, c.barrier) << c.x << "," << c.y;
        // Not 64, so "slower" did nothing during the pause.
        EXPECT_EQ(paused.p.program.frameDelayMs, 32) << c.x << "," << c.y;
    }
}

TEST(Pause, AClickOnEndEndsTheProgram) {
    PausedProgram paused;
    // (290, 460) lies inside "Ende" (x 278..316).
    paused.endPauseWith(290, 460, 1000);
    // frame() returns false once the program has ended.
    EXPECT_FALSE(paused.p.frame());
    EXPECT_EQ(paused.p.exitStatus(), 0);
}

TEST(Pause, AClickOnInfoShowsTheInfoScreen) {
    PausedProgram paused;
    HeadlessProgram& p = paused.p;
    bool infoShown = false;
    // Sampled 1000 ms after the ending click on info at 1000 ms.
    p.host.at(paused.start + 2000, [&] { infoShown = at(p.shown(), 100, 100) == BLUE_FRAME; });
    paused.endPauseWith(627, 439, 1000);
    p.frame();
    EXPECT_TRUE(infoShown);
    // The info screen lasts its 6000 ms after the click.
    EXPECT_GE(p.host.nowMs() - paused.start, 1000 + 6000);
}

TEST(Pause, ACloseRequestDuringThePauseActsAfterIt) {
    PausedProgram paused;
    // The close key does not end the pause, which waits for a click.
    paused.p.host.at(paused.start + 500, [] { queueKey(CLOSE_KEY); });
    paused.endPauseWith(150, 460, 1000);
    // The frame with the pause still completes. The close request is handled by the next frame,
    // which ends with status 0.
    EXPECT_TRUE(paused.p.frame());
    EXPECT_FALSE(paused.p.frame());
    EXPECT_EQ(paused.p.exitStatus(), 0);
}

TEST(Controls, AClickOnInfoIsActedOnBeforeTheFramesKey) {
    HeadlessProgram p;
    p.mouse(627, 439, 1);
    p.press("s");
    bool infoShown = false;
    const long long start = p.host.nowMs();
    // At 3 s the info screen is up and the "s" key has not yet acted.
    p.host.at(start + 3000, [&] { infoShown = at(p.shown(), 100, 100) == BLUE_FRAME && p.program.chain.driveMode == DriveMode::None; });
    p.frame();
    EXPECT_TRUE(infoShown) << "the info screen came first";
    EXPECT_EQ(p.program.chain.driveMode, DriveMode::Sine) << "then the key";
    // The key queued before the frame did not cut the info wait short: the full 6000 ms plus the
    // 32 ms delay.
    EXPECT_EQ(p.host.nowMs() - start, 6000 + 32);
}
