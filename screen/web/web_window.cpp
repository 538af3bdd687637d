// The browser window under the facility, for a build with Emscripten: the visible page is drawn
// into a <canvas>, the page's events feed the facility's event side, and the program runs on the
// page's one thread. It runs until it waits (screen/run.h); the page lets the time of the wait
// pass, giving the browser its turns, and resumes it (webResume). The page around the canvas
// (page.html, page.js) does the browser's part; nothing else of the facility sees the browser.

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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
void webPresent();
}

namespace {

// Lets `ms` milliseconds pass, or less once an input event arrives when `forInput` is set, then
// calls webResume; while the page is hidden, time stands still. See Module.webWait in page.js.
EM_JS(void, webWait, (int ms, int forInput), { Module.webWait(ms, forInput); });

// Asks for the next animation frame to show the visible page, once however often it changes.
EM_JS(void, webPictureChanged, (), { Module.webPictureChanged(); });

// Puts `rowCount` rows of `width` RGBA pixels on the canvas, from row `firstRow` on.
EM_JS(void, webShowRows, (const void* rgba, int width, int firstRow, int rowCount), {
    Module.webShowRows(HEAPU8.subarray(rgba, rgba + rowCount * width * 4), width, firstRow, rowCount);
});

// Greys the last picture and offers a fresh start; "Neu starten" calls webRestart.
EM_JS(void, webEnded, (), { Module.webEnded(); });

// Names the page and its picture of width x height pixels, and connects the page's events to the
// exported functions below; a pressed key's name is handed over in `keyName` (`size` bytes).
// Called once.
EM_JS(void, webListen, (const char* title, const char* pictureName, int width, int height, char* keyName, int size), {
    Module.webListen(UTF8ToString(title), UTF8ToString(pictureName), width, height, keyName, size);
});

// Tells the facility whether the page has the keyboard's focus now.
EM_JS(void, webReportFocus, (), { Module.webSyncFocus(); });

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

struct Backend {
    std::vector<Rgb32> shown = std::vector<Rgb32>(SCREEN_WIDTH * SCREEN_HEIGHT);  // what the canvas shows
    ShownPicture shownPicture;  // what the facility knows of `shown`: at first nothing, so the first picture goes whole
    std::vector<std::uint32_t> rgba = std::vector<std::uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
    Viewport picture{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};  // the canvas's size in device pixels, at (0, 0)
    int held = 0;  // the buttons held, as last reported
    std::vector<unsigned char> keyQueueBytes;  // the key queue handed to or from the page (webKeyQueue)
};

Backend backend;
char keyName[64];  // the browser's name of the key being pressed, as UTF-8
Resumable<> (*makeProgram)();  // the program, made anew at each start

// Starts the program afresh and runs it to its first wait.
void start() {
    resetScreenState();
    setVisibleChangeHook(webPictureChanged);
    webReportFocus();
    startProgramRun(makeProgram());
    webResume();
}

}  // namespace

