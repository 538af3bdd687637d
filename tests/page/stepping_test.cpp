// Stepping through the kept frames while time stands still, on the headless program: the page's
// calls are made from the simulated clock's events, that is while the program waits, as in the page.

#include <map>

#include "page/stepping.h"
#include "tests/support/motion_runs.h"
#include "tests/support/png_io.h"

namespace {

// The headless program with every frame kept from its start on.
struct SteppedProgram : HeadlessProgram {
    SteppedProgram() { keepEachFrame(program, stepping); }
    Stepping stepping;

    void show(int number) { showFrame(program, stepping, number); }
    // "Weiter" as the page presses it: when the program goes back to the frame shown, the frame it
    // stands in (if any) is left, and the next frame() goes on from there.
    bool goOn() {
        if (!::goOn(program, stepping)) return false;
        startProgramRun(nothingLeft());
        return true;
    }
    static Resumable<> nothingLeft() { co_return; }
};

// The picture shown after each of `count` frames of a sine against the wall (keys in frames 1, 2).
std::map<int, Page> wallSinePictures(HeadlessProgram& p, int count) {
    std::map<int, Page> shown;
    for (int f = 1; f <= count; ++f) {
        if (f == 1) p.press("w");
        if (f == 2) p.press("s");
        p.frame();
        shown[f] = p.shown();
    }
    return shown;
}

// The same pictures from a program of its own that keeps no frames.
std::map<int, Page> wallSinePicturesOfAPlainProgram(int count) {
    HeadlessProgram plain;
    return wallSinePictures(plain, count);
}

}  // namespace

TEST(Stepping, EveryFrameOfEveryPinnedRunIsShownAgainAsItWasShown) {
    for (const MotionRun& run : motionRuns()) {
        SteppedProgram p;
        std::vector<int> frames;
        run.play(p, [&](const std::string& label) {
            if (std::isdigit(static_cast<unsigned char>(label[0]))) frames.push_back(std::stoi(label));
        });
        const DrawingState live = saveDrawingState();
        for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
            p.show(*f);
            EXPECT_EQ(frameShown(p.stepping), *f);
            const std::string name = std::string(run.name) + "-" + frameLabel(*f);
            int width, height;
            expectSamePicture(p.shown(), readPng(std::string(GOLDEN_DIR) + "/motion/" + name + ".png", width, height),
                              "stepped-" + name);
        }
        p.show(p.stepping.kept.newest);
        EXPECT_EQ(saveDrawingState().pages, live.pages) << run.name << ": the newest frame is the program's own pages";
        EXPECT_FALSE(p.stepping.live);
    }
}

TEST(Stepping, GoingOnFromAnEarlierFrameRunsTheSameFramesAgainAndDropsTheLaterOnes) {
    SteppedProgram p;
    const std::map<int, Page> shown = wallSinePictures(p, 80);
    p.show(50);
    p.show(49);
    p.show(50);
    EXPECT_TRUE(p.goOn());
    EXPECT_EQ(p.stepping.kept.newest, 50) << "the frames after the one shown are dropped";
    EXPECT_EQ(p.shown(), shown.at(50));
    for (int f = 51; f <= 80; ++f) {
        p.frame();
        ASSERT_EQ(p.shown(), shown.at(f)) << "frame " << f;
    }
    EXPECT_EQ(p.stepping.kept.newest, 80);
}

TEST(Stepping, GoingOnAfreshFromTheNewestFrameStartsTheNextFrameAtOnceAsIfNothingHadStood) {
    const std::map<int, Page> shown = wallSinePicturesOfAPlainProgram(40);
    SteppedProgram p;
    wallSinePictures(p, 30);
    EXPECT_FALSE(p.goOn()) << "without it, the program goes on where it was";
    goOnAfresh(p.stepping);
    EXPECT_TRUE(p.goOn());
    EXPECT_EQ(p.stepping.kept.newest, 30) << "no frame dropped";
    EXPECT_EQ(p.shown(), shown.at(30));
    for (int f = 31; f <= 40; ++f) {
        p.frame();
        ASSERT_EQ(p.shown(), shown.at(f)) << "frame " << f;
    }
    EXPECT_FALSE(p.goOn()) << "once only";
}

TEST(Stepping, FromInsideAPauseTheProgramGoesOnFromTheFrameShownOrWhereItWas) {
    const std::map<int, Page> shown = wallSinePicturesOfAPlainProgram(12);
    SteppedProgram p;
    wallSinePictures(p, 10);
    p.mouse(250, 462, 1);  // "Pause"
    p.host.at(p.host.nowMs() + 100, [] { buttonsHeld(0); });
    DrawingState paused;
    p.host.at(p.host.nowMs() + 400, [&] {
        paused = saveDrawingState();
        EXPECT_FALSE(canRunNewFrame(p.program, p.stepping)) << "no new frame inside one";
        p.show(11);
        EXPECT_EQ(p.stepping.kept.newest, 10);
        p.show(4);
        EXPECT_EQ(p.shown(), shown.at(4));
        p.show(10);
        EXPECT_EQ(saveDrawingState().pages, paused.pages) << "the paused program's pages as they were";
        EXPECT_FALSE(p.goOn()) << "the program's own picture: it goes on where it was";
    });
    p.host.at(p.host.nowMs() + 500, [&] {
        p.show(6);
        EXPECT_TRUE(p.goOn());
    });
    p.frame();
    EXPECT_EQ(p.shown(), shown.at(6));
    p.frame();
    EXPECT_EQ(p.shown(), shown.at(7)) << "the pause was after frame 6 and is gone with the frames after it";
}

