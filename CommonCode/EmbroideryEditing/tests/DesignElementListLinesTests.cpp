/*
 * Checks what a design list does to single ribbon, yarn, pearl and bead lines: hit tests,
 * selection, handle edits, lengths, deletion, merging and undo copies. Small builders make
 * elements with horizontal lines at chosen heights, so the point to click follows from a line's y.
 * Most tests select lines directly in an element, call the list, then read flags, points or list
 * order back. Elements can share their records with clones, so several tests compare addresses or
 * states to tell whether a call made a new record or left the old one in place.
 */
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/tests/support/NamedElements.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "Qh4/Emb/RecreationParams/PearlStitches.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::SizeI;
using QorTest::Named;

namespace {

using List = CDesignElementList;

// Straight lines from (0, y) to (300, y) in design coordinates.
std::shared_ptr<CYarnPearlElementBase> YarnPearl(bool yarn, std::vector<int> ys, uint16_t width = 40)
{
    // Both kinds are held through their common base, so the same helpers can select and read lines
    // of either. The default width of 40 gives a body tolerance of 20 at zoom 1.
    std::shared_ptr<CYarnPearlElementBase> e;
    if (yarn)
        e = std::make_shared<CYarnElement>();
    else
        e = std::make_shared<CPearlElement>();
    // The order of ys becomes the line index. Each line has two corner points, so its handles are
    // 0 at x = 0 and 1 at x = 300.
    for (int y : ys)
        e->AddLine(CYarnPearlProperties{200, 40, 10, width}, {{0, y}, {300, y}}, {1, 1});
    return e;
}

// Lines are 30 wide and numbered in the order of ys, again with handles 0 and 1 at the two ends.
std::shared_ptr<CRibbonElement> Ribbon(std::vector<int> ys)
{
    std::shared_ptr<CRibbonElement> e = CRibbonElement::CreateElement();
    for (int y : ys)
        e->AddRibbonLine(200, 100, 50, 30, {{0, y}, {300, y}}, {1, 1});
    return e;
}

// Same layout as the other builders, so a click at (150, y) meets the middle of a bead line and no
// handle at zoom 1.
std::shared_ptr<CBeads> Beads(std::vector<int> ys)
{
    std::shared_ptr<CBeads> e = CBeads::CreateElement();
    for (int y : ys)
        e->AddBeadsLine(QorTest::TestBeadSettings(), {{0, y}, {300, y}}, {1, 1});
    return e;
}

std::vector<bool> YarnFlags(const CYarnPearlElementBase& e)
{
    std::vector<bool> flags;
    for (const auto& line : e.GetLines())
        flags.push_back(line.selected);
    return flags;
}

// Ribbon lines store their selection as a number, and any value but 0 is read as selected.
std::vector<bool> RibbonFlags(const CRibbonElement& e)
{
    std::vector<bool> flags;
    for (const auto& line : e.Ribbons().ribbons)
        flags.push_back(line.lineFlag != 0);
    return flags;
}

// Flags come in the order of enumeration, which the tests take to be the order in which the lines
// were added.
std::vector<bool> BeadFlags(CBeads& e)
{
    std::vector<bool> flags;
    e.EnumerateBeadLines([&](const CBeads::LinePtr& l) { flags.push_back(l->IsSelected()); });
    return flags;
}

// The second part of the returned pair points to the editable lines. The index is not checked, so
// the line must exist.
void SelectYarnLine(CYarnPearlElementBase& e, size_t line)
{
    (*e.MutatedStateWithEditableObjects().second)[line].selected = true;
}

// Goes through the mutating accessor, which may give the element a new record. Record addresses
// must therefore be read after this call, not before it.
void SelectRibbonLine(CRibbonElement& e, size_t line) { e.MutateRibbonData()->ribbons[line].lineFlag = 1; }

// Lines have no index access here, so a counter runs along with the enumeration. A number outside
// the range selects nothing.
void SelectBeadLine(CBeads& e, int line)
{
    int i = 0;
    e.EnumerateBeadLines([&](const CBeads::LinePtr& l) {
        if (i++ == line)
            l->SetSelected(true);
    });
}

// Members of groups are counted one by one. The comma expression counts the leaf and returns true,
// which keeps the walk going.
size_t LeafCount(const List& list)
{
    size_t n = 0;
    list.EnumerateLeafNodes([&n](std::shared_ptr<IBaseElement>) { return ++n, true; });
    return n;
}

// The callback returns false on a match, which ends the walk early and keeps a later leaf from
// resetting found. It compares addresses and never dereferences e.
bool Contains(const List& list, const IBaseElement* e)
{
    bool found = false;
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) { return !(found = leaf.get() == e); });
    return found;
}

// The tuple has one slot for each kind: 0 beads, 1 ribbon, 2 yarn, 3 pearl. A miss leaves the four
// empty.
bool NoHit(const EmbellishmentLineHit& hit)
{
    return !std::get<0>(hit) && !std::get<1>(hit) && !std::get<2>(hit) && !std::get<3>(hit);
}

} // namespace

// ---- hit testing and single-line selection --------------------------------------------

TEST(DesignListLineHitTest, NothingUnderThePointOrAnUnusableZoomLeavesTheIndicesAlone)
{
    List empty;
    // Values that no hit here could give, so a write to either index would show.
    int line = 7, point = 8;
    EXPECT_TRUE(NoHit(empty.EmbellishmentLineHitTest(false, {0, 0}, line, point, 1.0f)));
    EXPECT_EQ(line, 7);
    EXPECT_EQ(point, 8);

    List list;
    list.Add(YarnPearl(true, {0}));
    list.Add(Ribbon({100}));
    list.Add(Beads({200}));
    // Tolerances are divided by the zoom, so zero, negative and non-finite values give no usable
    // distance. The points lie exactly on lines, which makes the zoom the sole reason for a miss.
    for (const float zoom : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()}) {
        EXPECT_TRUE(NoHit(list.EmbellishmentLineHitTest(false, {150, 0}, line, point, zoom))) << zoom;
        EXPECT_FALSE(list.SelectBeads({150, 200}, false, zoom)) << zoom;
        EXPECT_FALSE(list.SelectRibbons({150, 100}, false, zoom)) << zoom;
    }
    // Here the zoom is fine and the point is simply 4800 away from the nearest line.
    EXPECT_TRUE(NoHit(list.EmbellishmentLineHitTest(false, {150, 5000}, line, point, 1.0f)));
    EXPECT_EQ(line, 7);
    EXPECT_EQ(point, 8);
}

