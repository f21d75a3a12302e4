#pragma once
// The point encoding of object records: x then y, each a signed 32-bit value
// zigzag-mapped and written as a base-128 varint, lowest group first.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/IO/BaseArchiver.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace ShapeListObjects {

// A point varint that does not end within the ten bytes a 64-bit value can need.
struct CorruptPointRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline uint64_t ZigzagEncode(int32_t v)
{
    const int64_t w = v;
    return w >= 0 ? uint64_t(w) * 2 : uint64_t(-w) * 2 - 1;
}
inline int32_t ZigzagDecode(uint64_t u)
{
    const uint32_t low = uint32_t(u >> 1);
    return int32_t((u & 1) ? ~low : low);
}

namespace Private {

// Gathers encoded points and writes them through the archiver in blocks.
class PointRecordWriter {
public:
    explicit PointRecordWriter(QorSoftware::CBaseArchiver& ar) : m_ar(ar) { m_bytes.reserve(kBlock + 32); }
    ~PointRecordWriter() = default;
    PointRecordWriter(const PointRecordWriter&) = delete;
    PointRecordWriter& operator=(const PointRecordWriter&) = delete;

    void Varint(uint64_t u);
    void Point(const QorSoftware::CommonTypes::PointI& p)
    {
        Varint(ZigzagEncode(p.x));
        Varint(ZigzagEncode(p.y));
    }
    void Byte(uint8_t b)
    {
        m_bytes.push_back(b);
        if (m_bytes.size() >= kBlock)
            Flush();
    }
    // Must be called before anything else is written through the archiver.
    void Flush();

private:
    static constexpr size_t kBlock = 4096;
    QorSoftware::CBaseArchiver& m_ar;
    std::vector<uint8_t> m_bytes;
};

// Reads points through the archiver in blocks of what is left, and leaves the
// archiver just after the last byte it used (Finish, or when it goes away).
class PointRecordReader {
public:
    explicit PointRecordReader(QorSoftware::CBaseArchiver& ar);
    ~PointRecordReader();
    PointRecordReader(const PointRecordReader&) = delete;
    PointRecordReader& operator=(const PointRecordReader&) = delete;

    // Throws CorruptPointRecord after ten bytes without an end, ReadRanOutOfBytes at
    // the end of the data. Redundant continuation bytes within ten are accepted.
    uint64_t Varint();
    QorSoftware::CommonTypes::PointI Point()
    {
        QorSoftware::CommonTypes::PointI p;
        p.x = ZigzagDecode(Varint());
        p.y = ZigzagDecode(Varint());
        return p;
    }
    uint8_t Byte();
    void Finish();

private:
    void Refill();

    QorSoftware::CBaseArchiver& m_ar;
    uint64_t m_blockPos;
    std::vector<uint8_t> m_block;
    size_t m_next = 0;
    bool m_finished = false;
};

} // namespace Private

// One point on its own (objects with single points write them this way).
void WritePoint(QorSoftware::CBaseArchiver& ar, const QorSoftware::CommonTypes::PointI& p);
QorSoftware::CommonTypes::PointI ReadPoint(QorSoftware::CBaseArchiver& ar);

} // namespace ShapeListObjects
