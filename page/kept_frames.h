#pragma once

// The record of the frames the browser page can step back to: for each frame the program's state
// after it (the chain and the speed) and the two pages it was drawn from, so that a kept frame can
// be drawn again with the program's own drawing code. Pages are kept as rows, each distinct row
// once: the few pages a run draws from (the scene with this or that button lit, a label scrap in a
// corner) share almost all their rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/particle_chain.h"
#include "screen/screen.h"
#include "program/program.h"

// Frames are numbered from 1, the first frame the program runs after its start.
constexpr std::int32_t KEPT_FRAMES = 3600;  // the newest this many are kept, whatever the speed

using KeptPage = std::uint32_t;  // a page in the record

struct FrameState {
    ParticleChain chain;        // after the frame's step
    std::int32_t frameDelayMs;  // the speed set in the frame
    KeptPage background;        // the background page as the frame left it
    KeptPage base;              // the work page as the frame's drawing of the moving parts found it
};

struct KeptFrames {
    // Frame n at (n - 1) % KEPT_FRAMES; grows as frames come, so that a start need not clear
    // megabytes for frames not run yet.
    std::vector<FrameState> ring;
    std::int32_t newest = 0;  // the newest kept frame's number; 0 when none is kept
    std::int32_t oldest = 1;  // the oldest's; above `newest` when none is kept

    std::vector<Rgb32> rows;                                     // the distinct rows, one after the other
    std::unordered_multimap<std::uint64_t, std::uint32_t> rowsByHash;  // row number by its pixels' hash
    std::vector<std::array<std::uint32_t, SCREEN_HEIGHT>> pages;  // each kept page's rows

    // Every frame's input that shapes the scene, from frame 1 on, by frame number; frames not
    // listed took none. Kept whole (they are few), so that a link can make the scene again.
    std::vector<std::pair<std::int32_t, FrameInput>> inputs;

    KeptPage background = 0;  // the background page as it is now
    KeptPage base = 0;        // what the frame being drawn is drawn on
};

// Forgets every frame and page.
void clearKeptFrames(KeptFrames& kept);
// Keeps a page (SCREEN_WIDTH x SCREEN_HEIGHT pixels), or finds it kept already.
KeptPage keepPage(KeptFrames& kept, const std::vector<Rgb32>& pixels);
// The pixels of a kept page.
std::vector<Rgb32> keptPage(const KeptFrames& kept, KeptPage page);
// Called once per frame after the chain's step, before the moving parts are drawn: notes the pages
// the frame is drawn from, taken from the facility's pages when the scene was redrawn in the frame
// (which leaves a label scrap on the work page), else the background as before.
void keepFrameBase(KeptFrames& kept, bool sceneRedrawn);
// Called once per frame after keepFrameBase: keeps it as frame newest + 1, dropping the oldest
// frame when KEPT_FRAMES are kept.
void keepFrame(KeptFrames& kept, const ParticleChain& chain, std::int32_t frameDelayMs, FrameInput input = {});
// The inputs of frames 1 to `last`, one for each frame.
std::vector<FrameInput> keptInputs(const KeptFrames& kept, std::int32_t last);
// Kept frame `number`, or nullptr when it is not kept.
const FrameState* keptFrame(const KeptFrames& kept, std::int32_t number);
// Forgets the frames (and inputs) after frame `number`.
void dropFramesAfter(KeptFrames& kept, std::int32_t number);
// The memory the record holds, in bytes.
std::size_t keptBytes(const KeptFrames& kept);
