/*
 * Exercises how a CFontDataHolder turns the touching pieces of a glyph into one sewing route:
 * which pieces touch, in what order they are visited, and which jump, markers and columns come
 * out. Most tests build plain horizontal bars with Piece and Pieces, so that expected coordinates
 * can be read off the spans; the last one sends a glyph of a test font through the same route
 * call. Pieces are named by their index in the array, not by their place along the bar. Results
 * come back through arguments, so several tests seed these with odd values to show what a call
 * wrote or left alone.
 */
#include "Lettering/GlyphonCreation/TTEParams.h"
#include "Lettering/GlyphonCreation/TTFProcessing/FontDataHolder.h"
#include "Platform/Fonts/tests/TestFonts.h"

#include "ContourBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

namespace QorSoftware {
namespace {

using BaseMathFns::CBaseMathPoint;
using BaseMathFns::CContourPairing;
using BaseMathFns::CPositionDef;
using BaseMathFns::CSimpleObjArray;
using BaseMathFns::CSimpleStitchObject;
using BaseMathFns::GetTriArrayIndex;
using BaseMathFns::GetTriArraySize;
using BaseMathFns::MakePolygon;
using BaseMathFns::PointI;
using Obj = CSimpleStitchObject;

// Outline, widths and skeleton all use this height, and literals further down count on it: the
// skeleton lies at y = 10, and the reach in the OffsetStartPos test is 1.6 * 20 = 32.
constexpr double kHeight = 20;
constexpr int kGlyphSize = 2200;

// Puts one skeleton point on each whole x from x0 to x1, both included, so 2 to 98 gives 97
// points. The paths are calculated from the points, so SetupPoints has to come first.
void SetLineSkeleton(CContourPairing& p, int x0, int x1, int y)
{
    std::vector<PointI> pts;
    for (int x = x0; x <= x1; ++x)
        pts.push_back({x, y});
    p.skeleton.SetupPoints(pts.data(), int(pts.size()), int(pts.size()));
    p.skeleton.CalculatePaths();
}

// A bar piece from x0 to x1, 20 high, with its middle line as skeleton; its long
// sides are split so that its ends are found by the simple case.
CContourPairing Piece(double x0, double x1, bool skeleton = true)
{
    CContourPairing p;
    p.AllocateChildren(0);
    // The midpoint adds a corner to both long sides: a piece from 0 to 100 gets six corners, with
    // extra ones at (50, 0) and (50, 20).
    const double m = (x0 + x1) / 2;
    p.GetParent() = MakePolygon({{x0, 0}, {m, 0}, {x1, 0}, {x1, kHeight}, {m, kHeight}, {x0, kHeight}});
    // The widths are set by hand because nothing measures these pieces; code that scales a
    // distance by the stroke width reads them.
    p.medianWidth = kHeight;
    p.wideWidth = kHeight;
    p.widthPercentiles[1] = int(kHeight);
    // The skeleton stops 2 short of either end. Neighbours 0 to 100 and 100 to 200 therefore have
    // skeletons ending at 98 and starting at 102, a gap that the OffsetStartPos test relies on.
    if (skeleton)
        SetLineSkeleton(p, int(x0) + 2, int(x1) - 2, int(kHeight / 2));
    return p;
}

// A bar cut at the given x into touching pieces, in the given index order.
std::vector<CContourPairing> Pieces(const std::vector<std::pair<double, double>>& spans)
{
    std::vector<CContourPairing> pieces;
    for (const auto& [x0, x1] : spans)
        pieces.push_back(Piece(x0, x1));
    return pieces;
}

// Copies the array into a vector so that a failed comparison prints its elements.
std::vector<int> Values(const CFontDataHolder::IntArray& a) { return {a.data, a.data + a.GetCount()}; }

// Runs the same bar in several index orders, with and without underlay, then once more with start
// and end hints that reverse the direction.
TEST(FontDataHolderRoute, VisitOrderRunsFromTheLeftmostToTheRightmostPiece)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> spans;
        uint32_t underlay;
        // Indices into spans in the order of visiting. With underlay, 0, 1, 2, 1, 0 is the trip
        // out and back, and 0, 1, 2 the main route after it, eight visits for three pieces.
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {"in a row", {{0, 100}, {100, 200}, {200, 300}}, 0, {0, 1, 2}},
        // The middle piece last: 0 and 1 are joined through it.
        {"middle last", {{0, 100}, {200, 300}, {100, 200}}, 0, {0, 2, 1}},
        {"one piece", {{0, 100}}, 0, {0}},
        // The underlay round comes back to the start piece before the main route.
        {"one piece, underlay", {{0, 100}}, 1, {0, 0}},
        {"underlay", {{0, 100}, {100, 200}, {200, 300}}, 2, {0, 1, 2, 1, 0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CContourPairing> pieces = Pieces(c.spans);
        CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
        holder.m_CommonData.m_SatinUnderlayFlags = c.underlay;
        CFontDataHolder::IntArray order;
        // Neither number is 0, so the contourIndex of 0 checked below must have been written by
        // the call.
        CPositionDef in(3, 9), out(3, 9);
        ASSERT_TRUE(holder.GetVisitOrder(pieces.data(), int(pieces.size()), &order, nullptr, 0, &in, &out, nullptr,
                                         nullptr));
        EXPECT_EQ(Values(order), c.order);
        // Entry on the left end of the leftmost piece, exit on the right end of the rightmost.
        const CContourPairing& first = pieces[size_t(c.order.front())];
        // Looked up through the visiting order: in the "middle last" case the order ends with
        // index 1, which is the span from 200 to 300, so the exit is still expected at x = 300.
        const CContourPairing& last = pieces[size_t(c.order.back())];
        EXPECT_EQ(in.contourIndex, 0);
        EXPECT_NEAR(first.GetPoint(in, false).x, 0, 1e-9);
        EXPECT_NEAR(last.GetPoint(out, false).x, c.spans.size() == 1 ? 100 : 300, 1e-9);
    }

    // Hints pick the pieces nearest to them.
    std::vector<CContourPairing> pieces = Pieces({{0, 100}, {100, 200}, {200, 300}});
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    CFontDataHolder::IntArray order;
    // The start hint lies beyond the right end and the end hint beyond the left one, so the bar is
    // walked backwards as 2, 1, 0.
    CBaseMathPoint start{310, 10}, end{-5, 5};
    CPositionDef in, out;
    ASSERT_TRUE(holder.GetVisitOrder(pieces.data(), 3, &order, nullptr, 0, &in, &out, &start, &end));
    EXPECT_EQ(Values(order), (std::vector<int>{2, 1, 0}));
    EXPECT_NEAR(pieces[2].GetPoint(in, false).x, 300, 1e-9);
    // The exit is compared by height, not x: it should lie near the hint's y of 5, and anything
    // from 3.5 to 6.5 passes.
    EXPECT_NEAR(pieces[0].GetPoint(out, false).y, 5, 1.5);
}

// The spans leave a gap of 50 between the pieces, so no order can visit both. A refused call must
// leave the order, the object list and the needle position as they were.
TEST(FontDataHolderRoute, PiecesThatDoNotTouchGiveNoRoute)
{
    std::vector<CContourPairing> pieces = Pieces({{0, 100}, {150, 250}});
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    CFontDataHolder::IntArray order;
    // A value already in the array shows that failure neither clears it nor appends to it.
    order.Add(7);
    EXPECT_FALSE(holder.GetVisitOrder(pieces.data(), 2, &order, nullptr, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(Values(order), (std::vector<int>{7}));

    CSimpleObjArray out;
    CBaseMathPoint current{-40, 3};
    EXPECT_FALSE(holder.GetRouteThroughContours(current, &out, nullptr, pieces.data(), 2, -1, nullptr, nullptr));
    EXPECT_EQ(out.GetCount(), 0);
    EXPECT_EQ(current.x, -40);
    // No pieces at all, and below a single-piece index of 2 where just 0 and 1 exist, are refused
    // in the same way as the gap.
    EXPECT_FALSE(holder.GetRouteThroughContours(current, &out, nullptr, pieces.data(), 0, -1, nullptr, nullptr));
    EXPECT_FALSE(holder.GetRouteThroughContours(current, &out, nullptr, pieces.data(), 2, 2, nullptr, nullptr));
    EXPECT_EQ(out.GetCount(), 0);
}

// Piece 2 lies between 0 and 1, and piece 3 stands apart, so the table should join 0 with 2 and 1
// with 2 and nothing else.
TEST(FontDataHolderRoute, ConnectionTablesAndPathSearch)
{
    std::vector<CContourPairing> pieces = Pieces({{0, 100}, {200, 300}, {100, 200}, {400, 500}});
    const int n = int(pieces.size());
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    // Bytes are used because std::vector<bool> packs its elements and cannot hand out a bool
    // pointer. They start as 1, so each false found below was written by the call.
    std::vector<uint8_t> storage(size_t(GetTriArraySize(n)), 1);
    bool* flags = reinterpret_cast<bool*>(storage.data());
    // Both point tables are as long as the flag table, since one triangular index k addresses all
    // three.
    std::vector<CBaseMathPoint> a(storage.size()), b(storage.size());
    holder.GetDivivirivityData(pieces.data(), n, flags, a.data(), b.data());
    // The lookups below keep i no greater than j, as the triangular table holds one entry for a
    // pair.
    const auto flag = [&](int i, int j) { return flags[GetTriArrayIndex(i, j)]; };
    EXPECT_FALSE(flag(0, 0));
    EXPECT_TRUE(flag(0, 2));
    EXPECT_TRUE(flag(1, 2));
    EXPECT_FALSE(flag(0, 1));
    EXPECT_FALSE(flag(2, 3));
    // The joining points are the ends of the shared cut, one taken on each piece.
    const int k = GetTriArrayIndex(0, 2);
    EXPECT_NEAR(a[size_t(k)].x, 100, 1e-9);
    EXPECT_NEAR(b[size_t(k)].x, 100, 1e-9);
    // The test does not care which piece gets which end of the cut: y values of 0 and 20 add up to
    // 20 either way round.
    EXPECT_NEAR(a[size_t(k)].y + b[size_t(k)].y, kHeight, 1e-9);

    // Pieces 0 and 1 do not touch but are linked through 2, so the answer follows chains and not
    // just direct contact, and it is the same in both directions.
    EXPECT_TRUE(holder.IsDivivired(0, 1, n, flags));
    EXPECT_TRUE(holder.IsDivivired(1, 0, n, flags));
    EXPECT_FALSE(holder.IsDivivired(0, 3, n, flags));
    // Index 4 equals n and names no piece; the answer is false.
    EXPECT_FALSE(holder.IsDivivired(0, 4, n, flags));
    // The count limits the check to the first pieces, so with 3 the loose piece 3 is left out. The
    // same table serves for any count because GetTriArrayIndex depends on i and j alone.
    EXPECT_TRUE(holder.IsDiviviredGraph(3, flags));
    EXPECT_FALSE(holder.IsDiviviredGraph(4, flags));
    // One piece counts as connected although its own diagonal flag is false.
    EXPECT_TRUE(holder.IsDiviviredGraph(1, flags));

    // Entry 0 is the start piece, already in place, which is why the search is told that one entry
    // is filled. The eight slots match the depth limit of 2 * n.
    int path[8] = {0};
    unsigned int runs = 0;
    EXPECT_TRUE(holder.RecurseFindPath(path, 1, n, flags, 1, 2 * n, runs));
    // A single counted run is enough for the way 0, 2, 1, and the middle piece is left in path[1].
    EXPECT_EQ(runs, 1u);
    EXPECT_EQ(path[1], 2);
    // The depth limit stops the search before the path is complete.
    runs = 0;
    EXPECT_FALSE(holder.RecurseFindPath(path, 1, n, flags, 1, 1, runs));
}

TEST(FontDataHolderRoute, LongPathSearchesEndWithTooManyRuns)
{
    // Twelve nodes all joined to each other and a thirteenth joined to none: every
    // simple path is tried before the search can give up.
    const int n = 13;
    // All flags start as false and the loops stop before node 12, so the target stays unreachable.
    // From node 0 the other eleven joined nodes allow about 108 million simple paths.
    std::vector<uint8_t> storage(size_t(GetTriArraySize(n)), 0);
    bool* flags = reinterpret_cast<bool*>(storage.data());
    for (int i = 0; i < n - 1; ++i)
        for (int j = i + 1; j < n - 1; ++j)
            flags[GetTriArrayIndex(i, j)] = true;
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    std::vector<int> path(size_t(2 * n), -1);
    path[0] = 0;
    unsigned int runs = 0;
    // A try block is used instead of EXPECT_THROW because both the message and the counter are
    // checked. The counter is passed by reference, so its value survives the exception.
    try {
        holder.RecurseFindPath(path.data(), n - 1, n, flags, 1, 2 * n, runs);
        FAIL() << "no exception";
    } catch (const TooManyRunException& e) {
        EXPECT_STREQ(e.what(), "too many runs inside the recursive find path function");
        EXPECT_GT(runs, CFontDataHolder::kMaxPathRuns);
    }
    // On the same graph IsDivivired must give a plain answer, without the exception, for both the
    // unreachable node and a directly joined one.
    EXPECT_FALSE(holder.IsDivivired(0, n - 1, n, flags));
    EXPECT_TRUE(holder.IsDivivired(0, n - 2, n, flags));
}

// Checks the whole object list: what was there before, a jump, a start marker, the filling and an
// end marker, in that order. It also checks that the needle position is moved along.
TEST(FontDataHolderRoute, RouteEntersJumpsMarksAndFillsEveryPiece)
{
    CContourPairing source = Piece(0, 300);
    struct Case {
        const char* name;
        uint32_t underlay;
        // The index of the one piece to sew, or -1 for all of them.
        int onlyPiece;
        // Counts visits, not pieces: the underlay trip 0, 1, 2, 1, 0 and the main route 0, 1, 2
        // make 8.
        int filled;
    };
    for (const Case& c : {Case{"route", 0, -1, 3}, Case{"underlay", 1, -1, 8}, Case{"one piece", 0, 1, 1}}) {
        SCOPED_TRACE(c.name);
        std::vector<CContourPairing> pieces = Pieces({{0, 100}, {100, 200}, {200, 300}});
        CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
        holder.m_CommonData.m_SatinUnderlayFlags = c.underlay;
        CSimpleObjArray out;
        Obj before;
        // An object already in the list must stay in front, which is why the checks of the route
        // begin at index 1.
        before.kind = Obj::kSingleStitch;
        out.Add(before);
        CBaseMathPoint current{-50, 10};
        ASSERT_TRUE(holder.GetRouteThroughContours(current, &out, &source, pieces.data(), 3, c.onlyPiece, nullptr,
                                                   nullptr));
        EXPECT_EQ(holder.m_FilledPieceCount, c.filled);
        // The earlier object, the jump, the start marker, one filling object and the end marker
        // make five at the least.
        ASSERT_GE(out.GetCount(), 5);
        EXPECT_EQ(out[0].kind, Obj::kSingleStitch);
        // A jump from the needle onto the first piece's skeleton, then the start marker.
        const Obj& jump = out[1];
        EXPECT_EQ(jump.kind, Obj::kJump);
        ASSERT_EQ(jump.GetCount(), 2);
        EXPECT_EQ(jump.points.data[0].x, -50);
        // The jump's second point is where sewing begins; the start marker must sit at the same x.
        const CBaseMathPoint in = jump.points.data[1];
        EXPECT_EQ(in.y, kHeight / 2);
        const Obj& start = out[2];
        EXPECT_EQ(start.kind, Obj::kTieMarker);
        EXPECT_EQ(start.markerFlag, 0);
        EXPECT_EQ(start.markerLength, 6);
        EXPECT_EQ(start.points.data[0].x, in.x);
        const Obj& end = out[out.lastIndex];
        EXPECT_EQ(end.kind, Obj::kTieMarker);
        EXPECT_EQ(end.markerFlag, 1);
        EXPECT_EQ(end.markerLength, 6);
        // The needle position is both input and output, so after the call it has to agree with the
        // end marker.
        EXPECT_EQ(end.points.data[0].x, current.x);
        EXPECT_EQ(end.points.data[0].y, current.y);
        // The columns cover the bar (or the one piece) from end to end.
        double lo = 1e9, hi = -1e9;
        int columns = 0;
        // Index 3 is the first object after the start marker, and lastIndex is the end marker
        // itself, so any marker met in between is an error.
        for (int i = 3; i < out.lastIndex; ++i) {
            EXPECT_NE(out[i].kind, Obj::kTieMarker);
            if (!out[i].IsColumn())
                continue;
            ++columns;
            for (int k = 0; k < out[i].GetCount(); ++k) {
                lo = std::min(lo, out[i].points.data[k].x);
                hi = std::max(hi, out[i].points.data[k].x);
            }
        }
        EXPECT_GT(columns, 0);
        // Piece 1 alone covers 100 to 200; the full route covers 0 to 300.
        EXPECT_NEAR(lo, c.onlyPiece == 1 ? 100 : 0, 1e-6);
        EXPECT_NEAR(hi, c.onlyPiece == 1 ? 200 : 300, 1e-6);
        // The route ends on the far end of the last piece.
        EXPECT_NEAR(current.x, c.onlyPiece == 1 ? 200 : 300, 1e-6);
    }
}

// A piece that cannot be sewn is skipped while the others go on; the call fails when no piece is
// left.
TEST(FontDataHolderRoute, PiecesWithoutEndsOrCrossPointsAreLeftOut)
{
    CContourPairing source = Piece(0, 300);
    // The middle piece has no skeleton: its stitching ends cannot be found.
    std::vector<CContourPairing> pieces = Pieces({{0, 100}, {100, 200}, {200, 300}});
    // Points and paths are removed separately, the reverse of how SetLineSkeleton built them.
    pieces[1].skeleton.CleanUp();
    pieces[1].skeleton.CleanUpPaths();
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    CSimpleObjArray out;
    CBaseMathPoint current{0, 0};
    EXPECT_TRUE(holder.GetRouteThroughContours(current, &out, nullptr, pieces.data(), 3, -1, nullptr, nullptr));
    EXPECT_EQ(holder.m_FilledPieceCount, 2);
    // Column points may lie on the borders at 100 and 200 but not between them, where the skipped
    // piece is.
    for (int i = 0; i < out.GetCount(); ++i)
        if (out[i].IsColumn())
            for (int k = 0; k < out[i].GetCount(); ++k) {
                const double x = out[i].points.data[k].x;
                EXPECT_TRUE(x <= 100 + 1e-6 || x >= 200 - 1e-6) << x;
            }

    // None can be sewn: nothing is appended and the needle stays.
    std::vector<CContourPairing> bare;
    // These two pieces touch at 100, so the refusal below comes from the absent skeletons and not
    // from a gap.
    for (double x : {0.0, 100.0})
        bare.push_back(Piece(x, x + 100, false));
    CSimpleObjArray none;
    CBaseMathPoint needle{7, 8};
    EXPECT_FALSE(holder.GetRouteThroughContours(needle, &none, nullptr, bare.data(), 2, -1, nullptr, nullptr));
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(needle.x, 7);
    // The same holder counted 2 in the call before, so the count is reset even when a route fails.
    EXPECT_EQ(holder.m_FilledPieceCount, 0);
}

// The line position is counted from b towards a, and the smallest value wins. With b at x = 50 and
// a at x = 300, the foot at x = 0 has the value -50 / 250 = -0.2 and beats those ahead.
TEST(FontDataHolderRoute, LineEndSearchTakesTheFirstFootAlongTheLine)
{
    std::vector<CContourPairing> pieces = Pieces({{100, 200}, {0, 100}});
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    CPositionDef pos(5, 5);
    // From b = (300, 0) towards a = (0, 0): the foot nearest b wins.
    EXPECT_EQ(holder.GetContourPairingClosestToLineEnd({0, 0}, {300, 0}, pieces.data(), 2, &pos), 0);
    EXPECT_EQ(pos.contourIndex, 0);
    EXPECT_NEAR(pieces[0].GetPoint(pos, false).x, 200, 1e-9);
    // Feet before b (negative parameters) win over those between b and a.
    EXPECT_EQ(holder.GetContourPairingClosestToLineEnd({300, 0}, {50, 0}, pieces.data(), 2, nullptr), 1);
    // Every foot at ten times the line's length or more beyond a: none.
    pos = CPositionDef(5, 5);
    // The line is 10 long and the nearest foot, at x = 200, lies 300 beyond a, thirty lengths
    // away. The position passed in then stays as it was.
    EXPECT_EQ(holder.GetContourPairingClosestToLineEnd({500, 0}, {510, 0}, pieces.data(), 2, &pos), -1);
    EXPECT_EQ(pos.contourIndex, 5);
    EXPECT_EQ(pos.t, 5);
}

// A holder whose pairings are boxes standing on the baseline (y up is negative).
void SetBoxes(CFontDataHolder& holder, const std::vector<std::pair<double, double>>& spans, double height)
{
    // Writes the pairings straight into the holder, without a font. The count and the array must
    // agree, as the holder's loops go by the count.
    holder.m_NumPairings = int(spans.size());
    holder.m_Pairings.reset(new CContourPairing[spans.size()]);
    for (size_t i = 0; i < spans.size(); ++i) {
        CContourPairing& p = holder.m_Pairings[i];
        p.AllocateChildren(0);
        const auto [x0, x1] = spans[i];
        p.GetParent() = MakePolygon({{x0, -height}, {x1, -height}, {x1, 0}, {x0, 0}});
    }
}

TEST(FontDataHolderRoute, NearestPointEntryAndExitByJoinPosition)
{
    struct Case {
        CTTEParams::JoinType join;
        CTTEParams::JoinTypePosition position;
        // Low means on the baseline; otherwise the point is expected at 66.6 of the box's height
        // of 100. The baseline join stays low although its position value would raise both points
        // for the nearest-point join.
        bool entryLow, exitLow;
    };
    const std::vector<Case> cases = {
        {CTTEParams::JoinBaseline, CTTEParams::JoinPosition1, true, true},
        {CTTEParams::JoinNearestPoint, CTTEParams::JoinPosition0, true, true},
        {CTTEParams::JoinNearestPoint, CTTEParams::JoinPosition1, false, false},
        {CTTEParams::JoinNearestPoint, CTTEParams::JoinPosition2, true, false},
        {CTTEParams::JoinNearestPoint, CTTEParams::JoinPosition3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.position));
        CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
        // The exit box is listed first, the entry box last.
        SetBoxes(holder, {{130, 180}, {80, 110}, {10, 60}}, 100);
        CTTEParams params;
        params.m_JoinType = c.join;
        params.m_JoinTypePosition = c.position;
        CBaseMathPoint start{1, 1}, end{1, 1};
        // The 9 shows that the list is added to, not replaced: the entry box goes in front of it,
        // and the others follow it with the exit box last.
        std::list<int> order{9};
        holder.GetNPStartEnd(&params, &start, &end, &order);
        EXPECT_NEAR(start.x, 10, 1e-9);
        EXPECT_NEAR(start.y, c.entryLow ? 0 : -66.6, 1e-9);
        EXPECT_NEAR(end.x, 180, 1e-9);
        EXPECT_NEAR(end.y, c.exitLow ? 0 : -66.6, 1e-9);
        EXPECT_EQ(order, (std::list<int>{2, 9, 1, 0}));
    }

    // A pairing the probe misses gives the point nearest the fallback until a cut is found.
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    SetBoxes(holder, {{10, 60}}, 100);
    // The box now floats between y = -100 and -50. The probe passes x = 10 at about y = -3.3,
    // below the box, so the corner nearest the fallback (0, -5) is returned, which is (10, -50).
    holder.m_Pairings[0].GetParent() = MakePolygon({{10, -100}, {60, -100}, {60, -50}, {10, -50}});
    int index = -1;
    const CBaseMathPoint p = holder.GetStartEndPosition({-1000, -5}, {2000, 0}, {0, -5}, index);
    EXPECT_EQ(index, 0);
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, -50, 1e-9);
    // No pairings: (0, 0), nothing ordered.
    CFontDataHolder empty('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    CBaseMathPoint start{1, 1}, end{1, 1};
    std::list<int> order;
    // With no pairings even null parameters are accepted, and both points are overwritten with
    // zeros.
    empty.GetNPStartEnd(nullptr, &start, &end, &order);
    EXPECT_EQ(start.x, 0);
    EXPECT_EQ(end.y, 0);
    EXPECT_TRUE(order.empty());
}

TEST(FontDataHolderRoute, StartMovesRightOntoTheNearestLevelSkeletonPoint)
{
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    SetBoxes(holder, {{0, 300}}, 20);
    // Fills the simplified tables by hand: one array for the one pairing, holding two pieces whose
    // skeletons run from 2 to 98 and from 102 to 198.
    holder.m_NumSimplifiedArrays = 1;
    holder.m_SimplifiedPairings.reset(new std::unique_ptr<CContourPairing[]>[1]);
    holder.m_NumSimplifiedPairings.reset(new int[1]{2});
    holder.m_SimplifiedPairings[0].reset(new CContourPairing[2]);
    holder.m_SimplifiedPairings[0][0] = Piece(0, 100);
    holder.m_SimplifiedPairings[0][1] = Piece(100, 200);
    // The longest cut of the pieces is 1.6 times their wide width of 20.
    struct Case {
        CBaseMathPoint from;
        double x;
    };
    // From -10 the point at 2 is 12 away and taken; from -40 it is 42 away, beyond 32. From 50 the
    // move goes to 51, as the point must lie to the right. A height off by 0.5 passes, one off by
    // 2 does not.
    for (const Case& c : {Case{{-10, 10}, 2}, Case{{-40, 10}, -40}, Case{{50, 10.5}, 51}, Case{{50, 12}, 50},
                          Case{{98, 10}, 102}, Case{{250, 10}, 250}}) {
        CBaseMathPoint p = c.from;
        holder.OffsetStartPos(p, 0);
        EXPECT_EQ(p.x, c.x) << c.from.x << " " << c.from.y;
        // Just x moves; a start at y = 10.5 is not pulled onto the skeleton's height of 10.
        EXPECT_EQ(p.y, c.from.y);
    }
    CBaseMathPoint p{-10, 10};
    // There is no pairing 1, so the point stays, whereas index 0 moved this same point to 2.
    holder.OffsetStartPos(p, 1);
    EXPECT_EQ(p.x, -10);
}

TEST(FontDataHolderRoute, BoxPointsOnTheLineBetweenCentres)
{
    CBaseMathPoint exit{-1, -1}, entry{-1, -1};
    // The centres are (5, 5) and (25, 5). Each result lies 0.2 inside its box, a hundredth of the
    // 20 between the centres.
    CFontDataHolder::GetTwoRectangleClosestPoints({0, 0}, {10, 10}, {20, 0}, {30, 10}, exit, entry);
    EXPECT_NEAR(exit.x, 9.8, 1e-9);
    EXPECT_NEAR(entry.x, 20.2, 1e-9);
    EXPECT_EQ(exit.y, 5);
    // Overlapping boxes: the far end of the line lies in both.
    CFontDataHolder::GetTwoRectangleClosestPoints({0, 0}, {10, 10}, {5, 0}, {15, 10}, exit, entry);
    // Here the centres are at x = 5 and 10, each on the edge of the other box, and the edge counts
    // as inside.
    EXPECT_NEAR(exit.x, 10, 1e-9);
    EXPECT_NEAR(entry.x, 5, 1e-9);
    // An empty box holds no point: the output stays.
    exit = {-1, -1};
    // The first box has its minimum above its maximum, so no point can fall within it.
    CFontDataHolder::GetTwoRectangleClosestPoints({10, 10}, {0, 0}, {20, 0}, {30, 10}, exit, entry);
    EXPECT_EQ(exit.x, -1);
}

class FontDataHolderRouteFonts : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests do not run without
    // their fonts.
    void SetUp() override { ASSERT_TRUE(QorPlatform::Fonts::Testing::TestFonts().ok); }
};

TEST_F(FontDataHolderRouteFonts, GlyphPiecesRouteIntoColumnsInsideTheGlyph)
{
    CFontDataHolder holder('A', CFontDataHolder::Stage2RepairCrossingsOrRough);
    ASSERT_TRUE(holder.SetupCharacterForSatin(L"Qor Test Quad", 400, false, 'L', kGlyphSize));
    // The pieces exist after this call, so the count must be read afterwards.
    holder.GetSimplified();
    const int n = holder.m_NumSimplifiedPairings[0];
    ASSERT_GE(n, 2);
    CSimpleObjArray out;
    CBaseMathPoint current{0, 0};
    ASSERT_TRUE(holder.GetRouteThroughContours(current, &out, holder.GetContourPairing(0),
                                               holder.m_SimplifiedPairings[0].get(), n, -1, nullptr, nullptr));
    // A piece passed again on the way to the last one counts once more.
    EXPECT_GE(holder.m_FilledPieceCount, n);
    CBaseMathPoint min, max;
    holder.GetCharacterBounds(min, max);
    int columns = 0;
    for (int i = 0; i < out.GetCount(); ++i) {
        if (!out[i].IsColumn())
            continue;
        ++columns;
        for (int k = 0; k < out[i].GetCount(); ++k) {
            const CBaseMathPoint& p = out[i].points.data[k];
            EXPECT_TRUE(p.x >= min.x - 1e-6 && p.x <= max.x + 1e-6 && p.y >= min.y - 1e-6 && p.y <= max.y + 1e-6);
        }
    }
    // Each piece should contribute at least one column.
    EXPECT_GE(columns, n);
    EXPECT_EQ(out[0].kind, Obj::kJump);
    EXPECT_EQ(out[out.lastIndex].kind, Obj::kTieMarker);
}

} // namespace
} // namespace QorSoftware
