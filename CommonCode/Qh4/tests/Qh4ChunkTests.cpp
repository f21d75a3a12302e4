/*
 * Drives the chunk reader and writer with small record types made up for the purpose. Each record
 * is paired with a chunk class whose Serialize works in both directions, and the fixture registers
 * the pairs before the first test, since creating and reading chunks goes through that registry.
 * The tests then compare written bytes with frames laid out by hand, or feed such frames to the
 * reader and check the outcome, the stream position and the error code. Certain record values make
 * a writer refuse or throw on purpose.
 */
#include "ChunkBuilder.h"
#include "Qh4/IO/Qh4Chunk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

using namespace QorSoftware::libQh4;
using Qh4Test::Bytes;
using Qh4Test::ChunkBuilder;

namespace {

// Test records: a mandatory one that nests an optional one, and two records that
// share a common data type.
struct Outer {
    // Doubles as a switch for the writer in OuterChunk: 0xDEAD refuses before the body starts,
    // 0xBEEF refuses after the body is out, 0xF00D throws at that same late point. Other values
    // are plain data.
    uint32_t value = 0;
    // Decides whether a nested chunk follows in the body; inner is neither written nor read
    // without it.
    bool hasInner = false;
    uint16_t inner = 0;
};
// Carries Outer::inner across the nested frame; OuterChunk copies the number into and out of it.
struct Inner {
    uint16_t value = 0;
};
// The shared data type: both effects are registered under it, so a reader can ask for it without
// knowing which of the two comes next.
struct AnyEffect {};
struct EffectA : AnyEffect {
    uint8_t a = 0;
};
struct EffectB : AnyEffect {
    uint8_t b = 0;
};
// Unrelated to Outer, so its chunk counts as foreign when a reader asks for Outer.
struct Mandatory {};
struct Nest {
    // Not stored in the bytes; NestChunk works it out while reading, as the number of frames from
    // this one inward.
    int depth = 0;
};

// The optional kind. Because IsMandatory is false, a reader asking for another record steps over
// this chunk and returns null instead of throwing.
class InnerChunk : public Qh4ChunkOf<InnerChunk, Inner> {
public:
    static const char* _GetName() { return "tinr"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return false; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        // A refused version makes ReadChunk return null, with the stream still moved behind the
        // whole chunk.
        if (version != 0)
            return false;
        if (ar.IsStoring())
            ar.Wui16(m_record.value);
        else
            ar.Rui16Ex("Value", m_record.value);
        return true;
    }
};

// The mandatory kind that nests another chunk. Its body is four bytes of value, one flag byte and,
// if the flag is set, a complete "tinr" chunk of 12 + 2 bytes. Both branches of Serialize must
// keep this order, as nothing in the body names its fields.
class OuterChunk : public Qh4ChunkOf<OuterChunk, Outer> {
public:
    static const char* _GetName() { return "tout"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        if (ar.IsStoring()) {
            // Tested ahead of the first write, so this covers a refusal with an empty body; the
            // later checks cover one with a full body.
            if (m_record.value == 0xDEAD)
                return false; // a writer refusing its record
            ar.Wui32(m_record.value).Wbool(m_record.hasInner);
            if (m_record.hasInner) {
                // The nested chunk goes through the same archiver, so its header and body count
                // towards the outer size: 4 + 1 + 12 + 2 = 19.
                auto chunk = Qh4Chunk::CreateChunk(typeid(Inner));
                Inner inner{m_record.inner};
                chunk->Set(inner);
                Qh4Chunk::WriteChunk(ar, chunk.get());
            }
            // Writers refusing, or throwing, once part of the body is out.
            if (m_record.value == 0xBEEF)
                return false;
            if (m_record.value == 0xF00D)
                throw Qh4Exception{-4};
        } else {
            // The flag is read as a byte and then turned into a bool, so any nonzero value means a
            // nested chunk follows.
            uint8_t has = 0;
            ar.Rui32Ex("Value", m_record.value).RboolEx("HasInner", has);
            m_record.hasInner = has != 0;
            if (m_record.hasInner) {
                // A null result, for example from a nested version that InnerChunk refuses, leaves
                // inner as it is and the outer record still loads. Running out of data here throws
                // instead.
                if (auto chunk = Qh4Chunk::ReadChunk(ar, typeid(Inner))) {
                    Inner inner;
                    chunk->Get(inner);
                    m_record.inner = inner.value;
                }
            }
        }
        return true;
    }
};

// Shared body of the three one-byte kinds. Derived is handed on to Qh4ChunkOf and has to supply
// _GetName; the serializing code is the same for each of them.
template <class Derived, class Record, char Tag0>
class EffectChunk : public Qh4ChunkOf<Derived, Record> {
public:
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return true; }
    bool Serialize(IStreamArchiver& ar, int) override
    {
        // One byte goes either way, so {0} is a complete body for a hand-made frame of these
        // kinds.
        uint8_t v = 0;
        if (ar.IsStoring())
            ar.Wui8(v);
        else
            ar.Rui8(v);
        return true;
    }
};
class EffectAChunk : public EffectChunk<EffectAChunk, EffectA, 'a'> {
public:
    static const char* _GetName() { return "teA_"; }
};
class EffectBChunk : public EffectChunk<EffectBChunk, EffectB, 'b'> {
public:
    static const char* _GetName() { return "teB_"; }
};

