// The model's pictures of the register probes (tests/dos/register_probes.h)
// against the hashes committed when DOSBox's test last judged them: every
// test pass checks them without DOSBox. A picture that differs is written
// to LETTER-ACTUAL.png in the working folder, to look at and to compare
// with DOSBox again before its hash here is changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/image/png_image.h"
#include "tests/dos/register_probe_model.h"
#include "tests/dos/register_probes.h"

namespace {

struct Golden {
    char letter;
    int width;
    int height;
    std::uint64_t hash;
};

constexpr Golden Goldens[] = {
#include "tests/register_probe_goldens.inc"
};

const Golden* GoldenOf(char letter) {
    for (const Golden& golden : Goldens) {
        if (golden.letter == letter) return &golden;
    }
    return nullptr;
}

TEST(RegisterProbeGolden, EveryProbePictureIsTheOneCommitted) {
    for (const char* letter = RegisterProbeLetters; *letter != '\0'; ++letter) {
        Picture picture;
        ASSERT_TRUE(ModelPictureOfProbe(*letter, picture)) << *letter;
        const std::uint64_t hash = PictureHash(picture);
        const Golden* golden = GoldenOf(*letter);
        const bool same = golden != nullptr && golden->width == picture.width && golden->height == picture.height &&
                          golden->hash == hash;
        if (!same) {
            const std::string file = std::string(1, *letter) + "-ACTUAL.png";
            EXPECT_EQ(WriteRgbPng(file, picture.width, picture.height, picture.rgb), "");
            char line[96];
            std::snprintf(line, sizeof line, "{'%c', %d, %d, 0x%016llXull},", *letter, picture.width, picture.height,
                          static_cast<unsigned long long>(hash));
            ADD_FAILURE() << "probe " << *letter << " differs from its committed picture; now " << line
                          << " (written to " << file << ")";
        }
    }
}

}  // namespace
