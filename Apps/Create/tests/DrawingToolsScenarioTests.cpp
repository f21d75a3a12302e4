// The drawing tools as a user drives them on the sample flower: chosen from the Tools
// menu, drawn on the canvas with drags, clicks and Return, every step undone by its
// title from the Edit menu, then saved and read back through the engine.
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/MenuItemWithObType.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/ShapeListIO.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "VodApp/CanObj/EnumPointDataHelperRO.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
using ShapeListObjects::PointI;

namespace {

struct OutlineGroups {
    size_t outlinePoints = 0, holes = 0;
    std::vector<PointI> points;
    std::vector<ShapeListObjects::ECurvePointType> types;
};

OutlineGroups OutlineAndHoles(const ShapeListObjects::MyObject& object)
{
    VodApp::EnumPointDataHelperRO collector;
    collector.CollectFrom(object, ShapeListObjects::EnumPointParameters(), "");
    OutlineGroups groups;
    for (const auto& group : collector.groups) {
        if (group->name.rfind("hole", 0) == 0)
            ++groups.holes;
        else if (!groups.outlinePoints) {
            groups.outlinePoints = group->points.size();
            groups.points = group->points;
            groups.types = group->types;
        }
    }
    return groups;
}

class DrawingToolsScenarioTest : public Testing::CreateTest {
protected:
    Point Canvas(double x, double y) const { return view->adjustPointFromZoomAnd00({x, y}); }
    void Click(double x, double y) { ClickOnCanvas(view, x, y); }
    void Choose(const std::string& path)
    {
        ASSERT_TRUE(harness.ChooseMenuItem(path)) << path;
        harness.RunUntilIdle();
    }
    // The enabled Undo or Redo item's title.
    static std::string EditItem(const std::string& prefix) { return MenuItemTitle("Edit", prefix); }
    // As the tool bar's fill and line menus choose a kind (0: off).
    void ChooseKind(const char* action, int32_t kind)
    {
        auto item = Foundation::Make<NSMenuItemWithObType>("kind", Foundation::Sel(action));
        item->objectType = kind;
        if (std::string(action) == "actnAreaFillTypeByTag:")
            doc->actnAreaFillTypeByTag(item);
        else
            doc->actnAreaLineTypeByTag(item);
    }

