/*
 * Stores the beads of a sub-design with their sewing thread and works out their bounds and their
 * breakdown into single beads. ElemType steers all of it: 0 uses PtIndividual, 1 uses the curve in
 * points, and other values carry only the common fields. UpdateBounds and ConvertToSingleBeads
 * both expand elements through PerformOpForEachBead, so they rest on the same placements. The
 * chunk's write and read branches must keep one field order.
 */
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include "Maths/Rounding.h"
#include "Qh4/Emb/RecreationParams/BeadPlacement.h"
#include "Qh4/Emb/RecreationParams/RecordFields.h"
#include "Qh4/IO/chunks/ContainerChunks.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Qh4::RecreationParams {

namespace {

class BeadParam : public RecreationParamChunk<BeadParam, CEmbBeadParam> {
public:
    static const char* _GetName() { return "bead"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool Serialize(libQh4::IStreamArchiver& ar, int version) override
    {
        auto& r = m_record;
        if (ar.IsStoring()) {
            WriteThread(ar, r.thread);
            ar.Wui32(libQh4::CheckedCount<uint32_t>(r.elements.size()));
            for (const auto& e : r.elements) {
                ar.Wui8(e.ElemType);
                // Types other than 0 and 1 write no geometry, only the common fields below. The
                // reader branches on the same two values, so the stream stays in step.
                if (e.ElemType == 0)
                    ar.WPointF(e.PtIndividual);
                if (e.ElemType == 1)
                    WriteCornerPoints(ar, e.points);
                ar.Wstr(e.BeadType).Wui16(e.Size).Wui16(e.Spacing).WRgb(e.Colour).Wui16(e.Rotation);
                ar.Wbool(e.FollowLine ? 1 : 0);
            }
            return true;
        }
        if (version != 0)
            return false;
        // When ReadThread returns false the thread is set to the same default a new record starts
        // with.
        if (!ReadThread(ar, r.thread))
            r.thread = MakeSoldierBlue();
        uint32_t count = 0;
        ar.Rui32Ex("BeadElementCount", count);
        r.elements.clear();
        // One check object sees the points of all elements, single beads and lines alike.
        DecorationGeometryCheck check;
        // Appended as read, so a count the data cannot hold is a short read.
        for (uint32_t i = 0; i < count; ++i) {
            BeadsElement e;
            ar.Rui8Ex("ElemType", e.ElemType);
            if (e.ElemType == 0) {
                ar.RPointFEx("PtIndividual", e.PtIndividual);
                check.StartLine();
                check.AddPoint(e.PtIndividual.x, e.PtIndividual.y);
            }
            if (e.ElemType == 1)
                ReadCornerPoints(ar, e.points, check);
            uint8_t follow = 0;
            ar.Rstr(e.BeadType).Rui16(e.Size).Rui16(e.Spacing).RRgb(e.Colour).Rui16(e.Rotation).Rbool(follow);
            e.FollowLine = follow != 0;
            r.elements.push_back(std::move(e));
        }
        return true;
    }
};

} // namespace

void BeadsElement::Transform(const Maths::AffineTransform& t)
{
    // A line whose beads follow it keeps its stored rotation while its points turn; a single bead
    // is turned even when FollowLine is set.
    if (!(ElemType != 0 && FollowLine))
        Rotation = TurnRotation(Rotation, t);
    PtIndividual = TransformPoint(t, PtIndividual);
    for (auto& p : points)
        p.first = TransformPoint(t, p.first);
}

std::unique_ptr<libQh4::RecreationParameters> CEmbBeadParam::Clone() const
{
    return std::make_unique<CEmbBeadParam>(*this);
}

void CEmbBeadParam::Transform(const Maths::AffineTransform& t)
{
    for (auto& e : elements)
        e.Transform(t);
}

void CEmbBeadParam::UpdateBounds(CommonTypes::RectI& bounds) const
{
    for (const auto& e : elements) {
        // The bounds take in the four corners of a square of side Size, turned by Rotation about
        // each placement. Size 40 at (100, 100) with Rotation 450, that is 45 degrees, reaches
        // 28.28 each way, so x runs from 71 to 128 after truncation.
        const double h = e.Size * 0.5;
        const double r = (e.Rotation / 10.0) * 0.017453292522222223;
        const double c = std::cos(r), s = std::sin(r);
        StitchCreation::Beads::PerformOpForEachBead(e, [&](const StitchCreation::Beads::PlacementAndAngle& p,
                                                         unsigned, unsigned) {
            for (const double x : {-h, h})
                for (const double y : {-h, h}) {
                    const int32_t cx = Maths::TruncateToInt(c * x - s * y + p.position.x);
                    const int32_t cy = Maths::TruncateToInt(s * x + c * y + p.position.y);
                    bounds.left = std::min(bounds.left, cx);
                    bounds.top = std::min(bounds.top, cy);
                    bounds.right = std::max(bounds.right, cx);
                    bounds.bottom = std::max(bounds.bottom, cy);
                }
        });
    }
}

void CEmbBeadParam::ConvertToSingleBeads()
{
    // Built aside because the loop still reads elements while the new list grows. Order is kept:
    // the beads of a line take the line's place.
    std::vector<BeadsElement> singles;
    for (const auto& e : elements) {
        if (e.ElemType == 0) {
            singles.push_back(e);
        } else if (e.ElemType == 1) {
            StitchCreation::Beads::PerformOpForEachBead(
                e, [&](const StitchCreation::Beads::PlacementAndAngle& p, unsigned, unsigned) {
                    BeadsElement single = e;
                    // Type 0 makes the chunk store PtIndividual and not the copied points, and
                    // makes Transform turn the rotation whatever FollowLine says.
                    single.ElemType = 0;
                    single.PtIndividual = libQh4::Qh4PointF{p.position.x, p.position.y};
                    single.Size = uint16_t(p.size);
                    // The angle in degrees is cut to whole tenths: 45.27 becomes 452.
                    single.Rotation = uint16_t(p.angle * 10);
                    singles.push_back(std::move(single));
                });
        }
    }
    elements = std::move(singles);
}

void CEmbBeadParam::Register() { RegisterRecreationChunk<BeadParam, CEmbBeadParam>(); }

} // namespace QorSoftware::Qh4::RecreationParams
