#pragma once
// The quick satin area: a traced border handed to the outline-to-satin converter as
// its one outline, with the converter's settings for borders.
#include "Fundamentals/CommonTypes.h"
#include "Maths/ControlPointFitting.h"
#include "QuickDesign/OutlineToSatin/OutlineDataSource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware {

// A border without holes over the caller's points (not owned; they outlive the source).
class CImageToSatin_ODS : public IOutlineDataSource {
public:
    struct Less {
        bool operator()(const PointI& a, const PointI& b) const { return CommonTypes::LessXY()(a, b); }
    };

    CImageToSatin_ODS(const PointI* points, int32_t count) : m_points(points), m_count(count) {}
    size_t GetNumberOfInnerOutlines() const override { return 0; }
    // Only outline 0 exists; step 0 reads as 1.
    void GetOutlinePixels(size_t outline, size_t step, std::vector<PointI>& out) const override;

private:
    const PointI* m_points;
    int32_t m_count;
};

class CImageToStitches_MultiSatinArea {
public:
    // The converter's precision for control points, border steps 4 outside and 2 inside;
    // the stitching starts and ends at start.
    static void BorderToSatin(ShapeListObjects::CShapeList& list, const PointI& start, const PointI* points,
                              int32_t count, Maths::ReduceControlPointsPrecision precision);
};

} // namespace QorSoftware
