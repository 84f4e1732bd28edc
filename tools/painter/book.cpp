// The book on the ledge: closed with its spine to the left, its cover
// turning about the spine, or lying open with curved pages of text.
#include <algorithm>
#include <cmath>

#include "tools/painter/light.h"
#include "tools/painter/noise.h"
#include "tools/painter/scene_parts.h"
#include "tools/painter/sdf.h"
#include "tools/painter/table_view.h"

namespace painter {

namespace {

// The closed book, in world pixels.
constexpr float HalfWidth = 24;
constexpr float NearDepth = 2, FarDepth = 38;
constexpr float Board = 0.8f;  // thickness of a cover board
constexpr float ClosedHeight = 7;
// The open book: two blocks of pages either side of the spine.
constexpr float PageWidth = 46;
constexpr float OpenBlockTop = 4.5f;

constexpr Material Leather{0.36f, 0.22f, 0.05f, 0.06f};
constexpr Material Paper{1.02f, 0.4f, 0, 0};

float LeatherGrain(Vec2 p) { return 0.03f * Fbm(p * 0.9f, 3, 71u); }

// Tooled border and a lozenge in the middle of the cover, by position on it.
float Tooling(float across, float depth) {
    const float border = std::min(std::min(across - 3, 2 * HalfWidth - 3 - across),
                                  std::min(depth - NearDepth - 3, FarDepth - 3 - depth));
    const float lozenge = std::abs(across - HalfWidth) / 9 + std::abs(depth - 20) / 7 - 1;
    return std::max(1 - SmoothStep(0.15f, 0.6f, std::abs(border)), 1 - SmoothStep(0.04f, 0.12f, std::abs(lozenge)));
}

// Page edges seen end-on: fine light lines.
float PageEdges(float height, Vec2 p) {
    const float lines = 0.5f + 0.5f * std::sin(height * 9.5f + 0.6f * ValueNoise(p * 0.3f, 72u));
    return Shade(ToView({0, -1, 0.3f}), Paper) * (0.8f + 0.2f * lines);
}

// The cover turned by `angle` about the spine's top edge, as (across the
// cover from the spine, depth) for the picture point p; false if off it.
bool OnCover(Vec2 p, float angle, float& across, float& depth) {
    // p = ToPicture(-HalfWidth + s cos a, d, ClosedHeight + s sin a): linear in (s, d).
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 origin = ToPicture({-HalfWidth, 0, ClosedHeight});
    const Vec2 alongCover{c, -HeightRise * s};
    const Vec2 alongDepth{DepthSkew, -DepthRise};
    const Vec2 q = p - origin;
    const float determinant = Cross(alongCover, alongDepth);
    across = Cross(q, alongDepth) / determinant;
    depth = Cross(alongCover, q) / determinant;
    return across >= 0 && across <= 2 * HalfWidth && depth >= NearDepth && depth <= FarDepth;
}

float ShadeCover(Vec2 p, float angle, float across, float depth) {
    float value = Shade(ToView({-std::sin(angle), 0, std::cos(angle)}), Leather) + LeatherGrain(p);
    value += 0.14f * Tooling(across, depth);
    // The board's edges at the near side and the free end are darker lines.
    value *= 1 - 0.35f * SmoothStep(NearDepth + 0.9f, NearDepth, depth);
    value *= 1 - 0.3f * SmoothStep(2 * HalfWidth - 0.9f, 2 * HalfWidth, across);
    return value;
}

float ShadeSpine(Vec2 p, float height, float depth) {
    const float round = (height - ClosedHeight / 2) / (ClosedHeight / 2);
    float value = Shade(ToView({-1, 0, 0.9f * round}), Leather) + LeatherGrain(p);
    // Raised bands across the spine.
    for (float band : {9.0f, 17.0f, 25.0f, 33.0f}) {
        value += 0.06f * std::exp(-(depth - band) * (depth - band) / 0.4f);
    }
    return value;
}

void PaintClosedBook(Canvas& canvas, float angle) {
    canvas.ForEach({40, 130, 118, 180}, [&](Vec2 p, float& value) {
        float across = 0, depth = 0;
        if (OnCover(p, angle, across, depth)) {
            value = ShadeCover(p, angle, across, depth);
            return;
        }
        const Vec3 nearFace = OnPlaneAtDepth(p, NearDepth);
        if (std::abs(nearFace.x) <= HalfWidth && nearFace.z >= 0 && nearFace.z <= ClosedHeight - Board) {
            const bool pages = nearFace.z > Board && std::abs(nearFace.x) < HalfWidth - 0.6f;
            value = pages ? PageEdges(nearFace.z, p) : Shade(ToView({0, -1, 0}), Leather) + LeatherGrain(p);
            return;
        }
        // Under a lifted cover: the top page, in the cover's shadow near the spine.
        const Vec3 top = OnPlaneAtHeight(p, ClosedHeight - Board);
        if (std::abs(top.x) <= HalfWidth - 0.6f && top.y >= NearDepth && top.y <= FarDepth - 0.6f) {
            const float opening = Clamp01((top.x + HalfWidth) / (2 * HalfWidth));
            value = Shade(ToView({0, 0, 1}), Paper) * Mix(0.5f, 1.0f, opening);
            return;
        }
        const Vec3 spine = OnPlaneAtAcross(p, -HalfWidth);
        if (spine.y >= NearDepth && spine.y <= FarDepth && spine.z >= 0 && spine.z <= ClosedHeight) {
            value = ShadeSpine(p, spine.z, spine.y);
        }
    });
}

// The pages rise from the gutter and settle toward the outer edge.
float PageHeight(float fromSpine) {
    const float u = std::min(std::abs(fromSpine), PageWidth) / PageWidth;
    return OpenBlockTop + 3.6f * (1 - std::exp(-u * 9)) - 1.8f * u * u;
}

float PageSlope(float fromSpine) { return (PageHeight(fromSpine + 0.25f) - PageHeight(fromSpine - 0.25f)) / 0.5f; }

// Rows of text: short dark dashes with gaps between the words.
float Text(float x, float depth) {
    const float u = std::abs(x);
    if (u < 5 || u > PageWidth - 4 || depth < NearDepth + 4 || depth > FarDepth - 4) {
        return 0;
    }
    const float row = depth / 2.4f;
    const float inRow = 1 - SmoothStep(0.12f, 0.32f, std::abs(row - std::round(row)));
    const float words = SmoothStep(-0.1f, 0.3f, ValueNoise({x * 0.45f, std::round(row) * 3.1f}, 73u));
    return inRow * words;
}

void PaintOpenBook(Canvas& canvas) {
    canvas.ForEach({26, 130, 136, 180}, [&](Vec2 p, float& value) {
        // Find the point on the curved pages that shows here.
        Vec3 page = OnPlaneAtHeight(p, OpenBlockTop);
        for (int i = 0; i < 4; ++i) {
            page = OnPlaneAtHeight(p, PageHeight(page.x));
        }
        if (std::abs(page.x) < PageWidth && page.y >= NearDepth && page.y <= FarDepth) {
            const Vec3 normal = ToView({-PageSlope(page.x), 0, 1});
            float paper = Shade(normal, Paper);
            // The gutter is deep in shadow.
            paper *= 0.55f + 0.45f * SmoothStep(0, 4, std::abs(page.x));
            paper -= 0.22f * Text(page.x, page.y) + 0.015f * Fbm(p * 1.5f, 2, 74u);
            value = paper;
            return;
        }
        const Vec3 nearFace = OnPlaneAtDepth(p, NearDepth);
        if (std::abs(nearFace.x) < PageWidth && nearFace.z >= Board && nearFace.z <= PageHeight(nearFace.x)) {
            value = PageEdges(nearFace.z, p);
            return;
        }
        // The boards show as a dark rim around the pages.
        const Vec3 board = OnPlaneAtHeight(p, Board);
        const Vec3 boardEdge = OnPlaneAtDepth(p, NearDepth - 1);
        if ((std::abs(board.x) < PageWidth + 1.5f && board.y >= NearDepth - 1 && board.y <= FarDepth + 1) ||
            (std::abs(boardEdge.x) < PageWidth + 1.5f && boardEdge.z >= 0 && boardEdge.z <= Board)) {
            value = Shade(ToView({0, 0, 1}), Leather) * 0.8f + LeatherGrain(p);
        }
    });
}

// The book's shadow on the ledge, thrown to the right and a little back.
void PaintBookShadow(Canvas& canvas, float halfWidth, float height) {
    const Vec2 offset{height * 0.7f, -height * 0.1f};
    const Vec2 corners[] = {ToPicture({-halfWidth, NearDepth, 0}) + offset, ToPicture({halfWidth, NearDepth, 0}) + offset,
                            ToPicture({halfWidth, FarDepth, 0}) + offset, ToPicture({-halfWidth, FarDepth, 0}) + offset};
    canvas.ForEach({26, 140, FrameRightEdge, 180}, [&](Vec2 p, float& value) {
        // Fading out toward the frames' right edge, so they meet the scene there.
        const float fade = SmoothStep(FrameRightEdge, FrameRightEdge - 6, p.x);
        value *= 1 - 0.5f * fade * Coverage(SdPolygon(p, corners) + 0.5f, 1.6f);
    });
}

}  // namespace

void PaintBook(Canvas& canvas, const Stage& stage) {
    if (stage.open) {
        PaintBookShadow(canvas, PageWidth + 1.5f, PageHeight(PageWidth / 3));
        PaintOpenBook(canvas);
    } else {
        PaintBookShadow(canvas, HalfWidth, ClosedHeight);
        PaintClosedBook(canvas, stage.coverAngle);
    }
}

}  // namespace painter
