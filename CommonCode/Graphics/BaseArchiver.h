#pragma once
// The graphics library stores its values through the engine's one archiver
// (Fundamentals/BaseArchiver.h); CStreamBaseArchiver serves it over a plain byte
// stream and reports a short read or a refused write by throwing.
#include "Fundamentals/BaseArchiver.h"

#include <cstdint>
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
    // Writes everything or throws.
    size_t Write(size_t count, const void* source) override;
    // Reads exactly count bytes or throws.
    size_t Read(size_t count, void* destination) override;
};

} // namespace QorSoftware
