// Path data: the tokens of "d", the number grammar, the default style, and the records
// each command gives in the cardinal and the Bézier form.
#include "Brushwise/Draw/IO/PathObjSVG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace QorSoftware::Brushwise;

// One unit is 1/96 inch: 25.4 / 96 = 0.26458 mm, so 100 units come out as 264.58 tenths. Every
// expected position goes through this factor, while the path strings stay in file units.
constexpr double kPx = 2.6458333333333335; // file units to tenths of a millimetre

// Scales in double and narrows once at the end, so expected values carry a single float rounding.
PointF Px(double x, double y) { return {float(x * kPx), float(y * kPx)}; }

// The tolerance is in output units, so the default 0.01 is a thousandth of a millimetre. A failure
// is reported at the lines in here, not at the caller's, and does not stop the test.
void ExpectNear(PointF got, PointF want, float within = 0.01f)
{
    EXPECT_NEAR(got.x, want.x, within);
    EXPECT_NEAR(got.y, want.y, within);
}

// Builds a path the way a load would: style, then tokens, then defaults. Only tokenizer errors and
// unreadable styles may surface here. Limits and misplaced letters have to wait for the
// extraction, since LimitsFailTheExtraction builds its paths outside EXPECT_THROW.
PathObjSVG Path(const wchar_t* d, const wchar_t* fill = L"none", const wchar_t* stroke = L"black")
{
    PathObjSVG path;
    path.style.fill = fill;
    path.style.stroke = stroke;
    path.AssignObjSpecificAttribute(L"d", d);
    // Must follow the fill and stroke assignments, otherwise an absent stroke would become none
    // and an absent fill black. The stroke width is left to the default.
    path.ApplyDefaultStyleIfNotPresent();
    return path;
}

// Runs path text through to cardinal records. The split flag lands in a local first, so callers
// that don't care can pass nothing.
std::vector<CCardinalPathData> Cardinal(const wchar_t* d, const wchar_t* fill = L"none", bool* split = nullptr)
{
    bool flag = false;
    auto records = Path(d, fill).ExtractCardinalPathData(flag);
    if (split)
        *split = flag;
    return records;
}

// The Bézier twin of Cardinal. It also takes the stroke, because an invisible outline changes how
// many records come back.
std::vector<CQorBezierPathData> Bezier(const wchar_t* d, const wchar_t* fill = L"none", bool* split = nullptr,
                                       const wchar_t* stroke = L"black")
{
    bool flag = false;
    auto records = Path(d, fill, stroke).ExtractBezierPathData(flag);
    if (split)
        *split = flag;
    return records;
}

