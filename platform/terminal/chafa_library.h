// libchafa, opened when the terminal first needs it rather than linked: a
// window or headless start then loads neither it nor GLib. Its functions
// are reached through the pointers here, typed by chafa's own header.
#pragma once

#include <chafa.h>

#include <optional>
#include <string>

struct ChafaLibrary {
    decltype(&chafa_canvas_config_new) canvas_config_new = nullptr;
    decltype(&chafa_canvas_config_unref) canvas_config_unref = nullptr;
    decltype(&chafa_canvas_config_set_geometry) canvas_config_set_geometry = nullptr;
    decltype(&chafa_canvas_config_set_cell_geometry) canvas_config_set_cell_geometry = nullptr;
    decltype(&chafa_canvas_config_set_canvas_mode) canvas_config_set_canvas_mode = nullptr;
    decltype(&chafa_canvas_config_set_preprocessing_enabled) canvas_config_set_preprocessing_enabled = nullptr;
    decltype(&chafa_canvas_config_set_bg_color) canvas_config_set_bg_color = nullptr;
    decltype(&chafa_canvas_config_set_symbol_map) canvas_config_set_symbol_map = nullptr;
    decltype(&chafa_symbol_map_new) symbol_map_new = nullptr;
    decltype(&chafa_symbol_map_unref) symbol_map_unref = nullptr;
    decltype(&chafa_symbol_map_add_by_tags) symbol_map_add_by_tags = nullptr;
    decltype(&chafa_canvas_new) canvas_new = nullptr;
    decltype(&chafa_canvas_unref) canvas_unref = nullptr;
    decltype(&chafa_canvas_draw_all_pixels) canvas_draw_all_pixels = nullptr;
    decltype(&chafa_canvas_get_char_at) canvas_get_char_at = nullptr;
    decltype(&chafa_canvas_get_colors_at) canvas_get_colors_at = nullptr;
    decltype(&chafa_term_db_get_default) term_db_get_default = nullptr;
    decltype(&chafa_term_db_detect) term_db_detect = nullptr;
    decltype(&chafa_term_info_have_seq) term_info_have_seq = nullptr;
    decltype(&chafa_term_info_unref) term_info_unref = nullptr;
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
