#pragma once
// The strict form of the one archiver for the graphics library's stored values: a
// read the stream cannot satisfy, or a write it refuses, throws.
#include "Fundamentals/BaseArchiver.h"

#include <stdexcept>

namespace QorSoftware {

// Raised when the stream ends before a read is satisfied or refuses a write.
class CArchiverException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CStreamBaseArchiver final : public CBaseArchiver {
public:
    CStreamBaseArchiver(IArchiverStream& stream, bool storing) : CBaseArchiver(&stream, storing) {}
    size_t Write(size_t count, const void* source) override;
    size_t Read(size_t count, void* destination) override;
};

} // namespace QorSoftware