TEST(DesignListLineHitTest, EachKindIsReportedInItsOwnPlaceWithLineAndHandle)
{
    List list;
    // The elements lie about 1000 apart, far beyond any tolerance at zoom 1, so a point can meet
    // one of them at most.
    auto yarn = YarnPearl(true, {0});
    auto pearl = YarnPearl(false, {1000});
    auto ribbon = Ribbon({2000});
    auto beads = Beads({3000, 3200});
    for (auto e : std::vector<std::shared_ptr<IBaseElement>>{yarn, pearl, ribbon, beads})
        list.Add(e);
    SelectYarnLine(*pearl, 0);

    struct Case {
        PointI point;
        size_t kind;
        int line, handle;
        bool selected;
    };
    const Case cases[] = {
        {{150, 0}, 2, 0, -1, false},    {{300, 0}, 2, 0, 1, false},    {{0, 1000}, 3, 0, 0, true},
        {{150, 2000}, 1, 0, -1, false}, {{300, 2000}, 1, 0, 1, false}, {{0, 3200}, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        // Starts at -5 so that a reported -1 must have been written by the call.
        int line = -5, handle = -5;
        const auto hit = list.EmbellishmentLineHitTest(false, c.point, line, handle, 1.0f);
        EXPECT_EQ(line, c.line) << c.point.x << "," << c.point.y;
        EXPECT_EQ(handle, c.handle) << c.point.x << "," << c.point.y;
        EXPECT_EQ(bool(std::get<0>(hit)), c.kind == 0);
        EXPECT_EQ(bool(std::get<1>(hit)), c.kind == 1);
        EXPECT_EQ(bool(std::get<2>(hit)), c.kind == 2);
        EXPECT_EQ(bool(std::get<3>(hit)), c.kind == 3);
        // Yarn and pearl slots pair the element with the selected flag of the line. Ribbon and
        // bead slots pair the line with its element instead.
        if (std::get<2>(hit)) {
            EXPECT_EQ(std::get<2>(hit)->second, c.selected);
        }
        if (std::get<3>(hit)) {
            EXPECT_EQ(std::get<3>(hit)->first, pearl);
            EXPECT_EQ(std::get<3>(hit)->second, c.selected);
        }
        if (std::get<0>(hit)) {
            EXPECT_EQ(std::get<0>(hit)->second, beads);
            EXPECT_FALSE(std::get<0>(hit)->first->IsSelected());
        }
    }
    // The ribbon proxy selects through a new parameter object.
    int line = -1, handle = -1;
    auto hit = list.EmbellishmentLineHitTest(false, {150, 2000}, line, handle, 1.0f);
    const auto keepsOld = ribbon->Clone(false); // shares the record, so its address stays taken
    const auto* before = &ribbon->Ribbons();
    auto& proxy = std::get<1>(hit)->first;
    EXPECT_FALSE(proxy.isSelected());
    proxy.select(true);
    EXPECT_TRUE(proxy.isSelected());
    // Writing through the proxy replaces the element's record, so pointers into the old record no
    // longer show the element's data.
    EXPECT_NE(&ribbon->Ribbons(), before);
    // Only selected lines count when asked.
    EXPECT_TRUE(NoHit(list.EmbellishmentLineHitTest(true, {150, 0}, line, handle, 1.0f)));
    EXPECT_TRUE(std::get<1>(list.EmbellishmentLineHitTest(true, {150, 2000}, line, handle, 1.0f)));
}

TEST(DesignListLineHitTest, TolerancesShrinkWithTheZoom)
{
    // Handles are picked within 10 / zoom (corner points by the larger of the axis
    // distances); a yarn line's body within half its width / zoom, a ribbon's within its
    // band of half its width, at least 2 / zoom.
    struct Case {
        bool yarn;
        PointI point;
        float zoom;
        // The ribbon is 30 wide, so a point 40 beside it misses at zoom 1. At zoom 0.01 handles
        // are picked within 1000. Both ends are then 150 away by the larger axis distance, and
        // handle 1 is the one reported.
        bool hit;
        int handle;
    };
    const Case cases[] = {
        {true, {150, 19}, 1.0f, true, -1},  {true, {150, 21}, 1.0f, false, 0},  {true, {150, 9}, 2.0f, true, -1},
        {true, {150, 11}, 2.0f, false, 0},  {true, {309, 0}, 1.0f, true, 1},    {true, {309, 0}, 2.0f, true, -1},
        {true, {309, 9}, 1.0f, true, 1},    {true, {311, 0}, 1.0f, true, -1},   {false, {309, 0}, 1.0f, true, 1},
        {false, {150, 0}, 2.0f, true, -1},  {false, {150, 40}, 1.0f, false, 0}, {false, {150, 40}, 0.01f, true, 1},
    };
    for (const Case& c : cases) {
        List list;
        if (c.yarn)
            list.Add(YarnPearl(true, {0}, 40));
        else
            list.Add(Ribbon({0}));
        int line = -7, handle = -7;
        const auto hit = list.EmbellishmentLineHitTest(false, c.point, line, handle, c.zoom);
        const bool found = c.yarn ? bool(std::get<2>(hit)) : bool(std::get<1>(hit));
        EXPECT_EQ(found, c.hit) << c.yarn << " " << c.point.x << "," << c.point.y << " zoom " << c.zoom;
        // The expected handle has a meaning only for a hit. For a miss the table just holds 0 as a
        // filler.
        if (found && c.hit) {
            EXPECT_EQ(handle, c.handle) << c.yarn << " " << c.point.x << "," << c.point.y << " zoom " << c.zoom;
        }
    }
}

TEST(DesignListLineHitTest, AHandleOfASelectedLineWinsOverLinesAboveIt)
{
    List list;
    auto ribbon = Ribbon({0});
    auto yarn = YarnPearl(true, {0});
    // Added first, the ribbon lies beneath the yarn that covers the same points.
    list.Add(ribbon);
    list.Add(yarn);
    int line = -1, handle = -1;
    // Nothing selected: the later element wins.
    EXPECT_TRUE(std::get<2>(list.EmbellishmentLineHitTest(false, {300, 0}, line, handle, 1.0f)));
    // The handle of the selected ribbon line beneath wins.
    SelectRibbonLine(*ribbon, 0);
    auto hit = list.EmbellishmentLineHitTest(false, {300, 0}, line, handle, 1.0f);
    ASSERT_TRUE(std::get<1>(hit));
    EXPECT_EQ(std::get<1>(hit)->second, ribbon);
    EXPECT_EQ(handle, 1);
    // The body of a selected line does not.
    EXPECT_TRUE(std::get<2>(list.EmbellishmentLineHitTest(false, {150, 0}, line, handle, 1.0f)));
    // Two bead elements on top of each other: the later one.
    List beads;
    auto first = Beads({0});
    auto second = Beads({0});
    beads.Add(first);
    beads.Add(second);
    hit = beads.EmbellishmentLineHitTest(false, {150, 0}, line, handle, 1.0f);
    ASSERT_TRUE(std::get<0>(hit));
    EXPECT_EQ(std::get<0>(hit)->second, second);
}

TEST(DesignListLineHitTest, AYarnElementWithoutAKindPartCountsAsYarn)
{
    List list;
    // Built from the base class itself, so it is neither a yarn nor a pearl element. The list
    // still reports it in the yarn slot and in HasYarns.
    auto bare = std::make_shared<CYarnPearlElementBase>();
    bare->AddLine(CYarnPearlProperties{1, 2, 3, 40}, {{0, 0}, {300, 0}}, {1, 1});
    list.Add(std::shared_ptr<IBaseElement>(bare));
    int line = -1, handle = -1;
    const auto hit = list.EmbellishmentLineHitTest(false, {150, 0}, line, handle, 1.0f);
    ASSERT_TRUE(std::get<2>(hit));
    EXPECT_EQ(std::get<2>(hit)->first, bare);
    EXPECT_TRUE(list.HasYarns());
    EXPECT_FALSE(list.HasPearls());
}

TEST(DesignListLineSelection, ClearingOtherKindsKeepsOneKindAndCopiesOnlyWhatChanges)
{
    List list;
    auto beads = Beads({0});
    auto ribbon = Ribbon({100});
    auto yarn = YarnPearl(true, {200});
    // Never selected, so clearing selections has nothing to change in it.
    auto quiet = Ribbon({300});
    list.Add(beads);
    list.Add(ribbon);
    list.Add(yarn);
    list.Add(quiet);
    SelectBeadLine(*beads, 0);
    SelectRibbonLine(*ribbon, 0);
    SelectYarnLine(*yarn, 0);

    list.UnselectedAllEmbellishmentLinesExcept(EEmbellishmentTypes::Ribbon);
    EXPECT_EQ(BeadFlags(*beads), std::vector<bool>{false});
    EXPECT_EQ(YarnFlags(*yarn), std::vector<bool>{false});
    EXPECT_EQ(RibbonFlags(*ribbon), std::vector<bool>{true});

    // Addresses are taken after the first call, which has already cleared the yarn. The second
    // call then finds nothing to clear in quiet or yarn and must keep both records, while the
    // ribbon loses its flag.
    const auto* quietRecord = &quiet->Ribbons();
    const auto yarnState = yarn->GetState();
    list.UnselectedAllEmbellishmentLinesExcept(EEmbellishmentTypes::Beads);
    EXPECT_EQ(RibbonFlags(*ribbon), std::vector<bool>{false});
    EXPECT_EQ(&quiet->Ribbons(), quietRecord);
    EXPECT_EQ(yarn->GetState(), yarnState);
}

TEST(DesignListLineSelection, OneLineAloneOrToggled)
{
    List list;
    auto beads = Beads({0, 50});
    auto ribbon = Ribbon({100, 150});
    auto yarn = YarnPearl(true, {200, 250, 260});
    list.Add(beads);
    list.Add(ribbon);
    list.Add(yarn);
    SelectBeadLine(*beads, 1);
    SelectRibbonLine(*ribbon, 0);
    SelectYarnLine(*yarn, 0);

    // With false the line is selected alone, and the flags of beads and ribbon go as well, not
    // just those of the yarn.
    list.SelectLineInEmbellishment(yarn.get(), 2, false);
    EXPECT_EQ(BeadFlags(*beads), (std::vector<bool>{false, false}));
    EXPECT_EQ(RibbonFlags(*ribbon), (std::vector<bool>{false, false}));
    EXPECT_EQ(YarnFlags(*yarn), (std::vector<bool>{false, false, true}));

    list.SelectLineInEmbellishment(ribbon.get(), 1, true);
    list.SelectLineInEmbellishment(yarn.get(), 2, true);
    EXPECT_EQ(RibbonFlags(*ribbon), (std::vector<bool>{false, true}));
    EXPECT_EQ(YarnFlags(*yarn), (std::vector<bool>{false, false, false}));

    // A ribbon element always takes a new parameter object; a line that is none changes
    // no flag.
    const auto keepsOld = ribbon->Clone(false); // shares the record, so its address stays taken
    const auto* before = &ribbon->Ribbons();
    // 3 is the first index past the yarn's three lines and also lies outside the two lines of the
    // others. INT_MAX guards against arithmetic on the index.
    for (const int bad : {-1, 3, INT_MAX}) {
        list.SelectLineInEmbellishment(ribbon.get(), bad, true);
        list.SelectLineInEmbellishment(beads.get(), bad, true);
        list.SelectLineInEmbellishment(yarn.get(), bad, true);
    }
    EXPECT_NE(&ribbon->Ribbons(), before);
    EXPECT_EQ(RibbonFlags(*ribbon), (std::vector<bool>{false, true}));
    EXPECT_EQ(BeadFlags(*beads), (std::vector<bool>{false, false}));
    EXPECT_EQ(YarnFlags(*yarn), (std::vector<bool>{false, false, false}));
}

// ---- bead lines ---------------------------------------------------------------------------

TEST(DesignListBeadLines, ClickSelectionAloneAddedOrToggled)
{
    List list;
    auto a = Beads({0});
    auto b = Beads({200});
    list.Add(a);
    list.Add(b);
    // Gives the click beside the lines a selection to clear.
    SelectBeadLine(*a, 0);
    // Beside every line: all deselected.
    EXPECT_FALSE(list.SelectBeads({150, 5000}, false, 1.0f));
    EXPECT_EQ(list.BeadsSelected(true, true), 0);
    // An unselected line alone.
    SelectBeadLine(*a, 0);
    // Without multiple the clicked line becomes the whole selection, so a loses the flag that was
    // just set again.
    EXPECT_TRUE(list.SelectBeads({150, 200}, false, 1.0f));
    EXPECT_EQ(BeadFlags(*a), std::vector<bool>{false});
    EXPECT_EQ(BeadFlags(*b), std::vector<bool>{true});
    // Added with multiple, then the line itself toggled off.
    EXPECT_TRUE(list.SelectBeads({150, 0}, true, 1.0f));
    // The second argument asks for lines, and one in each element is now selected.
    EXPECT_EQ(list.BeadsSelected(false, true), 2);
    EXPECT_TRUE(list.SelectBeads({150, 0}, true, 1.0f));
    EXPECT_EQ(BeadFlags(*a), std::vector<bool>{false});
    // An already selected line alone under the point: the walk ends, all deselected.
    EXPECT_FALSE(list.SelectBeads({150, 200}, false, 1.0f));
    EXPECT_EQ(list.BeadsSelected(true, true), 0);
}

TEST(DesignListBeadLines, ElementsLeftWithoutEntriesLeaveTheListAndTheirGroups)
{
    List list;
    list.Add(Named("A"));
    auto a = Beads({0});
    auto b = Beads({100});
    // The shared ID puts both bead elements in one group, so the list has three entries: A, the
    // group and B.
    a->SetGroupID("g");
    b->SetGroupID("g");
    list.Add(a);
    list.Add(b);
    list.Add(Named("B"));
    ASSERT_EQ(list.DesignCount(), 3u);
    SelectBeadLine(*a, 0);
    SelectBeadLine(*b, 0);
    // Both elements lose their only line. They leave the group, and the emptied group leaves the
    // list.
    list.DeleteSelectedBeadsLines();
    EXPECT_EQ(QorTest::TopLevelShape(list), "A B");
    EXPECT_FALSE(list.HasBeads());

    // Deleting a handle of a two-handle line: the line goes, and with it the element,
    // also from inside a group.
    auto c = Beads({0});
    auto d = Named("C", "h");
    c->SetGroupID("h");
    list.Add(d);
    list.Add(c);
    // One handle is too few for a bead line, so the line goes and takes the element along. The
    // group is left with C alone and dissolves, which puts C at the top level.
    list.DeleteBeadsLineHandle(c, 0, 1);
    EXPECT_FALSE(Contains(list, c.get()));
    EXPECT_EQ(QorTest::TopLevelShape(list), "A B C");
    // A null element is accepted and ignored.
    list.DeleteBeadsLineHandle(nullptr, 0, 0);
}

TEST(DesignListBeadLines, BadIndicesChangeNothing)
{
    List list;
    auto a = Beads({0});
    list.Add(a);
    const auto before = a->Records().elements;
    // The element has one line with handles 0 and 1, so 2 is out of range both as a line and as a
    // handle. Each call pairs one bad index with a valid one to test the two checks apart.
    for (const int bad : {-1, 2, INT_MAX}) {
        list.DeleteBeadsLineHandle(a, bad, 0);
        list.DeleteBeadsLineHandle(a, 0, bad);
        list.OffsetBeadsLineHandle(a, bad, 0, SizeI{10, 10}, true);
        list.OffsetBeadsLineHandle(a, 0, bad, SizeI{10, 10}, true);
    }
    ASSERT_EQ(a->Records().elements.size(), before.size());
    // Points are compared by value with a copy taken earlier, so a shifted handle would show even
    // if the number of lines stayed the same.
    EXPECT_EQ(a->Records().elements[0].points, before[0].points);
    EXPECT_TRUE(Contains(list, a.get()));
}

TEST(DesignListBeadLines, ExportNeedsABeadElementNotOutsideTheHoop)
{
    List list;
    list.Add(Named("A"));
    EXPECT_FALSE(list.CanExportBeads());
    // No hoop test has run on this element, and in this starting state it does not count as
    // exportable.
    auto out = Beads({0});
    list.Add(out);
    EXPECT_FALSE(list.CanExportBeads());
    auto in = Beads({100});
    // Outside the attachment area is not the same as outside the hoop, so this element may be
    // exported. One such element is enough, although the other still cannot be.
    in->SetInHoop(IBaseElement::OutsideAttachmentArea);
    list.Add(in);
    EXPECT_TRUE(list.CanExportBeads());
}

// ---- ribbon lines -------------------------------------------------------------------------

TEST(DesignListRibbonLines, PropertiesGoToEverySelectedLine)
{
    List list;
    auto a = Ribbon({0, 100});
    auto b = Ribbon({200});
    auto c = Ribbon({300});
    list.Add(a);
    list.Add(b);
    list.Add(c);
    SelectRibbonLine(*a, 0);
    SelectRibbonLine(*a, 1);
    SelectRibbonLine(*b, 0);
    const auto* untouched = &c->Ribbons();
    // The parameters are red, green, blue and width, so the lines should end up with r = 1, b = 3
    // and width 44.
    list.UpdateSelectedRibbonsProperties(Qh4::RecreationParams::RibbonParameters{1, 2, 3, 44});
    // The pointers are taken after the update, because a change can move an element's lines to a
    // new record.
    for (const auto* line : {&a->Ribbons().ribbons[0], &a->Ribbons().ribbons[1], &b->Ribbons().ribbons[0]}) {
        EXPECT_EQ(line->Width, 44);
        EXPECT_EQ(line->Colour.r, 1);
        EXPECT_EQ(line->Colour.b, 3);
    }
    EXPECT_EQ(c->Ribbons().ribbons[0].Width, 30);
    // The element without a selected line keeps its width and also its very record; the update
    // does not copy it needlessly.
    EXPECT_EQ(&c->Ribbons(), untouched);
}

TEST(DesignListRibbonLines, SelectionCountsAndTheFirstSelectedCopy)
{
    List list;
    auto a = Ribbon({0});
    auto b = Ribbon({200, 300});
    list.Add(a);
    list.Add(b);
    EXPECT_FALSE(list.AnyRibbonsSelected());
    uint64_t index = 99;
    // Receives a copy of the element, which keeps the unique ID of the one found.
    CRibbonElement copy;
    EXPECT_FALSE(list.GetFirstSelectedRibbonsElement(copy, index));
    list.SetAllRibbonsSelected(true);
    EXPECT_EQ(list.CountOfRibbonLinesSelected(), 3);
    const auto* record = &b->Ribbons();
    // The lines are selected already, so this call has nothing to change and must not make a new
    // record.
    list.SetAllRibbonsSelected(true);
    EXPECT_EQ(&b->Ribbons(), record);
    // A click beside the lines without multiple clears the selection, just as for beads.
    list.SelectRibbons({150, 5000}, false, 1.0f);
    EXPECT_EQ(list.CountOfRibbonLinesSelected(), 0);
    EXPECT_TRUE(list.SelectRibbons({150, 300}, false, 1.0f));
    ASSERT_TRUE(list.GetFirstSelectedRibbonsElement(copy, index));
    EXPECT_EQ(copy.UniqueID(), b->UniqueID());
    EXPECT_EQ(index, 1u);
    // With multiple the line itself toggles.
    EXPECT_TRUE(list.SelectRibbons({150, 300}, true, 1.0f));
    EXPECT_FALSE(list.AnyRibbonsSelected());
}

TEST(DesignListRibbonLines, HandlesMoveInsertAndDelete)
{
    List list;
    auto a = Ribbon({0});
    list.Add(a);
    // Shifts the element as a whole. Its stored points stay in design coordinates, while points
    // given to the list are placed where the ribbon is shown, so its middle is now at x = 1150.
    a->Offset(1000, 0, false);
    // The first handle moves but keeps its corner flag.
    list.OffsetRibbonsLineHandle(a, 0, 0, SizeI{0, 50}, false);
    EXPECT_FLOAT_EQ(a->Ribbons().ribbons[0].points[0].first.y, 50.0f);
    EXPECT_EQ(a->Ribbons().ribbons[0].points[0].second, 1);
    // A valid line and a bad handle: nothing moves, a new equal record.
    for (const int bad : {-1, 2, INT_MAX}) {
        // The ribbon line has handles 0 and 1, so 2 is the first bad one. The points are compared
        // by value, since the offset call replaces the record even when no handle moves.
        const auto before = a->Ribbons().ribbons[0].points;
        const auto keepsOld = a->Clone(false); // shares the record, so its address stays taken
        const auto* record = &a->Ribbons();
        list.OffsetRibbonsLineHandle(a, 0, bad, SizeI{7, 7}, true);
        EXPECT_EQ(a->Ribbons().ribbons[0].points, before);
        EXPECT_NE(&a->Ribbons(), record);
        list.OffsetRibbonsLineHandle(a, bad, 0, SizeI{7, 7}, true);
        list.DeleteRibbonsLineHandle(a, bad, 0);
        list.DeleteRibbonsLineHandle(a, 0, bad);
        EXPECT_EQ(a->Ribbons().ribbons[0].points, before);
    }
    // Each element with a selected line gets one handle in its first selected line.
    auto b = Ribbon({500, 600});
    list.Add(b);
    SelectRibbonLine(*a, 0);
    SelectRibbonLine(*b, 0);
    SelectRibbonLine(*b, 1);
    // The click lies over the shifted a but far beyond the end of b at x = 300, and b still gets a
    // handle. In b both lines are selected, yet only the first of them grows from 2 to 3 points.
    list.InsertRibbonsLineHandle(PointI{1150, 10}, true);
    EXPECT_EQ(a->Ribbons().ribbons[0].points.size(), 3u);
    EXPECT_EQ(b->Ribbons().ribbons[0].points.size(), 3u);
    EXPECT_EQ(b->Ribbons().ribbons[1].points.size(), 2u);
    // Deleting a handle of the last two-handle line removes the element, also in a group.
    auto c = Ribbon({0});
    c->SetGroupID("g");
    list.Add(Named("G", "g"));
    list.Add(c);
    // Dropping one of two handles removes the line and with it the element. G is then alone in its
    // group, so entry 2, after a and b, must be G itself and not a group.
    list.DeleteRibbonsLineHandle(c, 0, 0);
    EXPECT_FALSE(Contains(list, c.get()));
    EXPECT_TRUE(list.GetAt(2) && !AsContainer(list.GetAt(2)));
}

TEST(DesignListRibbonLines, DeletingSelectedLinesRemovesEmptiedElementsAfterTheWalk)
{
    List list;
    auto a = Ribbon({0});
    auto b = Ribbon({100});
    auto keep = Ribbon({200, 300});
    a->SetGroupID("g");
    b->SetGroupID("g");
    list.Add(a);
    list.Add(b);
    list.Add(keep);
    // Selects the lines of the three elements. The flag of the second line of keep is then
    // cleared, so that this element has a line that survives.
    list.SetAllRibbonsSelected(true);
    SelectRibbonLine(*keep, 0);
    (*keep->MutateRibbonData()).ribbons[1].lineFlag = 0;
    list.DeleteSelectedRibbonLines();
    // The elements a and b have both lost their only line, so their group disappears and keep is
    // the single entry left.
    EXPECT_EQ(list.DesignCount(), 1u);
    EXPECT_EQ(list.GetAt(0), keep);
    EXPECT_EQ(keep->Ribbons().ribbons.size(), 1u);
    // No line selected: a new equal record.
    const auto* record = &keep->Ribbons();
    list.DeleteSelectedRibbonLines();
    EXPECT_NE(&keep->Ribbons(), record);
    EXPECT_EQ(keep->Ribbons().ribbons.size(), 1u);
}

TEST(DesignListRibbonLines, HitTestsFollowEveryChangeOfLinesAndPlacement)
{
    List list;
    auto a = Ribbon({0});
    list.Add(a);
    // Looks only at the ribbon slot and passes throwaway indices, since these checks ask where the
    // line is, not which handle was met.
    const auto hits = [&list](PointI p) {
        int line = -1, handle = -1;
        return bool(std::get<1>(list.EmbellishmentLineHitTest(false, p, line, handle, 1.0f)));
    };
    EXPECT_TRUE(hits({150, 0}));
    list.SetAllRibbonsSelected(true);
    // Moves the points of the selected line, whereas Offset further down moves the whole element.
    // A hit test must follow both, so geometry remembered from an earlier test may not be used
    // again.
    list.OffsetSelectedRibbonsLine(SizeI{0, 500});
    EXPECT_FALSE(hits({150, 0}));
    EXPECT_TRUE(hits({150, 500}));
    a->Offset(0, 500, false);
    EXPECT_FALSE(hits({150, 500}));
    EXPECT_TRUE(hits({150, 1000}));
    // A copy keeps hitting where its own lines are.
    CRibbonElement copy;
    uint64_t index = 0;
    ASSERT_TRUE(list.GetFirstSelectedRibbonsElement(copy, index));
    // Moves the line in the list from 1000 to 1500. The copy was taken before and must still
    // answer at 1000 and not at 1500.
    list.OffsetSelectedRibbonsLine(SizeI{0, 500});
    int line = -1, handle = -1;
    EXPECT_TRUE(copy.RibbonsLineHitTest({150, 1000}, line, handle, 1.0f));
    EXPECT_FALSE(copy.RibbonsLineHitTest({150, 1500}, line, handle, 1.0f));
    EXPECT_TRUE(hits({150, 1500}));
}

TEST(DesignListRibbonLines, OnlyTopLevelRibbonsStay)
{
    List list;
    auto top = Ribbon({0});
    auto grouped = Ribbon({100});
    grouped->SetGroupID("g");
    list.Add(Named("A"));
    list.Add(grouped);
    list.Add(Named("B", "g"));
    list.Add(top);
    // The ribbon inside the group goes too, because the group is the entry that is judged, and a
    // group is not a ribbon.
    list.DeleteAllElementsExceptRibbons();
    ASSERT_EQ(list.DesignCount(), 1u);
    EXPECT_EQ(list.GetAt(0), top);
}

TEST(DesignListRibbonLines, LinesWithManyOrFewHandles)
{
    List list;
    auto e = CRibbonElement::CreateElement();
    std::vector<PointI> many;
    // Lays the handles out in 100 rows of 1000 points each, with the rows 10 apart, so y runs from
    // 0 to 990.
    for (int i = 0; i < 100000; ++i)
        many.push_back({i % 1000, (i / 1000) * 10});
    e->AddRibbonLine(1, 2, 3, 30, many, std::vector<int>(many.size(), 0));
    // The other extreme: a line of a single point, which has no segment at all.
    e->AddRibbonLine(1, 2, 3, 30, {{5000, 5000}}, {1});
    std::shared_ptr<CRibbonElement> shared(std::move(e));
    list.Add(shared);
    int line = -1, handle = -1;
    // The result is not looked at. The call just has to get through a very long line and a
    // one-point line.
    list.EmbellishmentLineHitTest(false, {5000, 5000}, line, handle, 1.0f);
    list.OffsetRibbonsLineHandle(shared, 0, 99999, SizeI{1, 1}, true);
    // The call asked for a corner, but the last handle keeps its flag of 0, just as a first handle
    // keeps its own.
    EXPECT_EQ(shared->Ribbons().ribbons[0].points.back().second, 0);
    // The one-point line loses its last handle and goes. The long line remains, so the element
    // stays in the list.
    list.DeleteRibbonsLineHandle(shared, 1, 0);
    EXPECT_EQ(shared->Ribbons().ribbons.size(), 1u);
    EXPECT_TRUE(Contains(list, shared.get()));
}

// ---- yarn and pearl lines -----------------------------------------------------------------

TEST(DesignListYarnPearlLines, CombineKindFollowsTheCounts)
{
    // Two plain designs can be combined even with a ribbon beside them, but one plain design and
    // two ribbons cannot. Without plain designs, two elements of a single kind are needed: one
    // yarn and one pearl do not make a pair.
    struct Case {
        int plain, ribbons, yarns, pearls;
        List::CombineKind expected;
    };
    const Case cases[] = {
        {2, 1, 0, 0, List::CombineDesigns}, {1, 2, 0, 0, List::CannotCombine}, {0, 2, 1, 0, List::CannotCombine},
        {0, 2, 0, 0, List::CombineRibbons}, {0, 0, 2, 0, List::CombineYarns},  {0, 0, 0, 2, List::CombinePearls},
        {0, 0, 1, 1, List::CannotCombine},  {0, 0, 0, 0, List::CannotCombine},
    };
    for (const Case& c : cases) {
        List list;
        for (int i = 0; i < c.plain; ++i)
            list.Add(Named("P"));
        for (int i = 0; i < c.ribbons; ++i)
            list.Add(Ribbon({0}));
        for (int i = 0; i < c.yarns; ++i)
            list.Add(YarnPearl(true, {0}));
        for (int i = 0; i < c.pearls; ++i)
            list.Add(YarnPearl(false, {0}));
        // Nothing is selected in these lists, so with false the whole list is considered.
        EXPECT_EQ(list.CanCombine(false), c.expected) << c.plain << c.ribbons << c.yarns << c.pearls;
        EXPECT_EQ(list.HasEmbellishment(), c.ribbons + c.yarns + c.pearls > 0);
    }
}

TEST(DesignListYarnPearlLines, LengthPerStitchByKindAndPearlSize)
{
    struct Case {
        bool yarn;
        uint16_t width;
        // Length added by each step between two stitches. Yarn uses 30 for both widths; pearls use
        // 45 at width 20 and 60 at width 40.
        int tenthsPerStitch;
    };
    const Case cases[] = {{true, 40, 30}, {true, 20, 30}, {false, 20, 45}, {false, 40, 60}};
    for (const Case& c : cases) {
        List list;
        auto e = YarnPearl(c.yarn, {0}, c.width);
        list.Add(e);
        // No line is selected yet, so there is nothing to measure.
        EXPECT_EQ(c.yarn ? list.CalculateLengthOfYarnLines(List::SelectedLines)
                         : list.CalculateLengthOfPearlLines(List::SelectedLines),
                  0);
        SelectYarnLine(*e, 0);
        const auto& line = e->GetLines()[0];
        const size_t n = c.yarn ? Qh4::RecreationParams::YarnStitches(line).size()
                                : Qh4::RecreationParams::PearlStitches(
                                      line, Qh4::RecreationParams::EPearlStitchesErrorCalculation::StopAtFirstError)
                                      .stitches.size();
        // With fewer than two stitches the expected length would be 0, and the comparison would
        // prove nothing.
        ASSERT_GE(n, 2u);
        const int32_t got = c.yarn ? list.CalculateLengthOfYarnLines(List::SelectedLines)
                                   : list.CalculateLengthOfPearlLines(List::SelectedLines);
        // The steps between stitches are counted, not the stitches: 11 yarn stitches would give 10
        // * 30 = 300.
        EXPECT_EQ(got, int32_t(n - 1) * c.tenthsPerStitch) << c.yarn << " " << c.width;
        // The line is still selected, yet the other value of the enum measures 0.
        EXPECT_EQ(c.yarn ? list.CalculateLengthOfYarnLines(List::ECalculateLength(1))
                         : list.CalculateLengthOfPearlLines(List::ECalculateLength(1)),
                  0);
        // The other kind measures nothing here.
        EXPECT_EQ(c.yarn ? list.CalculateLengthOfPearlLines(List::SelectedLines)
                         : list.CalculateLengthOfYarnLines(List::SelectedLines),
                  0);
    }
}

TEST(DesignListYarnPearlLines, FirstSelectedPropertyAndItsUpdate)
{
    List list;
    auto a = YarnPearl(false, {0}, 20);
    auto b = YarnPearl(false, {500}, 40);
    list.Add(a);
    list.Add(b);
    EXPECT_FALSE(list.GetFirstSelectedPearlLineProperty());
    SelectYarnLine(*a, 0);
    // Taken with one line selected and again with two. Width and colour come from the first
    // selected line, while the length is the sum over the selected ones.
    const auto one = list.GetFirstSelectedPearlLineProperty();
    SelectYarnLine(*b, 0);
    const auto both = list.GetFirstSelectedPearlLineProperty();
    ASSERT_TRUE(one && both);
    EXPECT_EQ(both->width, 20);
    EXPECT_EQ(both->red, 200);
    // The line is 300 long, and the bound leaves room for the stitches not filling it exactly.
    EXPECT_GT(one->length, 250);
    (*a->MutatedStateWithEditableObjects().second)[0].selected = false;
    const auto second = list.GetFirstSelectedPearlLineProperty();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width, 40);
    EXPECT_EQ(both->length, one->length + second->length);
    SelectYarnLine(*a, 0);
    // Two pearl lines are selected, but the yarn query must not report them.
    EXPECT_FALSE(list.GetFirstSelectedYarnLineProperty());

    list.UpdateSelectedPearlLinesToProperty(List::YarnOrPearlProperty{40, 1, 2, 3, 12345});
    EXPECT_EQ(a->GetLines()[0].size, 40);
    EXPECT_EQ(b->GetLines()[0].blue, 3);
    EXPECT_EQ(list.GetCountOfSelectedPearlLines(), 2u);
}

