// Writes the program's icon for the desktop, the picture the window shows as its icon, as a square
// PNG of SIZE pixels with transparency, the ball enlarged by a whole number. Usage: make_icon SIZE OUT.png

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "program/icon.h"

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 17) {
        std::fprintf(stderr, "usage: make_icon SIZE OUT.png (SIZE at least 17)\n");
        return 2;
    }
    std::vector<unsigned char> rgba;
    for (std::uint32_t p : ballIcon(size))
        for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<unsigned char>(p >> shift));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, argv[2], 0, rgba.data(), 0, nullptr) ? 0 : 1;
}
