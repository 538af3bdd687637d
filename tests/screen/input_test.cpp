// The key queue, the mouse reading and waiting, with simulated time.

#include "tests/support/screen_test.h"

using InputTest = ScreenTest;

TEST_F(InputTest, KeysComeOutOldestFirstAndTheSixteenthDropsTheOldest) {
    EXPECT_EQ(pollKey(), "");
    for (int i = 0; i < 16; ++i) queueKey(std::string(1, static_cast<char>('a' + i)));
    for (int i = 1; i < 16; ++i) EXPECT_EQ(pollKey(), std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(pollKey(), "");
    queueKey("\xff" "H");
    queueKey(CLOSE_KEY);
    EXPECT_EQ(pollKey(), "\xff" "H");
    EXPECT_EQ(pollKey(), std::string("\xff" "k"));
}

TEST_F(InputTest, ACopiedKeyQueueGivesTheSameKeysAndEndsALongWaitAsTheOriginalWould) {
    for (int i = 0; i < 3; ++i) queueKey(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(pollKey(), "a");
    queueKey("\xff" "H");
    const KeyQueueCopy posted = copyKeyQueue();
    EXPECT_EQ(pollKey(), "b");
    const KeyQueueCopy polled = copyKeyQueue();

    openScreen();  // another program's queue, empty
    replaceKeyQueue(posted);
    long long start = host.nowMs();
    sleepMs(200);
    EXPECT_EQ(host.nowMs() - start, 0) << "a key posted since the last poll ends the wait at once";
    for (const char* key : {"b", "c", "\xff" "H", ""}) EXPECT_EQ(pollKey(), key);

    replaceKeyQueue(polled);
    start = host.nowMs();
    sleepMs(200);
    EXPECT_EQ(host.nowMs() - start, 200) << "no key posted since the poll: the wait runs out";
    for (const char* key : {"c", "\xff" "H", ""}) EXPECT_EQ(pollKey(), key);
}

TEST_F(InputTest, OpenScreenEmptiesTheQueue) {
    queueKey("x");
    openScreen();
    EXPECT_EQ(pollKey(), "");
}

TEST_F(InputTest, TheMouseReadsMinusOneUnlessThePointerIsInsideTheActiveWindow) {
    const MouseState none{-1, -1, -1, -1};
    auto same = [](MouseState a, MouseState b) {
        return a.x == b.x && a.y == b.y && a.wheel == b.wheel && a.buttons == b.buttons;
    };
    EXPECT_TRUE(same(pollMouse(), none));
    pointerMoved(10, 20);
    buttonsHeld(1);
    EXPECT_TRUE(same(pollMouse(), none)) << "the window is not active";
    windowActivated(true);
    EXPECT_TRUE(same(pollMouse(), (MouseState{10, 20, 0, 0}))) << "activation drops held buttons";
    buttonsHeld(3);
    wheelTurned(1);
    wheelTurned(1);
    wheelTurned(-1);
    EXPECT_TRUE(same(pollMouse(), (MouseState{10, 20, 1, 3})));
    pointerLeft();
    EXPECT_TRUE(same(pollMouse(), none));
    pointerMoved(639, 479);
    windowActivated(false);
    EXPECT_TRUE(same(pollMouse(), none));
    windowActivated(true);
    EXPECT_TRUE(same(pollMouse(), (MouseState{639, 479, 1, 0})));
}

TEST_F(InputTest, ATapShorterThanAFrameIsSeenByTheNextPollOnly) {
    windowActivated(true);
    pointerMoved(30, 40);
    buttonsTapped(1);
    buttonsHeld(0);  // let go before the program polled
    EXPECT_EQ(pollMouse().buttons, 1) << "the next poll sees the tap";
    sleepMs(32);
    EXPECT_EQ(pollMouse().buttons, 0) << "the poll after it sees the button up";

    buttonsTapped(1);  // a long press stays held as long as it lasts
    EXPECT_EQ(pollMouse().buttons, 1);
    sleepMs(32);
    EXPECT_EQ(pollMouse().buttons, 1);
    buttonsHeld(0);
    sleepMs(32);
    EXPECT_EQ(pollMouse().buttons, 0);

    buttonsHeld(1);  // a mouse button let go between two polls is not seen
    buttonsHeld(0);
    EXPECT_EQ(pollMouse().buttons, 0);

    buttonsTapped(1);  // leaving the window drops a tap not yet seen, like the buttons held
    buttonsHeld(0);
    windowActivated(false);
    windowActivated(true);
    EXPECT_EQ(pollMouse().buttons, 0);
}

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
        pollKey();
        const long long start = host.nowMs();
        if (c.keyAt >= 0) host.at(start + c.keyAt, [] { queueKey("a"); });
        sleepMs(c.ms);
        EXPECT_EQ(host.nowMs() - start, c.lasts) << c.ms << " ms with a key at " << c.keyAt;
        host.waitMs(10000);  // let any key not yet due arrive before the next case
        while (!pollKey().empty()) {
        }
    }
}

