// The key queue, the mouse state and waiting: the program's side and the event side.

#include "screen/events.h"
#include "screen/state.h"

namespace {

constexpr std::size_t KEY_QUEUE_LENGTH = 15;
constexpr int QUIET_POLL_WAIT_MS = 50;

// Ends the program's thread once the system has asked it to end, and leaves what the program is
// doing once the window has asked it to (requestInterrupt); the caller holds the lock.
void leaveIfRequested(ScreenState& s) {
    if (s.endRequested) throw ProgramEnded{0};
    if (s.interruptRequested) {
        s.interruptRequested = false;
        throw ProgramInterrupted{};
    }
}

// A poll that follows a poll of the same kind with nothing reported and no wait since first waits
// for the next report, at most QUIET_POLL_WAIT_MS, so that a program polling in a loop (the pause)
// leaves the processor idle; a report ends the wait at once. Then, under the lock, marks the
// reports the poll has seen.
std::unique_lock<std::mutex> lockForPoll(ScreenState& s, std::uint64_t ScreenState::*mark) {
    std::unique_lock lock(s.lock);
    leaveIfRequested(s);
    if (s.*mark == s.reports) {
        Host& host = *s.host;
        const std::uint64_t seen = s.reports;  // a report made while the lock is let go ends the wait
        lock.unlock();
        host.awaitInput(QUIET_POLL_WAIT_MS, seen);
        lock.lock();
        leaveIfRequested(s);
    }
    s.*mark = s.reports;
    return lock;
}

// Called with the lock held by every report of the event side.
void noteReport(ScreenState& s) {
    ++s.reports;
    s.wake.notify_all();
}

}  // namespace

std::string pollKey() {
    ScreenState& s = screenState();
    const auto lock = lockForPoll(s, &ScreenState::keyPollMark);
    s.keyPosted = false;
    if (s.keyQueue.empty()) return {};
    std::string key = std::move(s.keyQueue.front());
    s.keyQueue.pop_front();
    return key;
}

MouseState pollMouse() {
    ScreenState& s = screenState();
    const auto lock = lockForPoll(s, &ScreenState::mousePollMark);
    const int tapped = s.tappedButtons;
    s.tappedButtons = 0;
    if (s.pointerInside && s.windowActive) return {s.pointerX, s.pointerY, s.wheel, s.buttons | tapped};
    return {};
}

// Waits of 100 ms or more check every 50 ms whether a key has been posted since the last poll or
// check, and end early if so; shorter waits are never cut short. The lock is never held while waiting.
void sleepMs(std::int32_t ms) {
    ScreenState& s = screenState();
    Host* host;
    {
        Lock lock(s.lock);
        leaveIfRequested(s);
        s.keyPollMark = s.mousePollMark = NO_POLL_MARK;  // the next poll of each kind does not wait
        host = s.host;
    }
    std::int32_t left = ms;
    if (left >= 100) {
        for (; left > 50; left -= 50) {
            {
                Lock lock(s.lock);
                leaveIfRequested(s);
                if (s.keyPosted) {
                    s.keyPosted = false;
                    return;
                }
            }
            host->waitMs(50);
        }
    }
    if (left > 0) host->waitMs(left);
    Lock lock(s.lock);
    leaveIfRequested(s);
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

void requestInterrupt() {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.interruptRequested = true;
}

void requestEnd() {
    ScreenState& s = screenState();
    Lock lock(s.lock);
    s.endRequested = true;
    s.wake.notify_all();
}
