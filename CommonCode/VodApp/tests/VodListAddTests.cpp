/*
 * Checks what the functions that add objects to a vod list do to entry order, group names,
 * selection, hidden colours, notices and checkpoints. A test builds a list from kind letters or
 * pushed objects, calls an add function and reads the list back by index or as strings such as
 * "CRNRR" and "..s..". The counters have to be installed before the call, since they record just
 * what happens afterwards. A list that is changed a second time gets
 * SetCheckpointer(NoCheckpointer) first. The later tests build areas from a square outline and
 * fill and line templates, and the last one sends such an area through save and load.
 */
#include "VodApp/VodListAdd.h"

#include "VodApp/tests/VodTestObjects.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace QorSoftware::VodApp;
using namespace VodTest;

namespace {

// Makes one entry per letter, with no flags and no group name. Object indexes count up from
// firstIndex, so "RR" gives 50 and 51. The release() hands the new object over to the shared
// pointer, which owns it from then on.
VodItems EntriesOf(const std::string& kinds, int32_t firstIndex = 50)
{
    VodItems entries;
    for (size_t i = 0; i < kinds.size(); ++i)
        entries.push_back({0, std::shared_ptr<MyObject>(ObjectOfKind(kinds[i], firstIndex + int32_t(i)).release()), {}});
    return entries;
}

// Returns the low byte of the first colour, which the tests use as a label to recognise a colour
// change after entries have moved. An entry of another kind makes the reference cast throw, and a
// thread without colours makes at() throw, so a wrong index ends the test and gives no false
// value.
uint8_t RedOfColour(const VodListObj& entry)
{
    return dynamic_cast<const SColourStitch&>(*entry.object).GetEmbThread().colours.at(0).rgb & 0xFFu;
}

// A square with sides of 200 and its centre at (100, 100); the expected applique tile point
// further down is worked out from that centre.
const std::vector<PointI> kSquare = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
// One kind per outline point. The calls pass a bare pointer with a separate count, so this must
// hold at least as many values as the largest count used with it, which is 4.
const std::vector<int32_t> kCorners = {1, 1, 1, 1};

} // namespace

TEST(VodListAdd, GroupNamesByGroupingAndPosition)
{
    struct Case {
        const char* what;
        std::vector<std::string> groups; // of the five-entry list "CRRRR"
        // Index in the list before the add: the first new entry ends up here, and 5 means the end
        // of the five entries.
        size_t at;
        size_t added;
        AddCanGrouping grouping;
        // The table also uses -1: the added entries must have no name, as for 0, and the group
        // they were put into must have fallen apart.
        int expected; // 0 none, 1 the name "g", 2 a new name
    };
    using G = AddCanGrouping;
    // Entries 2 and 3 form the group, so position 3 lies between its members, position 2 is just
    // in front of it and position 5 is away from it.
    const std::vector<std::string> g23 = {"", "", "g", "g", ""};
    // The cases with one and with two added objects belong together: a new name on a single entry
    // would make a group of one, which is cleared again, so a new name is expected to last only
    // from two objects on.
    const Case cases[] = {
        {"between two members, join", g23, 3, 1, G::JoinSurrounding, 1},
        {"between two members, join or new", g23, 3, 2, G::JoinSurroundingOrNew, 1},
        {"beside the group, join", g23, 2, 2, G::JoinSurrounding, 0},
        {"at the end, join", g23, 5, 2, G::JoinSurrounding, 0},
        {"at the end, join or new", g23, 5, 2, G::JoinSurroundingOrNew, 2},
        {"at the end, join or new, one object", g23, 5, 1, G::JoinSurroundingOrNew, 0}, // Regroup clears it
        {"new group of one", g23, 1, 1, G::NewGroup, 0},
        {"new group of two", g23, 1, 2, G::NewGroup, 2},
        {"no group between members", g23, 3, 2, G::NoGroup, -1},
        {"an unknown value joins", g23, 3, 2, AddCanGrouping(17), 1},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("CRRRR");
        for (size_t i = 0; i < c.groups.size(); ++i)
            list.items[i].groupName = c.groups[i];
        const VodItems added = EntriesOf(std::string(c.added, 'R'));
        // The new entries are runs and need no colour change of their own, so the list grows by
        // exactly c.added and the new entries are found at c.at, c.at + 1 and so on.
        AddCanObjectsAtIterator(list, list.items.begin() + std::ptrdiff_t(c.at), added, c.grouping, false);
        // Stops the test here if the size is wrong, because the loop below indexes up to c.at +
        // c.added - 1.
        ASSERT_EQ(list.items.size(), 5 + c.added) << c.what;
        // Collects the names of the added entries; a size of 1 afterwards proves that they share
        // one name, whichever it is.
        std::set<std::string> names;
        for (size_t k = 0; k < c.added; ++k) {
            EXPECT_EQ(list.items[c.at + k].object, added[k].object) << c.what;
            EXPECT_EQ(list.items[c.at + k].flags, SelectedBit) << c.what;
            names.insert(list.items[c.at + k].groupName);
        }
        ASSERT_EQ(names.size(), 1u) << c.what;
        const std::string name = *names.begin();
        if (c.expected == 1)
            EXPECT_EQ(name, "g") << c.what;
        else if (c.expected == 2)
            EXPECT_TRUE(name.size() == 32 && name != "g") << c.what << " " << name;
        else
            EXPECT_EQ(name, "") << c.what;
        if (c.expected == -1) { // the split group loses its lone members
            // With two nameless entries at 3 and 4, one member is left at 2 and the other at 5.
            // Neither has a neighbour of the same name, so the names of all seven entries must be
            // empty.
            EXPECT_EQ(GroupNamesOf(list), (std::vector<std::string>(7, "")));
        }
    }
}

