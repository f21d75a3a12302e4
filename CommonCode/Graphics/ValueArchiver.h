#pragma once
// The least of a little-endian binary archiver that the graphics library stores its
// values through. The design model's archiver sits above this library and can offer
// this interface; CStreamBaseArchiver serves it over a plain byte stream.
#include "Fundamentals/ArchiverStream.h"

#include <cstdint>
#include <stdexcept>

namespace QorSoftware {

// Raised when the stream ends before a read is satisfied or refuses a write.
class CArchiverException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CBaseArchiver {
public:
    virtual ~CBaseArchiver() = default;
    virtual bool IsStoring() const = 0;
    // Writes the value as 4 bytes, least significant first.
    CBaseArchiver& operator<<(uint32_t value)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        Write(4, bytes);
        return *this;
    }
    virtual void Write(uint64_t size, const void* data) = 0;
    // Reads exactly size bytes or throws.
    virtual void Read(uint64_t size, void* data) = 0;
};

class CStreamBaseArchiver final : public CBaseArchiver {
public:
    CStreamBaseArchiver(IArchiverStream& stream, bool storing) : m_stream(stream), m_storing(storing) {}
    bool IsStoring() const override { return m_storing; }
    void Write(uint64_t size, const void* data) override;
    void Read(uint64_t size, void* data) override;

private:
    IArchiverStream& m_stream;
    bool m_storing;
};

} // namespace QorSoftware
