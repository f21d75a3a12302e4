#pragma once
// GoogleTest support for user-interface tests: a fixture with a headless harness whose
// failures (unanswered requests, disabled menu items, uncaught exceptions) fail the test.
#include "Platform/AppKit/Headless/Harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace QorPlatform::AppKit::Headless {

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest();
    ~HeadlessTest() override;
    Harness harness;
};

// FNV-1a over the bytes of a picture, for the pins of snapshot tests.
uint64_t PixelChecksum(const std::vector<uint32_t>& pixels);

} // namespace QorPlatform::AppKit::Headless
