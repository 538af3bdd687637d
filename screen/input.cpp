// The key queue, the mouse state and waiting: the program's side and the event side.

#include <utility>

#include "screen/events.h"
#include "screen/state.h"

namespace {

constexpr std::size_t KEY_QUEUE_LENGTH = 15;
constexpr int QUIET_POLL_WAIT_MS = 50;

// Awaited first by a poll: one that follows a poll of the same kind with nothing reported and no
// wait since waits for the next report, at most QUIET_POLL_WAIT_MS, so that a program polling in a
// loop (the pause) leaves the processor idle; a report ends the wait at once.
struct QuietPoll {
    ScreenState& s;
    std::uint64_t ScreenState::*mark;
    std::uint64_t seen = 0;
    bool await_ready() {
        Lock lock(s.lock);
        seen = s.reports;
        return s.*mark != seen;
    }
    void await_suspend(coro::coroutine_handle<> poll) {
        standAt(s, poll, {.waitMs = QUIET_POLL_WAIT_MS, .forInput = true, .reportsSeen = seen});
    }
    void await_resume() const noexcept {}
};

// Lets `ms` milliseconds pass.
struct Wait {
    ScreenState& s;
    std::int32_t ms;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> wait) { standAt(s, wait, {.waitMs = ms}); }
    void await_resume() const noexcept {}
};

// Called with the lock held by every report of the event side.
void noteReport(ScreenState& s) {
    ++s.reports;
    s.wake.notify_all();
}

}  // namespace

// Each poll marks, under the lock it reads with, the reports it has seen.
Resumable<std::string> pollKey() {
    ScreenState& s = screenState();
    co_await QuietPoll{s, &ScreenState::keyPollMark};
    Lock lock(s.lock);
    s.keyPollMark = s.reports;
    s.keyPosted = false;
    if (s.keyQueue.empty()) co_return std::string();
    std::string key = std::move(s.keyQueue.front());
    s.keyQueue.pop_front();
    co_return key;
}

Resumable<MouseState> pollMouse() {
    ScreenState& s = screenState();
    co_await QuietPoll{s, &ScreenState::mousePollMark};
    Lock lock(s.lock);
    s.mousePollMark = s.reports;
    const int tapped = s.tappedButtons;
    s.tappedButtons = 0;
    if (s.pointerInside && s.windowActive) co_return MouseState{s.pointerX, s.pointerY, s.wheel, s.buttons | tapped};
    co_return MouseState{};
}

namespace {

// Whether a key has been posted since the last poll or check; the check clears it.
bool takeKeyPosted(ScreenState& s) {
    Lock lock(s.lock);
    return std::exchange(s.keyPosted, false);
}

}  // namespace

// Waits of 100 ms or more check every 50 ms whether a key has been posted since the last poll or
// check, and end early if so; shorter waits are never cut short.
Resumable<> sleepMs(std::int32_t ms) {
    ScreenState& s = screenState();
    {
        Lock lock(s.lock);
        s.keyPollMark = s.mousePollMark = NO_POLL_MARK;  // the next poll of each kind does not wait
    }
    std::int32_t left = ms;
    if (left >= 100) {
        for (; left > 50; left -= 50) {
            if (takeKeyPosted(s)) co_return;
            co_await Wait{s, 50};
        }
    }
    if (left > 0) co_await Wait{s, left};
}

void queueKey(const std::string& keyString) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    if (s.keyQueue.size() == KEY_QUEUE_LENGTH) s.keyQueue.pop_front();
    s.keyQueue.push_back(keyString);
    s.keyPosted = true;
    noteReport(s);
}

KeyQueueCopy copyKeyQueue() {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    return {s.keyQueue, s.keyPosted};
}

void replaceKeyQueue(const KeyQueueCopy& copy) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.keyQueue = copy.keys;
    while (s.keyQueue.size() > KEY_QUEUE_LENGTH) s.keyQueue.pop_front();
    s.keyPosted = copy.posted;
    noteReport(s);
}

void pointerMoved(int x, int y) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.pointerX = x;
    s.pointerY = y;
    s.pointerInside = true;
    noteReport(s);
}

void pointerLeft() {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.pointerInside = false;
    noteReport(s);
}

void buttonsHeld(int buttons) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.buttons = buttons;
    noteReport(s);
}

void buttonsTapped(int buttons) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.buttons = buttons;
    s.tappedButtons = buttons;
    noteReport(s);
}

void wheelTurned(int steps) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.wheel += steps;
    noteReport(s);
}

void windowActivated(bool active) {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.windowActive = active;
    s.buttons = 0;
    s.tappedButtons = 0;
    noteReport(s);
}

void requestEnd() {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.endRequested = true;
    s.wake.notify_all();
}
