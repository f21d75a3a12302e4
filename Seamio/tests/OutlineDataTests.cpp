/*
 * Checks the data layer behind outline patterns: single objects, the container that holds them,
 * the work sets that own or inherit a container, the status record and the validator's instance
 * slot. Answers build on each other: an object adds its own position to its points, a container
 * answers from its objects, and a work set without a container asks its base. The fixture tests
 * keep a library object alive while they run; the status and validator tests do without one. Where
 * a test deletes something by hand, that shows who owns it at that moment.
 */
#include <gtest/gtest.h>

#include <thread>

#include "OutlineTestSupport.h"
#include "PatternTestSupport.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePatternWorkSet.h"
#include "Seamio/OutlinePatterns/SDS_PatternValidate.h"
#include "SeamioTestLibrary.h"

namespace {
class OutlineData : public ::testing::Test {
protected:
    SeamioTestLibrary library;
};
} // namespace

TEST_F(OutlineData, ObjectsAnswerTheirPositionsAndBoundaries)
{
    // The two numbers after the lines choose the line for the start and for the end: 1 takes the
    // left, 2 the right. Here the start x is 1000 - 300 = 700 and the end is 1000 - 500, 2000 +
    // 900.
    SDC_OutlineObjectOutline left(Outline(Line({{-300, 100}, {-500, 900}}), Line({{400, 50}, {700, 1200}}), 1, 1, {1000, 2000}));
    SD_OUTLINE_POINT p;
    left.GetStartPos(p);
    // x of the left line's first point, y of the position (not of the line).
    EXPECT_EQ(p, (SD_OUTLINE_POINT {700, 2000}));
    left.GetEndPos(p);
    EXPECT_EQ(p, (SD_OUTLINE_POINT {500, 2900}));
    int a, b, c, d;
    // The results are min x, max x, min y and max y over both lines, moved by the position: 1000 -
    // 500, 1000 + 700, 2000 + 50 and 2000 + 1200. The start point's y of 2000 lies outside this
    // box.
    left.GetBoundary(a, b, c, d);
    EXPECT_EQ(a, 500);
    EXPECT_EQ(b, 1700);
    EXPECT_EQ(c, 2050);
    EXPECT_EQ(d, 3200);

    SDC_OutlineObjectOutline right(Outline(Line({{-300, 100}}), Line({{400, 50}, {700, 1200}}), 2, 2));
    right.GetStartPos(p);
    EXPECT_EQ(p, (SD_OUTLINE_POINT {400, 0}));
    right.GetEndPos(p);
    EXPECT_EQ(p, (SD_OUTLINE_POINT {700, 1200}));

    // A run ends at its final needle x plus side feed and its final feed.
    SDC_OutlineObjectStitch run(StitchRun({10, 20, 0x80, 0x23, 5, 5, 1, 0x80, 0x03}, {100, 200}));
    // The bytes 10, 20 are a plain step. 0x80, 0x23 open a record with dx 5, dy 5 and one
    // side-feed quantum of 1000, which 0x80, 0x03 close.
    run.GetEndPos(p);
    EXPECT_EQ(p, (SD_OUTLINE_POINT {100 + 15 + 1000, 225}));
    run.GetBoundary(a, b, c, d);
    EXPECT_EQ(a, 100);
    EXPECT_EQ(b, 1115);
    EXPECT_EQ(c, 200);
    EXPECT_EQ(d, 225);
    SD_OUTLINE_DATA info = run.GetObjectDataInfo();
    EXPECT_EQ(info.type, SD_OUTLINE_OBJECT_STITCH);
    EXPECT_EQ(info.stitch.position, (SD_OUTLINE_POINT {100, 200}));
    EXPECT_EQ(info.stitch.stitchData.size, 9u);
    // The info points into the run's own buffer instead of a copy, so it must not be deleted
    // through the info and must not be used after the buffer is gone.
    EXPECT_EQ(info.stitch.stitchData.data, run.getM_stitchData()->getData());
}

