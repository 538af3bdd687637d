// Feeds the headless facility arbitrary sequences of calls with arbitrary arguments: NaN,
// infinities, huge and negative values, page numbers out of range, empty and odd-sized images,
// long and odd text, keys and mouse events. Time is simulated, so waits cost nothing; every other
// call must finish in time bounded by the pixels it can touch (libFuzzer's -timeout catches one
// that does not). Copies look only where the rows' marks say pages may differ: after every copy
// the target must equal the source, and a window copy kept up to date the same way must equal the
// visible page.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "screen/events.h"
#include "screen/run.h"
#include "screen/screen.h"
#include "screen/virtual_host.h"

namespace {

// Reads the fuzzer's bytes as arguments; past the end everything reads as zero.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t int32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return static_cast<std::int32_t>(v);
    }
    // A coordinate or radius: often a special value, sometimes any bit pattern.
    float number() {
        static const float specials[] = {0.0f, -0.0f, 0.5f, -0.5f, 2.5f, 639.5f, 479.5f, 640.0f, 1e9f, -1e9f, 1e30f, -1e30f,
                                         std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                         std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(),
                                         std::numeric_limits<float>::denorm_min()};
        const std::uint8_t kind = byte();
        if (kind < 96) return static_cast<float>(static_cast<std::int16_t>(byte() << 8 | byte())) / (kind % 3 ? 1.0f : 4.0f);
        if (kind < 192) return specials[kind % (sizeof specials / sizeof specials[0])];
        const std::int32_t bits = int32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string text() {
        std::size_t length = byte();
        if (length > 250) length = static_cast<std::size_t>(byte()) * 40;  // now and then a long one
        std::string s;
        for (std::size_t i = 0; i < length; ++i) s.push_back(static_cast<char>(byte()));
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A finding that is no crash: said, and made one for the fuzzer.
void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A window's copy of the visible page, brought up to date as a window backend does it, and
// compared with a plain copy of the page.
struct Window {
    ShownPicture shown;
    std::vector<Rgb32> updated = std::vector<Rgb32>(SCREEN_WIDTH * SCREEN_HEIGHT);
    std::vector<Rgb32> plain = std::vector<Rgb32>(SCREEN_WIDTH * SCREEN_HEIGHT);

    void refreshAndCheck() {
        updateShownPicture(shown, updated.data());
        std::uint64_t never = ~std::uint64_t{0};
        copyVisiblePageIfChanged(never, plain.data());
        check(updated == plain, "the window's copy differs from the visible page");
    }
};

// The input's calls as a program, run to their end or to the program's.
Resumable<> play(Reader& in, Window& window) {
    Image images[3];
    while (!in.done()) {
        switch (in.byte() % 25) {
            case 0:
                setPages(in.int32(), in.int32());
                window.refreshAndCheck();
                break;
            case 1: {
                const std::int32_t source = in.int32(), target = in.int32();
                copyPage(source, target);
                const std::vector<Rgb32> from = pageSnapshot(source), to = pageSnapshot(target);
                check(from.empty() || to.empty() || from == to, "a copy differs from its source");  // empty: no such page
                window.refreshAndCheck();
                break;
            }
            case 2: drawLine(in.number(), in.number(), in.number(), in.number(), in.int32()); break;
            case 3: drawBox(in.number(), in.number(), in.number(), in.number(), in.int32()); break;
            case 4: fillBox(in.number(), in.number(), in.number(), in.number(), in.int32()); break;
            case 5: drawCircle(in.number(), in.number(), in.number(), in.int32()); break;
            case 6: fillCircle(in.number(), in.number(), in.number(), in.int32()); break;
            case 7: floodFill(in.number(), in.number(), in.int32(), in.int32()); break;
            case 8: {
                Image& into = images[in.byte() % 3];
                captureImage(in.number(), in.number(), in.number(), in.number(), into);
                break;
            }
            case 9: {
                const Image& image = images[in.byte() % 3];
                putImage(in.number(), in.number(), image, in.byte() % 2 ? PutMode::Transparent : PutMode::Opaque);
                break;
            }
            case 10: drawText(in.number(), in.number(), in.text()); break;
            case 11: locateText(in.int32(), in.int32()); break;
            case 12: printText(in.text(), in.byte() % 2); break;
            case 13: setTextColours(in.int32(), in.int32()); break;
            case 14: co_await pollKey(); break;
            case 15: co_await pollMouse(); break;
            case 16: co_await sleepMs(static_cast<std::int16_t>(in.int32())); break;  // simulated: cheap, but a wait is its length
            case 17: queueKey(in.text()); break;
            case 18: pointerMoved(in.int32(), in.int32()); break;
            case 19: buttonsHeld(in.int32()); break;
            case 20: windowActivated(in.byte() % 2); break;
            case 21: wheelTurned(in.int32() % 1000); break;
            case 22: pointerLeft(); break;
            case 23:
                if (const std::uint8_t b = in.byte(); b == 0xEE)
                    co_await endProgram(in.int32());
                else if (b == 0xED)
                    requestEnd();
                break;
            case 24: buttonsTapped(in.int32()); break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh facility and clock for every input, so that every finding reproduces on its own.
    VirtualHost host;
    resetScreenState();
    setHost(host);
    openScreen();
    Window window;
    Reader in(data, size);
    runToEnd(play(in, window));
    window.refreshAndCheck();
    useRealTimeHost();
    return 0;
}
