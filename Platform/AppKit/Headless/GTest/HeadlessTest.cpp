#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

namespace QorPlatform::AppKit::Headless {

HeadlessTest::HeadlessTest()
{
    Harness::SetFailureReporter([](const std::string& message) { ADD_FAILURE() << "headless harness: " << message; });
}

HeadlessTest::~HeadlessTest() { Harness::SetFailureReporter(nullptr); }

} // namespace QorPlatform::AppKit::Headless
