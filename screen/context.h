#pragma once

// Several programs in one process (the browser page's pictures side by side): each has a facility
// of its own, a context: its pages, drawing state, key queue, mouse, wait and run. Every call of
// the facility, the program's and the event side's, works on the current context. A process that
// runs one program needs no more than the one it starts with.

struct ScreenState;
using ScreenContext = ScreenState;

// A new context, as resetScreenState leaves one; its pages are opened by its program (openScreen).
ScreenContext* createScreenContext();
// Destroys `context` (made by createScreenContext) with its program, wherever that stands; the
// process's first context becomes current if `context` was.
void destroyScreenContext(ScreenContext* context);
// Makes `context` current; nullptr makes the process's first one current.
void setCurrentScreenContext(ScreenContext* context);
ScreenContext* currentScreenContext();
