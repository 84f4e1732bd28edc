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
constexpr float Board = 1.2f;  // thickness of a cover board
constexpr float ClosedHeight = 9;
// The open book: two blocks of pages either side of the spine.
constexpr float PageWidth = 27;
constexpr float OpenBlockTop = 4.5f;

constexpr Material Leather{0.7f, 0.25f, 0.05f, 0.06f};
constexpr Material Paper{1.02f, 0.4f, 0, 0};
// The cut edges of the leaves, packed tight, take the light round the room.
constexpr Material PageEdgePaper{1.1f, 0.62f, 0, 0};

float LeatherGrain(Vec2 p) { return 0.03f * Fbm(p * 0.9f, 3, 71u); }

// Tooled border and a lozenge in the middle of the cover, by position on it.
float Tooling(float across, float depth) {
    const float border = std::min(std::min(across - 3, 2 * HalfWidth - 3 - across),
                                  std::min(depth - NearDepth - 3, FarDepth - 3 - depth));
    const float lozenge = std::abs(across - HalfWidth) / 9 + std::abs(depth - 20) / 7 - 1;
    return std::max(1 - SmoothStep(0.15f, 0.6f, std::abs(border)), 1 - SmoothStep(0.04f, 0.12f, std::abs(lozenge)));
}

// Page edges seen end-on: fine light lines, with a shadow where a board
// overhangs them. `height` runs across the leaves, `facing` is the face's
// normal in the world.
float PageEdges(float height, Vec3 facing, Vec2 p) {
    const float lines = 0.5f + 0.5f * std::sin(height * 4.4f + 0.6f * ValueNoise(p * 0.3f, 72u));
    return Shade(ToView(facing), PageEdgePaper) * (0.72f + 0.28f * lines);
}

// Solves p = origin + a * u + b * v for (a, b): where a picture point lies
// on a flat face of the book spanned by the world directions u and v.
Vec2 OnFace(Vec2 p, Vec3 origin, Vec3 u, Vec3 v) {
    const Vec2 o = ToPicture(origin);
    const Vec2 pu = ToPicture(origin + u) - o, pv = ToPicture(origin + v) - o;
    const float determinant = Cross(pu, pv);
    return {Cross(p - o, pv) / determinant, Cross(pu, p - o) / determinant};
}

// The top board, hinged at the spine's top edge and turned by an angle:
// its unit directions along the cover from the spine and down through it.
struct CoverBoard {
    Vec3 hinge, along, down;
};

CoverBoard TurnedCover(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {{-HalfWidth, 0, ClosedHeight}, {c, 0, s}, {s, 0, -c}};
}

float ShadeCover(Vec2 p, float angle, float across, float depth) {
    float value = Shade(ToView({-std::sin(angle), 0, std::cos(angle)}), Leather) + LeatherGrain(p);
    value += 0.14f * Tooling(across, depth);
    // The light pooled on the ledge thins toward the cover's far edge.
    value *= Mix(1.06f, 0.88f, (depth - NearDepth) / (FarDepth - NearDepth));
    // The board's rounded front edge catches the light; its free end turns
    // away from it.
    value += 0.1f * SmoothStep(NearDepth + 1.2f, NearDepth, depth);
    value *= 1 - 0.3f * SmoothStep(2 * HalfWidth - 0.9f, 2 * HalfWidth, across);
    // Along the spine the leather rounds over toward the light, behind the
    // groove of the joint where the board hinges.
    value += 0.09f * std::exp(-(across - 1.0f) * (across - 1.0f) / 0.8f);
    value *= 1 - 0.35f * std::exp(-(across - 2.9f) * (across - 2.9f) / 0.3f);
    return value;
}

// The edge of a board, seen where it faces `facing`: dark leather, a little
// lighter on the face toward the viewer.
float ShadeBoardEdge(Vec2 p, Vec3 facing) { return Shade(ToView(facing), Leather) * 0.85f + LeatherGrain(p); }

// Where the pages stand back from the boards' edges.
constexpr float Square = 0.9f;
// The spine's leather wraps round the back of the page block.
constexpr float SpineWrap = 3.0f;