TEST(DesignListYarnPearlLines, HandlesInsertedOnlyIntoTheOneSelectedLine)
{
    List list;
    auto a = YarnPearl(true, {0, 100});
    list.Add(a);
    EXPECT_FALSE(list.InsertYarnLineHandle({150, 0}, true));
    SelectYarnLine(*a, 0);
    SelectYarnLine(*a, 1);
    // Two selected lines leave it open which one is meant, so the list refuses, as it does with
    // none selected.
    EXPECT_FALSE(list.InsertYarnLineHandle({150, 0}, true));
    list.SetAllYarnsSelected(false);
    SelectYarnLine(*a, 1);
    // The point is 10 beside the line at y = 100. The new handle goes between the two ends at x =
    // 150 and becomes a corner because true was passed.
    EXPECT_TRUE(list.InsertYarnLineHandle({150, 110}, true));
    ASSERT_EQ(a->GetLines()[1].points.size(), 3u);
    EXPECT_FLOAT_EQ(a->GetLines()[1].points[1].x, 150.0f);
    EXPECT_EQ(a->GetLines()[1].points[1].corner, 1);
    EXPECT_EQ(a->GetLines()[0].points.size(), 2u);
    // The same point and the same selection, but the selected line is yarn, so the pearl call
    // finds nothing to work on.
    EXPECT_FALSE(list.InsertPearlLineHandle({150, 110}, true));
    // Selecting what is already selected keeps the state shared.
    const auto state = a->GetState();
    list.SetAllYarnsSelected(false);
    const auto cleared = a->GetState();
    EXPECT_NE(cleared, state);
    list.SetAllYarnsSelected(false);
    EXPECT_EQ(a->GetState(), cleared);
}

