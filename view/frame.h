#pragma once

#include <array>
#include <cstdint>

#include "model/particle_chain.h"
#include "view/sprites.h"

// The particle drawn with the blue ball in the top row, so that one particle can be followed.
constexpr int MARKED_PARTICLE = 9;

// Where the top row of balls stands: the y of its sprites. The rows below follow a spacing apart.
constexpr int TOP_ROW_Y = 20;
// The band of the picture's rows that holds the top row of balls (the marked one among them) with
// the top of both plates and a little ground around them, and none of the row below: the strip
// that the page's worksheet cuts from each frame.
constexpr int TOP_BAND_Y = 12;
constexpr int TOP_BAND_HEIGHT = 32;

// Where a frame puts its moving parts, in the single precision the drawing takes: all that a
// frame's picture depends on besides the background and the sprites. Two frames of equal placement
// on the same background are the same picture.
struct FramePlacement {
    std::array<float, CHAIN_CAPACITY> x{};  // 1..lastIndex - 1: the balls; 0: the source plate; lastIndex: the end plate
    std::int32_t lastIndex = 0;
    std::int32_t spacing = 0;
    float endPlateWidth = 0;
    bool operator==(const FramePlacement&) const = default;
};
FramePlacement placementOf(const ParticleChain& chain);

// Draws the moving parts of one frame onto the work page: the row of particles repeated in 14 rows,
// particle MARKED_PARTICLE marked in the top row, the black source plate and the blue end plate. Called once per
// frame right after stepChain, with WORK_PAGE selected; it selects, copies and waits for nothing.
void drawFrame(const ParticleChain& chain, const Sprites& sprites);
