// The window's own keys, which never reach the program: Alt+Enter and F11
// toggle desktop fullscreen, F12 saves a screenshot.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

enum class WindowShortcut { None, ToggleFullscreen, Screenshot };

// `modifiers` as SDL reports them with the key event.
WindowShortcut ShortcutFor(SDL_Scancode scancode, Uint16 modifiers);
