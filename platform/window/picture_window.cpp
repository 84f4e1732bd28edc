#include "platform/window/picture_window.h"

#include <cstdio>
#include <cstring>

#include "platform/window/picture_geometry.h"

namespace {

SDL_Texture* CreatePictureTexture(SDL_Renderer* renderer) {
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, PictureWidth,
                             PictureHeight);
}

// The picture is 320 x 200 and changes a few times a second at most: SDL's
// software renderer scales it in well under a refresh even to a 4K screen,
// starts sooner and needs a fraction of the memory of a GL context (which,
// without a GPU, is a software rasteriser too). SDL_RENDER_DRIVER still
// picks another; where the software one cannot run, SDL's choice is taken.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Else SDL would put the software renderer's window surface on GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    }
    return renderer;
}

}  // namespace

PictureWindow::~PictureWindow() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
}

bool PictureWindow::Open(const CommandLine& options, std::string& error) {
    aspect_ = options.aspect;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 1024, 768};
    }
    const Size size = StartingWindowSize(options.aspect, options.scale, {usable.w, usable.h});
    window_ = SDL_CreateWindow("Portrait", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ != nullptr) {
        renderer_ = CreateRenderer(window_);
    }
    if (renderer_ != nullptr) {
        texture_ = CreatePictureTexture(renderer_);
    }
    if (texture_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

void PictureWindow::Show(const Picture& picture) {
    SDL_UpdateTexture(texture_, nullptr, picture.rgb, PictureWidth * 3);
    Redraw();
}

void PictureWindow::Redraw() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Rect place = PictureRect(aspect_, {width, height});
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

void PictureWindow::Restore(const Picture& picture, bool deviceLost) {
    if (deviceLost) {
        SDL_DestroyTexture(texture_);
        texture_ = CreatePictureTexture(renderer_);
    }
    Show(picture);
}

void PictureWindow::ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "portrait: cannot switch fullscreen: %s\n", SDL_GetError());
    }
}

PresentPacer PictureWindow::Pacer() const {
    SDL_DisplayMode mode{};
    const int hertz = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // The software renderer accepts the flag but cannot wait for a blank.
    const bool verticalSync =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info.name, "software") != 0;
    return PresentPacer(RefreshPeriodOf(hertz), verticalSync);
}
