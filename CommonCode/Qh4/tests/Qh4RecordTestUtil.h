#pragma once
// Writes one record as a chunk and reads it back through the chunk registry.
#include "Fundamentals/Optional.h"
#include "Qh4/IO/Qh4Chunk.h"

#include <gtest/gtest.h>

#include <vector>

namespace Qh4Test {

template <class Record>
std::vector<uint8_t> WriteRecordChunk(const Record& record)
{
    using namespace QorSoftware::libQh4;
    std::vector<uint8_t> bytes;
    MemoryStreamWrapper stream(bytes);
    StreamArchiver ar(stream, true);
    auto chunk = Qh4Chunk::CreateChunk(typeid(Record));
    EXPECT_TRUE(chunk);
    if (chunk) {
        chunk->Set(record);
        EXPECT_TRUE(Qh4Chunk::WriteChunk(ar, chunk.get()));
    }
    return bytes;
}

// No value when the chunk reader returns none; Qh4Exception passes through.
template <class Record>
QorSoftware::optional<Record> ReadRecordChunk(const std::vector<uint8_t>& bytes, size_t* endPosition = nullptr)
{
    using namespace QorSoftware::libQh4;
    BufferStreamRO stream(bytes.data(), bytes.size());
    StreamArchiver ar(stream, false);
    QorSoftware::optional<Record> out;
    auto chunk = Qh4Chunk::ReadChunk(ar, typeid(Record));
    if (chunk) {
        Record r;
        chunk->Get(r);
        out = std::move(r);
    }
    if (endPosition)
        *endPosition = stream.GetPos();
    return out;
}

inline int32_t ErrorCode(const std::function<void()>& f)
{
    try {
        f();
    } catch (const QorSoftware::libQh4::Qh4Exception& e) {
        return e.code;
    }
    return 0;
}

} // namespace Qh4Test
