/*
 * Produces the escape sequences that take a graphics terminal from the picture it shows to the
 * next one. Update sends a whole picture when the screen is unknown or the layout is new, and
 * otherwise leaves it to KittyChange or SixelChange, which send a rectangle, or nothing, and fall
 * back to Whole for a large change. The returned bytes must all reach the terminal in order,
 * because shown_, base_ and the image ids are updated as if they had.
 */
#include "platform/terminal/graphics_screen.h"

#include "platform/terminal/kitty_image.h"
#include "platform/terminal/sixel_image.h"

namespace {

// Black from the 256 table's cube, which every terminal shows alike.
constexpr char ClearScreen[] = "\x1B[0;48;5;16m\x1B[2J";
// A change larger than this share of the picture goes as a whole picture.
constexpr int WholeAbovePercent = 50;

constexpr unsigned WholeIds[2] = {1, 2};
constexpr unsigned ChangeIds[2] = {3, 4};

// An id that is not the first of the pair gives the first, so a changeId_ of 0 (none shown) leads
// to 3.
unsigned Other(const unsigned (&ids)[2], unsigned id) { return id == ids[0] ? ids[1] : ids[0]; }

}  // namespace

std::string GraphicsScreen::MoveToPixel(int x, int y) const {
    // Terminal rows and columns count from 1. With top 2, cells 16 pixels high and y 40, the row
    // is 2 + 40 / 16 + 1 = 5.
    return "\x1B[" + std::to_string(layout_.top + y / layout_.cell.height + 1) + ";" +
           std::to_string(layout_.left + x / layout_.cell.width + 1) + "H";
}

std::string GraphicsScreen::Update(const Picture& picture, const PixelLayout& layout) {
    if (!known_ || !(layout == layout_)) {
        layout_ = layout;
        std::string out = ClearScreen;
        if (mode_ == PixelMode::KittyGraphics) {
            out += KittyDeleteAll();
            // The rectangle went with the other images, so Whole must not delete it again.
            changeId_ = 0;
        }
        known_ = true;
        return out + Whole(picture);
    }
    return mode_ == PixelMode::KittyGraphics ? KittyChange(picture) : SixelChange(picture);
}

std::string GraphicsScreen::Whole(const Picture& picture) {
    const Size shown{layout_.width, layout_.height};
    const PixelRect all{0, 0, shown.width, shown.height};
    const std::vector<std::uint8_t> pixels = ScaledPixels(picture, shown, all);
    *shown_ = picture;
    std::string out = MoveToPixel(0, 0);
    if (mode_ == PixelMode::Sixels) {
        return out + SixelImage(pixels, all.width, all.height);
    }
    *base_ = picture;
    const unsigned old = wholeId_;
    wholeId_ = Other(WholeIds, wholeId_);
    // The new image goes up on a higher layer before the old one is deleted, so the picture never
    // blinks out between the two.
    out += KittyImage(pixels, all.width, all.height, {wholeId_, 0, 0, ++layer_});
    out += KittyDelete(old);
    if (changeId_ != 0) {
        out += KittyDelete(changeId_);
        changeId_ = 0;
    }
    return out;
}

std::string GraphicsScreen::KittyChange(const Picture& picture) {
    // Two comparisons are needed: shown_ tells whether anything has to be sent, base_ what the new
    // rectangle must cover.
    if (ChangedArea(*shown_, picture).Empty()) {
        return "";
    }
    // Against the whole picture underneath: the new rectangle replaces the
    // last one, so it must hold everything that differs from that.
    const PixelRect area = ChangedArea(*base_, picture);
    if (area.Empty()) {
        *shown_ = picture;
        // The picture is back to what lies underneath, so taking the rectangle away is enough.
        // There is one to take, as shown_ differs from base_ only while a rectangle is up.
        const std::string out = KittyDelete(changeId_);
        changeId_ = 0;
        return out;
    }
    // For 320 x 200 the limit is 32000 pixels: a change of 160 x 200 still goes as a rectangle,
    // 161 x 200 as a whole picture.
    if (area.width * area.height * 100 > WholeAbovePercent * picture.width * picture.height) {
        return Whole(picture);
    }
    const Size shown{layout_.width, layout_.height};
    const PixelRect scaled = ScaledRect(area, {picture.width, picture.height}, shown);
    const unsigned old = changeId_;
    changeId_ = Other(ChangeIds, changeId_);
    std::string out = MoveToPixel(scaled.x, scaled.y);
    out += KittyImage(ScaledPixels(picture, shown, scaled), scaled.width, scaled.height,
                      {changeId_, scaled.x % layout_.cell.width, scaled.y % layout_.cell.height, ++layer_});
    if (old != 0) {
        out += KittyDelete(old);
    }
    *shown_ = picture;
    return out;
}

std::string GraphicsScreen::SixelChange(const Picture& picture) {
    // Sixels paint over what is there, so the comparison is with the picture last shown and base_
    // is not used.
    const PixelRect area = ChangedArea(*shown_, picture);
    if (area.Empty()) {
        return "";
    }
    if (area.width * area.height * 100 > WholeAbovePercent * picture.width * picture.height) {
        return Whole(picture);
    }
    // A sixel image starts at a cell's corner: the rectangle grows up and
    // left to the corner of the cell its own corner is in.
    const Size shown{layout_.width, layout_.height};
    const PixelRect exact = ScaledRect(area, {picture.width, picture.height}, shown);
    const int left = exact.x / layout_.cell.width * layout_.cell.width;
    const int top = exact.y / layout_.cell.height * layout_.cell.height;
    // The right and bottom edges stay where they were. With cells 8 wide, x 20 and width 10 become
    // x 16 and width 14.
    const PixelRect scaled{left, top, exact.x + exact.width - left, exact.y + exact.height - top};
    *shown_ = picture;
    return MoveToPixel(scaled.x, scaled.y) +
           SixelImage(ScaledPixels(picture, shown, scaled), scaled.width, scaled.height);
}
