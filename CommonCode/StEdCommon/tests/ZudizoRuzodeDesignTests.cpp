/*
 * Checks how CZudizoRuzodeDesign takes over a sub-design, clones itself and fills canObjects from
 * stitches. Designs come from DesignBuilder, where a colour change takes up one record just like a
 * stitch, so expected indexes and ranges count both. The canObjectsOutOfDate flag starts set, a
 * conversion clears it, and the next conversion does new work only once it is set again.
 */
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "StEdCommon/tests/StEdTestDesigns.h"

#include <gtest/gtest.h>

namespace QorSoftware::StEdTests {
namespace {

using StitchToCan::ES2CObjectKind;
using StitchToCan::S2CObject;
using StitchToCan::S2CObjects;

// Takes the object as a base-class pointer, so callers can pass a derived shared pointer or
// nullptr; first and last are inclusive stitch indexes.
S2CObject Record(ES2CObjectKind kind, std::shared_ptr<ShapeListObjects::MyObject> object, int first, int last)
{
    return StitchToCan::MakeRecord(kind, std::move(object), first, last);
}

TEST(ZudizoRuzodeDesign, DefaultDesignIsEmptyAndOutOfDate)
{
    CZudizoRuzodeDesign d;
    EXPECT_FALSE(d.subDesign);
    EXPECT_TRUE(d.canObjects.empty());
    EXPECT_EQ(d.drawRange, (std::pair<uint32_t, uint32_t>{0, 0}));
    EXPECT_TRUE(d.colourVisibility.empty());
    EXPECT_TRUE(d.canObjectsOutOfDate);
}

TEST(ZudizoRuzodeDesign, ConstructionShowsEveryStitchAndBlock)
{
    struct Case {
        int blocks;
        int stitchesPerBlock;
        std::pair<uint32_t, uint32_t> range;
    };
    // The range ends at the last record index: 5 blocks of 1 + 3 records make 20, giving {0, 19}.
    // An empty design and a single record both give {0, 0}.
    for (const Case& c : {Case{0, 0, {0, 0}}, Case{1, 0, {0, 0}}, Case{5, 3, {0, 19}}, Case{1, 1, {0, 1}}}) {
        DesignBuilder b;
        for (int k = 0; k < c.blocks; ++k)
            b.Colour(k).Run(c.stitchesPerBlock, 0, k);
        auto holder = b.Take();
        std::unique_ptr<Qh4::IEmbSubDesign> owned = std::move(holder);
        CZudizoRuzodeDesign d(std::move(owned));
        // A null pointer here shows that the design has taken ownership of the sub-design.
        EXPECT_FALSE(owned);
        EXPECT_EQ(d.drawRange, c.range);
        EXPECT_EQ(d.colourVisibility, std::deque<bool>(size_t(c.blocks), true));
        EXPECT_TRUE(d.canObjectsOutOfDate);
    }
}

TEST(ZudizoRuzodeDesign, CloneOwnsItsStitchesAndSharesObjects)
{
    auto d = DesignBuilder().Colour(1).Run(4, 0, 0).Design();
    auto object = std::make_shared<ShapeListObjects::SRunningStitch>();
    d.canObjects.push_back({1, 4, object, Thread(1), true, "outline/0"});
    d.canObjectsOutOfDate = false;
    d.drawRange = {1, 3};
    d.colourVisibility = {false};

    auto clone = d.Clone();
    // Record 0 is the colour change, so index 2 is the run's second stitch. Moving it in the clone
    // must leave the source at (10, 0).
    Sub(*clone).stitches[2].pt = {999, 999};
    EXPECT_EQ(Sub(d).stitches[2].pt, (PointI{10, 0}));
    ASSERT_EQ(clone->canObjects.size(), 1u);
    EXPECT_EQ(clone->canObjects[0].object, object);
    EXPECT_TRUE(clone->canObjects[0].selected);
    // Clone keeps the selected flag but drops the point path, whereas copying a canObject keeps
    // both.
    EXPECT_TRUE(clone->canObjects[0].selectedPointPath.empty());
    EXPECT_EQ(clone->drawRange, d.drawRange);
    EXPECT_EQ(clone->colourVisibility, d.colourVisibility);
    EXPECT_FALSE(clone->canObjectsOutOfDate);
}

TEST(ZudizoRuzodeDesign, ConversionFindsObjectsOnceUntilOutOfDate)
{
    auto d = DesignBuilder().Colour(1).Run(30, 0, 0).Colour(2, {0, 100}).Run(30, 0, 100).Design();
    d.CreateCanObjectsFromDesign();
    EXPECT_FALSE(d.canObjectsOutOfDate);
    ASSERT_GE(d.canObjects.size(), 2u);
    for (const auto& o : d.canObjects) {
        ASSERT_TRUE(o.object);
        EXPECT_LE(o.startStitch, o.endStitch);
        // Two blocks of 1 + 30 records make 62, so 61 is the last valid index.
        EXPECT_LT(o.endStitch, 62);
    }
    EXPECT_EQ(d.canObjects.back().thread.serialNumber, "1002");
    // Up to date: a second call keeps the same records.
    const auto first = d.canObjects.front().object;
    d.CreateCanObjectsFromDesign();
    EXPECT_EQ(d.canObjects.front().object, first);
    d.canObjectsOutOfDate = true;
    d.CreateCanObjectsFromDesign();
    // The old object is still held by first, so its address cannot be reused and a different
    // pointer proves a new object.
    EXPECT_NE(d.canObjects.front().object, first);
}

TEST(ZudizoRuzodeDesign, RecognisedObjectsSkipCommandsAndTakeBlockThreads)
{
    auto d = DesignBuilder()
                 .Run(2, 0, 0)
                 .Colour(1)
                 .Run(3, 0, 0)
                 .Command(EmbStitchType::Trim, 20, 0)
                 .Command(EmbStitchType::Stop, 20, 0)
                 .Colour(2)
                 .Run(3, 0, 5)
                 .Design();
    auto run = std::make_shared<ShapeListObjects::SRunningStitch>();
    auto colour = std::make_shared<ShapeListObjects::SColourStitch>();
    // Indexes follow the builder: run 0-1, colour change 2, run 3-5, trim 6, stop 7, colour change
    // 8, run 9-11. Seven records give five objects: trim and stop yield none, while the colour
    // change at 8 gets an entry even without an object.
    const S2CObjects records{Record(ES2CObjectKind::Object, run, 0, 1), Record(ES2CObjectKind::Object, colour, 2, 2),
                             Record(ES2CObjectKind::Object, run, 3, 5), Record(ES2CObjectKind::Trim, nullptr, 6, 6),
                             Record(ES2CObjectKind::Stop, nullptr, 7, 7),
                             Record(ES2CObjectKind::ColourChange, nullptr, 8, 8),
                             Record(ES2CObjectKind::Object, run, 9, 11)};
    // An old selected entry, there to show that the conversion replaces the list instead of
    // appending to it.
    d.canObjects.push_back({0, 3, run, Thread(1), true, "outline.0"});
    CZudizoRuzodeDesign::CanObjectsFromRecords(*d.subDesign, records, d.canObjects);
    ASSERT_EQ(d.canObjects.size(), 5u);
    // Before the first colour change: a default thread.
    EXPECT_EQ(d.canObjects[0].thread.serialNumber, Qh4::CEmbThread().serialNumber);
    EXPECT_EQ(d.canObjects[1].thread.serialNumber, "1001");
    EXPECT_EQ(d.canObjects[2].thread.serialNumber, "1001");
    EXPECT_EQ(d.canObjects[3].startStitch, 8);
    EXPECT_EQ(d.canObjects[3].endStitch, 8);
    EXPECT_EQ(d.canObjects[4].thread.serialNumber, "1002");
    // Private copies of the records' objects; the old list is gone.
    EXPECT_NE(d.canObjects[0].object, run);
    EXPECT_FALSE(d.canObjects[0].selected);
    EXPECT_TRUE(d.canObjects[0].selectedPointPath.empty());
}

TEST(ZudizoRuzodeDesign, CanObjectCopySharesAndMoveEmptiesTheSource)
{
    auto object = std::make_shared<ShapeListObjects::SRunningStitch>();
    CZudizoRuzodeDesign::canObject a{3, 9, object, Thread(2), true, "outline.2"};
    CZudizoRuzodeDesign::canObject copy(a);
    EXPECT_EQ(copy.object, object);
    EXPECT_EQ(copy.selectedPointPath, "outline.2");
    EXPECT_TRUE(copy.selected);
    CZudizoRuzodeDesign::canObject moved;
    moved = std::move(a);
    EXPECT_EQ(moved.object, object);
    EXPECT_EQ(moved.startStitch, 3);
    EXPECT_EQ(moved.endStitch, 9);
    EXPECT_EQ(moved.selectedPointPath, "outline.2");
    EXPECT_FALSE(a.object);
    // The standard leaves a moved-from string unspecified, so this asks more of the move than the
    // null object pointer above does.
    EXPECT_TRUE(a.selectedPointPath.empty());
}

} // namespace
} // namespace QorSoftware::StEdTests
