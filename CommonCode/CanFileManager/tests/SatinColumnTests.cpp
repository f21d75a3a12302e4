/*
 * Tests the satin column and the routines beneath it. A column is a flat point list made of rungs:
 * a left and a right point each, or two triples of handle, node and handle for Bezier columns. The
 * editing tests check that rungs come and go whole and that refused edits leave the list alone.
 * Others cover integer scaling and index mapping in CStitchManager, and the fit of four-point
 * Lagrange sides with cardinal splines. PlainSearch repeats that fit without shortcuts and must
 * give identical points, so a change to the candidates, their order or their scoring belongs in
 * both places.
 */
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/Lagrange4ToCardinal.h"
#include "CanFileManager/StitchManager.h"
#include "LineGeneratorFakes.h"
#include "Maths/CurveToPixels.h"
#include "Maths/InterpolatedCurve.h"
#include "PlainColumn.h"
#include "PointTypeNames.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using RecordHelpers::Bytes;
using RecordHelpers::FromHex;
using RecordHelpers::Reader;
using RecordHelpers::Writer;

namespace {

using TestColumn = Testing::PlainColumn;

using Testing::BezierLadder;
using Testing::Ladder;

// A default CurvePointType carries no type, which InsertPoint stores as -1, so tests that want a
// corner need K set here.
CurvePointType Corner()
{
    CurvePointType t;
    t.type = K;
    return t;
}

} // namespace

TEST(SatinColumn, CornerPolicy)
{
    TestColumn c;
    // Six points are three rungs. The policy turns the first and last rung from C to K and leaves
    // the middle one curved.
    const std::vector<PointI> pts(6, PointI{1, 1});
    c.SetSatinPoints(pts.data(), std::vector<ECurvePointType>(6, C).data(), 6);
    EXPECT_EQ(c.Column().types, (std::vector<ECurvePointType>{K, K, C, C, K, K}));
    // Only curve points change.
    c.SetSatinPoints(pts.data(), std::vector<ECurvePointType>{H, BS, H, H, BS, H}.data(), 6);
    EXPECT_EQ(c.Column().types, (std::vector<ECurvePointType>{H, BS, H, H, BS, H}));
    // The whole group replaced as given, without the policy.
    EXPECT_TRUE(c.ModifyPointGroup("column", pts.data(), std::vector<ECurvePointType>(6, C).data(), 6,
                                   EModifyPointGroupOperation::Add));
    EXPECT_EQ(c.Column().types, std::vector<ECurvePointType>(6, C));
    // The column is a single group without an index, so column.0 is refused; the operation value 2
    // is refused as well.
    EXPECT_FALSE(c.ModifyPointGroup("column.0", pts.data(), std::vector<ECurvePointType>(6, C).data(), 6,
                                    EModifyPointGroupOperation::Replace));
    EXPECT_FALSE(c.ModifyPointGroup("column", pts.data(), std::vector<ECurvePointType>(6, C).data(), 6,
                                    EModifyPointGroupOperation(2)));
    c.EnforceCornerPolicy();
    EXPECT_EQ(c.Column().types, (std::vector<ECurvePointType>{K, K, C, C, K, K}));

    // An enumeration that changes the points gets the policy, also for an empty column.
    TestColumn empty;
    // The counter proves that the callback ran; without it, the checks inside could be skipped
    // unnoticed.
    int calls = 0;
    empty.EnumPointData(
        [&](const std::string& g, EnumData& d, const MyObject*) {
            ++calls;
            EXPECT_EQ(g, "column");
            EXPECT_EQ(d.type, EnumData::Type::SatinColumn);
            EXPECT_EQ(d.flags, 1u);
            return false;
        },
        nullptr, EnumPointParameters());
    EXPECT_EQ(calls, 1);
    // Puts the column back to C throughout, bypassing the policy, so that the K found at index 1
    // below must come from the enumeration.
    c.ModifyPointGroup("column", pts.data(), std::vector<ECurvePointType>(6, C).data(), 6,
                       EModifyPointGroupOperation::Replace);
    c.SetDirty(false);
    // Returning true reports changed points. That alone sets the dirty flag and runs the policy,
    // although the callback touches nothing.
    c.EnumPointData([](const std::string&, EnumData&, const MyObject*) { return true; }, "column",
                    EnumPointParameters());
    EXPECT_TRUE(c.IsDirty());
    EXPECT_EQ(c.Column().types[1], K);
    EXPECT_EQ(c.GetSelfEmboss()->lines.size(), 0u);
    EXPECT_EQ(c.GetAsContinuousSatinBase(), &c);
}

