#pragma once

// Running a program: whoever runs it (a window backend, a test) resumes it, and it runs until it
// next waits (sleepMs, a poll that waits for input) or ends; then the runner lets that time pass,
// in real time, simulated, or as the browser's timers, and resumes it again. The facility holds the
// program and where it stands.

#include <cstdint>
#include <optional>

#include "screen/resumable.h"

// Where the program stands after it was resumed.
struct ProgramStep {
    bool ended = false;          // it has ended (endProgram, an end request, or it ran to its end); nothing is left to resume
    std::int32_t status = 0;     // when ended: the status it ended with, 0 when it ran to its end
    bool returned = false;       // when ended: it ran to its end rather than ending the program
    std::int32_t waitMs = 0;     // otherwise: how long it waits
    bool forInput = false;       // the wait ends early at the event side's next report (a repeated poll)
    std::uint64_t reportsSeen = 0;  // when forInput: the count of reports its poll found
};

// Makes `program` the facility's program, at its start; a program that was there is destroyed
// where it stood.
void startProgramRun(Resumable<> program);

// Resumes the program where it stands until it waits again or ends. Once the system has asked
// the program to end (requestEnd), it ends instead, with status 0.
ProgramStep resumeProgram();

// Runs `program` on the calling thread until it ends, the host (screen/host.h) letting the time of
// each wait pass. Returns the status it ended the program with, or nothing when it ran to its end.
std::optional<std::int32_t> runToEnd(Resumable<> program);