TEST(VodListAdd, IntoAnEmptyListAndAtTheFirstEntry)
{
    CVodList empty = MakeList("");
    NotifyLog log;
    log.Install(empty);
    CheckpointCount checkpoints;
    checkpoints.Install(empty);
    // There is no surrounding group to join in an empty list, so the two entries get a new name in
    // common.
    AddCanObjectsWithObjects(empty, EntriesOf("RR"), AddCanGrouping::JoinSurroundingOrNew, false);
    EXPECT_EQ(SelectionMask(empty), "ss");
    EXPECT_EQ(empty.items[0].groupName.size(), 32u);
    EXPECT_EQ(empty.items[0].groupName, empty.items[1].groupName);
    EXPECT_EQ(checkpoints.count, 1);
    // The 0xF notice has to be the last one and has to come once. Other notices may precede it,
    // which is why the next line counts this value and not the length of the log.
    EXPECT_EQ(log.changes.back(), 0xFu);
    EXPECT_EQ(std::count(log.changes.begin(), log.changes.end(), 0xFu), 1);

    // Only a colour change goes in front of the first entry.
    CVodList list = MakeList("CR");
    AddCanObjectAtIterator(list, list.items.begin(), std::shared_ptr<MyObject>(ObjectOfKind('N', 7)), AddCanGrouping::NoGroup, false);
    // The N was asked for in front of entry 0 but landed behind it, so the list still opens with a
    // colour change.
    EXPECT_EQ(KindsOf(list), "CNR");
    // The list is about to change a second time, so it gets a checkpointer again; the one from
    // before the first add is not relied on.
    list.SetCheckpointer(NoCheckpointer);
    AddCanObjectAtIterator(list, list.items.begin(), std::shared_ptr<MyObject>(ObjectOfKind('C', 7)), AddCanGrouping::NoGroup, false);
    EXPECT_EQ(KindsOf(list), "CCNR");
    // Only the colour change just added is selected. The N selected by the previous add has lost
    // its flag, so an add replaces the selection and does not extend it.
    EXPECT_EQ(SelectionMask(list), "s...");

    // Nothing to add: the selection is cleared, nothing else happens.
    CVodList other = MakeList("CR");
    // Selected beforehand, so that the clearing done by the empty add can be seen. One
    // invalidation and no change notice are expected for it.
    other.items[1].flags = SelectedBit;
    NotifyLog quiet;
    quiet.Install(other);
    AddCanObjectsWithObjects(other, VodItems{}, AddCanGrouping::NewGroup, true);
    EXPECT_EQ(SelectionMask(other), "..");
    EXPECT_EQ(quiet.invalidations, 1);
    EXPECT_TRUE(quiet.changes.empty());
}

