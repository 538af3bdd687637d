// Writes the reference pictures of the scripted runs in motion (tests/support/motion_runs.h) into
// a folder, one PNG per picture. Usage: record_motion_frames FOLDER

#include <cstdio>

#include "tests/support/motion_runs.h"
#include "tests/support/png_io.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_motion_frames FOLDER\n");
        return 2;
    }
    int written = 0, failed = 0;
    for (const MotionRun& run : motionRuns()) {
        HeadlessProgram p;
        run.play(p, [&](const std::string& label) {
            const std::string path = std::string(argv[1]) + "/" + run.name + "-" + label + ".png";
            (writePng(path, p.shown(), SCREEN_WIDTH, SCREEN_HEIGHT) ? written : failed)++;
        });
    }
    std::printf("%d pictures written to %s\n", written, argv[1]);
    return failed == 0 ? 0 : 1;
}
