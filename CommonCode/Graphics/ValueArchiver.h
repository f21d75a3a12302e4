#pragma once
// The least of a little-endian binary archiver that the graphics library stores its
// values through. The design model's archiver sits above this library and can offer
// this interface; CStreamValueArchiver serves it over a plain byte stream. Named apart
// from the design model's IValueArchiver: both libraries link into one program.
#include "Fundamentals/ArchiverStream.h"

#include <cstdint>
#include <stdexcept>

namespace QorSoftware::Graphics {

// Raised when the stream ends before a read is satisfied or refuses a write.
class CArchiverException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IValueArchiver {
public:
    virtual ~IValueArchiver() = default;
    virtual bool IsStoring() const = 0;
    // Writes the value as 4 bytes, least significant first.
    IValueArchiver& operator<<(uint32_t value)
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

class CStreamValueArchiver final : public IValueArchiver {
public:
    CStreamValueArchiver(IArchiverStream& stream, bool storing) : m_stream(stream), m_storing(storing) {}
    bool IsStoring() const override { return m_storing; }
    void Write(uint64_t size, const void* data) override;
    void Read(uint64_t size, void* data) override;

private:
    IArchiverStream& m_stream;
    bool m_storing;
};

} // namespace QorSoftware::Graphics
