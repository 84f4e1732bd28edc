/*
 * Matches on the physical key; only Enter also depends on the modifiers, where either Alt will do
 * and without one it stays the program's.
 */
#include "platform/window/window_shortcuts.h"

WindowShortcut ShortcutFor(SDL_Scancode scancode, Uint16 modifiers) {
    switch (scancode) {
        case SDL_SCANCODE_F11:
            return WindowShortcut::ToggleFullscreen;
        case SDL_SCANCODE_F12:
            return WindowShortcut::Screenshot;
        case SDL_SCANCODE_RETURN:
            return (modifiers & KMOD_ALT) != 0 ? WindowShortcut::ToggleFullscreen : WindowShortcut::None;
        default:
            return WindowShortcut::None;
    }
}
