/*
 * Checks that the marker text is found inside a buffer or stream, and that the stitch and colour
 * counts stop exactly at their limits.
 */
#include "StitchFormats/ReaderChecks.h"

#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <string>

using namespace QorSoftware::StitchFormats;

TEST(ReaderChecks, ObjectFileMarkerAndLimits)
{
    const std::string text = "xxSColourStitchyy";
    EXPECT_TRUE(IsCanFileData(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_FALSE(IsCanFileData(reinterpret_cast<const std::uint8_t*>("SColourStitc"), 12));
    QorSoftware::Archivers::MemoryStreamRW stream(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // Position 5 lies past the marker's start at 2, so only a search from the beginning finds it.
    stream.SetPos(5);
    EXPECT_TRUE(IsCanFileData(stream));
    EXPECT_EQ(stream.GetPos(), 5u);
    EXPECT_TRUE(ValidateStitchCount(5000000));
    EXPECT_FALSE(ValidateStitchCount(5000001));
    EXPECT_FALSE(ValidateStitchCount(-1));
    EXPECT_TRUE(ValidateNumCols(2000));
    EXPECT_FALSE(ValidateNumCols(2001));
}