TEST(VodListAdd, DefaultInsertionPointFollowsTheSelection)
{
    CVodList list = MakeList("CRRR");
    // With entry 1 selected, the add without an iterator puts the N at 2, right behind it. The N
    // is then the selection, so the two F objects of the second add go to 3 and 4.
    list.items[1].flags = SelectedBit;
    AddCanObjectWithObject(list, std::shared_ptr<MyObject>(ObjectOfKind('N', 9)), AddCanGrouping::JoinSurrounding, false);
    EXPECT_EQ(KindsOf(list), "CRNRR");
    EXPECT_EQ(SelectionMask(list), "..s..");

    ShapeListObjects::CShapeList shapes;
    shapes.push_back(std::make_shared<MyObjectWrapper>(std::shared_ptr<MyObject>(ObjectOfKind('F', 3)), 0, "x"));
    shapes.push_back(std::make_shared<MyObjectWrapper>(std::shared_ptr<MyObject>(ObjectOfKind('F', 4)), 0, "x"));
    list.SetCheckpointer(NoCheckpointer);
    AddCanObjectsWithObjects(list, shapes, AddCanGrouping::KeepNames, false);
    EXPECT_EQ(KindsOf(list), "CRNFFRR");
    // The name "x" comes from the wrappers in the shape list. No other entry of the list uses it,
    // so KeepNames leaves it as it is; the next test covers a name already in use.
    EXPECT_EQ(list.items[3].groupName, "x");
    EXPECT_EQ(SelectionMask(list), "...ss..");
}

TEST(VodListAdd, KeepNamesOfAGroupElsewhereGetsANewName)
{
    CVodList list = MakeList("CRRRR");
    list.items[1].groupName = list.items[2].groupName = "g";
    VodItems added = EntriesOf("RR");
    // The added pair carries the name of a group that stands at entries 1 and 2. Added at the end,
    // it would make a second, separate run of "g", so it must get a fresh name, shared by both,
    // while the old group keeps its own.
    added[0].groupName = added[1].groupName = "g";
    AddCanObjectsAtIterator(list, list.items.end(), added, AddCanGrouping::KeepNames, false);
    EXPECT_EQ(list.items[1].groupName, "g");
    EXPECT_NE(list.items[5].groupName, "g");
    EXPECT_FALSE(list.items[5].groupName.empty());
    EXPECT_EQ(list.items[5].groupName, list.items[6].groupName);
}

TEST(VodListAdd, ReplacingThePrecedingColourKeepsTheHiddenColours)
{
    // Colours 0 (entry 0), 1 (entry 2) and 2 (entry 4); colours 1 and 2 are hidden.
    CVodList list = MakeList("CRCRCR");
    // GetFilters is changed through a local copy here, so nothing takes effect until SetFilters.
    // The range is widened to entry 5 first, which leaves the hidden colours as the only reason
    // for an entry to be hidden.
    Filters f = list.GetFilters();
    f.lastIndex = 5;
    // These numbers count colour changes, not entries: colour 2 is the one at entry 4. They are
    // given out of order, so the code under test meets an unsorted list.
    f.hiddenColours = {2, 1};
    list.SetFilters(f);
    // A colour change after colour 1: colour 1 goes, the new one takes its place.
    AddCanObjectAtIterator(list, list.items.begin() + 3, std::shared_ptr<MyObject>(ObjectOfKind('C', 9)),
                           AddCanGrouping::JoinSurrounding, true);
    // The new colour change is put at 3, right behind the one at 2, and that one is then removed.
    // One in and one out leaves six entries, with the new colour change at index 2.
    EXPECT_EQ(KindsOf(list), "CRCRCR");
    EXPECT_EQ(RedOfColour(list.items[4]), 4); // the old colour 2, moved onto the next start
    // The replaced colour 1 drops out of the hidden ones because its successor has to be visible.
    // Colour 2 keeps its number, since the count of colour changes in front of it is the same as
    // before.
    EXPECT_EQ(list.GetFilters().hiddenColours, std::vector<uint32_t>{2});
    EXPECT_TRUE(list.items[2].flags & SelectedBit);
    EXPECT_FALSE(list.items[2].flags & HiddenBit);
    // Entry 5 is sewn with colour 2, which is still hidden, so the entry's own flag has to stay
    // set after the add.
    EXPECT_TRUE(list.items[5].flags & HiddenBit);

    // Without replacing, both stay and the hidden one is counted one later.
    CVodList keep = MakeList("CRCR");
    Filters g = keep.GetFilters();
    g.lastIndex = 3;
    g.hiddenColours = {1};
    keep.SetFilters(g);
    AddCanObjectAtIterator(keep, keep.items.begin() + 1, std::shared_ptr<MyObject>(ObjectOfKind('C', 9)),
                           AddCanGrouping::NoGroup, false);
    // The new colour change becomes colour 1 at index 1 and pushes the hidden one from entry 2 to
    // entry 3. It is now colour 2, and the filter must follow it or the wrong colour would be
    // hidden.
    EXPECT_EQ(KindsOf(keep), "CCRCR");
    EXPECT_EQ(keep.GetFilters().hiddenColours, std::vector<uint32_t>{2});
}

