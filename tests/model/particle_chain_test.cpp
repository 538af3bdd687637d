// The particle chain: reset, the source drive, propagation and the receiver end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/particle_chain.h"

namespace {

// Runs one frame of the model as the frame loop does.
void frame(ParticleChain& c) {
    // The drive sets the source's next value first (nextDisplacement[0], see the new-drive test),
    // then stepChain moves the whole row, so displacement[0] shows the drive only after both.
    driveSource(c);
    stepChain(c);
}

ParticleChain restingChain(BarrierMode barrier) {
    ParticleChain c{};
    resetChain(c, barrier);
    return c;
}

// The source's displacement in the frame a drive is started and the frames after it.
std::vector<double> sourceHistory(DriveMode mode, int direction, int frames) {
    // values[0] is the frame in which the drive starts; each later entry is one frame on.
    ParticleChain c = restingChain(BarrierMode::Membrane);
    startDrive(c, mode, direction);
    std::vector<double> values;
    for (int f = 0; f < frames; ++f) {
        frame(c);
        values.push_back(c.displacement[0]);
    }
    return values;
}

}  // namespace

TEST(ResetChain, SetsTheRowAtRestForEachBarrier) {
    const struct {
        BarrierMode barrier;
        int lastIndex, barrierWidth;
    } cases[] = {{BarrierMode::None, 23, 4}, {BarrierMode::Wall, 20, 40}, {BarrierMode::Membrane, 20, 4}};
    for (const auto& c : cases) {
        ParticleChain chain = restingChain(BarrierMode::None);
        startDrive(chain, DriveMode::Sine, 1);
        // Seven frames of sine first, so the reset has motion to clear.
        for (int f = 0; f < 7; ++f) frame(chain);
        resetChain(chain, c.barrier);
        EXPECT_EQ(chain.lastIndex, c.lastIndex) << static_cast<int>(c.barrier);
        EXPECT_EQ(chain.barrierWidth, c.barrierWidth) << static_cast<int>(c.barrier);
        EXPECT_EQ(chain.driveMode, DriveMode::None);
        for (int i = 0; i <= chain.lastIndex; ++i) {
            EXPECT_EQ(chain.screenX[i], 30 + 28 * i);
            EXPECT_EQ(chain.displacement[i], 0.0);
            EXPECT_EQ(chain.nextDisplacement[i], 0.0);
            EXPECT_EQ(chain.velocity[i], 0.0);
            EXPECT_EQ(chain.nextVelocity[i], 0.0);
        }
    }
    // The last open-end particle: 30 + 28 × 23 = 674.
    EXPECT_EQ(restingChain(BarrierMode::None).screenX[23], 674.0);
}

TEST(ResetChain, KeepsTheDriveClockAndDirection) {
    ParticleChain c = restingChain(BarrierMode::None);
    startDrive(c, DriveMode::PushLeft, -1);
    for (int f = 0; f < 5; ++f) frame(c);
    const double clock = c.driveClock;
    // The reset clears the row but not the drive's clock and direction, even though the drive mode
    // becomes None.
    resetChain(c, BarrierMode::Wall);
    EXPECT_EQ(c.driveClock, clock);
    EXPECT_EQ(c.driveDirection, -1);
}

TEST(StepChain, AChainNeverResetHasNoRowAndIsLeftAlone) {
    ParticleChain c{};  // zero-filled, as at program start
    startDrive(c, DriveMode::PushRight, 1);
    frame(c);
    frame(c);
    // lastIndex 0 and screenX[0] 0: the driven frames move neither particle 0's place nor its
    // neighbour.
    EXPECT_EQ(c.lastIndex, 0);
    EXPECT_EQ(c.screenX[0], 0.0);
    EXPECT_EQ(c.displacement[1], 0.0);
}

TEST(DriveSource, WithoutADriveTheRowStaysExactlyAtRestWhileTheClockRuns) {
    ParticleChain c = restingChain(BarrierMode::None);
    for (int f = 1; f <= 500; ++f) {
        frame(c);
        for (int i = 0; i <= 23; ++i) ASSERT_EQ(c.screenX[i], 30 + 28 * i) << "frame " << f;
    }
    // The clock advances 0.1 per frame even with no drive: 500 frames give 50.
    EXPECT_NEAR(c.driveClock, 50.0, 1e-9);
}

