/*
 * Renders the ball sprite into an icon pixel buffer.
 */
#include "program/icon.h"

#include "view/scene.h"
#include "view/sprites.h"

std::vector<std::uint32_t> ballIcon(int size) {
    Sprites sprites;
    openScreen();
    makeSprites(sprites, PARTICLE_RADIUS);
    const Image& ball = sprites.ballSprite;
    // With size 48 and a 17-pixel ball, the scale is 2 and the margin is (48 − 34) / 2 = 7.
    const int scale = size / ball.width();
    const int margin = (size - scale * ball.width()) / 2;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, 0);
    for (int y = 0; y < scale * ball.height(); ++y)
        for (int x = 0; x < scale * ball.width(); ++x) {
            const Rgb32 p = ball.pixel(x / scale, y / scale);
            // Key-coloured pixels stay 0, fully transparent; the rest get full alpha.
            if (p != TRANSPARENT_KEY) pixels[static_cast<std::size_t>(margin + y) * size + margin + x] = p | 0xFF000000;
        }
    return pixels;
}
