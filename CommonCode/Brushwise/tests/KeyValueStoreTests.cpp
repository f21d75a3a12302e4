/*
 * Pins down the binary form of a KeyValueStore from both sides, the writer and the reader.
 * WrittenStore serialises a store into a memory stream and hands back the bytes; ReadStore parses
 * such bytes into a new store, and both pass their flags on. Round trips alone would miss a
 * mistake that writer and reader share, so other tests compare with, or start from, byte arrays
 * laid out by hand. The last two use small stream types of their own to reach the size limit and a
 * failing write.
 */
#include "Brushwise/Draw/IO/KeyValueStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

std::vector<std::uint8_t> WrittenStore(const KeyValueStore& store, std::uint32_t flags = 0)
{
    Archivers::MemoryStreamRW out;
    SerializeWriteV1(store, out, KVSWriteParams{flags});
    return out.Bytes();
}

KeyValueStore ReadStore(const std::vector<std::uint8_t>& bytes, std::uint32_t flags = 0)
{
    Archivers::BufferStreamRO in(bytes.data(), bytes.size());
    return SerializeReadV1(in, KVSReadParams{flags});
}

} // namespace

TEST(BrushwiseKeyValueStore, WritesTheV1FormByteForByte)
{
    // Even an empty store has a block: the length 4 covers the entry count that follows, which is
    // 0.
    EXPECT_EQ(WrittenStore({}), (std::vector<std::uint8_t>{0x04, 0, 0, 0, 0, 0, 0, 0}));

    KeyValueStore one;
    one["a"] = std::int64_t{1};
    // The 18 is made of 4 for the count, 4 for the key length, 1 for the key, 1 for the type code
    // and 8 for the value.
    const std::vector<std::uint8_t> expected = {
        0x12, 0, 0, 0,          // bytes after this field: 18
        0x01, 0, 0, 0,          // one entry
        0x01, 0, 0, 0, 'a',     // key
        0x01,                   // 64-bit integer
        1, 0, 0, 0, 0, 0, 0, 0, // 1
    };
    EXPECT_EQ(WrittenStore(one), expected);

    // The magic comes first and is not counted.
    std::vector<std::uint8_t> withMagic(kKVSMagic, kKVSMagic + kKVSMagicSize);
    withMagic.insert(withMagic.end(), expected.begin(), expected.end());
    EXPECT_EQ(WrittenStore(one, kKVSWithMagic), withMagic);
    EXPECT_EQ(ReadStore(withMagic, kKVSWithMagic), one);
}

TEST(BrushwiseKeyValueStore, EveryKindRoundTripsInInsertionOrder)
{
    KeyValueStore store;
    // This key sorts last but goes in first, so the check on front() tells insertion order from
    // sorted order.
    store["z-blob"] = Blob{1, 2, 3};
    store["int"] = std::int64_t{-5};
    store["real"] = 2.5;
    store["text"] = std::string("it's");
    store["none"] = KVSNone{};
    store["flag"] = true;
    store[""] = std::string();
    const KeyValueStore back = ReadStore(WrittenStore(store));
    EXPECT_EQ(back, store);
    EXPECT_EQ(back.Entries().front().first, "z-blob");
    EXPECT_TRUE(back.contains(""));
    EXPECT_FALSE(back.contains("missing"));
}

TEST(BrushwiseKeyValueStore, AnUnassignedValueIsWrittenAsNoneSoTheFormStaysReadable)
{
    KeyValueStore store;
    store["empty"];
    // A second entry has to follow: if "empty" were written without a type code, the reader would
    // lose its place here.
    store["after"] = std::int64_t{7};
    const KeyValueStore back = ReadStore(WrittenStore(store));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back.Find("empty")->IsNone());
    EXPECT_EQ(*back.Find("after")->GetInteger(), 7);
}

TEST(BrushwiseKeyValueStore, DuplicateKeysKeepTheLastValueAtTheFirstPositionAndBoolTwoIsTrue)
{
    // The 31 bytes are 4 for the count, then entries of 14, 7 and 6. The integer entry, for
    // example, is 4 + 1 + 1 + 8.
    const std::vector<std::uint8_t> bytes = {
        0x1F, 0, 0, 0, 0x03, 0, 0, 0,           // 31 bytes, three entries
        1, 0, 0, 0, 'k', 1, 1, 0, 0, 0, 0, 0, 0, 0, // k = 1
        1, 0, 0, 0, 'b', 5, 2,                   // b = byte 2
        1, 0, 0, 0, 'k', 4,                      // k = none
    };
    const KeyValueStore store = ReadStore(bytes);
    ASSERT_EQ(store.size(), 2u);
    EXPECT_EQ(store.Entries()[0].first, "k");
    EXPECT_TRUE(store.Entries()[0].second.IsNone());
    EXPECT_TRUE(*store.Find("b")->GetBool());
    // The last byte is the value of b, because b is the last entry and a bool takes one byte.
    EXPECT_EQ(WrittenStore(store).back(), 1u); // b, read from 2, is written back as 1
}

