// Prints what the headless program computes in each frame of a scene link, for the browser tests,
// which compare it with what the page's graphs show and its data export holds: a line per frame,
// its number and the displacement of every particle (pixels, full precision).
// Usage: scene_frames FRAGMENT FRAMES (the link's fragment without "#", as the page reads it).

#include <cstdio>
#include <cstdlib>

#include "page/scene_links.h"
#include "tests/support/headless_program.h"

namespace {

struct Printer final : FrameWatcher {
    int frames = 0;
    void frameReady(const Program& p) override {
        std::printf("%d", ++frames);
        for (int i = 0; i <= p.chain.lastIndex; ++i) std::printf(" %.17g", p.chain.displacement[i]);
        std::printf("\n");
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: scene_frames FRAGMENT FRAMES\n");
        return 2;
    }
    const int frames = std::atoi(argv[2]);
    HeadlessProgram p;
    Printer printer;
    p.program.watcher = &printer;
    p.run(playSceneLink(p.program, readSceneLink(argv[1])));
    while (printer.frames < frames && p.frame()) {
    }
    return 0;
}
