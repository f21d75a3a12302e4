/*
 * Tests for the point stores, first for their byte form and then for moving and retyping single
 * points. The format tests write a store to memory, compare exact bytes and read them back, and
 * they feed in damaged data to check which exception ends the read. A record is a four-byte count
 * followed by the points, with x and y as zigzag varints and, in typed stores, one type byte each.
 * The later tests call the set-point functions for outlines and columns, where moving a Bézier
 * node or handle also moves its partners.
 */
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/PointRecords.h"

#include "PointTypeNames.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using QorSoftware::CBaseArchiver;
using Bytes = std::vector<uint8_t>;
using Reader = QorSoftware::MemoryReadArchiverT<CBaseArchiver>;
using Writer = QorSoftware::MemoryWriteArchiverT<CBaseArchiver>;

namespace {

// The lists may differ in length. Some tests leave types out on purpose to reach the failure
// paths.
MyObjPtsWithCorners Typed(std::vector<PointI> points, std::vector<ECurvePointType> types)
{
    MyObjPtsWithCorners s;
    s.points = std::move(points);
    s.types = std::move(types);
    return s;
}

// Takes the store by value, so serialising cannot alter the caller's object.
template <class Store>
Bytes Written(Store store)
{
    Writer w;
    store.Serialize(w);
    return w.GetBytes();
}


} // namespace

TEST(PointRecords, TypedStoreWorkedExampleBothWays)
{
    // Count 2; (3,-2) -> 06 03, type 1; (-70,64) -> 8B 01 80 01, type 0.
    const Bytes bytes{0x02, 0x00, 0x00, 0x00, 0x06, 0x03, 0x01, 0x8B, 0x01, 0x80, 0x01, 0x00};
    // Zigzag turns v into 2v, or into -2v - 1 when negative: 3 gives 6, -2 gives 3 and -70 gives
    // 139. A varint holds seven bits a byte, lowest first, with the top bit meaning more follows,
    // so 139 becomes 8B 01.
    EXPECT_EQ(Written(Typed({{3, -2}, {-70, 64}}, {K, C})), bytes);

    Reader r(bytes);
    MyObjPtsWithCorners s;
    s.Serialize(r);
    EXPECT_EQ(s.points, (std::vector<PointI>{{3, -2}, {-70, 64}}));
    EXPECT_EQ(s.types, (std::vector<ECurvePointType>{K, C}));
    // The reader must end exactly behind the record, as other data may follow it.
    EXPECT_EQ(r.GetPos(), bytes.size());
}