class MandatoryChunk : public EffectChunk<MandatoryChunk, Mandatory, 'm'> {
public:
    static const char* _GetName() { return "tman"; }
};

// Holds one optional chunk of its own kind when its body is not empty.
class NestChunk : public Qh4ChunkOf<NestChunk, Nest> {
public:
    static const char* _GetName() { return "tnst"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool IsMandatory() const override { return false; }
    // Reading recurses: a body with data left holds another "tnst" chunk, which ReadChunk hands to
    // a new NestChunk. An empty body ends the recursion.
    bool Serialize(IStreamArchiver& ar, int) override
    {
        // Counts this frame itself, then adds what the inner one found. For three nested frames
        // the innermost gives 1, the middle one 2 and the outermost 3.
        m_record.depth = 1;
        if (!ar.IsStoring() && !ar.IsEOF()) {
            auto inner = Qh4Chunk::ReadChunk(ar, typeid(Nest));
            Nest n;
            inner->Get(n);
            m_record.depth += n.depth;
        }
        return true;
    }
};

// Fills the registry from its constructor, so that one static object is enough to do it.
struct Registered {
    Registered()
    {
        RegisterChunkClass<OuterChunk, Outer>();
        RegisterChunkClass<InnerChunk, Inner>();
        // The third type is the common data type. With it, the chunk answers to typeid(AnyEffect)
        // as well as to its own record type.
        RegisterChunkClass<EffectAChunk, EffectA, AnyEffect>();
        RegisterChunkClass<EffectBChunk, EffectB, AnyEffect>();
        RegisterChunkClass<MandatoryChunk, Mandatory>();
        RegisterChunkClass<NestChunk, Nest>();
    }
};

class Qh4ChunkTest : public ::testing::Test {
protected:
    // The function-local static runs the constructor once per process, even if the suite is set up
    // again in a repeated run.
    static void SetUpTestSuite() { static Registered once; }

    // Turns the outcome into a number for EXPECT_EQ: the code of a Qh4Exception, or 0 when fn
    // returns normally. Exceptions of other types pass through and fail the test.
    static int32_t CodeOf(const std::function<void()>& fn)
    {
        try {
            fn();
        } catch (const Qh4Exception& e) {
            return e.code;
        }
        return 0;
    }
};

// The shortest valid "tout" body, five bytes: the value and a zero flag, so no nested chunk is
// expected.
Bytes Body(uint32_t value) { return ChunkBuilder().U32(value).U8(0); }

} // namespace

