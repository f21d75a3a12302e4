#pragma once
// An object that stitches its points at the context's scale, as real objects do, and
// notes each scale it was stitched at; a rigid one ignores the scale.
#include "CanFileManager/tests/FakeObjects.h"
#include "Maths/Rounding.h"

#include <vector>

namespace FakeObjects {

struct StitchScale {
    float sx = 1.0f;
    float sy = 1.0f;
    friend bool operator==(const StitchScale&, const StitchScale&) = default;
};

class ScaledOutline : public Plain<ObjectTypes::RunningStitch> {
public:
    explicit ScaledOutline(std::vector<PointI> p, bool isRigid = false) : points(std::move(p)), rigid(isRigid) {}
    std::vector<PointI> points;
    bool rigid;
    mutable std::vector<StitchScale> scales;

    void CreateStitches(ICreateStitchesContext& context) const override
    {
        using QorSoftware::Maths::RoundHalfAwayFromZero;
        SetDirty(false);
        GetStitchBuffer()->Clear();
        context.PushCurrentObject(this);
        const float sx = rigid ? 1.0f : float(context.GetSx()), sy = rigid ? 1.0f : float(context.GetSy());
        for (const PointI& p : points)
            context.Add(QorSoftware::Qh4::CEmbStitch(
                {RoundHalfAwayFromZero(float(p.x) * sx), RoundHalfAwayFromZero(float(p.y) * sy)},
                QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
        context.PopCurrentObject();
        scales.push_back({sx, sy});
    }
};

} // namespace FakeObjects