TEST(PointRecords, ZigzagVarintsOfTheEdgeValues)
{
    struct Case {
        int32_t v;
        Bytes encoded;
    };
    // The two extremes map to 2^32 - 2 and 2^32 - 1, the largest unsigned values, and need five
    // bytes each.
    const Case cases[] = {
        {0, {0x00}},
        {-1, {0x01}},
        {1, {0x02}},
        {-2, {0x03}},
        {-70, {0x8B, 0x01}},
        {INT32_MAX, {0xFE, 0xFF, 0xFF, 0xFF, 0x0F}},
        {INT32_MIN, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const auto& c : cases) {
        Writer w;
        WritePoint(w, {c.v, 0});
        Bytes expected = c.encoded;
        // The y of 0 adds a single zero byte after the encoded x.
        expected.push_back(0x00);
        EXPECT_EQ(w.GetBytes(), expected) << c.v;
        Reader r(expected);
        EXPECT_EQ(ReadPoint(r), (PointI{c.v, 0})) << c.v;
        EXPECT_EQ(r.GetPos(), expected.size());
    }
}

TEST(PointRecords, VarintLengthLimit)
{
    // Redundant continuation bytes within ten bytes are accepted.
    Reader redundant(Bytes{0x80, 0x80, 0x00, 0x05});
    // 80 80 00 is zero spread over three bytes, and the 05 after it decodes to -3.
    EXPECT_EQ(ReadPoint(redundant), (PointI{0, -3}));

    // Nine continuation bytes and a final 00 make a ten-byte zero, the longest varint accepted.
    // The 02 is then y = 1.
    Bytes tenBytes(9, 0x80);
    tenBytes.push_back(0x00);
    tenBytes.push_back(0x02);
    Reader ten(tenBytes);
    EXPECT_EQ(ReadPoint(ten), (PointI{0, 1}));

    Bytes endless(40, 0x80);
    Reader tooLong(endless);
    // There are bytes left to read, so it is the length limit that stops this one. The truncated
    // input below ends inside a varint and raises the archiver's own exception instead.
    EXPECT_THROW(ReadPoint(tooLong), CorruptPointRecord);

    Reader truncated(Bytes{0x80, 0x80});
    EXPECT_THROW(ReadPoint(truncated), QorSoftware::Archivers::ReadRanOutOfBytes);
}

TEST(PointRecords, TypeIsStoredAsItsLowByte)
{
    // 300 is 0x12C, so just 0x2C is stored and 44 comes back. Types above 255 do not survive a
    // round trip.
    const Bytes bytes = Written(Typed({{0, 0}}, {ECurvePointType(300)}));
    EXPECT_EQ(bytes, (Bytes{0x01, 0, 0, 0, 0x00, 0x00, 0x2C}));
    Reader r(bytes);
    MyObjPtsWithCorners s;
    s.Serialize(r);
    EXPECT_EQ(int32_t(s.types[0]), 44);
}

TEST(PointRecords, ReaderStopsExactlyAfterItsRecord)
{
    Writer w;
    MyObjPts pts;
    for (int i = 0; i < 5000; ++i)
        pts.points.push_back({i * 1000, -i});
    pts.Serialize(w);
    // The marker behind the record shows whether the reader took more than its own bytes. The
    // points need varints of differing lengths, up to four bytes for x and two for y, so the
    // record's size cannot be told from the count.
    w << uint32_t(0xCAFEF00D);

    Reader r(w.GetBytes());
    MyObjPts back;
    back.Serialize(r);
    EXPECT_EQ(back.points, pts.points);
    uint32_t marker = 0;
    r.ReadT(marker, true);
    EXPECT_EQ(marker, 0xCAFEF00Du);
}

TEST(PointRecords, CountsBeyondTheDataAreRefusedBeforeSizing)
{
    // Counts that would size gigabytes, a negative count, and a count one more than
    // the points present.
    const Bytes cases[] = {
        {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00},
        {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01},
        {0x01, 0x00, 0x00},
    };
    for (const auto& bytes : cases) {
        Reader typed(bytes);
        MyObjPtsWithCorners s;
        // A typed point takes at least three bytes, so the third case, with a count of 2 and three
        // bytes left, cannot hold its points. The last case ends inside the count itself.
        EXPECT_THROW(s.Serialize(typed), QorSoftware::Archivers::ReadRanOutOfBytes);
        Reader plain(bytes);
        MyObjPts p;
        EXPECT_ANY_THROW(p.Serialize(plain));
        // Whatever the count claims, at most two points may exist after the failure, so the huge
        // counts did not size the vector.
        EXPECT_LE(p.points.size(), 2u);
    }
    // Hole and line counts too.
    Reader holes(Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    MyObjShapeWithHoles shape;
    // The outline is empty here and the hole count has its bits all set. The line count below is
    // 0x0FFFFFFF with four bytes left.
    EXPECT_THROW(shape.Serialize(holes), QorSoftware::Archivers::ReadRanOutOfBytes);
    Reader lines(Bytes{0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0});
    Private::MyObjMultiLines multi;
    EXPECT_THROW(multi.Serialize(lines, Private::MyObjMultiLines::ReadSchemaType::Schema0),
                 QorSoftware::Archivers::ReadRanOutOfBytes);
}

// The count goes out before the points and nothing is rolled back, so after the exception the
// writer holds an incomplete record that the caller has to discard.
TEST(PointRecords, WritingTypesShorterThanPointsFailsAtTheMissingType)
{
    Writer w;
    auto s = Typed({{1, 1}, {2, 2}}, {K});
    try {
        s.Serialize(w);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Bad access in MyObjPtsWithCorners");
    }
    // The first point and its type, then the second point, were written.
    EXPECT_EQ(w.GetBytes(), (Bytes{0x02, 0, 0, 0, 0x02, 0x02, 0x01, 0x04, 0x04}));
}

TEST(PointRecords, ShapeWithoutOutlineWritesEmptyOutlineAndNoHoles)
{
    MyObjShapeWithHoles shape;
    // Holes mean nothing without an outline, so they are left out of the record, while both
    // indices are still written.
    shape.holes = {Typed({{1, 1}}, {K}), Typed({{2, 2}}, {K})};
    shape.startIndex = 3;
    shape.endIndex = -1;
    const Bytes bytes = Written(shape);
    // Four four-byte fields: outline count 0, hole count 0, start 3 and end -1.
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    Reader r(bytes);
    MyObjShapeWithHoles back;
    // A leftover hole shows that reading replaces what the shape held. The outline comes back
    // empty but present, so a missing outline does not stay missing after a round trip.
    back.holes.push_back(Typed({{9, 9}}, {K}));
    back.Serialize(r);
    ASSERT_TRUE(back.outline);
    EXPECT_TRUE(back.outline->points.empty());
    EXPECT_TRUE(back.holes.empty());
    EXPECT_EQ(back.startIndex, 3);
    EXPECT_EQ(back.endIndex, -1);
}

TEST(PointRecords, ShapeRoundTripAndCopies)
{
    MyObjShapeWithHoles shape;
    shape.SetOutline(Typed({{0, 0}, {100, 0}, {100, 100}}, {K, C, K}));
    shape.holes = {Typed({{10, 10}, {20, 20}}, {K, K})};
    shape.startIndex = 1;
    shape.endIndex = 2;
    Reader r(Written(shape));
    MyObjShapeWithHoles back;
    back.Serialize(r);
    EXPECT_EQ(back.outline->points, shape.outline->points);
    ASSERT_EQ(back.holes.size(), 1u);
    EXPECT_EQ(back.holes[0].points, shape.holes[0].points);
    EXPECT_EQ(back.endIndex, 2);

    // Copies own their outline; CopyHoleData leaves the indices.
    MyObjShapeWithHoles copy(shape);
    // Changing the copy must not reach the original, which a shared outline would allow.
    copy.outline->points[0] = {5, 5};
    EXPECT_EQ(shape.outline->points[0], (PointI{0, 0}));
    MyObjShapeWithHoles target;
    target.startIndex = 7;
    target.CopyHoleData(&shape);
    EXPECT_EQ(target.outline->points, shape.outline->points);
    EXPECT_EQ(target.startIndex, 7);
    // A null source leaves the target as it was.
    target.CopyHoleData(nullptr);
    EXPECT_TRUE(target.outline);

    // There is one hole, so 0 is the only valid index. SetHole replaces holes and does not add
    // them.
    EXPECT_FALSE(shape.SetHole(1, Typed({}, {})));
    EXPECT_FALSE(shape.SetHole(-1, Typed({}, {})));
    EXPECT_TRUE(shape.SetHole(0, Typed({{4, 4}}, {C})));
    EXPECT_EQ(shape.holes[0].points.size(), 1u);
}

TEST(PointRecords, MultiLinesDropEmptyLinesAndRefuseOtherSchemas)
{
    // Three lines, the second without points.
    const Bytes bytes{0x03, 0, 0, 0, 0x01, 0, 0, 0, 0x02, 0x02, 0x01, 0x00, 0, 0, 0, 0x01, 0, 0, 0, 0x04, 0x04, 0x00};
    Private::MyObjMultiLines lines;
    // Reading appends to the lines already there, so this one stays first. With the two non-empty
    // lines of the record that makes three.
    lines.lines.push_back(Typed({{7, 7}}, {K}));
    Reader r(bytes);
    lines.Serialize(r, Private::MyObjMultiLines::ReadSchemaType::Schema0);
    ASSERT_EQ(lines.lines.size(), 3u);
    EXPECT_EQ(lines.lines[1].points[0], (PointI{1, 1}));
    EXPECT_EQ(lines.lines[2].points[0], (PointI{2, 2}));

    Reader again(bytes);
    Private::MyObjMultiLines other;
    EXPECT_THROW(other.Serialize(again, Private::MyObjMultiLines::ReadSchemaType(1)), CBaseArchiver::BadSchema);
    // The schema is checked before the first byte is read, so the reader has not moved.
    EXPECT_EQ(again.GetPos(), 0u);

    Writer w;
    // Writing accepts a schema number that reading refuses. The size is a four-byte count and
    // three lines of 4 + 3 = 7 bytes, 25 in all.
    lines.Serialize(w, Private::MyObjMultiLines::ReadSchemaType(5));
    EXPECT_EQ(w.GetBytes().size(), 4u + 3 * 7);
}

TEST(PointRecords, AddAndReplaceLineRules)
{
    const PointI pts[] = {{0, 0}, {1, 1}, {2, 2}};
    // Only the first type decides whether a line counts as Bézier. The list starting with K is
    // accepted with Bézier curves disallowed, although handles and nodes follow.
    const ECurvePointType bezierFirst[] = {H, BC, H};
    const ECurvePointType cornerFirst[] = {K, BC, H};
    const auto no = EIsQorBezierCurveAllowed::No;
    Private::MyObjMultiLines m;
    EXPECT_FALSE(m.AddLine(pts, bezierFirst, 3, no));
    EXPECT_FALSE(m.AddLine(pts, nullptr, 3, no));
    EXPECT_FALSE(m.AddLine(pts, cornerFirst, 0, no));
    EXPECT_TRUE(m.AddLine(pts, cornerFirst, 3, no));
    EXPECT_TRUE(m.AddLine(pts, bezierFirst, 3, EIsQorBezierCurveAllowed::Yes));
    EXPECT_EQ(m.lines.size(), 2u);
    // Two lines exist, so index 2 is past the end. ReplaceLine applies the same rule about the
    // first type as AddLine.
    EXPECT_FALSE(m.ReplaceLine(2, pts, cornerFirst, 1, no));
    EXPECT_FALSE(m.ReplaceLine(0, pts, bezierFirst, 1, no));
    EXPECT_TRUE(m.ReplaceLine(0, pts, cornerFirst, 1, no));
    EXPECT_EQ(m.lines[0].points.size(), 1u);

    Private::MyObjMultiLines copy;
    // Five lines beforehand show that CopyTo replaces the target's lines instead of adding to
    // them.
    copy.lines.resize(5);
    m.CopyTo(copy);
    EXPECT_EQ(copy.lines.size(), 2u);
}

TEST(PointStores, ScaledPointsRoundHalfAwayFromZero)
{
    MyObjPts p;
    p.points = {{1, -1}, {5, -5}, {3, 0}};
    // Half of 1 is 0.5 and rounds to 1, and -2.5 rounds to -3. Rounding halves to even would give
    // 0 and -2.
    EXPECT_EQ(p.GetScaledPoints(0.5, 0.5), (std::vector<PointI>{{1, -1}, {3, -3}, {2, 0}}));
}

TEST(PointStores, PerpendicularAt)
{
    const auto square = Typed({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {K, K, K, K});
    // The neighbours wrap around, so point 0 lies between (0, 10) and (10, 0). The offset at right
    // angles to that chord has length 5, which is 3.54 on each axis and rounds to 4.
    EXPECT_EQ(square.PerpendicularAt(0, 5), (PointI{4, 4}));
    // An index outside the line gives the fallback along x, (5, 0). A single point does the same,
    // and its 7.6 rounds to 8.
    EXPECT_EQ(square.PerpendicularAt(4, 5), (PointI{5, 0}));
    EXPECT_EQ(square.PerpendicularAt(0xFFFFFFFFu, 5), (PointI{5, 0}));
    EXPECT_EQ(Typed({{3, 3}}, {K}).PerpendicularAt(0, 7.6), (PointI{8, 0}));
    // Both neighbours of point 1 are the same point.
    EXPECT_EQ(Typed({{0, 0}, {5, 5}}, {K, K}).PerpendicularAt(1, 2), (PointI{2, 0}));
}

TEST(SetPointFunctions, IndexParsing)
{
    struct Case {
        const char* rest;
        bool result;
        int moved; // index of the moved point, -1 none
    };
    // No index or a negative one means the last point, here 4. An index past the end is refused
    // instead of being pulled back.
    const Case cases[] = {
        {".2", true, 2}, {"..", true, 4}, {"", true, 4}, {".-1", true, 4},
        {".7", false, -1}, {".5", false, -1}, {".99999999999", false, -1}, {"..03", true, 3},
    };
    for (const auto& c : cases) {
        auto s = Typed({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {K, K, K, K, K});
        const PointI p{50, 50};
        EXPECT_EQ(SetPointFn_Outline(&s, c.rest, &p, kKeepPointType), c.result) << c.rest;
        // Comparing the two conditions for each point checks both that the right one moved and
        // that the others did not. With -1 no point may match.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(s.points[i] == p, i == c.moved) << c.rest << " point " << i;
    }
    MyObjPtsWithCorners empty;
    const PointI p{1, 1};
    EXPECT_FALSE(SetPointFn_Outline(&empty, "", &p, kKeepPointType));
    EXPECT_FALSE(SetPointFn_Outline(nullptr, ".0", &p, kKeepPointType));
}

TEST(SetPointFunctions, TypeChanges)
{
    struct Case {
        ECurvePointType current;
        int32_t asked;
        ECurvePointType after;
        bool outlineResult; // without a new point
    };
    // Types 0 and 1 take effect on program curve points, and 3 to 5 on Bézier nodes. A valid
    // number that does not suit the point is ignored but still reported as true. Asking for 2, a
    // handle, or for a number outside 0 to 5 returns false.
    const Case cases[] = {
        {BS, 0, BS, true},   {H, 5, H, true},   {BS, 3, BC, true},  {BC, 3, BC, true},
        {C, 1, K, true},     {K, 0, C, true},   {K, 4, K, true},    {BC, 2, BC, false},
        {K, -1, K, false},   {K, 6, K, false},
    };
    for (const auto& c : cases) {
        auto s = Typed({{0, 0}}, {c.current});
        EXPECT_EQ(SetPointFn_Outline(&s, ".0", nullptr, c.asked), c.outlineResult) << c.asked;
        EXPECT_EQ(s.types[0], c.after) << c.asked;
        auto col = Typed({{0, 0}}, {c.current});
        // The column function leaves the same type behind but returns true in each of these cases,
        // also where the outline function returns false.
        EXPECT_TRUE(SetPointFn_Column(&col, ".0", nullptr, c.asked));
        EXPECT_EQ(col.types[0], c.after);
    }
    auto missingTypes = Typed({{0, 0}}, {});
    // The point exists but its type does not, so the access throws instead of reading past the
    // types.
    EXPECT_THROW(SetPointFn_Outline(&missingTypes, ".0", nullptr, 1), std::out_of_range);
}

TEST(SetPointFunctions, BezierMovesKeepTheirTriples)
{
    // Two triples: (before, node, after) each.
    auto s = Typed({{-10, 0}, {0, 0}, {10, 0}, {90, 0}, {100, 0}, {110, 0}}, {H, BY, H, H, BS, H});
    // The node moves by (0, 20), and both of its handles move by the same amount to keep their
    // place relative to it.
    const PointI node{0, 20};
    EXPECT_TRUE(SetPointFn_Outline(&s, ".1", &node, kKeepPointType));
    EXPECT_EQ(s.points[0], (PointI{-10, 20}));
    EXPECT_EQ(s.points[2], (PointI{10, 20}));
    // A handle of the symmetric node: the other is mirrored.
    const PointI handle{0, 30};
    // The node is at (0, 20) by now, so the opposite handle becomes 2 * (0, 20) - (0, 30) = (0,
    // 10). The neighbouring triple is left alone.
    EXPECT_TRUE(SetPointFn_Outline(&s, ".2", &handle, kKeepPointType));
    EXPECT_EQ(s.points[0], (PointI{0, 10}));
    EXPECT_EQ(s.points[3], (PointI{90, 0}));

    // A type above 5 moves nothing; fewer than three points move nothing.
    auto odd = Typed({{0, 0}, {1, 1}}, {ECurvePointType(9), H});
    // The result is true although nothing moved, so it does not prove a change.
    EXPECT_TRUE(SetPointFn_Outline(&odd, ".0", &node, kKeepPointType));
    EXPECT_EQ(odd.points[0], (PointI{0, 0}));
    EXPECT_TRUE(SetPointFn_Outline(&odd, ".1", &node, kKeepPointType));
    EXPECT_EQ(odd.points[1], (PointI{1, 1}));
}

TEST(SetPointFunctions, ColumnMovesWithinItsRail)
{
    // Triples alternate between the rails: 0 and 2 are rail A, 1 and 3 rail B.
    std::vector<PointI> pts;
    std::vector<ECurvePointType> types;
    // Triple t has its node at x = (t / 2) * 100 and y = (t % 2) * 100, so rail A runs along y 0
    // and rail B along y 100.
    for (int t = 0; t < 4; ++t) {
        const int y = (t % 2) * 100;
        const int x = (t / 2) * 100;
        pts.insert(pts.end(), {{x - 10, y}, {x, y}, {x + 10, y}});
        types.insert(types.end(), {H, BY, H});
    }
    auto s = Typed(pts, types);
    const PointI to{100, 150};
    // Point 10 is the node of triple 3: rail B, its second triple.
    EXPECT_TRUE(SetPointFn_Column(&s, ".10", &to, kKeepPointType));
    // The node moves from (100, 100) by (0, 50), and its handles at x 90 and 110 follow.
    EXPECT_EQ(s.points[9], (PointI{90, 150}));
    EXPECT_EQ(s.points[10], (PointI{100, 150}));
    EXPECT_EQ(s.points[11], (PointI{110, 150}));
    // Triple 2 lies just before the moved one in the list but belongs to rail A. Triple 1 is the
    // neighbour on rail B. Neither node may change.
    EXPECT_EQ(s.points[7], (PointI{100, 0}));
    EXPECT_EQ(s.points[4], (PointI{0, 100}));
}