TEST(SatinColumn, PointsMoveAndRungsGo)
{
    TestColumn c;
    // Three rungs at y 0, 100 and 200, from x 0 to x 100. Index 2 is the left point of the middle
    // rung.
    Ladder(c, 3, C);
    const PointI to{5, 105};
    c.SetDirty(false);
    c.SetPoint("column.2", &to, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(c.Column().points[2], to);
    EXPECT_TRUE(c.IsDirty());
    std::string path;
    EXPECT_EQ(*c.GetLastPoint(&path), (PointI{100, 200}));
    EXPECT_EQ(path, "column.5");
    // A rung goes as a whole; four points must stay.
    EXPECT_TRUE(c.DeletePoint("column.3"));
    // Index 3 is the right point of the middle rung; its partner at index 2, moved above, goes
    // with it.
    EXPECT_EQ(c.Column().points, (std::vector<PointI>{{0, 0}, {100, 0}, {0, 200}, {100, 200}}));
    // The end rungs are left, which the corner policy had already turned into K.
    EXPECT_EQ(c.Column().types, std::vector<ECurvePointType>(4, K));
    EXPECT_FALSE(c.DeletePoint("column.1"));
    EXPECT_FALSE(c.DeletePoint("outline.1"));
}

TEST(SatinColumn, CornerFlagInsertionAddsARungBesideTheSegment)
{
    // The index names a rung (index / 2) and a side (odd is right), and the new rung goes in front
    // of it: index 5 is on rung 2, so the new pair lands at 4 and 5. The clicked side gets the
    // point as given, the other side the place equally far along its own rail.
    struct Case {
        const char* path;
        PointI point;
        size_t at; // where the new rung's left point goes
        PointI left, right;
    } cases[] = {
        {"column.5", {100, 150}, 4, {0, 150}, {100, 150}}, // between rungs 1 and 2, clicked on the right
        // Clicked on the left beside the rail: the first of the equally near pixels
        // (distance max + min / 2) gives the place on the right.
        {"column.4", {-3, 160}, 4, {-3, 160}, {100, 159}},
        {"column.6", {2, 250}, 6, {2, 250}, {100, 249}}, // between rungs 2 and 3
        {"column.0", {0, 30}, 2, {0, 30}, {100, 30}},     // the first segment for indices 0 to 3
        {"column.1", {100, 70}, 2, {0, 70}, {100, 70}},
        {"column.3", {100, 70}, 2, {0, 70}, {100, 70}},
    };
    for (const auto& k : cases) {
        TestColumn c;
        Ladder(c, 4);
        c.SetDirty(false);
        ASSERT_TRUE(c.InsertPoint(k.path, k.point, Corner(), EInsertPointMode::Plain)) << k.path;
        const auto& p = c.Column().points;
        ASSERT_EQ(p.size(), 10u);
        EXPECT_EQ(p[k.at], k.left) << k.path;
        EXPECT_EQ(p[k.at + 1], k.right) << k.path;
        EXPECT_EQ(c.Column().types[k.at], K);
        EXPECT_TRUE(c.IsDirty());
    }
    // No type given: the new points carry none (-1).
    TestColumn c;
    Ladder(c, 2);
    ASSERT_TRUE(c.InsertPoint("column.1", {100, 50}, CurvePointType{}, EInsertPointMode::Plain));
    EXPECT_EQ(int32_t(c.Column().types[2]), -1);

    // Refused, with the column unchanged.
    for (const char* path : {"column.8", "column.x", "outline.1", "column"}) {
        // Four rungs have the indices 0 to 7, so 8 is out of range. The other paths have no
        // number, the wrong group or no index.
        TestColumn r;
        Ladder(r, 4);
        const auto before = r.Column().points;
        EXPECT_FALSE(r.InsertPoint(path, {0, 50}, Corner(), EInsertPointMode::Plain)) << path;
        EXPECT_EQ(r.Column().points, before);
    }
    TestColumn one;
    // A single rung has no segment that could be divided.
    Ladder(one, 1);
    EXPECT_FALSE(one.InsertPoint("column.1", {0, 50}, Corner(), EInsertPointMode::Plain));
    TestColumn odd;
    // Five points are two and a half rungs.
    const std::vector<PointI> five = {{0, 0}, {100, 0}, {0, 100}, {100, 100}, {0, 200}};
    odd.SetSatinPoints(five.data(), std::vector<ECurvePointType>(5, K).data(), 5);
    EXPECT_FALSE(odd.InsertPoint("column.1", {0, 50}, Corner(), EInsertPointMode::Plain));
    // A rung whose two rails do not move between rungs has no range to insert into.
    TestColumn flat;
    const std::vector<PointI> same = {{0, 0}, {100, 0}, {0, 0}, {100, 0}};
    flat.SetSatinPoints(same.data(), std::vector<ECurvePointType>(4, K).data(), 4);
    EXPECT_FALSE(flat.InsertPoint("column.1", {0, 50}, Corner(), EInsertPointMode::Plain));
}

TEST(SatinColumn, BezierInsertionSplitsBothSidesBeforeTheClickedRung)
{
    TestColumn c;
    // Two rungs of six points, left triple before right triple. Insertion divides the segment in
    // front of the clicked rung, so indices 0 to 5 have nothing to divide.
    BezierLadder(c, 2);
    EXPECT_FALSE(c.InsertPoint("column.4", {0, 50}, Corner(), EInsertPointMode::Plain)); // first rung
    EXPECT_FALSE(c.InsertPoint("column.2", {0, 50}, Corner(), EInsertPointMode::Plain));

    const PointI click{3, 50};
    ASSERT_TRUE(c.InsertPoint("column.8", click, Corner(), EInsertPointMode::Plain));
    const auto& p = c.Column().points;
    const auto& t = c.Column().types;
    ASSERT_EQ(p.size(), 18u);
    EXPECT_EQ(std::vector<ECurvePointType>(t.begin() + 6, t.begin() + 12), (std::vector<ECurvePointType>{H, BS, H, H, BS, H}));
    // Both sides are split halfway down their segment (de Casteljau at 0.5, each step
    // rounded), the neighbours' handles shortened; the clicked left side's new triple
    // is then moved so that its node lies on the point.
    EXPECT_EQ(p[2], (PointI{0, 15}));
    // Halving gives y 33, 51 and 68, as the right side shows below. The clicked side is then
    // shifted by (3,-1), which takes its node from (0,51) to the click at (3,50) and its handles
    // to 32 and 67.
    EXPECT_EQ(p[6], (PointI{3, 32}));
    EXPECT_EQ(p[7], click);
    EXPECT_EQ(p[8], (PointI{3, 67}));
    // The neighbours' handles facing the new rung now lie 15 from their nodes at y 0 and 100.
    EXPECT_EQ(p[12], (PointI{0, 85}));
    EXPECT_EQ(std::vector<PointI>(p.begin() + 9, p.begin() + 12),
              (std::vector<PointI>{{100, 33}, {100, 51}, {100, 68}}));
    EXPECT_EQ(p[5], (PointI{100, 15}));
    EXPECT_EQ(p[15], (PointI{100, 85}));
    // The old second rung moved up by six points.
    EXPECT_EQ(p[13], (PointI{0, 100}));
    EXPECT_EQ(p[16], (PointI{100, 100}));

    // A malformed column (not whole rungs) is refused and restored.
    TestColumn bad;
    BezierLadder(bad, 2);
    // With ten points index 8 still exists, so the refusal comes from the incomplete rung and not
    // from the path.
    bad.Column().points.resize(10);
    bad.Column().types.resize(10);
    const auto before = bad.Column().points;
    EXPECT_FALSE(bad.InsertPoint("column.8", click, Corner(), EInsertPointMode::Plain));
    EXPECT_EQ(bad.Column().points, before);
}

TEST(SatinColumn, OppositeSidePointAndEmbossTransfer)
{
    const std::vector<PointI> other = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    // The position is carried over in proportion and cut to a whole index: 19 is 9 / 10 of the
    // way, and 9 * 4 / 10 = 3.6 gives index 3. Refused are an empty range, where the proportion
    // would divide by zero, and positions outside the range.
    struct Case {
        int32_t position, start, end, otherStart, otherEnd;
        bool ok;
        PointI point;
    } cases[] = {
        {15, 10, 20, 0, 4, true, {0, 2}},  {10, 10, 20, 1, 3, true, {0, 1}}, {19, 10, 20, 0, 4, true, {0, 3}},
        {10, 10, 10, 0, 4, false, {}},     {30, 10, 20, 0, 4, false, {}},    {0, 10, 20, 0, 4, false, {}},
    };
    for (const auto& c : cases) {
        // No case expects (-9,-9), so a call that reports success without writing a point is
        // caught.
        PointI out{-9, -9};
        EXPECT_EQ(SContinuousSatinBaseImpl::GetOppositeSidePoint(out, c.position, c.start, c.end, other, c.otherStart,
                                                                 c.otherEnd),
                  c.ok)
            << c.position;
        if (c.ok) {
            EXPECT_EQ(out, c.point);
        }
    }

    TestColumn source, target;
    const PointI line[2] = {{1, 1}, {2, 2}};
    const int32_t types[2] = {1, 1};
    source.GetSelfEmboss()->AddLine(line, types, 2, EIsQorBezierCurveAllowed::No);
    EXPECT_EQ(&SContinuousSatinBaseImpl::CopyEmbossTo(source.GetSelfEmboss(), target), &target);
    EXPECT_EQ(target.GetSelfEmboss()->lines.size(), 1u);
    // A null source leaves the line copied before in place. The running stitch below has no emboss
    // object to receive one, and the call must cope with that.
    SContinuousSatinBaseImpl::CopyEmbossTo(nullptr, target);
    EXPECT_EQ(target.GetSelfEmboss()->lines.size(), 1u);
    SRunningStitch run;
    SContinuousSatinBaseImpl::CopyEmbossTo(source.GetSelfEmboss(), run);
    EXPECT_EQ(run.GetSelfEmboss(), nullptr);
}

TEST(SatinColumn, StoreRecord)
{
    TestColumn c;
    Ladder(c, 2);
    Writer w;
    c.Serialize(w, SchemaTriple{0, 0, SchemaWriteVersion::Current});
    // Count 4, then x, y varints and the type of each point.
    EXPECT_EQ(w.GetBytes(), FromHex("04000000 000001 c8010001 00c80101 c801c80101"));
    TestColumn back;
    Reader r(w.GetBytes());
    back.Serialize(r, SchemaTriple{0, 0, SchemaWriteVersion::Current});
    EXPECT_EQ(back.Column().points, c.Column().points);
    EXPECT_EQ(back.Column().types, c.Column().types);
}

TEST(StitchManager, IndexMappingAndMulDiv)
{
    // MulDiv computes a * b / c and cuts towards zero: 21 / 2 gives 10 and -21 / 2 gives -10. A
    // zero c returns the plain product. The product may exceed 32 bits on the way, as in 2^20 *
    // 2^20 / 2^10 = 2^30.
    struct M {
        int32_t a, b, c, r;
    } muls[] = {{7, 3, 2, 10},  {-7, 3, 2, -10}, {7, -3, -2, 10}, {7, 3, 0, 21},
                {0, 5, 3, 0},   {-7, 3, 0, -21}, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
                {1 << 20, 1 << 20, 1 << 10, 1 << 30}, {-5, 1, 2, -2}};
    for (auto m : muls)
        EXPECT_EQ(CStitchManager::MulDiv(m.a, m.b, m.c), m.r) << m.a << " " << m.b << " " << m.c;

    const std::vector<PointI> a = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // Each point of b gets an index into a, and the indices do not go backwards: (1,0) after (3,0)
    // gives 3 again, not 1. A repeated point keeps its index. Points that are not in a count on
    // from the last index, 2 and 3 after 1, or from 0 when nothing matched before.
    struct G {
        std::vector<PointI> b;
        std::vector<int32_t> out;
    } cases[] = {
        {{{1, 0}, {3, 0}}, {1, 3}},
        {{{1, 0}, {1, 0}, {4, 0}}, {1, 1, 4}},
        {{{1, 0}, {9, 9}, {8, 8}}, {1, 2, 3}},
        {{{9, 9}}, {0}},
        {{{9, 9}, {8, 8}, {7, 7}}, {0, 1, 2}},
        {{{3, 0}, {1, 0}}, {3, 3}},
    };
    for (const auto& g : cases) {
        // -99 is no possible result here, so an entry left unwritten fails the comparison.
        std::vector<int32_t> out(g.b.size(), -99);
        CStitchManager::GenerateIndices(a.data(), 5, g.b.data(), int32_t(g.b.size()), out.data());
        EXPECT_EQ(out, g.out);
    }
}

TEST(StitchManager, ContinuousColumnGoesToTheInstalledGenerator)
{
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    const PointI pts[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    const int32_t types[4] = {1, 1, 1, 1};
    CStitchManager::ContinuousColumn(*ctx, pts, types, 4, 4, 0, {}, nullptr); // nothing installed
    // Installed after the first call, which had no generator to go to; hence one recorded call
    // below.
    FakeGenerators::Columns columns;
    Properties::FillDensityData2 density;
    // The arguments have to arrive unchanged: the density keeps its minus sign, and the density
    // data is the caller's own object.
    CStitchManager::ContinuousColumn(*ctx, pts, types, 4, -40, 7, 1u, &density);
    ASSERT_EQ(columns.calls.size(), 1u);
    EXPECT_EQ(columns.calls[0].points.size(), 4u);
    EXPECT_EQ(columns.calls[0].density, -40);
    EXPECT_EQ(columns.calls[0].pattern, 7);
    ASSERT_TRUE(columns.calls[0].section);
    EXPECT_EQ(*columns.calls[0].section, 1u);
    EXPECT_EQ(columns.calls[0].densityData, &density);
}

TEST(ColumnFitting, SidesAreFittedWithCardinalSplines)
{
    const PointI a[4] = {{0, 0}, {100, 60}, {200, -40}, {300, 20}};
    const PointI b[4] = {{0, 80}, {100, 140}, {200, 40}, {300, 100}};
    std::vector<PointI> outA, outB;
    // Both sides get the same number of control points, four to six. The end points are kept
    // exactly.
    Lagrange4ToCardinal(a, b, outA, outB);
    ASSERT_GE(outA.size(), 4u);
    ASSERT_LE(outA.size(), 6u);
    EXPECT_EQ(outA.size(), outB.size());
    EXPECT_EQ(outA.front(), a[0]);
    EXPECT_EQ(outA.back(), a[3]);
    EXPECT_EQ(outB.front(), b[0]);
    EXPECT_EQ(outB.back(), b[3]);
    // The interior points lie on the old curve.
    auto curve = QorSoftware::Maths::MakeInterpolatedCurve(20);
    // The buffer is sized from GetPointCount with one spare element, then cut to the number of
    // pixels that GetPoints wrote.
    std::vector<PointI> pixels(size_t(curve->GetPointCount(a, 4)) + 1);
    pixels.resize(size_t(curve->GetPoints(a, 4, pixels.data())));
    for (size_t i = 1; i + 1 < outA.size(); ++i)
        EXPECT_NE(std::find(pixels.begin(), pixels.end(), outA[i]), pixels.end()) << i;
    // The fit follows the old curve within a few units.
    const auto [mean, worst] = Private::CalculateError(pixels.data(), int32_t(pixels.size()), outA);
    EXPECT_LT(worst, 6.0);
    EXPECT_LE(mean, worst);
    // Deterministic.
    std::vector<PointI> againA, againB;
    // The candidates are pseudo-random, so equal results require the sequence to start anew with
    // each call.
    Lagrange4ToCardinal(a, b, againA, againB);
    EXPECT_EQ(againA, outA);
    EXPECT_EQ(againB, outB);
}

namespace {

// The search without any shortcut: every candidate scored in full.
std::pair<std::vector<PointI>, std::vector<PointI>> PlainSearch(const PointI a[4], const PointI b[4])
{
    // Tries 64 candidates each with 4, 5 and 6 control points and keeps the last one that beat the
    // best so far by a margin. The outcome depends on the order of the candidates, so the loops
    // and draws must follow those of Lagrange4ToCardinal.
    auto curve = QorSoftware::Maths::MakeInterpolatedCurve(20);
    auto sample = [&](const PointI* side) {
        std::vector<PointI> px(size_t(curve->GetPointCount(side, 4)) + 1);
        // The list is made to end on the last given point and repeated neighbours are dropped, so
        // its last index stands for the end of the side.
        px.resize(size_t(curve->GetPoints(side, 4, px.data())));
        if (px.empty() || !(px.back() == side[3]))
            px.push_back(side[3]);
        px.erase(std::unique(px.begin(), px.end()), px.end());
        return px;
    };
    const auto pa = sample(a), pb = sample(b);
    const int32_t na = int32_t(pa.size()), nb = int32_t(pb.size());
    // The four given points remain the result if no candidate is complete.
    std::vector<PointI> outA(a, a + 4), outB(b, b + 4);
    double best = 1e300;
    // r runs on through all attempts, so leaving out a single draw would change the candidates
    // after it.
    uint32_t r = 0;
    // The placeholder -1024 is more than 8 away from every pixel index, so unset entries do not
    // block a position.
    auto far = [](int32_t v, const std::vector<int32_t>& e) {
        return std::all_of(e.begin(), e.end(), [&](int32_t x) { return std::abs(v - x) >= 8; });
    };
    for (int32_t n = 4; n <= 6; ++n)
        for (int attempt = 0; attempt < 64; ++attempt) {
            std::vector<int32_t> ia(size_t(n), -1024), ib(size_t(n), -1024);
            ia[0] = ib[0] = 0;
            ia.back() = na - 1;
            ib.back() = nb - 1;
            for (int32_t j = 1; j <= n - 2; ++j) {
                if (attempt == 0) {
                    // Attempt 0 spreads the points evenly: with 301 pixels and n = 4 the indices
                    // are 299 / 3 + 1 = 100 and 598 / 3 + 1 = 200. If a place is already taken,
                    // the entry stays at -1024.
                    const int32_t x = CStitchManager::MulDiv(j, na - 2, n - 1) + 1;
                    const int32_t y = CStitchManager::MulDiv(j, nb - 2, n - 1) + 1;
                    if (std::count(ia.begin(), ia.end(), x) == 0 && std::count(ib.begin(), ib.end(), y) == 0)
                        ia[size_t(j)] = x, ib[size_t(j)] = y;
                    continue;
                }
                // Up to 256 draws for a place that is at least 8 pixels from the others on both
                // sides; if none is found, the entry stays unset.
                for (int d = 0; d < 256; ++d) {
                    r = r * 1664525u + 1013904223u;
                    // r >> 3 has 29 bits, so scaling by 2^29 gives 0 to na - 3, and adding 1 keeps
                    // the index strictly between the two ends. Both sides use the same draw and so
                    // lie at about the same fraction of their length.
                    const int32_t x = CStitchManager::MulDiv(int32_t(r >> 3), na - 2, 1 << 29) + 1;
                    const int32_t y = CStitchManager::MulDiv(int32_t(r >> 3), nb - 2, 1 << 29) + 1;
                    if (far(x, ia) && far(y, ib)) {
                        ia[size_t(j)] = x, ib[size_t(j)] = y;
                        break;
                    }
                }
            }
            // An unset entry rules the candidate out; otherwise -1024 would be used to index the
            // pixels below.
            if (std::count(ia.begin(), ia.end(), -1024) || std::count(ib.begin(), ib.end(), -1024))
                continue;
            // The draws come in no order. Since both sides scale the same draw, sorting them
            // separately still keeps matching points at the same place in both lists.
            std::sort(ia.begin(), ia.end());
            std::sort(ib.begin(), ib.end());
            std::vector<PointI> ca{a[0]}, cb{b[0]};
            for (int32_t j = 1; j <= n - 2; ++j) {
                ca.push_back(pa[size_t(ia[size_t(j)])]);
                cb.push_back(pb[size_t(ib[size_t(j)])]);
            }
            ca.push_back(a[3]);
            cb.push_back(b[3]);
            const auto ea = Private::CalculateError(pa.data(), na, ca);
            const auto eb = Private::CalculateError(pb.data(), nb, cb);
            // The worse side decides, and the largest error weighs more than the mean: a mean of 2
            // and a maximum of 6 give 0.6 + 4.2 = 4.8.
            const double score = std::max(0.3 * ea.first + 0.7 * ea.second, 0.3 * eb.first + 0.7 * eb.second);
            // A candidate has to be clearly better: a best score of 5.5 gives way to scores below
            // 5. This favours earlier candidates, which have no more points than later ones.
            if (!(best > 1.1 * score))
                continue;
            outA = ca;
            outB = cb;
            best = score;
            // A score this small ends the search, so a later candidate cannot replace it even if
            // it is better.
            if (score < 0.2)
                return {outA, outB};
        }
    return {outA, outB};
}

} // namespace

TEST(ColumnFitting, ShortcutsGiveTheResultOfTheFullSearch)
{
    const PointI sides[][4] = {{{0, 0}, {100, 60}, {200, -40}, {300, 20}},     {{0, 80}, {100, 140}, {200, 40}, {300, 100}},
                               {{10, 10}, {60, 90}, {140, 120}, {220, 60}},    {{0, 50}, {70, 140}, {150, 160}, {240, 90}},
                               {{0, 0}, {30, 5}, {60, -5}, {90, 0}},           {{0, 300}, {250, 320}, {500, 250}, {700, 330}}};
    // The sides stand in pairs, 0 with 1, 2 with 3 and 4 with 5.
    for (size_t i = 0; i + 1 < std::size(sides); i += 2) {
        std::vector<PointI> outA, outB;
        Lagrange4ToCardinal(sides[i], sides[i + 1], outA, outB);
        const auto [refA, refB] = PlainSearch(sides[i], sides[i + 1]);
        EXPECT_EQ(outA, refA) << i;
        EXPECT_EQ(outB, refB) << i;
    }
}

TEST(ColumnFitting, ErrorIsTheNearestPixelOfTheWholeNewCurve)
{
    auto curve = QorSoftware::Maths::MakeInterpolatedCurve(20);
    const PointI side[4] = {{0, 0}, {150, 90}, {260, -70}, {400, 30}};
    std::vector<PointI> old(size_t(curve->GetPointCount(side, 4)) + 1);
    old.resize(size_t(curve->GetPoints(side, 4, old.data())));
    // Besides ordinary fits there is a line that starts and ends far from the old curve, and one
    // whose controls run backwards. For these the nearest pixel may lie anywhere on the new curve,
    // so a search that assumes equal direction would fail.
    for (const auto& controls : std::vector<std::vector<PointI>>{
             {side[0], side[3]}, {side[0], old[200], side[3]}, {side[0], old[90], old[300], side[3]},
             {{-500, 400}, {900, -300}}, {side[3], old[150], side[0]}}) {
        std::vector<PointI> q;
        QorSoftware::Maths::CardinalCurveToPixelLine(q, controls.data(), int(controls.size()), false);
        double sum = 0, worst = 0;
        for (const PointI& p : old) {
            int64_t best = INT64_MAX;
            for (const PointI& r : q) {
                const int64_t dx = std::abs(p.x - r.x), dy = std::abs(p.y - r.y);
                // Twice the distance max + min / 2, which keeps it in whole numbers: 3 and 4 give
                // 3 + 4 + 4 = 11, halved below to 5.5.
                best = std::min(best, dx + dy + std::max(dx, dy));
            }
            sum += double(best);
            worst = std::max(worst, double(best));
        }
        const auto [mean, max] = Private::CalculateError(old.data(), int32_t(old.size()), controls);
        // The mean is taken over the old pixels; the number of pixels on the new curve does not
        // enter.
        EXPECT_DOUBLE_EQ(mean, sum * 0.5 / double(old.size()));
        EXPECT_DOUBLE_EQ(max, worst * 0.5);
    }
}

TEST(ColumnFitting, ShortAndDegenerateSidesKeepTheLagrangePoints)
{
    // A side of one pixel, and sides too short for control points 8 pixels apart.
    const PointI dot[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    const PointI shortSide[4] = {{0, 0}, {2, 0}, {4, 0}, {6, 0}};
    const PointI longSide[4] = {{0, 50}, {100, 50}, {200, 50}, {300, 50}};
    // The arrays become pointers inside the pairs, so sa + 4 and sb + 4 mark the end of the four
    // given points. Next to the single pixel the long side comes back as given too.
    for (const auto& [sa, sb] : {std::pair{dot, longSide}, std::pair{longSide, dot}, std::pair{shortSide, shortSide}}) {
        std::vector<PointI> outA, outB;
        Lagrange4ToCardinal(sa, sb, outA, outB);
        EXPECT_EQ(outA, std::vector<PointI>(sa, sa + 4));
        EXPECT_EQ(outB, std::vector<PointI>(sb, sb + 4));
    }
    // A straight side is fitted exactly: its error is zero.
    std::vector<PointI> pixels;
    // 301 pixels with both ends included, matching the controls at 0, 150 and 300.
    for (int x = 0; x <= 300; ++x)
        pixels.push_back({x, 50});
    const auto [mean, worst] =
        Private::CalculateError(pixels.data(), int32_t(pixels.size()), {{0, 50}, {150, 50}, {300, 50}});
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(worst, 0.0);
}
