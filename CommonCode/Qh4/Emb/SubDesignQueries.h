#pragma once
// Free functions over whole sub-designs, through the virtual interface only: bounds,
// transform with the recreation record, copies, the last stitch, split runs of
// stitches and the thread list.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/AffineTransform.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {

// StitchesOnly is the renderer's name for Stitches.
enum class EGetBounds : int32_t { Stitches = 0, StitchesOnly = Stitches, StitchesAndApplique = 1 };

// The inverted rectangle (0x1FFFFFFF, 0x1FFFFFFF, -0x20000000, -0x20000000) when
// nothing counts. Appliqué stitch positions never count.
CommonTypes::RectI GetBounds(const IEmbSubDesign& design, EGetBounds what);

// (0, 0, 0, 0) for an empty list; otherwise the union of the sub-designs that have
// a stitch. A sub-design whose stitches lie on one line counts like any other.
CommonTypes::RectI GetBounds(const std::vector<std::shared_ptr<IEmbSubDesign>>& designs, EGetBounds what);
// The same from the Stitches bounds of each non-null sub-design of a list (designs
// tells whether the list had any entry), for callers that measured them on the way.
CommonTypes::RectI UniteBounds(bool designs, const std::vector<CommonTypes::RectI>& bounds);
// The single sub-design rectangle widened by a stitch position (what GetBounds adds).
inline void WidenBounds(CommonTypes::RectI& r, const CommonTypes::PointI& p)
{
    r.left = std::min(r.left, p.x);
    r.top = std::min(r.top, p.y);
    r.right = std::max(r.right, p.x);
    r.bottom = std::max(r.bottom, p.y);
}
// The rectangle no stitch has widened yet.
CommonTypes::RectI NoBounds();

// The inverted rectangle is the one rectangle that holds no point.
bool IsInvertedRect(const CommonTypes::RectI& r);

} // namespace QorSoftware::Qh4

namespace QorSoftware::Qh4::Private {

void AddSplitStitches(CommonTypes::PointI from, CommonTypes::PointI to, EmbStitchType typeBetween,
                      EmbStitchType typeLast, double maxLength, std::vector<CEmbStitch>& stitches,
                      std::vector<CommonTypes::PointI>* points);

} // namespace QorSoftware::Qh4::Private

namespace QorSoftware::Qh4::StitchAlgorithms {

void VisitAllStitches(const IEmbSubDesign& design, const std::function<void(const CEmbStitch&, unsigned, unsigned)>& f);

// Every stitch (rounded half away from zero, in single precision) and, for a record
// of the design-model layer, a transformed clone of the recreation record.
void Transform(IEmbSubDesign& design, const Maths::AffineTransform& t);
// Where Transform puts a stitch's point.
inline CommonTypes::PointI TransformedPoint(const CommonTypes::PointI& p, const Maths::AffineTransform& t)
{
    const float x = float(p.x), y = float(p.y);
    return CommonTypes::PointI{Maths::RoundHalfAwayFromZero((t.m0 * x + t.m2 * y) + t.m4),
                               Maths::RoundHalfAwayFromZero((t.m1 * x + t.m3 * y) + t.m5)};
}

void Copy(const IEmbSubDesign& source, IEmbSubDesign& target, bool withTexts);
void CopyTexts(const IEmbSubDesign& source, IEmbSubDesign& target);
optional<CEmbStitch> LastStitch(const IEmbSubDesign& design);

// Appends a normal stitch carrying a copy of the last stitch's supplementary data;
// nothing on a design without stitches, or with skipIfSame when the last stitch is
// already at the point.
void AddNeedlePoint(const CommonTypes::PointI& point, IEmbSubDesign& design, bool skipIfSame, bool visible,
                    bool firstFlag);

// Appends stitches from the last stitch to `to`, none much longer than maxLength
// (> 0); nothing on an empty design or when the last stitch is already at `to`.
void StitchOutPut(const CommonTypes::PointI& to, EmbStitchType typeBetween, EmbStitchType typeLast, double maxLength,
                  IEmbSubDesign& design);

template <class OutputIterator>
OutputIterator GrabColours(const IEmbSubDesign& design, OutputIterator out)
{
    for (size_t i = 0; i < design.GetColourCount(); ++i)
        *out++ = design.GetColour(i);
    return out;
}

} // namespace QorSoftware::Qh4::StitchAlgorithms

namespace QorSoftware {

// Runs `process` over the UTF-32 form of a UTF-8 text and encodes the result again.
std::string Utf8RoundTripProcessor(const std::string& text, const std::function<void(std::u32string&)>& process);

} // namespace QorSoftware
