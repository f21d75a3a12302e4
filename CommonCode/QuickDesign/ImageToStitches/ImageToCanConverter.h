#pragma once
// The stitch creator of one image area: the object maker the stitch-type decision
// chooses. Areas own theirs.
#include "Fundamentals/CommonTypes.h"

#include <bitset>
#include <cstdint>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware {

class CImageToCanConverter {
public:
    enum ObjectType : int32_t {
        Running = 0,
        Border = 1,
        Fill = 2,
        Satin = 3,
        Unused = 4, // ranked by the ordering, made by no creator
        None = 5,
        Underlay = 6,
        QuickSatinLine = 7,
        QuickRunningLine = 8,
        QuickDoubleLine = 9,
        QuickTripleLine = 10,
        QuickMotifLine = 11,
    };
    // Bits of the errors set.
    static constexpr size_t kTraceFailed = 0;
    using Errors = std::bitset<64>;

    virtual ~CImageToCanConverter() = default;
    virtual ObjectType GetType() const = 0;
    // start and end are local to the area's bitmap. Only flagA reaches the tracers.
    virtual void ExtractCanObjects(ShapeListObjects::CShapeList& list, bool flagA, bool flagB, bool flagC,
                                   CommonTypes::PointI start, CommonTypes::PointI end, Errors& errors) = 0;
    virtual bool CanStartEndBeAdjusted() const = 0;
};

} // namespace QorSoftware
