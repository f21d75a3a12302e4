// The split-up form of older Bezier paths, the anchor kinds of handles, and the
// conversions between the path kinds with what each takes over from its source.
#include "Brushwise/Draw/PathConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

using Points = std::vector<PointF>;
using BezierStates = std::vector<StatesBezierPoint>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Only the point count is passed on, so the states must be at least as many as the points. A count
// that is no multiple of three leaves the path without a curve, as TriplesMustComeWhole shows.
std::unique_ptr<CQorBezierPath> TriplePathOf(const Points& points, const BezierStates& states)
{
    auto path = MakeQorBezierPath();
    path->AddCurveWithPointTriples(points.data(), states.data(), points.size());
    return path;
}

// Two triples from (0, 0) to (90, 30) bending through (30, 60) and (60, -30), the
// anchor states given.
std::unique_ptr<CQorBezierPath> BentPath(StatesBezierPoint first, StatesBezierPoint second)
{
    // Each triple is handle in, anchor, handle out, so the anchors are the second and fifth
    // points. The cubic between them runs over points 1 to 4; the outermost two points repeat
    // their anchors because no piece lies beyond the ends.
    return TriplePathOf({{0, 0}, {0, 0}, {30, 60}, {60, -30}, {90, 30}, {90, 30}},
                        {ControlPoint, first, ControlPoint, ControlPoint, second, ControlPoint});
}

// Plain copies of a converted curve's points and flags, so that two conversions can be compared as
// a whole with one ==.
struct Fitted {
    std::vector<PointF> points;
    std::vector<StatesCornerNonCorner> states;
    friend bool operator==(const Fitted&, const Fitted&) = default;
};

// A path without curves gives an empty Fitted. Two failed conversions would therefore compare
// equal, so a test that compares results must also check that one of them has points.
Fitted FirstCurveOf(const CQorCurvePath& path)
{
    if (path.curves.empty())
        return {};
    return {path.curves[0].points.Items(), path.curves[0].states.Items()};
}

} // namespace

