#include "Fundamentals/ByteReader.h"

#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

using namespace QorSoftware;

TEST(ByteReader, ReadsBothByteOrdersAndStopsAtTheEnd)
{
    const std::vector<std::uint8_t> bytes{0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE};
    ByteReader r{std::span<const std::uint8_t>(bytes)};
    std::uint16_t le = 0, be = 0;
    std::uint32_t le32 = 0;
    ASSERT_TRUE(r.Get16(le));
    ASSERT_TRUE(r.Get16BE(be));
    EXPECT_EQ(le, 0x0201);
    EXPECT_EQ(be, 0x0304);
    std::int16_t negative = 0;
    ASSERT_TRUE(r.PeekLE(4, negative));
    EXPECT_EQ(negative, std::int16_t(-257)); // 0xFEFF
    // Four bytes wanted, two there: false, and neither the value nor the position moves.
    le32 = 7;
    EXPECT_FALSE(r.Get32(le32));
    EXPECT_EQ(le32, 7u);
    EXPECT_EQ(r.Pos(), 4u);
    EXPECT_TRUE(r.Skip(2));
    EXPECT_TRUE(r.AtEnd());
    std::uint8_t b = 0;
    EXPECT_FALSE(r.Get8(b));
}

TEST(ByteReader, OffsetsNearTheLimitAreRefusedNotWrapped)
{
    const std::vector<std::uint8_t> bytes(8, 0xAA);
    std::uint32_t v = 0;
    for (std::size_t at : {std::size_t(5), std::size_t(9), std::numeric_limits<std::size_t>::max(),
                           std::numeric_limits<std::size_t>::max() - 2})
        EXPECT_FALSE(ByteOrder::PeekBE(bytes, at, v)) << at;
    EXPECT_TRUE(ByteOrder::PeekBE(bytes, 4, v));
}

TEST(ByteReader, WriterAndReaderAgreeOnEveryType)
{
    ByteWriter w;
    w.PutLE<std::int32_t>(-123456);
    w.PutBE<std::uint32_t>(0xA1B2C3D4u);
    w.PutLE(1.5f);
    w.PutBE(-2.25);
    w.Put24(0x123456);
    // Little-endian first, big-endian second, as stored.
    EXPECT_EQ(w.Bytes()[0], 0xC0);
    EXPECT_EQ(w.Bytes()[4], 0xA1);
    EXPECT_EQ(w.Bytes()[20], 0x56);
    w.Poke32BE(4, 0x01020304u);
    Archivers::MemoryStreamRW stream;
    ASSERT_TRUE(w.WriteTo(stream));
    ByteReader r = ByteReader::WholeStream(stream);
    std::int32_t i = 0;
    std::uint32_t u = 0;
    float f = 0;
    double d = 0;
    ASSERT_TRUE(r.GetLE(i) && r.GetBE(u) && r.GetLE(f) && r.GetBE(d));
    EXPECT_EQ(i, -123456);
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_EQ(r.Remaining(), 3u);
}

TEST(ByteStreams, MemoryStreamsFillGapsAndReadOnlyStreamsRefuseWrites)
{
    std::vector<std::uint8_t> caller{1, 2};
    Archivers::MemoryStreamWrapper wrapper(caller);
    wrapper.SetPos(4);
    const std::uint8_t x = 9;
    EXPECT_EQ(wrapper.Write(&x, 1), 1u);
    EXPECT_EQ(caller, (std::vector<std::uint8_t>{1, 2, 0, 0, 9}));
    Archivers::BufferStreamRO ro(caller.data(), caller.size());
    try {
        ro.Write(&x, 1);
        ADD_FAILURE() << "a read-only stream took a write";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Write is not implemented.");
    }
    ro.SetPos(10);
    std::uint8_t out[2];
    EXPECT_EQ(ro.Read(out, 2), 0u);
    EXPECT_EQ(ro.Remaining(), 0u);
}

TEST(ByteStreams, WindowReadsOnlyItsRangeOfTheOtherStream)
{
    Archivers::MemoryStreamRW whole(std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7});
    Archivers::StreamWindow window(whole, 2, 4);
    std::uint8_t out[8] = {};
    EXPECT_EQ(window.GetSize(), 4u);
    EXPECT_EQ(window.Read(out, 8), 4u); // clipped at the window's end, not the stream's
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[3], 5);
    EXPECT_TRUE(window.IsEOF());
    EXPECT_EQ(window.Read(out, 1), 0u);
    window.SetPos(1);
    ASSERT_EQ(window.Read(out, 2), 2u);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(window.Write(out, 1), 0u);
}