// Pins the exact byte layout first and then reads the same bytes back, so an error made alike in
// writer and reader would still show up.
TEST_F(Qh4ChunkTest, WriteFramesBodyWithExactSizeIncludingNestedChunks)
{
    auto chunk = Qh4Chunk::CreateChunk(typeid(Outer));
    ASSERT_TRUE(chunk);
    Outer outer{7, true, 0x1234};
    chunk->Set(outer);
    MemoryStream s;
    StreamArchiver ar(s, true);
    ASSERT_TRUE(Qh4Chunk::WriteChunk(ar, chunk.get()));
    const Bytes expected = ChunkBuilder()
                               .Header("tout", 0, 4 + 1 + 12 + 2) // outer frame
                               .U32(7)                            // value
                               .U8(1)                             // has inner
                               .Header("tinr", 0, 2)              // nested frame
                               .U16(0x1234);                      // inner value
    EXPECT_EQ(s.Bytes(), expected);

    BufferStreamRO in(s.Bytes().data(), s.Bytes().size());
    StreamArchiver reader(in, false);
    auto back = Qh4Chunk::ReadChunk(reader, typeid(Outer));
    ASSERT_TRUE(back);
    // Copy hands the caller a record of its own, apart from the one in the chunk.
    std::unique_ptr<Outer> owned = back->Copy<Outer>();
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->value, 7u);
    EXPECT_EQ(owned->inner, 0x1234);
    // The typed accessors refuse a record type the kind does not hold.
    Inner wrong{};
    EXPECT_FALSE(back->Get(wrong));
    EXPECT_FALSE(back->Set(wrong));
    EXPECT_FALSE(back->Copy<Inner>());
    // Read after the refused Set, to show that the failed call left the stored record alone.
    Outer again{};
    ASSERT_TRUE(back->Get(again));
    EXPECT_EQ(again.value, 7u);
}

// Covers the three ways to get nothing: a null chunk, a writer that refuses at once, and a type
// without a registered chunk. The stream must stay empty, without even the 12-byte header of the
// refused chunk.
TEST_F(Qh4ChunkTest, RefusingWriterAndNullChunkWriteNothing)
{
    MemoryStream s;
    StreamArchiver ar(s, true);
    EXPECT_FALSE(Qh4Chunk::WriteChunk(ar, nullptr));
    auto chunk = Qh4Chunk::CreateChunk(typeid(Outer));
    Outer refused{0xDEAD};
    chunk->Set(refused);
    EXPECT_FALSE(Qh4Chunk::WriteChunk(ar, chunk.get()));
    EXPECT_TRUE(s.Bytes().empty());
    EXPECT_FALSE(Qh4Chunk::CreateChunk(typeid(int)));
}

// Memory streams get the chunk written in place; a file goes through a body buffer.
// Either way a chunk refused late leaves the bytes before it as they were.
TEST_F(Qh4ChunkTest, ChunkRefusedLateLeavesTheStreamAsItWas)
{
    // Bytes already in the stream. They show that undoing a failed write goes back to the start of
    // the chunk and not to the start of the stream.
    const Bytes before{1, 2, 3};
    for (const uint32_t value : {0xBEEFu, 0xF00Du}) {
        std::vector<std::unique_ptr<IStream>> streams;
        streams.push_back(std::make_unique<MemoryStream>(before));
        // Moves behind the existing bytes, so that the chunk is appended and does not overwrite
        // them.
        streams.back()->SetPos(before.size());
        Bytes vector = before;
        streams.push_back(std::make_unique<VectorStream>(vector, before.size()));
        std::FILE* file = std::tmpfile();
        ASSERT_TRUE(file);
        streams.push_back(std::make_unique<FileStreamRW>(file, true));
        streams.back()->Write(before.data(), before.size());
        for (auto& stream : streams) {
            SCOPED_TRACE(testing::Message() << value << " on stream " << (&stream - streams.data()));
            StreamArchiver ar(*stream, true);
            auto chunk = Qh4Chunk::CreateChunk(typeid(Outer));
            // With the flag set, the complete nested chunk is already out when the writer gives
            // up, so the rollback has to cover two frames.
            Outer refused{value, true, 0x1234};
            chunk->Set(refused);
            if (value == 0xBEEFu)
                EXPECT_FALSE(Qh4Chunk::WriteChunk(ar, chunk.get()));
            else
                EXPECT_THROW(Qh4Chunk::WriteChunk(ar, chunk.get()), Qh4Exception);
            // Size and position are checked separately: a position set back without cutting the
            // size would leave the remains of the refused chunk at the end.
            EXPECT_EQ(stream->GetSize(), before.size());
            EXPECT_EQ(stream->GetPos(), before.size());
            // What follows lands right behind the old bytes.
            Outer kept{7, true, 0x1234};
            chunk->Set(kept);
            ASSERT_TRUE(Qh4Chunk::WriteChunk(ar, chunk.get()));
            // Holds 34 bytes when all is well: the 3 old ones, a 12-byte header and the 19-byte
            // body.
            Bytes all(size_t(stream->GetSize()));
            // The write left the position at the end, so the stream has to be rewound before it
            // can be read back.
            stream->SetPos(0);
            ASSERT_EQ(stream->Read(all.data(), all.size()), all.size());
            const Bytes expected =
                ChunkBuilder().Raw(before).Header("tout", 0, 19).U32(7).U8(1).Header("tinr", 0, 2).U16(0x1234);
            EXPECT_EQ(all, expected);
        }
    }
}