    std::shared_ptr<DezudizovDocument> doc;
    std::shared_ptr<DezudizovView> view;
};

TEST_F(DrawingToolsScenarioTest, FreehandAndPointToolsFromTheToolsMenuDrawUndoAndSave)
{
    const std::string flower = OpenSampleFlower();
    doc = Document();
    ASSERT_TRUE(doc && doc->dezudizovView());
    view = doc->dezudizovView();
    auto& list = doc->getVodList();
    harness.RunUntilIdle();
    const size_t start = list.items.size();
    ChooseKind("actnAreaFillTypeByTag:", int32_t(ShapeListObjects::ObjectTypes::FillStitch));
    ChooseKind("actnAreaLineTypeByTag:", int32_t(ShapeListObjects::ObjectTypes::RunningStitch));
    doc->actnAppliqueOff();

    // Freehand: one closed drag, well away from the flower's ends.
    Choose("Tools/Freehand Area or Line");
    auto tools = Application::Shared()->MainMenu()->ItemAtPath("Tools/Freehand Area or Line");
    tools->GetMenu()->Update();
    EXPECT_EQ(tools->State(), kOnState);
    const Point c{-300, -300};
    harness.MouseDownAt(view, Canvas(c.x + 60, c.y));
    for (int i = 1; i < 48; ++i) {
        const double a = 2 * M_PI * i / 48;
        harness.MouseDragTo(view, Canvas(c.x + 60 * std::cos(a), c.y + 60 * std::sin(a)));
    }
    harness.MouseUpAt(view, Canvas(c.x + 60, c.y));
    harness.RunUntilIdle();
    ASSERT_EQ(list.items.size(), start + 1);
    EXPECT_EQ(EditItem("Undo"), "Undo Add Area");

    // Point by point: four points and Return.
    Choose("Tools/Point Area or Line");
    for (Point p : {Point{200, -400}, Point{400, -400}, Point{400, -200}, Point{200, -200}})
        Click(p.x, p.y);
    harness.PressKey(KeyCode::kReturn);
    harness.RunUntilIdle();
    ASSERT_EQ(list.items.size(), start + 2);
    const size_t square = start + 1;
    EXPECT_EQ(OutlineAndHoles(*list.items[square].object).outlinePoints, 4u);
    EXPECT_EQ(EditItem("Undo"), "Undo Add Area");

    // With the area selected, Point Hole adds a hole.
    Choose("Tools/Point Hole");
    for (Point p : {Point{250, -350}, Point{350, -350}, Point{300, -250}})
        Click(p.x, p.y);
    harness.PressKey(KeyCode::kKeypadEnter);
    harness.RunUntilIdle();
    EXPECT_EQ(OutlineAndHoles(*list.items[square].object).holes, 1u);
    EXPECT_EQ(EditItem("Undo"), "Undo Add Hole");

    // Delete Hole removes it again with a click on its edge; Undo brings it back.
    Choose("Tools/Delete Hole");
    Click(300, -350);
    EXPECT_EQ(OutlineAndHoles(*list.items[square].object).holes, 0u);
    EXPECT_EQ(EditItem("Undo"), "Undo Remove hole");
    Choose("Edit/Undo Remove hole");
    EXPECT_EQ(OutlineAndHoles(*list.items[square].object).holes, 1u);

    // Fill and appliqué off: two points make an open line; points pending are finished by
    // choosing another tool.
    ChooseKind("actnAreaFillTypeByTag:", 0);
    Choose("Tools/Point Area or Line");
    Click(-400, 300);
    Click(-200, 300);
    harness.PressKey(KeyCode::kReturn);
    harness.RunUntilIdle();
    ASSERT_EQ(list.items.size(), start + 3);
    EXPECT_FALSE(dynamic_cast<const ShapeListObjects::SArea&>(*list.items[start + 2].object).closeStitchingLines);
    ChooseKind("actnAreaFillTypeByTag:", int32_t(ShapeListObjects::ObjectTypes::FillStitch));
    for (Point p : {Point{200, 200}, Point{400, 200}, Point{300, 400}})
        Click(p.x, p.y);
    EXPECT_EQ(list.items.size(), start + 3);
    Choose("Tools/Freehand Satin Area");
    ASSERT_EQ(list.items.size(), start + 4);

    // Satin Column: four clicks alternating between the rails, then Return.
    Choose("Tools/Satin Column");
    for (Point p : {Point{-400, -100}, Point{-400, -20}, Point{-300, -100}, Point{-300, -20}})
        Click(p.x, p.y);
    harness.PressKey(KeyCode::kReturn);
    harness.RunUntilIdle();
    ASSERT_EQ(list.items.size(), start + 5);
    EXPECT_EQ(EditItem("Undo"), "Undo Add Satin");

    // The square as a Bezier outline; Convert Points to Corner turns its clicked node.
    doc->selectOneObjectByIndex(int64_t(square), 0);
    Choose("Object/Convert To Bezier Line");
    const std::string conversion = EditItem("Undo");
    ASSERT_EQ(conversion, "Undo Convert To Bezier Line");
    Choose("Tools/Convert Points to Smooth");
    Click(400, -400);
    EXPECT_EQ(EditItem("Undo"), "Undo Convert Points to Smooth");
    Choose("Tools/Convert Points to Corner");
    Click(400, -400);
    EXPECT_EQ(EditItem("Undo"), "Undo Convert Points to Corner");

    // Every step undone by its title, newest first; one redone.
    for (const char* title : {"Convert Points to Corner", "Convert Points to Smooth", "Convert To Bezier Line",
                              "Add Satin", "Add Area", "Add Area", "Add Hole", "Add Area", "Add Area"}) {
        SCOPED_TRACE(title);
        const std::string item = std::string("Undo ") + title;
        ASSERT_EQ(EditItem("Undo"), item);
        Choose("Edit/" + item);
    }
    EXPECT_EQ(list.items.size(), start);
    for (const char* title : {"Add Area", "Add Area", "Add Hole", "Add Area", "Add Area", "Add Satin",
                              "Convert To Bezier Line", "Convert Points to Smooth", "Convert Points to Corner"}) {
        SCOPED_TRACE(title);
        const std::string item = std::string("Redo ") + title;
        ASSERT_EQ(EditItem("Redo"), item);
        Choose("Edit/" + item);
    }
    ASSERT_EQ(list.items.size(), start + 5);

    // Saved and read back: four areas (the square with its four points and one hole) and
    // a satin column of two rungs.
    const auto read = SaveAndReadBack(flower);
    ASSERT_TRUE(read);
    std::vector<const ShapeListObjects::MyObject*> objects;
    for (const auto& entry : read->entries())
        objects.push_back(entry->object.get());
    ASSERT_GE(objects.size(), 5u);
    const auto* column = dynamic_cast<const ShapeListObjects::SContinuousSatinLike*>(objects.back());
    ASSERT_TRUE(column);
    ASSERT_TRUE(column->GetOneObj());
    EXPECT_EQ(column->GetOneObj()->ObjectName(), ShapeListObjects::ObjectTypes::ContinuousSatin);
    objects.pop_back();
    const auto* last = &objects[objects.size() - 4];
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(last[i]->ObjectName(), ShapeListObjects::ObjectTypes::Area) << i;
    // Four Bezier nodes with their handles; the clicked one a corner.
    const auto squareRead = OutlineAndHoles(*last[1]);
    ASSERT_EQ(squareRead.outlinePoints, 12u);
    EXPECT_EQ(squareRead.holes, 1u);
    ASSERT_EQ(squareRead.types.size(), 12u);
    size_t clicked = 0;
    for (size_t i = 1; i < 12; i += 3)
        if (squareRead.points[i].x == 400 && squareRead.points[i].y == -400) {
            ++clicked;
            EXPECT_EQ(squareRead.types[i], ShapeListObjects::ECurvePointType::BezierCorner);
        }
    EXPECT_EQ(clicked, 1u);
    EXPECT_EQ(OutlineAndHoles(*last[2]).outlinePoints, 2u);
    EXPECT_EQ(OutlineAndHoles(*last[3]).outlinePoints, 3u);
}

} // namespace
