/*
 * Saves a picture under the first free numbered name, claiming it by exclusive creation and then
 * writing the PNG to the same path.
 */
#include "platform/window/screenshot_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/image/png_image.h"

namespace {

constexpr int MostScreenshots = 9999;

}  // namespace

SavedScreenshot SaveScreenshot(const std::string& folder, const Picture& picture) {
    for (int number = 1; number <= MostScreenshots; ++number) {
        char name[32];
        // The width of 3 is a minimum: 7 gives portrait-007.png and 1000 gives portrait-1000.png.
        std::snprintf(name, sizeof name, "portrait-%03d.png", number);
        const std::string path = folder + "/" + name;
        const int claimed = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (claimed < 0) {
            // O_EXCL reports a taken name as EEXIST; any other failure ends the search at once.
            if (errno == EEXIST) {
                continue;
            }
            return {{}, "cannot create " + path + ": " + std::strerror(errno)};
        }
        ::close(claimed);
        std::string error = WriteRgbPng(path, picture.width, picture.height, picture.rgb);
        // Removing the claimed file frees its number for a later attempt.
        if (!error.empty()) {
            ::unlink(path.c_str());
            return {{}, std::move(error)};
        }
        return {name, {}};
    }
    return {{}, "every name from portrait-001.png to portrait-9999.png is taken in " + folder};
}
