// Schallausbreitung in the browser: the same program, each frame kept so that the page can stop
// time and step through it. The page's scripts (page/scripts/) call the functions below, each
// exported where it is defined.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "model/particle_chain.h"
#include "page/scene_links.h"
#include "page/scene_words.h"
#include "page/stepping.h"
#include "screen/run.h"
#include "screen/window.h"
#include "view/frame.h"

namespace {

Program program;
Stepping stepping;
int keptFramesRenewed = 0;  // see pageKeptFramesRenewed
SceneLink link;             // from the page's address, read and played at every start
std::string pageText;       // what the last call that returns a text gave the page

// Writes the page's link, the fragment of its address percent-decoded (pageLinkFragment in
// page/scripts/links.js), as UTF-8 into `buffer` (`size` bytes, cut there) and returns its whole
// length in bytes.
EM_JS(int, pageLinkFragment, (char* buffer, int size), {
    const fragment = Module.pageLinkFragment();
    stringToUTF8(fragment, buffer, size);
    return lengthBytesUTF8(fragment);
});

// The end a second picture of the page has of its own (chosen before its first frame), or -1 for
// the page's first picture (pageOwnEnd in page/scripts/comparison.js).
EM_JS(int, pageOwnEnd, (), { return Module.pageOwnEnd ? Module.pageOwnEnd() : -1; });

// The page's link, read into the program's own memory: one that does not fit is too long. A second
// picture's link is the page's own, made to catch up with the first: it has no limits.
SceneLink readPageLink() {
    const LinkLimits limits = pageOwnEnd() >= 0 ? NO_LINK_LIMITS : LinkLimits{};
    std::string fragment(std::min<std::size_t>(limits.characters, pageLinkFragment(nullptr, 0)) + 1, '\0');  // one byte more than a link may have
    fragment.resize(std::min<std::size_t>(pageLinkFragment(fragment.data(), int(fragment.size() + 1)), fragment.size()));
    return readSceneLink(fragment, limits);
}

// Plays the link, then runs frames until one ends the program.
Resumable<> runSteppableProgram() {
    link = readPageLink();
    program = Program{};
    startSteppableProgram(program, stepping);
    if (const int end = pageOwnEnd(); end >= 0) restartScene(program, BarrierMode(end));
    ++keptFramesRenewed;
    co_await playSceneLink(program, link);
    co_await runFrames(program);
}

// A kept frame's values for the page, in this order (pageKeptFrame); its barrier and drive by their
// numbers, which the scene's words name (pageSceneWords).
constexpr struct {
    const char* name;
    double (*of)(const FrameState&);
} FRAME_VALUES[] = {
    {"lastIndex", [](const FrameState& f) { return double(f.chain.lastIndex); }},
    {"barrier", [](const FrameState& f) { return double(f.chain.barrierMode); }},
    {"drive", [](const FrameState& f) { return double(f.chain.driveMode); }},
    {"delayMs", [](const FrameState& f) { return double(f.frameDelayMs); }},
    {"clock", [](const FrameState& f) { return f.chain.driveClock; }},
    {"marked", [](const FrameState&) { return double(MARKED_PARTICLE); }},
    {"spacing", [](const FrameState& f) { return double(f.chain.spacing); }},
    {"originX", [](const FrameState& f) { return double(f.chain.originX); }},
};
constexpr int FRAME_VALUE_COUNT = std::size(FRAME_VALUES);

}  // namespace

// The stepping through time ("Standbild"; page/stepping.h), called while the program waits.
extern "C" {
EMSCRIPTEN_KEEPALIVE int stepFrameShown() { return frameShown(stepping); }
EMSCRIPTEN_KEEPALIVE int stepFrameOldest() { return std::min(stepping.kept.oldest, stepping.kept.newest); }
EMSCRIPTEN_KEEPALIVE int stepFrameNewest() { return stepping.kept.newest; }
EMSCRIPTEN_KEEPALIVE void stepShowFrame(int number) { showFrame(program, stepping, number); }
// "Weiter": when the program goes on from the frame shown, the frame it stood in is left and frames
// run from the frame shown on.
EMSCRIPTEN_KEEPALIVE int stepGoOn() {
    if (!goOn(program, stepping)) return 0;
    ++keptFramesRenewed;
    startProgramRun(runFrames(program));
    return 1;
}
EMSCRIPTEN_KEEPALIVE void stepGoOnAfresh() { goOnAfresh(stepping); }
}

