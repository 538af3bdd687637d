// Start-up, the frame loop and its ways out, on the headless program.

#include "screen/context.h"
#include "screen/run.h"
#include "tests/support/headless_program.h"
#include "view/scene.h"

TEST(StartUp, SetsUpTheSceneWithoutBarrierAndTheDefaultSpeed) {
    HeadlessProgram p;
    EXPECT_EQ(p.program.chain.barrierMode, BarrierMode::None);
    EXPECT_EQ(p.program.chain.lastIndex, 23);
    EXPECT_EQ(p.program.frameDelayMs, 32);
    p.frame();
    EXPECT_EQ(p.host.nowMs(), 32) << "one frame sleeps the frame delay";
    EXPECT_EQ(p.shown(), p.page(DISPLAY_PAGE));
}

TEST(FrameLoop, TheKeyEEndsTheProgramAfterItsFrameHasBeenDrawnShownAndSlept) {
    HeadlessProgram p;
    p.press("E");
    p.frame();
    EXPECT_FALSE(p.exitStatus()) << "upper case does nothing";
    p.press("r");
    p.frame();
    const Page before = p.shown();
    p.press("e");
    const long long start = p.host.nowMs();
    EXPECT_FALSE(p.frame());
    EXPECT_EQ(p.exitStatus(), 0);
    EXPECT_EQ(p.host.nowMs() - start, 32);
    EXPECT_NE(p.shown(), before) << "the pushed source moved in the last frame, and it was shown";
    EXPECT_NE(p.program.chain.displacement[0], 0.0);
}

TEST(FrameLoop, ACloseRequestQueuedBehindKeysActsAfterThemOneKeyPerFrame) {
    HeadlessProgram p;
    p.press("s");
    p.press("w");
    p.press(CLOSE_KEY);
    p.frame();
    EXPECT_EQ(p.program.chain.driveMode, DriveMode::Sine);
    EXPECT_EQ(p.program.chain.barrierMode, BarrierMode::None);
    p.frame();
    EXPECT_EQ(p.program.chain.barrierMode, BarrierMode::Wall);
    const Page shown = p.shown();
    const long long start = p.host.nowMs();
    EXPECT_FALSE(p.frame());
    EXPECT_EQ(p.exitStatus(), 0);
    EXPECT_EQ(p.host.nowMs(), start) << "nothing of the frame ran";
    EXPECT_EQ(p.shown(), shown);
}

TEST(FrameLoop, EachFrameDrivesStepsAndDrawsExactlyOnce) {
    HeadlessProgram p;
    const double clock = p.program.chain.driveClock;
    p.frames(10);
    EXPECT_NEAR(p.program.chain.driveClock, clock + 1.0, 1e-9) << "one driveSource per frame";
    p.press("r");
    p.frame();  // the push starts: clock 0, source at 0
    p.frame();
    EXPECT_EQ(p.program.chain.displacement[1], 0.0);
    p.frame();
    EXPECT_NE(p.program.chain.displacement[1], 0.0) << "one stepChain per frame: particle 1 moves in frame 2";
    // What is shown is this frame's chain: particle 1's balls stand at its rounded position.
    const Page shown = p.shown();
    const int x = static_cast<int>(static_cast<float>(p.program.chain.screenX[1]) + 0.5f);
    EXPECT_EQ(at(shown, x + 1, 28), BACKGROUND_GREY);
    EXPECT_NE(at(shown, x + 2, 28), BACKGROUND_GREY);
}

// A frame at rest shows the picture shown already: it is not drawn again, until something moves or
// the frame takes a key or a click (which may draw), and then it is drawn as always.
TEST(FrameLoop, AStillPictureIsNotDrawnAgainUntilSomethingMovesOrTheFrameTakesInput) {
    HeadlessProgram p;
    p.frames(2);
    const Page rest = p.shown();
    const std::uint64_t changes = pageChanges();
    p.mouse(300, 200, 0);  // a pointer that moves but does not click changes nothing
    p.frames(5);
    EXPECT_EQ(pageChanges(), changes) << "a frame at rest drew or copied";
    EXPECT_EQ(p.shown(), rest);
    p.press("x");  // not one of the program's keys: drawn, to the same picture
    p.frame();
    EXPECT_GT(pageChanges(), changes);
    EXPECT_EQ(p.shown(), rest);
    p.press("r");
    p.frames(3);
    EXPECT_NE(p.shown(), rest) << "the push did not show";
    const std::uint64_t moving = pageChanges();
    p.frame();
    EXPECT_GT(pageChanges(), moving) << "a frame in which the chain moves was not drawn";
}

