#include "VodApp/VodListLink.h"

#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

using namespace QorSoftware::VodApp;
using namespace VodTest;

namespace {

std::unique_ptr<MyObject> Polyline(std::vector<PointI> points)
{
    const std::vector<ECurvePointType> types(points.size(), ECurvePointType::CornerPoint);
    return std::make_unique<SRunningStitch>(points.data(), types.data(), uint32_t(points.size()));
}

PointI FirstOf(const VodListObj& e) { return *e.object->GetFirstPoint(nullptr); }
PointI LastOf(const VodListObj& e) { return *e.object->GetLastPoint(nullptr); }

// What the point-edit tool does on one drag step of a single point.
void DragPoint(CVodList& list, size_t index, const std::string& name, PointI to)
{
    LinkOpStatePtr op = BeginLinkOp(list, list.items.begin() + std::ptrdiff_t(index), name.c_str());
    ASSERT_TRUE(op);
    std::unique_ptr<MyObject> clone = list.items[index].object->Clone();
    clone->SetPoint(StrPointIx(name), &to, CurvePointType{}, EnumPointParameters{});
    list.items[index].object = std::shared_ptr<MyObject>(std::move(clone));
    EndLinkOp(op);
    EXPECT_FALSE(op);
}

std::string LastNameOf(const VodListObj& e)
{
    std::string name;
    e.object->GetLastPoint(&name);
    return name;
}

} // namespace

TEST(VodListLink, DraggingAnEndMovesTheChainedObjects)
{
    // Colour change at 500 (no chain with the first object), A to (50, 0), stop there, B from it.
    CVodList list;
    list.push_back(new SColourStitch(PointI{500, 0}, Thread(1)));
    list.push_back(Polyline({{0, 0}, {50, 0}}).release());
    list.push_back(new SStopStitch(PointI{50, 0}));
    list.push_back(Polyline({{50, 0}, {90, 0}}).release());
    list.push_back(Polyline({{0, 99}, {9, 9}}).release()); // not chained
    const auto colour = list.items[0].object, unchained = list.items[4].object;
    NotifyLog log;
    log.Install(list);
    DragPoint(list, 1, LastNameOf(list.items[1]), PointI{60, 5});
    EXPECT_EQ(LastOf(list.items[1]), (PointI{60, 5}));
    EXPECT_EQ(FirstOf(list.items[2]), (PointI{60, 5}));
    EXPECT_EQ(FirstOf(list.items[3]), (PointI{60, 5}));
    EXPECT_EQ(LastOf(list.items[3]), (PointI{90, 0}));
    EXPECT_EQ(list.items[0].object, colour);
    EXPECT_EQ(list.items[4].object, unchained);
    EXPECT_GT(log.invalidations, 0);

    // The first point of B drags the stop and A's end back.
    std::string firstName;
    list.items[3].object->GetFirstPoint(&firstName);
    DragPoint(list, 3, firstName, PointI{70, 7});
    EXPECT_EQ(FirstOf(list.items[2]), (PointI{70, 7}));
    EXPECT_EQ(LastOf(list.items[1]), (PointI{70, 7}));
    EXPECT_EQ(FirstOf(list.items[1]), (PointI{0, 0}));
}

TEST(VodListLink, HiddenEntriesAndInnerPointsBreakTheChain)
{
    CVodList list = MakeList("C");
    list.push_back(Polyline({{0, 0}, {25, 5}, {50, 0}}).release());
    list.push_back(Polyline({{50, 0}, {90, 0}}).release());
    list.push_back(Polyline({{90, 0}, {99, 0}}).release());
    const auto b = list.items[2].object, c = list.items[3].object;

    // An inner point moves no neighbour.
    const std::string last = LastNameOf(list.items[1]);
    const std::string inner = last.substr(0, last.rfind('.')) + ".1";
    DragPoint(list, 1, inner, PointI{25, 20});
    EXPECT_EQ(list.items[2].object, b);

    // A hidden entry starts a new chain: neither it nor what follows moves.
    list.items[2].flags |= HiddenBit;
    DragPoint(list, 1, last, PointI{55, 5});
    EXPECT_EQ(list.items[2].object, b);
    EXPECT_EQ(list.items[3].object, c);

    // No state for the end or another list's entry; ending an empty state does nothing.
    CVodList other = MakeList("CR");
    EXPECT_FALSE(BeginLinkOp(list, list.items.end(), last.c_str()));
    EXPECT_FALSE(BeginLinkOp(list, other.items.begin(), last.c_str()));
    LinkOpStatePtr none(nullptr, &DeleteLinkOpState);
    EndLinkOp(none);
    // An entry without first or last point links nothing.
    list.push_back(new GroupsObject());
    LinkOpStatePtr op = BeginLinkOp(list, list.items.end() - 1, "x");
    ASSERT_TRUE(op);
    EndLinkOp(op);
}

TEST(VodListLink, HandlesAroundTheInsertionPointAndAnEntry)
{
    CVodList list = MakeList("C");
    list.push_back(Polyline({{0, 0}, {50, 0}}).release());
    list.push_back(Polyline({{60, 0}, {90, 0}}).release());

    list.items[2].flags |= SelectedBit;
    DivivirionHandles h = GetDivivirionHandles(list);
    EXPECT_EQ(h.last, (PointI{90, 0}));
    EXPECT_FALSE(h.next);
    EXPECT_EQ(h.lastIsListEnd, true);

    list.items[2].flags = 0;
    list.items[1].flags |= SelectedBit;
    h = GetDivivirionHandles(list);
    EXPECT_EQ(h.last, (PointI{50, 0}));
    EXPECT_EQ(h.next, (PointI{60, 0}));
    EXPECT_EQ(h.lastIsListEnd, false);

    // A colour change, an alignment stitch or a hidden entry before the position gives no last.
    list.items[1].flags = 0;
    list.items[0].flags |= SelectedBit;
    EXPECT_FALSE(GetDivivirionHandles(list).last);
    list.items[0].flags = 0;
    list.items.insert(list.items.begin() + 2, VodListObj{SelectedBit, std::make_shared<SAlignment>(), ""});
    EXPECT_FALSE(GetDivivirionHandles(list).last);
    list.items[2].flags = 0;
    list.items[1].flags |= SelectedBit | HiddenBit;
    list.items[3].flags |= HiddenBit;
    EXPECT_FALSE(GetDivivirionHandlesAtObject(list, list.items.begin() + 2).last);
    EXPECT_FALSE(GetDivivirionHandlesAtObject(list, list.items.begin() + 2).next);

    DivivirionHandles first = GetDivivirionHandlesAtObject(list, list.items.begin());
    EXPECT_FALSE(first.last);
    EXPECT_FALSE(first.lastIsListEnd);
    list.items[1].flags = list.items[3].flags = 0;
    EXPECT_EQ(GetDivivirionHandlesAtObject(list, list.items.begin()).next, (PointI{0, 0}));
    EXPECT_FALSE(GetDivivirionHandlesAtObject(list, list.items.end() - 1).next);
    EXPECT_EQ(GetDivivirionHandlesAtObject(list, list.items.end() - 1).last, std::nullopt);
    const DivivirionHandles atEnd = GetDivivirionHandlesAtObject(list, list.items.end());
    EXPECT_FALSE(atEnd.last || atEnd.next || atEnd.lastIsListEnd);

    CVodList empty;
    const DivivirionHandles none = GetDivivirionHandles(empty);
    EXPECT_FALSE(none.last || none.next);
    EXPECT_EQ(none.lastIsListEnd, false);
}
