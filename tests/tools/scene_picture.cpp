// Writes the picture the headless program shows after a scene link's frames, for the browser
// tests, which compare the page's pictures with it. With an END (ohne, membran or wand) the end is
// chosen before the first frame and the link's own choices of the end are left out: what a second
// picture of the page must show that is driven by the first's inputs with that end ("Vergleich").
// Usage: scene_picture FRAGMENT OUT.png [END] (the link's fragment without "#", as the page reads it).

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "page/scene_links.h"
#include "tests/support/headless_program.h"
#include "tests/support/png_io.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: scene_picture FRAGMENT OUT.png [END]\n");
        return 2;
    }
    HeadlessProgram p;
    SceneLink link = readSceneLink(argv[1], NO_LINK_LIMITS);
    if (argc == 4) {
        const BarrierMode ends[] = {BarrierMode::None, BarrierMode::Membrane, BarrierMode::Wall};
        const BarrierMode* end = std::find_if(std::begin(ends), std::end(ends), [&](BarrierMode b) { return endName(b) == argv[3]; });
        if (end == std::end(ends)) {
            std::fprintf(stderr, "scene_picture: no end called %s\n", argv[3]);
            return 2;
        }
        restartScene(p.program, *end);
        link.inputs = withoutEndChoices(link.inputs);
    }
    p.run(playSceneLink(p.program, link));
    return writePng(argv[2], p.shown(), SCREEN_WIDTH, SCREEN_HEIGHT) ? 0 : 1;
}
