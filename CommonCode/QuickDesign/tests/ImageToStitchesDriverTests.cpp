/*
 * Runs CImageToStitches on small hand-built areas and checks the object list, the preview picture
 * and the saved file. Each sewn area carries a stand-alone creator that adds a jump and a running
 * line, so every expected coordinate can be worked out from the area's offset and size. Colours
 * and areas are set directly on the run, then CreateCanObjs fills the caller's list, and
 * SaveCanFile takes that list together with the areas still held by the run. An area's colour is
 * an index into the run's threads, so the order of the colours matters.
 */
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/ShapeListIO.h"
#include "DrawnAreas.h"
#include "QuickDesign/ImageToStitches/ImageToStitches.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace QorSoftware;
using namespace QorSoftware::TestAreas;
using ShapeListObjects::CShapeList;
using ShapeListObjects::ObjectTypes;

namespace {

// A creator that sews one running line from its start to its end, and a jump before it.
struct LineCreator : CImageToCanConverter {
    PointI offset;
    explicit LineCreator(PointI o) : offset(o) {}
    ObjectType GetType() const override { return Fill; }
    bool CanStartEndBeAdjusted() const override { return true; }
    // The points passed in are positions within the area, so the creator adds the offset itself.
    // An area at (30, 20) that starts at (0, 0) gives a line from (30, 20).
    void ExtractCanObjects(CShapeList& list, bool, bool, bool, PointI start, PointI end, Errors&) override
    {
        const PointI points[2] = {{start.x + offset.x, start.y + offset.y}, {end.x + offset.x, end.y + offset.y}};
        const int32_t types[2] = {1, 1};
        // A jump of no length at the line's start. The tests expect no jump in the finished list,
        // so this object also shows that CreateCanObjs drops it.
        list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SJumpStitch>(points[0], points[0])));
        auto line = std::make_unique<ShapeListObjects::SRunningStitch>();
        ShapeListObjects::SetLinePointsImpl(*line, points, ShapeListObjects::PointTypeView(types), 2);
        list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::move(line)));
    }
};

ColourData Thread(uint32_t colour)
{
    ColourData c;
    c.colours[0] = colour;
    return c;
}

std::shared_ptr<CImageArea> Sewn(int w, int h, PointI offset, uint32_t colour)
{
    auto a = Rect(w, h, offset, colour);
    a->creator = std::make_unique<LineCreator>(offset);
    a->stitchStart = {0, 0};
    // The end is the last pixel, not the size: an area of 10 x 10 ends at (9, 9) within its own
    // rectangle, whatever its offset.
    a->stitchEnd = {w - 1, h - 1};
    return a;
}

std::vector<ObjectTypes> Types(const CShapeList& list)
{
    std::vector<ObjectTypes> types;
    for (const auto& e : list.entries())
        types.push_back(e->object->ObjectName());
    return types;
}

} // namespace

TEST(ImageToStitchesDriver, ObjectsWithColourChangesAndLinks)
{
    CImageToStitches run;
    run.colours = {Thread(0x0000FF), Thread(0x00FF00)};
    // The first two areas share thread 0, so no colour change is expected between them; the third
    // uses thread 1 and gets one.
    run.areas = {Sewn(10, 10, {0, 0}, 0), Sewn(10, 10, {10, 0}, 0), Sewn(10, 10, {30, 20}, 1)};
    run.areas[0]->linkStitchType = 2;
    // The link starts 2 units from where the first area ends: it starts there.
    run.areas[0]->linkPoints = {{11, 8}, {10, 0}};
    CShapeList list;
    // The list is not empty at the start. The expected types begin with the colour change, so this
    // earlier jump must be gone as well.
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_shared<ShapeListObjects::SJumpStitch>()));
    run.CreateCanObjs(list, true, nullptr);
    EXPECT_EQ(Types(list), (std::vector<ObjectTypes>{ObjectTypes::ColourStitch, ObjectTypes::RunningStitch,
                                                     ObjectTypes::NormalStitch, ObjectTypes::RunningStitch,
                                                     ObjectTypes::ColourStitch, ObjectTypes::RunningStitch}));
    auto it = list.entries().begin();
    // The first colour change at half the right and bottom of all areas.
    EXPECT_EQ(*(*it)->object->GetFirstPoint(nullptr), (PointI{20, 15}));
    std::advance(it, 2);
    auto& link = dynamic_cast<ShapeListObjects::SNormalStitch&>(*(*it)->object);
    // The link becomes one normal stitch object of its own. Its start is moved from the given (11,
    // 8) to the sewn end (9, 9), while its end stays at the given (10, 0).
    EXPECT_EQ(link.stitchLength, 80);
    EXPECT_EQ(*link.GetFirstPoint(nullptr), (PointI{9, 9}));
    EXPECT_EQ(*link.GetLastPoint(nullptr), (PointI{10, 0}));
    std::advance(it, 2);
    // Entry 4 is the second colour change. Unlike the first, it lies where the next line starts,
    // at the third area's offset.
    EXPECT_EQ(*(*it)->object->GetFirstPoint(nullptr), (PointI{30, 20}));
}

