#include "view/frame.h"

namespace {

constexpr int ROWS = 14;
constexpr float PLATE_TOP = 15, PLATE_BOTTOM = 415;
constexpr Rgb32 SOURCE_PLATE = 0xFF000000;
constexpr Rgb32 END_PLATE = 0xFF0000FF;

}  // namespace

// Positions are doubles, handed over in single precision; the facility rounds them. A plate's far
// edge is its near edge plus its width, added in single precision, so it keeps its width anywhere.
FramePlacement placementOf(const ParticleChain& chain) {
    FramePlacement placed;
    placed.lastIndex = chain.lastIndex;
    placed.spacing = chain.spacing;
    placed.x[0] = static_cast<float>(chain.screenX[0] + 8.0);
    for (int i = 1; i <= chain.lastIndex - 1; ++i) placed.x[i] = static_cast<float>(chain.screenX[i]);
    placed.x[chain.lastIndex] = static_cast<float>(chain.screenX[chain.lastIndex] + 5.0);
    placed.endPlateWidth = static_cast<float>(chain.barrierWidth);
    return placed;
}

void drawFrame(const ParticleChain& chain, const Sprites& sprites) {
    const FramePlacement placed = placementOf(chain);
    for (int i = 1; i <= placed.lastIndex - 1; ++i) {
        for (int j = 0; j < ROWS; ++j) {
            const auto y = static_cast<float>(j * placed.spacing + TOP_ROW_Y);
            putImage(placed.x[i], y, sprites.ballSprite, PutMode::Transparent);
            if (i == MARKED_PARTICLE && j == 0) putImage(placed.x[i], y, sprites.markerSprite, PutMode::Transparent);
        }
    }
    const float source = placed.x[0], end = placed.x[placed.lastIndex];
    fillBox(source, PLATE_TOP, source + 8.0f, PLATE_BOTTOM, SOURCE_PLATE);
    fillBox(end, PLATE_TOP, end + placed.endPlateWidth, PLATE_BOTTOM, END_PLATE);
}
