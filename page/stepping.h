#pragma once

// Stepping through the kept frames while time stands still (the browser page's "Standbild"): an
// earlier frame is drawn again with the program's own drawing code, and "Weiter" goes on from the
// frame shown. The page holds the program's waits while time stands still, so the program stays
// where it was: between two frames, or inside one (paused, the info screen).

#include <cstdint>
#include <optional>
#include <vector>

#include "page/kept_frames.h"
#include "program/program.h"

struct Stepping final : FrameWatcher {
    KeptFrames kept;
    std::int32_t shown = 0;            // the kept frame shown instead of the program's own picture
    std::optional<DrawingState> live;  // the program's own drawing state, while `shown` is shown
    bool afresh = false;               // the next goOn goes on afresh from the newest frame too (goOnAfresh)

    // Keeps the frame (keepEachFrame).
    void frameReady(const Program& program) override;
};

// Starts the program with an empty record and keeps each of its frames from now on.
void startSteppableProgram(Program& program, Stepping& stepping);

// Keeps each of the program's frames from now on (after the frames kept so far).
void keepEachFrame(Program& program, Stepping& stepping);

// The number of the frame whose picture is shown: `shown` while stepping, else the newest.
std::int32_t frameShown(const Stepping& stepping);

// Whether a step forward from the newest frame can run a new frame: only between two frames.
bool canRunNewFrame(const Program& program, const Stepping& stepping);

// Shows frame `number`, clamped to the kept frames. The newest frame is the program's own picture
// as it stands; one past it runs a new frame without input when canRunNewFrame.
void showFrame(Program& program, Stepping& stepping, std::int32_t number);

// The picture of kept frame `number`, drawn again from the record as showFrame shows it:
// SCREEN_WIDTH x SCREEN_HEIGHT pixels, row by row. Drawn aside: the pages, and so what is shown,
// stay as they were. Empty when the frame is not kept. Given `displacements` (of particles 0 to the
// frame's last), the frame's particles are drawn displaced so instead: a row as the program would
// draw it on that frame's picture (a task's choices that no run showed).
std::vector<Rgb32> keptPicture(const Program& program, const Stepping& stepping, std::int32_t number,
                               const double* displacements = nullptr);

// "Weiter": returns false when the program goes on as it was (its own picture is shown); else puts
// the program and the pages into the state the frame shown left them in, as between two frames,
// drops the frames after it and returns true: the caller then leaves the frame the program stands
// in and runs frames from there (runFrames).
bool goOn(Program& program, Stepping& stepping);

// Makes the next goOn go back also where the program's own picture is shown, so that the frame
// after the newest starts as soon as time goes on, from the state the newest frame left:
// the page's pictures in lockstep then start their next frames together, whatever part of its wait
// each stood in while time stood still.
void goOnAfresh(Stepping& stepping);

