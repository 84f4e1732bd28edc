// Chafa is opened at run time: a missing library is a message that says
// what to install, and the library found has every function the terminal
// calls.
#include <gtest/gtest.h>

#include "platform/terminal/chafa_library.h"

TEST(ChafaLibrary, AMissingLibraryIsReportedWithThePackageToInstall) {
    std::string error;
    EXPECT_FALSE(OpenChafa("libchafa-not-installed.so.0", error));
    EXPECT_NE(error.find("libchafa-not-installed.so.0 cannot be loaded"), std::string::npos) << error;
    EXPECT_NE(error.find("install the package libchafa0"), std::string::npos) << error;
}

TEST(ChafaLibrary, ALibraryWithoutChafasFunctionsIsNamedTooOld) {
    // GLib loads, but is not chafa: each function chafa's would have is missing.
    std::string error;
    EXPECT_FALSE(OpenChafa("libglib-2.0.so.0", error));
    EXPECT_NE(error.find("libglib-2.0.so.0 is too old: it lacks chafa_canvas_config_new, "), std::string::npos)
        << error;
    EXPECT_NE(error.find("chafa_term_info_unref;"), std::string::npos) << error;
}

TEST(ChafaLibrary, TheInstalledLibraryHasEveryFunction) {
    std::string error;
    const ChafaLibrary* chafa = LoadChafa(error);
    ASSERT_NE(chafa, nullptr) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(chafa, LoadChafa(error)) << "opened once";
}
