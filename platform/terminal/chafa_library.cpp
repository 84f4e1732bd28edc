/*
 * Opens libchafa at run time and fills a ChafaLibrary with the address of every function on the
 * list. OpenChafa does the work and reports failure as text; LoadChafa runs it once per process
 * and gives every caller that one result, so a failed open is not tried again; RequireChafa turns
 * a failure into a message and an exit.
 */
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
        // Reading dlerror clears its message, so it is called once and the pointer kept for both
        // the test and the text.
        const char* why = ::dlerror();
        error = std::string(soname) + " cannot be loaded (" + (why != nullptr ? why : "no reason given") +
                "); the terminal draws with chafa: install the package libchafa0";
        return std::nullopt;
    }
    ChafaLibrary functions;
    std::string missing;
    // Each is tried, so the message names every one that is missing.
    bool all = true;
// Resolve stands left of the &&, so one failure does not short-circuit the calls after it.
#define PORTRAIT_CHAFA_RESOLVE(name) all = Resolve(handle, "chafa_" #name, functions.name, missing) && all;
    PORTRAIT_CHAFA_FUNCTIONS(PORTRAIT_CHAFA_RESOLVE)
#undef PORTRAIT_CHAFA_RESOLVE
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
    // Empty after a success, which wipes an older message from the caller's string.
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
