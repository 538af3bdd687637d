// The program's pictures in motion against the reference pictures recorded from it once and checked
// then (see tests/support/motion_runs.h).

#include "tests/support/motion_runs.h"
#include "tests/support/png_io.h"

TEST(MotionFrames, EveryPictureOfEveryRunIsThePinnedOne) {
    for (const MotionRun& run : motionRuns()) {
        HeadlessProgram p;
        int pictures = 0;
        run.play(p, [&](const std::string& label) {
            const std::string name = std::string(run.name) + "-" + label;
            int width = 0, height = 0;
            const Page expected = readPng(std::string(GOLDEN_DIR) + "/motion/" + name + ".png", width, height);
            ++pictures;
            if (expected.empty()) {
                ADD_FAILURE() << "no reference picture " << name << ".png: record them with record_motion_frames";
                return;
            }
            expectSamePicture(p.shown(), expected, name);
        });
        EXPECT_GT(pictures, 1) << run.name;
    }
}