// Puts a chunk that is skipped or only partly used in front of a good one. The good one can be
// read only if the reader goes by the size in the frame, whatever the record class did with the
// body.
TEST_F(Qh4ChunkTest, ReaderAlwaysLandsBehindTheChunk)
{
    struct Case {
        const char* what;
        Bytes first;
        // True if the first ReadChunk returns a chunk. False stands for a null result; an
        // exception would fail the test.
        bool read;
    };
    const Case cases[] = {
        {"unknown tag", ChunkBuilder().Chunk("zzzz", 0, Bytes(5, 1)), false},
        {"optional chunk of another kind", ChunkBuilder().Chunk("tinr", 0, {1, 2}), false},
        {"version the class cannot read", ChunkBuilder().Chunk("tout", 1, Body(3)), false},
        {"body longer than the record", ChunkBuilder().Chunk("tout", 0, ChunkBuilder().Raw(Body(3)).U8(9).U8(9).U8(9)),
         true},
    };
    for (const auto& c : cases) {
        const Bytes file = ChunkBuilder().Raw(c.first).Chunk("tout", 0, Body(42));
        BufferStreamRO in(file.data(), file.size());
        StreamArchiver ar(in, false);
        EXPECT_EQ(bool(Qh4Chunk::ReadChunk(ar, typeid(Outer))), c.read) << c.what;
        // The expected position comes from the frame alone. In the last case that is 12 + 8 = 20,
        // although the record uses only five bytes of the body.
        EXPECT_EQ(in.GetPos(), c.first.size()) << c.what;
        auto next = Qh4Chunk::ReadChunk(ar, typeid(Outer));
        ASSERT_TRUE(next) << c.what;
        Outer o;
        next->Get(o);
        EXPECT_EQ(o.value, 42u);
        EXPECT_TRUE(in.IsEOF());
    }
}

// A mandatory chunk that does not match makes ReadChunk throw -3, as passing over it would lose
// data. SkipChunk with the same mismatch returns false and still moves past the 13 bytes.
TEST_F(Qh4ChunkTest, MandatoryChunkOfAnotherKindIsAnError)
{
    const Bytes file = ChunkBuilder().Chunk("tman", 0, {0});
    BufferStreamRO in(file.data(), file.size());
    StreamArchiver ar(in, false);
    EXPECT_EQ(CodeOf([&] { Qh4Chunk::ReadChunk(ar, typeid(Outer)); }), -3);

    // A fresh stream, because the position after the throwing read is not part of what is tested.
    BufferStreamRO again(file.data(), file.size());
    StreamArchiver skipper(again, false);
    EXPECT_FALSE(Qh4Chunk::SkipChunk(skipper, typeid(Outer)));
    EXPECT_TRUE(again.IsEOF());
}

// Asking for the common type returns whichever kind comes next, and GetName tells them apart. The
// third chunk is matched by its own record type, so SkipChunk returns true.
TEST_F(Qh4ChunkTest, DataTypeAcceptsEveryRecordOfThatKind)
{
    const Bytes file = ChunkBuilder().Chunk("teA_", 0, {0}).Chunk("teB_", 0, {0}).Chunk("teB_", 0, {0});
    BufferStreamRO in(file.data(), file.size());
    StreamArchiver ar(in, false);
    auto a = Qh4Chunk::ReadChunk(ar, typeid(AnyEffect));
    auto b = Qh4Chunk::ReadChunk(ar, typeid(AnyEffect));
    ASSERT_TRUE(a && b);
    EXPECT_STREQ(a->GetName(), "teA_");
    EXPECT_STREQ(b->GetName(), "teB_");
    EXPECT_TRUE(Qh4Chunk::SkipChunk(ar, typeid(EffectB)));
    EXPECT_TRUE(in.IsEOF());
}