TEST(VodListAdd, LineGroupsAddedToAClone)
{
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    list.push_back(SquareAreaWithHoles(0, 100, 0, true).release());
    NotifyLog log;
    log.Install(list);
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    // Keeps the original alive so it can be compared afterwards. The add has to work on a clone,
    // because anything else that shares the old object, such as a copy of the list, must not see
    // the new hole.
    const std::shared_ptr<MyObject> before = list.items[0].object;
    const PointI hole[] = {{10, 10}, {20, 10}, {20, 20}};
    const int32_t kinds[] = {1, 1, 1};
    EXPECT_TRUE(AddLineGroupForObject(list, list.items.begin(), hole, kinds, 3, EGroupForAddLine::Hole));
    EXPECT_NE(list.items[0].object, before);
    EXPECT_EQ(checkpoints.count, 1);
    EXPECT_EQ(log.changes, std::vector<uint32_t>{ObjectsChanged});
    EXPECT_EQ(log.invalidations, 1);
    // The path names the last of the three points just added. It has to exist on the clone and be
    // absent from the original, which shows that the original was not touched.
    EXPECT_TRUE(list.items[0].object->GetPoint("hole.0.2", {}));
    EXPECT_FALSE(before->GetPoint("hole.0.2", {}));

    // A refusal changes nothing and takes no checkpoint.
    CVodList stops = MakeList("S");
    CheckpointCount none;
    none.Install(stops);
    EXPECT_FALSE(AddLineGroupForObject(stops, stops.items.begin(), hole, kinds, 3, EGroupForAddLine::Emboss));
    // The end iterator points at no object, and the function has to answer false for it just as
    // for an object that cannot take the group.
    EXPECT_FALSE(AddLineGroupForObject(stops, stops.items.end(), hole, kinds, 3, EGroupForAddLine::Emboss));
    EXPECT_EQ(none.count, 0);
    // Written out with try and catch because the message is compared too. The same object merely
    // returns false for a valid group, so this also shows that a bad enum value is reported and
    // not swallowed by that refusal.
    try {
        AddLineGroupForObject(stops, stops.items.begin(), hole, kinds, 3, EGroupForAddLine(3));
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bad EGroupForAddLine enum value.");
    }
}

