#pragma once

// The window backend: a window that shows the facility's visible page and feeds its event side; on
// the desktop an SDL2 window (sdl_window.cpp, the one file that sees SDL), in the browser a canvas
// on a page (web/web_window.cpp).

#include <cstdint>

#include "screen/resumable.h"

// A picture for the window's icon: width x height pixels 0xAARRGGBB, row by row.
struct WindowIcon {
    int width, height;
    const std::uint32_t* pixels;
};

// What the program tells its window of itself.
struct WindowSetup {
    const char* title;                  // the window's title (the page's, in the browser)
    const char* pictureName = "";       // the picture's name for screen readers, where a window gives one (the page)
    const WindowIcon* icon = nullptr;   // the window's icon, where a window shows one (the desktop)
};

// Opens the 640 x 480 window as `setup` says and runs the program that `program` makes on a thread
// of its own (runToEnd in screen/run.h) while the calling thread, which must be the process's main
// thread, keeps the window refreshed and collects its events. F11 and Alt+Enter switch between the window and full screen, where the page is shown
// at the largest whole scale that fits, centred on black. SIGTERM, SIGINT and SIGHUP end the
// program in every state, as endProgram(0) would (requestEnd). Returns the status the program
// passed to endProgram (0 if it simply returned), once the window is closed; returns 1 at once if
// no window could be opened. In the browser the program runs on the page's one thread instead, resumed
// by the browser's timers and events, and again after each end when the user asks; the call
// returns at once there, and the page runs on.
int runInWindow(const WindowSetup& setup, Resumable<> (*program)());

// The browser's window only. A page may show further pictures beside the first (runInWindow's),
// each running a program of its own in a context of its own (screen/context.h). All run in
// step: the page resumes every picture's program, the first first, whenever the first's wait
// ends, so pictures whose programs take the same inputs show the same frames at the same time.
// addPicture starts `program` on a new picture and runs it to its first wait; it returns the
// picture's number, by which the page and its scripts name it (the first is 0): the window alone
// chooses it. removePicture destroys a further picture's program wherever it stands and returns
// true; for any other number (0, the first's, among them) it does nothing and returns false.
// usePicture makes a picture's context current, for a call from the page that works on its
// facility (which then makes current again the context that was, screen/context.h); between the
// page's calls the first's is current.
int addPicture(Resumable<> program);
bool removePicture(int picture);
void usePicture(int picture);
