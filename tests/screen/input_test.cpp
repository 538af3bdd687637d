// The key queue, the mouse reading and waiting, with simulated time.

#include "tests/support/screen_test.h"

using InputTest = ScreenTest;

TEST_F(InputTest, KeysComeOutOldestFirstAndTheSixteenthDropsTheOldest) {
    // An empty queue polls as "".
    EXPECT_EQ(now(pollKey()), "");
    // Sixteen keys into a queue that holds fifteen: 'a' is dropped, and 'b' through 'p' come out
    // in order.
    for (int i = 0; i < 16; ++i) queueKey(std::string(1, static_cast<char>('a' + i)));
    for (int i = 1; i < 16; ++i) EXPECT_EQ(now(pollKey()), std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(now(pollKey()), "");
    // Two-byte keys go through the queue as one key each.
    queueKey("\xff" "H");
    queueKey(CLOSE_KEY);
    EXPECT_EQ(now(pollKey()), "\xff" "H");
    EXPECT_EQ(now(pollKey()), std::string("\xff" "k"));
}

TEST_F(InputTest, ACopiedKeyQueueGivesTheSameKeysAndEndsALongWaitAsTheOriginalWould) {
    for (int i = 0; i < 3; ++i) queueKey(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(now(pollKey()), "a");
    queueKey("\xff" "H");
    // Taken right after "\xff" "H" was posted, so the copy still carries a key posted since the
    // last poll.
    const KeyQueueCopy posted = copyKeyQueue();
    EXPECT_EQ(now(pollKey()), "b");
    // Taken just after a poll, so the copy carries no unpolled posting.
    const KeyQueueCopy polled = copyKeyQueue();

    openScreen();  // another program's queue, empty
    // The posted copy brings back "b", "c" and "\xff" "H" together with the posting, which ends
    // the next wait at once.
    replaceKeyQueue(posted);
    long long start = host.nowMs();
    now(sleepMs(200));
    EXPECT_EQ(host.nowMs() - start, 0) << "a key posted since the last poll ends the wait at once";
    for (const char* key : {"b", "c", "\xff" "H", ""}) EXPECT_EQ(now(pollKey()), key);

    // The polled copy brings back "c" and "\xff" "H" but no posting, so the wait runs its full 200
    // ms.
    replaceKeyQueue(polled);
    start = host.nowMs();
    now(sleepMs(200));
    EXPECT_EQ(host.nowMs() - start, 200) << "no key posted since the poll: the wait runs out";
    for (const char* key : {"c", "\xff" "H", ""}) EXPECT_EQ(now(pollKey()), key);
}

TEST_F(InputTest, OpenScreenEmptiesTheQueue) {
    queueKey("x");
    openScreen();
    EXPECT_EQ(now(pollKey()), "");
}

TEST_F(InputTest, TheMouseReadsMinusOneUnlessThePointerIsInsideTheActiveWindow) {
    // All four fields at -1 are the reading for no pointer.
    const MouseState none{-1, -1, -1, -1};
    auto same = [](MouseState a, MouseState b) {
        return a.x == b.x && a.y == b.y && a.wheel == b.wheel && a.buttons == b.buttons;
    };
    EXPECT_TRUE(same(now(pollMouse()), none));
    pointerMoved(10, 20);
    buttonsHeld(1);
    EXPECT_TRUE(same(now(pollMouse()), none)) << "the window is not active";
    windowActivated(true);
    // Activation keeps the position but clears the buttons held before it.
    EXPECT_TRUE(same(now(pollMouse()), (MouseState{10, 20, 0, 0}))) << "activation drops held buttons";
    buttonsHeld(3);
    wheelTurned(1);
    wheelTurned(1);
    wheelTurned(-1);
    // Wheel turns add up: 1 + 1 - 1 = 1.
    EXPECT_TRUE(same(now(pollMouse()), (MouseState{10, 20, 1, 3})));
    pointerLeft();
    EXPECT_TRUE(same(now(pollMouse()), none));
    pointerMoved(639, 479);
    windowActivated(false);
    EXPECT_TRUE(same(now(pollMouse()), none));
    windowActivated(true);
    // The position moved while active is kept over deactivation, and so is the wheel's 1. The
    // buttons read 0.
    EXPECT_TRUE(same(now(pollMouse()), (MouseState{639, 479, 1, 0})));
}

TEST_F(InputTest, ATapShorterThanAFrameIsSeenByTheNextPollOnly) {
    windowActivated(true);
    pointerMoved(30, 40);
    // A tap is remembered even though its button goes up before the next poll.
    buttonsTapped(1);
    buttonsHeld(0);  // let go before the program polled
    EXPECT_EQ(now(pollMouse()).buttons, 1) << "the next poll sees the tap";
    now(sleepMs(32));
    EXPECT_EQ(now(pollMouse()).buttons, 0) << "the poll after it sees the button up";

    buttonsTapped(1);  // a long press stays held as long as it lasts
    EXPECT_EQ(now(pollMouse()).buttons, 1);
    now(sleepMs(32));
    EXPECT_EQ(now(pollMouse()).buttons, 1);
    buttonsHeld(0);
    now(sleepMs(32));
    EXPECT_EQ(now(pollMouse()).buttons, 0);

    // A plain press released before the next poll leaves no trace.
    buttonsHeld(1);  // a mouse button let go between two polls is not seen
    buttonsHeld(0);
    EXPECT_EQ(now(pollMouse()).buttons, 0);

    buttonsTapped(1);  // leaving the window drops a tap not yet seen, like the buttons held
    buttonsHeld(0);
    windowActivated(false);
    windowActivated(true);
    EXPECT_EQ(now(pollMouse()).buttons, 0);
}

// In this table, waits of 150 ms and more are checked every 50 ms from their start and end at the
// first check at or after the key. A key at 120 ends a 300 ms wait at 150, and one at 5890 ends a
// 6000 ms wait at 5900. Waits of 100 ms or less run out whatever comes. Zero and negative waits
// take no time.
TEST_F(InputTest, LongWaitsEndAtTheCheckAfterAKey) {
    const struct {
        int ms;
        long long keyAt;  // -1: no key
        long long lasts;
    } cases[] = {
        {300, 120, 150}, {300, 230, 300}, {300, 200, 200}, {300, -1, 300}, {64, 10, 64},
        {99, 0, 99},     {100, 20, 100}, {150, 20, 50},   {6000, 5890, 5900}, {6000, 5901, 6000}, {0, -1, 0}, {-5, -1, 0},
    };
    for (const auto& c : cases) {
        // A poll first clears the posting left by the previous case's key.
        now(pollKey());
        const long long start = host.nowMs();
        if (c.keyAt >= 0) host.at(start + c.keyAt, [] { queueKey("a"); });
        now(sleepMs(c.ms));
        EXPECT_EQ(host.nowMs() - start, c.lasts) << c.ms << " ms with a key at " << c.keyAt;
        host.waitMs(10000);  // let any key not yet due arrive before the next case
        // Drains the queue so every case starts empty.
        while (!now(pollKey()).empty()) {
        }
    }
}

TEST_F(InputTest, AKeyPostedBeforeTheWaitEndsItAtOnceAndStaysQueued) {
    queueKey("s");
    const long long start = host.nowMs();
    now(sleepMs(6000));
    // A key posted before the wait begins ends even a 6 s wait with no time passing.
    EXPECT_EQ(host.nowMs(), start);
    EXPECT_EQ(now(pollKey()), "s");
    now(sleepMs(300));  // the poll cleared the posted flag
    EXPECT_EQ(host.nowMs(), start + 300);
}

TEST_F(InputTest, ACloseRequestEndsALongWaitLikeAnyKey) {
    host.at(1000, [] { queueKey(CLOSE_KEY); });
    now(sleepMs(6000));
    // The close key at 1000 ms falls on a check, so the wait ends there.
    EXPECT_EQ(host.nowMs(), 1000);
    EXPECT_EQ(now(pollKey()), CLOSE_KEY);
}

TEST_F(InputTest, APollRepeatedWithNothingNewWaitsForTheNextReport) {
    windowActivated(true);
    pointerMoved(1, 1);
    now(pollMouse());
    long long start = host.nowMs();
    now(pollMouse());
    // With nothing new since the last poll, a mouse poll waits up to 50 ms.
    EXPECT_EQ(host.nowMs() - start, 50) << "nothing happens: the wait lasts its bound";
    host.at(host.nowMs() + 7, [] { buttonsHeld(1); });
    start = host.nowMs();
    EXPECT_EQ(now(pollMouse()).buttons, 1);
    EXPECT_EQ(host.nowMs() - start, 7) << "a report ends the wait";
    start = host.nowMs();
    buttonsHeld(0);
    now(pollMouse());
    EXPECT_EQ(host.nowMs(), start) << "something new since the last poll: no wait";
    now(sleepMs(5));
    start = host.nowMs();
    now(pollMouse());
    // A sleep in between counts as a break, so the next poll returns at once.
    EXPECT_EQ(host.nowMs(), start) << "the first poll after a wait does not wait";

    now(pollKey());
    host.at(host.nowMs() + 3, [] { queueKey("a"); });
    start = host.nowMs();
    EXPECT_EQ(now(pollKey()), "a");
    EXPECT_EQ(host.nowMs() - start, 3) << "keys are polled the same way";
    start = host.nowMs();
    now(pollMouse());
    // The key poll's wait did not count as the mouse poll's own wait, so the mouse poll returns at
    // once.
    EXPECT_EQ(host.nowMs(), start) << "each kind of poll counts on its own";
}

TEST_F(InputTest, AnEndRequestEndsTheProgramAtItsNextPollOrWaitWithStatusZero) {
    host.at(120, [] { requestEnd(); });
    // 0 is the status of an end request. The request at 120 ms ends the 6 s wait at the 150 ms
    // check.
    EXPECT_EQ(endsWith(sleepMs(6000)), 0);
    EXPECT_EQ(host.nowMs(), 150) << "a long wait ends at its next check";
    EXPECT_EQ(endsWith(sleepMs(20)), 0);
    EXPECT_EQ(host.nowMs(), 150) << "a new wait ends before it starts";
    const auto poll = []() -> Resumable<> { co_await pollMouse(); };
    EXPECT_EQ(endsWith(poll()), 0);
    resetScreenState();
    setHost(host);
    // After resetScreenState the request is gone, and -1 means the program ran to its end without
    // a status.
    EXPECT_EQ(endsWith(sleepMs(20)), -1) << "a fresh facility has no end request";
}

TEST_F(InputTest, AProgramEndsWithTheStatusItGivesOrRunsToItsEnd) {
    // With a status of 0 or more, the program ends after its first sleep. With a negative status,
    // it runs through both sleeps.
    const auto program = [](int status) -> Resumable<> {
        co_await sleepMs(10);
        if (status >= 0) co_await endProgram(status);
        co_await sleepMs(10);
    };
    EXPECT_EQ(endsWith(program(3)), 3);
    EXPECT_EQ(host.nowMs(), 10) << "it ends where it ends the program";
    EXPECT_EQ(endsWith(program(-1)), -1);
    // The host clock goes on from the first run's 10 ms: 10 + 10 + 10 = 30.
    EXPECT_EQ(host.nowMs(), 30);
}