TEST(SvgPathData, TokensAndNumbers)
{
    using Tokens = std::vector<std::wstring>;
    // Signs and second dots end a number without any separator: "1.5.5" reads as 1.5 and .5, and
    // "30-5" as 30 and -5. A sign right after e belongs to the exponent.
    const struct {
        const wchar_t* d;
        Tokens tokens;
    } rows[] = {
        {L"M10,20L30-5", {L"M", L"10", L"20", L"L", L"30", L"-5"}},
        {L"M 1.5.5", {L"M", L"1.5", L".5"}},
        {L"M 1e1 2E1", {L"M", L"1e1", L"2E1"}},
        {L"\t, \n,", {}},
        {L"m+1-.5e-2z", {L"m", L"+1", L"-.5e-2", L"z"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TokenizeSVGPath<SVGReaderException>(row.d), row.tokens) << std::wstring(row.d).size();
    // An exponent or sign without digits fails the whole text instead of falling back to the
    // digits before it. A carriage return is refused too, although tab and newline separate.
    for (const wchar_t* bad : {L"M 0 0 L 5e", L"M 0 0 L -", L"M 0 0 L 10\r20", L"M 0 0 L 5e+", L"M .", L"M x"}) {
        try {
            TokenizeSVGPath<SVGReaderException>(bad);
            ADD_FAILURE() << "no error";
        } catch (const SVGReaderException& e) {
            EXPECT_EQ(e.where, "TokenizeSVGPath");
            EXPECT_EQ(e.message, "Failed in read xml/svg path data");
        }
    }
    // A failed number leaves the position where it was.
    for (const wchar_t* none : {L"-", L"+", L".", L"-.", L"5e", L"5e+", L"e5"}) {
        unsigned at = 0;
        EXPECT_FALSE(TrySlurpNumber(none, at));
        EXPECT_EQ(at, 0u);
    }
    // Reading starts at the given index and leaves it one past the number: "12.5e+3" fills indexes
    // 2 to 8, so 9 points at the y.
    unsigned at = 2;
    EXPECT_TRUE(TrySlurpNumber(L"x 12.5e+3y", at));
    EXPECT_EQ(at, 9u);

    // A token the tokenizer refuses keeps the old tokens.
    PathObjSVG path;
    path.AssignObjSpecificAttribute(L"d", L"M 1 2");
    // The bad number comes after two good tokens, so storing tokens while reading would leave two
    // here instead of the earlier three.
    EXPECT_THROW(path.AssignObjSpecificAttribute(L"d", L"M 1 5e"), SVGReaderException);
    EXPECT_EQ(path.tokens.size(), 3u);
    // Attribute names are case-sensitive, and false means the name was not taken.
    EXPECT_FALSE(path.AssignObjSpecificAttribute(L"D", L"M 0 0"));
}

TEST(SvgPathData, DefaultStyleAndItoa)
{
    EXPECT_EQ(PathObjSVG::itoa(255, 16), "ff");
    EXPECT_EQ(PathObjSVG::itoa(-10, 2), "-1010");
    EXPECT_EQ(PathObjSVG::itoa(0, 10), "0");
    EXPECT_EQ(PathObjSVG::itoa(5, 17), "");
    // The magnitude of the smallest int does not fit in an int, so plain negation before
    // converting would overflow.
    EXPECT_EQ(PathObjSVG::itoa(-2147483647 - 1, 16), "-80000000");

    PathObjSVG plain;
    plain.ApplyDefaultStyleIfNotPresent();
    EXPECT_EQ(plain.style.stroke, L"none");
    EXPECT_EQ(plain.style.fill, L"black");
    EXPECT_EQ(plain.style.strokeWidth, L"1px");
    // Opacity becomes a grey, round(255 * (1 - opacity)), repeated in all three channels: 0.25
    // gives 191.25, so 191 or bf, and 0.95 gives 12.75, so 13 or 0d. Text after the number is
    // ignored. 1e39 is beyond float but within double, and still ends as black.
    const struct {
        const wchar_t* opacity;
        const wchar_t* fill;
    } rows[] = {{L"0.5", L"#808080"}, {L"0", L"#ffffff"}, {L"1", L"#000000"}, {L"0.95", L"#0d0d0d"},
                {L"0.25", L"#bfbfbf"}, {L"0.5junk", L"#808080"}, {L"0.1", L"#e6e6e6"}, {L"1e39", L"#000000"}};
    for (const auto& row : rows) {
        PathObjSVG path;
        path.style.fillOpacity = row.opacity;
        path.ApplyDefaultStyleIfNotPresent();
        EXPECT_EQ(path.style.fill, row.fill) << row.opacity;
    }
    PathObjSVG twice;
    twice.style.fillOpacity = L"2"; // level -255: its low byte is 1
    twice.ApplyDefaultStyleIfNotPresent();
    EXPECT_EQ(twice.style.fill, L"#010101");
    // No number fails the load instead of escaping as a conversion error.
    for (const wchar_t* none : {L"inherit", L"1e400", L""}) {
        PathObjSVG inherit;
        inherit.style.fillOpacity = none;
        if (*none == 0) {
            inherit.ApplyDefaultStyleIfNotPresent(); // no opacity: black
            EXPECT_EQ(inherit.style.fill, L"black");
        } else {
            EXPECT_THROW(inherit.ApplyDefaultStyleIfNotPresent(), SVGReaderException);
        }
    }
}

TEST(SvgPathData, CardinalRecords)
{
    bool split = false;
    auto r = Cardinal(L"M 0 0 L 100 0 L 100 100 Z", L"red", &split);
    ASSERT_EQ(r.size(), 1u);
    // Three corners plus the start repeated by Z.
    EXPECT_EQ(r[0].points.size(), 4u);
    EXPECT_EQ(r[0].points.back(), r[0].points.front());
    EXPECT_EQ(r[0].states, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_FALSE(split);

    // An open outline with a fill needs two shapes: first a closed one with the fill and line
    // colour 0, then the open three points with the stroke. The flag reports this split. Colours
    // are packed as alpha, red, green, blue.
    r = Cardinal(L"M 0 0 L 100 0 L 100 100", L"red", &split);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(split);
    EXPECT_EQ(r[0].points.size(), 4u);
    EXPECT_EQ(r[0].lineColour, 0u);
    EXPECT_EQ(r[0].fillColour, 0xFFFF0000u);
    EXPECT_EQ(r[1].points.size(), 3u);
    EXPECT_EQ(r[1].lineColour, 0xFF000000u);
    r = Cardinal(L"M 0 0 L 100 0 L 100 100", L"none", &split);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(split);
    // Within 0.001 of the start counts as closed: one record, not closed again, ending
    // on its first point so that the node fills it.
    r = Cardinal(L"M 0 0 L 100 0 L 0.0003 0", L"red", &split);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].points.size(), 3u);
    EXPECT_EQ(r[0].points.back(), r[0].points.front());
    EXPECT_FALSE(split);

    r = Cardinal(L"M 10 10 Z");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].points.size(), 1u);

    // A quadratic is sampled at t = i/9, giving the start and nine more points. Point 4 has t =
    // 4/9, so x = 44.44 and y = 2 * 4/9 * 5/9 * 100 = 49.38. Only the ends are corners (1).
    r = Cardinal(L"M 0 0 Q 50 100 100 0");
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].points.size(), 10u);
    EXPECT_EQ(r[0].states, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    ExpectNear(r[0].points[9], Px(100, 0));
    ExpectNear(r[0].points[4], Px(4.0 / 9 * 100, 2 * 4.0 / 9 * 5.0 / 9 * 100), 0.05f);
    // A cubic takes 18 steps, so point 9 is the middle: x = (3 * 50 + 50) / 8 = 25, y = (3 * 50 +
    // 3 * 50) / 8 = 37.5.
    r = Cardinal(L"M 0 0 C 0 50 50 50 50 0");
    ASSERT_EQ(r[0].points.size(), 19u);
    ExpectNear(r[0].points[18], Px(50, 0));
    ExpectNear(r[0].points[9], Px(25, 37.5)); // t = 1/2

    EXPECT_TRUE(Cardinal(L"M 0 0 C 10 0 20 10").empty()); // four numbers stop silently

    // After Z drawing goes on from the first point of the closed sub-path.
    r = Cardinal(L"M0 0 L 10 0 Z L 20 20");
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(r[1].points.size(), 2u);
    ExpectNear(r[1].points[0], Px(0, 0));
    ExpectNear(r[1].points[1], Px(20, 20));
    // V keeps the current x, so this shows the pen is back at 0 and not still at 10.
    r = Cardinal(L"M0 0 L 10 0 Z V 20");
    ASSERT_EQ(r.size(), 2u);
    ExpectNear(r[1].points[0], Px(0, 0));
    ExpectNear(r[1].points[1], Px(0, 20));

    // The relative m counts from the closed sub-path's start, 10 + 5 = 15. Counting from the last
    // drawn point would give x = 25.
    r = Cardinal(L"m 10 10 l 10 0 z m 5 5 l 1 0");
    ASSERT_EQ(r.size(), 2u);
    ExpectNear(r[1].points[0], Px(15, 15));
    // Further pairs after M are lines, absolute after M and relative after m, so the second form
    // ends at 10 + 20 = 30.
    r = Cardinal(L"M 0 0 10 10 20 0");
    ASSERT_EQ(r[0].points.size(), 3u);
    r = Cardinal(L"m 0 0 10 10 20 0");
    ExpectNear(r[0].points[2], Px(30, 10));
    // With no quadratic before it, T takes the current point as its control. The curve is flat but
    // still sampled in nine steps.
    r = Cardinal(L"M 5 5 T 15 5");
    ASSERT_EQ(r[0].points.size(), 10u);
    for (PointF p : r[0].points)
        EXPECT_NEAR(p.y, 5 * kPx, 1e-3);
    r = Cardinal(L"M 1.5.5 L 10-5 1e1 2E1");
    ExpectNear(r[0].points[0], Px(1.5, 0.5));
    ExpectNear(r[0].points[1], Px(10, -5));
    ExpectNear(r[0].points[2], Px(10, 20));
    EXPECT_TRUE(Cardinal(L"").empty());
    EXPECT_TRUE(Cardinal(L" ,\t").empty());
    // Arcs: a radius 0 is a line, equal ends add nothing, a proper one corner-ended.
    r = Cardinal(L"M 0 0 A 0 5 0 0 1 10 0 A 5 5 0 0 1 10 0 A 5 5 0 0 1 20 0");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].states.front(), 1);
    EXPECT_EQ(r[0].states.back(), 1);
    EXPECT_GT(r[0].points.size(), 4u);
    ExpectNear(r[0].points[1], Px(10, 0));
}

