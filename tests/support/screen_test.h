#pragma once

// A fixture that gives each test a freshly opened screen with simulated time, and helpers to look
// at pages and compare them with expected pictures.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "screen/events.h"
#include "screen/host.h"
#include "screen/run.h"
#include "screen/screen.h"
#include "screen/virtual_host.h"

using Page = std::vector<Rgb32>;

inline Rgb32 at(const Page& page, int x, int y) { return page[static_cast<std::size_t>(y) * SCREEN_WIDTH + x]; }

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetScreenState();
        setHost(host);
        openScreen();
    }
    void TearDown() override { useRealTimeHost(); }

    VirtualHost host;
};

// Fails unless `actual` equals `expected` pixel for pixel, comparing red, green and blue (the window
// never shows alpha). On failure writes NAME-actual.png, NAME-expected.png and NAME-diff.png (the
// expected picture faded, the differing pixels bright green) into the current directory and names
// the first difference.
void expectSamePicture(const Page& actual, const Page& expected, const std::string& name);

// Runs `call` (a poll or a wait of the facility) headless to its end and gives its value; fails the
// test if it ended the program. See endsWith for those that do.
template <class T>
T now(Resumable<T> call) {
    std::optional<T> value;
    const auto keep = [](Resumable<T> c, std::optional<T>& into) -> Resumable<> { into = co_await c; };
    const std::optional<std::int32_t> ended = runToEnd(keep(std::move(call), value));
    EXPECT_FALSE(ended) << "ended the program with status " << ended.value_or(0);
    return value.value_or(T{});
}
inline void now(Resumable<> call) {
    const std::optional<std::int32_t> ended = runToEnd(std::move(call));
    EXPECT_FALSE(ended) << "ended the program with status " << ended.value_or(0);
}

// The status a part of a program that ends it ends it with, run headless; -1 when it does not.
inline std::int32_t endsWith(Resumable<> part) { return runToEnd(std::move(part)).value_or(-1); }

// The pixel count of each colour on a page.
std::size_t countColour(const Page& page, Rgb32 colour);