// Bad framing is reported as -2, whether the header, the body or a nested chunk runs out of data.
// The second case announces 0xFFFFFFF0 bytes, almost 4 GiB, with only four behind the header; the
// third gives a four-byte value just three.
TEST_F(Qh4ChunkTest, TruncatedOrLyingFramesAreFormatErrorsWithoutHugeAllocation)
{
    const Bytes cases[] = {
        ChunkBuilder().U8('t').U8('o'),                          // header cut short
        ChunkBuilder().Header("tout", 0, 0xFFFFFFF0u).U32(1),    // body size beyond the data
        ChunkBuilder().Header("tout", 0, 3).U8(1).U8(2).U8(3),   // record reads past its body
        ChunkBuilder().Header("tout", 0, 5).U32(1).U8(1),        // nested chunk missing
    };
    for (const auto& file : cases) {
        BufferStreamRO in(file.data(), file.size());
        StreamArchiver ar(in, false);
        EXPECT_EQ(CodeOf([&] { Qh4Chunk::ReadChunk(ar, typeid(Outer)); }), -2);
    }
}

TEST_F(Qh4ChunkTest, DeepNestingIsCapped)
{
    // Builds from the inside out: each pass wraps the bytes so far in one more frame. The
    // innermost body is empty, so 20 levels come to 20 * 12 = 240 bytes.
    auto nested = [](int levels) {
        Bytes body;
        for (int i = 0; i < levels; ++i)
            body = ChunkBuilder().Chunk("tnst", 0, body);
        return body;
    };
    // The expected result is chosen by comparing with kMaxNesting, so the test follows the
    // constant if it changes.
    for (int levels : {20, 40}) {
        const Bytes file = nested(levels);
        BufferStreamRO in(file.data(), file.size());
        StreamArchiver ar(in, false);
        int depth = 0;
        // The lambda assigns depth last, so it stays 0 when the reader throws.
        const int32_t code = CodeOf([&] {
            auto chunk = Qh4Chunk::ReadChunk(ar, typeid(Nest));
            Nest n;
            chunk->Get(n);
            depth = n.depth;
        });
        if (levels <= Qh4Chunk::kMaxNesting) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(depth, levels);
        } else {
            EXPECT_EQ(code, -2);
        }
    }
}

// The first half checks that a record type keeps its first chunk class; the second looks up and
// registers from four threads at once.
TEST_F(Qh4ChunkTest, RegisteringTwiceKeepsOneEntryAndRegistryIsSafeAcrossThreads)
{
    RegisterChunkClass<OuterChunk, Outer>();
    RegisterChunkClass<InnerChunk, Outer>(); // same record type: the first wins
    size_t outers = 0;
    // Entries are counted by record type, not by tag, since the rejected entry would have carried
    // the tag "tinr". The comparison adds 0 or 1.
    for (const auto& e : RegisteredChunks())
        outers += *e.recordType == typeid(Outer);
    EXPECT_EQ(outers, 1u);
    EXPECT_STREQ(Qh4Chunk::CreateChunk(typeid(Outer))->GetName(), "tout");

    const Bytes file = ChunkBuilder().Chunk("tout", 0, Body(5));
    std::vector<std::thread> threads;
    // Atomic because the threads add to it together. The total is compared after the joins: 4
    // threads * 200 reads = 800.
    std::atomic<int> read{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // Each pass has its own stream and archiver, so the threads share only the
                // constant bytes, the counter and the registry.
                BufferStreamRO in(file.data(), file.size());
                StreamArchiver ar(in, false);
                read += Qh4Chunk::ReadChunk(ar, typeid(Outer)) != nullptr;
                // The pair is already registered. Repeating it sets registration against the
                // lookups of the other threads without changing what they find.
                RegisterChunkClass<InnerChunk, Inner>();
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(read.load(), 800);
}
