#pragma once
// A sheet's window against its golden snapshot in tests/data; QOR_WRITE_GOLDENS=1 writes
// the golden anew.
#include "Platform/AppKit/Headless/GTest/Goldens.h"

#include <string>

namespace CanvasSheetTest {

inline void ExpectGolden(QorPlatform::AppKit::Headless::Harness& harness, QorPlatform::AppKit::Window& window,
                         const std::string& name)
{
    QorTest::ExpectGolden(harness, window, QOR_TEST_DATA_DIR, name);
}

} // namespace CanvasSheetTest
