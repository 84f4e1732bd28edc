// Whether something will make the window cover the display when it asks for
// desktop fullscreen. On X11 that is the window manager's work; with none
// running (a bare X server, a kiosk) the request goes unanswered and the
// window keeps its size.
#pragma once

#include <SDL.h>

bool DesktopFullscreenHonoured(SDL_Window* window);
