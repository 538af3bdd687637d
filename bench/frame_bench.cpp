// How fast the facility's block operations and a whole frame are, each beside plain memcpy calls
// of the same bytes in the same run, so the ratios hold on any machine.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/frame_work.h"
#include "screen/events.h"
#include "screen/screen.h"

namespace {

constexpr std::size_t PAGE_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT * sizeof(Rgb32);

void memcpyPage(benchmark::State& state) {
    std::vector<Rgb32> a(SCREEN_WIDTH * SCREEN_HEIGHT, 1), b(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), PAGE_BYTES);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memcpyPage);

// Two copies of a whole page: pages 0 and 2 differ everywhere, so every row of page 1 is copied.
void copyPageBench(benchmark::State& state) {
    openScreen();
    setPages(2, 0);
    fillBox(0, 0, 639, 479, 0xFF123456);
    for (auto _ : state) {
        copyPage(0, 1);
        copyPage(2, 1);
    }
}
BENCHMARK(copyPageBench)->Name("copyPage");

void memcpySprite(benchmark::State& state) {
    std::vector<Rgb32> sprite(17 * 17, 1), page(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (auto _ : state) {
        for (int row = 0; row < 17; ++row)
            std::memcpy(&page[(100 + row) * SCREEN_WIDTH + 100], &sprite[row * 17], 17 * sizeof(Rgb32));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memcpySprite);

void transparentPut(benchmark::State& state) {
    Program program;
    startProgram(program);
    setPages(WORK_PAGE, DISPLAY_PAGE);
    for (auto _ : state) putImage(100, 100, program.sprites.ballSprite, PutMode::Transparent);
}
BENCHMARK(transparentPut);

void memcpyTwoPages(benchmark::State& state) {
    std::vector<Rgb32> a(SCREEN_WIDTH * SCREEN_HEIGHT, 1), b(SCREEN_WIDTH * SCREEN_HEIGHT), c(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), PAGE_BYTES);
        std::memcpy(c.data(), b.data(), PAGE_BYTES);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(memcpyTwoPages);

void wholeFrame(benchmark::State& state) {
    Program program;
    startProgram(program);
    startDrive(program.chain, DriveMode::Sine, directionOf(DriveMode::Sine));
    for (auto _ : state) frameWork(program);
}
BENCHMARK(wholeFrame);

// A frame of the scene at rest: the copies look only at the blocks the balls and plates are drawn on.
void restFrame(benchmark::State& state) {
    Program program;
    startProgram(program);
    for (auto _ : state) frameWork(program);
}
BENCHMARK(restFrame);

// A frame of the sine and the window's copy of it: brought up to date where it changed, as the
// window backends do, or copied whole.
void sineFrameShown(benchmark::State& state) {
    Program program;
    startProgram(program);
    startDrive(program.chain, DriveMode::Sine, directionOf(DriveMode::Sine));
    ShownPicture shown;
    std::vector<Rgb32> window(SCREEN_WIDTH * SCREEN_HEIGHT);
    const bool whole = state.range(0);
    std::uint64_t version = 0;
    for (auto _ : state) {
        frameWork(program);
        if (whole)
            copyVisiblePageIfChanged(version, window.data());
        else
            updateShownPicture(shown, window.data());
    }
}
BENCHMARK(sineFrameShown)->ArgName("whole")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
