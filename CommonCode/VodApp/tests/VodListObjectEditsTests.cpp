#include "VodApp/VodListObjectEdits.h"

#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware::VodApp;
using namespace VodTest;
using QorSoftware::Maths::AffineTransform;

namespace {

std::vector<PointI> PointsOf(const MyObject& object)
{
    std::vector<PointI> points;
    object.EnumPointDataRO([&](const std::string&, const EnumData& d, const MyObject*) {
        for (uint32_t i = 0; d.points && i < d.count; ++i)
            points.push_back(d.points[i]);
    }, "", EnumPointParameters{});
    return points;
}

size_t GroupsNamed(const MyObject& object, const std::string& prefix)
{
    size_t n = 0;
    object.EnumPointDataRO([&](const std::string& name, const EnumData&, const MyObject*) {
        n += name.rfind(prefix, 0) == 0;
    }, "", EnumPointParameters{});
    return n;
}

void Select(CVodList& list, std::initializer_list<size_t> indexes)
{
    for (size_t i : indexes)
        list.items[i].flags |= SelectedBit;
}

} // namespace

TEST(VodListDelete, TheOpeningColourChangeStaysUnlessAnotherFollows)
{
    struct Case {
        const char* kinds;
        std::vector<size_t> selected;
        bool deleted;
        const char* after;
    };
    const Case cases[] = {
        {"CR", {0}, false, "CR"},
        {"CCR", {0}, true, "CR"},
        {"CRFR", {0, 2, 3}, true, "CR"},  // everything but the run after the colour change
        {"RCR", {0, 1, 2}, false, "RCR"}, // all selected, no opening colour change
        {"CRR", {}, false, "CRR"},
        {"", {}, false, ""},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList(c.kinds);
        for (size_t i : c.selected)
            list.items[i].flags |= SelectedBit;
        CheckpointCount checkpoints;
        checkpoints.Install(list);
        NotifyLog log;
        log.Install(list);
        EXPECT_EQ(Selection::DeleteSelectedObjects(list, nullptr), c.deleted) << c.kinds;
        EXPECT_EQ(KindsOf(list), c.after) << c.kinds;
        EXPECT_EQ(checkpoints.count, c.deleted ? 1 : 0) << c.kinds;
        if (c.deleted)
            EXPECT_EQ(log.changes.back(), uint32_t(SelectionChanged | ListChanged));
        else
            EXPECT_TRUE(log.changes.empty());
    }
}

TEST(VodListDelete, FiltersOutKeepTheSameObjectsVisible)
{
    // Colour 2 is hidden; deleting the second block gives it the index 1.
    CVodList list = MakeList("CRCRCRR");
    Filters f;
    f.firstIndex = 0;
    f.lastIndex = 6;
    f.hiddenCategories = 0x4;
    f.hiddenColours = {2};
    list.SetFilters(f);
    Select(list, {2, 3});
    const MyObject* following = list.items[5].object.get();
    Filters out;
    ASSERT_TRUE(Selection::DeleteSelectedObjects(list, &out));
    EXPECT_EQ(KindsOf(list), "CRCRR");
    EXPECT_EQ(list.items[3].object.get(), following);
    EXPECT_EQ(out.hiddenColours, (std::vector<uint32_t>{1}));
    EXPECT_EQ(out.firstIndex, 0);
    EXPECT_EQ(out.lastIndex, 1);
    EXPECT_EQ(out.hiddenCategories, 0x4u);
    for (const VodListObj& e : list.items)
        EXPECT_EQ(e.flags & 0xE00u, 0u);
}

TEST(VodListDelete, RemoveSelectedObjectLineNeedsTheGroup)
{
    CVodList list = MakeList("C");
    list.push_back(SquareAreaWithHoles(0, 100, 2, true).release());
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    NotifyLog log;
    log.Install(list);
    EXPECT_FALSE(RemoveSelectedObjectLine(list, 0, "hole")); // nothing selected
    Select(list, {1});
    const std::shared_ptr<MyObject> area = list.items[1].object;
    EXPECT_FALSE(RemoveSelectedObjectLine(list, -1, "hole"));
    EXPECT_FALSE(RemoveSelectedObjectLine(list, 3, "hole"));
    EXPECT_FALSE(RemoveSelectedObjectLine(list, 0, nullptr));
    EXPECT_EQ(list.items[1].object, area);
    EXPECT_EQ(checkpoints.count, 0);
    EXPECT_TRUE(log.changes.empty());

    checkpoints.Install(list);
    ASSERT_TRUE(RemoveSelectedObjectLine(list, 0, "hole"));
    EXPECT_EQ(GroupsNamed(*list.items[1].object, "hole"), 1u);
    EXPECT_EQ(GroupsNamed(*area, "hole"), 2u); // the old object is left for undo
    EXPECT_EQ(checkpoints.count, 1);
    EXPECT_EQ(log.changes, (std::vector<uint32_t>{PointsChanged}));
    EXPECT_EQ(log.invalidations, 2);
}