TEST(VodListAdd, AreasFromOutlinesTakeTheTemplatesKinds)
{
    const SArea areaTemplate;
    SSatinArea satin; // its direction lines cannot be made for three collinear points
    SMotifFill motif;
    SEchoFill echo;
    SRunningStitch running;
    SDoubleStitch dbl;
    SSatinLine satinLine;
    struct Case {
        // A null fill or line means that the area is made without that part; hasFill and hasLine
        // are compared with these pointers below.
        const MyObject* fill;
        const MyObject* line;
        std::set<AddAreaOverrides> overrides;
        ObjectTypes made;
        ObjectTypes fillPart;
        bool close;
    };
    using O = AddAreaOverrides;
    // The table fixes three rules. OpenLine wins when ClosedLine is given as well. An area without
    // a fill still holds a FillStitch part, with hasFill off. With neither a fill nor a line the
    // result is an applique drawing and no area.
    const Case cases[] = {
        {&motif, &running, {O::None}, ObjectTypes::Area, ObjectTypes::MotifFill, true},
        {&echo, &dbl, {O::OpenLine}, ObjectTypes::Area, ObjectTypes::EchoFill, false},
        {nullptr, &satinLine, {}, ObjectTypes::Area, ObjectTypes::FillStitch, false},
        {nullptr, &running, {O::ClosedLine, O::OpenLine}, ObjectTypes::Area, ObjectTypes::FillStitch, false},
        {nullptr, &running, {O::ClosedLine}, ObjectTypes::Area, ObjectTypes::FillStitch, true},
        {nullptr, nullptr, {}, ObjectTypes::AppliqueDrawing, ObjectTypes::NoObject, false},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("CR");
        CheckpointCount checkpoints;
        checkpoints.Install(list);
        ASSERT_TRUE(AddAreaObject(list, kSquare.data(), kCorners.data(), 4, c.fill, c.line, areaTemplate,
                                  AddCanGrouping::NoGroup, c.overrides));
        ASSERT_EQ(list.items.size(), 3u);
        EXPECT_EQ(checkpoints.count, 1);
        const MyObject& made = *list.items[2].object;
        EXPECT_EQ(made.ObjectName(), c.made);
        // The applique drawing is not an SArea, so the reference cast below would throw for it.
        if (c.made != ObjectTypes::Area)
            continue;
        const auto& area = dynamic_cast<const SArea&>(made);
        EXPECT_EQ(area.FillPart()->ObjectName(), c.fillPart);
        EXPECT_EQ(area.hasFill, c.fill != nullptr);
        EXPECT_EQ(area.hasLine, c.line != nullptr);
        EXPECT_EQ(area.closeStitchingLines, c.close);
    }

    // A satin area whose direction lines fail becomes pattern 32.
    const std::vector<PointI> flat = {{0, 0}, {100, 0}, {200, 0}};
    CVodList list = MakeList("C");
    // The fill template is itself an area here, and its fill part is what counts. It is built from
    // the square, where satin works, while the new outline has three points on one line.
    SArea satinTemplate(std::make_unique<SSatinArea>(kSquare.data(), kCorners.data(), 4), true,
                        std::make_unique<SRunningStitch>(), false);
    ASSERT_TRUE(AddAreaObject(list, flat.data(), kCorners.data(), 3, &satinTemplate, nullptr, areaTemplate,
                              AddCanGrouping::NoGroup, {}));
    const auto& fallback = dynamic_cast<const SArea&>(*list.items[1].object);
    ASSERT_EQ(fallback.FillPart()->ObjectName(), ObjectTypes::FillStitch);
    EXPECT_EQ(dynamic_cast<const SFillStitch&>(*fallback.FillPart()).pattern, 32u);
    (void)satin;
}

