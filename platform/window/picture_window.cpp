#include "platform/window/picture_window.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/window/desktop_fullscreen.h"
#include "platform/window/picture_geometry.h"
#include "platform/window/window_icon.h"

namespace {

SDL_Texture* CreatePictureTexture(SDL_Renderer* renderer, Size size) {
    return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
}

// The picture is 320 x 200 (720 x 400 in text) and changes a few times a second at most: SDL's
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

// On SDL's timer thread: only wakes the window's thread to look again. The
// event type comes in the pointer itself, so nothing the window owns is read.
Uint32 RequestCursorCheck(Uint32 /*interval*/, void* eventType) {
    SDL_Event event{};
    event.type = static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(eventType));
    SDL_PushEvent(&event);
    return 0;
}

}  // namespace

PictureWindow::~PictureWindow() {
    if (cursorTimer_ != 0) {
        SDL_RemoveTimer(cursorTimer_);
    }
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
    integerScale_ = options.integerScale;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 1024, 768};
    }
    const Size size = StartingWindowSize(options.aspect, options.scale, {usable.w, usable.h});
    window_ = SDL_CreateWindow("Portrait", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ != nullptr) {
        SetPortraitIcon(window_);
        renderer_ = CreateRenderer(window_);
    }
    if (renderer_ != nullptr) {
        texture_ = CreatePictureTexture(renderer_, textureSize_);
    }
    if (texture_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    cursorCheckEvent_ = SDL_RegisterEvents(1);
    cursor_ = IdleCursor(SDL_GetTicks64());
    UpdateCursor();
    return true;
}

void PictureWindow::Show(const Picture& picture) {
    // The mode changed the picture's size: a texture of the new size.
    if (picture.width != textureSize_.width || picture.height != textureSize_.height) {
        SDL_DestroyTexture(texture_);
        textureSize_ = {picture.width, picture.height};
        texture_ = CreatePictureTexture(renderer_, textureSize_);
    }
    SDL_UpdateTexture(texture_, nullptr, picture.rgb.data(), picture.width * 3);
    Redraw();
}

void PictureWindow::Redraw() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Rect place =
        integerScale_ ? IntegerScaledPictureRect(aspect_, textureSize_, {width, height}) : PictureRect(aspect_, {width, height});
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

void PictureWindow::Restore(const Picture& picture, bool deviceLost) {
    if (deviceLost) {
        SDL_DestroyTexture(texture_);
        texture_ = CreatePictureTexture(renderer_, textureSize_);
    }
    Show(picture);
}

void PictureWindow::ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (fullscreen) {
        LeaveFullscreen();
    } else {
        EnterFullscreen();
    }
    cursor_.SetFullscreen(!fullscreen, SDL_GetTicks64());
    UpdateCursor();
}

void PictureWindow::EnterFullscreen() {
    if (DesktopFullscreenHonoured(window_)) {
        SwitchFullscreen(SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // SDL would take the window for the display's size while it kept its
    // own: the picture laid out for the display, cut off by the window. So
    // the window is put over the display at the display's own mode.
    const int display = SDL_GetWindowDisplayIndex(window_);
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) {
        std::fprintf(stderr, "portrait: cannot switch fullscreen: %s\n", SDL_GetError());
        return;
    }
    SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
    SDL_GetWindowSize(window_, &windowedPlace_.w, &windowedPlace_.h);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    SDL_SetWindowDisplayMode(window_, &mode);
    SwitchFullscreen(SDL_WINDOW_FULLSCREEN);
}

void PictureWindow::LeaveFullscreen() {
    SwitchFullscreen(0);
    if (windowedPlace_.w > 0) {
        SDL_SetWindowSize(window_, windowedPlace_.w, windowedPlace_.h);
        SDL_SetWindowPosition(window_, windowedPlace_.x, windowedPlace_.y);
        windowedPlace_ = {0, 0, 0, 0};
    }
}

void PictureWindow::SwitchFullscreen(Uint32 flags) {
    if (SDL_SetWindowFullscreen(window_, flags) != 0) {
        std::fprintf(stderr, "portrait: cannot switch fullscreen: %s\n", SDL_GetError());
    }
}

void PictureWindow::Notice(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        cursor_.Moved(SDL_GetTicks64());
        UpdateCursor();
    } else if (event.type == cursorCheckEvent_) {
        cursorTimer_ = 0;
        UpdateCursor();
    }
}

void PictureWindow::UpdateCursor() {
    const Uint64 now = SDL_GetTicks64();
    const int wanted = cursor_.Visible(now) ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != wanted) {
        SDL_ShowCursor(wanted);
    }
    const std::optional<IdleCursor::Milliseconds> hidesIn = cursor_.HidesIn(now);
    if (hidesIn && cursorTimer_ == 0) {
        cursorTimer_ = SDL_AddTimer(static_cast<Uint32>(*hidesIn), RequestCursorCheck,
                                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(cursorCheckEvent_)));
    }
}

PresentPacer PictureWindow::Pacer() const {
    // The display's own mode, which the window and both fullscreens are
    // shown in. (The window's fullscreen mode, SDL_GetWindowDisplayMode,
    // would have SDL list every mode of the display: on X11 a fresh query
    // of the outputs, milliseconds of the start before the first picture.)
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    const int hertz = display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // The software renderer accepts the flag but cannot wait for a blank.
    const bool verticalSync =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && std::strcmp(info.name, "software") != 0;
    return PresentPacer(RefreshPeriodOf(hertz), verticalSync);
}