TEST(FrameLoop, TheSpeedSurvivesAChangeOfBarrier) {
    HeadlessProgram p;
    p.mouse(205, 460, 1);  // slower
    p.frame();
    p.mouseAway();
    EXPECT_EQ(p.program.frameDelayMs, 64);
    p.press("m");
    p.frame();
    p.mouse(600, 460, 1);  // "Wand"
    p.frame();
    EXPECT_EQ(p.program.chain.barrierMode, BarrierMode::Wall);
    EXPECT_EQ(p.program.frameDelayMs, 64);
    const long long start = p.host.nowMs();
    p.frame();
    EXPECT_EQ(p.host.nowMs() - start, 64);
}

// Between frames means in the wait after a frame: not once the run is destroyed in that wait (the
// page going on from a frame shown, or taking a picture away), nor in a wait inside the next
// frame's run.
TEST(FrameLoop, TheProgramIsBetweenFramesOnlyInTheWaitAfterAFrame) {
    HeadlessProgram p;
    startProgramRun(runFrames(p.program));
    EXPECT_FALSE(p.program.betweenFrames) << "before its first frame";
    EXPECT_FALSE(resumeProgram().ended);
    EXPECT_TRUE(p.program.betweenFrames) << "in the wait after frame 1";
    startProgramRun(runFrames(p.program));  // the run destroyed in that wait, another in its place
    EXPECT_FALSE(p.program.betweenFrames) << "its run destroyed in the wait";
    p.mouse(250, 462, 1);  // "Pause"
    EXPECT_FALSE(resumeProgram().ended);
    EXPECT_FALSE(p.program.betweenFrames) << "paused inside a frame";
    startProgramRun({});  // the run taken away while its program lives
}

namespace {

// The frames of a program that takes `keys`, one a frame ('.' for none), each picture kept as shown.
Resumable<> keyedFrames(Program& p, std::string keys, std::vector<Page>& shown) {
    startProgram(p);
    for (const char key : keys) {
        if (key != '.') queueKey(std::string(1, key));
        co_await runFrame(p);
        std::uint64_t version = 0;
        shown.emplace_back(SCREEN_WIDTH * SCREEN_HEIGHT);
        copyVisiblePageIfChanged(version, shown.back().data());
    }
}

}  // namespace

// Programs in one process, each with a context of its own, resumed in turns wait by wait as the
// browser page runs its pictures: each shows, frame for frame, what it shows alone.
TEST(Contexts, ProgramsResumedInTurnsEachShowWhatTheyShowAlone) {
    const std::string keys[] = {"w.s..........r.", "m..r..l..s.....", ".....w....m...."};
    std::vector<Page> alone[3], together[3];
    ScreenContext* const first = currentScreenContext();
    VirtualHost host;
    setHost(host);
    for (int i = 0; i < 3; ++i) {
        Program p;
        runToEnd(keyedFrames(p, keys[i], alone[i]));
    }
    useRealTimeHost();
    ScreenContext* contexts[3];
    Program programs[3];
    for (int i = 0; i < 3; ++i) {
        setCurrentScreenContext(contexts[i] = createScreenContext());
        startProgramRun(keyedFrames(programs[i], keys[i], together[i]));
    }
    for (bool running = true; running;) {
        running = false;
        for (ScreenContext* context : contexts) {
            setCurrentScreenContext(context);
            running |= !resumeProgram().ended;
        }
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(together[i], alone[i]) << "program " << i;

    setCurrentScreenContext(contexts[0]);
    startProgramRun(keyedFrames(programs[0], keys[0], together[0]));
    EXPECT_FALSE(resumeProgram().ended);
    for (ScreenContext* context : contexts) destroyScreenContext(context);  // one with its program standing in a wait
    EXPECT_EQ(currentScreenContext(), first) << "the first context is current again";
}
