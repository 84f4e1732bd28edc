// The SDL window that shows the picture: titled "Portrait" with the face for
// its icon, resizable, the picture scaled by nearest neighbour into the
// largest rectangle of its shape (or of whole pixels, with --integer-scale),
// centred between black bars, in drawable pixels so HiDPI stays sharp.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/command_line.h"
#include "platform/kit/picture_fit.h"
#include "platform/pc/vga/scan_out.h"
#include "platform/window/idle_cursor.h"
#include "platform/window/present_pacer.h"

class PictureWindow {
public:
    PictureWindow() = default;
    ~PictureWindow();
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    // Opens it at its starting size; false with SDL's reason in `error`.
    bool Open(const CommandLine& options, std::string& error);

    // Puts `picture` on the screen.
    void Show(const Picture& picture);
    // Draws the last picture again (the window was resized or uncovered).
    void Redraw();
    // The renderer lost its texture contents or its device.
    void Restore(const Picture& picture, bool deviceLost);
    void ToggleFullscreen();
    // Sees every event first, for the mouse pointer's comings and goings.
    void Notice(const SDL_Event& event);

    // How presents must be paced on the display the window is on.
    PresentPacer Pacer() const;

private:
    void EnterFullscreen();
    void LeaveFullscreen();
    void SwitchFullscreen(Uint32 flags);
    void UpdateCursor();

    AspectChoice aspect_ = AspectChoice::Monitor;
    bool integerScale_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Size textureSize_{PictureWidth, PictureHeight};
    // Where the window was before it was made the display's size itself, for
    // want of a window manager to do it; empty otherwise.
    SDL_Rect windowedPlace_{0, 0, 0, 0};
    IdleCursor cursor_{0};
    Uint32 cursorCheckEvent_ = 0;
    SDL_TimerID cursorTimer_ = 0;
};
