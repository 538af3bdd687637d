/*
 * Keeps the page's frame record compactly. keepPage splits a page into rows, stores each distinct
 * row once in `rows`, finding it again by hash and full compare, and stores the page as its list
 * of row numbers, itself kept once. keepFrameBase notes which kept pages the frame is drawn from;
 * keepFrame then writes the frame's state into a ring of KEPT_FRAMES slots chosen by frame number.
 * keptFrame, dropFramesAfter and keptInputs read or trim the ring and inputs through `oldest` and
 * `newest`.
 */
#include "page/kept_frames.h"

#include <algorithm>
#include <cstring>

#include "screen/events.h"
#include "view/scene.h"

namespace {

std::uint64_t hashRow(const Rgb32* row) {
    std::uint64_t h = 14695981039346656037u;  // FNV-1a over whole pixels
    for (int x = 0; x < SCREEN_WIDTH; ++x) h = (h ^ row[x]) * 1099511628211u;
    return h;
}

std::uint32_t keepRow(KeptFrames& kept, const Rgb32* row) {
    const std::uint64_t hash = hashRow(row);
    // Different rows can share a hash, so each candidate is compared pixel by pixel and only an
    // exact match is reused.
    const auto [first, last] = kept.rowsByHash.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (std::equal(row, row + SCREEN_WIDTH, &kept.rows[std::size_t{it->second} * SCREEN_WIDTH])) return it->second;
    // A new row's number is its index counted in rows: with 3 rows stored it gets 3.
    const auto number = static_cast<std::uint32_t>(kept.rows.size() / SCREEN_WIDTH);
    kept.rows.insert(kept.rows.end(), row, row + SCREEN_WIDTH);
    kept.rowsByHash.emplace(hash, number);
    return number;
}

}  // namespace

void clearKeptFrames(KeptFrames& kept) {
    kept.newest = 0;
    kept.oldest = 1;
    kept.rows.clear();
    kept.rowsByHash.clear();
    kept.pages.clear();
    kept.inputs.clear();
}

KeptPage keepPage(KeptFrames& kept, const std::vector<Rgb32>& pixels) {
    std::array<std::uint32_t, SCREEN_HEIGHT> page;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) page[y] = keepRow(kept, &pixels[static_cast<std::size_t>(y) * SCREEN_WIDTH]);
    // Pages are found by a linear search over whole row lists, cheap only while few distinct pages
    // are kept.
    const auto found = std::find(kept.pages.begin(), kept.pages.end(), page);
    if (found != kept.pages.end()) return static_cast<KeptPage>(found - kept.pages.begin());
    kept.pages.push_back(page);
    return static_cast<KeptPage>(kept.pages.size() - 1);
}

std::vector<Rgb32> keptPage(const KeptFrames& kept, KeptPage page) {
    std::vector<Rgb32> pixels(std::size_t{SCREEN_WIDTH} * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * SCREEN_WIDTH], &kept.rows[std::size_t{kept.pages[page][y]} * SCREEN_WIDTH],
                    SCREEN_WIDTH * sizeof(Rgb32));
    return pixels;
}

void keepFrameBase(KeptFrames& kept, bool sceneRedrawn) {
    if (sceneRedrawn) {
        kept.background = keepPage(kept, pageSnapshot(BACKGROUND_PAGE));
        kept.base = keepPage(kept, pageSnapshot(WORK_PAGE));
    } else {
        // Without a redraw the moving parts are drawn on the background as it stands, so both name
        // one page.
        kept.base = kept.background;
    }
}

void keepFrame(KeptFrames& kept, const ParticleChain& chain, std::int32_t frameDelayMs, FrameInput input) {
    ++kept.newest;
    if (input != FrameInput{}) kept.inputs.emplace_back(kept.newest, input);
    // The slot is at most one past the ring's end: the ring is as long as the most frames kept.
    const auto slot = static_cast<std::size_t>((kept.newest - 1) % KEPT_FRAMES);
    const FrameState frame{chain, frameDelayMs, kept.background, kept.base};
    if (slot < kept.ring.size())
        kept.ring[slot] = frame;
    else
        kept.ring.push_back(frame);
    // At newest 3601 the slot is 0, frame 1's, and oldest rises to 2.
    kept.oldest = std::max(kept.oldest, kept.newest - KEPT_FRAMES + 1);
}

const FrameState* keptFrame(const KeptFrames& kept, std::int32_t number) {
    if (number < kept.oldest || number > kept.newest) return nullptr;
    // Same slot rule as keepFrame; the range check above excludes overwritten slots.
    return &kept.ring[(number - 1) % KEPT_FRAMES];
}

void dropFramesAfter(KeptFrames& kept, std::int32_t number) {
    // Newest stops at oldest - 1: with oldest 5, dropping after 2 leaves newest 4, an empty
    // record.
    if (number < kept.newest) kept.newest = std::max(number, kept.oldest - 1);
    while (!kept.inputs.empty() && kept.inputs.back().first > kept.newest) kept.inputs.pop_back();
}

std::vector<FrameInput> keptInputs(const KeptFrames& kept, std::int32_t last) {
    // Frame n's input lands at n - 1; frames without one stay FrameInput{}, and last ≤ 0 gives
    // none.
    std::vector<FrameInput> inputs(static_cast<std::size_t>(std::max(last, 0)));
    for (const auto& [frame, input] : kept.inputs)
        if (frame <= last) inputs[static_cast<std::size_t>(frame - 1)] = input;
    return inputs;
}

std::size_t keptBytes(const KeptFrames& kept) {
    // Counts capacities, so reserved space is included, and each map node as its key, value and
    // two pointers.
    return kept.ring.capacity() * sizeof(FrameState) + kept.rows.capacity() * sizeof(Rgb32) +
           kept.rowsByHash.size() * (sizeof(std::uint64_t) + sizeof(std::uint32_t) + 2 * sizeof(void*)) +
           kept.rowsByHash.bucket_count() * sizeof(void*) + kept.pages.capacity() * sizeof(kept.pages[0]);
}
