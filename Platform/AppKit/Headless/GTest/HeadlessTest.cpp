/*
 * Sends harness failures to GoogleTest while a fixture lives, and reduces a picture to a 64-bit
 * checksum, taking each pixel's lowest byte first, so the machine's byte order does not change it.
 */
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

namespace QorPlatform::AppKit::Headless {

HeadlessTest::HeadlessTest()
{
    Harness::SetFailureReporter([](const std::string& message) { ADD_FAILURE() << "headless harness: " << message; });
}

HeadlessTest::~HeadlessTest() { Harness::SetFailureReporter(nullptr); }

uint64_t PixelChecksum(const std::vector<uint32_t>& pixels)
{
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : pixels)
        for (int i = 0; i < 4; ++i) {
            h ^= (p >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    return h;
}

} // namespace QorPlatform::AppKit::Headless
