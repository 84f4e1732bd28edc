// The last step: luminance to entries 36-196 of the sepia ramp, where a
// lower entry is a lighter colour, finished at 1:1 as a pixel painter would.
#pragma once

#include <cstdint>
#include <vector>

namespace painter {

inline constexpr int LightestSceneEntry = 36;
inline constexpr int DarkestSceneEntry = 196;

// The downsampled picture, one luminance in [0, 1] (1 lightest) a pixel,
// row after row, and where its top-left pixel lies in the sheet.
struct PixelPicture {
    int left, top, width, height;
    std::vector<float> luminance;
};

// The nearest entry to a luminance, without finishing.
std::uint8_t EntryOf(float luminance);

// The picture's sheet entries, row after row: a dark edge on the dark side
// where a lit form meets a much darker one, tones in steps a few entries
// apart, lone pixels merged into their neighbours, and a regular dither
// keyed to the sheet position only where a smooth gradient would band.
// Each rule looks no further than two pixels away, so a frame painted with
// a small change agrees with the scene wherever the change is not near.
std::vector<std::uint8_t> FinishedEntries(const PixelPicture& picture);

}  // namespace painter
