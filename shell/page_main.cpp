// Schallausbreitung in the browser: the same program, each frame kept so that the page can stop
// time and step through it. The page's script calls the functions below (exported by the link).

#include <algorithm>
#include <utility>

#include "screen/window.h"
#include "shell/scene_links.h"
#include "shell/stepping.h"
#include "view/frame.h"

namespace {

Program program;
Stepping stepping;
int keptFramesRenewed = 0;  // see pageKeptFramesRenewed
SceneLink link;             // from the page's address; played at every start
std::string linkText;       // what linkIgnored and linkToShown last gave the page

// Plays the link, then runs frames until one ends the program; when the page asks to go on from
// an earlier frame, the frame in progress is left and the program goes on from that one.
void runSteppableProgram() {
    program = Program{};
    startSteppableProgram(program, stepping);
    ++keptFramesRenewed;
    for (bool linkToPlay = true;;) {
        try {
            if (std::exchange(linkToPlay, false)) playSceneLink(program, link);
            for (;;) runFrame(program);
        } catch (const GoBackRequested&) {
            goBackToShownFrame(program, stepping);
            ++keptFramesRenewed;
        }
    }
}

}  // namespace

// Called by the page while the program waits; see shell/stepping.h.
extern "C" {
int stepFrameShown() { return frameShown(stepping); }
int stepFrameOldest() { return std::min(stepping.kept.oldest, stepping.kept.newest); }
int stepFrameNewest() { return stepping.kept.newest; }
void stepShowFrame(int number) { showFrame(program, stepping, number); }
int stepGoOn() { return goOn(stepping); }
}

// Called by the page's links (shell/web/links.js).
extern "C" {
// The frame the link stands still at, 0 for none.
int linkStandAt() { return link.standAt; }
// The link's pairs not understood, joined by "&".
const char* linkIgnored() {
    linkText.clear();
    for (const std::string& pair : link.ignored) linkText += (linkText.empty() ? "" : "&") + pair;
    return linkText.c_str();
}
// The fragment of a link to what is shown: the frame shown while `standing` still, else the scene.
const char* linkToShown(int standing) {
    const std::int32_t last = standing ? frameShown(stepping) : stepping.kept.newest;
    linkText = sceneLinkOf(keptInputs(stepping.kept, last), standing ? last : 0);
    return linkText.c_str();
}
}

// Called by the page's graphs, its text for screen readers and its data export (shell/web/teaching.js).
extern "C" {

// Kept frame `number` as doubles in a buffer that the next call overwrites: at these places the
// last particle's index, the barrier (0 none, 1 wall, 2 membrane), the drive (0 none, 1 push to the
// left, 2 sine, 3 push to the right), the frame delay in ms, the drive clock, the marked particle,
// the rest distance between neighbours and the rest x of particle 0 (pixels); from FRAME_FIELDS on
// the displacements of particles 0 to the last (pixels, positive to the right). Returns the
// buffer's address, or 0 when the frame is not kept.
const double* pageKeptFrame(int number) {
    constexpr int FRAME_FIELDS = 8;
    static double values[FRAME_FIELDS + CHAIN_CAPACITY];
    const FrameState* frame = keptFrame(stepping.kept, number);
    if (!frame) return nullptr;
    const ParticleChain& chain = frame->chain;
    const double fields[FRAME_FIELDS] = {double(chain.lastIndex), double(chain.barrierMode), double(chain.driveMode),
                                         double(frame->frameDelayMs), chain.driveClock, double(MARKED_PARTICLE),
                                         double(chain.spacing), double(chain.originX)};
    std::copy(fields, fields + FRAME_FIELDS, values);
    std::copy(chain.displacement, chain.displacement + chain.lastIndex + 1, values + FRAME_FIELDS);
    return values;
}

// How often the kept frames have been started afresh or cut back to the frame shown: a frame
// number read before names the same frame as long as this stays the same.
int pageKeptFramesRenewed() { return keptFramesRenewed; }
}

// The page passes its address's fragment, percent-decoded, as the one argument.
int main(int argc, char** argv) {
    if (argc > 1) link = readSceneLink(argv[1]);
    return runInWindow("schallausbreitung", runSteppableProgram);
}
