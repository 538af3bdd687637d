#pragma once

// The event side of the facility: what a window backend (or a test acting as one) reports.
// Every call takes the facility's lock; any thread may call them.

#include <cstdint>
#include <deque>
#include <string>

#include "screen/row_marks.h"
#include "screen/screen.h"

// A key string enters the queue (at most 15 wait; the oldest is dropped) and keyPosted is set.
void queueKey(const std::string& keyString);
// The keys queued and not yet polled, oldest first, and whether keyPosted is set: a window that
// starts a program in step with another gives it the other's (replaceKeyQueue), so that both take
// the same keys in the same frames.
struct KeyQueueCopy {
    std::deque<std::string> keys;
    bool posted = false;
};
KeyQueueCopy copyKeyQueue();
void replaceKeyQueue(const KeyQueueCopy& copy);
// The pointer is over the client area at (x, y).
void pointerMoved(int x, int y);
// The pointer has left the client area.
void pointerLeft();
// The buttons held now: the sum of 1 (left), 2 (right) and 4 (middle).
void buttonsHeld(int buttons);
// A finger or a pen touched down: `buttons` are held now, as with buttonsHeld, and the next mouse
// poll sees them held even if they are let go before it. A tap is shorter than a mouse click and
// often shorter than a frame; this way it counts as a click held for one frame.
void buttonsTapped(int buttons);
// The wheel turned `steps` events away from the user (negative: towards the user).
void wheelTurned(int steps);
// The window became active or inactive; either way the held buttons are dropped.
void windowActivated(bool active);
// The system asks the program to end (a signal, not the window's close request): the program ends
// with status 0 where it next waits, a wait in progress at once (resumeProgram in screen/run.h).
void requestEnd();

// Installs `hook` (or none, with nullptr), called whenever what the window shows may have changed:
// after drawing on the visible page, a copy that changes it, or a change of the visible page. It is
// called on the program's thread with the facility's lock held, so it must do no more than wake
// the window's thread, which then calls copyVisiblePageIfChanged.
void setVisibleChangeHook(void (*hook)());

// Copies the visible page into `out` (640 x 480 pixels) if it may have changed since `shownVersion`,
// and updates `shownVersion`. Returns whether it copied. Never shows a half-done operation.
bool copyVisiblePageIfChanged(std::uint64_t& shownVersion, Rgb32* out);

// A window's own copy of the visible page, as far as the facility knows it: the marks of the rows it
// holds. A new one knows nothing; so does one whose `whole` the window sets again because its copy
// was lost or replaced (a new window surface).
struct ShownPicture {
    bool whole = true;           // the next update copies the whole page
    std::uint64_t version = 0;   // the visible page's version at the last update
    RowMark rows[SCREEN_HEIGHT];
};

// Rows first..last; empty when last < first.
struct RowBand {
    int first = 0;
    int last = -1;
    bool empty() const { return last < first; }
};

// Brings `out` (640 x 480 pixels, the copy `shown` describes) up to date with the visible page,
// looking only at the blocks of rows that may have changed since the last update and writing only
// those that did. Returns the band of rows in which pixels of `out` changed: the whole page after
// `whole` was set, none when nothing changed. Never shows a half-done operation.
RowBand updateShownPicture(ShownPicture& shown, Rgb32* out);

// A copy of a page, for tests and tools; an empty vector for a page number out of range.
std::vector<Rgb32> pageSnapshot(int page);
