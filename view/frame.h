#pragma once

#include "model/particle_chain.h"
#include "view/sprites.h"

// The particle drawn with the blue ball in the top row, so that one particle can be followed.
constexpr int MARKED_PARTICLE = 9;

// Draws the moving parts of one frame onto the work page: the row of particles repeated in 14 rows,
// particle MARKED_PARTICLE marked in the top row, the black source plate and the blue end plate. Called once per
// frame right after stepChain, with WORK_PAGE selected; it selects, copies and waits for nothing.
void drawFrame(const ParticleChain& chain, const Sprites& sprites);
