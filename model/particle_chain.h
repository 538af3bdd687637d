#pragma once

// The particle model: one row of particles between a driven source (particle 0) and a receiver
// end (the last particle), each displaced only along the row. Time is counted in frames; nothing
// here draws, waits or knows the clock. See doc/model.md for the update rule.

#include <cstdint>

enum class DriveMode { None, PushLeft, Sine, PushRight };
enum class BarrierMode { None, Wall, Membrane };

// The direction a drive starts with: -1 for the push to the left, +1 for the sine and the push to
// the right.
constexpr std::int32_t directionOf(DriveMode mode) { return mode == DriveMode::PushLeft ? -1 : +1; }

constexpr int CHAIN_CAPACITY = 31;

// The index of the row's last particle, the receiver end, for `barrier`: with no barrier the row
// runs on past the picture's right edge, with a membrane or a wall it ends at the barrier.
constexpr std::int32_t lastIndexFor(BarrierMode barrier) { return barrier == BarrierMode::None ? 23 : 20; }

struct ParticleChain {
    std::int32_t spacing;   // rest distance between neighbours, pixels (28)
    std::int32_t originX;   // rest x of particle 0 (30)
    std::int32_t lastIndex; // lastIndexFor(barrierMode)
    double screenX[CHAIN_CAPACITY];           // where particle i is drawn: rest x + displacement
    double displacement[CHAIN_CAPACITY];      // from the rest position, pixels, positive to the right
    double nextDisplacement[CHAIN_CAPACITY];  // for the end of this frame; entry 0 set by the drive
    double velocity[CHAIN_CAPACITY];          // change of displacement in the previous frame
    double nextVelocity[CHAIN_CAPACITY];      // change of displacement in this frame
    std::int32_t driveDirection;  // directionOf(driveMode) once a drive has started, 0 before
    double driveClock;            // restarted by startDrive, advanced by driveSource
    DriveMode driveMode;
    BarrierMode barrierMode;
    std::int32_t barrierWidth;  // the end plate spans barrierWidth + 1 columns: 40 for a wall, else 4
};

// Puts the whole row at rest for `barrier` and stops the drive; keeps driveClock and driveDirection.
void resetChain(ParticleChain& chain, BarrierMode barrier);
// Starts a drive from clock 0; `direction` is directionOf(mode).
void startDrive(ParticleChain& chain, DriveMode mode, std::int32_t direction);
// Sets the source's next displacement and advances the drive clock. Called once per frame, after
// the frame's input has been handled and before stepChain.
void driveSource(ParticleChain& chain);
// Moves every particle on by one frame. Called once per frame, after driveSource.
void stepChain(ParticleChain& chain);
