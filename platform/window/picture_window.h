// The SDL window that shows the picture: titled "Portrait", resizable, the
// picture scaled by nearest neighbour into the largest rectangle of its shape,
// centred between black bars, in drawable pixels so HiDPI stays sharp.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/command_line.h"
#include "platform/pc/scan_out.h"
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

    // How presents must be paced on the display the window is on.
    PresentPacer Pacer() const;

private:
    AspectChoice aspect_ = AspectChoice::Monitor;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};
