#pragma once
// Pieces the recreation records share: their colour replacements in the container,
// the turn of a stored rotation, and the limits a decoration read from a file must
// keep so that regenerating it stays bounded.
#include "Maths/AffineTransform.h"
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

// The stored rotation (tenths of a degree) turned with `t` and reduced into 0 ... 3599,
// so that repeated turns never wrap the 16-bit field.
uint16_t TurnRotation(uint16_t rotation, const Maths::AffineTransform& t);

libQh4::Qh4PointF TransformPoint(const Maths::AffineTransform& t, const libQh4::Qh4PointF& p);

// 16-bit count, then per replacement its colour index and its thread as a nested
// "thrd" chunk; a thread chunk that cannot be read gives the empty thread record's
// conversion.
void WriteReplacements(libQh4::IStreamArchiver& ar, const std::vector<ThreadReplacement>& replacements);
void ReadReplacements(libQh4::IStreamArchiver& ar, std::vector<ThreadReplacement>& replacements);

void WriteThread(libQh4::IStreamArchiver& ar, const CEmbThread& thread);
// False (thread untouched) when no thread chunk could be read.
bool ReadThread(libQh4::IStreamArchiver& ar, CEmbThread& thread);

using CornerPoints = std::vector<std::pair<libQh4::Qh4PointF, uint8_t>>;
class DecorationGeometryCheck;

// A 32-bit count, then per point the point and its corner flag (as a bool).
void WriteCornerPoints(libQh4::IStreamArchiver& ar, const CornerPoints& points);
// Appended as read, so a count the data cannot hold ends in a short read; every point
// passes `check` (a new line).
void ReadCornerPoints(libQh4::IStreamArchiver& ar, CornerPoints& points, DecorationGeometryCheck& check);

// Decoration geometry read from a file: every coordinate finite and inside the
// container's 16-bit design space, and the summed length of a record's control
// polygons at most kMaxDecorationLength (200 m), since the stitches, hit bands and
// drawings are made pixel by pixel along it. Anything else is corrupt data (-2).
constexpr double kMaxDecorationCoordinate = 32767.0;
constexpr double kMaxDecorationLength = 2000000.0;

class DecorationGeometryCheck {
public:
    // Throws Qh4Exception -2 for a point outside the limits or a record too long.
    void StartLine();
    void AddPoint(float x, float y);

private:
    bool m_hasPrevious = false;
    float m_x = 0, m_y = 0;
    double m_length = 0;
};

} // namespace QorSoftware::Qh4::RecreationParams
