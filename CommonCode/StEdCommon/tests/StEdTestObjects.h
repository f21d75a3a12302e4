/*
 * Makes stitch objects from point lists, attaches them to designs as recognised objects, and
 * replaces the final stitch pass with a predictable one. The object helpers pass a point array and
 * a type array of equal length, with each type set to 1. DesignWithObjects joins such objects to
 * stitch ranges on a design from DesignBuilder. The stitch pass is registered globally for as long
 * as its object lives, so a test keeps it in scope around the code that needs it.
 */
#pragma once
// Small stitch objects and recognised-object lists built by the object tests.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace QorSoftware::StEdTests {

using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;
using SharedObject = std::shared_ptr<MyObject>;

// Callers pass data() from the result as a raw pointer, so the vector has to outlive the call that
// reads it.
inline std::vector<int32_t> Corners(size_t n) { return std::vector<int32_t>(n, 1); }

inline std::shared_ptr<ShapeListObjects::SRunningStitch> Line(const std::vector<PointI>& points)
{
    const auto types = Corners(points.size());
    return std::make_shared<ShapeListObjects::SRunningStitch>(points.data(), types.data(), int32_t(points.size()));
}

// A square of side `side` with its top left corner at (x, y).
inline std::vector<PointI> SquarePoints(int x, int y, int side)
{
    // The first corner is not repeated, so a caller that needs a closed curve has to add it.
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

inline std::shared_ptr<ShapeListObjects::SFillStitch> Fill(const std::vector<PointI>& outline, int density = 20)
{
    const auto types = Corners(outline.size());
    auto fill = std::make_shared<ShapeListObjects::SFillStitch>(outline.data(), types.data(), int32_t(outline.size()));
    fill->SetSingleDensity(density);
    return fill;
}

inline std::shared_ptr<ShapeListObjects::SSpecialityFill> Speciality(const std::vector<PointI>& outline, int subType)
{
    const auto types = Corners(outline.size());
    auto fill =
        std::make_shared<ShapeListObjects::SSpecialityFill>(outline.data(), types.data(), int32_t(outline.size()));
    fill->subType = subType;
    return fill;
}

inline std::shared_ptr<ShapeListObjects::SVadadAderFill> Vadad(const std::vector<PointI>& outline)
{
    const auto types = Corners(outline.size());
    return std::make_shared<ShapeListObjects::SVadadAderFill>(outline.data(), types.data(), int32_t(outline.size()));
}

// A straight column of `rungs` rungs from x to x + 10 (rungs - 1), y to y + width.
inline std::shared_ptr<ShapeListObjects::SContinuousSatin> Column(int x, int y, int rungs, int width, int density = 4)
{
    // Points alternate between the two sides, one pair for each rung. Column(50, 60, 21, 40) gives
    // 42 points, from (50, 60) and (50, 100) to (250, 60) and (250, 100).
    std::vector<PointI> points;
    for (int i = 0; i < rungs; ++i) {
        points.push_back({x + 10 * i, y});
        points.push_back({x + 10 * i, y + width});
    }
    const auto types = Corners(points.size());
    auto column = std::make_shared<ShapeListObjects::SContinuousSatin>();
    column->SetSatinPoints(points.data(), ShapeListObjects::PointTypeView(types.data()), int32_t(points.size()));
    column->densityData.SetSingleDensity(density);
    return column;
}

// A design of `stitches` plain stitches in one block and recognised objects over the
// given ranges (a line each unless given).
inline CZudizoRuzodeDesign DesignWithObjects(int stitches, const std::vector<std::pair<int, int>>& ranges,
                                             std::vector<SharedObject> objects = {})
{
    DesignBuilder b;
    // The colour change is one of the counted stitches: 10 gives the colour change and nine
    // stitches at x 0 to 8.
    b.Colour(1).Run(stitches - 1, 0, 0, 1);
    auto d = b.Design();
    for (size_t i = 0; i < ranges.size(); ++i) {
        // Ranges beyond the end of objects get a short line of their own, such as x 20 to 25 for
        // range 2. A null inside objects is kept as null.
        SharedObject o = i < objects.size() ? objects[i] : Line({{int(i) * 10, 0}, {int(i) * 10 + 5, 0}});
        d.canObjects.push_back({ranges[i].first, ranges[i].second, o, Thread(1), false, ""});
    }
    // Marks the list as matching the stitches, so a test can see whether a later edit sets the
    // flag again.
    d.canObjectsOutOfDate = false;
    return d;
}

inline std::vector<std::pair<int32_t, int32_t>> ObjectRanges(const CZudizoRuzodeDesign& d)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& o : d.canObjects)
        out.push_back({o.startStitch, o.endStitch});
    return out;
}

// Stands in for the final stitch pass: a colour change for each colour-change object and
// `perObject` stitches for every other object with points; throws when asked to.
class FakeStitchPass : public ShapeListObjects::IShapeListStitchPass {
public:
    // Registers itself as the global pass, and the destructor sets that to null rather than to an
    // earlier pass. Two of these must therefore not overlap.
    explicit FakeStitchPass(int perObject, bool fail = false) : m_perObject(perObject), m_fail(fail)
    {
        ShapeListObjects::SetShapeListStitchPass(this);
    }
    ~FakeStitchPass() override { ShapeListObjects::SetShapeListStitchPass(nullptr); }
    void CreateStitchesFinal(const ShapeListObjects::CShapeList& list, const ShapeListObjects::CreateStitchesParams&,
                             Qh4::IEmbSubDesign& design) override
    {
        for (const auto& entry : list.entries()) {
            if (auto* colour = dynamic_cast<const ShapeListObjects::SColourStitch*>(entry->object.get())) {
                // The first point is dereferenced unchecked, so a colour-change object in the list
                // must have one.
                design.AddColourStitch(colour->GetEmbThread(), *colour->GetFirstPoint(nullptr), true, true);
                continue;
            }
            // Colour changes ahead of the first other object are already in the design when this
            // throws, and an object without points triggers it too. A list of colour changes alone
            // never fails.
            if (m_fail)
                throw std::runtime_error("stitch pass failed");
            if (!entry->object->GetFirstPoint(nullptr))
                continue;
            // The stitches lie at (7000, 7000), (7001, 7000) and so on, which makes them easy to
            // tell from those a test placed itself.
            for (int i = 0; i < m_perObject; ++i)
                design.AddStitch(CEmbStitch({7000 + i, 7000}, EmbStitchType::Stitch, true, true));
        }
        // Counts completed passes only, because a throw skips this line.
        ++calls;
    }
    int calls = 0;

private:
    int m_perObject;
    bool m_fail;
};

} // namespace QorSoftware::StEdTests
