// The SDL2 window under the facility. SDL owns the window on the process's main thread; the
// program runs on a thread of its own. This file translates SDL's events into the facility's event
// side and copies the visible page to the window when it has changed, at most every 10 ms. The main
// thread sleeps until something happens: an event, a new picture, or the end of the program.

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "screen/events.h"
#include "screen/key_strings.h"
#include "screen/run.h"
#include "screen/screen.h"
#include "screen/viewport.h"
#include "screen/window.h"

namespace {

constexpr int REFRESH_MS = 10;

// SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C) are blocked in every thread and taken by a
// thread of their own (watchEndSignals), which asks the program to end. SDL's handlers would turn
// them into a close request, which waits while the program is paused; a signal must end it in every
// state. Called before any other thread exists, so that all inherit the mask.
sigset_t blockEndSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, number);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

struct Backend {
    SDL_Window* window = nullptr;
    SDL_Surface* page = nullptr;      // wraps `scaled`, the window's copy of the visible page when it is scaled
    bool fullScreen = false;
    Uint32 wakeEvent = 0;             // pushed by the program thread: a new picture, or the program ended
    std::atomic<bool> wakePending{false};  // a wake-up for a new picture is on its way
    // On X11 the main thread sleeps in poll() on the display's connection and on a pipe that the
    // program thread wakes it with (a byte a wake-up): SDL's own wake-up, an event pushed, sends a
    // message through the display server each time, which costs about as much as drawing a frame.
    // Elsewhere (displayFd -1) the main thread sleeps in SDL and is woken with wakeEvent.
    int displayFd = -1;
    int wakePipe[2] = {-1, -1};       // read end, write end; both non-blocking
    std::atomic<bool> programEnded{false};
    int exitStatus = 0;
    int buttons = 0;                  // held buttons as the facility counts them: 1 left, 2 right, 4 middle
    std::vector<Rgb32> scaled = std::vector<Rgb32>(SCREEN_WIDTH * SCREEN_HEIGHT);
    ShownPicture shown;               // what the facility knows of the copy the window shows
    const Rgb32* shownIn = nullptr;   // where that copy is: the window surface's pixels, or `scaled`
    bool mustRefresh = true;          // the visible page may have changed, or the window must be drawn again
    bool mustPresent = true;          // the window surface needs drawing again (new or exposed)
    Uint32 lastRefresh = 0;           // SDL_GetTicks() of the last refresh
};

Backend* theBackend = nullptr;  // for the facility's hook, which has no argument

// Wakes the main thread from the program's thread.
void wakeMainThread(Backend& b) {
    if (b.displayFd >= 0) {
        const char wake = 1;
        if (write(b.wakePipe[1], &wake, 1) < 0) return;  // full: the main thread has wake-ups to read already
    } else {
        SDL_Event wake{};
        wake.type = b.wakeEvent;
        SDL_PushEvent(&wake);
    }
}

// The facility's hook for a new picture, on the program's thread: wakes the main thread, with one
// wake-up on its way at a time however often the program draws.
void wakeForNewPicture() {
    if (!theBackend->wakePending.exchange(true)) wakeMainThread(*theBackend);
}

// The main thread, woken by the program thread: a new picture may wait (or the program ended).
void wokenForPicture(Backend& b) {
    b.wakePending = false;
    b.mustRefresh = true;
}

// Opens the pipe the main thread sleeps on beside the display's connection, where that is X11's.
void useWakePipe(Backend& b) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(b.window, &info) || info.subsystem != SDL_SYSWM_X11 || pipe(b.wakePipe) != 0) return;
    for (const int end : b.wakePipe) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    b.displayFd = ConnectionNumber(info.info.x11.display);
}

// The key without a character that an SDL key code stands for, if the facility reports it. Keys
// that type a character arrive as text input instead.
std::optional<NamedKey> namedKeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return NamedKey::Enter;
        case SDLK_ESCAPE: return NamedKey::Escape;
        case SDLK_BACKSPACE: return NamedKey::Backspace;
        case SDLK_TAB: return NamedKey::Tab;
        case SDLK_UP: return NamedKey::Up;
        case SDLK_DOWN: return NamedKey::Down;
        case SDLK_LEFT: return NamedKey::Left;
        case SDLK_RIGHT: return NamedKey::Right;
        case SDLK_HOME: return NamedKey::Home;
        case SDLK_END: return NamedKey::End;
        case SDLK_PAGEUP: return NamedKey::PageUp;
        case SDLK_PAGEDOWN: return NamedKey::PageDown;
        case SDLK_INSERT: return NamedKey::Insert;
        case SDLK_DELETE: return NamedKey::Delete;
        case SDLK_F11: return NamedKey::F11;
        case SDLK_F12: return NamedKey::F12;
        default:
            if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (key - SDLK_F1));
            return std::nullopt;
    }
}

int facilityButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// Reports the pointer at window point (x, y) as the page pixel under it, or as outside the page
// when it is on the black border of the full screen.
void reportPointer(Backend& b, int x, int y) {
    int width, height, px, py;
    SDL_GetWindowSize(b.window, &width, &height);
    if (pagePoint(fitPage(width, height), x, y, px, py))
        pointerMoved(px, py);
    else
        pointerLeft();
}

void toggleFullScreen(Backend& b) {
    b.fullScreen = !b.fullScreen;
    if (b.fullScreen) {
        SDL_SetWindowFullscreen(b.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(b.window, 0);
        SDL_SetWindowSize(b.window, SCREEN_WIDTH, SCREEN_HEIGHT);
        SDL_SetWindowPosition(b.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    b.mustPresent = true;
}

bool isFullScreenKey(const SDL_KeyboardEvent& key) {
    return !key.repeat && (key.keysym.sym == SDLK_F11 || (key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT)));
}

void handleWindowEvent(Backend& b, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: queueKey(CLOSE_KEY); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            b.buttons = 0;
            windowActivated(e.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case SDL_WINDOWEVENT_ENTER: {
            int x, y;
            SDL_GetMouseState(&x, &y);
            reportPointer(b, x, y);
            break;
        }
        case SDL_WINDOWEVENT_LEAVE: pointerLeft(); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
            b.mustPresent = true;
            b.mustRefresh = true;
            break;
        default: break;
    }
}

void handleEvent(Backend& b, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: queueKey(CLOSE_KEY); break;  // the system's close command (the window's own comes below)
        case SDL_WINDOWEVENT: handleWindowEvent(b, e.window); break;
        case SDL_TEXTINPUT:
            for (const std::string& key : keyStringsOfText(e.text.text)) queueKey(key);
            break;
        case SDL_KEYDOWN:
            if (isFullScreenKey(e.key)) toggleFullScreen(b);  // the key is still reported
            if (const auto key = namedKeyOf(e.key.keysym.sym)) queueKey(keyStringOf(*key));
            break;
        case SDL_MOUSEMOTION: reportPointer(b, e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = facilityButton(e.button.button);
            b.buttons = e.type == SDL_MOUSEBUTTONDOWN ? (b.buttons | button) : (b.buttons & ~button);
            buttonsHeld(b.buttons);
            break;
        }
        case SDL_MOUSEWHEEL: {
            const int away = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (away != 0) wheelTurned(away > 0 ? 1 : -1);
            break;
        }
        default:
            if (e.type == b.wakeEvent) wokenForPicture(b);
            break;
    }
}

// Handles every event there is, until SDL finds no more: handling one (full screen) can make SDL
// read further events from the display, which a poll of the display's connection would not see.
void takeEvents(Backend& b) {
    SDL_Event e;
    for (bool handled = true; handled;) {
        handled = false;
        SDL_PumpEvents();
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
            handleEvent(b, e);
            handled = true;
        }
    }
}

// Sleeps until an event or a wake-up comes, or `timeoutMs` has passed (-1: no limit). Called right
// after takeEvents.
void sleepUntilWoken(Backend& b, int timeoutMs) {
    if (b.displayFd < 0) {
        SDL_WaitEventTimeout(nullptr, timeoutMs);  // leaves the event in the queue
        return;
    }
    pollfd sources[] = {{b.displayFd, POLLIN, 0}, {b.wakePipe[0], POLLIN, 0}};
    poll(sources, 2, timeoutMs);
    char wakes[16];
    if (read(b.wakePipe[0], wakes, sizeof wakes) > 0) wokenForPicture(b);
}

