/*
 * Converts a drawing of two filled, outlined squares into design objects, adds them to an existing
 * list as one new group, and then saves and reloads that list in memory. Group names and object
 * kinds are checked before the save. After the load the names are compared again, and one area is
 * opened to see that its fill, line and outline came through.
 */
#include "VodApp/VodListAdd.h"

#include "VodApp/tests/VodTestObjects.h"
#include "Brushwise/Export/ConvertDesignObjects.h"
#include "Brushwise/Draw/PathBase.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

using namespace QorSoftware::VodApp;
using namespace VodTest;
namespace Brushwise = QorSoftware::Brushwise;

namespace {

// Makes a closed square with sides of 80 units. The first corner is repeated at the end, so there
// are five corners.
std::unique_ptr<Brushwise::CQorBezierPath> FilledSquare(float x, float y, Brushwise::Color fill)
{
    std::vector<QorSoftware::CommonTypes::PointF> triples;
    // Each corner is passed three times, as handle, anchor and handle. With both handles on the
    // anchor the edges are straight.
    for (const auto& p : std::vector<QorSoftware::CommonTypes::PointF>{{x, y}, {x + 80, y}, {x + 80, y + 80}, {x, y + 80}, {x, y}})
        triples.insert(triples.end(), {p, p, p});
    std::vector<Brushwise::StatesBezierPoint> states(triples.size(), Brushwise::ControlPoint);
    // The anchor is the middle point of each triple, at 1, 4, 7, 10 and 13; the rest stay control
    // points.
    for (size_t i = 1; i < states.size(); i += 3)
        states[i] = Brushwise::CornerAnchor;
    auto path = Brushwise::MakeQorBezierPath();
    path->AddCurveWithPointTriples(triples.data(), states.data(), triples.size());
    path->fill.color = fill;
    path->line.color = 0xFF000000;
    path->line.width = 30; // a satin outline of 3 mm
    return path;
}

std::vector<uint8_t> SavedVod(const ShapeListObjects::CShapeList& shapes)
{
    QorSoftware::Archivers::MemoryStreamRW out;
    Save(shapes, out, ShapeListObjects::HoopInfo{}, ShapeListObjects::TextFieldMap{}, nullptr, {}, {},
         ShapeListObjects::SchemaWriteVersion::Current);
    return out.GetBytes();
}

} // namespace

// The digitizer adds a converted drawing as one new group, and the group survives a
// save and a load of the VOD file.
TEST(DrawingObjectsInAList, AConvertedDrawingIsOneNewGroupThatSurvivesAVodRoundTrip)
{
    Brushwise::CRoot drawing;
    drawing.ChildAppend(FilledSquare(0, 0, 0xFFFF0000));
    drawing.ChildAppend(FilledSquare(200, 0, 0xFF0000FF));
    const auto shapes = Brushwise::MakeDesignObjectsFromDrawing(drawing, {});
    ASSERT_TRUE(shapes);
    ASSERT_EQ(shapes->size(), 4u); // colour change, area, colour change, area

    // The list already holds an ungrouped colour change and run, which the new group must not take
    // in.
    CVodList list = MakeList("CR");
    AddCanObjectsWithObjects(list, *shapes, AddCanGrouping::NewGroup, false);
    EXPECT_EQ(KindsOf(list), "CRCACA");
    const std::vector<std::string> names = GroupNamesOf(list);
    EXPECT_TRUE(names[1].empty());
    EXPECT_FALSE(names[2].empty());
    for (size_t i = 3; i < names.size(); ++i)
        EXPECT_EQ(names[i], names[2]);

    const std::unique_ptr<ShapeListObjects::CShapeList> back = ShapeListObjects::Load(SavedVod(*AsTmpShapeList(list)));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 6u);
    std::vector<std::string> backNames;
    for (const auto& w : back->entries())
        backNames.push_back(w->group);
    EXPECT_EQ(backNames, names);
    // Index 3 is the first area in CRCACA. The pointer is borrowed from back, so back must outlive
    // it, and the cast gives null if the loaded object is of another kind.
    const auto* area = dynamic_cast<const SArea*>(std::next(back->entries().begin(), 3)->get()->object.get());
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->hasFill);
    EXPECT_TRUE(area->hasLine);
    EXPECT_TRUE(area->hasColourForLine);
    const auto* fill = dynamic_cast<const ShapeListObjects::SFillStitch*>(area->FillPart());
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->angle, 119);
    // Five corners with three points each make 15, so the handles are stored along with the
    // anchors.
    EXPECT_EQ(fill->Shape()->outline->points.size(), 15u);
}
