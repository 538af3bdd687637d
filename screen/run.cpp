// Running the program: starting it, resuming it where it waits, and running it to its end.

#include "screen/run.h"

#include "screen/state.h"

void resumable_detail::resumeAwaiter(coro::coroutine_handle<> awaiter) { awaiter.resume(); }

// resumeProgram reads s.step once the resumed program returns control.
void standAt(ScreenState& s, coro::coroutine_handle<> at, const ProgramStep& step) {
    s.resumeAt = at;
    s.step = step;
}

// The recorded step has ended set, so resumeProgram destroys the program rather than resuming it
// again.
void ProgramEnding::await_suspend(coro::coroutine_handle<> program) const {
    standAt(screenState(), program, {.ended = true, .status = status});
}

void startProgramRun(Resumable<> program) {
    ScreenState& s = screenState();
    s.resumeAt = program.start();
    s.program = std::move(program);
}

namespace {

bool endRequested(ScreenState& s) {
    Lock lock(s.lock);
    return s.endRequested;
}

// Destroys the program wherever it stands and says how it ended.
ProgramStep end(ScreenState& s, ProgramStep step) {
    s.program = {};
    s.resumeAt = {};
    return step;
}

}  // namespace

ProgramStep resumeProgram() {
    ScreenState& s = screenState();
    // An empty resume point means no program was started or it has already ended. The end request
    // is checked before resuming, so the program ends with status 0 without running any further.
    if (!s.resumeAt || endRequested(s)) return end(s, {.ended = true});
    // This is cleared so that a step left by an earlier wait is not reported again.
    s.step = {};
    // The resume point is emptied before resuming, so only a new wait sets it again.
    std::exchange(s.resumeAt, {}).resume();
    // Running to the end is checked first, and it reports status 0 with returned set.
    if (s.program.done()) return end(s, {.ended = true, .returned = true});
    if (s.step.ended) return end(s, s.step);
    return s.step;
}

std::optional<std::int32_t> runToEnd(Resumable<> program) {
    startProgramRun(std::move(program));
    for (;;) {
        const ProgramStep step = resumeProgram();
        if (step.ended) return step.returned ? std::nullopt : std::optional(step.status);
        Host* host;
        {
            ScreenState& s = screenState();
            Lock lock(s.lock);
            host = s.host;
        }
        if (step.forInput)
            host->awaitInput(step.waitMs, step.reportsSeen);
        else
            host->waitMs(step.waitMs);
    }
}
