// What changes between the scene and the three animation frames. Every
// picture is painted from the same description with these values set.
#pragma once

namespace painter {

struct Stage {
    float coverAngle = 0;  // radians the cover has turned about the spine
    bool open = false;     // the book lies open, pages up
    float birdRise = 0;    // 0: the paper bird sits in the pages; 1: above them
    float wingSpread = 0;  // 0: wings raised together; 1: spread wide
};

// Sheet columns a frame must leave as the scene has them: from its right
// edge (frame 3's last column covers scene column 134) onward. Whatever a
// stage changes stays left of this.
inline constexpr float FrameRightEdge = 134;

inline constexpr Stage ClosedBook{};
inline constexpr Stage CoverLifting{0.30f, false, 0, 0};
inline constexpr Stage BirdRising{0, true, 0.5f, 0.35f};
inline constexpr Stage WingsSpread{0, true, 1, 1};

}  // namespace painter
