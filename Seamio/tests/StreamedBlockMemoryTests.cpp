/*
 * Checks a byte stream that keeps its data in blocks of equal size and adds blocks as writes need
 * them. The tests write runs of counting bytes, move the position and read back, comparing
 * position, data size and block count. Reading and writing share one position, so a write leaves
 * it behind the new bytes and a seek must come before they can be read.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "Seamio/Services/StreamedBlockMemory.h"

namespace {
std::vector<unsigned char> bytes(unsigned n, unsigned char first = 0)
{
    std::vector<unsigned char> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}
} // namespace

TEST(StreamedBlockMemory, WritesSpanBlocksAndReadsStopAtTheEnd)
{
    StreamedBlockMemory stream(10);
    EXPECT_EQ(stream.GetSize(), 1u);
    auto data = bytes(25);
    EXPECT_EQ(stream.Write(data.data(), 25), 25u);
    EXPECT_EQ(stream.GetStreamSize(), 25u);
    EXPECT_EQ(stream.Tell(), 25u);
    EXPECT_EQ(stream.GetSize(), 3u);
    EXPECT_EQ(stream.getTotDataSize(), 30u);
    stream.Seek(5);
    std::vector<unsigned char> out(100);
    // From position 5 there are 25 - 5 = 20 bytes left, so a request for 100 is cut to 20.
    EXPECT_EQ(stream.Read(out.data(), 100), 20u);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 20), std::vector<unsigned char>(data.begin() + 5, data.end()));
    EXPECT_EQ(stream.Read(out.data(), 1), 0u);
    EXPECT_EQ(stream.Tell(), 25u);
    // A target past the end still returns 1, but the position stays at the data size of 25, not
    // the capacity of 30.
    EXPECT_EQ(stream.Seek(1000), 1);
    EXPECT_EQ(stream.Tell(), 25u);
}

TEST(StreamedBlockMemory, BlockBoundariesAndOverwrites)
{
    StreamedBlockMemory stream(10);
    auto ten = bytes(10);
    stream.Write(ten.data(), 10);
    EXPECT_EQ(stream.GetSize(), 1u);
    stream.Write(static_cast<unsigned char>(99));
    EXPECT_EQ(stream.GetSize(), 2u);
    EXPECT_EQ(stream.GetBlock(1)->GetData()[0], 99);

    auto more = bytes(14, 10);
    stream.Write(more.data(), 14);
    ASSERT_EQ(stream.GetStreamSize(), 25u);
    stream.Seek(5);
    unsigned char three[] = {200, 201, 202};
    stream.Write(three, 3);
    // Overwriting inside the data does not move the end: 10 + 1 + 14 = 25 bytes remain.
    EXPECT_EQ(stream.GetStreamSize(), 25u);
    stream.SeekStart();
    std::vector<unsigned char> out(25);
    stream.Read(out.data(), 25);
    EXPECT_EQ(out[4], 4);
    EXPECT_EQ(out[5], 200);
    EXPECT_EQ(out[7], 202);
    EXPECT_EQ(out[8], 8);

    stream.Reset();
    EXPECT_EQ(stream.GetStreamSize(), 0u);
    auto five = bytes(5, 50);
    stream.Write(five.data(), 5);
    EXPECT_EQ(stream.GetSize(), 3u);
    EXPECT_EQ(stream.GetBlock(0)->GetData()[0], 50);
    // Reset empties the stream but keeps its three blocks and their content, so the byte after the
    // five new ones is still the 200 written earlier.
    EXPECT_EQ(stream.GetBlock(0)->GetData()[5], 200);
}

TEST(StreamedBlockMemory, DefaultStreamGrowsOnFirstWrite)
{
    StreamedBlockMemory stream;
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.GetBlockSize(), 1000u);
    unsigned char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    auto data = bytes(2500);
    stream.Write(data.data(), 2500);
    EXPECT_EQ(stream.GetSize(), 3u);
    stream.SeekStart();
    std::vector<unsigned char> out(2500);
    EXPECT_EQ(stream.Read(out.data(), 2500), 2500u);
    EXPECT_EQ(out, data);
    EXPECT_EQ(stream.SeekEnd(), 1);
    EXPECT_EQ(stream.Tell(), 2500u);
}
