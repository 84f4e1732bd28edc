// libchafa, opened when the terminal first needs it rather than linked: a
// window or headless start then loads neither it nor GLib. Its functions
// are reached through the pointers here, typed by chafa's own header.
#pragma once

#include <chafa.h>

#include <optional>
#include <string>

// Every chafa function the terminal calls, named once: each is a pointer
// below, and OpenChafa resolves each.
#define PORTRAIT_CHAFA_FUNCTIONS(X) \
    X(canvas_config_new) \
    X(canvas_config_unref) \
    X(canvas_config_set_geometry) \
    X(canvas_config_set_cell_geometry) \
    X(canvas_config_set_canvas_mode) \
    X(canvas_config_set_preprocessing_enabled) \
    X(canvas_config_set_bg_color) \
    X(canvas_config_set_symbol_map) \
    X(symbol_map_new) \
    X(symbol_map_unref) \
    X(symbol_map_add_by_tags) \
    X(canvas_new) \
    X(canvas_unref) \
    X(canvas_draw_all_pixels) \
    X(canvas_get_char_at) \
    X(canvas_get_colors_at) \
    X(term_db_get_default) \
    X(term_db_detect) \
    X(term_info_have_seq) \
    X(term_info_unref)

struct ChafaLibrary {
#define PORTRAIT_CHAFA_POINTER(name) decltype(&chafa_##name) name = nullptr;
    PORTRAIT_CHAFA_FUNCTIONS(PORTRAIT_CHAFA_POINTER)
#undef PORTRAIT_CHAFA_POINTER
};

// The soname of the Debian package libchafa0, which the program's package
// depends on.
inline constexpr const char* ChafaSoname = "libchafa.so.0";

// The library of that soname with every function above, or nothing with
// `error` saying what is missing and what to install. A library opened
// stays open for the rest of the process (GLib's threads live in it).
std::optional<ChafaLibrary> OpenChafa(const char* soname, std::string& error);

// libchafa.so.0, opened on the first call. Front ends call LoadChafa first
// and report its error; RequireChafa() after that, or where a missing library may
// end the process with that message (a test).
const ChafaLibrary* LoadChafa(std::string& error);
const ChafaLibrary& RequireChafa();
