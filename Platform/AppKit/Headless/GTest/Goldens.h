#pragma once
// A window against its golden snapshot in a test's data folder; QOR_WRITE_GOLDENS=1
// writes the golden anew (checked with pngcheck where it is installed).
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Headless/PngSamples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace QorTest {

inline void ExpectGolden(QorPlatform::AppKit::Headless::Harness& harness, QorPlatform::AppKit::Window& window,
                         const std::string& dataFolder, const std::string& name)
{
    const std::string golden = dataFolder + "/" + name;
    const std::string shot = harness.ConfigFolder() + "/" + name;
    const char* write = std::getenv("QOR_WRITE_GOLDENS");
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(dataFolder);
        ASSERT_TRUE(harness.WriteSnapshotPng(window, golden));
        if (std::system("command -v pngcheck >/dev/null 2>&1") == 0) {
            EXPECT_EQ(std::system(("pngcheck -q '" + golden + "' >/dev/null").c_str()), 0) << golden;
        }
    }
    ASSERT_TRUE(harness.WriteSnapshotPng(window, shot));
    EXPECT_TRUE(SamePngPictures(golden, shot)) << name;
}

} // namespace QorTest
