// The sample's recognised objects edited as the stitch editor's object mode does it:
// a column's point dragged, its density raised, a line converted, the stitches under
// the column removed, saved as Qh4 bytes and read back.
#include "Qh4/Emb/EmbIO.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/Application/SaveDesign.h"
#include "StEdCommon/Object/ObjectEditing.h"
#include "StEdCommon/Object/RecognisedObjects.h"
#include "StEdCommon/tests/StEdTestObjects.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace QorSoftware::StEdTests {
namespace {

using namespace StitchEditing;

// The records still cover the stitches: the last ends on the last stitch and each
// starts where an earlier one ended or later.
void ExpectRangesInStep(const CZudizoRuzodeDesign& d, const char* step)
{
    ASSERT_FALSE(d.canObjects.empty()) << step;
    EXPECT_EQ(size_t(d.canObjects.back().endStitch), d.subDesign->GetStitchCount() - 1) << step;
    for (size_t i = 1; i < d.canObjects.size(); ++i)
        EXPECT_GE(d.canObjects[i].startStitch, d.canObjects[i - 1].endStitch - 1) << step << " " << i;
}

size_t FirstOfType(const CZudizoRuzodeDesign& d, ObjectTypes type)
{
    for (size_t i = 0; i < d.canObjects.size(); ++i)
        if (d.canObjects[i].object && d.canObjects[i].object->ObjectName() == type)
            return i;
    return d.canObjects.size();
}

TEST(ObjectEditingScenario, SampleColumnEditedDensifiedCutUnderAndSaved)
{
    OpenParams params;
    const auto opened = OpenZudizoRuzodeDesignFromFile(std::filesystem::path(QOR_SAMPLE_DESIGN).wstring(), params);
    ASSERT_FALSE(opened.failed);
    CZudizoRuzodeDesign d(opened.designs[0].design->Clone());
    CreateCanObjectsFromDesign(d);
    ExpectRangesInStep(d, "recognised");
    const size_t column = FirstOfType(d, ObjectTypes::ContinuousSatin);
    ASSERT_LT(column, d.canObjects.size());
    const size_t objects = d.canObjects.size();

    // Drag the column's third point 10 units right.
    SelectObject(d, int64_t(column), true);
    std::vector<PointI> rungs;
    d.canObjects[column].object->EnumPointDataRO([&](const std::string&, const ShapeListObjects::EnumData& g,
                                                     const MyObject*) { rungs.assign(g.points, g.points + g.count); },
                                                 "column", ShapeListObjects::EnumPointParameters());
    ASSERT_GE(rungs.size(), 4u);
    const float zoom = 2;
    ASSERT_TRUE(SelectObjectPoint(d, {rungs[2].x + 1, rungs[2].y}, 5 / zoom, zoom));
    EXPECT_EQ(d.canObjects[column].selectedPointPath, "column.2");
    CloneSelectedObjects(d);
    const PointI dragged{rungs[2].x + 10, rungs[2].y};
    ASSERT_TRUE(EditObject(d, dragged, true, zoom));
    const auto next = d.canObjects[column + 1];
    const size_t before = d.subDesign->GetStitchCount();
    CreateEditedObjectsStitches(d, GetObjectBeingEdited(d));
    const int64_t grown = int64_t(d.subDesign->GetStitchCount()) - int64_t(before);
    EXPECT_EQ(d.canObjects[column + 1].startStitch, next.startStitch + grown);
    EXPECT_FALSE(d.canObjectsOutOfDate);
    EXPECT_EQ(d.canObjects.size(), objects);
    ExpectRangesInStep(d, "dragged");

    // One density step up: the value is the spacing of the column's stitches.
    const auto& satin = [&]() -> const ShapeListObjects::SContinuousSatin& {
        return static_cast<const ShapeListObjects::SContinuousSatin&>(*d.canObjects[column].object);
    };
    const int32_t density = satin().densityData.GetOverallDensity();
    const size_t beforeDensity = d.subDesign->GetStitchCount();
    ASSERT_TRUE(IncreaseSelectedObjectsDensity(d));
    EXPECT_EQ(satin().densityData.GetOverallDensity(), density + 1);
    EXPECT_LT(d.subDesign->GetStitchCount(), beforeDensity);
    ExpectRangesInStep(d, "densified");

    // A running line becomes a triple line.
    ClearSelectedObjects(d);
    const size_t line = FirstOfType(d, ObjectTypes::RunningStitch);
    ASSERT_LT(line, d.canObjects.size());
    SelectObject(d, int64_t(line), true);
    ConvertSelectedObjectsOfType(d, ObjectTypes::RunningStitch, ShapeListObjects::STripleStitch());
    EXPECT_EQ(d.canObjects[line].object->ObjectName(), ObjectTypes::TripleStitch);
    ExpectRangesInStep(d, "converted");

    // The stitches under the column go; the column and what follows move back by as many.
    ClearSelectedObjects(d);
    SelectObject(d, int64_t(column), true);
    const auto columnObject = d.canObjects[column].object;
    const int32_t columnStart = d.canObjects[column].startStitch;
    const size_t after = objects - column;
    const size_t beforeCut = d.subDesign->GetStitchCount();
    RemoveStitchesUnderSelectedObject(d);
    const int64_t removed = int64_t(beforeCut) - int64_t(d.subDesign->GetStitchCount());
    const auto& moved = d.canObjects[d.canObjects.size() - after];
    EXPECT_EQ(moved.object, columnObject);
    EXPECT_EQ(moved.startStitch, columnStart - removed);
    ExpectRangesInStep(d, "cut");

    const auto saved = SaveToQh4FileBytes({{&d}}, {});
    ASSERT_FALSE(saved.failed);
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> back;
    ASSERT_TRUE(Qh4::EmbIO::Load(saved.bytes, back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->GetStitchCount(), d.subDesign->GetStitchCount());
    EXPECT_EQ(back[0]->GetColourCount(), d.subDesign->GetColourCount());
    EXPECT_EQ(back[0]->GetStitchAt(unsigned(moved.startStitch)).pt,
              d.subDesign->GetStitchAt(unsigned(moved.startStitch)).pt);
}

} // namespace
} // namespace QorSoftware::StEdTests
