#pragma once

// What the facility needs from whatever runs it: a way to let time pass on the program's thread.
// The window backend waits in real time; tests install a host whose time is simulated.

#include <cstdint>

class Host {
public:
    virtual ~Host() = default;
    // Lets `ms` milliseconds pass, or less once the system has asked the program to end (requestEnd).
    // Called on the program's thread without the facility's lock.
    virtual void waitMs(int ms) = 0;
    // Lets at most `ms` milliseconds pass, less as soon as the event side has reported anything
    // beyond `reportsSeen`, the count of reports the calling poll found. Called on the program's
    // thread without the lock, when a poll follows a poll of the same kind with nothing reported and
    // no wait in between: a program that polls in a loop sleeps between its polls.
    virtual void awaitInput(int ms, std::uint64_t reportsSeen) = 0;
};

// Installs `host` for all later waits; it must outlive its use. The default waits in real time.
void setHost(Host& host);
// Puts back the default real-time host.
void useRealTimeHost();
// Puts back everything but the pages as a new process finds it: no key waiting, the pointer outside,
// the window inactive, no end requested, no program, the real-time host. For tests and the fuzzer,
// which run many programs in one process.
void resetScreenState();