TEST(VodListDelete, RemovePointWithIndexRefusesBadNamesAndForeignEntries)
{
    CVodList list = MakeList("C");
    list.push_back(SquareAreaWithHoles(0, 100, 1, true).release());
    CVodList other = MakeList("CR");
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    const std::shared_ptr<MyObject> area = list.items[1].object;
    for (const char* name : {"", "outline", "outline.x", "outline.-1", "outline.99999999999", "hole.1.2.3.4.5"})
        EXPECT_FALSE(RemovePointWithIndex(list, list.items.begin() + 1, name)) << name;
    EXPECT_FALSE(RemovePointWithIndex(list, list.items.begin() + 1, nullptr));
    EXPECT_FALSE(RemovePointWithIndex(list, list.items.end(), "outline.0"));
    EXPECT_FALSE(RemovePointWithIndex(list, other.items.begin() + 1, "outline.0"));
    EXPECT_EQ(list.items[1].object, area);
    EXPECT_EQ(checkpoints.count, 0);

    NotifyLog log;
    log.Install(list);
    ASSERT_TRUE(RemovePointWithIndex(list, list.items.begin() + 1, "outline.0"));
    EXPECT_EQ(PointsOf(*list.items[1].object).size() + 1, PointsOf(*area).size());
    EXPECT_EQ(checkpoints.count, 1);
    // The old area is redrawn, then the new one (not the old one twice).
    EXPECT_EQ(log.invalidatedObjects, (std::vector<const void*>{area.get(), list.items[1].object.get()}));
}

TEST(VodListDelete, BreakApartSplitsSelectedAreasIntoSelectedPiecesOfTheirGroup)
{
    CVodList plain = MakeList("CRF");
    Select(plain, {1, 2});
    CheckpointCount none;
    none.Install(plain);
    EXPECT_FALSE(BreakApart(plain));
    EXPECT_EQ(none.count, 0);

    CVodList list = MakeList("CR");
    list.push_back(SquareAreaWithHoles(0, 100, 1, true).release());
    list.items[1].groupName = list.items[2].groupName = "g";
    Select(list, {2});
    const auto area = list.items[2].object;
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    NotifyLog log;
    log.Install(list);
    ASSERT_TRUE(BreakApart(list));
    ASSERT_GT(list.items.size(), 3u);
    EXPECT_EQ(checkpoints.count, 1);
    for (size_t i = 2; i < list.items.size(); ++i) {
        EXPECT_NE(list.items[i].object, area);
        EXPECT_TRUE(list.items[i].flags & SelectedBit);
        EXPECT_EQ(list.items[i].groupName, "g");
    }
    EXPECT_EQ(log.changes.back(), uint32_t(ListChanged));
}

TEST(VodListTransform, IdentityClonesAndScalingRoundsHalfAwayFromZero)
{
    CVodList list = MakeList("C");
    list.push_back(RunAt(5, -5, -5, 7).release());
    const CVodList snapshot = list;
    const auto before = ObjectsOf(list);
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    ASSERT_TRUE(TransformPoints(list, AffineTransform{}, {}, ETransformPointsInfo::AllGroups));
    EXPECT_NE(ObjectsOf(list), before);
    EXPECT_EQ(PointsOf(*list.items[1].object), PointsOf(*before[1]));
    EXPECT_EQ(checkpoints.count, 1);

    checkpoints.Install(list);
    ASSERT_TRUE(TransformPoints(list, AffineTransform{0.5f, 0, 0, 0.5f, 0, 0},
                                [](const VodListObj& e) { return !IsColourChange(e); }, ETransformPointsInfo::AllGroups));
    EXPECT_EQ(PointsOf(*list.items[1].object), (std::vector<PointI>{{3, -3}, {-3, 4}}));
    EXPECT_EQ(checkpoints.count, 2);

    checkpoints.Install(list);
    EXPECT_FALSE(TransformPoints(list, AffineTransform{}, [](const VodListObj&) { return false; },
                                 ETransformPointsInfo::AllGroups));
    EXPECT_EQ(checkpoints.count, 2);
}

TEST(VodListTransform, GeometryOnlyLeavesRotationHandles)
{
    CVodList list = MakeList("C");
    GroupSpec outline;
    outline.name = "outline";
    outline.points = {{10, 10}, {20, 10}};
    GroupSpec handles;
    handles.name = "rotation";
    handles.points = {{15, 15}};
    handles.flags = EnumData::kFlagAuxiliary;
    list.push_back(new GroupsObject({outline, handles}));
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    const AffineTransform twice{2, 0, 0, 2, 0, 0};
    ASSERT_TRUE(TransformPoints(list, twice, {}, ETransformPointsInfo::GeometryOnly));
    EXPECT_EQ(PointsOf(*list.items[1].object), (std::vector<PointI>{{20, 20}, {40, 20}, {15, 15}}));
    checkpoints.Install(list);
    ASSERT_TRUE(TransformPoints(list, twice, {}, ETransformPointsInfo::AllGroups));
    EXPECT_EQ(PointsOf(*list.items[1].object), (std::vector<PointI>{{40, 40}, {80, 40}, {30, 30}}));
    EXPECT_THROW(TransformPoints(list, twice, {}, ETransformPointsInfo(7)), std::runtime_error);
}

TEST(VodListTransform, CoordinatesOutOfRangeRefuseTheWholeTransform)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AffineTransform refused[] = {
        {4096, 0, 0, 4096, 0, 0}, // 2e6 * 4096 is far beyond 32 bits
        {1, 0, 0, 1, nan, 0},
        {1, 0, 0, 1, 0, std::numeric_limits<float>::infinity()},
        {1, 0, 0, 1, float(kTransformCoordinateLimit), 0},
    };
    for (const AffineTransform& t : refused) {
        CVodList list = MakeList("CR");
        list.push_back(RunAt(2000000, 0, 0, 0).release());
        const auto before = ObjectsOf(list);
        CheckpointCount checkpoints;
        checkpoints.Install(list);
        NotifyLog log;
        log.Install(list);
        EXPECT_FALSE(TransformPoints(list, t, {}, ETransformPointsInfo::AllGroups));
        EXPECT_EQ(ObjectsOf(list), before);
        EXPECT_EQ(checkpoints.count, 0);
        EXPECT_EQ(log.invalidations, 0);
    }
}
