// The window's icon, for the task bar and the window switcher: the face
// from the portrait, so the program is known by its picture.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

inline constexpr int WindowIconSide = 64;

// Red, green, blue per pixel, row after row.
using WindowIconPixels = std::array<std::uint8_t, WindowIconSide * WindowIconSide * 3>;

// The face as the scene's palette colours it.
WindowIconPixels PortraitFaceIcon();

// Gives `window` that icon; a window manager that shows none loses nothing.
void SetPortraitIcon(SDL_Window* window);
