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
