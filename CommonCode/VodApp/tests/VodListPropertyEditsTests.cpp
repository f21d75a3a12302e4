/*
 * Checks property edits and the modify block of a CVodList by comparing object pointers, points
 * and counters around each call. An edit puts new objects into the entries it changes, so a test
 * takes a snapshot with ObjectsOf, runs the edit and reads a mask such as ".x.x.." from Replaced.
 * NotifyLog and CheckpointCount have to be installed on the list before the edit, and show that a
 * successful call makes one undo step and one notification. The modify block tests measure a
 * design rectangle, apply a scale and a turn, and read the moved points back from the list.
 */
#include "VodApp/VodListPropertyEdits.h"

#include "VodApp/tests/VodTestObjects.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

using namespace QorSoftware::VodApp;
using namespace VodTest;

namespace {

// 'x' where the entry now holds another object.
std::string Replaced(const std::vector<const MyObject*>& before, const CVodList& list)
{
    // Entries are compared by address, so one that received an equal copy also counts as replaced.
    // The snapshot is read at each index of the list, so it must come from the same list, which
    // must not have grown since.
    std::string mask;
    for (size_t i = 0; i < list.items.size(); ++i)
        mask += list.items[i].object.get() == before[i] ? '.' : 'x';
    return mask;
}

void SelectAt(CVodList& list, std::initializer_list<size_t> indexes)
{
    // The bit is added to the flags, so earlier selections stay. Indexes are not checked and must
    // lie inside the list.
    for (size_t i : indexes)
        list.items[i].flags |= SelectedBit;
}

void HideFrom(CVodList& list, int32_t lastShown)
{
    // Changing a copy and handing it back keeps the other filter settings. The entry at lastShown
    // stays visible: with 4 in a list of six, only entry 5 drops out.
    Filters f = list.GetFilters();
    f.lastIndex = lastShown;
    list.SetFilters(f);
}

// A continuous column whose conversion into a satin area gives what the test says.
class FakeColumn : public GroupsObject {
public:
    // While false, ConvertObject returns null for every target, as a column that cannot be
    // converted.
    bool converts = false;
    ObjectTypes ObjectName() const override { return ObjectTypes::ContinuousSatin; }
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned) const override
    {
        if (!converts || target != unsigned(ObjectTypes::SatinArea))
            return nullptr;
        const PointI p[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        const int32_t corners[] = {1, 1, 1, 1};
        return std::make_unique<SSatinArea>(p, corners, 4);
    }
    std::unique_ptr<MyObject> Clone() const override
    {
        // The flag must be carried over, or a clone of a converting column would refuse to
        // convert. The groups are not copied.
        auto c = std::make_unique<FakeColumn>();
        c->converts = converts;
        return c;
    }
};

// An object holding the given stitches, with one point group of the given points.
std::unique_ptr<GroupsObject> StitchedObject(const std::vector<PointI>& stitches, const std::vector<PointI>& points)
{
    // Stitches and group points are given separately, so a test can choose the area the stitches
    // cover independently of the geometry that gets moved.
    GroupSpec g;
    g.name = "outline";
    g.points = points;
    auto object = std::make_unique<GroupsObject>(std::vector<GroupSpec>{g});
    auto buffer = object->GetStitchBuffer();
    for (const PointI& p : stitches)
        buffer->Add(QorSoftware::Qh4::CEmbStitch(p, QorSoftware::Qh4::EmbStitchType::Stitch, true, true));
    return object;
}

std::vector<PointI> GroupPoints(const MyObject& object)
{
    // The reference cast throws for another kind of object and at(0) throws without a group, so a
    // wrong result fails the test instead of reading bad memory. The points come back as a copy.
    return dynamic_cast<const GroupsObject&>(object).groups.at(0).points;
}

} // namespace

