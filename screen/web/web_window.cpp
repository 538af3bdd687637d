// The browser window under the facility, for a build with Emscripten: each picture on the page
// is a program's visible page drawn into a <canvas>, the page's events feed the picture's event
// side, and the programs run on the page's one thread, each in a context of its own. They run in
// step until they wait (screen/run.h); the page lets the time of the first one's wait pass,
// giving the browser its turns, and resumes them all (webResume). The scripts beside this file do
// the browser's part (the table of their hooks is in start.js); nothing else of the facility sees
// the browser.

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "screen/context.h"
#include "screen/events.h"
#include "screen/host.h"
#include "screen/key_strings.h"
#include "screen/run.h"
#include "screen/screen.h"
#include "screen/state.h"
#include "screen/viewport.h"
#include "screen/window.h"

extern "C" {
void webResume();
void webRestart();
}

namespace {

// Lets `ms` milliseconds pass, or less once an input event arrives when `forInput` is set, then
// calls webResume; while the page is hidden or its time stands still, time stands still. See
// Module.webWait in waits.js.
EM_JS(void, webWait, (int ms, int forInput), { Module.webWait(ms, forInput); });

// The first picture's program has come to its wait: the wait's time runs from now (webWait).
EM_JS(void, webWaitBegins, (), { Module.webWaitBegins(); });

// Asks for the next animation frame to show picture `number`'s visible page, once however often
// it changes.
EM_JS(void, webPictureChanged, (int number), { Module.webPictureChanged(number); });

// Puts `rowCount` rows of `width` RGBA pixels on picture `number`'s canvas, from row `firstRow` on.
EM_JS(void, webShowRows, (int number, const void* rgba, int width, int firstRow, int rowCount), {
    Module.webShowRows(number, HEAPU8.subarray(rgba, rgba + rowCount * width * 4), width, firstRow, rowCount);
});

// Picture `number`'s program ended; its last picture stays.
EM_JS(void, webEnded, (int number), { Module.webEnded(number); });

// Names the page and its pictures of width x height pixels, and connects the page's events to the
// exported functions below; a pressed key's name is handed over in `keyName` (`size` bytes).
// Called once.
EM_JS(void, webListen, (const char* title, const char* pictureName, int width, int height, char* keyName, int size), {
    Module.webListen(UTF8ToString(title), UTF8ToString(pictureName), width, height, keyName, size);
});

// Picture `number` came on the page (its canvas is made) or left it.
EM_JS(void, webPictureAdded, (int number), { Module.webPictureAdded(number); });
EM_JS(void, webPictureRemoved, (int number), { Module.webPictureRemoved(number); });

// Tells the current picture whether the page has the keyboard's focus now (webActivated).
EM_JS(void, webReportFocusTo, (int number), { Module.webSyncFocus(number); });

// The browser's names of the keys without a character that the facility reports.
const struct {
    const char* name;
    NamedKey key;
    bool browserKeepsIt;  // the browser acts on it too (help, reload, full screen, developer tools,
                          // moving the focus on, so that the keyboard can always leave the picture)
} NAMED_KEYS[] = {
    {"Enter", NamedKey::Enter, false},     {"Escape", NamedKey::Escape, false},  {"Backspace", NamedKey::Backspace, false},
    {"Tab", NamedKey::Tab, true},          {"ArrowUp", NamedKey::Up, false},     {"ArrowDown", NamedKey::Down, false},
    {"ArrowLeft", NamedKey::Left, false},  {"ArrowRight", NamedKey::Right, false}, {"Home", NamedKey::Home, false},
    {"End", NamedKey::End, false},         {"PageUp", NamedKey::PageUp, false},  {"PageDown", NamedKey::PageDown, false},
    {"Insert", NamedKey::Insert, false},   {"Delete", NamedKey::Delete, false},  {"F1", NamedKey::F1, true},
    {"F2", NamedKey::F2, true},            {"F3", NamedKey::F3, true},           {"F4", NamedKey::F4, true},
    {"F5", NamedKey::F5, true},            {"F6", NamedKey::F6, true},           {"F7", NamedKey::F7, true},
    {"F8", NamedKey::F8, true},            {"F9", NamedKey::F9, true},           {"F10", NamedKey::F10, true},
    {"F11", NamedKey::F11, false},         {"F12", NamedKey::F12, true},
};

// A picture on the page: its canvas's copy of the visible page, and the program's context.
struct Picture {
    ScreenContext* context = nullptr;
    bool ended = false;  // its program ended; the page shows its last picture
    std::vector<Rgb32> shown = std::vector<Rgb32>(SCREEN_WIDTH * SCREEN_HEIGHT);  // what the canvas shows
    ShownPicture shownPicture;  // what the facility knows of `shown`: at first nothing, so the first picture goes whole
    Viewport place{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};  // the canvas's size in device pixels, at (0, 0)
    int held = 0;  // the buttons held, as last reported
};

std::vector<std::unique_ptr<Picture>> pictures;  // by number; a picture that left leaves its number empty
std::vector<std::uint32_t> rgba(SCREEN_WIDTH * SCREEN_HEIGHT);  // rows on their way to a canvas
char keyName[64];  // the browser's name of the key being pressed, as UTF-8
Resumable<> (*makeProgram)();  // the first picture's program, made anew at each start

// The picture `number`. A call for a picture that is not on the page is the page's fault: it
// stops the program rather than reading nothing as something.
Picture& pictureAt(int number) {
    if (number < 0 || std::size_t(number) >= pictures.size() || !pictures[std::size_t(number)]) std::abort();
    return *pictures[std::size_t(number)];
}

// The picture `number`, made current: the facility's calls work on its context.
Picture& use(int number) {
    Picture& picture = pictureAt(number);
    setCurrentScreenContext(picture.context);
    return picture;
}

// Picture `number` current while it lives; then the context that was current before. A call from
// the page may come while another is under way (a script called by the backend calls back).
struct InPicture {
    ScreenContext* before = currentScreenContext();
    Picture& picture;
    explicit InPicture(int number) : picture(use(number)) {}
    ~InPicture() { setCurrentScreenContext(before); }
    InPicture(const InPicture&) = delete;
    InPicture& operator=(const InPicture&) = delete;
};

// The number of the picture whose context is current.
int currentPicture() {
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] && pictures[i]->context == currentScreenContext()) return static_cast<int>(i);
    return 0;
}

