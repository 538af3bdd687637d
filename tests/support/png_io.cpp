/*
 * Converts between vectors of 0xAARRGGBB pixels and PNG files through libpng's simplified
 * png_image interface. readPng asks libpng for packed 8-bit RGB and widens each triple to an
 * opaque pixel. writePng first tries toPalette and writes a colour-mapped PNG, and falls back to
 * plain RGB when more than 256 distinct colours appear. Alpha is dropped on writing and set to
 * 0xFF on reading, so a round trip keeps only red, green and blue.
 */
#include "tests/support/png_io.h"

#include <png.h>

#include <map>

std::vector<Rgb32> readPng(const std::string& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // On failure width and height are left as they were, so callers can tell a failure only by the
    // empty vector.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means packed rows, so pixel i's bytes are rgb[3i], rgb[3i + 1] and rgb[3i
    // + 2].
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<Rgb32> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    return pixels;
}

namespace {

// A picture of at most 256 colours (every picture the program draws) as palette indexes, which
// keeps the files small; false if it has more colours.
bool toPalette(const std::vector<Rgb32>& pixels, std::vector<unsigned char>& indexes, std::vector<unsigned char>& palette) {
    // Colours are numbered in the order they first appear, with alpha masked off: pixels grey,
    // black, grey give indexes 0, 1, 0 and a six-byte palette.
    std::map<Rgb32, unsigned char> index;
    indexes.reserve(pixels.size());
    for (Rgb32 p : pixels) {
        const Rgb32 rgb = p & 0xFFFFFF;
        auto found = index.find(rgb);
        if (found == index.end()) {
            // A 257th distinct colour ends the attempt, and writePng then leaves the partly filled
            // vectors unused.
            if (index.size() == 256) return false;
            found = index.emplace(rgb, static_cast<unsigned char>(index.size())).first;
            for (int shift : {16, 8, 0}) palette.push_back(static_cast<unsigned char>(rgb >> shift));
        }
        indexes.push_back(found->second);
    }
    return true;
}

}  // namespace

bool writePng(const std::string& path, const std::vector<Rgb32>& pixels, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    std::vector<unsigned char> indexes, palette;
    if (toPalette(pixels, indexes, palette)) {
        image.format = PNG_FORMAT_RGB_COLORMAP;
        // Each entry takes three palette bytes, so two colours give 6 bytes and 2 entries.
        image.colormap_entries = static_cast<png_uint_32>(palette.size() / 3);
        return png_image_write_to_file(&image, path.c_str(), 0, indexes.data(), 0, palette.data()) != 0;
    }
    std::vector<unsigned char> rgb;
    rgb.reserve(pixels.size() * 3);
    for (Rgb32 p : pixels) {
        rgb.push_back(static_cast<unsigned char>(p >> 16));
        rgb.push_back(static_cast<unsigned char>(p >> 8));
        rgb.push_back(static_cast<unsigned char>(p));
    }
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
