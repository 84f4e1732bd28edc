/*
 * Runs ShortcutFor over a table of scancode and modifier pairs and compares each answer with the
 * expected shortcut, using plain values, with no window or event queue set up.
 */
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include "platform/window/window_shortcuts.h"

namespace {

TEST(WindowShortcuts, OnlyTheWindowsOwnKeysAreTaken) {
    struct Case {
        SDL_Scancode scancode;
        Uint16 modifiers;
        WindowShortcut expected;
    };
    // The Num Lock row sets a second bit beside Alt, so testing the whole mask for equality with
    // KMOD_LALT would fail it.
    const Case cases[] = {
        {SDL_SCANCODE_F11, KMOD_NONE, WindowShortcut::ToggleFullscreen},
        {SDL_SCANCODE_F11, KMOD_LCTRL, WindowShortcut::ToggleFullscreen},
        {SDL_SCANCODE_F12, KMOD_NONE, WindowShortcut::Screenshot},
        {SDL_SCANCODE_RETURN, KMOD_LALT, WindowShortcut::ToggleFullscreen},
        {SDL_SCANCODE_RETURN, KMOD_RALT, WindowShortcut::ToggleFullscreen},
        {SDL_SCANCODE_RETURN, static_cast<Uint16>(KMOD_LALT | KMOD_NUM), WindowShortcut::ToggleFullscreen},
        // Enter alone ends the program; the keypad's Enter never toggles.
        {SDL_SCANCODE_RETURN, KMOD_NONE, WindowShortcut::None},
        {SDL_SCANCODE_RETURN, KMOD_LCTRL, WindowShortcut::None},
        {SDL_SCANCODE_KP_ENTER, KMOD_LALT, WindowShortcut::None},
        {SDL_SCANCODE_SPACE, KMOD_LALT, WindowShortcut::None},
        {SDL_SCANCODE_F10, KMOD_NONE, WindowShortcut::None},
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, WindowShortcut::None},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ carries on after a mismatch, so the message names the key and mask to tell
        // which row failed.
        EXPECT_EQ(ShortcutFor(c.scancode, c.modifiers), c.expected)
            << SDL_GetScancodeName(c.scancode) << " with modifiers " << c.modifiers;
    }
}

}  // namespace