// Called by the page's events, timers and animation frames while the program waits; none of them
// waits.
extern "C" {

// The program's wait is over: it runs until its next wait, which the page then lets pass, or until
// it ends, when the page shows its last picture greyed with "Neu starten" (webRestart). A wait for
// input (a repeated poll) waits for the next input event, so the pause keeps the page responsive
// and the processor idle.
EMSCRIPTEN_KEEPALIVE void webResume() {
    const ProgramStep step = resumeProgram();
    if (!step.ended) return webWait(step.waitMs, step.forInput);
    webPresent();
    webEnded();
}

EMSCRIPTEN_KEEPALIVE void webRestart() { start(); }

// Shows the visible page if it changed since it was last shown: only the band of rows that changed
// is converted and put on the canvas, and a picture that is the same is not put at all.
EMSCRIPTEN_KEEPALIVE void webPresent() {
    const RowBand band = updateShownPicture(backend.shownPicture, backend.shown.data());
    if (band.empty()) return;
    const std::size_t begin = static_cast<std::size_t>(band.first) * SCREEN_WIDTH;
    const std::size_t end = static_cast<std::size_t>(band.last + 1) * SCREEN_WIDTH;
    for (std::size_t i = begin; i < end; ++i) {
        const Rgb32 p = backend.shown[i];  // 0xAARRGGBB; the canvas wants R, G, B, A
        backend.rgba[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    webShowRows(&backend.rgba[begin], SCREEN_WIDTH, band.first, band.last - band.first + 1);
}

// Fits the picture into an area of width x height device pixels: at the largest whole scale that
// fits, centred, or with `fill` as large as the area allows at any scale. Returns the place found,
// x, y, width and height in device pixels from the area's corner; the page puts the canvas there,
// or a device pixel or two beside it.
EMSCRIPTEN_KEEPALIVE const int* webLayout(int width, int height, int fill) {
    static int place[4];
    const Viewport fit = fill ? fillPage(width, height) : fitPage(width, height);
    backend.picture = {0, 0, fit.width, fit.height};
    place[0] = fit.x;
    place[1] = fit.y;
    place[2] = fit.width;
    place[3] = fit.height;
    return place;
}

// Queues the key string of a pressed key, given by the browser's name for it: a typed character
// is named by itself (one character), other keys by a word ("ArrowUp"). Returns whether the browser
// should leave the key alone (Space must not scroll the page, for example).
EMSCRIPTEN_KEEPALIVE int webKeyDown(const char* name) {
    const auto lead = static_cast<unsigned char>(name[0]);
    const std::size_t characterLength = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (std::strlen(name) == characterLength) {
        const std::vector<std::string> keys = keyStringsOfText(name);
        for (const std::string& key : keys) queueKey(key);
        return !keys.empty();
    }
    for (const auto& named : NAMED_KEYS)
        if (std::strcmp(named.name, name) == 0) {
            queueKey(keyStringOf(named.key));
            return !named.browserKeepsIt;
        }
    return 0;
}

// The pointer at (x, y) device pixels from the canvas's corner with `buttons` held; `tap` is set
// when a finger or a pen has just touched down (buttonsTapped).
EMSCRIPTEN_KEEPALIVE void webPointer(int x, int y, int buttons, int tap) {
    int px, py;
    if (pagePoint(backend.picture, x, y, px, py))
        pointerMoved(px, py);
    else
        pointerLeft();
    buttons &= 7;
    if (tap)
        buttonsTapped(backend.held = buttons);
    else if (buttons != backend.held)
        buttonsHeld(backend.held = buttons);
}

EMSCRIPTEN_KEEPALIVE void webPointerLeft() { pointerLeft(); }

// The picture pixel under (x, y) device pixels from the canvas's corner, as y * 65536 + x; -1 when
// the point lies outside the picture.
EMSCRIPTEN_KEEPALIVE int webPicturePoint(int x, int y) {
    int px, py;
    return pagePoint(backend.picture, x, y, px, py) ? py * 65536 + px : -1;
}

// The key queue as bytes (copyKeyQueue), for a page that starts a program in step with this one:
// 1 or 0 for keyPosted, then each key string queued, oldest first, as its length and its bytes, in
// a buffer at webKeyQueueBytes() that the next call overwrites. Returns their number.
EMSCRIPTEN_KEEPALIVE int webKeyQueue() {
    const KeyQueueCopy copy = copyKeyQueue();
    backend.keyQueueBytes.assign(1, copy.posted);
    for (const std::string& key : copy.keys) {
        backend.keyQueueBytes.push_back(static_cast<unsigned char>(key.size()));
        backend.keyQueueBytes.insert(backend.keyQueueBytes.end(), key.begin(), key.end());
    }
    return static_cast<int>(backend.keyQueueBytes.size());
}
EMSCRIPTEN_KEEPALIVE unsigned char* webKeyQueueBytes() { return backend.keyQueueBytes.data(); }

// Room for `size` bytes of such a key queue, at the address returned: the page writes them there,
// then webReplaceKeyQueue makes the key queue anew as they say.
EMSCRIPTEN_KEEPALIVE unsigned char* webKeyQueueRoom(int size) {
    backend.keyQueueBytes.assign(static_cast<std::size_t>(std::max(size, 1)), 0);
    return backend.keyQueueBytes.data();
}
EMSCRIPTEN_KEEPALIVE void webReplaceKeyQueue() {
    const std::vector<unsigned char>& bytes = backend.keyQueueBytes;
    KeyQueueCopy copy{{}, bytes[0] != 0};
    for (std::size_t at = 1; at < bytes.size() && at + 1 + bytes[at] <= bytes.size(); at += 1 + bytes[at])
        copy.keys.push_back(std::string(reinterpret_cast<const char*>(&bytes[at + 1]), bytes[at]));
    replaceKeyQueue(copy);
}

// The page got or lost the keyboard's focus (or a press on the picture brought the user back).
EMSCRIPTEN_KEEPALIVE void webActivated(int active) {
    windowActivated(active != 0);
    backend.held = 0;
}

}  // extern "C"

// Starts the program and returns; the page runs it from then on (webResume), and afresh after each
// end when the user asks (webRestart). A browser tab is closed by its user.
int runInWindow(const WindowSetup& setup, Resumable<> (*program)()) {
    webListen(setup.title, setup.pictureName, SCREEN_WIDTH, SCREEN_HEIGHT, keyName, sizeof keyName);
    makeProgram = program;
    start();
    return 0;
}
