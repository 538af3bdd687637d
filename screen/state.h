#pragma once

// The facility's record of a program, shared by the program's thread and the event side, and the
// helpers every drawing operation uses. Internal to the screen library.

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "screen/host.h"
#include "screen/row_marks.h"
#include "screen/run.h"
#include "screen/screen.h"

// The value of a poll mark when there has been a wait since the last poll of that kind.
constexpr std::uint64_t NO_POLL_MARK = ~std::uint64_t{0};

// One program's facility: its context (screen/context.h).
struct ScreenState {
    ScreenState();

    std::mutex lock;                    // guards everything below
    std::condition_variable wake;       // notified on every event-side report and on requestEnd

    // Zero at first, as the equal marks say; rows start on cache lines, as the blocks of row_marks.h.
    alignas(64) Rgb32 pages[PAGE_COUNT][SCREEN_HEIGHT][SCREEN_WIDTH] = {};
    RowMark marks[PAGE_COUNT][SCREEN_HEIGHT];  // what is known of each row's content (pixelsWritten)
    std::uint64_t nextVersion = 1;     // the next new row version; never reset, so no version is given twice
    std::uint64_t pageChanges = 0;     // see pageChanges(): bumped by every write and every copy that changes a row
    int workPage = 0;
    int visiblePage = 0;
    std::uint64_t visibleVersion = 0;  // bumped whenever what the window shows may have changed
    void (*visibleChanged)() = nullptr;  // the window backend's wake-up (setVisibleChangeHook)

    int textRow = 1;
    int textColumn = 1;
    Rgb32 textForeground = 0xFFFFFFFF;
    Rgb32 textBackground = 0xFF000000;

    std::deque<std::string> keyQueue;
    bool keyPosted = false;

    int pointerX = -1;
    int pointerY = -1;
    bool pointerInside = false;
    bool windowActive = false;
    int buttons = 0;
    int tappedButtons = 0;  // tapped since the last mouse poll (buttonsTapped), seen by the next one
    int wheel = 0;

    std::uint64_t reports = 0;                    // counts the event side's reports
    std::uint64_t keyPollMark = NO_POLL_MARK;     // `reports` at the last pollKey, unless a wait came after
    std::uint64_t mousePollMark = NO_POLL_MARK;   // the same for pollMouse
    bool endRequested = false;                    // the system asked the program to end (requestEnd)

    Host* host;  // the real-time host at first

    // The program's run (screen/run.h), touched by the program's thread only, without the lock.
    Resumable<> program;               // empty before it starts and once it has ended
    coro::coroutine_handle<> resumeAt;  // where it goes on: its start, or the wait it stands in
    ProgramStep step;                  // what it stands at: the wait, or its end (endProgram)
};

// The program stands still at `at`, waiting as `step` says; the caller holds no lock.
void standAt(ScreenState& s, coro::coroutine_handle<> at, const ProgramStep& step);

// The current context.
ScreenState& screenState();

// Empties the key queue and drops the held buttons and the wheel count; the caller holds the lock.
void clearKeysAndButtons(ScreenState& s);

using Lock = std::lock_guard<std::mutex>;

// The work page's rows; the caller holds the lock.
inline Rgb32 (*workRows(ScreenState& s))[SCREEN_WIDTH] { return s.pages[s.workPage]; }

// Called, with the lock held, whenever what the window shows may have changed.
inline void visiblePageChanged(ScreenState& s) {
    ++s.visibleVersion;
    if (s.visibleChanged) s.visibleChanged();
}

// Called, with the lock held, by every operation that writes pixels of a page, before it lets the
// lock go: every pixel it wrote lies in rows top..bottom and columns left..right, which lie on the
// page (top <= bottom, left <= right). Copies and the window's updates skip what no write was noted
// for, so a write not noted here could leave a copy with stale pixels. A rectangle larger than the
// pixels written costs time, never correctness.
inline void pixelsWritten(ScreenState& s, int page, int top, int bottom, int left, int right) {
    const std::uint64_t version = s.nextVersion++;
    ++s.pageChanges;
    const std::uint64_t blocks = blocksOf(left, right);
    for (int y = top; y <= bottom; ++y) markWritten(s.marks[page][y], version, blocks);
    if (page == s.visiblePage) visiblePageChanged(s);
}

// The same for a whole page written anew.
inline void pageWritten(ScreenState& s, int page) { pixelsWritten(s, page, 0, SCREEN_HEIGHT - 1, 0, SCREEN_WIDTH - 1); }

// Coordinates further out than this are clamped to it: still off the screen, and small enough for
// 64-bit (and, in circles, 128-bit) arithmetic that never overflows.
constexpr std::int64_t FAR_OFF = std::int64_t{1} << 28;

// Rounds a coordinate to a pixel, halves away from zero. Infinities and huge values become FAR_OFF
// on their side; callers reject NaN before rounding.
inline std::int64_t roundCoordinate(float v) {
    if (v >= static_cast<float>(FAR_OFF)) return FAR_OFF;
    if (v <= -static_cast<float>(FAR_OFF)) return -FAR_OFF;
    const double d = v;
    return static_cast<std::int64_t>(d > 0 ? d + 0.5 : d - 0.5);
}

inline bool anyNaN(std::initializer_list<float> values) {
    for (float v : values)
        if (std::isnan(v)) return true;
    return false;
}

inline bool onScreen(std::int64_t x, std::int64_t y) {
    return x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT;
}

inline bool validPage(std::int32_t page) { return page >= 0 && page < PAGE_COUNT; }
