/*
 * Checks that stitching through a CVodList gives the same result as stitching through a
 * CShapeList, and that a list survives being saved and loaded. The stitch tests fill one design
 * from each side and compare them after StitchesOf flattens them, while a NotifyLog counts the
 * reports the list sends. The file test goes through SaveVod, Load and ListOfShapes twice; SaveVod
 * takes a shape list, so the CVodList passes through AsTmpShapeList to be written.
 */
#include "VodApp/VodList.h"

#include "VodApp/tests/VodTestObjects.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

using namespace QorSoftware::VodApp;
using namespace VodTest;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;

namespace {

// Reduces each stitch to its position and type so that two designs compare as plain vectors, in
// order. Other stitch properties play no part in the comparison.
std::vector<std::pair<PointI, int>> StitchesOf(const CEmbSubDesign& design)
{
    std::vector<std::pair<PointI, int>> stitches;
    for (size_t i = 0; i < design.GetStitchCount(); ++i) {
        const CEmbStitch s = design.GetStitchAt(unsigned(i));
        stitches.emplace_back(s.pt, int(s.stitchType));
    }
    return stitches;
}

std::vector<uint8_t> SaveVod(const CShapeList& shapes)
{
    QorSoftware::Archivers::MemoryStreamRW out;
    Save(shapes, out, HoopInfo{}, TextFieldMap{}, nullptr, {}, {}, SchemaWriteVersion::Current);
    return out.GetBytes();
}

CVodList ListOfShapes(const CShapeList& shapes)
{
    CVodList list;
    for (const auto& wrapper : shapes.entries())
        list.push_back(VodListObj{wrapper->flags, wrapper->object, wrapper->group});
    return list;
}

} // namespace

TEST(VodListStitches, ParallelCreationGivesTheShapeListsOwnStitches)
{
    CVodList list = MakeList("CRRCRN");
    NotifyLog log;
    log.Install(list);
    CEmbSubDesign mine;
    list.CreateStitches(ShapeListObjects::CreateStitchesParams{}, mine);
    EXPECT_EQ(log.stitchReports, 1);
    EXPECT_FALSE(log.lastReportFinal);

    // Stitch clones here, so that this side does not work on the very objects the list has just
    // stitched.
    CShapeList shapes;
    for (const auto& e : list.items)
        shapes.push_back(e.object->Clone());
    CEmbSubDesign theirs;
    shapes.CreateStitches(ShapeListObjects::CreateStitchesParams{}, &theirs);
    // Without this floor, two empty designs would compare equal and the test would pass with
    // nothing stitched.
    ASSERT_GT(theirs.GetStitchCount(), 4u);
    EXPECT_EQ(StitchesOf(mine), StitchesOf(theirs));
    EXPECT_EQ(mine.GetColourCount(), theirs.GetColourCount());

    CEmbSubDesign finalMine, finalTheirs;
    list.CreateStitchesFinal(ShapeListObjects::CreateStitchesParams{}, finalMine);
    EXPECT_EQ(log.stitchReports, 2);
    EXPECT_TRUE(log.lastReportFinal);
    shapes.CreateStitchesFinal(ShapeListObjects::CreateStitchesParams{}, finalTheirs);
    EXPECT_EQ(StitchesOf(finalMine), StitchesOf(finalTheirs));

    // The overload without a design must send its report as well, which brings the count to three.
    list.CreateStitches(ShapeListObjects::CreateStitchesParams{});
    EXPECT_EQ(log.stitchReports, 3);
    const auto prepared = SetupParallelInvokers(ShapeListObjects::CreateStitchesParams{});
    EXPECT_TRUE(bool(prepared.executor));
}

TEST(VodListStitches, FailedCreationIsReportedAndPasses)
{
    CVodList list = MakeList("CR");
    auto failing = std::make_unique<GroupsObject>();
    // The failing object comes last, after a colour change and a run; the exception has to reach
    // the caller, yet each attempt still counts as one report.
    failing->failStitching = true;
    list.push_back(failing.release());
    NotifyLog log;
    log.Install(list);
    CEmbSubDesign design;
    EXPECT_THROW(list.CreateStitches(ShapeListObjects::CreateStitchesParams{}, design), std::runtime_error);
    EXPECT_EQ(log.stitchReports, 1);
    EXPECT_THROW(list.CreateStitchesFinal(ShapeListObjects::CreateStitchesParams{}, design), std::runtime_error);
    EXPECT_EQ(log.stitchReports, 2);
    EXPECT_TRUE(log.lastReportFinal);
}

TEST(VodListStitches, AVodFileBecomesAListAndTheListWritesItBack)
{
    CShapeList written;
    for (char kind : std::string("CRRCFR"))
        written.push_back(ObjectOfKind(kind, int32_t(written.size())));
    const auto firstRead = Load(SaveVod(written));
    ASSERT_TRUE(firstRead);
    CVodList list = ListOfShapes(*firstRead);
    ASSERT_EQ(list.items.size(), 6u);
    // Name the group only after the first load, so the names found in reread can only have come
    // through the second save.
    list.items[1].groupName = "pair";
    list.items[2].groupName = "pair";

    const auto again = Load(SaveVod(*AsTmpShapeList(list)));
    ASSERT_TRUE(again);
    const CVodList reread = ListOfShapes(*again);
    ASSERT_EQ(reread.items.size(), list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i) {
        EXPECT_EQ(reread.items[i].object->ObjectName(), list.items[i].object->ObjectName()) << i;
        EXPECT_EQ(*reread.items[i].object->GetFirstPoint(nullptr), *list.items[i].object->GetFirstPoint(nullptr)) << i;
        EXPECT_EQ(reread.items[i].groupName, list.items[i].groupName) << i;
    }
}