// The scene links (page/scene_links.h).
extern "C" {
// The frame the link stands still at, 0 for none.
EMSCRIPTEN_KEEPALIVE int linkStandAt() { return link.standAt; }
// The notes on the link's parts not applied as written (SceneLink::notes), joined by "; ".
EMSCRIPTEN_KEEPALIVE const char* linkNotes() {
    pageText.clear();
    for (const std::string& note : link.notes) pageText += (pageText.empty() ? "" : "; ") + note;
    return pageText.c_str();
}
// The end of the page's second picture the link asks for, -1 for none.
EMSCRIPTEN_KEEPALIVE int linkComparedEnd() { return link.comparedEnd ? int(*link.comparedEnd) : -1; }
// The page's second particle the link asks for, -1 for none.
EMSCRIPTEN_KEEPALIVE int linkSecondParticle() { return link.secondParticle; }
// The highest number a particle can have, and so the page's second particle.
EMSCRIPTEN_KEEPALIVE int linkLastParticle() { return CHAIN_CAPACITY - 1; }
// The fragment of a link to what is shown: the frame shown while `standing` still, else the scene;
// with the page's second particle and the end of its second picture, -1 for none.
EMSCRIPTEN_KEEPALIVE const char* linkToShown(int standing, int secondParticle, int comparedEnd) {
    const std::int32_t last = standing ? frameShown(stepping) : stepping.kept.newest;
    pageText = sceneLinkOf(keptInputs(stepping.kept, last), standing ? last : 0, secondParticle,
                           comparedEnd >= 0 ? std::optional(BarrierMode(comparedEnd)) : std::nullopt);
    return pageText.c_str();
}
// The fragment that a second picture of the page plays to catch up with this program: every frame
// kept so far, run at once, with the inputs that shaped them except the choices of the end.
EMSCRIPTEN_KEEPALIVE const char* linkForSecondPicture() {
    const std::int32_t newest = stepping.kept.newest;
    pageText = sceneLinkOf(withoutEndChoices(keptInputs(stepping.kept, newest)), newest);
    return pageText.c_str();
}
}

// The kept frames, for the page's graphs, its data export, its worksheet and its text for screen readers.
extern "C" {

// The name of a kept frame's value at `index` (pageKeptFrame), or 0 past the last.
EMSCRIPTEN_KEEPALIVE const char* pageValueName(int index) {
    return index >= 0 && index < FRAME_VALUE_COUNT ? FRAME_VALUES[index].name : nullptr;
}

// The scene's words (page/scene_words.h): the ends and sources by number, link name and German label.
EMSCRIPTEN_KEEPALIVE const char* pageSceneWords() {
    pageText = sceneWordsText();
    return pageText.c_str();
}

// Kept frame `number` as doubles in a buffer that the next call overwrites: the values that
// pageValueName names, then the displacements of particles 0 to the last (pixels, positive
// to the right). Returns the buffer's address, or 0 when the frame is not kept.
EMSCRIPTEN_KEEPALIVE const double* pageKeptFrame(int number) {
    static double values[FRAME_VALUE_COUNT + CHAIN_CAPACITY];
    const FrameState* frame = keptFrame(stepping.kept, number);
    if (!frame) return nullptr;
    for (int i = 0; i < FRAME_VALUE_COUNT; ++i) values[i] = FRAME_VALUES[i].of(*frame);
    std::copy(frame->chain.displacement, frame->chain.displacement + frame->chain.lastIndex + 1, values + FRAME_VALUE_COUNT);
    return values;
}

// The band of kept frame `number`'s picture (keptPicture) that holds the top row of balls, rows
// pageBandTop() on, as RGBA bytes: SCREEN_WIDTH x pageBandHeight() pixels in a buffer that the next
// call overwrites. Returns the buffer's address, or 0 when the frame is not kept.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* pageKeptBand(int number) {
    static std::uint32_t rgba[SCREEN_WIDTH * TOP_BAND_HEIGHT];
    const std::vector<Rgb32> picture = keptPicture(program, stepping, number);
    if (picture.empty()) return nullptr;
    const auto band = picture.begin() + TOP_BAND_Y * SCREEN_WIDTH;
    std::transform(band, band + std::size(rgba), rgba, [](Rgb32 p) {  // 0xAARRGGBB as the bytes R, G, B, A
        return 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    });
    return rgba;
}
EMSCRIPTEN_KEEPALIVE int pageBandTop() { return TOP_BAND_Y; }
EMSCRIPTEN_KEEPALIVE int pageBandHeight() { return TOP_BAND_HEIGHT; }
// How far right of a particle's rest x (originX + number * spacing) its ball's centre pixel lies.
EMSCRIPTEN_KEEPALIVE int pageBallCentre() { return BALL_CENTRE_OFFSET; }

// Whether the program waits between two frames (not paused inside one, nor on the info screen).
EMSCRIPTEN_KEEPALIVE int pageBetweenFrames() { return program.betweenFrames; }
// Whether a press at picture pixel (x, y), or the key `character`, chooses the end: that input is
// the picture's own when the page shows two.
EMSCRIPTEN_KEEPALIVE int pageChoosesEndAt(int x, int y) { return pressChoosesEnd(x, y); }
EMSCRIPTEN_KEEPALIVE int pageChoosesEndByKey(int character) { return keyChoosesEnd(char(character)); }

// How often the kept frames have been started afresh or cut back to the frame shown: a frame
// number read before names the same frame as long as this stays the same.
EMSCRIPTEN_KEEPALIVE int pageKeptFramesRenewed() { return keptFramesRenewed; }
}

int main() {
    return runInWindow({"Schallausbreitung", "Simulation der Schallausbreitung"}, runSteppableProgram);
}
