/*
 * Writes whole design containers to memory and reads them back, and also reads containers that are
 * damaged or built by hand. Write and Read wrap Qh4ReadWrite so that a test deals only in byte
 * vectors and a result structure. A return code of 1 means success and negative codes tell the
 * faults apart. The damage is done at fixed offsets, which follow from the 29-byte header spelled
 * out in kHeader.
 */
#include "Qh4/IO/Qh4ReadWrite.h"

#include "ChunkBuilder.h"

#include <gtest/gtest.h>

using namespace QorSoftware::libQh4;
using Qh4Test::Bytes;
using Qh4Test::ChunkBuilder;

namespace {

// Checks for success itself, so callers can use the bytes directly. A null pointer leaves that
// optional record out of the file.
Bytes Write(const Info& info, const SubDesigns& subs, const Hoop* hoop = nullptr, const Background* bg = nullptr,
            const Splitting* split = nullptr)
{
    Bytes bytes;
    MemoryStreamWrapper stream(bytes);
    EXPECT_EQ(Qh4ReadWrite().Write(stream, info, subs, hoop, bg, split), 1);
    return bytes;
}

// Everything one read produces. The three pointers stay null when the file lacks the record.
struct ReadResult {
    int32_t code = 0;
    Info info;
    SubDesigns subs;
    std::unique_ptr<Hoop> hoop;
    std::unique_ptr<Background> background;
    std::unique_ptr<Splitting> splitting;
};

// Asks for every optional record, which makes this the strictest form of read; HeaderFaults
// compares it with one that asks for the info only.
ReadResult Read(const Bytes& bytes)
{
    ReadResult r;
    BufferStreamRO stream(bytes.data(), bytes.size());
    r.code = Qh4ReadWrite().Read(stream, r.info, r.subs, &r.hoop, &r.background, &r.splitting);
    return r;
}

// Offsets used by the tests below: magic 0 to 4, Version 5 and 6, Subversion 7 and 8,
// DevelopmentVersion 9 to 12, Originator 13 to 28.
const Bytes kHeader = ChunkBuilder()
                          .Raw({'%', 'Q', 'h', '4', '%'}) // magic
                          .U16(1) // Version
                          .U16(0) // Subversion
                          .U32(174158669) // DevelopmentVersion
                          .Raw({0xDF, 0x74, 0x29, 0x3C, 0x87, 0x6B, 0x44, 0x2C, 0x84, 0x2F, 0x00, 0x3C, 0x7C, 0xF7,
                                0xE7, 0xA0}); // Originator

} // namespace

// Fixes the smallest file byte by byte: 29 for the header, 12 + 32 for "info", two flags and 12 +
// 2 for "sbds", 89 in all.
TEST(Qh4Container, PlainDesignLayout)
{
    const Bytes info = ChunkBuilder().Chunk(
        "info", 0,
        ChunkBuilder().Chunk("nttn", 0, ChunkBuilder().U16(0)).U32(0).U32(0).U16(0).U16(0).U16(0).U16(0).U16(0));
    const Bytes expected = ChunkBuilder()
                               .Raw(kHeader)
                               .Raw(info)
                               .U8(0) // HasHoop
                               .U8(0) // HasBackground
                               .Chunk("sbds", 0, ChunkBuilder().U16(0)); // no sub-designs, nothing after
    const Bytes bytes = Write(Info{}, SubDesigns{});
    EXPECT_EQ(bytes, expected);
    auto r = Read(bytes);
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.hoop);
    EXPECT_FALSE(r.background);
    EXPECT_FALSE(r.splitting);
}

TEST(Qh4Container, OptionalRecordsRoundTripAndEmptySplittingIsNotWritten)
{
    Hoop hoop{"id", "", 0, 100, 200};
    Background bg;
    bg.ImageFormat = 1;
    Splitting split;
    // A splitting without cuts is passed in, yet the file is the same as if there were none; a
    // single default cut is enough to have it written.
    const Bytes without = Write(Info{}, SubDesigns{}, &hoop, &bg, &split);
    EXPECT_EQ(Read(without).splitting, nullptr);
    split.cuts.resize(1);
    const Bytes with = Write(Info{}, SubDesigns{}, &hoop, &bg, &split);
    // HasSplitting, then "splt" holding its settings, "muhp" (with its "hoop") and "cuts" (with one "cut_").
    EXPECT_EQ(with.size(), without.size() + 1 + (12 + 6 + (12 + 14 + (12 + 9)) + (12 + 2 + (12 + 53))));
    auto r = Read(with);
    EXPECT_EQ(r.code, 1);
    ASSERT_TRUE(r.hoop && r.background && r.splitting);
    EXPECT_EQ(*r.hoop, hoop);
    EXPECT_EQ(*r.splitting, split);
}

TEST(Qh4Container, HeaderFaults)
{
    Bytes good = Write(Info{}, SubDesigns{});
    Bytes magic = good;
    // Replaces the '4', so the length is still right and only the comparison can fail, giving -1.
    // Four bytes alone are too short for the magic and give -2 instead.
    magic[3] = 'X';
    EXPECT_EQ(Read(magic).code, -1);
    EXPECT_EQ(Read(Bytes(good.begin(), good.begin() + 4)).code, -2);
    Bytes version = good;
    // Changes the first byte of Version. The reader accepts the other version, so this is not a
    // fault.
    version[5] = 2;
    EXPECT_EQ(Read(version).code, 1);
    Bytes dev = good;
    // Clears DevelopmentVersion. The full read then gives -5, while the read below, which asks for
    // the info alone, still succeeds on the same bytes.
    for (int i = 9; i < 13; ++i)
        dev[i] = 0;
    EXPECT_EQ(Read(dev).code, -5);
    BufferStreamRO stream(dev.data(), dev.size());
    Info info;
    EXPECT_EQ(Qh4ReadWrite().Read(stream, info), 1);
}

TEST(Qh4Container, TruncationAndWrongFirstChunk)
{
    SubDesigns subs;
    subs.designs.resize(2);
    const Bytes bytes = Write(Info{}, subs);
    EXPECT_EQ(Read(bytes).code, 1);
    EXPECT_EQ(Read(Bytes(bytes.begin(), bytes.end() - 1)).code, -2);
    // A known chunk of the wrong kind stands where "info" belongs. That is an error, unlike an
    // unknown tag, which is skipped.
    const Bytes hoopFirst = ChunkBuilder().Raw(kHeader).Chunk("hoop", 0, Bytes(9, 0));
    EXPECT_EQ(Read(hoopFirst).code, -3);
}

// The unknown chunk takes the place of "info", and the two flags come right behind it. The read
// succeeds only if the skip ends exactly at its 12 + 3 bytes.
TEST(Qh4Container, UnknownChunksBetweenTheExpectedOnesAreSkipped)
{
    const Bytes bytes = ChunkBuilder()
                            .Raw(kHeader)
                            .Chunk("zzzz", 7, Bytes{1, 2, 3}) // a later writer's chunk
                            .U8(0)
                            .U8(0)
                            .Chunk("sbds", 0, ChunkBuilder().U16(0));
    EXPECT_EQ(Read(bytes).code, 1);
}