void PaintClosedBook(Canvas& canvas, float angle) {
    const CoverBoard cover = TurnedCover(angle);
    const Vec3 toFront{0, NearDepth, 0};
    canvas.ForEach({40, 130, 118, 180}, [&](Vec2 p, float& value) {
        // The top board: its lit plane, then its front edge and free end.
        const Vec2 top = OnFace(p, cover.hinge + toFront, cover.along, {0, 1, 0});
        if (top.x >= 0 && top.x <= 2 * HalfWidth && top.y >= 0 && top.y <= FarDepth - NearDepth) {
            value = ShadeCover(p, angle, top.x, top.y + NearDepth);
            return;
        }
        const Vec2 front = OnFace(p, cover.hinge + toFront, cover.along, cover.down);
        if (front.x >= 0 && front.x <= 2 * HalfWidth && front.y >= 0 && front.y <= Board) {
            value = ShadeBoardEdge(p, {0, -1, 0}) + 0.08f * SmoothStep(0.6f, 0, front.y);
            return;
        }
        const Vec2 end = OnFace(p, cover.hinge + toFront + cover.along * (2 * HalfWidth), {0, 1, 0}, cover.down);
        if (end.x >= 0 && end.x <= FarDepth - NearDepth && end.y >= 0 && end.y <= Board) {
            value = ShadeBoardEdge(p, cover.along);
            return;
        }
        // Under a lifted cover: the top page, in the cover's shadow near the spine.
        const float blockTop = ClosedHeight - Board;
        const Vec3 leaf = OnPlaneAtHeight(p, blockTop);
        if (angle > 0 && std::abs(leaf.x) <= HalfWidth - Square && leaf.y >= NearDepth + Square &&
            leaf.y <= FarDepth - Square) {
            const float opening = Clamp01((leaf.x + HalfWidth) / (2 * HalfWidth));
            value = Shade(ToView({0, 0, 1}), Paper) * Mix(0.5f, 1.0f, opening);
            return;
        }
        // The page block, set back from the boards: its tail toward the
        // viewer and its fore-edge on the right, darker where the board
        // above overhangs it.
        const Vec3 tail = OnPlaneAtDepth(p, NearDepth + Square);
        if (std::abs(tail.x) <= HalfWidth - Square && tail.z >= Board && tail.z <= blockTop) {
            if (tail.x < -HalfWidth + SpineWrap) {
                const float round = (tail.x + HalfWidth) / SpineWrap;
                value = Shade(ToView({-1 + round, -round, 0}), Leather) + LeatherGrain(p);
            } else {
                value = PageEdges(tail.z, {0, -1, 0}, p);
            }
            value *= 1 - 0.45f * SmoothStep(blockTop - 1.1f, blockTop, tail.z);
            return;
        }
        const Vec3 foreEdge = OnPlaneAtAcross(p, HalfWidth - Square);
        if (foreEdge.y >= NearDepth + Square && foreEdge.y <= FarDepth - Square && foreEdge.z >= Board &&
            foreEdge.z <= blockTop) {
            value = PageEdges(foreEdge.z, {1, 0, 0}, p) * (1 - 0.45f * SmoothStep(blockTop - 1.1f, blockTop, foreEdge.z));
            return;
        }
        // The bottom board: the strip it shows beyond the pages, and its edges.
        const Vec3 ledge = OnPlaneAtHeight(p, Board);
        if (std::abs(ledge.x) <= HalfWidth && ledge.y >= NearDepth && ledge.y <= FarDepth) {
            value = Shade(ToView({0, 0, 1}), Leather) * 0.8f + LeatherGrain(p);
            return;
        }
        const Vec3 bottomFront = OnPlaneAtDepth(p, NearDepth);
        if (std::abs(bottomFront.x) <= HalfWidth && bottomFront.z >= 0 && bottomFront.z <= Board) {
            value = ShadeBoardEdge(p, {0, -1, 0});
            return;
        }
        const Vec3 bottomEnd = OnPlaneAtAcross(p, HalfWidth);
        if (bottomEnd.y >= NearDepth && bottomEnd.y <= FarDepth && bottomEnd.z >= 0 && bottomEnd.z <= Board) {
            value = ShadeBoardEdge(p, {1, 0, 0});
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
            // Open leaves face the light squarely and throw it back.
            float paper = Shade(normal, {1.12f, 0.5f});
            // The gutter is deep in shadow, darkest in the fold where the
            // leaves meet.
            paper *= 0.4f + 0.6f * SmoothStep(0, 5, std::abs(page.x));
            paper *= 1 - 0.5f * std::exp(-page.x * page.x / 0.4f);
            paper -= 0.22f * Text(page.x, page.y) + 0.015f * Fbm(p * 1.5f, 2, 74u);
            value = paper;
            return;
        }
        const Vec3 nearFace = OnPlaneAtDepth(p, NearDepth);
        if (std::abs(nearFace.x) < PageWidth && nearFace.z >= Board && nearFace.z <= PageHeight(nearFace.x)) {
            value = PageEdges(nearFace.z, {0, -1, 0}, p);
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
