#pragma once

// Scripted runs of the real program, headless, whose pictures are pinned as reference pictures in
// tests/golden/motion: a push, pulses against each barrier, a sine against the wall, a barrier
// chosen with the mouse, a pause and the info screen over a moving frame. The pictures were
// checked by eye and against an independent rendering when they were recorded; every later build
// must show exactly the same (tests/program/motion_frames_test.cpp). Record them anew with
// `build/tests/record_motion_frames tests/golden/motion` only after such a check.

#include <functional>
#include <string>
#include <vector>

#include "tests/support/headless_program.h"

// Called with the picture's name (run name and label) whenever a run shows a picture to pin.
using Snap = std::function<void(const std::string& name)>;

struct MotionRun {
    const char* name;
    // Plays the run on a fresh program and calls `snap` for each picture, in order.
    std::function<void(HeadlessProgram&, const Snap& snap)> play;
};

const std::vector<MotionRun>& motionRuns();

// The label of the picture shown after frame `frame` (counted from 1): "001", "002", ...
std::string frameLabel(int frame);
