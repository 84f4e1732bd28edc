/*
 * Moves pictures between memory and PNG files through libpng. The two writers check the buffer
 * sizes and share WritePng, which builds row pointers and a colour table for Encode.
 * ReadIndexedPng creates the libpng structures itself, lets Decode do the part that may jump, then
 * copies the result out before freeing them. Failures come back as messages, and libpng's jumps
 * end inside Encode and Decode.
 */
#include "platform/image/png_image.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    // unique_ptr calls this only for a non-null file, so a failed fopen never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp, so each call that may jump sits in a
// function of its own whose locals are plain pointers.
bool Encode(std::FILE* file, png_uint_32 width, png_uint_32 height, int colourType,
            png_colorp colours, int colourCount, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp must come after the info check, because png_jmpbuf needs a valid png. A later libpng
    // error lands here again with a non-zero result and frees both structures.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, colours, colourCount);
    }
    // Only hands over the pointers; png_write_png below does the writing, so header, palette and
    // rows must all be set before it.
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Frees nothing on failure: png and info belong to the caller, which destroys them either way.
bool Decode(std::FILE* file, png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

std::string WritePng(const std::string& path, int width, int height, int colourType,
                     const std::vector<std::uint8_t>& palette,
                     const std::vector<std::uint8_t>& pixels, int bytesPerPixel) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return "cannot create " + path + ": " + std::strerror(errno);
    }
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // libpng wants non-const rows. The pointers lead straight into pixels, which must outlive
        // Encode; at 320 RGB pixels a row is 960 bytes, so row 2 starts at 1920.
        rows[y] = const_cast<png_bytep>(pixels.data() + y * rowBytes);
    }
    std::vector<png_color> colours(palette.size() / 3);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
    }
    // The flush brings out errors such as a full disk while they can still be reported, as the
    // closer ignores what fclose returns.
    if (!Encode(file.get(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                colourType, colours.data(), static_cast<int>(colours.size()), rows.data()) ||
        std::fflush(file.get()) != 0) {
        return "cannot write " + path;
    }
    return {};
}

}  // namespace

std::string WriteRgbPng(const std::string& path, int width, int height,
                        const std::vector<std::uint8_t>& rgb) {
    // The row pointers are computed from width and height alone, so a short buffer would be read
    // past its end.
    if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        return "picture size does not match " + path;
    }
    return WritePng(path, width, height, PNG_COLOR_TYPE_RGB, {}, rgb, 3);
}

std::string WriteIndexedPng(const std::string& path, const IndexedImage& image) {
    // One byte per pixel, and a full palette of 256 entries of 3 bytes, 768 in all.
    if (image.indices.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) ||
        image.palette.size() != 768) {
        return "indexed picture or palette size does not match " + path;
    }
    return WritePng(path, image.width, image.height, PNG_COLOR_TYPE_PALETTE, image.palette,
                    image.indices, 1);
}

std::string ReadIndexedPng(const std::string& path, IndexedImage& image) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return "cannot open " + path + ": " + std::strerror(errno);
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return "out of memory reading " + path;
    }
    if (!Decode(file.get(), png, info)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return path + " is not a readable PNG file";
    }
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // At depth 8 each pixel is one byte, so rows can be copied whole; smaller depths pack several
    // pixels into a byte.
    if (colourType != PNG_COLOR_TYPE_PALETTE || depth != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        return path + " is not an 8-bit indexed PNG";
    }
    // The caller's image is first touched here, so each failure above leaves it as it was.
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    // These rows belong to png and die with it, so they are copied before the destroy call.
    png_bytepp rows = png_get_rows(png, info);
    image.indices.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                    rows[y], static_cast<std::size_t>(image.width));
    }
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // A PNG may hold fewer than 256 colours. The rest stay black, which keeps the 768 bytes
    // WriteIndexedPng demands.
    image.palette.assign(768, 0);
    for (int i = 0; i < count && i < 256; ++i) {
        const auto base = static_cast<std::size_t>(3 * i);
        image.palette[base] = colours[i].red;
        image.palette[base + 1] = colours[i].green;
        image.palette[base + 2] = colours[i].blue;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
}
