/*
 * Defines the plain value records, the abstract archiver that record functions are written
 * against, and its binary form. Calls return the archiver, so fields are chained, and the order of
 * the calls is the layout of the record. The keyed reads and the vector markers have defaults that
 * fall back to the plain reads or do nothing; an archiver with named fields can override them
 * without a change to the record functions. StreamArchiver holds only a stream pointer and a
 * direction, leaving the position to the stream.
 */
#pragma once
// The typed archiver every container record is written and read through. One record
// function serves both directions: it asks IsStoring() and calls the W... or the R...
// operations. Keyed reads (...Ex) name the field; the binary archiver ignores the key.
// Every number is little-endian, nothing is aligned or padded.
#include "Qh4/IO/Qh4Exception.h"
#include "Qh4/IO/Qh4Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::libQh4 {

// Takes four bytes in the file, x before y. The 16-bit range is -32768 to 32767; wider coordinates
// need Qh4PointL.
struct Qh4Point {
    int16_t x = 0, y = 0;
    friend bool operator==(const Qh4Point&, const Qh4Point&) = default;
};
// The 32-bit form takes eight bytes, so it cannot be swapped for Qh4Point in a record without
// changing the file layout.
struct Qh4PointL {
    int32_t x = 0, y = 0;
    friend bool operator==(const Qh4PointL&, const Qh4PointL&) = default;
};
// Equality is the float comparison of each member: a NaN makes a point unequal even to itself,
// while 0 and -0 compare equal.
struct Qh4PointF {
    float x = 0, y = 0;
    friend bool operator==(const Qh4PointF&, const Qh4PointF&) = default;
};
// The members are unsigned, so a difference of two sizes wraps instead of going negative.
struct Qh4Size {
    uint32_t cx = 0, cy = 0;
    friend bool operator==(const Qh4Size&, const Qh4Size&) = default;
};
// Compared member by member with float equality and no tolerance, so a value that was recomputed
// may differ from the stored one.
struct Qh4SizeF {
    float cx = 0, cy = 0;
    friend bool operator==(const Qh4SizeF&, const Qh4SizeF&) = default;
};
// The members stand in file order, four 16-bit numbers in eight bytes. Nothing here forces left to
// be below right or top below bottom.
struct Qh4Rect {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Qh4Rect&, const Qh4Rect&) = default;
};
// Stored as three single bytes, red first, with no fourth byte to fill up a word.
struct Qh4Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Qh4Rgb&, const Qh4Rgb&) = default;
};

// Writing and reading calls share one interface, and nothing in it ties a call to the direction;
// the record function has to ask IsStoring() and use the matching half. Both halves must name the
// same fields in the same order and width, because the binary form stores no field names that
// could reveal a mismatch.
class IStreamArchiver {
public:
    // Clone() hands out archivers through a pointer to this base, so deleting one needs the
    // virtual destructor.
    virtual ~IStreamArchiver() = default;

    // The size goes out ahead of the content, so the caller must know it before the content is
    // written. In the binary form the header takes twelve bytes: four each for tag, version and
    // size.
    virtual IStreamArchiver& WriteChunkHeader(const std::string& tag, uint32_t version, uint32_t size) = 0;
    virtual IStreamArchiver& WriteUUID(const std::string& text) = 0;
    // Stores the bytes alone, without their count; the reader has to know the count or read it
    // from a field of its own, as Rvui8 takes it as an argument.
    virtual IStreamArchiver& Wvui8(const std::vector<uint8_t>& bytes) = 0;
    // Unlike Wvui8 this stores the length too: "abc" becomes 03 00 61 62 63 in the binary form.
    virtual IStreamArchiver& Wstr(const std::string& text) = 0;
    virtual IStreamArchiver& Wi8(int8_t v) = 0;
    virtual IStreamArchiver& Wui8(uint8_t v) = 0;
    virtual IStreamArchiver& Wi16(int16_t v) = 0;
    virtual IStreamArchiver& Wui16(uint16_t v) = 0;
    virtual IStreamArchiver& Wi32(int32_t v) = 0;
    virtual IStreamArchiver& Wui32(uint32_t v) = 0;
    virtual IStreamArchiver& Wfloat(float v) = 0;
    virtual IStreamArchiver& Wdouble(double v) = 0;
    // One byte, passed on as it is and not reduced to 0 or 1.
    virtual IStreamArchiver& Wbool(uint8_t v) { return Wui8(v); }
    // Stored as a plain unsigned 16-bit number; no unit is converted here.
    virtual IStreamArchiver& Wangle(uint16_t v) { return Wui16(v); }
    virtual IStreamArchiver& WPoint(const Qh4Point& v) = 0;
    virtual IStreamArchiver& WPointL(const Qh4PointL& v) = 0;
    virtual IStreamArchiver& WPointF(const Qh4PointF& v) = 0;
    virtual IStreamArchiver& WSize(const Qh4Size& v) = 0;
    virtual IStreamArchiver& WSizeF(const Qh4SizeF& v) = 0;
    virtual IStreamArchiver& WRect(const Qh4Rect& v) = 0;
    virtual IStreamArchiver& WRgb(const Qh4Rgb& v) = 0;