TEST(VodListAdd, AreaOverridesAndRefusedKinds)
{
    SArea areaTemplate;
    // Both settings are moved away from what the overrides produce, so that a change made by an
    // override can be told from a value copied from the template.
    areaTemplate.appliqueMethod = SArea::CutHole;
    areaTemplate.hasColourForLine = true;
    SRunningStitch running;
    CVodList list = MakeList("C");
    ASSERT_TRUE(AddAreaObject(list, kSquare.data(), kCorners.data(), 4, nullptr, &running, areaTemplate,
                              AddCanGrouping::NoGroup, {AddAreaOverrides::NoColourForLineWithoutFill}));
    const auto& noFill = dynamic_cast<const SArea&>(*list.items[1].object);
    EXPECT_FALSE(noFill.hasColourForLine);
    EXPECT_EQ(noFill.appliqueMethod, SArea::CutHole);

    list.SetCheckpointer(NoCheckpointer);
    ASSERT_TRUE(AddAreaObject(list, kSquare.data(), kCorners.data(), 4, nullptr, &running, areaTemplate,
                              AddCanGrouping::NoGroup, {AddAreaOverrides::ResetApplique, AddAreaOverrides::PlaceAppliqueTile}));
    const auto& reset = dynamic_cast<const SArea&>(*list.items[2].object);
    EXPECT_EQ(reset.appliqueMethod, SArea::None);
    EXPECT_EQ(reset.Applique().appliqueType, ShapeListObjects::AppliqueType::QuickApplique);
    const auto tile = reset.GetPoint("appliqueTilePoint.0", {});
    // The path may lead to nothing or to an empty list, and front() below needs at least one
    // point.
    ASSERT_TRUE(tile && !tile->empty());
    EXPECT_EQ(tile->front().point, (PointI{0, 0})); // the centre (100, 100) less 10 mm each way

    // Kinds the tables do not hold throw before the list changes.
    SColourStitch colour(PointI{0, 0}, Thread(1));
    // Taken right before the two refused calls. A colour change is neither a fill nor a line, and
    // the size must be the same after both exceptions.
    const size_t before = list.items.size();
    EXPECT_THROW(AddAreaObject(list, kSquare.data(), kCorners.data(), 4, &colour, nullptr, areaTemplate,
                               AddCanGrouping::NoGroup, {}),
                 std::runtime_error);
    EXPECT_THROW(AddAreaObject(list, kSquare.data(), kCorners.data(), 4, nullptr, &colour, areaTemplate,
                               AddCanGrouping::NoGroup, {}),
                 std::runtime_error);
    EXPECT_EQ(list.items.size(), before);

    // Short outlines make no fault.
    for (uint32_t n : {0u, 1u, 2u}) {
        list.SetCheckpointer(NoCheckpointer);
        // The result is left unchecked: for 0, 1 and 2 points the test only asks that the call
        // comes back. The checkpointer is set in each round because a round may change the list.
        AddAreaObject(list, kSquare.data(), kCorners.data(), n, nullptr, &running, areaTemplate, AddCanGrouping::NoGroup, {});
    }
}

// The area built in a list read from a VOD file comes back from the saved file as made.
TEST(VodListAdd, AreaSurvivesAVodSaveAndLoad)
{
    // Writes the shapes to memory and returns the bytes, so both round trips run without a file on
    // disk.
    const auto save = [](const ShapeListObjects::CShapeList& shapes) {
        QorSoftware::Archivers::MemoryStreamRW out;
        Save(shapes, out, ShapeListObjects::HoopInfo{}, ShapeListObjects::TextFieldMap{}, nullptr, {}, {},
             ShapeListObjects::SchemaWriteVersion::Current);
        return out.GetBytes();
    };
    ShapeListObjects::CShapeList start;
    start.push_back(ObjectOfKind('C', 0));
    start.push_back(ObjectOfKind('R', 1));
    // The first round trip gives the list objects that were read from a file, not freshly made
    // ones, before the area is added to them.
    const std::unique_ptr<ShapeListObjects::CShapeList> read = ShapeListObjects::Load(save(start));
    ASSERT_TRUE(read);
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    for (const auto& w : read->entries())
        list.push_back(VodListObj{0, w->object, w->group});

    SMotifFill motif;
    STripleStitch triple;
    ASSERT_TRUE(AddAreaObject(list, kSquare.data(), kCorners.data(), 4, &motif, &triple, SArea(), AddCanGrouping::NoGroup,
                              {AddAreaOverrides::OpenLine, AddAreaOverrides::NoColourForLine}));
    const std::unique_ptr<ShapeListObjects::CShapeList> back = ShapeListObjects::Load(save(*AsTmpShapeList(list)));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    // The area is the third entry, behind the colour change and the run. The pointer form of the
    // cast gives null for another kind, so the check below can report it without an exception.
    const auto* area = dynamic_cast<const SArea*>(std::next(back->entries().begin(), 2)->get()->object.get());
    ASSERT_TRUE(area);
    EXPECT_EQ(area->FillPart()->ObjectName(), ObjectTypes::MotifFill);
    EXPECT_EQ(area->LinePart()->ObjectName(), ObjectTypes::TripleStitch);
    EXPECT_TRUE(area->hasFill && area->hasLine);
    EXPECT_FALSE(area->closeStitchingLines);
    EXPECT_FALSE(area->hasColourForLine);
}
