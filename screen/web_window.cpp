// The browser window under the facility, for a build with Emscripten: the visible page is drawn
// into a <canvas>, DOM events feed the facility's event side, and the program runs on the page's
// one thread. Its waits and repeated polls suspend it (Asyncify) and give the browser its turn, so
// the program keeps its own loop. Nothing outside this file sees the browser.

#include <emscripten.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen/events.h"
#include "screen/host.h"
#include "screen/key_strings.h"
#include "screen/screen.h"
#include "screen/viewport.h"
#include "screen/window.h"

namespace {

// Waits until `ms` milliseconds have passed, or until an input event arrives when `forInput` is set.
// Browsers hold nested timers to at least 4 ms, so the last few milliseconds are waited out with
// message round trips (a few hundredths of a millisecond each): a frame delay of 1 ms stays 1 ms.
// Module.webStats counts the waits and keeps the last one's length, for the benchmarks.
EM_ASYNC_JS(void, webWait, (int ms, int forInput), {
    const deadline = performance.now() + ms;
    Module.webStats.waits++;
    if (!forInput) Module.webStats.lastWaitMs = ms;
    await new Promise(resolve => {
        let done = false;
        const finish = () => {
            if (done) return;
            done = true;
            Module.webInputArrived = null;
            resolve();
        };
        if (forInput) Module.webInputArrived = finish;
        const step = () => {
            if (done) return;
            const left = deadline - performance.now();
            if (left <= 0) finish();
            else if (left >= 4) setTimeout(step, left);
            else Module.webYield(step);
        };
        step();
    });
});

// Asks for the next animation frame to show the visible page, once however often it changes.
EM_JS(void, webPictureChanged, (), {
    if (!Module.webFramePending) {
        Module.webFramePending = true;
        requestAnimationFrame(() => {
            Module.webFramePending = false;
            Module._webPresent();
        });
    }
});

// Puts 640 x 480 RGBA pixels on the canvas.
EM_JS(void, webShowPicture, (const void* rgba), {
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
    Module.webContext.putImageData(new ImageData(pixels, 640, 480), 0, 0);
    if (!Module.webStats.firstPictureMs) Module.webStats.firstPictureMs = performance.now();
});

// Places the canvas at (x, y) with the given size in CSS pixels.
EM_JS(void, webPlaceCanvas, (int x, int y, int width, int height), {
    const style = Module.webCanvas.style;
    style.left = x + "px";
    style.top = y + "px";
    style.width = width + "px";
    style.height = height + "px";
});

// Greys the last picture and offers a fresh start; returns when "Neu starten" has been clicked.
EM_ASYNC_JS(void, webShowEndedAndWaitForRestart, (), {
    Module.webCanvas.classList.add("ended");
    const ended = document.getElementById("ended");
    ended.hidden = false;
    await new Promise(resolve => {
        document.getElementById("restart").onclick = resolve;
    });
    ended.hidden = true;
    Module.webCanvas.classList.remove("ended");
    Module.webCanvas.focus();
});

// Connects the DOM's events to the exported functions below; a pressed key's name is handed over in
// `keyName` (`size` bytes). Called once.
EM_JS(void, webListen, (char* keyName, int size), {
    const canvas = document.getElementById("canvas");
    Module.webStats = {waits: 0, lastWaitMs: 0, firstPictureMs: 0};
    Module.webCanvas = canvas;
    Module.webContext = canvas.getContext("2d");
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    Module.webYield = step => {
        waiting.push(step);
        channel.port2.postMessage(0);
    };
    const inputArrived = () => {
        if (Module.webInputArrived) Module.webInputArrived();
    };

    const layout = () => Module._webLayout(window.innerWidth, window.innerHeight);
    window.addEventListener("resize", layout);
    document.addEventListener("fullscreenchange", layout);
    layout();
    const toggleFullScreen = () => {
        if (document.fullscreenElement) document.exitFullscreen();
        else document.documentElement.requestFullscreen().catch(() => {});
    };
    document.getElementById("fullscreen").addEventListener("click", toggleFullScreen);

    window.addEventListener("keydown", event => {
        if (event.key === "F11" || (event.key === "Enter" && event.altKey)) toggleFullScreen();
        // Browser shortcuts (Ctrl, Cmd, Alt with a key) stay the browser's; AltGr types characters.
        const typing = event.getModifierState("AltGraph");
        if (!typing && (event.ctrlKey || event.metaKey || (event.altKey && event.key !== "Enter"))) return;
        stringToUTF8(event.key, keyName, size);
        if (Module._webKeyDown(keyName)) event.preventDefault();
        inputArrived();
    });

    // Mouse, pen and touch alike: the pointer's position in the page and the buttons held. A finger
    // on the canvas is the left button held at that point.
    const pointer = event => {
        const held = event.pointerType === "touch" ? (event.type === "pointerup" || event.type === "pointercancel" ? 0 : 1)
                                                   : event.buttons;
        Module._webPointer(event.clientX, event.clientY, held);
        inputArrived();
    };
    for (const type of ["pointerdown", "pointermove", "pointerup", "pointercancel"])
        canvas.addEventListener(type, event => {
            pointer(event);
            if (type === "pointerdown") canvas.setPointerCapture(event.pointerId);
            event.preventDefault();
        });
    canvas.addEventListener("pointerleave", event => {
        if (event.pointerType !== "touch") Module._webPointerLeft();
        inputArrived();
    });
    canvas.addEventListener("contextmenu", event => event.preventDefault());
    window.addEventListener("focus", () => { Module._webActivated(1); inputArrived(); });
    window.addEventListener("blur", () => { Module._webActivated(0); inputArrived(); });
    canvas.focus();
});

// Tells the facility whether the page has the keyboard's focus now.
EM_JS(void, webReportFocus, (), {
    Module._webActivated(document.hasFocus() ? 1 : 0);
});

// The browser's names of the keys without a character that the facility reports.
const struct {
    const char* name;
    NamedKey key;
    bool browserKeepsIt;  // the browser acts on it too (help, reload, full screen, developer tools)
} NAMED_KEYS[] = {
    {"Enter", NamedKey::Enter, false},     {"Escape", NamedKey::Escape, false},  {"Backspace", NamedKey::Backspace, false},
    {"Tab", NamedKey::Tab, false},         {"ArrowUp", NamedKey::Up, false},     {"ArrowDown", NamedKey::Down, false},
    {"ArrowLeft", NamedKey::Left, false},  {"ArrowRight", NamedKey::Right, false}, {"Home", NamedKey::Home, false},
    {"End", NamedKey::End, false},         {"PageUp", NamedKey::PageUp, false},  {"PageDown", NamedKey::PageDown, false},
    {"Insert", NamedKey::Insert, false},   {"Delete", NamedKey::Delete, false},  {"F1", NamedKey::F1, true},
    {"F2", NamedKey::F2, true},            {"F3", NamedKey::F3, true},           {"F4", NamedKey::F4, true},
    {"F5", NamedKey::F5, true},            {"F6", NamedKey::F6, true},           {"F7", NamedKey::F7, true},
    {"F8", NamedKey::F8, true},            {"F9", NamedKey::F9, true},           {"F10", NamedKey::F10, true},
    {"F11", NamedKey::F11, false},         {"F12", NamedKey::F12, true},
};

// The program's waits give the browser its turn; a repeated poll with nothing new waits for the
// next input event, so the pause keeps the page responsive and the processor idle.
class BrowserHost final : public Host {
public:
    void waitMs(int ms) override { webWait(ms, 0); }
    void awaitInput(int ms, std::uint64_t) override { webWait(ms, 1); }
};

BrowserHost browserHost;

struct Backend {
    std::vector<Rgb32> shown = std::vector<Rgb32>(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::vector<std::uint32_t> rgba = std::vector<std::uint32_t>(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::uint64_t shownVersion = ~std::uint64_t{0};
    Viewport viewport{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    int held = 0;  // the buttons held, as last reported
};

Backend backend;
char keyName[64];  // the browser's name of the key being pressed, as UTF-8

}  // namespace

// Called by the DOM's events and the animation frame, also while the program is suspended; none of
// them waits.
extern "C" {

EMSCRIPTEN_KEEPALIVE void webPresent() {
    if (!copyVisiblePageIfChanged(backend.shownVersion, backend.shown.data())) return;
    for (std::size_t i = 0; i < backend.shown.size(); ++i) {
        const Rgb32 p = backend.shown[i];  // 0xAARRGGBB; the canvas wants the bytes R, G, B, A
        backend.rgba[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    webShowPicture(backend.rgba.data());
}

// The canvas at the largest whole scale that fits the browser window, centred.
EMSCRIPTEN_KEEPALIVE void webLayout(int width, int height) {
    backend.viewport = fitPage(width, height);
    webPlaceCanvas(backend.viewport.x, backend.viewport.y, backend.viewport.width, backend.viewport.height);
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

EMSCRIPTEN_KEEPALIVE void webPointer(int x, int y, int buttons) {
    int px, py;
    if (pagePoint(backend.viewport, x, y, px, py))
        pointerMoved(px, py);
    else
        pointerLeft();
    if (buttons != backend.held) buttonsHeld(backend.held = buttons & 7);
}

EMSCRIPTEN_KEEPALIVE void webPointerLeft() { pointerLeft(); }

EMSCRIPTEN_KEEPALIVE void webActivated(int active) {
    backend.held = 0;
    windowActivated(active != 0);
}

}  // extern "C"

// The program runs until it ends; the page then shows its last picture greyed with "Neu starten",
// which runs it afresh. Never returns: a browser tab is closed by its user.
int runInWindow(const char*, void (*program)(), const WindowIcon*) {
    webListen(keyName, sizeof keyName);
    for (;;) {
        resetScreenState();
        setHost(browserHost);
        setVisibleChangeHook(webPictureChanged);
        webReportFocus();
        try {
            program();
        } catch (const ProgramEnded&) {
        }
        webPresent();
        webShowEndedAndWaitForRestart();
    }
}
