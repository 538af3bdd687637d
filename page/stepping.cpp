/*
 * Keeps each finished frame and shows earlier ones by rebuilding the pages from the record and
 * redrawing the kept row with the program's own frame drawing. While an earlier frame is shown,
 * live holds the program's own drawing state: showFrame saves it once and restores it at the
 * newest frame, and goOn instead rewinds the program to the frame shown.
 */
#include "page/stepping.h"

#include <algorithm>
#include <utility>

#include "screen/events.h"
#include "view/frame.h"
#include "view/scene.h"

namespace {

// Draws kept frame `number` as the program left the pages after it: the background, the work page
// with the frame's picture (its particles where `chain` puts them), the picture shown. The text
// cursor and colours start afresh: every text the program draws sets its own.
void drawKeptFrame(const Program& p, const Stepping& st, std::int32_t number, const ParticleChain& chain) {
    const FrameState& frame = *keptFrame(st.kept, number);
    DrawingState pages;
    // The pages go end to end in this order: the kept background, then the frame's base as both
    // the work page and the shown page.
    for (const KeptPage page : {frame.background, frame.base, frame.base}) {
        const std::vector<Rgb32> pixels = keptPage(st.kept, page);
        pages.pages.insert(pages.pages.end(), pixels.begin(), pixels.end());
    }
    pages.workPage = WORK_PAGE;
    pages.visiblePage = DISPLAY_PAGE;
    restoreDrawingState(pages);
    drawFrame(chain, p.sprites);
    copyPage(WORK_PAGE, DISPLAY_PAGE);
}
// Draws kept frame `number` as it was.
void drawKeptFrame(const Program& p, const Stepping& st, std::int32_t number) {
    drawKeptFrame(p, st, number, keptFrame(st.kept, number)->chain);
}

}  // namespace

void startSteppableProgram(Program& p, Stepping& st) {
    clearKeptFrames(st.kept);
    st.live.reset();
    st.afresh = false;
    keepEachFrame(p, st);
    startProgram(p);
}

void keepEachFrame(Program& p, Stepping& st) { p.watcher = &st; }

void Stepping::frameReady(const Program& p) {
    keepFrameBase(kept, p.sceneRedrawn);
    keepFrame(kept, p.chain, p.frameDelayMs, p.frameInput);
}

std::int32_t frameShown(const Stepping& st) { return st.live ? st.shown : st.kept.newest; }

bool canRunNewFrame(const Program& p, const Stepping& st) { return p.betweenFrames && !st.live; }

void showFrame(Program& p, Stepping& st, std::int32_t number) {
    // A step past the newest frame runs a new frame, but only between frames and not while
    // stepping.
    if (number > st.kept.newest && canRunNewFrame(p, st)) {
        runFrameWith(p);
        return;
    }
    if (st.kept.newest < st.kept.oldest) return;  // no frame kept yet
    number = std::clamp(number, st.kept.oldest, st.kept.newest);
    if (number == frameShown(st)) return;
    if (number == st.kept.newest) {
        restoreDrawingState(*st.live);
        st.live.reset();
        return;
    }
    // The state is saved only on the first step away, so later steps still return to the program's
    // own state.
    if (!st.live) st.live = saveDrawingState();
    st.shown = number;
    drawKeptFrame(p, st, number);
}

std::vector<Rgb32> keptPicture(const Program& p, const Stepping& st, std::int32_t number, const double* displacements) {
    const FrameState* frame = keptFrame(st.kept, number);
    if (!frame) return {};
    ParticleChain chain = frame->chain;
    if (displacements)
        for (int i = 0; i <= chain.lastIndex; ++i) {
            chain.displacement[i] = displacements[i];
            // This is the program's own placement: particle 3 at spacing 10 from origin 20,
            // displaced by 2.5, lands at x 52.5.
            chain.screenX[i] = (i * chain.spacing + chain.originX) + displacements[i];
        }
    const DrawingState before = saveDrawingState();
    drawKeptFrame(p, st, number, chain);
    const std::vector<Rgb32> pages = saveDrawingState().pages;
    restoreDrawingState(before);
    // Each page holds SCREEN_WIDTH × SCREEN_HEIGHT pixels, so the shown page starts DISPLAY_PAGE
    // of them in.
    const auto page = pages.begin() + std::ptrdiff_t{DISPLAY_PAGE} * SCREEN_WIDTH * SCREEN_HEIGHT;
    return {page, page + SCREEN_WIDTH * SCREEN_HEIGHT};
}

void goOnAfresh(Stepping& st) { st.afresh = true; }

bool goOn(Program& p, Stepping& st) {
    // The exchange clears afresh on every call; with neither afresh nor stepping, the program goes
    // on as it was.
    if (!std::exchange(st.afresh, false) && !st.live) return false;
    if (!st.live) st.shown = st.kept.newest;
    // New frames then extend the record from the frame shown.
    dropFramesAfter(st.kept, st.shown);
    st.live.reset();
    const FrameState& frame = *keptFrame(st.kept, st.shown);
    drawKeptFrame(p, st, st.shown);
    p.chain = frame.chain;
    p.frameDelayMs = frame.frameDelayMs;
    p.frameKey.clear();
    p.sceneRedrawn = false;
    st.kept.background = frame.background;
    return true;
}
