#pragma once
// Shapes, contexts and checks shared by the trimmed-shape fill tests.
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/TrimmedShape.h"
#include "CanFileManager/tests/FillGeometry.h"
#include "Maths/LinePrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace TrimmedFills {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using ShapeListObjects::ICreateStitchesContext;

using FillGeometry::AddContour;
using FillGeometry::Shape;
using FillGeometry::Square;

// Collects what a fill writes into a context.
struct Sink {
    Sink() : ctx(ICreateStitchesContext::MakeDefault(1.0, 1.0, {})) { ctx->PushCurrentObject(&holder); }
    ~Sink() { ctx->PopCurrentObject(); }
    std::vector<CEmbStitch> Stitches() const
    {
        auto b = holder.GetStitchBuffer();
        return std::vector<CEmbStitch>(b->BeginStitch(), b->EndStitch());
    }
    ShapeListObjects::SSpecialityFill holder;
    std::unique_ptr<ICreateStitchesContext> ctx;
};

inline std::vector<PointI> Positions(const std::vector<CEmbStitch>& stitches)
{
    std::vector<PointI> out;
    for (const auto& s : stitches)
        out.push_back(s.pt);
    return out;
}

// Whether p lies in the shape (inside the outline, outside every hole) or within
// tolerance of it.
inline bool InShape(const Shape& s, PointI p, double tolerance)
{
    return FillGeometry::DistanceOutside(s, p) <= tolerance;
}

// The splitting of long stitches lets the last piece absorb up to 5 units more in x and y.
constexpr double kLongestTrimmedStitch = QorSoftware::kTrimmedMaxStitch + 7.1;

inline double LongestStitch(const std::vector<PointI>& points, size_t from)
{
    double longest = 0;
    for (size_t i = from + 1; i < points.size(); ++i)
        longest = std::fmax(longest, QorSoftware::Maths::DistanceBetween2Points(points[i - 1], points[i]));
    return longest;
}

// A speciality fill of the sub-type over a 60 mm square with a hole, stitched through the object.
inline std::vector<PointI> StitchSpeciality(int32_t subType, bool motif = false, uint32_t shapeNumber = 10)
{
    Shape s = Square(0, 0, 600);
    AddContour(s, {{200, 200}, {400, 200}, {400, 400}, {200, 400}});
    const std::vector<int32_t> corners(5, 1);
    ShapeListObjects::SSpecialityFill o(s.points.data(), corners.data(), 5);
    o.AddHole(s.points.data() + 5, corners.data(), 5, ShapeListObjects::MyObjectWithHoles::VerifyLevel::None);
    o.subType = subType;
    o.useMotif = motif;
    o.shapeNumber = shapeNumber;
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    o.CreateStitches(*ctx);
    auto b = o.GetStitchBuffer();
    std::vector<PointI> out;
    for (auto* st = b->BeginStitch(); st != b->EndStitch(); ++st) {
        EXPECT_TRUE(InShape(s, st->pt, 1.0)) << subType << ": " << st->pt.x << "," << st->pt.y;
        out.push_back(st->pt);
    }
    return out;
}

// A motif generator whose motif run is the base line itself; it keeps the params it saw.
class EchoMotif : public MotifRun::IMotifRunGenerator {
public:
    EchoMotif() { MotifRun::SetMotifRunGenerator(this); }
    ~EchoMotif() override { MotifRun::SetMotifRunGenerator(nullptr); }
    bool GenerateMotifRunningLine(const ShapeListObjects::SMotifLine&, ShapeListObjects::CCurveRep&,
                                  MotifRun::IGetMotifByID&, std::vector<PointI>&, bool, MotifRun::EQorCurveHandling,
                                  double, const ShapeListObjects::MiteredEndParams*,
                                  const ShapeListObjects::MiteredEndParams*) override
    {
        return false;
    }
    bool GenerateMotifRunAlongPolyline(const std::vector<PointI>& polyline, const ShapeListObjects::MotifParameters::MotifLineParams& params,
                                       MotifRun::IGetMotifByID&, std::vector<PointI>& out) override
    {
        seen = params;
        switches.push_back({params.reverse, params.mirror});
        out = polyline;
        return true;
    }
    ShapeListObjects::MotifParameters::MotifLineParams seen;
    std::vector<std::pair<bool, bool>> switches; // reverse, mirror of every run
};

} // namespace TrimmedFills
