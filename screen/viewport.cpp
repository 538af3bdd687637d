/*
 * Places the page in a window and maps window points back to page pixels. fitPage scales by the
 * largest whole number that fits and centres the result. A window smaller than the page falls back
 * to fillPage, which keeps the page's proportions at any size. pagePoint maps a point back through
 * either kind of viewport.
 */
#include "screen/viewport.h"

#include <algorithm>

#include "screen/screen.h"

Viewport fitPage(int windowWidth, int windowHeight) {
    const int w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
    // For 1920 x 1080: min(3, 2) = 2, giving 1280 x 960 at (320, 60).
    const int scale = std::min(w / SCREEN_WIDTH, h / SCREEN_HEIGHT);
    if (scale < 1) return fillPage(w, h);
    const int width = SCREEN_WIDTH * scale, height = SCREEN_HEIGHT * scale;
    return {(w - width) / 2, (h - height) / 2, width, height};
}

Viewport fillPage(int windowWidth, int windowHeight) {
    const int w = std::max(windowWidth, 1), h = std::max(windowHeight, 1);
    int width, height;
    // Cross-multiplied to compare aspect ratios without division. For 320 x 200, 153600 > 128000,
    // so the height decides: 266 x 200 at (27, 0).
    if (static_cast<long long>(w) * SCREEN_HEIGHT <= static_cast<long long>(h) * SCREEN_WIDTH) {
        width = w;  // narrower than 4:3: the width decides
        height = std::max(1, static_cast<int>(static_cast<long long>(w) * SCREEN_HEIGHT / SCREEN_WIDTH));
    } else {
        height = h;
        width = std::max(1, static_cast<int>(static_cast<long long>(h) * SCREEN_WIDTH / SCREEN_HEIGHT));
    }
    return {(w - width) / 2, (h - height) / 2, width, height};
}

bool pagePoint(const Viewport& v, int wx, int wy, int& px, int& py) {
    if (wx < v.x || wy < v.y || wx >= v.x + v.width || wy >= v.y + v.height) return false;
    // The offset is below the viewport's width, so truncation keeps px from 0 to SCREEN_WIDTH - 1;
    // the same holds for py.
    px = static_cast<int>(static_cast<long long>(wx - v.x) * SCREEN_WIDTH / v.width);
    py = static_cast<int>(static_cast<long long>(wy - v.y) * SCREEN_HEIGHT / v.height);
    return true;
}