// Selected takes entries 1 and 3 although 3 is of another kind than the template,
// SelectedOfSameKind keeps only 1, and AllOfSameKind ignores the selection and takes 1, 2 and 4.
// Entry 5 is selected and of the right kind, yet the filter keeps it out each time. The cast mode
// 3 must change nothing.
TEST(VodListPropertyEdits, EditModesChooseTheVisibleEntries)
{
    struct Case {
        EditMode mode;
        const char* replaced;
    };
    // "CNNRNN": entries 1 and 3 selected, entry 5 filtered out.
    const Case cases[] = {
        {EditMode::Selected, ".x.x.."},
        {EditMode::SelectedOfSameKind, ".x...."},
        {EditMode::AllOfSameKind, ".xx.x."},
        {EditMode(3), "......"},
    };
    const SNormalStitch templ(PointI{0, 0}, PointI{10, 0}, 30);
    for (const Case& c : cases) {
        // Edits replace objects in place, so each mode starts from a new list.
        CVodList list = MakeList("CNNRNN");
        SelectAt(list, {1, 3, 5});
        HideFrom(list, 4);
        NotifyLog log;
        log.Install(list);
        CheckpointCount checkpoints;
        checkpoints.Install(list);
        const auto before = ObjectsOf(list);
        const bool changed = AdjustObjectToProperty(list, templ, c.mode);
        EXPECT_EQ(Replaced(before, list), c.replaced) << int(c.mode);
        EXPECT_EQ(changed, std::string(c.replaced) != "......");
        // Counted per call, not per entry: AllOfSameKind replaces three objects but expects one
        // checkpoint and a single ObjectsChanged.
        EXPECT_EQ(checkpoints.count, changed ? 1 : 0);
        EXPECT_EQ(log.changes, changed ? std::vector<uint32_t>{ObjectsChanged} : std::vector<uint32_t>{});
        for (size_t i = 0; i < list.items.size(); ++i) {
            if (c.replaced[i] == 'x') {
                EXPECT_TRUE(list.items[i].object->IsDirty());
            }
        }
    }
}

TEST(VodListPropertyEdits, ColourEditsDirtyTheColourBlocksOfEveryChangedEntry)
{
    CVodList list = MakeList("CRRCRCR");
    list.SetAllVisible(true);
    SelectAt(list, {1, 4});
    // Clearing the flag first means that whatever is dirty afterwards was marked by the edit.
    for (const VodListObj& e : list.items)
        e.object->SetDirty(false);
    const auto before = ObjectsOf(list);
    ASSERT_TRUE(AdjustSelectedColours(list, Thread(200), EditMode::Selected));
    EXPECT_EQ(Replaced(before, list), ".x..x..");
    std::string dirty;
    for (const VodListObj& e : list.items)
        dirty += e.object->IsDirty() ? 'd' : '.';
    // A block runs from one colour change up to the next. Changed entry 1 lies in block 0 to 2 and
    // entry 4 in block 3 to 4, so both are dirty in full, while 5 and 6 contain no changed entry
    // and stay as they were.
    EXPECT_EQ(dirty, "ddddd..");

    // All colour changes take the thread.
    CVodList colours = MakeList("CRCR");
    colours.SetAllVisible(true);
    ASSERT_TRUE(AdjustSelectedColours(colours, Thread(200), EditMode::AllOfSameKind));
    for (size_t i : {0u, 2u})
        EXPECT_EQ(dynamic_cast<const SColourStitch&>(*colours.items[i].object).GetEmbThread().colours.at(0).rgb & 0xFFu, 200u);
}

TEST(VodListPropertyEdits, TemplatesOfTheWrongKindChangeNothing)
{
    CVodList list = MakeList("CFRF");
    SelectAt(list, {1, 2, 3});
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    const SRunningStitch running;
    const auto before = ObjectsOf(list);
    EXPECT_FALSE(AdjustAreasToProperty(list, running, 18, EditMode::Selected));
    EXPECT_FALSE(AdjustSatinLikeObjectsToProperty(list, running, 13, EditMode::Selected));
    EXPECT_FALSE(ConvertContinuousSatinToSatinArea(list, EditMode::Selected, running));
    // Being an SArea is not enough for the satin conversion: the fill part here is no satin area,
    // so this template is refused like the running stitch.
    const SArea fillArea(std::make_unique<SFillStitch>(), true, std::make_unique<SRunningStitch>(), true);
    EXPECT_FALSE(ConvertContinuousSatinToSatinArea(list, EditMode::Selected, fillArea));
    EXPECT_EQ(Replaced(before, list), "....");
    // The template has to be refused before a checkpoint is made, or an undo step would remain
    // that undoes nothing.
    EXPECT_EQ(checkpoints.count, 0);
}