TEST(DesignListYarnPearlLines, DeletingHandlesAndLines)
{
    List list;
    auto a = YarnPearl(true, {0, 100});
    // An element without lines, added further down to show that the clean-up also reaches it.
    auto empty = std::make_shared<CPearlElement>();
    a->SetGroupID("g");
    list.Add(Named("G", "g"));
    list.Add(a);
    const auto state = a->GetState();
    for (const int bad : {-1, 2, INT_MAX}) {
        EXPECT_EQ(list.DeleteYarnOrPearlHandle(a, bad, 0), List::HandleNotDeleted);
        EXPECT_EQ(list.DeleteYarnOrPearlHandle(a, 0, bad), List::HandleNotDeleted);
    }
    // Neither null nor a design of another kind is an error; both just report that no handle was
    // deleted.
    EXPECT_EQ(list.DeleteYarnOrPearlHandle(nullptr, 0, 0), List::HandleNotDeleted);
    EXPECT_EQ(list.DeleteYarnOrPearlHandle(Named("X"), 0, 0), List::HandleNotDeleted);
    EXPECT_EQ(a->GetState(), state);
    // Removing one of two handles takes the whole line, but the element still has the other line,
    // so the result speaks of a handle.
    EXPECT_EQ(list.DeleteYarnOrPearlHandle(a, 0, 0), List::HandleDeleted);
    EXPECT_EQ(a->LineCount(), 1u);
    EXPECT_EQ(list.DeleteYarnOrPearlHandle(a, 0, 1), List::ElementDeleted);
    EXPECT_FALSE(Contains(list, a.get()));
    EXPECT_EQ(QorTest::TopLevelShape(list), "G");

    // Deleting selected lines also takes elements that had none.
    auto b = YarnPearl(true, {0});
    list.Add(empty);
    list.Add(b);
    // Without a selected line the call stops early, and even the empty element stays.
    EXPECT_FALSE(list.DeleteSelectedYarnLines());
    EXPECT_EQ(LeafCount(list), 3u);
    SelectYarnLine(*b, 0);
    EXPECT_TRUE(list.DeleteSelectedYarnLines());
    // The yarn call removes b and the empty pearl element too, which leaves G alone.
    EXPECT_EQ(LeafCount(list), 1u);
}