    virtual IStreamArchiver& ReadChunkHeader(std::string& tag, uint32_t& version, uint32_t& size) = 0;
    // Comes after ReadChunkHeader for archivers that have something to close there; the binary one
    // does nothing.
    virtual IStreamArchiver& FinishChunkHeader() = 0;
    virtual IStreamArchiver& ReadUUID(std::string& text) = 0;
    // Replaces the vector's content with exactly `count` bytes rather than appending to it.
    virtual IStreamArchiver& Rvui8(std::vector<uint8_t>& bytes, uint32_t count) = 0;
    virtual IStreamArchiver& Rstr(std::string& text) = 0;
    virtual IStreamArchiver& Ri8(int8_t& v) = 0;
    virtual IStreamArchiver& Rui8(uint8_t& v) = 0;
    virtual IStreamArchiver& Ri16(int16_t& v) = 0;
    virtual IStreamArchiver& Rui16(uint16_t& v) = 0;
    virtual IStreamArchiver& Ri32(int32_t& v) = 0;
    virtual IStreamArchiver& Rui32(uint32_t& v) = 0;
    virtual IStreamArchiver& Rfloat(float& v) = 0;
    virtual IStreamArchiver& Rdouble(double& v) = 0;
    // Any byte value can come back, so test for non-zero and do not compare with 1.
    virtual IStreamArchiver& Rbool(uint8_t& v) { return Rui8(v); }
    virtual IStreamArchiver& Rangle(uint16_t& v) { return Rui16(v); }
    virtual IStreamArchiver& RPoint(Qh4Point& v) = 0;
    virtual IStreamArchiver& RPointL(Qh4PointL& v) = 0;
    virtual IStreamArchiver& RPointF(Qh4PointF& v) = 0;
    virtual IStreamArchiver& RSize(Qh4Size& v) = 0;
    virtual IStreamArchiver& RSizeF(Qh4SizeF& v) = 0;
    virtual IStreamArchiver& RRect(Qh4Rect& v) = 0;
    virtual IStreamArchiver& RRgb(Qh4Rgb& v) = 0;

    // By default the keyed reads drop the key and call the plain read, so both forms consume the
    // same bytes. They forward to virtual functions, so overriding a plain read changes its keyed
    // form as well.
    virtual IStreamArchiver& ReadUUIDEx(const char*, std::string& text) { return ReadUUID(text); }
    virtual IStreamArchiver& Rvui8Ex(const char*, std::vector<uint8_t>& bytes, uint32_t count)
    {
        return Rvui8(bytes, count);
    }
    virtual IStreamArchiver& RstrEx(const char*, std::string& text) { return Rstr(text); }
    virtual IStreamArchiver& Ri8Ex(const char*, int8_t& v) { return Ri8(v); }
    virtual IStreamArchiver& Rui8Ex(const char*, uint8_t& v) { return Rui8(v); }
    virtual IStreamArchiver& Ri16Ex(const char*, int16_t& v) { return Ri16(v); }
    virtual IStreamArchiver& Rui16Ex(const char*, uint16_t& v) { return Rui16(v); }
    virtual IStreamArchiver& Rui32Ex(const char*, uint32_t& v) { return Rui32(v); }
    virtual IStreamArchiver& Ri32Ex(const char*, int32_t& v) { return Ri32(v); }
    virtual IStreamArchiver& RfloatEx(const char*, float& v) { return Rfloat(v); }
    virtual IStreamArchiver& RdoubleEx(const char*, double& v) { return Rdouble(v); }
    virtual IStreamArchiver& RboolEx(const char*, uint8_t& v) { return Rbool(v); }
    virtual IStreamArchiver& RangleEx(const char*, uint16_t& v) { return Rangle(v); }
    virtual IStreamArchiver& RPointEx(const char*, Qh4Point& v) { return RPoint(v); }
    virtual IStreamArchiver& RPointLEx(const char*, Qh4PointL& v) { return RPointL(v); }
    virtual IStreamArchiver& RPointFEx(const char*, Qh4PointF& v) { return RPointF(v); }
    virtual IStreamArchiver& RSizeEx(const char*, Qh4Size& v) { return RSize(v); }
    virtual IStreamArchiver& RSizeFEx(const char*, Qh4SizeF& v) { return RSizeF(v); }
    virtual IStreamArchiver& RRectEx(const char*, Qh4Rect& v) { return RRect(v); }
    virtual IStreamArchiver& RRgbEx(const char*, Qh4Rgb& v) { return RRgb(v); }

    // Marks where a list and its items begin and end. The defaults add and consume no bytes, so
    // the number of items must be stored as a field of its own.
    virtual IStreamArchiver& BeginVectorOf(const char*) { return *this; }
    virtual IStreamArchiver& EndVectorOf(const char*) { return *this; }
    virtual IStreamArchiver& BeginVectorItem() { return *this; }
    virtual IStreamArchiver& EndVectorItem() { return *this; }

