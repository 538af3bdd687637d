// Schallausbreitung in the browser: the same program, each frame kept so that the page can stop
// time and step through it. The page's script calls the functions below (exported by the link).

#include "screen/window.h"
#include "shell/stepping.h"

namespace {

Program program;
Stepping stepping;

// Runs frames until one ends the program; when the page asks to go on from an earlier frame, the
// frame in progress is left and the program goes on from that one.
void runSteppableProgram() {
    program = Program{};
    startSteppableProgram(program, stepping);
    for (;;) {
        try {
            for (;;) runFrame(program);
        } catch (const GoBackRequested&) {
            goBackToShownFrame(program, stepping);
        }
    }
}

}  // namespace

// Called by the page while the program waits; see shell/stepping.h.
extern "C" {
int stepFrameShown() { return frameShown(stepping); }
int stepFrameOldest() { return std::min(stepping.kept.oldest, stepping.kept.newest); }
int stepFrameNewest() { return stepping.kept.newest; }
int stepCanRunFrame() { return canRunNewFrame(program, stepping); }
void stepShowFrame(int number) { showFrame(program, stepping, number); }
int stepGoOn() { return goOn(stepping); }
}

int main() { return runInWindow("schallausbreitung", runSteppableProgram); }
