#include "screen/state.h"

#include "screen/context.h"

namespace {

// Waits on the facility's condition variable, so that a wait ends as soon as the system asks the
// program to end, and a wait for input as soon as anything is reported.
class RealTimeHost final : public Host {
public:
    void waitMs(int ms) override {
        ScreenState& s = screenState();
        std::unique_lock lock(s.lock);
        s.wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s.endRequested; });
    }
    void awaitInput(int ms, std::uint64_t reportsSeen) override {
        ScreenState& s = screenState();
        std::unique_lock lock(s.lock);
        s.wake.wait_for(lock, std::chrono::milliseconds(ms),
                        [&] { return s.endRequested || s.reports != reportsSeen; });
    }
};

RealTimeHost realTimeHost;

// Never destroyed: when the process ends while the program's thread still waits on the state (the
// display went away, and Xlib ends the process from the window's thread), the state is still there.
ScreenState& firstContext() {
    static ScreenState* const state = new ScreenState;
    return *state;
}

ScreenState* current = nullptr;  // nullptr: the first context

}  // namespace

ScreenState::ScreenState() : host(&realTimeHost) {}

ScreenState& screenState() { return current ? *current : firstContext(); }

ScreenContext* createScreenContext() { return new ScreenState; }

void destroyScreenContext(ScreenContext* context) {
    if (context == current) current = nullptr;
    delete context;
}

void setCurrentScreenContext(ScreenContext* context) { current = context; }

ScreenContext* currentScreenContext() { return &screenState(); }

void clearKeysAndButtons(ScreenState& s) {
    s.keyQueue.clear();
    s.keyPosted = false;
    s.buttons = 0;
    s.tappedButtons = 0;
    s.wheel = 0;
}

void setHost(Host& host) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.host = &host;
}

void useRealTimeHost() { setHost(realTimeHost); }

void resetScreenState() {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    clearKeysAndButtons(s);
    s.pointerX = s.pointerY = -1;
    s.pointerInside = false;
    s.windowActive = false;
    s.keyPollMark = s.mousePollMark = NO_POLL_MARK;
    s.endRequested = false;
    s.host = &realTimeHost;
    s.program = {};
    s.resumeAt = {};
}
