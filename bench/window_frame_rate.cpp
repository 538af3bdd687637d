// The real program's frame rate in a real window, a sine against the wall, at given frame delays
// (default 1 ms, the fastest speed): the rate reached beside 1000 / (delay + frame work in ms), the
// most a plain sleep after each frame allows. Usage (under X): window_frame_rate [SECONDS [DELAY...]]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/frame_work.h"
#include "screen/window.h"

namespace {

int seconds = 10;
std::vector<int> delays;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Resumable<> measure() {
    Program p;
    startProgram(p);
    restartScene(p, BarrierMode::Wall);
    startDrive(p.chain, DriveMode::Sine, directionOf(DriveMode::Sine));

    // The frame's own work, while the window refreshes beside it.
    constexpr int WORK_FRAMES = 2000;
    const Clock::time_point workStart = Clock::now();
    for (int i = 0; i < WORK_FRAMES; ++i) frameWork(p);
    const double workMs = millisecondsSince(workStart) / WORK_FRAMES;

    for (const int delay : delays) {
        p.frameDelayMs = delay;
        long frames = 0;
        const Clock::time_point start = Clock::now();
        while (millisecondsSince(start) < seconds * 1000.0) {
            co_await runFrame(p);
            ++frames;
        }
        const double rate = frames / (millisecondsSince(start) / 1000.0);
        const double allowed = 1000.0 / (delay + workMs);
        std::printf("frame delay %d ms: frame work %.3f ms; %.1f frames per second; 1000 / (%d + work) = %.1f; ratio %.2f\n",
                    delay, workMs, rate, delay, allowed, rate / allowed);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) seconds = std::atoi(argv[1]);
    for (int i = 2; i < argc; ++i) delays.push_back(std::atoi(argv[i]));
    if (delays.empty()) delays.push_back(1);
    return runInWindow({"window_frame_rate"}, measure);
}
