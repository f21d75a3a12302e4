// The point editing and selection tools on the sample flower as a user drives them: the
// canvas's clicks, drags, keys and menus, every step undone by its title, then saved,
// read back through the engine and closed through the review.
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/SelectionTools/SelectionTools.h"
#include "Apps/Create/Tools/SinglePointEditTool.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/ShapeListIO.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/RunLoop.h"
#include "SharedCode/tests/TestDesigns.h"
#include "VodApp/CanObj/EnumPointDataHelperRO.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
using ShapeListObjects::PointI;
using VodApp::Trackers::TrackerPartType;

namespace {

std::vector<PointI> AllPointsOf(const ShapeListObjects::MyObject& object)
{
    VodApp::EnumPointDataHelperRO collector;
    collector.CollectFrom(object, ShapeListObjects::EnumPointParameters(), "");
    std::vector<PointI> all;
    for (const auto& group : collector.groups)
        all.insert(all.end(), group->points.begin(), group->points.end());
    return all;
}

class ToolsScenarioTest : public Testing::CreateTest {
protected:
    Point Canvas(double x, double y) const { return view->adjustPointFromZoomAnd00({x, y}); }
    void Click(double x, double y, uint64_t flags = 0, int64_t clicks = 1)
    {
        harness.MouseDownAt(view, Canvas(x, y), clicks, flags);
        harness.MouseUpAt(view, Canvas(x, y), clicks, flags);
        harness.RunUntilIdle();
    }
    void Drag(Point from, Point to, uint64_t flags = 0)
    {
        harness.MouseDownAt(view, Canvas(from.x, from.y), 1, flags);
        harness.MouseDragTo(view, Canvas((from.x + to.x) / 2, (from.y + to.y) / 2), flags);
        harness.MouseDragTo(view, Canvas(to.x, to.y), flags);
        harness.MouseUpAt(view, Canvas(to.x, to.y), 1, flags);
        harness.RunUntilIdle();
    }
    std::string EditItem(const std::string& prefix) const
    {
        auto edit = Application::Shared()->MainMenu()->ItemAtPath("Edit");
        edit->Submenu()->Update();
        for (const auto& item : edit->Submenu()->Items())
            if (item->Title().rfind(prefix, 0) == 0)
                return item->IsEnabled() ? item->Title() : "";
        return {};
    }
    Point PartCentre(SelectionToolRect& tool, TrackerPartType type)
    {
        auto& tracker = tool.stb().tracker();
        if (tracker.needsSetup)
            tool.stb().setupTrackerParts(false);
        for (const auto& part : tracker.parts)
            if (part->type == type)
                return {part->bounds.x + part->bounds.width / 2, part->bounds.y + part->bounds.height / 2};
        ADD_FAILURE() << "no tracker part " << int(type);
        return {};
    }
    size_t SelectedIndex() const
    {
        const auto selected = VodApp::GetOneSelectedShape(doc->getVodList());
        return selected ? size_t(*selected - doc->getVodList().items.begin()) : SIZE_MAX;
    }

