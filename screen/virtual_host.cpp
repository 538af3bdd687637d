/*
 * Drives the simulated clock: each wait runs the due scripted events in time order, then sets the
 * clock to the wait's end, and a wait for input ends early at the next event.
 */
#include "screen/virtual_host.h"

#include <algorithm>
#include <stdexcept>

void VirtualHost::at(std::int64_t timeMs, std::function<void()> event) { events_.emplace(timeMs, std::move(event)); }

void VirtualHost::waitMs(int ms) {
    inputWaitsInARow_ = 0;
    advanceTo(now_ + ms);
}

void VirtualHost::awaitInput(int ms, std::uint64_t) {
    if (events_.empty() && ++inputWaitsInARow_ > 1'000'000)
        throw std::runtime_error("the program keeps polling and no scripted event is left");
    // A scripted event is a report: the wait ends when it happens.
    const std::int64_t next = events_.empty() ? now_ + ms : std::max(now_, events_.begin()->first);
    advanceTo(std::min(now_ + ms, next));
}

void VirtualHost::advanceTo(std::int64_t timeMs) {
    while (!events_.empty() && events_.begin()->first <= timeMs) {
        // The event leaves the map before it runs, so it can schedule further events; taking the
        // larger time means an event already past never moves the clock back.
        auto next = events_.extract(events_.begin());
        now_ = std::max(now_, next.key());
        next.mapped()();
    }
    now_ = timeMs;
}
