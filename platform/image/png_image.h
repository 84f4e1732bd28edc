// PNG files for frames, screenshots and the artwork's indexed sheets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // one byte per pixel, row after row
    std::vector<std::uint8_t> palette;  // 8-bit red, green, blue per entry
};

// Each returns an empty string on success, else what went wrong.
std::string WriteRgbPng(const std::string& path, int width, int height,
                        const std::vector<std::uint8_t>& rgb);
std::string WriteIndexedPng(const std::string& path, const IndexedImage& image);
std::string ReadIndexedPng(const std::string& path, IndexedImage& image);