    std::shared_ptr<DezudizovDocument> doc;
    std::shared_ptr<DezudizovView> view;
};

TEST_F(ToolsScenarioTest, EditPointsAndSelectionToolsOnTheSampleFlowerUndoneByTitleSavedAndReadBack)
{
    const std::string flower = OpenSampleFlower();
    doc = Document();
    ASSERT_TRUE(doc && doc->dezudizovView());
    view = doc->dezudizovView();
    auto& list = doc->getVodList();
    harness.RunUntilIdle();

    // Edit Points is the tool of a new window, checked in the Tools menu.
    auto editPoints = Application::Shared()->MainMenu()->ItemAtPath("Tools/Edit Points");
    ASSERT_TRUE(editPoints);
    editPoints->GetMenu()->Update();
    EXPECT_EQ(editPoints->State(), kOnState);

    // A click on an object's first point selects an object there.
    size_t target = SIZE_MAX;
    for (size_t i = 0; i < list.items.size() && target == SIZE_MAX; ++i)
        if (list.items[i].object && !VodApp::IsColourChange(list.items[i]) && AllPointsOf(*list.items[i].object).size() >= 4)
            target = i;
    ASSERT_NE(target, SIZE_MAX);
    const PointI aim = AllPointsOf(*list.items[target].object).front();
    Click(aim.x, aim.y);
    const size_t edited = SelectedIndex();
    ASSERT_NE(edited, SIZE_MAX);

    // Its first point dragged, the preview restitched on the test clock.
    const auto before = AllPointsOf(*list.items[edited].object);
    const PointI p0 = before.front();
    harness.MouseDownAt(view, Canvas(p0.x, p0.y));
    harness.MouseDragTo(view, Canvas(p0.x + 30, p0.y + 20));
    EXPECT_EQ(list.items[edited].flags & 0x60u, 0x60u);
    Foundation::RunLoop::Main().AdvanceTestClock(0.3);
    harness.MouseUpAt(view, Canvas(p0.x + 30, p0.y + 20));
    harness.RunUntilIdle();
    const PointI moved{p0.x + 30, p0.y + 20};
    EXPECT_NEAR(AllPointsOf(*list.items[edited].object).front().x, moved.x, 1);
    EXPECT_EQ(EditItem("Undo"), "Undo Edit Object Point");

    // Command-click inserts a point beside the second one; Option-click deletes it again.
    const auto afterDrag = AllPointsOf(*list.items[edited].object);
    const PointI mid{(afterDrag[1].x + afterDrag[2].x) / 2, (afterDrag[1].y + afterDrag[2].y) / 2};
    Click(mid.x, mid.y, kCommandKeyMask);
    const auto afterInsert = AllPointsOf(*list.items[edited].object);
    // A node of a Bezier run brings its handles along.
    EXPECT_GT(afterInsert.size(), afterDrag.size());
    EXPECT_EQ(EditItem("Undo"), "Undo Insert Point");
    const auto inserted = std::find_if(afterInsert.begin(), afterInsert.end(), [&](const PointI& p) {
        return std::find(afterDrag.begin(), afterDrag.end(), p) == afterDrag.end();
    });
    ASSERT_NE(inserted, afterInsert.end());
    Click(inserted->x, inserted->y, kAlternateKeyMask);
    EXPECT_LT(AllPointsOf(*list.items[edited].object).size(), afterInsert.size());
    EXPECT_EQ(EditItem("Undo"), "Undo Delete Point");

    // Box Select: a box around the whole design selects every object; the tracker moves,
    // scales with Shift, flips, and the arrows nudge.
    ASSERT_TRUE(harness.ChooseMenuItem("Tools/Box Select"));
    harness.RunUntilIdle();
    auto* box = dynamic_cast<SelectionToolRect*>(doc->allTools()->currentActionTool());
    ASSERT_TRUE(box);
    const auto hoop = doc->hoopId()->hoopSize();
    Drag({-hoop.width / 2 + 5, -hoop.height / 2 + 5}, {hoop.width / 2 - 5, hoop.height / 2 - 5});
    EXPECT_GE(doc->getSelectionCount(), 2u);
    const Point centre = PartCentre(*box, TrackerPartType::Move);
    Drag({centre.x - 30, centre.y - 30}, {centre.x - 10, centre.y - 20});
    EXPECT_EQ(EditItem("Undo"), "Undo Move Selection");
    const Point corner = PartCentre(*box, TrackerPartType::BottomRight);
    Drag(corner, {corner.x - 40, corner.y - 10}, kShiftKeyMask);
    EXPECT_EQ(EditItem("Undo"), "Undo Resize Selection");
    const Point flip = PartCentre(*box, TrackerPartType::FlipHorizontal);
    Click(flip.x, flip.y);
    EXPECT_EQ(EditItem("Undo"), "Undo Selection Flip X");
    harness.PressKey(124, kAlternateKeyMask);
    harness.RunUntilIdle();
    EXPECT_EQ(EditItem("Undo"), "Undo Move Selection");
    const auto transformed = AllPointsOf(*list.items[edited].object);

    // Point Select: four clicks and a double click on the last select what they enclose.
    ASSERT_TRUE(harness.ChooseMenuItem("Tools/Point Select"));
    harness.RunUntilIdle();
    auto* polygon = dynamic_cast<SelectionToolPolygon*>(doc->allTools()->currentActionTool());
    ASSERT_TRUE(polygon);
    doc->selectOneObjectByIndex(int64_t(edited), 0);
    harness.RunUntilIdle();
    const double w = hoop.width / 2 - 5, h = hoop.height / 2 - 5;
    // The first corner stays clear of the selection's tracker.
    for (Point p : {Point{-w, -h}, Point{w, -h}, Point{w, h}})
        Click(p.x, p.y);
    Click(-w, h);
    Click(-w, h, 0, 2);
    EXPECT_GE(doc->getSelectionCount(), 2u);

    // Every step undone by its title, newest first; one redone.
    for (const char* title : {"Move Selection", "Selection Flip X", "Resize Selection", "Move Selection",
                              "Delete Point", "Insert Point", "Edit Object Point"}) {
        SCOPED_TRACE(title);
        const std::string item = std::string("Undo ") + title;
        ASSERT_EQ(EditItem("Undo"), item);
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + item));
        harness.RunUntilIdle();
    }
    EXPECT_EQ(AllPointsOf(*doc->getVodList().items[edited].object), before);
    for (const char* title : {"Edit Object Point", "Insert Point", "Delete Point", "Move Selection",
                              "Resize Selection", "Selection Flip X", "Move Selection"}) {
        SCOPED_TRACE(title);
        const std::string item = std::string("Redo ") + title;
        ASSERT_EQ(EditItem("Redo"), item);
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/" + item));
        harness.RunUntilIdle();
    }
    EXPECT_EQ(AllPointsOf(*doc->getVodList().items[edited].object), transformed);

    // Saved and read back through the engine with the edited and transformed points.
    const auto read = SaveAndReadBack(flower);
    ASSERT_TRUE(read);
    auto entry = read->entries().begin();
    std::advance(entry, std::ptrdiff_t(edited));
    EXPECT_EQ(AllPointsOf(*(*entry)->object), transformed);

    // A change after the save: closing asks first.
    harness.PressKey(123);
    harness.RunUntilIdle();
    QuitAnsweringTheReviewDontSave(*doc);
}

} // namespace