TEST(DesignListYarnPearlLines, LinesWithoutPointsOrWithOneAreSafe)
{
    List list;
    auto e = std::make_shared<CYarnElement>();
    // Edits the lines directly to get one without points and one with a single point. The first is
    // the selected one.
    auto [state, lines] = e->MutatedStateWithEditableObjects();
    lines->resize(2);
    (*lines)[1].points.push_back({10, 10, 1});
    (*lines)[0].selected = true;
    list.Add(e);
    int line = -1, handle = -1;
    list.EmbellishmentLineHitTest(false, {10, 10}, line, handle, 1.0f);
    // The call succeeds because exactly one line is selected, yet a line without points receives
    // no handle.
    EXPECT_TRUE(list.InsertYarnLineHandle({5, 5}, false));
    EXPECT_TRUE((*e->GetState()->lines)[0].points.empty());
    EXPECT_EQ(list.CalculateLengthOfYarnLines(List::SelectedLines), 0);
    EXPECT_TRUE(list.GetFirstSelectedYarnLineProperty());
    // Handle 0 does not exist in the line without points. In the other line it is the only point,
    // so that line goes and one remains.
    EXPECT_EQ(list.DeleteYarnOrPearlHandle(e, 0, 0), List::HandleNotDeleted);
    EXPECT_EQ(list.DeleteYarnOrPearlHandle(e, 1, 0), List::HandleDeleted);
    EXPECT_EQ(e->LineCount(), 1u);
}