TEST(DriveSource, APushIsOneRaisedCosineSwingOfTwentyFrames) {
    const std::vector<double> right = sourceHistory(DriveMode::PushRight, 1, 60);
    EXPECT_EQ(right[0], 0.0);  // the frame it is selected in: clock 0
    EXPECT_NEAR(right[1], 1.84, 0.005);
    // Sampled once per frame from clock 0: frames 1 to 20 all lie above 0 and every later one is
    // 0, so the swing covers exactly those 20 frames.
    EXPECT_NEAR(right[6], 29.85, 0.005);  // the peak of 30 is never sampled
    EXPECT_NEAR(right[7], 29.05, 0.005);
    EXPECT_NEAR(right[20], 0.25, 0.005);
    for (int f = 1; f <= 20; ++f) EXPECT_GT(right[f], 0.0) << f;
    for (int f = 1; f <= 6; ++f) EXPECT_GT(right[f], right[f - 1]) << "rising fast, frame " << f;
    for (int f = 7; f <= 20; ++f) EXPECT_LT(right[f], right[f - 1]) << "returning slowly, frame " << f;
    for (std::size_t f = 21; f < right.size(); ++f) EXPECT_EQ(right[f], 0.0) << f;

    const std::vector<double> left = sourceHistory(DriveMode::PushLeft, -1, 60);
    // A push to the left is the exact mirror of one to the right.
    for (std::size_t f = 0; f < left.size(); ++f) EXPECT_EQ(left[f], -right[f]) << f;
}

TEST(DriveSource, TheSineIsSampledAfterTheClockAdvances) {
    const std::vector<double> sine = sourceHistory(DriveMode::Sine, 1, 2000);
    // No zero frame here: the first sample already reads 1.22, and over 2000 frames the sine stays
    // within 0 to 20.
    EXPECT_NEAR(sine[0], 1.22, 0.005);
    EXPECT_NEAR(sine[1], 4.60, 0.005);
    EXPECT_NEAR(sine[2], 9.29, 0.005);
    EXPECT_NEAR(sine[5], 19.90, 0.005);
    EXPECT_GE(*std::min_element(sine.begin(), sine.end()), 0.0);
    EXPECT_LE(*std::max_element(sine.begin(), sine.end()), 20.0);
}

TEST(DriveSource, ANewDriveRestartsTheClockWhileTheRowKeepsMoving) {
    ParticleChain c = restingChain(BarrierMode::None);
    startDrive(c, DriveMode::Sine, 1);
    for (int f = 0; f < 8; ++f) frame(c);
    const double moving = c.displacement[3];
    startDrive(c, DriveMode::PushRight, 1);
    EXPECT_EQ(c.driveClock, 0.0);
    driveSource(c);
    // Clock 0 gives a push no displacement yet, and particle 3 keeps the sine's motion.
    EXPECT_EQ(c.nextDisplacement[0], 0.0);
    EXPECT_EQ(c.displacement[3], moving);
}

TEST(StepChain, EachParticleRepeatsTheSourceOneFrameLaterThanItsNeighbour) {
    for (const DriveMode mode : {DriveMode::PushRight, DriveMode::PushLeft, DriveMode::Sine}) {
        ParticleChain c = restingChain(BarrierMode::None);
        startDrive(c, mode, directionOf(mode));
        std::vector<std::vector<double>> history;  // displacement of every particle at the end of each frame
        for (int f = 0; f < 23; ++f) {
            frame(c);
            history.emplace_back(c.displacement, c.displacement + 24);
        }
        // Particle i at frame f equals the source at frame f − i; particles 1 to 22 are checked.
        for (int f = 0; f < 23; ++f)
            for (int i = 1; i <= 22 && i <= f; ++i)
                ASSERT_NEAR(history[f][i], history[f - i][0], 1e-12) << static_cast<int>(mode) << ": particle " << i << ", frame " << f;
        if (mode != DriveMode::Sine) {
            EXPECT_EQ(history[1][1], 0.0);
            // The push first moves the source in frame 1, so particle i first moves in frame i +
            // 1.
            EXPECT_NE(history[2][1], 0.0);  // particle 1 first moves in frame 2
            EXPECT_EQ(history[9][9], 0.0);
            EXPECT_NE(history[10][9], 0.0);  // particle 9 in frame 10
        }
    }
}

