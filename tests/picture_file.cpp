/*
 * Decodes a PNG to packed 8-bit RGB with libpng's simplified API, which converts other colour
 * types; the picture is sized from the header before the pixels are read into it.
 */
#include "picture_file.h"

#include <png.h>

std::unique_ptr<Picture> ReadPicture(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    auto picture = std::make_unique<Picture>();
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return nullptr;
    }
    image.format = PNG_FORMAT_RGB;
    SetPictureSize(*picture, static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return picture;
}