void pictureChanged() { webPictureChanged(currentPicture()); }

// Starts `program` afresh on the current picture, which then stands before its first step.
void start(Picture& picture, Resumable<> program) {
    resetScreenState();
    setVisibleChangeHook(pictureChanged);
    picture.ended = false;
    picture.held = 0;
    webReportFocusTo(currentPicture());
    startProgramRun(std::move(program));
}

// Runs the current picture's program to its next wait; when it ends, shows its last picture.
ProgramStep resume(Picture& picture) {
    const ProgramStep step = resumeProgram();
    if (step.ended) {
        picture.ended = true;
        webEnded(currentPicture());
    }
    return step;
}

// The buttons held on the current picture now, `tap` set when a finger or a pen has just touched
// down (buttonsTapped).
void holdButtons(Picture& picture, int buttons, int tap) {
    buttons &= 7;
    if (tap)
        buttonsTapped(picture.held = buttons);
    else if (buttons != picture.held)
        buttonsHeld(picture.held = buttons);
}

}  // namespace

// Called by the page's events, timers and animation frames while the programs wait; none of them
// waits.
extern "C" {

// The page's wait is over: every picture's program, the first first, runs until its next wait.
// The pictures run in step: the first's wait is the page's, which the page then lets pass. A
// wait for input (a repeated poll) waits for the next input event, so the pause keeps the page
// responsive and the processor idle. When the first picture's program ends, nothing runs until
// the page starts it afresh (webRestart).
EMSCRIPTEN_KEEPALIVE void webResume() {
    ProgramStep first{.ended = true};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (!pictures[i] || pictures[i]->ended) continue;
        const ProgramStep step = resume(use(static_cast<int>(i)));
        if (i != 0) continue;
        first = step;
        if (!first.ended) webWaitBegins();  // the other pictures' frames take from this wait, as on their own
    }
    use(0);
    if (!first.ended) webWait(first.waitMs, first.forInput);
}

// Starts the first picture's program afresh and runs the pictures to their next wait.
EMSCRIPTEN_KEEPALIVE void webRestart() {
    start(use(0), makeProgram());
    webResume();
}

