// What keeping the frames for the browser page's stepping costs: a whole frame with and without
// keeping it, the memory of a full record, and drawing a kept frame again.

#include <benchmark/benchmark.h>

#include "page/stepping.h"
#include "view/scene.h"

namespace {

// A frame of a sine against the wall, kept or not.
void frame(benchmark::State& state, bool keep) {
    Program program;
    Stepping stepping;
    if (keep) startSteppableProgram(program, stepping);
    else startProgram(program);
    restartScene(program, BarrierMode::Wall);
    startDrive(program.chain, DriveMode::Sine, directionOf(DriveMode::Sine));
    for (auto _ : state) runFrameWith(program);
}
BENCHMARK_CAPTURE(frame, notKept, false);
BENCHMARK_CAPTURE(frame, kept, true);

// The memory of a full record, at every barrier and with the scene redrawn every 50 frames, and
// the time to show a kept frame.
void showKeptFrame(benchmark::State& state) {
    Program program;
    Stepping stepping;
    startSteppableProgram(program, stepping);
    const BarrierMode barriers[] = {BarrierMode::Wall, BarrierMode::Membrane, BarrierMode::None};
    for (int f = 0; f < KEPT_FRAMES + 100; ++f) {
        if (f % 50 == 0) restartScene(program, barriers[f / 50 % 3]);
        if (f % 50 == 1) startDrive(program.chain, DriveMode::Sine, directionOf(DriveMode::Sine));
        runFrameWith(program);
    }
    std::int32_t number = stepping.kept.oldest;
    for (auto _ : state) {
        showFrame(program, stepping, number);
        number = number == stepping.kept.newest - 1 ? stepping.kept.oldest : number + 1;
    }
    state.counters["kept_frames"] = stepping.kept.newest - stepping.kept.oldest + 1;
    state.counters["kept_MB"] = static_cast<double>(keptBytes(stepping.kept)) / 1e6;
}
BENCHMARK(showKeptFrame);

}  // namespace

BENCHMARK_MAIN();