TEST(VodListPropertyEdits, AreasFollowTheTemplatesKinds)
{
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    list.push_back(new SColourStitch(PointI{0, 0}, Thread(1)));
    list.push_back(SquareAreaWithHoles(0, 100, 1, true).release());
    list.push_back(SquareAreaWithHoles(200, 100, 0, true).release());
    list.push_back(RunAt(0, 0, 10, 0).release());
    list.SetAllVisible(true);
    SelectAt(list, {1, 3});
    const PointI p[] = {{0, 0}, {10, 0}, {10, 10}};
    const int32_t k[] = {1, 1, 1};
    const SArea templ(std::make_unique<SMotifFill>(p, k, 3), true, std::make_unique<STripleStitch>(), true);
    ASSERT_TRUE(AdjustAreasToProperty(list, templ, 18, EditMode::AllOfSameKind));
    for (size_t i : {1u, 2u}) {
        const auto& area = dynamic_cast<const SArea&>(*list.items[i].object);
        EXPECT_EQ(area.FillPart()->ObjectName(), ObjectTypes::MotifFill);
        EXPECT_EQ(area.LinePart()->ObjectName(), ObjectTypes::TripleStitch);
    }
    // With Selected a line gets an unchanged copy.
    list.SetCheckpointer(NoCheckpointer);
    // Kept only to compare addresses; it must not be dereferenced after the edit, which may free
    // the object.
    const MyObject* line = list.items[3].object.get();
    ASSERT_TRUE(AdjustAreasToProperty(list, templ, 19, EditMode::Selected));
    EXPECT_NE(list.items[3].object.get(), line);
    EXPECT_EQ(list.items[3].object->ObjectName(), ObjectTypes::RunningStitch);
}

TEST(VodListPropertyEdits, SatinLikeObjectsTakeTheTemplatesInnerKind)
{
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    list.push_back(new SColourStitch(PointI{0, 0}, Thread(1)));
    list.push_back(new SContinuousSatinLike(std::make_unique<SContinuousSatin>()));
    list.push_back(new SContinuousSatinLike(std::make_unique<SFeatheredSatin>()));
    list.push_back(new SContinuousSatinLike(std::make_unique<SContinuousSatin>()));
    list.SetAllVisible(true);
    const SContinuousSatinLike templ(std::make_unique<SFeatheredSatin>());
    const auto before = ObjectsOf(list);
    ASSERT_TRUE(AdjustSatinLikeObjectsToProperty(list, templ, 29, EditMode::AllOfSameKind));
    // Entry 2 already has the feathered kind inside and keeps its object. The loop below still
    // covers it, since all three must end up with the same inner kind.
    EXPECT_EQ(Replaced(before, list), ".x.x");
    for (size_t i : {1u, 2u, 3u})
        EXPECT_EQ(ObjectType(*list.items[i].object, EObjectType::SubType), ObjectTypes::FeatheredSatin) << i;
}

// A column that does not convert leaves no undo step and reports no change.
TEST(VodListPropertyEdits, ColumnsBecomeSatinAreasOnlyWhenTheyConvert)
{
    const SArea satinArea(std::make_unique<SSatinArea>(), true, std::make_unique<SRunningStitch>(), true);
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    list.push_back(new SColourStitch(PointI{0, 0}, Thread(1)));
    list.push_back(new FakeColumn());
    list.push_back(new FakeColumn());
    list.SetAllVisible(true);
    NotifyLog log;
    log.Install(list);
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    const auto before = ObjectsOf(list);
    EXPECT_FALSE(ConvertContinuousSatinToSatinArea(list, EditMode::AllOfSameKind, satinArea));
    EXPECT_EQ(Replaced(before, list), "...");
    EXPECT_EQ(checkpoints.count, 0);
    EXPECT_TRUE(log.changes.empty());

    auto converting = std::make_unique<FakeColumn>();
    converting->converts = true;
    list.items[2].object = std::move(converting);
    // A new snapshot is needed because the test itself has just swapped entry 2; against the old
    // one that swap would show as an edit.
    const auto mixed = ObjectsOf(list);
    EXPECT_TRUE(ConvertContinuousSatinToSatinArea(list, EditMode::AllOfSameKind, satinArea));
    // Entry 1 still refuses, and that must not stop entry 2 from being converted.
    EXPECT_EQ(Replaced(mixed, list), "..x");
    EXPECT_EQ(checkpoints.count, 1);
    EXPECT_EQ(log.changes, std::vector<uint32_t>{ObjectsChanged});
    // ConvertObject hands out a bare SSatinArea, but the entry ends up with an SArea that has it
    // as its fill part.
    const auto& area = dynamic_cast<const SArea&>(*list.items[2].object);
    EXPECT_EQ(area.FillPart()->ObjectName(), ObjectTypes::SatinArea);
}

