#include "tests/support/motion_runs.h"

#include <cstdio>

namespace {

// Keys taken in given frames (counted from 1), and a picture after every frame up to `last`.
void keysAndFrames(HeadlessProgram& p, const Snap& snap, const std::vector<std::pair<int, const char*>>& keys, int last) {
    for (int f = 1; f <= last; ++f) {
        for (const auto& [frame, key] : keys)
            if (frame == f) p.press(key);
        p.frame();
        snap(frameLabel(f));
    }
}

// A sine from frame 1 on, ten frames of it, then the scripted eleventh frame and the one after it.
void sineThen(HeadlessProgram& p, const Snap& snap, const std::function<void()>& eleventh) {
    p.press("s");
    p.frames(10);
    eleventh();
    p.frame();
    snap(frameLabel(11));
    p.frame();
    snap(frameLabel(12));
}

}  // namespace

std::string frameLabel(int frame) {
    char label[16];
    std::snprintf(label, sizeof label, "%03d", frame);
    return label;
}

const std::vector<MotionRun>& motionRuns() {
    static const std::vector<MotionRun> runs = {
        {"push-right", [](HeadlessProgram& p, const Snap& snap) { keysAndFrames(p, snap, {{1, "r"}}, 45); }},
        {"membrane-push-right",
         [](HeadlessProgram& p, const Snap& snap) { keysAndFrames(p, snap, {{1, "m"}, {2, "r"}}, 45); }},
        {"wall-push-right",
         [](HeadlessProgram& p, const Snap& snap) { keysAndFrames(p, snap, {{1, "w"}, {2, "r"}}, 45); }},
        {"wall-sine", [](HeadlessProgram& p, const Snap& snap) { keysAndFrames(p, snap, {{1, "w"}, {2, "s"}}, 80); }},
        // Frame 11 takes a held click on "Membran": it still shows the old panel, with the button's
        // label printed in the top left corner of the work page; frame 12 shows the new scene.
        {"membrane-by-mouse",
         [](HeadlessProgram& p, const Snap& snap) {
             sineThen(p, snap, [&] {
                 p.mouse(530, 460, 1);
                 p.host.at(p.host.nowMs() + 10, [&] { p.mouseAway(); });
             });
         }},
        // Frame 11 takes a click on "Pause"; the pause shows frame 10 until a click on the info
        // button ends it, and the info screen then stands over frame 10 until a key takes it away.
        {"pause-and-info",
         [](HeadlessProgram& p, const Snap& snap) {
             sineThen(p, snap, [&] {
                 const std::int64_t start = p.host.nowMs();
                 p.mouse(250, 462, 1);
                 p.host.at(start + 100, [] { buttonsHeld(0); });
                 p.host.at(start + 500, [&] { snap("paused"); });
                 p.host.at(start + 600, [&] { p.mouse(627, 439, 1); });
                 p.host.at(start + 700, [&] { p.mouseAway(); });
                 p.host.at(start + 1500, [&] { snap("info"); });
                 p.host.at(start + 2000, [&] { p.press("x"); });
             });
         }},
    };
    return runs;
}
