#pragma once
// A sheet's window against its golden snapshot in tests/data; QOR_WRITE_GOLDENS=1 writes
// the golden anew.
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/AppKit/Headless/PngSamples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace CanvasSheetTest {

inline void ExpectGolden(QorPlatform::AppKit::Headless::Harness& harness, QorPlatform::AppKit::Window& window,
                         const std::string& name)
{
    const std::string golden = std::string(QOR_TEST_DATA_DIR) + "/" + name;
    const std::string shot = harness.ConfigFolder() + "/" + name;
    const char* write = std::getenv("QOR_WRITE_GOLDENS");
    if (write && std::string(write) == "1") {
        std::filesystem::create_directories(QOR_TEST_DATA_DIR);
        ASSERT_TRUE(harness.WriteSnapshotPng(window, golden));
    }
    ASSERT_TRUE(harness.WriteSnapshotPng(window, shot));
    EXPECT_TRUE(QorTest::SamePngPictures(golden, shot)) << name;
}

} // namespace CanvasSheetTest
