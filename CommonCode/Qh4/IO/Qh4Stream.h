#pragma once
// The byte streams every container byte passes through: the engine's byte stream and
// its implementations (Fundamentals/ArchiverStream.h), and a file put in place only
// when every write succeeded.
#include "Fundamentals/ArchiverStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {

// The container works on the engine's one byte stream.
using IStream = IArchiverStream;
using Archivers::BufferStreamRO;
using Archivers::FileStreamRW;
using Archivers::MemoryStreamWrapper;
using MemoryStream = Archivers::MemoryStreamRW;

// Writes a caller's vector as MemoryStreamWrapper does; appends at the end copy the
// bytes in without zero-filling first, and chunk writers reach the vector to put
// nested chunks straight into it.
class VectorStream final : public MemoryStreamWrapper {
public:
    using MemoryStreamWrapper::MemoryStreamWrapper;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::vector<std::uint8_t>& Bytes() { return *m_bytes; }
};

// The vector behind a memory stream of the container's writers that stands at its
// end, else null.
std::vector<std::uint8_t>* AppendableBytes(IStream& stream);

// Collects a file's bytes in memory; Commit() puts them in place of `targetPath`
// (UTF-8) through a temporary file beside it, checking every write, the flush and the
// close. Without a successful Commit() the target is as it was.
class AtomicFileStream : public Archivers::MemoryStreamRW {
public:
    explicit AtomicFileStream(std::string targetPath) : m_target(std::move(targetPath)) {}
    // True when the target now holds everything written.
    bool Commit();

private:
    std::string m_target;
};

} // namespace QorSoftware::libQh4
