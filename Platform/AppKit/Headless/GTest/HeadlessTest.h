#pragma once
// GoogleTest support for user-interface tests: a fixture with a headless harness whose
// failures (unanswered requests, disabled menu items, uncaught exceptions) fail the test.
#include "Platform/AppKit/Headless/Harness.h"

#include <gtest/gtest.h>

namespace QorPlatform::AppKit::Headless {

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest();
    ~HeadlessTest() override;
    Harness harness;
};

} // namespace QorPlatform::AppKit::Headless