TEST(Stepping, AStepForwardFromTheNewestFrameRunsOneFrameWithoutInput) {
    const std::map<int, Page> shown = wallSinePicturesOfAPlainProgram(23);
    SteppedProgram p;
    wallSinePictures(p, 20);
    p.host.at(p.host.nowMs() + 10, [&] {
        p.press("m");  // waits in the queue while time stands still
        EXPECT_TRUE(canRunNewFrame(p.program, p.stepping));
        p.show(22);
        EXPECT_EQ(p.stepping.kept.newest, 22);
        EXPECT_EQ(p.shown(), shown.at(22));
        p.show(20);
        EXPECT_FALSE(canRunNewFrame(p.program, p.stepping)) << "only from the newest frame";
        p.show(22);
        p.show(23);
        EXPECT_EQ(p.shown(), shown.at(23));
    });
    p.frame();  // frame 21, in whose wait the steps come
    EXPECT_EQ(p.stepping.kept.newest, 23);
    EXPECT_EQ(p.program.chain.barrierMode, BarrierMode::Wall);
    p.frame();
    EXPECT_EQ(p.program.chain.barrierMode, BarrierMode::Membrane) << "the key typed meanwhile acts in the next frame";
    EXPECT_EQ(p.stepping.kept.newest, 24);
}

// A task's choices: a kept frame's picture with other displacements is the program's own drawing
// of them on that frame's pages, and nothing else changes.
TEST(Stepping, AKeptFramesPictureIsDrawnWithTheDisplacementsGiven) {
    SteppedProgram p;
    wallSinePictures(p, 60);
    const FrameState& later = *keptFrame(p.stepping.kept, 30);
    ASSERT_EQ(keptFrame(p.stepping.kept, 29)->background, later.background);
    ASSERT_EQ(keptFrame(p.stepping.kept, 29)->base, later.base);
    EXPECT_EQ(keptPicture(p.program, p.stepping, 29, later.chain.displacement), keptPicture(p.program, p.stepping, 30));
    std::vector<double> moved(later.chain.displacement, later.chain.displacement + later.chain.lastIndex + 1);
    moved[MARKED_PARTICLE] += 10;
    const std::vector<Rgb32> drawn = keptPicture(p.program, p.stepping, 30, moved.data());
    const std::vector<Rgb32> own = keptPicture(p.program, p.stepping, 30);
    ASSERT_EQ(drawn.size(), own.size());
    // The ball's sprite starts at its x, and is as wide as the ball with its shading.
    const double was = later.chain.screenX[MARKED_PARTICLE], near = 4 + 2 * PARTICLE_RADIUS;
    for (std::size_t k = 0; k < own.size(); ++k) {
        const double x = double(k % SCREEN_WIDTH);
        if (drawn[k] != own[k]) {
            EXPECT_TRUE(x >= was - 4 && x <= was + 10 + near) << "a pixel changed at x " << x << ", far from the particle moved";
        }
    }
    EXPECT_NE(drawn, own) << "the particle moved is drawn where it was";
}

TEST(Stepping, AKeptFramesPictureIsDrawnAsideAsSteppingShowsIt) {
    SteppedProgram p;
    wallSinePictures(p, 60);
    std::map<int, Page> pictures;
    const auto drawAside = [&](int number) {
        const DrawingState before = saveDrawingState();
        pictures[number] = keptPicture(p.program, p.stepping, number);
        const DrawingState after = saveDrawingState();
        EXPECT_EQ(after.pages, before.pages) << "frame " << number << " drawn on the pages";
        EXPECT_EQ(after.visiblePage, before.visiblePage);
        EXPECT_EQ(after.workPage, before.workPage);
    };
    drawAside(45);  // while the program's own picture is shown
    p.show(30);
    for (const int number : {1, 29, 30, 59, 60}) drawAside(number);
    EXPECT_TRUE(keptPicture(p.program, p.stepping, 0).empty());
    EXPECT_TRUE(keptPicture(p.program, p.stepping, 61).empty());
    for (const auto& [number, picture] : pictures) {
        p.show(number);
        EXPECT_EQ(picture, p.shown()) << "frame " << number;
    }
    EXPECT_NE(pictures.at(29), pictures.at(30));
}
