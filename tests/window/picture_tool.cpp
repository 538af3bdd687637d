// Converts and compares the pictures of the window tests.
//   picture_tool convert IN OUT.png          IN: .xwd (an xwd capture), .ppm or .png
//   picture_tool compare A B                 exit 0 if A and B have the same size and RGB pixels
//   picture_tool pixel IN X Y                prints the pixel as RRGGBB
//   picture_tool size IN                     prints the width and the height
//   picture_tool scaled A B SCALE            exit 0 if A is B scaled by a whole number, centred on black

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/png_io.h"

namespace {

// Pixels are stored row by row. at masks off alpha so that comparisons see only RGB, and x and y
// must lie inside the picture.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb32> pixels;
    Rgb32 at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};

// Only the final suffix counts, so "a.xwd.png" is read as a PNG.
bool endsWith(const std::string& s, const char* suffix) {
    return s.size() >= std::strlen(suffix) && s.compare(s.size() - std::strlen(suffix), std::string::npos, suffix) == 0;
}

// Gives the whole file as bytes, or nothing if it cannot be opened.
std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An xwd capture of a true-colour window (ZPixmap, 24 or 32 bits per pixel).
bool readXwd(const std::string& path, Picture& p) {
    // The header is read as big-endian 32-bit fields by index, so field(4) is bytes 16..19. The
    // 100-byte minimum covers field 19, the last one used.
    const std::vector<unsigned char> b = fileBytes(path);
    if (b.size() < 100) return false;
    auto field = [&](int i) {
        return std::uint32_t{b[4 * i]} << 24 | b[4 * i + 1] << 16 | b[4 * i + 2] << 8 | b[4 * i + 3];
    };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
    const std::uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const std::uint32_t masks[3] = {field(14), field(15), field(16)}, colours = field(19);
    // Pixel data follow the header and 12 bytes for each colour entry.
    const std::size_t data = headerSize + 12 * std::size_t{colours};
    // Format 2 is ZPixmap. Every line must be present before any pixel is read, so a short file is
    // rejected as a whole.
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24) || b.size() < data + std::size_t{bytesPerLine} * height)
        return false;
    p.width = static_cast<int>(width);
    p.height = static_cast<int>(height);
    p.pixels.assign(std::size_t{width} * height, 0);
    const int bytes = static_cast<int>(bitsPerPixel / 8);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* q = &b[data + y * bytesPerLine + x * bytes];
            std::uint32_t v = 0;
            // Byte order 0 puts byte i at bits 8i: a 32-bit pixel stored 33 22 11 00 becomes
            // 0x00112233. Any other order reverses the bytes.
            for (int i = 0; i < bytes; ++i) v |= std::uint32_t{q[byteOrder == 0 ? i : bytes - 1 - i]} << (8 * i);
            Rgb32 rgb = 0xFF000000;
            for (int c = 0; c < 3; ++c) {
                // Each mask is shifted down to its lowest set bit, bringing that channel to bits
                // 0..7. With mask 0x00FF0000, red moves down by 16 and then goes back to bits
                // 16..23, green to 8..15 and blue to 0..7.
                std::uint32_t part = v & masks[c], mask = masks[c];
                while (mask && !(mask & 1)) mask >>= 1, part >>= 1;
                rgb |= (part & 0xFF) << (16 - 8 * c);
            }
            p.pixels[y * width + x] = rgb;
        }
    return true;
}

bool readPpm(const std::string& path, Picture& p) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int maxValue = 0;
    // The header must be "P6", a width, a height and a maximum of 255. fgetc then consumes the one
    // whitespace byte before the binary data.
    const bool ok = std::fscanf(f, "P6 %d %d %d", &p.width, &p.height, &maxValue) == 3 && maxValue == 255 && std::fgetc(f) != EOF;
    std::vector<unsigned char> rgb(ok ? std::size_t(p.width) * p.height * 3 : 0);
    // A file shorter than width x height x 3 bytes leaves complete false, and the picture is not
    // used.
    const bool complete = ok && std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
    std::fclose(f);
    if (!complete) return false;
    p.pixels.resize(std::size_t(p.width) * p.height);
    for (std::size_t i = 0; i < p.pixels.size(); ++i)
        p.pixels[i] = 0xFF000000u | rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    return true;
}

// The reader is chosen by extension, and everything else goes to libpng, where an empty result
// means failure.
bool readPicture(const std::string& path, Picture& p) {
    if (endsWith(path, ".xwd")) return readXwd(path, p);
    if (endsWith(path, ".ppm")) return readPpm(path, p);
    p.pixels = readPng(path, p.width, p.height);
    return !p.pixels.empty();
}

// Prints only the first difference, then the total, so the output stays short however many pixels
// differ.
int compare(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    long differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y) && differing++ == 0)
                std::printf("first difference at (%d, %d): %06x and %06x\n", x, y, a.at(x, y), b.at(x, y));
    std::printf("%ld pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
}

int compareScaled(const Picture& big, const Picture& page, int scale) {
    // The scaled page must be centred. A 1920 x 1080 capture of a 640 x 480 page at scale 2 gives
    // left = (1920 - 1280) / 2 = 320 and top = (1080 - 960) / 2 = 60.
    const int left = (big.width - page.width * scale) / 2, top = (big.height - page.height * scale) / 2;
    long differing = 0;
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) {
            // Each capture pixel maps back to a page pixel by integer division. The inside test
            // checks x >= left first, because for x just left of the border, division rounds
            // toward zero and would give page column 0.
            const int px = (x - left) / scale, py = (y - top) / scale;
            const bool inside = x >= left && y >= top && px < page.width && py < page.height;
            // Everything outside the scaled page must be black, compared without alpha as 0.
            const Rgb32 want = inside ? page.at(px, py) : 0;
            if (big.at(x, y) != want && differing++ == 0)
                std::printf("first difference at (%d, %d): %06x instead of %06x\n", x, y, big.at(x, y), want);
        }
    std::printf("%ld pixels differ\n", differing);
    return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    Picture a, b;
    // The first picture is read before the command is checked, so an unreadable picture is
    // reported even for a wrong command. convert, size and pixel need only this one.
    if (argc < 3 || !readPicture(argv[2], a)) {
        std::fprintf(stderr, "cannot read the picture %s\n", argc > 2 ? argv[2] : "(none given)");
        return 2;
    }
    if (command == "convert" && argc == 4) return writePng(argv[3], a.pixels, a.width, a.height) ? 0 : 2;
    if (command == "size" && argc == 3) {
        std::printf("%d %d\n", a.width, a.height);
        return 0;
    }
    if (command == "pixel" && argc == 5) {
        std::printf("%06x\n", a.at(std::atoi(argv[3]), std::atoi(argv[4])));
        return 0;
    }
    // compare and scaled need a second picture, and scaled also needs the whole-number scale as
    // its fifth argument.
    if (argc < 4 || !readPicture(argv[3], b)) {
        std::fprintf(stderr, "cannot read the picture %s\n", argc > 3 ? argv[3] : "(none given)");
        return 2;
    }
    if (command == "compare") return compare(a, b);
    if (command == "scaled" && argc == 5) return compareScaled(a, b, std::atoi(argv[4]));
    std::fprintf(stderr, "usage: picture_tool convert|compare|pixel|size|scaled ...\n");
    return 2;
}