TEST_F(OutlineData, ContainerCopiesDeeplyAndRefusesWhatItCannotHold)
{
    SDC_OutlineDataContainer empty;
    int a, b, c, d;
    empty.GetBoundary(a, b, c, d);
    // Without objects the minima stay at 10000000 and the maxima at -10000000. A caller that
    // subtracts them gets a negative size, so emptiness has to be checked first.
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({10000000, -10000000, 10000000, -10000000}));
    SD_OUTLINE_POINT p {5, 5};
    empty.GetStartPos(p);
    EXPECT_EQ(p, SD_OUTLINE_POINT());

    auto* source = new SDC_OutlineDataContainer();
    EXPECT_EQ(source->AddObject(Band(2000, 3000)), 1);
    EXPECT_EQ(source->AddObject(StitchRun({10, 0, 10, 0}, {1000, 3000})), 1);
    // A line without points, and a run no container takes, are refused.
    EXPECT_EQ(source->AddObject(Outline(Line({}), Line({{0, 0}}))), 0);
    SD_OUTLINE_STITCH_DATA unknown = StitchRun({1, 1});
    unknown.stitchData.containerType = 77;
    EXPECT_EQ(source->AddObject(unknown), 0);
    // A refused run leaves its buffer with the caller, so it is deleted here.
    delete[] unknown.stitchData.data;
    EXPECT_EQ(source->size(), 2u);
    source->GetBoundary(a, b, c, d);
    // The band spans x -1000 to 1000, and the run goes from 1000 by two steps of 10 to 1020, which
    // sets the maximum.
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({-1000, 1020, 0, 3000}));
    source->GetEndPos(p);
    EXPECT_EQ(p, (SD_OUTLINE_POINT {1020, 3000}));

    SDC_OutlineDataContainer copy(source);
    auto* sourceRun = static_cast<SDC_OutlineObjectStitch*>(source->objects()[1]);
    auto* copyRun = static_cast<SDC_OutlineObjectStitch*>(copy.objects()[1]);
    EXPECT_NE(sourceRun->getM_stitchData().get(), copyRun->getM_stitchData().get());
    // Deleting the source before the copy is read again shows that the copy's answers do not
    // depend on the source's objects.
    delete source;
    copy.GetEndPos(p);
    EXPECT_EQ(p, (SD_OUTLINE_POINT {1020, 3000}));

    // Removing unlinks only: the object outlives its container.
    SDC_OutlineObject* first = copy.objects()[0];
    copy.removeItsSDC_OutlineObject(first);
    EXPECT_EQ(copy.size(), 1u);
    first->GetEndPos(p);
    EXPECT_EQ(p, (SD_OUTLINE_POINT {1000, 3000}));
    // Once unlinked, the object belongs to the caller.
    delete first;
}

TEST_F(OutlineData, WorkSetsReadTheirBasesOutlineData)
{
    SDS_OutlinePatternWorkSet root(0u, nullptr);
    auto* data = new SDC_OutlineDataContainer();
    root.SetOutlineData(data);
    SDS_OutlinePatternWorkSet fabric(3u, &root);
    unsigned int holder = 99;
    // The lookup climbs to the base and reports in holder the id of the work set that had the
    // data, 0 here. The plain getter below looks only at the work set itself and gives null.
    EXPECT_EQ(fabric.GetOutlineData(&holder), data);
    EXPECT_EQ(holder, 0u);
    EXPECT_EQ(fabric.getItsSDC_OutlineDataContainer(), nullptr);

    SDS_OutlinePatternWorkSet lone(4u, nullptr);
    lone.SetOutlineData(nullptr);
    EXPECT_EQ(lone.GetOutlineData(&holder), nullptr);

    RecordingErrorLog log;
    gErrorLog = &log;
    SDS_OutlinePatternWorkSet fromNothing(nullptr, &root);
    // The log is a local object, so the global pointer is cleared before it goes out of scope.
    gErrorLog = nullptr;
    EXPECT_EQ(fromNothing.getItsSDC_OutlineDataContainer(), nullptr);
    // Both constructors report the null source, the base class first because C++ constructs it
    // first.
    EXPECT_EQ(log.lines, std::vector<std::string>({"SDS_PatternWorkSet:127:src == NULL", "SDS_OutlinePatternWorkSet:38:src == NULL"}));

    data->AddObject(Band(1000, 1000));
    std::unique_ptr<SDS_PatternWorkSet> clone(root.Clone(nullptr));
    auto* copied = static_cast<SDS_OutlinePatternWorkSet*>(clone.get())->getItsSDC_OutlineDataContainer();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, data);
    EXPECT_EQ(copied->size(), 1u);
}