TEST(ImageToStitchesDriver, NothingForQuietAreasAndCheckedThreads)
{
    CImageToStitches run;
    run.colours = {Thread(0x000000), Thread(0xFFFFFF)};
    run.areas = {Sewn(5, 5, {0, 0}, 0)};
    // The area still has a creator and a valid thread, so the flag alone must suppress both the
    // line and its colour change.
    run.areas[0]->flags = CImageArea::kNoStitches;
    CShapeList list;
    run.CreateCanObjs(list, false, nullptr);
    EXPECT_TRUE(list.empty());

    // A thread the run does not have becomes the lightest one.
    run.areas = {Sewn(5, 5, {3, 4}, 99)};
    run.CreateCanObjs(list, false, nullptr);
    ASSERT_EQ(list.size(), 2u);
    auto& change = dynamic_cast<ShapeListObjects::SColourStitch&>(*list.entries().front()->object);
    EXPECT_EQ(change.GetColourData().colours[0], 0xFFFFFFu);
    // The change lies at the line's start, offset (3, 4) plus start (0, 0). Half of the right 8
    // and bottom 9 would give (4, 4).
    EXPECT_EQ(*change.GetFirstPoint(nullptr), (PointI{3, 4}));
    run.colours.clear();
    list.clear();
    run.CreateCanObjs(list, false, nullptr);
    // With no threads at all the run still writes a colour change and a line.
    EXPECT_EQ(list.size(), 2u);
}

TEST(ImageToStitchesDriver, PictureOfTheAreasAndSpacing)
{
    CImageToStitches run;
    run.colours = {Thread(0x123456)};
    run.areas = {Rect(2, 2, {3, 1}, 0), Rect(1, 1, {0, 0}, 5)};
    RectI rect;
    const auto picture = run.PrepareBitmap(run.areas, rect);
    ASSERT_TRUE(picture);
    // The rectangle spans both areas: right is 3 + 2 and bottom is 1 + 2. The picture is therefore
    // 5 wide, and pixel (3, 1) is found at 1 * 5 + 3.
    EXPECT_EQ(rect, (RectI{0, 0, 5, 3}));
    EXPECT_EQ(picture->GetData()[1 * 5 + 3], 0xFF123456u);
    // Colour 5 does not exist, so the area is painted in the only thread. Pixels outside the areas
    // are opaque white.
    EXPECT_EQ(picture->GetData()[0], 0xFF123456u);
    EXPECT_EQ(picture->GetData()[1], 0xFFFFFFFFu);
    const auto same = CImageToStitches::AddSpacingToBmp(*picture, {0, 0});
    EXPECT_EQ(same->GetSize(), picture->GetSize());
    const auto spaced = CImageToStitches::AddSpacingToBmp(*picture, {2, 1});
    // The spacing goes on both sides: 5 + 2 * 2 = 9 and 3 + 2 * 1 = 5. The old pixel (0, 0) moves
    // to (2, 1).
    EXPECT_EQ(spaced->GetSize(), (SizeI{9, 5}));
    EXPECT_EQ(spaced->GetData()[1 * 9 + 2], 0xFF123456u);
    EXPECT_FALSE(CImageToStitches::AddSpacingToBmp(Graphics::CColourMap32bit(), {0, 0}));
}

TEST(ImageToStitchesDriver, ObjectFileFitsTheHoopAndKeepsTheOldFileOnFailure)
{
    CImageToStitches run;
    run.colours = {Thread(0x0000FF)};
    run.areas = {Sewn(100, 50, {0, 0}, 0)};
    CShapeList list;
    run.CreateCanObjs(list, false, nullptr);
    const QorTest::TempFolder temp("digitizing-save");
    const auto& folder = temp.path();
    const std::string path = (folder / "areas.vod").string();
    ShapeListObjects::HoopInfo hoop{ShapeListObjects::kEnterSizeHoop, 0, 1000, 1000, ""};
    ASSERT_TRUE(run.SaveCanFile(list, path, 1.0, {0, 0}, hoop));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto loaded = ShapeListObjects::Load(bytes);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), list.size());
    // 100 x 50 fitted into 1000 x 1000: ten times, around the hoop's centre.
    EXPECT_EQ(*loaded->entries().back()->object->GetFirstPoint(nullptr), (PointI{0, 250}));
    EXPECT_EQ(*loaded->entries().back()->object->GetLastPoint(nullptr), (PointI{990, 740}));

    // A target in a folder that does not exist fails; an unwritable one keeps the old file.
    EXPECT_FALSE(run.SaveCanFile(list, (folder / "missing" / "x.vod").string(), 1.0, {0, 0}, hoop));
    // Without areas the save fails before the target is replaced: the file written above keeps its
    // size.
    run.areas.clear();
    EXPECT_FALSE(run.SaveCanFile(list, path, 1.0, {0, 0}, hoop));
    EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
}
