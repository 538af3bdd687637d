#include "program/program.h"

#include "program/controls.h"
#include "view/frame.h"
#include "view/panel.h"
#include "view/scene.h"

namespace {

// Whether the frame about to be drawn is the picture shown already: a quiet frame in which nothing
// moved and no page changed since the last frame drawn. Its work and display pages hold that
// picture, so drawing it again would change no pixel; at rest nearly every frame is such a frame.
bool pictureStands(const Program& p, const FramePlacement& placed) {
    return p.quietFrame && placed == p.shownPlacement && pageChanges() == p.pageChangesShown;
}

// The second step of every frame: the chain moves, the frame is drawn and shown, unless `drawn` is
// false: then the moving parts are left out, and the next frame drawn draws them whole.
void advanceFrame(Program& p, bool drawn = true) {
    setPages(WORK_PAGE, DISPLAY_PAGE);  // the controls may have left another page selected
    stepChain(p.chain);
    const FramePlacement placed = placementOf(p.chain);
    const bool stands = pictureStands(p, placed);
    if (p.quietFrame && !stands && drawn) copyPage(BACKGROUND_PAGE, WORK_PAGE);  // left to here by startFrame
    if (p.watcher) p.watcher->frameReady(p);
    p.sceneRedrawn = false;
    if (!drawn) {
        p.pageChangesShown.reset();
    } else if (!stands) {
        drawFrame(p.chain, p.sprites);
        copyPage(WORK_PAGE, DISPLAY_PAGE);
        p.shownPlacement = placed;
        p.pageChangesShown = p.quietFrame ? std::optional(pageChanges()) : std::nullopt;
    }
}

// The program counts as between frames while this lives: through the wait after a frame, and no
// longer once that wait is over or destroyed where it stands (the run taken away inside it).
struct BetweenFrames {
    Program& program;
    explicit BetweenFrames(Program& p) : program(p) { program.betweenFrames = true; }
    ~BetweenFrames() { program.betweenFrames = false; }
    BetweenFrames(const BetweenFrames&) = delete;
    BetweenFrames& operator=(const BetweenFrames&) = delete;
};

}  // namespace

void startProgram(Program& p) {
    openScreen();
    makeSprites(p.sprites, PARTICLE_RADIUS);
    p.frameDelayMs = START_FRAME_DELAY_MS;
    restartScene(p, BarrierMode::None);
}

void restartScene(Program& p, BarrierMode barrier) {
    resetChain(p.chain, barrier);
    p.sceneRedrawn = true;
    drawStaticScene();
    copyPage(WORK_PAGE, DISPLAY_PAGE);
    setPages(DISPLAY_PAGE, DISPLAY_PAGE);
}

Resumable<> runFrame(Program& p) {
    co_await handleInput(p);
    advanceFrame(p);
    co_await waitAfterFrame(p);
    if (p.frameKey == "e") co_await endProgram(0);
}

Resumable<> waitAfterFrame(Program& p) {
    const BetweenFrames between(p);
    co_await sleepMs(p.frameDelayMs);
}

Resumable<> runFrames(Program& p) {
    for (;;) co_await runFrame(p);
}

void runFrameWith(Program& p, FrameInput input, bool drawn) {
    handleFrameInput(p, input);
    advanceFrame(p, drawn);
}

Resumable<> runProgram() {
    Program program;
    startProgram(program);
    co_await runFrames(program);
}
