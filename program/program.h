#pragma once

// The program's start-up, its frame loop and the scene set-up it shares with the controls.

#include <cstdint>
#include <optional>
#include <string>

#include "model/particle_chain.h"
#include "view/frame.h"
#include "view/sprites.h"

// The pause after each frame: a power of two from the fastest to the slowest, the start's between.
constexpr std::int32_t FASTEST_FRAME_DELAY_MS = 1;
constexpr std::int32_t START_FRAME_DELAY_MS = 32;
constexpr std::int32_t SLOWEST_FRAME_DELAY_MS = 1024;

// What a frame took that shapes the scene, as a link to the scene can say it: one of the program's
// keys "r", "l", "s", "w", "m", and the row button a click acted on, among the source's, the speed's
// and the barriers' (Pause, Ende and the info button shape no scene).
struct FrameInput {
    char key = 0;             // 0 for none
    std::int8_t button = -1;  // a PanelEntry, or -1 for none
    bool operator==(const FrameInput&) const = default;
};

struct Program;

// Told of every frame once its state is final: after the chain's step and the frame's input, before
// the moving parts are drawn on the work page (which then holds what they are drawn on). For
// whoever keeps the frames (the browser page's stepping through time).
class FrameWatcher {
public:
    virtual void frameReady(const Program& program) = 0;

protected:
    ~FrameWatcher() = default;
};

// Everything the program keeps from one frame to the next.
struct Program {
    ParticleChain chain{};
    Sprites sprites;
    std::int32_t frameDelayMs = 0;  // slept after each frame
    std::string frameKey;           // the key taken at the start of the current frame
    FrameInput frameInput;          // what the current frame took that shapes the scene
    bool sceneRedrawn = false;      // restartScene ran since the last frame
    bool quietFrame = false;        // the current frame took neither a key nor a click
    FramePlacement shownPlacement;  // where the last frame drawn put the moving parts
    // pageChanges() once the last frame drawn was shown, if it was a quiet one: only then does its
    // picture hold nothing but the background and the moving parts (a key or a click may draw more).
    std::optional<std::uint64_t> pageChangesShown;
    bool betweenFrames = false;     // the wait after a frame is running (set and cleared by waitAfterFrame alone)
    FrameWatcher* watcher = nullptr;  // none on the desktop
};

// Opens the screen, builds the sprites, sets the start's frame delay and sets up the scene
// without a barrier.
void startProgram(Program& program);

// Rebuilds the chain at rest for `barrier` and redraws the static scene; DISPLAY_PAGE becomes the
// visible page. Keeps the frame delay. Called at start-up and whenever a barrier is selected.
void restartScene(Program& program, BarrierMode barrier);

// One frame: the input step, then the chain moves on, the frame is drawn, shown and slept. Ends the
// program with endProgram(0) after a frame whose key was "e", at its start on a close request, or
// at once on the "Ende" button.
Resumable<> runFrame(Program& program);

// Frames until one of them ends the program.
Resumable<> runFrames(Program& program);

// The frame the program runs when it takes `input` (handleFrameInput), without the wait after it:
// for stepping forward while time stands still (no input) and for playing a link's inputs. Unless
// `drawn`, the moving parts are not drawn (for frames nobody will see): the program's state after
// it is the same, and the next frame drawn shows what it would have shown. Called between frames
// only.
void runFrameWith(Program& program, FrameInput input = {}, bool drawn = true);

// The wait after a frame, the frame delay; the program counts as between frames meanwhile, until
// the wait ends or is destroyed where it stands. The program must outlive it.
Resumable<> waitAfterFrame(Program& program);

// Start-up, then frames until one of them ends the program.
Resumable<> runProgram();