TEST_F(InputTest, AKeyPostedBeforeTheWaitEndsItAtOnceAndStaysQueued) {
    queueKey("s");
    const long long start = host.nowMs();
    sleepMs(6000);
    EXPECT_EQ(host.nowMs(), start);
    EXPECT_EQ(pollKey(), "s");
    sleepMs(300);  // the poll cleared the posted flag
    EXPECT_EQ(host.nowMs(), start + 300);
}

TEST_F(InputTest, ACloseRequestEndsALongWaitLikeAnyKey) {
    host.at(1000, [] { queueKey(CLOSE_KEY); });
    sleepMs(6000);
    EXPECT_EQ(host.nowMs(), 1000);
    EXPECT_EQ(pollKey(), CLOSE_KEY);
}

TEST_F(InputTest, APollRepeatedWithNothingNewWaitsForTheNextReport) {
    windowActivated(true);
    pointerMoved(1, 1);
    pollMouse();
    long long start = host.nowMs();
    pollMouse();
    EXPECT_EQ(host.nowMs() - start, 50) << "nothing happens: the wait lasts its bound";
    host.at(host.nowMs() + 7, [] { buttonsHeld(1); });
    start = host.nowMs();
    EXPECT_EQ(pollMouse().buttons, 1);
    EXPECT_EQ(host.nowMs() - start, 7) << "a report ends the wait";
    start = host.nowMs();
    buttonsHeld(0);
    pollMouse();
    EXPECT_EQ(host.nowMs(), start) << "something new since the last poll: no wait";
    sleepMs(5);
    start = host.nowMs();
    pollMouse();
    EXPECT_EQ(host.nowMs(), start) << "the first poll after a wait does not wait";

    pollKey();
    host.at(host.nowMs() + 3, [] { queueKey("a"); });
    start = host.nowMs();
    EXPECT_EQ(pollKey(), "a");
    EXPECT_EQ(host.nowMs() - start, 3) << "keys are polled the same way";
    start = host.nowMs();
    pollMouse();
    EXPECT_EQ(host.nowMs(), start) << "each kind of poll counts on its own";
}

TEST_F(InputTest, AnEndRequestEndsTheProgramAtItsNextPollOrWaitWithStatusZero) {
    auto endsWith = [](auto call) {
        try {
            call();
        } catch (const ProgramEnded& end) {
            return end.status;
        }
        return -1;
    };
    host.at(120, [] { requestEnd(); });
    EXPECT_EQ(endsWith([] { sleepMs(6000); }), 0);
    EXPECT_EQ(host.nowMs(), 150) << "a long wait ends at its next check";
    EXPECT_EQ(endsWith([] { sleepMs(20); }), 0);
    EXPECT_EQ(host.nowMs(), 150) << "a new wait ends before it starts";
    EXPECT_EQ(endsWith([] { pollMouse(); }), 0);
    EXPECT_EQ(endsWith([] { pollKey(); }), 0);
    resetScreenState();
    setHost(host);
    EXPECT_EQ(endsWith([] { sleepMs(20); }), -1) << "a fresh facility has no end request";
}

TEST_F(InputTest, AnInterruptLeavesTheWaitInProgressOrTheNextPollOnce) {
    host.at(10, [] { requestInterrupt(); });
    EXPECT_THROW(sleepMs(32), ProgramInterrupted) << "thrown when the wait in progress ends";
    EXPECT_EQ(host.nowMs(), 32);
    EXPECT_NO_THROW(sleepMs(5)) << "once only";
    requestInterrupt();
    EXPECT_THROW(pollKey(), ProgramInterrupted);
    requestInterrupt();
    EXPECT_THROW(pollMouse(), ProgramInterrupted);
    queueKey("x");
    EXPECT_EQ(pollKey(), "x") << "the keys stay queued";
}