TEST(BrushwiseKeyValueStore, DamagedFormsRaiseTheirCodeAndMessage)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t flags;
        int code;
        const char* message;
    };
    // Data that stops too early gives OutOfBytes, while a field that contradicts the format gives
    // CorruptData. A key length of 9 cannot fit, since the count and the length field already use
    // 8 of the block's 9 bytes. 134217729 is 0x08000001, one more than the largest block allowed.
    const std::vector<Case> cases = {
        {"empty", {}, 0, KVSIOException::OutOfBytes, "Ran out of bytes"},
        {"short length", {1, 0}, 0, KVSIOException::OutOfBytes, "Ran out of bytes"},
        {"block past the data", {9, 0, 0, 0, 0, 0}, 0, KVSIOException::OutOfBytes, "Ran out of bytes"},
        {"count past the entries", {4, 0, 0, 0, 1, 0, 0, 0}, 0, KVSIOException::OutOfBytes, "Ran out of bytes"},
        {"block too short for the count", {2, 0, 0, 0, 1, 0}, 0, KVSIOException::OutOfBytes, "Ran out of bytes"},
        {"key length equal to the block", {9, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0}, 0, KVSIOException::CorruptData,
         "Data is corrupt"},
        {"key length 2^32-1", {9, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}, 0, KVSIOException::CorruptData,
         "Data is corrupt"},
        {"type code 6", {9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 6}, 0, KVSIOException::CorruptData, "Data is corrupt"},
        {"integer cut short", {0x0D, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 4}, 0,
         KVSIOException::OutOfBytes, "Ran out of bytes"},
        {"count 134217729", {0x01, 0, 0, 0x08}, 0, KVSIOException::CorruptData,
         "Data is corrupt - Unexpectedly high number of bytes in whole chunk."},
        {"bad magic", std::vector<std::uint8_t>(13, 'x'), kKVSWithMagic, KVSIOException::CorruptData,
         "Data is corrupt - Bad Magic Number"},
        {"short magic", {'%', 'Q'}, kKVSWithMagic, KVSIOException::OutOfBytes, "Ran out of bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadStore(c.bytes, c.flags);
            ADD_FAILURE() << "read succeeded";
        } catch (const KVSIOException& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(BrushwiseKeyValueStore, ABlockOfExactlyTheLimitIsAcceptedWhenItsBytesAreThere)
{
    // A stream of the length field and then zeros, without holding them.
    struct ZeroStream : IArchiverStream {
        std::uint64_t pos = 0, size = 4 + std::uint64_t{kKVSMaxBlockBytes};
        std::size_t Read(void* buffer, std::size_t count) override
        {
            const std::size_t n = pos < size ? std::min<std::uint64_t>(count, size - pos) : 0;
            auto* b = static_cast<std::uint8_t*>(buffer);
            std::memset(b, 0, n);
            // Position 3 is the high byte of the little-endian length. Testing the absolute
            // position keeps the stream right however the reader splits its reads.
            for (std::size_t i = 0; i < n; ++i)
                if (pos + i == 3)
                    b[i] = 0x08; // length 0x08000000
            pos += n;
            return n;
        }
        std::size_t Write(const void*, std::size_t) override { return 0; }
        std::uint64_t GetPos() override { return pos; }
        void SetPos(std::uint64_t p) override { pos = p; }
        bool Flush() override { return true; }
        std::uint64_t GetSize() override { return size; }
        bool IsEOF() override { return pos >= size; }
    } exact;
    // The zeros after the length make the entry count 0, so the rest of the block is accepted
    // although no entry uses it.
    EXPECT_EQ(SerializeReadV1(exact, {}).size(), 0u);
    // The same claim over a short stream is refused before the block is made.
    std::vector<std::uint8_t> bytes(100, 0);
    bytes[3] = 0x08;
    EXPECT_THROW(ReadStore(bytes), KVSIOException);
}

TEST(BrushwiseKeyValueStore, AShortWriteRaisesWriteErrorWithNothingHalfWritten)
{
    struct RefusingStream : Archivers::MemoryStreamRW {
        // Reporting 0 bytes taken is the only sign of failure this stream gives. It throws
        // nothing, so the exception has to come from the writer looking at the returned count.
        std::size_t Write(const void*, std::size_t) override { return 0; }
    } out;
    KeyValueStore store;
    store["a"] = 1.0;
    try {
        SerializeWriteV1(store, out, {});
        ADD_FAILURE();
    } catch (const KVSIOException& e) {
        EXPECT_EQ(e.code(), KVSIOException::WriteError);
        EXPECT_EQ(e.message(), "Write error");
    }
}
