#include "program/controls.h"

#include "program/info_screen.h"
#include "view/button.h"
#include "view/panel.h"
#include "view/scene.h"

namespace {

constexpr std::int32_t PAUSE_SETTLE_MS = 300;

// Waits out the press that started the pause, then polls without sleeping until the left button
// alone is down; that reading is the click the rest of the frame acts on.
Resumable<MouseState> pauseUntilClick() {
    co_await sleepMs(PAUSE_SETTLE_MS);
    for (;;) {
        const MouseState m = co_await pollMouse();
        if (m.buttons == 1) co_return m;
    }
}

void startDriveOf(Program& p, DriveMode mode) { startDrive(p.chain, mode, directionOf(mode)); }

// A barrier chosen with the mouse: the scene is rebuilt and the chosen button redrawn highlighted on
// the background, so it shows from the next frame on.
void selectBarrier(Program& p, PanelEntry entry, BarrierMode barrier, std::int32_t blue) {
    restartScene(p, barrier);
    setPages(BACKGROUND_PAGE, DISPLAY_PAGE);
    drawPanelButton(entry, 255, 0, blue);
}

// A click on a row button that shapes the scene (neither Pause nor Ende).
void actOnSceneButton(Program& p, PanelEntry entry) {
    p.frameInput.button = static_cast<std::int8_t>(entry);
    switch (entry) {
        case PUSH_LEFT_BUTTON: startDriveOf(p, DriveMode::PushLeft); break;
        case SINE_BUTTON: startDriveOf(p, DriveMode::Sine); break;
        case PUSH_RIGHT_BUTTON: startDriveOf(p, DriveMode::PushRight); break;
        case SLOWER_BUTTON:
            if (p.frameDelayMs < SLOWEST_FRAME_DELAY_MS) p.frameDelayMs *= 2;
            break;
        case FASTER_BUTTON:
            if (p.frameDelayMs > FASTEST_FRAME_DELAY_MS) p.frameDelayMs /= 2;
            break;
        case NO_BARRIER_BUTTON: selectBarrier(p, entry, BarrierMode::None, 255); break;
        case MEMBRANE_BUTTON: selectBarrier(p, entry, BarrierMode::Membrane, 128); break;
        case WALL_BUTTON: selectBarrier(p, entry, BarrierMode::Wall, 128); break;
        default: break;
    }
}

// Every row button is tested on its own, in table order; after a pause the later tests use the
// position of the click that ended it.
Resumable<> actOnClick(Program& p, std::int32_t x, std::int32_t y) {
    for (int e = PUSH_LEFT_BUTTON; e <= WALL_BUTTON; ++e) {
        const auto entry = static_cast<PanelEntry>(e);
        if (!hitsRowButton(entry, x, y)) continue;
        if (entry == PAUSE_BUTTON) {
            const MouseState click = co_await pauseUntilClick();
            x = click.x;
            y = click.y;
        } else if (entry == END_BUTTON) {
            co_await endProgram(0);
        } else {
            actOnSceneButton(p, entry);
        }
    }
    if (hitsInfoButton(x, y)) co_await showInfoScreen();
}

// Every frame is composed on a copy of the background. A frame that takes a key or a click has it
// made before they act (a barrier chosen draws its scene over it); a quiet frame leaves it to
// advanceFrame, which skips it where the picture stays as it is.
void startFrame(Program& p, bool clicked) {
    p.frameInput = {};
    p.quietFrame = p.frameKey.empty() && !clicked;
    if (!p.quietFrame) copyPage(BACKGROUND_PAGE, WORK_PAGE);
    setPages(WORK_PAGE, DISPLAY_PAGE);
}

// The keys are compared exactly: upper-case letters do nothing.
void actOnKey(Program& p) {
    if (p.frameKey.size() != 1) return;
    switch (p.frameKey[0]) {
        case PUSH_RIGHT_KEY: startDriveOf(p, DriveMode::PushRight); break;
        case PUSH_LEFT_KEY: startDriveOf(p, DriveMode::PushLeft); break;
        case SINE_KEY: startDriveOf(p, DriveMode::Sine); break;
        case WALL_KEY: restartScene(p, BarrierMode::Wall); break;
        case MEMBRANE_KEY: restartScene(p, BarrierMode::Membrane); break;
        default: return;
    }
    p.frameInput.key = p.frameKey[0];
}

// Button `entry`'s x band with the y band strictly between `top` and `bottom`.
HitBand bandOf(PanelEntry entry, std::int32_t top, std::int32_t bottom) {
    const PanelButton& b = panelLayout.buttons[entry];
    return {b.left + 1, top + 1, b.left + b.width - 1, bottom - 1};
}

HitBand rowBand(PanelEntry entry) { return bandOf(entry, panelLayout.panelY, panelLayout.panelY + panelLayout.rowHeight); }

bool inside(const HitBand& band, std::int32_t x, std::int32_t y) {
    return band.left <= x && x <= band.right && band.top <= y && y <= band.bottom;
}

}  // namespace

HitBand hitBand(PanelEntry entry) {
    return entry == INFO_BUTTON ? bandOf(entry, panelLayout.infoTop, panelLayout.infoBottom) : rowBand(entry);
}

bool hitsRowButton(PanelEntry entry, std::int32_t x, std::int32_t y) { return inside(rowBand(entry), x, y); }

bool hitsInfoButton(std::int32_t x, std::int32_t y) { return inside(hitBand(INFO_BUTTON), x, y); }

Resumable<> handleInput(Program& p) {
    const std::string key = co_await pollKey();
    if (key == CLOSE_KEY) co_await endProgram(0);
    const MouseState mouse = co_await pollMouse();
    p.frameKey = key;
    startFrame(p, mouse.buttons == 1);
    if (mouse.buttons == 1) co_await actOnClick(p, mouse.x, mouse.y);
    actOnKey(p);
    driveSource(p.chain);
}

void handleFrameInput(Program& p, FrameInput input) {
    p.frameKey = input.key ? std::string(1, input.key) : std::string();
    startFrame(p, input.button >= 0);
    if (input.button >= 0) actOnSceneButton(p, static_cast<PanelEntry>(input.button));
    actOnKey(p);
    driveSource(p.chain);
}
