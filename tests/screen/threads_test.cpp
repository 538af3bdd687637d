// The facility shared between the program's thread and an event side on another thread, as in
// the window: the refresh never sees half an operation, and keys arrive whole and in order.

#include <atomic>
#include <thread>

#include "tests/support/screen_test.h"

TEST(Threads, TheRefreshNeverSeesAHalfCopiedPageAndKeysArriveInOrder) {
    resetScreenState();
    openScreen();
    setPages(1, 0);
    fillBox(0, 0, 639, 479, 0xFFFF0000);
    setPages(2, 0);
    fillBox(0, 0, 639, 479, 0xFF0000FF);

    std::atomic<bool> done{false};
    std::atomic<int> halfPages{0}, refreshes{0};
    std::thread eventSide([&] {
        std::vector<Rgb32> window(640 * 480), updated(640 * 480);  // a whole copy, and one updated where it changed
        std::uint64_t shown = 0;
        ShownPicture tracked;
        auto uniform = [](const std::vector<Rgb32>& w) { return std::count(w.begin(), w.end(), w[0]) == static_cast<long>(w.size()); };
        for (int key = 0; !done; ++key) {
            queueKey(std::to_string(key));
            pointerMoved(key % 640, key % 480);
            buttonsHeld(key % 2);
            windowActivated(true);
            if (copyVisiblePageIfChanged(shown, window.data())) {
                ++refreshes;
                if (!uniform(window)) ++halfPages;
            }
            if (!updateShownPicture(tracked, updated.data()).empty() && !uniform(updated)) ++halfPages;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    int lastKey = -1, outOfOrder = 0;
    const auto program = [&]() -> Resumable<> {
        for (int frame = 0; frame < 300; ++frame) {
            copyPage(frame % 2 ? 1 : 2, 0);
            for (std::string key = co_await pollKey(); !key.empty(); key = co_await pollKey()) {
                if (std::stoi(key) <= lastKey) ++outOfOrder;
                lastKey = std::stoi(key);
            }
            co_await pollMouse();
            co_await sleepMs(frame % 10 == 0 ? 100 : 1);
        }
    };
    now(program());
    done = true;
    eventSide.join();
    EXPECT_EQ(halfPages, 0);
    EXPECT_GT(refreshes, 10);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_GT(lastKey, 0);
}

// Real time: a program polling the mouse in a loop sleeps between its polls instead of keeping a
// core busy, sees a press from the event side, and an end request cuts a long wait short. (How soon
// it sees the press is measured in bench/input_bench.cpp.)
TEST(Threads, RepeatedPollsSleepUntilAReportAndAnEndRequestCutsAWaitShort) {
    resetScreenState();
    openScreen();
    windowActivated(true);
    pointerMoved(5, 5);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::thread eventSide([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        buttonsHeld(1);
    });
    int polls = 0;
    const auto pollUntilPressed = [&]() -> Resumable<> {
        while ((co_await pollMouse()).buttons != 1) ++polls;
    };
    now(pollUntilPressed());
    const auto seen = Clock::now();
    eventSide.join();
    EXPECT_LT(polls, 100) << "a busy loop would poll millions of times in 300 ms";
    EXPECT_GE(seen - start, std::chrono::milliseconds(300));

    std::thread system([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        requestEnd();
    });
    const auto waitStart = Clock::now();
    const int status = endsWith(sleepMs(6000));
    system.join();
    EXPECT_EQ(status, 0);
    EXPECT_LT(Clock::now() - waitStart, std::chrono::milliseconds(3000)) << "the wait of 6 s was cut short";
    resetScreenState();
}
