#pragma once


#include "program/program.h"
#include "view/panel.h"

// The keys that shape the scene: each starts a drive or chooses a barrier.
constexpr char PUSH_RIGHT_KEY = 'r', PUSH_LEFT_KEY = 'l', SINE_KEY = 's', WALL_KEY = 'w', MEMBRANE_KEY = 'm';
constexpr char SCENE_KEYS[] = {PUSH_RIGHT_KEY, PUSH_LEFT_KEY, SINE_KEY, WALL_KEY, MEMBRANE_KEY};

// Whether a click at (x, y) hits a row button: strictly inside its face's x band and the row's
// y band, edges excluded.
bool hitsRowButton(PanelEntry entry, std::int32_t x, std::int32_t y);
// Whether a click at (x, y) hits the round info button: strictly inside its x band and its own y band.
bool hitsInfoButton(std::int32_t x, std::int32_t y);
// The band a click hits button `entry` in (the info button's own), edges included: x from left to
// right, y from top to bottom.
struct HitBand {
    std::int32_t left, top, right, bottom;
};
HitBand hitBand(PanelEntry entry);

// The first step of every frame: takes the frame's key (a close request ends the program at once)
// and reads the mouse, starts the frame from a copy of the background (a quiet frame, with neither
// key nor click, later), acts on a click on the control row or the info button, then on the key,
// and last advances the source drive.
Resumable<> handleInput(Program& program);
// The same step with `input` taken instead of polled: its key, and a click on the middle of its
// button, one that shapes the scene (so that nothing waits).
void handleFrameInput(Program& program, FrameInput input);
