// Schallausbreitung in the browser: the same program, each frame kept so that the page can stop
// time and step through it. The page's scripts (page/scripts/) call the functions below, each
// exported where it is defined.

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/particle_chain.h"
#include "page/scene_links.h"
#include "page/scene_words.h"
#include "page/stepping.h"
#include "program/controls.h"
#include "screen/context.h"
#include "screen/events.h"
#include "screen/run.h"
#include "screen/window.h"
#include "view/frame.h"

namespace {

// What the page keeps of each picture's program: the program, its kept frames and where they are
// shown, and the link it played at its start.
struct PagePicture {
    Program program;
    Stepping stepping;
    int keptFramesRenewed = 0;  // see pageKeptFramesRenewed
    SceneLink link;
};
std::vector<std::unique_ptr<PagePicture>> pictures;  // by the window's numbers of the pictures (addPicture)
int renewals = 0;  // how often any picture's kept frames were renewed: numbers that name each renewal on the page
std::string pageText;  // what the last call that returns a text gave the page

// What the page keeps of picture `number`. A call for a picture that is not on the page is the
// page's fault: it stops the program rather than reading nothing as something.
PagePicture& pageState(int number) {
    if (number < 0 || std::size_t(number) >= pictures.size() || !pictures[std::size_t(number)]) std::abort();
    return *pictures[std::size_t(number)];
}

// Picture `number`, its context current (usePicture) while this lives; then the one current before.
struct InPicture {
    ScreenContext* before = currentScreenContext();
    PagePicture& picture;
    explicit InPicture(int number) : picture(pageState(number)) { usePicture(number); }
    ~InPicture() { setCurrentScreenContext(before); }
    InPicture(const InPicture&) = delete;
    InPicture& operator=(const InPicture&) = delete;
};

// Keeps `picture` as what the page keeps of picture `number` (the window's number of it), in place
// of what was kept there.
PagePicture& keepPicture(int number, std::unique_ptr<PagePicture> picture) {
    if (pictures.size() <= std::size_t(number)) pictures.resize(std::size_t(number) + 1);
    return *(pictures[std::size_t(number)] = std::move(picture));
}

// Writes the page's link, the fragment of its address as the address holds it (pageLinkFragment in
// page/scripts/links.js), as UTF-8 into `buffer` (`size` bytes, cut there) and returns its whole
// length in bytes.
EM_JS(int, pageLinkFragment, (char* buffer, int size), {
    const fragment = Module.pageLinkFragment();
    stringToUTF8(fragment, buffer, size);
    return lengthBytesUTF8(fragment);
});

// The page's link, read into the program's own memory: one that does not fit is too long.
SceneLink readPageLink() {
    const LinkLimits limits;
    std::string fragment(std::min<std::size_t>(limits.characters, pageLinkFragment(nullptr, 0)) + 1, '\0');  // one byte more than a link may have
    fragment.resize(std::min<std::size_t>(pageLinkFragment(fragment.data(), int(fragment.size() + 1)), fragment.size()));
    return readSceneLink(fragment, limits);
}

// Plays `link` on the picture's program, started afresh with the end `end` where one is given,
// then runs frames until one ends the program.
Resumable<> runSteppableProgram(PagePicture& picture, SceneLink link, std::optional<BarrierMode> end) {
    startSteppableProgram(picture.program, picture.stepping);
    if (end) restartScene(picture.program, *end);
    picture.keptFramesRenewed = ++renewals;
    co_await playSceneLink(picture.program, std::move(link));
    co_await runFrames(picture.program);
}

// The first picture's program: the page's link played, then frames.
Resumable<> runFirstPicture() {
    PagePicture& first = keepPicture(0, std::make_unique<PagePicture>());
    first.link = readPageLink();
    co_await runSteppableProgram(first, first.link, std::nullopt);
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

// The stepping through time ("Standbild"; page/stepping.h) of picture `p`, called while the
// programs wait.
extern "C" {
EMSCRIPTEN_KEEPALIVE int stepFrameShown(int p) { return frameShown(InPicture(p).picture.stepping); }
EMSCRIPTEN_KEEPALIVE int stepFrameOldest(int p) {
    const KeptFrames& kept = InPicture(p).picture.stepping.kept;
    return std::min(kept.oldest, kept.newest);
}
EMSCRIPTEN_KEEPALIVE int stepFrameNewest(int p) { return InPicture(p).picture.stepping.kept.newest; }
EMSCRIPTEN_KEEPALIVE void stepShowFrame(int p, int number) {
    InPicture in(p);
    showFrame(in.picture.program, in.picture.stepping, number);
}
// "Weiter": when the program goes on from the frame shown, the frame it stood in is left and frames
// run from the frame shown on.
EMSCRIPTEN_KEEPALIVE int stepGoOn(int p) {
    InPicture in(p);
    if (!goOn(in.picture.program, in.picture.stepping)) return 0;
    in.picture.keptFramesRenewed = ++renewals;
    startProgramRun(runFrames(in.picture.program));
    return 1;
}
EMSCRIPTEN_KEEPALIVE void stepGoOnAfresh(int p) { goOnAfresh(InPicture(p).picture.stepping); }
}

// "Vergleich": a further picture of the program with another end, in lockstep with the first.
extern "C" {
// Starts a picture whose end is `end`, which catches up with the first by playing every frame kept
// so far at once: the first's inputs without its choices of the end. It then stands where the
// first stands, and takes the keys the first has not yet taken (a key typed before it came, or
// taken by the first only in its next frame), a key that chooses the end as the stand-in. Returns
// its number.
EMSCRIPTEN_KEEPALIVE int pageAddPicture(int end) {
    const Stepping& first = pageState(0).stepping;
    const std::int32_t newest = first.kept.newest;
    const SceneLink catchUp = readSceneLink(sceneLinkOf(withoutEndChoices(keptInputs(first.kept, newest)), newest), NO_LINK_LIMITS);
    KeyQueueCopy keys = copyKeyQueue();
    for (std::string& key : keys.keys)
        if (key.size() == 1 && keyChoosesEnd(key[0])) key = std::string(1, STAND_IN_KEY);
    // What the page keeps of the picture is made before its program starts, which keeps a reference
    // to it, and kept under the number the window gives the picture.
    auto picture = std::make_unique<PagePicture>();
    const int added = addPicture(runSteppableProgram(*picture, catchUp, BarrierMode(end)));
    keepPicture(added, std::move(picture));
    InPicture in(added);
    replaceKeyQueue(keys);
    return added;
}
// Takes picture `p` away, if the window does: a further picture (not the first). Its program goes
// first, then what the page keeps of it, to which the program keeps a reference.
EMSCRIPTEN_KEEPALIVE void pageRemovePicture(int p) {
    if (removePicture(p)) pictures[std::size_t(p)].reset();
}
}

// Writes the parts of a teacher's new task as a link gives them (frage= and what belongs to it:
// newTaskFragment in page/scripts/tasks.js), as UTF-8 into `buffer` (`size` bytes, cut there), and
// returns their whole length in bytes.
EM_JS(int, pageNewTaskFragment, (char* buffer, int size), {
    const fragment = Module.tasks.newTaskFragment();
    stringToUTF8(fragment, buffer, size);
    return lengthBytesUTF8(fragment);
});

// The page's language (Module.page.language in page/scripts/shared.js), as a link says it: its
// code, "" for German. Codes are a few small letters: they fit in `buffer`.
EM_JS(void, pageLanguageCode, (char* buffer, int size), {
    const code = Module.page.language();
    stringToUTF8(code === "de" ? "" : code, buffer, size);
});

namespace {
std::string joined(const std::vector<std::string>& notes) {
    std::string text;
    for (const std::string& note : notes) text += (text.empty() ? "" : "; ") + note;
    return text;
}
std::string newTaskNotes;  // what of the teacher's new task its link cannot say, joined by "; "
}  // namespace

// The scene links (page/scene_links.h), of the first picture.
extern "C" {
// The frame the link stands still at, 0 for none.
EMSCRIPTEN_KEEPALIVE int linkStandAt() { return pageState(0).link.standAt; }
// The notes on the link's parts not applied as written (SceneLink::notes), joined by "; ".
EMSCRIPTEN_KEEPALIVE const char* linkNotes() {
    pageText = joined(pageState(0).link.notes);
    return pageText.c_str();
}
// The end of the page's second picture the link asks for, -1 for none.
EMSCRIPTEN_KEEPALIVE int linkComparedEnd() {
    const PageChoices& page = pageState(0).link.page;
    return page.comparedEnd ? int(*page.comparedEnd) : -1;
}
// The page's second particle the link asks for, -1 for none.
EMSCRIPTEN_KEEPALIVE int linkSecondParticle() { return pageState(0).link.page.secondParticle; }
// Whether the link asks for the page's large keys: 1 shown, 0 hidden, -1 no word of them.
EMSCRIPTEN_KEEPALIVE int linkLargeKeys() {
    const PageChoices& page = pageState(0).link.page;
    return page.largeKeys ? int(*page.largeKeys) : -1;
}
// Whether the link asks the page to play the receiver end's sound.
EMSCRIPTEN_KEEPALIVE int linkHearing() { return pageState(0).link.page.hearing; }
// The last particle of the row the first picture shows now (in the frame shown), and so the
// highest number of the page's second particle.
EMSCRIPTEN_KEEPALIVE int linkLastParticle() {
    const PagePicture& first = pageState(0);
    const FrameState* shown = keptFrame(first.stepping.kept, frameShown(first.stepping));
    return shown ? shown->chain.lastIndex : first.program.chain.lastIndex;
}
// The page's language the link asks for, "" for German (the page knows which it has).
EMSCRIPTEN_KEEPALIVE const char* linkLanguage() { return pageState(0).link.page.language.c_str(); }
// The page's task the link asks for, 0 for none.
EMSCRIPTEN_KEEPALIVE int linkTask() { return pageState(0).link.page.task; }
// The teacher's task the link holds: its question (empty for none), unit and explanation (`part`
// 0, 1, 2), and whether a place is predicted, its answer (NaN for none), tolerance and the frame
// of its comparison (0 for the page's default; `part` 0 to 3).
EMSCRIPTEN_KEEPALIVE const char* linkOwnText(int part) {
    const OwnTask& own = pageState(0).link.page.own;
    return (part == 0 ? own.question : part == 1 ? own.unit : own.explanation).c_str();
}
EMSCRIPTEN_KEEPALIVE double linkOwnNumber(int part) {
    const OwnTask& own = pageState(0).link.page.own;
    return part == 0 ? own.place : part == 1 ? own.answer.value_or(NAN) : part == 2 ? own.tolerance : own.until;
}
// The most decimals a task's number in a link has.
EMSCRIPTEN_KEEPALIVE int linkTaskDecimals() { return MOST_TASK_DECIMALS; }
// The link's scene as the page writes it (its inputs and where it stands, without the page's
// choices), and the page's choices alone: a task's link is its own scene with these choices.
EMSCRIPTEN_KEEPALIVE const char* linkScene() {
    const SceneLink& link = pageState(0).link;
    pageText = sceneLinkOf(link.inputs, link.standAt);
    return pageText.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* linkPageChoices() {
    pageText = sceneLinkOf({}, 0, pageState(0).link.page);
    return pageText.c_str();
}
// The fragment of a link to what is shown: the frame shown while `standing` still, else the scene;
// with the page's second particle, the end of its second picture and the choice of its large keys
// (1 shown, 0 hidden), -1 for none, whether it plays the sound, and the page's language
// (pageLanguageCode). With a task, the link is the
// task's, the scene the page opened with, where the task starts: `task` is the page's task of this
// number, OWN_TASK the teacher's task of the link, 0 for none. With NEW_TASK, it is a teacher's
// new task (pageNewTaskFragment) at the frame shown; what of it the link cannot say is in
// linkNewTaskNotes.
constexpr int OWN_TASK = -1, NEW_TASK = -2;
EMSCRIPTEN_KEEPALIVE const char* linkToShown(int standing, int secondParticle, int comparedEnd, int largeKeys, int hearing,
                                             int task) {
    const PagePicture& first = pageState(0);
    const bool atFrame = standing || task == NEW_TASK;
    const std::int32_t last = atFrame ? frameShown(first.stepping) : first.stepping.kept.newest;
    PageChoices page = {secondParticle, comparedEnd >= 0 ? std::optional(BarrierMode(comparedEnd)) : std::nullopt,
                        largeKeys >= 0 ? std::optional(largeKeys == 1) : std::nullopt, hearing != 0, std::max(task, 0)};
    if (task == OWN_TASK) page.own = first.link.page.own;
    char language[8] = {};
    pageLanguageCode(language, sizeof language);
    page.language = language;
    pageText = task == OWN_TASK || task > 0 ? sceneLinkOf(first.link.inputs, first.link.standAt, page)
                                            : sceneLinkOf(keptInputs(first.stepping.kept, last), atFrame ? last : 0, page);
    if (task == NEW_TASK) {
        std::string parts(std::min<std::size_t>(MOST_LINK_CHARACTERS, pageNewTaskFragment(nullptr, 0)) + 1, '\0');
        parts.resize(std::min<std::size_t>(pageNewTaskFragment(parts.data(), int(parts.size() + 1)), parts.size()));
        const SceneLink asked = readSceneLink(pageText + "&" + parts, NO_LINK_LIMITS);
        newTaskNotes = joined(asked.notes);
        pageText = sceneLinkOf(asked.inputs, asked.standAt, asked.page);
        if (pageText.size() > MOST_LINK_CHARACTERS)
            newTaskNotes = "der Link wäre zu lang (höchstens " + std::to_string(MOST_LINK_CHARACTERS) + " Zeichen)";
    }
    return pageText.c_str();
}
// What of the teacher's new task the last link to it could not say, joined by "; ".
EMSCRIPTEN_KEEPALIVE const char* linkNewTaskNotes() { return newTaskNotes.c_str(); }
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
EMSCRIPTEN_KEEPALIVE const double* pageKeptFrame(int p, int number) {
    static double values[FRAME_VALUE_COUNT + CHAIN_CAPACITY];
    const FrameState* frame = keptFrame(InPicture(p).picture.stepping.kept, number);
    if (!frame) return nullptr;
    for (int i = 0; i < FRAME_VALUE_COUNT; ++i) values[i] = FRAME_VALUES[i].of(*frame);
    std::copy(frame->chain.displacement, frame->chain.displacement + frame->chain.lastIndex + 1, values + FRAME_VALUE_COUNT);
    return values;
}

// Where the page writes displacements of particles 0 to the last (pixels) for pageKeptBand.
EMSCRIPTEN_KEEPALIVE double* pageGivenDisplacements() {
    static double given[CHAIN_CAPACITY];
    return given;
}

// The band of kept frame `number`'s picture (keptPicture) that holds the top row of balls, rows
// pageBandTop() on, as RGBA bytes: SCREEN_WIDTH x pageBandHeight() pixels in a buffer that the next
// call overwrites; drawn with the displacements in pageGivenDisplacements() when `given` is set.
// Returns the buffer's address, or 0 when the frame is not kept.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* pageKeptBand(int p, int number, int given) {
    static std::uint32_t rgba[SCREEN_WIDTH * TOP_BAND_HEIGHT];
    InPicture in(p);
    const std::vector<Rgb32> picture =
        keptPicture(in.picture.program, in.picture.stepping, number, given ? pageGivenDisplacements() : nullptr);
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

// Where a click hits the picture's button `entry` (view/panel.h), as picture pixels: left, top,
// right and bottom, edges included; 0 past the last entry.
EMSCRIPTEN_KEEPALIVE const int* pageButtonBand(int entry) {
    static int band[4];
    if (entry < 0 || entry >= PANEL_ENTRIES) return nullptr;
    const HitBand b = hitBand(PanelEntry(entry));
    band[0] = b.left;
    band[1] = b.top;
    band[2] = b.right;
    band[3] = b.bottom;
    return band;
}

// Whether the program waits between two frames (not paused inside one, nor on the info screen).
EMSCRIPTEN_KEEPALIVE int pageBetweenFrames(int p) { return InPicture(p).picture.program.betweenFrames; }
// Whether a press at picture pixel (x, y), or the key `character`, chooses the end: that input is
// the picture's own when the page shows two.
EMSCRIPTEN_KEEPALIVE int pageChoosesEndAt(int x, int y) { return pressChoosesEnd(x, y); }
EMSCRIPTEN_KEEPALIVE int pageChoosesEndByKey(int character) { return keyChoosesEnd(char(character)); }

// Which renewal of picture p's kept frames (started afresh, or cut back to the frame shown) is
// kept: a frame number read before names the same frame as long as this stays the same.
EMSCRIPTEN_KEEPALIVE int pageKeptFramesRenewed(int p) { return InPicture(p).picture.keptFramesRenewed; }
}

int main() {
    return runInWindow({"Schallausbreitung", "Simulation der Schallausbreitung"}, runFirstPicture);
}