// Flag 1 marks a corner and 0 everything else, handles and smooth anchors alike; which 0 is an
// anchor follows from its place, two handles after the anchor before it. An anchor beside a
// straight piece or at a path end has no handle there and repeats itself instead. In {a, s, c3,
// c4, b} with {1, 1, 0, 0, 1} the piece a to s is straight, so s becomes s, s, c3: its own
// position coming in, c3 going out.
TEST(BezierSplitUp, AnchorsTakeTheirNeighboursAsControlPoints)
{
    // Around s the handles are c2 - s = (-10, 20) and c3 - s = (10, -20), equal in length and
    // opposite, which is what makes s symmetric in the third case.
    const PointF a{0, 0}, c1{10, 20}, c2{30, 20}, s{40, 0}, c3{50, -20}, c4{70, -20}, b{80, 0};
    struct Case {
        const char* what;
        Points points;
        std::vector<int> flags;
        Points triples;
        BezierStates states;
    };
    const std::vector<Case> cases = {
        {"a straight line", {a, b}, {1, 1}, {a, a, a, b, b, b},
         {ControlPoint, CornerAnchor, ControlPoint, ControlPoint, CornerAnchor, ControlPoint}},
        {"one curved piece", {a, c1, c2, b}, {1, 0, 0, 1}, {a, a, c1, c2, b, b},
         {ControlPoint, CornerAnchor, ControlPoint, ControlPoint, CornerAnchor, ControlPoint}},
        // The handles at s mirror each other: a symmetric anchor.
        {"a smooth anchor between curved pieces", {a, c1, c2, s, c3, c4, b}, {1, 0, 0, 0, 0, 0, 1},
         {a, a, c1, c2, s, c3, c4, b, b},
         {ControlPoint, CornerAnchor, ControlPoint, ControlPoint, SymmetricAnchor, ControlPoint, ControlPoint,
          CornerAnchor, ControlPoint}},
        {"a line, then a curved piece", {a, s, c3, c4, b}, {1, 1, 0, 0, 1}, {a, a, a, s, s, c3, c4, b, b},
         {ControlPoint, CornerAnchor, ControlPoint, ControlPoint, CornerAnchor, ControlPoint, ControlPoint,
          CornerAnchor, ControlPoint}},
        {"empty", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const auto lists = GetPointTriplesFromBezierSplitUpCurve(c.points.data(), c.flags.data(), c.points.size());
        // Empty input is a success with empty lists, not a failure; a failure is a result that
        // tests false.
        ASSERT_TRUE(lists) << c.what;
        EXPECT_EQ(lists->points, c.triples) << c.what;
        EXPECT_EQ(lists->states, c.states) << c.what;

        auto path = MakeQorBezierPath();
        EXPECT_TRUE(path->AddBezierSplitUpCurve(c.points, c.flags)) << c.what;
        // The empty case also adds a curve, one without points, so the curve count is 1 for every
        // case here.
        ASSERT_EQ(path->curves.size(), 1u) << c.what;
        EXPECT_EQ(path->curves[0].points, c.triples) << c.what;
    }
}

// Lists read from a file need not keep the form; the walk would read neighbours the
// list does not have (AddressSanitizer watches).
TEST(BezierSplitUp, ListsWithoutTheNeighboursTheirAnchorsNeedAreRejected)
{
    // Each list breaks the form differently: {0, 1} starts without a corner, {1, 0, 0} has two
    // handles and no anchor after them, {1, 0} stops after one handle. In {1, 0, 0, 0, 0} the
    // fourth entry is a smooth anchor, and the single 0 after it is a handle with neither partner
    // nor end anchor.
    const std::vector<std::vector<int>> cases = {{0, 1}, {1, 0, 0}, {1, 1, 0}, {0}, {1, 0}, {1, 0, 0, 0, 0}};
    for (const std::vector<int>& flags : cases) {
        const std::string what = ::testing::PrintToString(flags);
        // Exactly sized, so that a read past the end shows.
        auto points = std::make_unique<PointF[]>(flags.size());
        for (std::size_t i = 0; i < flags.size(); ++i)
            points[i] = {float(i), 0};
        EXPECT_FALSE(GetPointTriplesFromBezierSplitUpCurve(points.get(), flags.data(), flags.size())) << what;

        // The same list goes through the conversion of a whole path, where a rejected curve must
        // not make the conversion itself fail.
        auto bezier = MakeBezierPath();
        auto& curve = bezier->curves.emplace_back();
        for (std::size_t i = 0; i < flags.size(); ++i) {
            curve.points.push_back(points[i]);
            curve.states.push_back(flags[i] == 1 ? Corner : NonCorner);
        }
        bezier->curves.emplace_back(); // an empty curve converts to an empty curve
        const auto converted = ConvertBezierPathToQorBezierPath(*bezier);
        ASSERT_TRUE(converted) << what;
        // Two curves go in and one comes out: the malformed curve is left out, and the one that
        // remains is the empty curve added after it.
        ASSERT_EQ(converted->curves.size(), 1u) << what;
        EXPECT_TRUE(converted->curves[0].points.empty()) << what;
    }
}

// The kind comes from the directions and lengths of the two handles: opposite and equally long is
// symmetric, opposite with different lengths is smooth, anything else a corner. Opposite has some
// tolerance: (-10, -10) against (10, 10.5) is about 1.4 degrees off straight and still smooth,
// while (10, 1.5) against (-10, 0) is about 8.5 degrees off and a corner.
TEST(BezierSplitUp, HandleDirectionsGiveTheAnchorKind)
{
    struct Case {
        PointF in, out;
        StatesBezierPoint kind;
    };
    // The cases give handles as offsets, but the function takes positions, so they are added to p.
    // An anchor away from the origin shows that the differences are used and not the raw
    // coordinates.
    const PointF p{100, 100};
    const std::vector<Case> cases = {
        {{-10, 0}, {10, 0}, SymmetricAnchor},
        {{-10, 0}, {20, 0}, SmoothAnchor},
        {{-10, 0}, {0, 10}, CornerAnchor},
        {{-10, 0}, {10, 1.5f}, CornerAnchor}, // about 171 degrees
        {{0, 0}, {10, 0}, CornerAnchor},      // a handle of length 0
        {{0, -10}, {0, 10}, SymmetricAnchor},
        {{-10, -10}, {10, 10.5f}, SmoothAnchor},
        {{kNaN, 0}, {10, 0}, CornerAnchor},
        {{-10, 0}, {kNaN, kNaN}, CornerAnchor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetermineBezierCurveEndType({p.x + c.in.x, p.y + c.in.y}, p, {p.x + c.out.x, p.y + c.out.y}),
                  c.kind)
            << c.in.x << "," << c.in.y << " / " << c.out.x << "," << c.out.y;
}

// Covers the float and the integer overload. Four points are refused outright; the first triple is
// not taken and the fourth point dropped.
TEST(BezierSplitUp, TriplesMustComeWhole)
{
    auto path = MakeQorBezierPath();
    const Points four = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    const BezierStates states(4, ControlPoint);
    path->AddCurveWithPointTriples(four.data(), states.data(), 4);
    const std::vector<PointI> fourI = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    path->AddCurveWithPointTriples(fourI.data(), states.data(), 4);
    EXPECT_TRUE(path->curves.empty());
    // A count of 3 uses the first three of the four points and states, and the integers arrive as
    // floats.
    path->AddCurveWithPointTriples(fourI.data(), states.data(), 3);
    ASSERT_EQ(path->curves.size(), 1u);
    EXPECT_EQ(path->curves[0].points, (Points{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(path->curves[0].states.size(), 3u);
}

// Fill, line, transform and name go over in every conversion; flags and parent go over in all but
// cardinal to curve. The result is a node of its own, with a new object id and a change id that
// starts at 1.
TEST(PathConversions, EachConversionTakesOverWhatItsTableSays)
{
    // Declared before the paths that point to it, so it is destroyed after them and their parent
    // links stay valid throughout the test.
    CGroup parent;
    auto fill = FillProperties{};
    fill.color = 0xFF123456;
    auto line = LineProperties{};
    line.width = 7;
    CMatrix3x3 moved;
    moved.m[0][2] = 5;
    const auto prepare = [&](CPathBase& p) {
        p.fill = fill;
        p.line = line;
        p.SetFlags(kDrawNodeSelected);
        p.SetTransform(moved);
        p.SetName(L"Leaf");
        p.SetParentLink(&parent);
    };
    // With flagsAndParent false the result must have no flags and no parent, so a conversion that
    // starts copying them fails here as well.
    const auto expectTaken = [&](const CPathBase& got, const CPathBase& source, bool flagsAndParent,
                                 const char* what) {
        EXPECT_TRUE(SameFill(got.fill, fill)) << what;
        EXPECT_TRUE(SameLine(got.line, line)) << what;
        EXPECT_EQ(got.GetFlags(), flagsAndParent ? kDrawNodeSelected : 0u) << what;
        EXPECT_EQ(got.GetParent(), flagsAndParent ? &parent : nullptr) << what;
        EXPECT_EQ(got.GetTransform().m[0][2], 5.0f) << what;
        EXPECT_EQ(got.GetName(), L"Leaf") << what;
        EXPECT_NE(got.GetObjectID(), source.GetObjectID()) << what;
        EXPECT_EQ(got.GetChangeID(), 1u) << what;
    };

    auto bezier = MakeBezierPath();
    prepare(*bezier);
    // A change id other than 1 on the source shows that the result's 1 is a fresh start and not a
    // copied value.
    bezier->SetChangeID(9);
    expectTaken(*ConvertBezierPathToQorBezierPath(*bezier), *bezier, true, "bezier to triples");
    auto triples = MakeQorBezierPath();
    prepare(*triples);
    const auto curve = ConvertQorBezierPathToQorCurvePath(*triples);
    expectTaken(*curve, *triples, true, "triples to curve");
    EXPECT_TRUE(curve->curves.empty());
    expectTaken(*ConvertQorBezierPathToCardinal(*triples), *triples, true, "triples to cardinal");
    auto cardinal = MakeCardinalPath();
    prepare(*cardinal);
    expectTaken(*MakeQorCurveFromCardinalPath(*cardinal), *cardinal, false, "cardinal to curve");
}

TEST(PathConversions, TriplesBecomeFittedCornerFlaggedPoints)
{
    // A straight triple pair gives its two ends, both corners; the same in both targets.
    auto straight = TriplePathOf({{0, 0}, {0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}},
                                 {ControlPoint, CornerAnchor, ControlPoint, ControlPoint, CornerAnchor, ControlPoint});
    const auto curve = ConvertQorBezierPathToQorCurvePath(*straight);
    ASSERT_EQ(curve->curves.size(), 1u);
    EXPECT_EQ(curve->curves[0].points.front(), (PointF{0, 0}));
    EXPECT_EQ(curve->curves[0].points.back(), (PointF{100, 0}));
    EXPECT_EQ(curve->curves[0].states.front(), Corner);
    EXPECT_EQ(curve->curves[0].states.back(), Corner);
    // Both targets must hold the same points and flags, so a change to the fitting for one of them
    // has to reach the other.
    const auto cardinal = ConvertQorBezierPathToCardinal(*straight);
    ASSERT_EQ(cardinal->curves.size(), 1u);
    EXPECT_EQ(cardinal->curves[0].points, curve->curves[0].points);
    EXPECT_EQ(cardinal->curves[0].states, curve->curves[0].states);

    // Seven points are no whole triples: that curve is dropped, the others stay.
    auto mixed = BentPath(SmoothAnchor, SmoothAnchor);
    const Points seven(7, PointF{1, 1});
    const BezierStates sevenStates(7, ControlPoint);
    // Filled in directly, because AddCurveWithPointTriples refuses seven points and would leave
    // nothing to convert.
    auto& odd = mixed->curves.emplace_back();
    odd.points = seven;
    odd.states = sevenStates;
    mixed->curves.emplace_back(); // no points
    // Three curves go in and one comes out. The curve without points is left out too, unlike in
    // ConvertBezierPathToQorBezierPath, which keeps an empty curve.
    EXPECT_EQ(ConvertQorBezierPathToQorCurvePath(*mixed)->curves.size(), 1u);

    // A state that is no anchor kind keeps the kind before it (smooth first).
    const Fitted smooth = FirstCurveOf(*ConvertQorBezierPathToQorCurvePath(*BentPath(SmoothAnchor, SmoothAnchor)));
    EXPECT_EQ(FirstCurveOf(*ConvertQorBezierPathToQorCurvePath(*BentPath(SmoothAnchor, StatesBezierPoint(6)))),
              smooth);
    EXPECT_EQ(FirstCurveOf(*ConvertQorBezierPathToQorCurvePath(*BentPath(StatesBezierPoint(0), StatesBezierPoint(6)))),
              smooth);
    // Without points the comparisons above would hold for two empty results and prove nothing.
    EXPECT_FALSE(smooth.points.empty());
}

// The handles at (50, 0) are (-10, 60) and (10, -60), exact mirrors, so the shape itself has no
// corner there. Whatever differs between the results comes from the state given to the middle
// anchor.
TEST(PathConversions, AMiddleAnchorsKindDecidesItsCornerFlag)
{
    const Points points = {{0, 0},   {0, 0},    {0, 60},  {40, 60}, {50, 0}, {60, -60},
                           {100, -60}, {100, 0}, {100, 0}};
    const auto fitted = [&](StatesBezierPoint middle) {
        return FirstCurveOf(*ConvertQorBezierPathToQorCurvePath(*TriplePathOf(
            points, {ControlPoint, CornerAnchor, ControlPoint, ControlPoint, middle, ControlPoint, ControlPoint,
                     CornerAnchor, ControlPoint})));
    };
    const Fitted corner = fitted(CornerAnchor);
    EXPECT_EQ(fitted(ControlPoint), corner); // 2 is taken as a corner
    // 9 is no anchor kind, so the middle anchor keeps the kind of the first one, which is a corner
    // here.
    EXPECT_EQ(fitted(StatesBezierPoint(9)), corner);
    // The first point equal to p decides. A point that is absent gives false just like one flagged
    // NonCorner, so the smooth case passes whether the fit drops (50, 0) or keeps it unflagged.
    const auto has = [](const Fitted& f, PointF p) {
        for (std::size_t i = 0; i < f.points.size(); ++i)
            if (f.points[i] == p)
                return f.states[i] == Corner;
        return false;
    };
    EXPECT_TRUE(has(corner, {50, 0}));
    EXPECT_FALSE(has(fitted(SmoothAnchor), {50, 0}));
}

// The group maps x to 2x + 10 and y to 2y, so document points go back into the path by (x - 10) /
// 2 and y / 2: (12, 2) becomes (1, 1) and (44, 4) becomes (17, 2). The number at the end of each
// triple selects the anchor state: 0 corner, 1 and 2 smooth, 3 symmetric.
TEST(BezierManager, TriplesInDocumentCoordinatesReplaceACurve)
{
    CGroup group;
    CMatrix3x3 twice;
    twice.m[0][0] = 2;
    twice.m[1][1] = 2;
    twice.m[0][2] = 10;
    group.SetTransform(twice);
    auto held = std::shared_ptr<CQorBezierPath>(BentPath(SmoothAnchor, SmoothAnchor));
    group.ChildAdd(held);
    CQorBezierPath& path = *held;
    const Tools::CBezierCurveManager manager({{{10, 0}, {12, 2}, {14, 4}, 0}, {{20, 0}, {22, 2}, {24, 4}, 1},
                                              {{30, 0}, {32, 2}, {34, 4}, 2}, {{40, 0}, {42, 2}, {44, 4}, 3}});
    const Points before = path.curves[0].points.Items();
    // Index 1 equals the curve count, one past the last curve, and must be ignored.
    path.ReplaceCurveWithBezierManager(1, manager); // no such curve
    EXPECT_EQ(path.curves[0].points, before);

    // A stored box describes the old points, so replacing them has to clear it.
    path.curves[0].bounds = RectF{0, 0, 1, 1};
    path.ReplaceCurveWithBezierManager(0, manager);
    EXPECT_FALSE(path.curves[0].bounds);
    EXPECT_EQ(path.curves[0].points.size(), 12u);
    EXPECT_EQ(path.curves[0].points[0], (PointF{0, 0}));
    EXPECT_EQ(path.curves[0].points[1], (PointF{1, 1}));
    EXPECT_EQ(path.curves[0].points[11], (PointF{17, 2}));
    EXPECT_EQ(path.curves[0].states, (BezierStates{ControlPoint, CornerAnchor, ControlPoint, ControlPoint,
                                                   SmoothAnchor, ControlPoint, ControlPoint, SmoothAnchor,
                                                   ControlPoint, ControlPoint, SymmetricAnchor, ControlPoint}));

    // Under a group scaled by 0 the points would be NaN: nothing changes.
    const Points placed = path.curves[0].points.Items();
    CMatrix3x3 flat;
    flat.m[0][0] = 0;
    flat.m[1][1] = 0;
    group.SetTransform(flat);
    path.ReplaceCurveWithBezierManager(0, Tools::CBezierCurveManager({{{1, 1}, {2, 2}, {3, 3}, 0}}));
    EXPECT_EQ(path.curves[0].points, placed);
    // The scale can be inverted again, but with an infinite offset the points would still not be
    // finite, so a check for a zero scale alone is not enough.
    flat.m[0][0] = 1;
    flat.m[1][1] = 1;
    flat.m[0][2] = std::numeric_limits<float>::infinity();
    group.SetTransform(flat);
    path.ReplaceCurveWithBezierManager(0, Tools::CBezierCurveManager({{{1, 1}, {2, 2}, {3, 3}, 0}}));
    EXPECT_EQ(path.curves[0].points, placed);
}

// The distance between the first and last anchor decides, with a tolerance: 0.04 still counts as
// meeting, 0.05 does not. isClosedPath is stricter and wants the anchors equal.
TEST(PathAreas, TwoPiecesWhoseEndsAlmostMeetEncloseAnArea)
{
    struct Case {
        const char* what;
        float gap;
        bool open;
    };
    const Case cases[] = {{"0.04 apart", 0.04f, false}, {"0.05 apart", 0.05f, true}, {"meeting", 0, false}};
    for (const Case& c : cases) {
        // Two straight pieces: (0, 0) to (10, 0) to (gap, 0).
        auto path = TriplePathOf({{0, 0}, {0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {c.gap, 0}, {c.gap, 0}, {c.gap, 0}},
                                 {ControlPoint, CornerAnchor, ControlPoint, ControlPoint, CornerAnchor, ControlPoint,
                                  ControlPoint, CornerAnchor, ControlPoint});
        EXPECT_EQ(path->IsAreaAllOpenLines(), c.open) << c.what;
    }
    // A path without curves encloses nothing and so counts as all open.
    EXPECT_TRUE(MakeQorCurvePath()->IsAreaAllOpenLines());
    // One piece that ends where it starts is still open.
    EXPECT_TRUE(TriplePathOf({{0, 0}, {0, 0}, {5, 5}, {-5, 5}, {0, 0}, {0, 0}},
                             {ControlPoint, CornerAnchor, ControlPoint, ControlPoint, CornerAnchor, ControlPoint})
                    ->IsAreaAllOpenLines());
}
