#include "shell/program.h"

#include <utility>

#include "shell/controls.h"
#include "shell/kept_frames.h"
#include "view/frame.h"
#include "view/panel.h"
#include "view/scene.h"

namespace {

constexpr std::int32_t START_FRAME_DELAY_MS = 32;

// The second step of every frame: the chain moves, the frame is drawn and shown (and kept, where
// frames are kept).
void advanceFrame(Program& p) {
    setPages(WORK_PAGE, DISPLAY_PAGE);  // the controls may have left another page selected
    stepChain(p.chain);
    if (p.kept) keepFrameBase(*p.kept, std::exchange(p.sceneRedrawn, false));
    drawFrame(p.chain, p.sprites);
    copyPage(WORK_PAGE, DISPLAY_PAGE);
    if (p.kept) keepFrame(*p.kept, p.chain, p.frameDelayMs, p.frameInput);
}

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

void runFrame(Program& p) {
    handleInput(p);
    advanceFrame(p);
    waitAfterFrame(p);
    if (p.frameKey == "e") endProgram(0);
}

void waitAfterFrame(Program& p) {
    p.betweenFrames = true;
    sleepMs(p.frameDelayMs);
    p.betweenFrames = false;
}

void runFrameWith(Program& p, const std::string& key, MouseState mouse) {
    handleGivenInput(p, key, mouse);
    advanceFrame(p);
}

void runProgram() {
    Program program;
    startProgram(program);
    for (;;) runFrame(program);
}