// Shows each picture's visible page if it changed since it was last shown: only the band of rows
// that changed is converted and put on its canvas, and a picture that is the same is not put at all.
EMSCRIPTEN_KEEPALIVE void webPresent() {
    for (std::size_t number = 0; number < pictures.size(); ++number) {
        if (!pictures[number]) continue;
        const InPicture in(static_cast<int>(number));
        Picture& picture = in.picture;
        const RowBand band = updateShownPicture(picture.shownPicture, picture.shown.data());
        if (band.empty()) continue;
        const std::size_t begin = static_cast<std::size_t>(band.first) * SCREEN_WIDTH;
        const std::size_t end = static_cast<std::size_t>(band.last + 1) * SCREEN_WIDTH;
        for (std::size_t i = begin; i < end; ++i) {
            const Rgb32 p = picture.shown[i];  // 0xAARRGGBB; the canvas wants R, G, B, A
            rgba[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
        }
        webShowRows(static_cast<int>(number), &rgba[begin], SCREEN_WIDTH, band.first, band.last - band.first + 1);
    }
}

// Fits picture `number` into an area of width x height device pixels: at the largest whole scale
// that fits, centred, or with `fill` as large as the area allows at any scale. Returns the place
// found, x, y, width and height in device pixels from the area's corner; the page puts the canvas
// there, or a device pixel or two beside it.
EMSCRIPTEN_KEEPALIVE const int* webLayout(int number, int width, int height, int fill) {
    static int place[4];
    const Viewport fit = fill ? fillPage(width, height) : fitPage(width, height);
    pictureAt(number).place = {0, 0, fit.width, fit.height};
    place[0] = fit.x;
    place[1] = fit.y;
    place[2] = fit.width;
    place[3] = fit.height;
    return place;
}

// Queues for picture `number` the key string of a pressed key, given by the browser's name for it:
// a typed character is named by itself (one character), other keys by a word ("ArrowUp"). Returns
// whether the browser should leave the key alone (Space must not scroll the page, for example).
EMSCRIPTEN_KEEPALIVE int webKeyDown(int number, const char* name) {
    const InPicture in(number);
    const auto lead = static_cast<unsigned char>(name[0]);
    const std::size_t characterLength = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    int leaveAlone = 0;
    if (std::strlen(name) == characterLength) {
        const std::vector<std::string> keys = keyStringsOfText(name);
        for (const std::string& key : keys) queueKey(key);
        leaveAlone = !keys.empty();
    } else {
        for (const auto& named : NAMED_KEYS)
            if (std::strcmp(named.name, name) == 0) {
                queueKey(keyStringOf(named.key));
                leaveAlone = !named.browserKeepsIt;
            }
    }
    return leaveAlone;
}

// The pointer at (x, y) device pixels from picture `number`'s corner with `buttons` held; `tap` is
// set when a finger or a pen has just touched down (buttonsTapped).
EMSCRIPTEN_KEEPALIVE void webPointer(int number, int x, int y, int buttons, int tap) {
    const InPicture in(number);
    int px, py;
    if (pagePoint(in.picture.place, x, y, px, py))
        pointerMoved(px, py);
    else
        pointerLeft();
    holdButtons(in.picture, buttons, tap);
}

// The pointer on picture `number`'s pixel (x, y), wherever its canvas stands: what a control of
// the page that stands for a place in the picture gives.
EMSCRIPTEN_KEEPALIVE void webPointerAtPixel(int number, int x, int y, int buttons, int tap) {
    const InPicture in(number);
    pointerMoved(x, y);
    holdButtons(in.picture, buttons, tap);
}

EMSCRIPTEN_KEEPALIVE void webPointerLeft(int number) {
    const InPicture in(number);
    pointerLeft();
}

// The pixel of picture `number` under (x, y) device pixels from its corner, as y * 65536 + x; -1
// when the point lies outside the picture.
EMSCRIPTEN_KEEPALIVE int webPicturePoint(int number, int x, int y) {
    int px, py;
    return pagePoint(pictureAt(number).place, x, y, px, py) ? py * 65536 + px : -1;
}

// The page got or lost the keyboard's focus (or a press on picture `number` brought the user back).
EMSCRIPTEN_KEEPALIVE void webActivated(int number, int active) {
    const InPicture in(number);
    in.picture.held = 0;
    windowActivated(active != 0);
}

}  // extern "C"

// Starts the program and returns; the page runs it from then on (webResume), and afresh after each
// end when the user asks (webRestart). A browser tab is closed by its user.
int runInWindow(const WindowSetup& setup, Resumable<> (*program)()) {
    webListen(setup.title, setup.pictureName, SCREEN_WIDTH, SCREEN_HEIGHT, keyName, sizeof keyName);
    makeProgram = program;
    pictures.push_back(std::make_unique<Picture>());
    pictures[0]->context = currentScreenContext();
    webPictureAdded(0);
    webRestart();
    return 0;
}

int addPicture(Resumable<> program) {
    std::size_t number = 1;
    while (number < pictures.size() && pictures[number]) ++number;
    if (number == pictures.size()) pictures.emplace_back();
    pictures[number] = std::make_unique<Picture>();
    pictures[number]->context = createScreenContext();
    webPictureAdded(static_cast<int>(number));
    const InPicture in(static_cast<int>(number));
    start(in.picture, std::move(program));
    resume(in.picture);
    return static_cast<int>(number);
}

bool removePicture(int number) {
    if (number <= 0 || number >= static_cast<int>(pictures.size()) || !pictures[number]) return false;
    destroyScreenContext(pictures[number]->context);
    pictures[number].reset();
    use(0);  // in case it was current
    webPictureRemoved(number);
    return true;
}

void usePicture(int number) { use(number); }