TEST(SvgPathData, BezierRecords)
{
    const std::vector<StatesBezierPoint> corner{ControlPoint, CornerAnchor, ControlPoint};
    bool split = false;
    // Each anchor takes three entries: incoming control, anchor, outgoing control. Anchor n is at
    // 3n + 1, so four anchors, the closing one included, make 12. Entry 3 is two thirds along the
    // first line, entry 5 one third along the second, and entry 6 lies on its own anchor.
    auto r = Bezier(L"M 0 0 L 100 0 L 100 100 Z", L"red", &split);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].points.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(r[0].states[i], corner[i % 3]);
    ExpectNear(r[0].points[3], Px(66.6667, 0));
    ExpectNear(r[0].points[5], Px(100, 33.3333));
    EXPECT_EQ(r[0].points[6], r[0].points[7]);
    EXPECT_FALSE(split);

    r = Bezier(L"M 0 0 L 100 0 L 100 100 L 0 100");
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].points.size(), 12u);
    ExpectNear(r[0].points[3], Px(66.6667, 0));
    ExpectNear(r[0].points[5], Px(100, 33.3333));
    EXPECT_EQ(r[0].points[6], r[0].points[7]);
    ExpectNear(r[0].points[8], Px(66.6667, 100));

    // With no stroke only the fill record remains, closed by a third anchor. The flag is still
    // true, so it cannot be read as "two records".
    r = Bezier(L"M 0 0 L 100 0", L"black", &split, L"none");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].points.size(), 9u);
    EXPECT_EQ(r[0].lineColour, 0u);
    EXPECT_TRUE(split);
    EXPECT_EQ(Bezier(L"M 0 0 L 100 0", L"black", nullptr, L"blue").size(), 2u);

    // The cardinal form keeps a record for this lone point, the Bézier form drops it.
    EXPECT_TRUE(Bezier(L"M 10 10 Z").empty());

    // Raised to a cubic, each control lies two thirds of the way from its end to (50, 100). The
    // unused outer controls mirror the inner ones: -33.33 against 33.33 at the start, 133.33
    // against 66.67 at the end.
    r = Bezier(L"M 0 0 Q 50 100 100 0");
    ASSERT_EQ(r[0].points.size(), 6u);
    ExpectNear(r[0].points[2], Px(33.3333, 66.6667));
    ExpectNear(r[0].points[3], Px(66.6667, 66.6667));
    ExpectNear(r[0].points[0], Px(-33.3333, -66.6667));
    ExpectNear(r[0].points[5], Px(133.3333, -66.6667));
    // T reflects the previous control (50, 100) about (100, 0) to (150, -100), then takes two
    // thirds of the way there.
    r = Bezier(L"M 0 0 Q 50 100 100 0 T 200 0");
    ASSERT_EQ(r[0].points.size(), 9u);
    EXPECT_EQ(r[0].states[4], SmoothAnchor);
    ExpectNear(r[0].points[5], Px(100 + (150 - 100) * 2.0 / 3, -100 * 2.0 / 3));
    // S reflects the cubic's second control (50, 50) about (50, 0) and uses it unscaled.
    r = Bezier(L"M 0 0 C 0 50 50 50 50 0 S 100 -50 100 0");
    EXPECT_EQ(r[0].states[4], SmoothAnchor);
    ExpectNear(r[0].points[5], Px(50, -50));

    // An arc right after its M: the doubled start goes, the ends are corners.
    r = Bezier(L"M 0 0 A 50 50 0 0 1 100 0");
    ASSERT_EQ(r.size(), 1u);
    ExpectNear(r[0].points[1], Px(0, 0), 0.5f);
    EXPECT_NE(r[0].points[1], r[0].points[4]);
    EXPECT_EQ(r[0].states[1], CornerAnchor);
    // The last anchor is the second entry from the end, since its outgoing control follows it.
    EXPECT_EQ(r[0].states[r[0].states.size() - 2], CornerAnchor);
    EXPECT_EQ(r[0].states[4], SmoothAnchor);

    r = Bezier(L"M0 0 L 10 0 Z L 20 20");
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(r[1].points.size(), 6u);
    ExpectNear(r[1].points[1], Px(0, 0));
    ExpectNear(r[1].points[4], Px(20, 20));
    r = Bezier(L"M0 0 L 10 0 Z V 20");
    ASSERT_EQ(r.size(), 2u);
    ExpectNear(r[1].points[4], Px(0, 20));
    // Curves opening a sub-path start at the current point.
    r = Bezier(L"C 0 50 50 50 50 0");
    ASSERT_EQ(r.size(), 1u);
    ExpectNear(r[0].points[1], Px(0, 0));
    // Relative steps back to the start end within rounding of it: the closed outline ends
    // on its first anchor, with no closing segment looping out on the taken-over controls.
    r = Bezier(L"m 20 20 c 20 -10 40 -10 60 0 s -40 30 -60 0 z");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].points.size(), 9u);
    EXPECT_EQ(r[0].points[1], r[0].points[7]);
    // Z after a curve closes with a straight segment.
    r = Bezier(L"M 0 0 Q 50 100 100 0 Z");
    ASSERT_EQ(r[0].points.size(), 9u);
    EXPECT_EQ(r[0].points[5], r[0].points[4]);
    EXPECT_EQ(r[0].points[6], r[0].points[7]);
    // A second extraction gives the same records.
    const PathObjSVG path = Path(L"M 0 0 Q 50 100 100 0 T 200 0 z");
    bool f = false;
    EXPECT_EQ(path.ExtractBezierPathData(f)[0].points, path.ExtractBezierPathData(f)[0].points);
}