    virtual void Skip(uint32_t count) = 0;
    virtual bool IsStoring() const = 0;
    virtual bool IsEOF() const = 0;
    // A new archiver of the same kind and direction on another stream.
    virtual std::unique_ptr<IStreamArchiver> Clone(IStream& stream) const = 0;
    // The stream read or written, or null when the archiver has none.
    virtual IStream* GetStream() const { return nullptr; }
    // Bytes from the stream's position to its end.
    virtual size_t RemainingBytes() const { return 0; }
};

// The binary encoding of the container. Reads that find fewer bytes than they need
// throw Qh4Exception -2; a byte count larger than what the stream still holds is
// refused the same way before anything is allocated. A string longer than its 16-bit
// length field can describe is refused with -4 rather than written unreadable.
class StreamArchiver : public IStreamArchiver {
public:
    // The stream is borrowed, not owned, and must outlive the archiver. `storing` only sets what
    // IsStoring() reports; the calls themselves do not check it.
    StreamArchiver(IStream& stream, bool storing) : m_stream(&stream), m_storing(storing) {}

    IStreamArchiver& WriteChunkHeader(const std::string& tag, uint32_t version, uint32_t size) override;
    IStreamArchiver& WriteUUID(const std::string& text) override;
    IStreamArchiver& Wvui8(const std::vector<uint8_t>& bytes) override;
    IStreamArchiver& Wstr(const std::string& text) override;
    IStreamArchiver& Wi8(int8_t v) override;
    IStreamArchiver& Wui8(uint8_t v) override;
    IStreamArchiver& Wi16(int16_t v) override;
    IStreamArchiver& Wui16(uint16_t v) override;
    IStreamArchiver& Wi32(int32_t v) override;
    IStreamArchiver& Wui32(uint32_t v) override;
    IStreamArchiver& Wfloat(float v) override;
    IStreamArchiver& Wdouble(double v) override;
    IStreamArchiver& WPoint(const Qh4Point& v) override;
    IStreamArchiver& WPointL(const Qh4PointL& v) override;
    IStreamArchiver& WPointF(const Qh4PointF& v) override;
    IStreamArchiver& WSize(const Qh4Size& v) override;
    IStreamArchiver& WSizeF(const Qh4SizeF& v) override;
    IStreamArchiver& WRect(const Qh4Rect& v) override;
    IStreamArchiver& WRgb(const Qh4Rgb& v) override;

    IStreamArchiver& ReadChunkHeader(std::string& tag, uint32_t& version, uint32_t& size) override;
    IStreamArchiver& FinishChunkHeader() override { return *this; }
    IStreamArchiver& ReadUUID(std::string& text) override;
    IStreamArchiver& Rvui8(std::vector<uint8_t>& bytes, uint32_t count) override;
    IStreamArchiver& Rstr(std::string& text) override;
    IStreamArchiver& Ri8(int8_t& v) override;
    IStreamArchiver& Rui8(uint8_t& v) override;
    IStreamArchiver& Ri16(int16_t& v) override;
    IStreamArchiver& Rui16(uint16_t& v) override;
    IStreamArchiver& Ri32(int32_t& v) override;
    IStreamArchiver& Rui32(uint32_t& v) override;
    IStreamArchiver& Rfloat(float& v) override;
    IStreamArchiver& Rdouble(double& v) override;
    IStreamArchiver& RPoint(Qh4Point& v) override;
    IStreamArchiver& RPointL(Qh4PointL& v) override;
    IStreamArchiver& RPointF(Qh4PointF& v) override;
    IStreamArchiver& RSize(Qh4Size& v) override;
    IStreamArchiver& RSizeF(Qh4SizeF& v) override;
    IStreamArchiver& RRect(Qh4Rect& v) override;
    IStreamArchiver& RRgb(Qh4Rgb& v) override;

    void Skip(uint32_t count) override;
    bool IsStoring() const override { return m_storing; }
    // Asks the stream on each call, so it also reflects reads made on the stream directly or by
    // another archiver.
    bool IsEOF() const override { return m_stream->IsEOF(); }
    std::unique_ptr<IStreamArchiver> Clone(IStream& stream) const override;
    IStream* GetStream() const override { return m_stream; }
    size_t RemainingBytes() const override { return Remaining(); }

    // Bytes between the stream's position and its end.
    size_t Remaining() const;

protected:
    void WriteBytes(const void* data, size_t count);
    // Fills the whole buffer or throws. Reads end up here, except byte runs that Rvui8 copies
    // straight out of memory.
    void ReadBytes(void* data, size_t count);
    // The bodies of both templates stand in the .cpp, so code in other source files cannot
    // instantiate them for a new type.
    template <class T>
    void WriteLE(T v);
    template <class T>
    void ReadLE(T& v);

    // Set from a reference in the constructor, which is why it is used without a null check.
    IStream* m_stream;
    bool m_storing;
};

} // namespace QorSoftware::libQh4
