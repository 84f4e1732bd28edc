#include "platform/terminal/chafa_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "platform/kit/exit_status.h"

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function, std::string& missing) {
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) {
        missing += missing.empty() ? name : std::string(", ") + name;
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

struct Loaded {
    std::optional<ChafaLibrary> library;
    std::string error;
};

}  // namespace

std::optional<ChafaLibrary> OpenChafa(const char* soname, std::string& error) {
    void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        error = std::string(soname) + " cannot be loaded (" + (why != nullptr ? why : "no reason given") +
                "); the terminal draws with chafa: install the package libchafa0";
        return std::nullopt;
    }
    ChafaLibrary functions;
    std::string missing;
    // Each is tried, so the message names every one that is missing.
    bool all = Resolve(handle, "chafa_canvas_config_new", functions.canvas_config_new, missing);
    all = Resolve(handle, "chafa_canvas_config_unref", functions.canvas_config_unref, missing) && all;
    all = Resolve(handle, "chafa_canvas_config_set_geometry", functions.canvas_config_set_geometry, missing) && all;
    all = Resolve(handle, "chafa_canvas_config_set_cell_geometry", functions.canvas_config_set_cell_geometry,
                  missing) && all;
    all = Resolve(handle, "chafa_canvas_config_set_canvas_mode", functions.canvas_config_set_canvas_mode,
                  missing) && all;
    all = Resolve(handle, "chafa_canvas_config_set_preprocessing_enabled",
                  functions.canvas_config_set_preprocessing_enabled, missing) && all;
    all = Resolve(handle, "chafa_canvas_config_set_bg_color", functions.canvas_config_set_bg_color, missing) && all;
    all = Resolve(handle, "chafa_canvas_config_set_symbol_map", functions.canvas_config_set_symbol_map, missing) &&
          all;
    all = Resolve(handle, "chafa_symbol_map_new", functions.symbol_map_new, missing) && all;
    all = Resolve(handle, "chafa_symbol_map_unref", functions.symbol_map_unref, missing) && all;
    all = Resolve(handle, "chafa_symbol_map_add_by_tags", functions.symbol_map_add_by_tags, missing) && all;
    all = Resolve(handle, "chafa_canvas_new", functions.canvas_new, missing) && all;
    all = Resolve(handle, "chafa_canvas_unref", functions.canvas_unref, missing) && all;
    all = Resolve(handle, "chafa_canvas_draw_all_pixels", functions.canvas_draw_all_pixels, missing) && all;
    all = Resolve(handle, "chafa_canvas_get_char_at", functions.canvas_get_char_at, missing) && all;
    all = Resolve(handle, "chafa_canvas_get_colors_at", functions.canvas_get_colors_at, missing) && all;
    all = Resolve(handle, "chafa_term_db_get_default", functions.term_db_get_default, missing) && all;
    all = Resolve(handle, "chafa_term_db_detect", functions.term_db_detect, missing) && all;
    all = Resolve(handle, "chafa_term_info_have_seq", functions.term_info_have_seq, missing) && all;
    all = Resolve(handle, "chafa_term_info_unref", functions.term_info_unref, missing) && all;
    if (!all) {
        ::dlclose(handle);
        error = std::string(soname) + " is too old: it lacks " + missing + "; install libchafa0 1.10 or newer";
        return std::nullopt;
    }
    return functions;
}

const ChafaLibrary* LoadChafa(std::string& error) {
    // Opened once, by whichever thread asks first.
    static const Loaded loaded = [] {
        Loaded result;
        result.library = OpenChafa(ChafaSoname, result.error);
        return result;
    }();
    error = loaded.error;
    return loaded.library ? &*loaded.library : nullptr;
}

const ChafaLibrary& RequireChafa() {
    std::string error;
    const ChafaLibrary* library = LoadChafa(error);
    if (library == nullptr) {
        std::fprintf(stderr, "portrait: %s\n", error.c_str());
        std::exit(PlatformErrorStatus);
    }
    return *library;
}