TEST(DesignListYarnPearlLines, ALineOfAHundredThousandHandles)
{
    List list;
    auto e = std::make_shared<CYarnElement>();
    std::vector<PointI> points;
    // The points form 100 rows of 1000, with the rows 10 apart. The last one, index 99999, lies at
    // (999, 990), the point tested below.
    for (int i = 0; i < 100000; ++i)
        points.push_back({i % 1000, (i / 1000) * 10});
    e->AddLine(CYarnPearlProperties{1, 2, 3, 40}, points, std::vector<int>(points.size(), 1));
    list.Add(e);
    int line = -1, handle = -1;
    const auto hit = list.EmbellishmentLineHitTest(false, {999, 990}, line, handle, 1.0f);
    ASSERT_TRUE(std::get<2>(hit));
    EXPECT_EQ(line, 0);
    // Neighbours in a row are 1 apart, so several handles lie within the tolerance of 10. The test
    // asks for a handle but not for a certain one.
    EXPECT_GE(handle, 0);
    list.SetAllYarnsSelected(true);
    // The point lies halfway between the rows at y = 500 and y = 510.
    EXPECT_TRUE(list.InsertYarnLineHandle({500, 505}, false));
    EXPECT_EQ(e->GetLines()[0].points.size(), 100001u);
    // Index 100000 exists only because the insertion brought the count to 100001. After this
    // deletion the same index is past the end and must be refused.
    EXPECT_EQ(list.DeleteYarnOrPearlHandle(e, 0, 100000), List::HandleDeleted);
    EXPECT_EQ(list.DeleteYarnOrPearlHandle(e, 0, 100000), List::HandleNotDeleted);
    EXPECT_EQ(list.DeleteYarnOrPearlHandle(e, 0, INT_MAX), List::HandleNotDeleted);
    EXPECT_EQ(e->GetLines()[0].points.size(), 100000u);
}