TEST(ByteStreamsDeathTest, CursorWritesPastTheirRoomAreStopped)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A writer that went past its room by a pointer of its own is caught on committing.
    const auto pastByPointer = [] {
        ByteWriter w;
        ByteCursor c = w.Room(2);
        c.p += 3;
        w.Commit(c);
    };
    EXPECT_DEATH(pastByPointer(), "past the end of its room");
    // Sanitizer builds stop the write itself.
    if (QOR_CHECKED_CURSORS) {
        const auto pastByWrite = [] {
            ByteWriter w;
            ByteCursor c = w.Room(1);
            c.Put8(1);
            const std::uint8_t two[2] = {2, 3};
            c.Put(two, 2);
        };
        EXPECT_DEATH(pastByWrite(), "past the end of its room");
    }
    ByteWriter w;
    ByteCursor c = w.Room(2);
    c.Put8(1);
    EXPECT_EQ(c.Left(), 1u);
    c.Put8(2);
    w.Commit(c);
    EXPECT_EQ(w.Size(), 2u);
}

// A writer's bytes end up after what a stream already holds, whether they are handed
// over whole (an empty memory stream at its start) or copied.
TEST(ByteStreams, WriterHandsItsBytesOverOnlyToAnEmptyMemoryStream)
{
    const std::vector<std::uint8_t> body{7, 8, 9};
    const auto writer = [&] {
        ByteWriter w;
        ByteCursor c = w.Room(5);
        c.Put8(body[0]);
        c.Put(body.data() + 1, 2);
        w.Commit(c); // the two bytes it did not use are given back
        return w;
    };
    Archivers::MemoryStreamRW empty;
    ByteWriter a = writer();
    ASSERT_TRUE(a.MoveTo(empty));
    EXPECT_EQ(empty.GetBytes(), body);
    EXPECT_EQ(empty.GetPos(), 3u);

    Archivers::MemoryStreamRW holding(std::vector<std::uint8_t>{1, 2});
    holding.SetPos(2);
    ByteWriter b = writer();
    ASSERT_TRUE(b.MoveTo(holding));
    EXPECT_EQ(holding.GetBytes(), (std::vector<std::uint8_t>{1, 2, 7, 8, 9}));

    std::vector<std::uint8_t> callers{4, 5};
    Archivers::MemoryStreamWrapper atStart(callers); // not empty: the bytes are written over it
    ByteWriter c = writer();
    ASSERT_TRUE(c.MoveTo(atStart));
    EXPECT_EQ(callers, body);
}

// Streams over memory are read where they are, from their position on, and are left
// at their end as a copying read leaves them.
TEST(ByteStreams, ReadersOfMemoryStreamsStartAtThePosition)
{
    Archivers::MemoryStreamRW stream(std::vector<std::uint8_t>{1, 2, 3, 4});
    stream.SetPos(1);
    ByteReader r = ByteReader::FromStream(stream);
    ASSERT_EQ(r.Size(), 3u);
    EXPECT_EQ(r.Data()[0], 2);
    EXPECT_EQ(r.Data(), stream.GetBytes().data() + 1);
    EXPECT_EQ(stream.GetPos(), 4u);
    stream.SetPos(9);
    EXPECT_EQ(ByteReader::FromStream(stream).Size(), 0u);
    EXPECT_EQ(stream.GetPos(), 9u);

    const std::uint8_t raw[3] = {5, 6, 7};
    Archivers::BufferStreamRO ro(raw, 3);
    EXPECT_EQ(ByteReader::WholeStream(ro).Data(), raw);
}

// Writes overwrite inside the bytes, append past their end, and a position beyond the
// end leaves zero bytes between.
TEST(MemoryStream, WritesOverwriteAppendAndFillGaps)
{
    struct Case {
        std::uint64_t pos;
        std::vector<std::uint8_t> expected;
    };
    const std::vector<Case> cases{
        {0, {9, 8, 7, 4}},          // inside
        {2, {1, 2, 9, 8, 7}},       // straddling the end
        {4, {1, 2, 3, 4, 9, 8, 7}}, // at the end
        {6, {1, 2, 3, 4, 0, 0, 9, 8, 7}},
    };
    const std::uint8_t data[] = {9, 8, 7};
    for (const Case& c : cases) {
        Archivers::MemoryStreamRW stream(std::vector<std::uint8_t>{1, 2, 3, 4});
        stream.SetPos(c.pos);
        EXPECT_EQ(stream.Write(data, 3), 3u);
        EXPECT_EQ(stream.GetBytes(), c.expected) << c.pos;
        EXPECT_EQ(stream.GetPos(), c.pos + 3);
    }
}

TEST(FileStream, AFolderOpenedAsAFileIsEmpty)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    std::FILE* file = std::fopen(folder.c_str(), "rb");
    if (file == nullptr)
        GTEST_SKIP() << "folders do not open as files here";
    Archivers::FileStreamRW stream(file, true);
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_TRUE(stream.IsEOF());
    EXPECT_EQ(ByteReader::WholeStream(stream).Size(), 0u);
}