TEST(VodListModifyBlock, DesignRectangleAndResults)
{
    int made = 0;
    const DesignMaker emptyDesign = [&made](const CVodList&) {
        ++made;
        return std::make_unique<QorSoftware::Qh4::CEmbSubDesign>();
    };
    CVodList empty = MakeList("");
    auto block = MakeModifyBlock(empty, emptyDesign);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(block->GetDesignRect(), (QorSoftware::CommonTypes::RectI{-5, -5, 5, 5}));
    EXPECT_FALSE(block->HasSelection());
    // With neither scale nor angle Apply returns 0. A scale of 1 and an angle of 0 count as given,
    // so the next call returns 1 on this empty list, and 2 further down where an entry is
    // selected.
    EXPECT_EQ(block->Apply({}, {}), 0);
    empty.SetCheckpointer(NoCheckpointer);
    EXPECT_EQ(block->Apply(std::make_pair(1.0f, 1.0f), 0.0f), 1);

    // Without a list, Init settles on the unit rectangle and never calls the maker, so made stays
    // at 1, and Apply returns 0 even for a real scale and turn.
    CModifyBlock detached(nullptr, emptyDesign);
    detached.Init();
    EXPECT_EQ(detached.GetDesignRect(), (QorSoftware::CommonTypes::RectI{0, 0, 1, 1}));
    EXPECT_EQ(detached.Apply(std::make_pair(2.0f, 2.0f), 90.0f), 0);
    EXPECT_EQ(made, 1);

    // A selection without stitches falls back to the made design.
    CVodList list = MakeList("CR");
    list.items[1].flags |= SelectedBit;
    auto unstitched = MakeModifyBlock(list, {});
    EXPECT_TRUE(unstitched->HasSelection());
    EXPECT_EQ(unstitched->GetDesignRect(), (QorSoftware::CommonTypes::RectI{-5, -5, 5, 5}));
    list.SetCheckpointer(NoCheckpointer);
    EXPECT_EQ(unstitched->Apply(std::make_pair(1.0f, 1.0f), 0.0f), 2);
}

// Expected points from ModifyBlockExpected.py (single precision, numpy).
TEST(VodListModifyBlock, TurnsAndScalesTheSelectionAboutItsCentre)
{
    // Scaling comes before turning, both about the centre (50, 25). For 90 degrees (0, 0) has the
    // offset (-50, -25), which turns into (25, -50) and gives (75, -25). In the second case the
    // offset is first scaled to (-100, -12.5), and turning it by 30 degrees gives about (-30.4,
    // -35.8), rounded to (-30, -36).
    struct Case {
        float sx, sy, degrees;
        std::vector<PointI> moved;
    };
    const std::vector<PointI> points = {{0, 0}, {100, 50}, {50, 25}, {10, 40}};
    const Case cases[] = {
        {1, 1, 90, {{75, -25}, {25, 75}, {50, 25}, {35, -15}}},
        {2, 0.5f, 30, {{-30, -36}, {130, 86}, {50, 25}, {-23, -9}}},
    };
    for (const Case& c : cases) {
        CVodList list;
        list.push_back(StitchedObject({{0, 0}, {100, 50}, {40, 10}}, points).release());
        // This stitch lies far outside but is not selected, so it must not widen the rectangle,
        // and the object's points must not move.
        list.push_back(StitchedObject({{-500, -500}}, points).release());
        list.items[0].flags |= SelectedBit;
        auto block = MakeModifyBlock(list, {});
        ASSERT_EQ(block->GetDesignRect(), (QorSoftware::CommonTypes::RectI{0, 0, 100, 50}));
        block->SetOriginForRotate(PointI{1000, 1000}); // recorded, not used
        list.SetCheckpointer(NoCheckpointer);
        EXPECT_EQ(block->Apply(std::make_pair(c.sx, c.sy), c.degrees), 2);
        EXPECT_EQ(GroupPoints(*list.items[0].object), c.moved) << c.degrees;
        EXPECT_EQ(GroupPoints(*list.items[1].object), points);
    }
}
