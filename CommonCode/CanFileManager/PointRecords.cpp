#include "CanFileManager/PointRecords.h"

#include <algorithm>

namespace ShapeListObjects {

namespace Private {

void PointRecordWriter::Varint(uint64_t u)
{
    while (u >= 0x80) {
        m_bytes.push_back(uint8_t(u) | 0x80);
        u >>= 7;
    }
    m_bytes.push_back(uint8_t(u));
    if (m_bytes.size() >= kBlock)
        Flush();
}

void PointRecordWriter::Flush()
{
    if (!m_bytes.empty())
        m_ar.Write(m_bytes.size(), m_bytes.data());
    m_bytes.clear();
}

PointRecordReader::PointRecordReader(QorSoftware::CBaseArchiver& ar) : m_ar(ar), m_blockPos(ar.GetPos()) {}

PointRecordReader::~PointRecordReader()
{
    try {
        Finish();
    } catch (...) {
        // A stream that cannot seek back keeps its position; the record is unusable anyway.
    }
}

void PointRecordReader::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_ar.SetPos(m_blockPos + m_next);
}

void PointRecordReader::Refill()
{
    m_blockPos += m_next;
    m_ar.SetPos(m_blockPos);
    const uint64_t left = m_ar.BytesRemaining();
    m_block.resize(size_t(std::min<uint64_t>(left, 4096)));
    m_next = 0;
    if (m_block.empty())
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
    const size_t got = m_ar.Read(m_block.size(), m_block.data());
    m_block.resize(got);
    if (got == 0)
        throw QorSoftware::Archivers::ReadRanOutOfBytes{};
}

uint8_t PointRecordReader::Byte()
{
    if (m_next == m_block.size())
        Refill();
    return m_block[m_next++];
}

uint64_t PointRecordReader::Varint()
{
    uint64_t u = 0;
    for (unsigned n = 0; n < 10; ++n) {
        const uint8_t b = Byte();
        u |= uint64_t(b & 0x7F) << (7 * n);
        if (!(b & 0x80))
            return u;
    }
    throw CorruptPointRecord("point value longer than ten bytes");
}

} // namespace Private

void WritePoint(QorSoftware::CBaseArchiver& ar, const QorSoftware::CommonTypes::PointI& p)
{
    Private::PointRecordWriter w(ar);
    w.Point(p);
    w.Flush();
}

QorSoftware::CommonTypes::PointI ReadPoint(QorSoftware::CBaseArchiver& ar)
{
    Private::PointRecordReader r(ar);
    const auto p = r.Point();
    r.Finish();
    return p;
}

} // namespace ShapeListObjects