TEST(StepChain, AWallHoldsTheEndAndSendsThePulseBackInvertedWithoutLoss) {
    ParticleChain c = restingChain(BarrierMode::Wall);
    startDrive(c, DriveMode::PushRight, 1);
    std::vector<double> source;  // s(f), the source's displacement at the end of frame f
    auto s = [&](int f) { return f >= 0 && f < static_cast<int>(source.size()) ? source[f] : 0.0; };
    double latePeak = 0;  // at particle 10, after four round trips
    for (int f = 0; f < 400; ++f) {
        frame(c);
        source.push_back(c.displacement[0]);
        if (f >= 320) latePeak = std::max(latePeak, std::abs(c.displacement[10]));
        // Particle 20 at the wall never leaves 30 + 28 × 20 = 590.
        ASSERT_EQ(c.screenX[20], 590.0);
        for (int i = 1; i < 20; ++i) {
            // The pulse and its images, reflected with opposite sign at the wall and at the source.
            double expected = 0;
            // A pulse reaches particle i after i frames and its inverted reflection after 40 − i
            // (20 frames to the wall, 20 − i back); every 40 frames the pair comes round again,
            // and source frames before 0 read as 0.
            for (int k = 0; 40 * k - 40 <= f; ++k)
                expected += s(f - 40 * k - i) - s(f - 40 * (k + 1) + i);
            ASSERT_NEAR(c.displacement[i], expected, 1e-9) << "particle " << i << ", frame " << f;
        }
    }
    // 29.85 is the push's own sampled peak (right[6]), so after frame 320 the pulse has lost
    // nothing.
    EXPECT_NEAR(latePeak, 29.85, 0.005);  // the pulse is still whole
}

TEST(StepChain, AnOpenEndOrAMembraneLetsThePulseLeaveAndTheRowComesExactlyToRest) {
    for (const BarrierMode barrier : {BarrierMode::None, BarrierMode::Membrane}) {
        ParticleChain c = restingChain(barrier);
        const int last = c.lastIndex;
        startDrive(c, DriveMode::PushRight, 1);
        std::vector<double> source;
        for (int f = 0; f < 200; ++f) {
            frame(c);
            source.push_back(c.displacement[0]);
            // The last particle repeats the source `last` frames late (23 open, 20 membrane), and
            // after 200 frames every particle is exactly at rest.
            const double expected = f >= last ? source[f - last] : 0.0;
            ASSERT_NEAR(c.displacement[last], expected, 1e-12) << static_cast<int>(barrier) << " frame " << f;
        }
        for (int i = 0; i <= last; ++i) {
            EXPECT_EQ(c.displacement[i], 0.0) << static_cast<int>(barrier) << " particle " << i;
            EXPECT_EQ(c.screenX[i], 30 + 28 * i);
        }
    }
}

TEST(StepChain, ASineAgainstTheWallStaysBounded) {
    ParticleChain c = restingChain(BarrierMode::Wall);
    startDrive(c, DriveMode::Sine, 1);
    double largest = 0;
    for (int f = 0; f < 200000; ++f) {
        frame(c);
        for (int i = 0; i <= 20; ++i) largest = std::max(largest, std::abs(c.displacement[i]));
    }
    // Bounds taken over particles 0 to 20 through 200000 frames.
    EXPECT_LE(largest, 45.1);
    EXPECT_GT(largest, 20.0);  // the reflections do add up beyond the source's own swing
}

TEST(StepChain, ABarrierChosenMidPulseStopsEverything) {
    ParticleChain c = restingChain(BarrierMode::None);
    startDrive(c, DriveMode::PushRight, 1);
    for (int f = 0; f < 12; ++f) frame(c);
    // The reset sets the drive mode to None with 8 of the push's 20 frames still to come, so the
    // source never moves again and the pulse already under way is zeroed.
    resetChain(c, BarrierMode::Membrane);
    for (int f = 0; f < 50; ++f) {
        frame(c);
        for (int i = 0; i <= 20; ++i) ASSERT_EQ(c.displacement[i], 0.0) << "particle " << i << ", frame " << f;
    }
}