TEST(SvgPathData, LimitsFailTheExtraction)
{
    std::wstring many = L"M 0 0";
    for (int i = 0; i < 1000; ++i)
        many += L" l 1 1";
    PathObjSVG path = Path(many.c_str());
    bool split = false;
    EXPECT_EQ(path.ExtractCardinalPathData(split)[0].points.size(), 1001u);
    // The same tokens passed just before, so the throw comes from the budget alone: 1001 points
    // against 500.
    path.pointBudget = 500;
    EXPECT_THROW(path.ExtractCardinalPathData(split), SVGReaderException);
    EXPECT_THROW(path.ExtractBezierPathData(split), SVGReaderException);
    // Beyond 100 m, given or summed from relative steps.
    for (const wchar_t* d : {L"M 0 0 L 400000 0", L"M 300000 0 l 300000 0 l 300000 0", L"M 0 0 L 1e39 0",
                             L"M 0 0 A 1e9 1 0 0 1 5 5"}) {
        PathObjSVG far = Path(d);
        EXPECT_THROW(far.ExtractCardinalPathData(split), SVGReaderException) << std::wstring(d).size();
        EXPECT_THROW(far.ExtractBezierPathData(split), SVGReaderException);
    }
    // Rotations by their leading integer, whole turns dropped.
    const auto arc = [&](const wchar_t* d) { return Path(d).ExtractBezierPathData(split).at(0).points; };
    EXPECT_EQ(arc(L"M 0 0 A 50 20 1000000000 0 1 100 0"), arc(L"M 0 0 A 50 20 280 0 1 100 0"));
    EXPECT_EQ(arc(L"M 0 0 A 50 20 -1000000000 0 1 100 0"), arc(L"M 0 0 A 50 20 -280 0 1 100 0"));
    EXPECT_EQ(arc(L"M 0 0 A 50 20 30.7 0 1 100 0"), arc(L"M 0 0 A 50 20 30 0 1 100 0"));
    EXPECT_EQ(arc(L"M 0 0 A 50 20 -390 0 1 100 0"), arc(L"M 0 0 A 50 20 -30 0 1 100 0"));
    EXPECT_EQ(arc(L"M 0 0 A 50 20 99999999999999999999 0 1 100 0"), arc(L"M 0 0 A 50 20 0 0 1 100 0"));
    // A command letter where a number stands is an unreadable length.
    PathObjSVG letter = Path(L"M 0 0 L 5 L");
    EXPECT_THROW(letter.ExtractBezierPathData(split), SVGReaderException);
}

} // namespace