TEST(OutlineStatus, TextsAndClear)
{
    const std::pair<int, const char*> table[] = {{0, "SD_OUTLINE_STATUS_OK"}, {2, "SD_OUTLINE_STATUS_Y_FEEDING_FAIL"},
        {5, "SD_OUTLINE_STATUS_Z_FEED_FAIL"}, {7, "SD_OUTLINE_STATUS_TO_WIDE_STITCH_FAIL"}, {8, "SD_OUTLINE_STATUS_FAIL"},
        {9, "SD_OUTLINE_STATUS_OK"}, {-1, "SD_OUTLINE_STATUS_OK"}};
    // Codes outside the known range, here 9 and -1, read as OK, so the text cannot tell an unknown
    // code from success.
    for (auto [value, text] : table) EXPECT_STREQ(SDS_OutlineStatus::StatusText(value), text) << value;

    SDS_OutlineStatus status;
    status.setStatus(SD_OUTLINE_STATUS_Z_FEED_FAIL);
    status.setStatusInfo("why");
    status.setStitchList({{1, 2}});
    status.setZFeed({1000});
    status.setNeedleStartPos(7);
    EXPECT_STREQ(status.getStatusStr(), "SD_OUTLINE_STATUS_Z_FEED_FAIL");
    status.clear();
    EXPECT_STREQ(status.getStatusStr(), "SD_OUTLINE_STATUS_OK");
    EXPECT_TRUE(status.getStitchList().empty());
    EXPECT_TRUE(status.getZFeed().empty());
    EXPECT_TRUE(status.getStatusInfo().IsEmpty());
    EXPECT_EQ(status.getNeedleStartPos(), 0);
}

TEST(OutlineStatus, ConcurrentReportsArriveWhole)
{
    SDS_OutlineStatus status;
    // Each report carries its tag in the text, the list length and the needle start. If publish
    // stored the fields separately, a late mix could leave needle start 3 beside five stitches.
    auto reporter = [&status](int tag) {
        for (int i = 0; i < 200; ++i) {
            SDS_OutlineReport r;
            r.hasStatus = r.hasText = r.hasLists = true;
            r.status = SD_OUTLINE_STATUS_Z_FEED_FAIL;
            r.text = std::to_string(tag);
            r.stitches.assign(static_cast<std::size_t>(tag), SD_OUTLINE_POINT {tag, tag});
            r.needleStartPos = tag;
            status.publish(r);
        }
    };
    std::thread a(reporter, 3), b(reporter, 5);
    a.join();
    b.join();
    // Either thread may have published last, so the test takes the tag from one field and compares
    // the others with it.
    int tag = status.getNeedleStartPos();
    EXPECT_EQ(status.getStatusInfo().str(), std::to_string(tag));
    EXPECT_EQ(status.getStitchList().size(), static_cast<std::size_t>(tag));
}

TEST(PatternValidate, OnlyTheFirstValidatorIsTheLibrarysAndOnlyItClearsTheSlot)
{
    auto first = std::make_unique<SDS_PatternValidate>();
    EXPECT_EQ(ifcSDPatternValidate::Instance(), first.get());
    {
        // The second validator finds the slot taken; neither its construction nor its destruction
        // may change the registered instance.
        SDS_PatternValidate second;
        EXPECT_EQ(ifcSDPatternValidate::Instance(), first.get());
    }
    EXPECT_EQ(ifcSDPatternValidate::Instance(), first.get());
    first.reset();
    EXPECT_EQ(ifcSDPatternValidate::Instance(), nullptr);
}

TEST(PatternValidate, NullPatternsAndCoordinateSums)
{
    SDS_PatternValidate v;
    EXPECT_EQ(v.validate(nullptr), 4);
    // For null this gives 0, the same answer as for a pattern whose sizes are in range, while
    // validate gives 4.
    EXPECT_EQ(v.scaleCheck(nullptr), 0);
    std::list<Coordinate3D_T<int>> l, r;
    EXPECT_EQ(v.iterate(nullptr, l), 0);
    EXPECT_EQ(v.iterateOutline(nullptr, l, r), 0);
    EXPECT_EQ(Coordinate3D_T<int>(1, 2, 3) + Coordinate3D_T<int>(10, 20, 30), Coordinate3D_T<int>(11, 22, 33));
    EXPECT_EQ(ifcSDFontUniqueVal(7u).getUnique1(), 7u);
    EXPECT_EQ(ifcSDFontUniqueVal(7u).getUnique2(), 0u);
}