// Copies what changed of the visible page to the window, or shows it again whole if the window
// asks. In the 640 x 480 window whose pixels have the page's layout it goes straight into the
// window's surface, and only the band of rows that changed is sent to the display; otherwise it is
// scaled by whole numbers with nearest pixels (each page pixel a sharp square), centred on black.
void refresh(Backend& b) {
    b.mustRefresh = false;
    b.lastRefresh = SDL_GetTicks();
    SDL_Surface* surface = SDL_GetWindowSurface(b.window);
    if (!surface) return;
    const bool pageLayout = surface->w == SCREEN_WIDTH && surface->h == SCREEN_HEIGHT &&
                            surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch == SCREEN_WIDTH * 4;
    Rgb32* copy = pageLayout ? static_cast<Rgb32*>(surface->pixels) : b.scaled.data();
    if (b.mustPresent || copy != b.shownIn) b.shown.whole = true;  // a new, exposed or other copy gets the whole page
    b.shownIn = copy;
    const RowBand band = updateShownPicture(b.shown, copy);
    if (band.empty()) return;
    if (pageLayout) {
        const SDL_Rect rows{0, band.first, SCREEN_WIDTH, band.last - band.first + 1};
        SDL_UpdateWindowSurfaceRects(b.window, &rows, 1);
    } else {
        const Viewport v = fitPage(surface->w, surface->h);
        SDL_Rect target{v.x, v.y, v.width, v.height};
        if (v.width != surface->w || v.height != surface->h) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_BlitScaled(b.page, nullptr, surface, &target);
        SDL_UpdateWindowSurface(b.window);
    }
    b.mustPresent = false;
}

}  // namespace

int runInWindow(const WindowSetup& setup, Resumable<> (*program)()) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // the close button is a key, not the end
    // The window system's own framebuffer: an accelerated one would make SDL re-create the window
    // (losing the pointer's enter and leave events) and costs more than a 640 x 480 copy.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const sigset_t endSignals = blockEndSignals();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    // Without a display SDL falls back to drivers that draw nowhere: the program would run unseen.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
        std::fprintf(stderr, "cannot open the window: no display (set DISPLAY or WAYLAND_DISPLAY)\n");
        SDL_Quit();
        return 1;
    }
    Backend b;
    b.window = SDL_CreateWindow(setup.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                SCREEN_WIDTH, SCREEN_HEIGHT, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    // RGB888 is 0x00RRGGBB with the top byte ignored: the alpha byte of a page is never shown.
    b.page = SDL_CreateRGBSurfaceWithFormatFrom(b.scaled.data(), SCREEN_WIDTH, SCREEN_HEIGHT, 32, SCREEN_WIDTH * 4,
                                                SDL_PIXELFORMAT_RGB888);
    b.wakeEvent = SDL_RegisterEvents(1);
    if (!b.window || !b.page || b.wakeEvent == static_cast<Uint32>(-1)) {
        std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    if (const WindowIcon* icon = setup.icon) {
        if (SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon->pixels), icon->width,
                                                                      icon->height, 32, icon->width * 4,
                                                                      SDL_PIXELFORMAT_ARGB8888)) {
            SDL_SetWindowIcon(b.window, picture);
            SDL_FreeSurface(picture);
        }
    }
    SDL_StartTextInput();
    useWakePipe(b);
    theBackend = &b;
    setVisibleChangeHook(wakeForNewPicture);

    // Takes the first end signal; once the program has ended, the signal sent to it here only ends it.
    std::thread signalWatch([&b, endSignals] {
        int number;
        if (sigwait(&endSignals, &number) == 0 && !b.programEnded) requestEnd();
    });

    std::thread programThread([&b, program] {
#ifdef __linux__
        prctl(PR_SET_TIMERSLACK, 1);  // 1 ns: the frame delay can be 1 ms, so sleep no longer than asked
#endif
        b.exitStatus = runToEnd(program()).value_or(0);
        b.programEnded = true;
        wakeMainThread(b);
    });

    // Takes every event there is, then sleeps until the next one or a wake-up; a wanted refresh
    // waits only for the rest of its 10 ms.
    for (;;) {
        takeEvents(b);
        if (b.programEnded) break;
        const int untilRefresh = static_cast<int>(b.lastRefresh + REFRESH_MS - SDL_GetTicks());
        sleepUntilWoken(b, b.mustRefresh ? std::clamp(untilRefresh, 0, REFRESH_MS) : -1);
        if (b.mustRefresh && static_cast<int>(SDL_GetTicks() - b.lastRefresh) >= REFRESH_MS) refresh(b);
    }
    programThread.join();
    pthread_kill(signalWatch.native_handle(), SIGHUP);
    signalWatch.join();
    setVisibleChangeHook(nullptr);
    theBackend = nullptr;
    for (const int end : b.wakePipe)
        if (end >= 0) close(end);
    SDL_FreeSurface(b.page);
    SDL_DestroyWindow(b.window);
    SDL_Quit();
    return b.exitStatus;
}
