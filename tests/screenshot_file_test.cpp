/*
 * Checks that saving a picture writes a PNG under the next free portrait number, at the picture's
 * own size, and that a folder that cannot be written gives an error and no name. Each test works
 * in a folder of its own, made before it and deleted after it, and reads the saved files back as
 * raw bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/window/screenshot_file.h"

namespace {

class ScreenshotFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("portrait-screenshot-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A later run can arrive at the same path, and files left there would take numbers the
        // tests expect to be free.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Contents(const std::string& name) const {
        std::ifstream file(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder_;
    Picture picture_;
};

TEST_F(ScreenshotFile, NamesRunOnAndNothingIsOverwritten) {
    // Number 002 is taken before the first save, so the second save has to go from 001 to 003.
    std::ofstream(folder_ / "portrait-002.png") << "someone else's file";

    const SavedScreenshot first = SaveScreenshot(folder_.string(), picture_);
    const SavedScreenshot second = SaveScreenshot(folder_.string(), picture_);

    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.name, "portrait-001.png");
    EXPECT_EQ(second.name, "portrait-003.png");
    EXPECT_EQ(Contents("portrait-002.png"), "someone else's file");
    // Byte 0 of a PNG is 0x89, so the letters start at byte 1.
    EXPECT_EQ(Contents("portrait-001.png").substr(1, 3), "PNG");
    EXPECT_EQ(Contents("portrait-001.png"), Contents("portrait-003.png"));
}

TEST_F(ScreenshotFile, IsSavedAtThePicturesOwnSize) {
    SetPictureSize(picture_, 720, 400);
    const SavedScreenshot saved = SaveScreenshot(folder_.string(), picture_);
    ASSERT_EQ(saved.error, "");
    // The PNG header's width and height, big-endian, at bytes 16 and 20.
    const std::string png = Contents(saved.name);
    ASSERT_GE(png.size(), 24u);
    // 720 is 0x02D0 and 400 is 0x0190. The explicit length keeps the zero bytes, the first of
    // which would otherwise end the string at once.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\xD0\0\0\x01\x90", 8));
}

TEST_F(ScreenshotFile, AFolderThatCannotBeWrittenIsReportedNotSaved) {
    const SavedScreenshot saved = SaveScreenshot((folder_ / "missing").string(), picture_);
    EXPECT_EQ(saved.name, "");
    EXPECT_NE(saved.error.find("missing/portrait-001.png"), std::string::npos) << saved.error;
}

}  // namespace