TEST(DesignListBeadLines, SingleBeadsHaveNoLineToInsertInto)
{
    List list;
    auto e = CBeads::CreateElement();
    // One point makes a single bead instead of a line.
    e->AddBeadsLine(QorTest::TestBeadSettings(), {{400, 400}}, {0});
    std::shared_ptr<CBeads> beads(std::move(e));
    list.Add(beads);
    list.SetAllBeadsSelected(true);
    // The first argument counts single beads and the second bead lines, so the same selection
    // gives 1 and then 0.
    EXPECT_EQ(list.BeadsSelected(true, false), 1);
    EXPECT_EQ(list.BeadsSelected(false, true), 0);
    const auto before = beads->Records().elements;
    // The single bead is selected, but it has no segment that could take a handle, so its points
    // stay as they were.
    list.InsertBeadsLineHandle({450, 400}, true);
    EXPECT_EQ(beads->Records().elements[0].points, before[0].points);
    Qh4::RecreationParams::BeadsElement record;
    EXPECT_TRUE(list.GetFirstSelectedBeadsElement(record));
    // Selected single beads are deleted along with lines, which empties the element and then the
    // list.
    list.DeleteSelectedBeadsLines();
    EXPECT_EQ(list.DesignCount(), 0u);
    EXPECT_FALSE(list.GetFirstSelectedBeadsElement(record));
}

// ---- merging ------------------------------------------------------------------------------

TEST(DesignListEmbellishmentMerge, RibbonsMergeIntoANewElementOutsideTheList)
{
    List list;
    auto a = Ribbon({0});
    list.Add(a);
    // One ribbon element is not enough to merge, so the result is null.
    EXPECT_FALSE(list.MergeRibbonDesigns(false));
    auto b = Ribbon({100, 200});
    b->SetGroupID("other");
    list.Add(b);
    // The merged element is returned but not inserted, so the list still holds its two leaves. It
    // has 1 + 2 = 3 lines and does not take over the group ID of b.
    const auto merged = list.MergeRibbonDesigns(false);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->GroupID(), "");
    EXPECT_TRUE(merged->IsSelected(AnySelected));
    EXPECT_EQ(merged->Ribbons().ribbons.size(), 3u);
    EXPECT_EQ(LeafCount(list), 2u);
    // With true only selected elements count. None is selected in the list, so there is nothing to
    // merge.
    EXPECT_FALSE(list.MergeRibbonDesigns(true));
}

