// How soon a press from the event side ends the program's wait for the mouse (the program's thread
// sleeps in its poll until a report comes), beside a plain condition variable's wake-up from one
// thread to another in the same run: the least any hand-over between two threads takes here.
// Aim: well under 40 ms, a frame at the start's speed.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "screen/events.h"
#include "screen/host.h"
#include "screen/run.h"
#include "screen/screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// The other thread: at each go, waits a millisecond (so that the program sleeps in its wait by
// then), notes the time and acts; `act` is the press or the notification measured.
class EventSide {
public:
    template <class Act>
    explicit EventSide(Act act)
        : thread_([this, act] {
              std::unique_lock lock(mutex_);
              for (;;) {
                  wake_.wait(lock, [this] { return go_ || stop_; });
                  if (stop_) return;
                  go_ = false;
                  lock.unlock();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  acted_ = Clock::now();
                  act();
                  lock.lock();
              }
          }) {}
    ~EventSide() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void go() {
        {
            std::lock_guard lock(mutex_);
            go_ = true;
        }
        wake_.notify_one();
    }
    Clock::time_point acted() const { return acted_.load(); }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool go_ = false, stop_ = false;
    std::atomic<Clock::time_point> acted_{};
    std::thread thread_;
};

void pressEndsPollWait(benchmark::State& state) {
    resetScreenState();
    useRealTimeHost();
    openScreen();
    windowActivated(true);
    pointerMoved(5, 5);
    EventSide side([] { buttonsHeld(1); });
    const auto pollUntilPressed = []() -> Resumable<> {
        while ((co_await pollMouse()).buttons != 1) {
        }
    };
    for (auto _ : state) {
        side.go();
        runToEnd(pollUntilPressed());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - side.acted()).count());
        buttonsHeld(0);
    }
    resetScreenState();
}

void conditionVariableWakeUp(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable woken;
    bool flag = false;
    EventSide side([&] {
        {
            std::lock_guard lock(mutex);
            flag = true;
        }
        woken.notify_one();
    });
    for (auto _ : state) {
        side.go();
        std::unique_lock lock(mutex);
        woken.wait(lock, [&] { return flag; });
        flag = false;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - side.acted()).count());
    }
}

}  // namespace

BENCHMARK(conditionVariableWakeUp)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(pressEndsPollWait)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_MAIN();
