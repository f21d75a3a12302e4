/*
 * Reads and writes the colour replacements and corner points of recreation records, and turns
 * stored rotations and points with a transform. Each reader takes its fields in the order its
 * writer puts them, so the two must change together. The corner point reader passes what it reads
 * through a DecorationGeometryCheck, which keeps a running length over the lines given to it and
 * throws once a limit is broken.
 */
#include "Qh4/Emb/RecreationParams/RecordFields.h"

#include "Maths/Rounding.h"
#include "Qh4/Emb/IOConversion.h"
#include "Qh4/IO/chunks/InfoRecords.h"
#include "Qh4/IO/chunks/ContainerChunks.h"

#include <cmath>

namespace QorSoftware::Qh4::RecreationParams {

uint16_t TurnRotation(uint16_t rotation, const Maths::AffineTransform& t)
{
    double d = double(RotationOfTransform(t)) + double(rotation) / 10.0;
    if (d < 0)
        d += 360.0;
    // Rounding comes before the reduction, so 359.96 degrees becomes 3600 and then 0 rather than
    // an out-of-range 3600. A stored 3500 turned by 20 degrees gives 3700, which is reduced to
    // 100.
    const int32_t tenths = Maths::RoundHalfAwayFromZero(d * 10.0);
    return uint16_t(((tenths % 3600) + 3600) % 3600);
}

libQh4::Qh4PointF TransformPoint(const Maths::AffineTransform& t, const libQh4::Qh4PointF& p)
{
    const auto q = TransformAnchor(t, CommonTypes::PointF{p.x, p.y});
    return libQh4::Qh4PointF{q.x, q.y};
}

void WriteThread(libQh4::IStreamArchiver& ar, const CEmbThread& thread)
{
    libQh4::WriteNestedChunk(ar, IOConversion::ConvertThread(thread));
}

bool ReadThread(libQh4::IStreamArchiver& ar, CEmbThread& thread)
{
    libQh4::Thread record;
    if (!libQh4::ReadNestedChunk(ar, record))
        return false;
    thread = IOConversion::ConvertThread(record);
    return true;
}

void WriteReplacements(libQh4::IStreamArchiver& ar, const std::vector<ThreadReplacement>& replacements)
{
    ar.Wui16(libQh4::CheckedCount<uint16_t>(replacements.size()));
    for (const auto& r : replacements) {
        ar.Wi16(r.ColourIndex);
        WriteThread(ar, r.thread);
    }
}

void ReadReplacements(libQh4::IStreamArchiver& ar, std::vector<ThreadReplacement>& replacements)
{
    uint16_t count = 0;
    ar.Rui16Ex("NbOfReplacement", count);
    replacements.clear();
    // Appended as read: a count the data cannot hold ends in a short read, not a
    // large allocation.
    for (uint16_t i = 0; i < count; ++i) {
        ThreadReplacement r;
        ar.Ri16Ex("ColourIndex", r.ColourIndex);
        if (!ReadThread(ar, r.thread))
            r.thread = IOConversion::ConvertThread(libQh4::Thread{});
        replacements.push_back(std::move(r));
    }
}

void WriteCornerPoints(libQh4::IStreamArchiver& ar, const CornerPoints& points)
{
    ar.Wui32(libQh4::CheckedCount<uint32_t>(points.size()));
    for (const auto& [pt, corner] : points)
        ar.WPointF(pt).Wbool(corner != 0 ? 1 : 0);
}

void ReadCornerPoints(libQh4::IStreamArchiver& ar, CornerPoints& points, DecorationGeometryCheck& check)
{
    uint32_t n = 0;
    ar.Rui32Ex("PointCornerCount", n);
    check.StartLine();
    for (uint32_t k = 0; k < n; ++k) {
        libQh4::Qh4PointF pt;
        uint8_t corner = 0;
        ar.RPointFEx(" pt", pt).RboolEx(" corner", corner);
        // Checked before it is stored, so a rejected point never enters `points`; those read
        // before it remain there.
        check.AddPoint(pt.x, pt.y);
        points.emplace_back(pt, corner);
    }
}

// Forgets only the previous point: the gap between two lines is not counted, but the length runs
// on, so lines of 1500000 and 600000 together break the limit.
void DecorationGeometryCheck::StartLine() { m_hasPrevious = false; }

void DecorationGeometryCheck::AddPoint(float x, float y)
{
    // The negated <= also rejects NaN, for which the comparison is false.
    if (!(std::fabs(x) <= kMaxDecorationCoordinate) || !(std::fabs(y) <= kMaxDecorationCoordinate))
        throw libQh4::Qh4Exception{-2};
    if (m_hasPrevious)
        m_length += std::hypot(double(x) - m_x, double(y) - m_y);
    if (m_length > kMaxDecorationLength)
        throw libQh4::Qh4Exception{-2};
    m_hasPrevious = true;
    m_x = x;
    m_y = y;
}

} // namespace QorSoftware::Qh4::RecreationParams
