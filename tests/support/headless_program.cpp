/*
 * Runs the program under the simulated host: construction resets screen state, installs the host,
 * marks the window active with no pointer over it and starts the program; destruction restores the
 * real-time host.
 */
#include "tests/support/headless_program.h"

HeadlessProgram::HeadlessProgram() {
    resetScreenState();
    setHost(host);
    windowActivated(true);
    pointerLeft();
    startProgram(program);
}

HeadlessProgram::~HeadlessProgram() { useRealTimeHost(); }

void HeadlessProgram::mouse(int x, int y, int buttons) {
    pointerMoved(x, y);
    buttonsHeld(buttons);
}

bool HeadlessProgram::run(Resumable<> part) {
    // After an exit status is recorded, no later part runs and every call returns false.
    if (exitStatus_) return false;
    exitStatus_ = runToEnd(std::move(part));
    return !exitStatus_;
}

bool HeadlessProgram::frame() { return run(runFrame(program)); }

void HeadlessProgram::frames(int count) {
    for (int i = 0; i < count && frame(); ++i) {
    }
}

Page HeadlessProgram::shown() const {
    std::uint64_t version = 0;
    Page window(SCREEN_WIDTH * SCREEN_HEIGHT);
    copyVisiblePageIfChanged(version, window.data());
    return window;
}