TEST(DesignListEmbellishmentMerge, FewerThanTwoYarnsOrPearlsChangeNothing)
{
    List list;
    list.Add(Named("A"));
    EXPECT_FALSE(list.MergePearlDesigns(false));
    EXPECT_FALSE(list.MergeYarnDesigns(false));
    auto yarn = YarnPearl(true, {0});
    list.Add(yarn);
    // One yarn and one pearl do not add up: each merge counts its own kind and leaves the list and
    // its selection alone.
    list.Add(YarnPearl(false, {100}));
    EXPECT_FALSE(list.MergeYarnDesigns(false));
    EXPECT_FALSE(list.MergePearlDesigns(false));
    EXPECT_EQ(list.DesignCount(), 3u);
    EXPECT_EQ(list.GetAt(1), yarn);
    EXPECT_EQ(list.DesignsSelected(), 0);
}

TEST(DesignListEmbellishmentMerge, SelectedYarnsLeaveTheirGroupForOneNewElementAtTheEnd)
{
    List list;
    auto a = YarnPearl(true, {0});
    auto b = YarnPearl(true, {100});
    auto pearl = YarnPearl(false, {200});
    a->SetGroupID("g");
    b->SetGroupID("g");
    a->SetSelected(true);
    b->SetSelected(true);
    // Shifts the element but not its stored points. The merged line has to start at x = 10 instead
    // of 0, or the shift would be lost.
    a->Offset(10, 0, false);
    list.Add(a);
    list.Add(Named("E", "g"));
    list.Add(b);
    list.Add(pearl);
    ASSERT_TRUE(list.MergeYarnDesigns(true));
    // The new element is added last. E has lost both neighbours in its group and stands alone, so
    // the entries are E, the pearl and the merged yarn.
    ASSERT_EQ(list.DesignCount(), 3u);
    EXPECT_EQ(QorTest::TopLevelShape(list).substr(0, 1), "E");
    EXPECT_EQ(list.GetAt(1), pearl);
    const auto merged = std::dynamic_pointer_cast<CYarnElement>(list.GetAt(2));
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->IsSelected(AnySelected));
    ASSERT_EQ(merged->LineCount(), 2u);
    // Lines are sewn where they were shown.
    EXPECT_FLOAT_EQ(merged->GetLines()[0].points[0].x, 10.0f);

    // A selected plain design that stays is grouped with the new element.
    List two;
    auto c = YarnPearl(true, {0});
    auto d = YarnPearl(true, {100});
    auto plain = Named("P", {}, true);
    c->SetSelected(true);
    d->SetSelected(true);
    two.Add(plain);
    two.Add(c);
    two.Add(d);
    ASSERT_TRUE(two.MergeYarnDesigns(true));
    // The merged yarn is selected and so is P, and the two become one group instead of two
    // separate entries.
    ASSERT_EQ(two.DesignCount(), 1u);
    EXPECT_TRUE(AsContainer(two.GetAt(0)));

    // A group of nothing but the merged pearls goes.
    List three;
    auto p1 = YarnPearl(false, {0});
    auto p2 = YarnPearl(false, {100});
    p1->SetGroupID("p");
    p2->SetGroupID("p");
    three.Add(Named("Q"));
    three.Add(p1);
    three.Add(p2);
    // With false the pearls are taken whether selected or not. Their group ends up empty and
    // disappears, so Q and the new pearl element remain.
    ASSERT_TRUE(three.MergePearlDesigns(false));
    ASSERT_EQ(three.DesignCount(), 2u);
    EXPECT_FALSE(AsContainer(three.GetAt(1)));
    EXPECT_TRUE(std::dynamic_pointer_cast<CPearlElement>(three.GetAt(1)));
}

// ---- undo copies ----------------------------------------------------------------------------

TEST(DesignListLineEditing, UndoCopiesKeepTheirLines)
{
    // A snapshot must hold in both ways of cloning. If a shallow clone shares records with the
    // original, an edit has to give the edited element a new record instead of writing into the
    // shared one.
    for (const bool deep : {true, false}) {
        List list;
        auto beads = Beads({0});
        auto ribbon = Ribbon({100});
        auto yarn = YarnPearl(true, {200});
        list.Add(beads);
        list.Add(ribbon);
        list.Add(yarn);
        (void)BeadFlags(*beads);
        const auto snapshot = list.CloneDesigns(deep, false);
        auto snapBeads = std::dynamic_pointer_cast<CBeads>(snapshot->GetAt(0));
        auto snapRibbon = std::dynamic_pointer_cast<CRibbonElement>(snapshot->GetAt(1));
        auto snapYarn = std::dynamic_pointer_cast<CYarnPearlElementBase>(snapshot->GetAt(2));
        ASSERT_TRUE(snapBeads && snapRibbon && snapYarn);
        // Points and lines are copied by value here, so the later comparisons do not rest on
        // records that an edit might have changed.
        const auto beadPoints = snapBeads->Records().elements[0].points;
        const auto ribbonLines = snapRibbon->Ribbons().ribbons;
        const auto yarnLines = snapYarn->GetLines();

        // Runs selection, moves, property changes, a handle insertion and finally deletion over
        // the three elements. An edit that wrote into shared data would show up in the snapshot.
        list.SetAllBeadsSelected(true);
        list.OffsetSelectedBeadsLine(SizeI{5, 5});
        list.SetAllRibbonsSelected(true);
        list.OffsetSelectedRibbonsLine(SizeI{5, 5});
        list.UpdateSelectedRibbonsProperties(Qh4::RecreationParams::RibbonParameters{1, 1, 1, 99});
        list.SetAllYarnsSelected(true);
        list.UpdateSelectedYarnLinesToProperty(List::YarnOrPearlProperty{99, 1, 1, 1, 0});
        EXPECT_TRUE(list.InsertYarnLineHandle({150, 200}, true));
        list.DeleteSelectedYarnLines();
        list.DeleteSelectedRibbonLines();
        list.DeleteSelectedBeadsLines();
        // The originals are gone from the list, while the snapshot keeps its own elements with
        // their lines, widths and flags as they were.
        EXPECT_EQ(list.DesignCount(), 0u);

        EXPECT_EQ(snapBeads->Records().elements[0].points, beadPoints) << deep;
        EXPECT_EQ(BeadFlags(*snapBeads), std::vector<bool>{false}) << deep;
        ASSERT_EQ(snapRibbon->Ribbons().ribbons.size(), ribbonLines.size());
        EXPECT_EQ(snapRibbon->Ribbons().ribbons[0].points, ribbonLines[0].points) << deep;
        EXPECT_EQ(snapRibbon->Ribbons().ribbons[0].Width, 30) << deep;
        EXPECT_EQ(snapRibbon->Ribbons().ribbons[0].lineFlag, 0) << deep;
        EXPECT_EQ(snapYarn->GetLines(), yarnLines) << deep;
    }
}
