/*
 * Checks the built-in shape table and the arithmetic that measures and fits an outline. The table
 * tests pin its order, numbers, names and a few decoded outlines; the rest build small shapes or
 * take table rows and call Size and the GetAdjusted methods. A shape holds its outline in one of
 * two forms, Bezier contours of handle, anchor, handle triplets or curves with integer flags, and
 * the getter for the other form returns no value. Every test makes its own shapes, so they can run
 * in any order.
 */
#include "WordSculpt/Shape.h"
#include "WordSculpt/ShapeTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace QorSoftware::WordSculpt;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::SizeI;

namespace {

// Returns a reference into the caller's vector, so that vector must be a named local that outlives
// the result; passing MakeShapes() directly would leave it dangling.
const Shape& Named(const std::vector<Shape>& shapes, const std::string& name)
{
    for (const auto& s : shapes)
        if (s.name == name)
            return s;
    throw std::runtime_error("no shape " + name);
}

// Anchors sit in the middle of each triplet, at indexes 1, 4, 7 and so on. The handles on either
// side are left out.
std::vector<PointI> Anchors(const QorBezierCurve& contour)
{
    std::vector<PointI> anchors;
    for (size_t i = 1; i < contour.first.size(); i += 3)
        anchors.push_back(contour.first[i]);
    return anchors;
}

using T = EBezierCurvePointType;

} // namespace

// The last number is 346 although there are 344 rows: 0 to 346 is 347 numbers, less the three gaps
// checked at the end.
TEST(ShapeCatalogue, HasTheRowsInCategoryOrderWithTheirNumbers)
{
    const auto shapes = MakeShapes();
    ASSERT_EQ(shapes.size(), 344u);
    EXPECT_EQ(shapes.front().name, "Bird 1");
    EXPECT_EQ(shapes.front().id, 0);
    EXPECT_EQ(*shapes.front().categoryName, "Animals - Birds");
    EXPECT_EQ(shapes.back().name, "Truck 1");
    EXPECT_EQ(shapes.back().id, 346);
    EXPECT_EQ(shapes.back().category, EShapeCategory::Transport);

    // Indexed by the category's numeric value, and adding up to 344. A new category needs both
    // arrays and the final loop lengthened.
    const int counts[19] = {15, 13, 7, 2, 21, 21, 18, 7, 5, 26, 6, 16, 73, 7, 28, 13, 22, 33, 11};
    int perCategory[19] = {};
    std::set<int> ids;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        ++perCategory[int(s.category)];
        ids.insert(s.id);
        EXPECT_TRUE(s.bezierCurves.has_value()) << s.name;
        EXPECT_FALSE(s.curves.has_value()) << s.name;
        if (i > 0) {
            // Categories may repeat but never go back, so each one forms a single run of rows.
            EXPECT_LE(int(shapes[i - 1].category), int(s.category));
            if (shapes[i - 1].category == s.category) {
                // The strict comparison also rules out two equal names within a category.
                EXPECT_LT(shapes[i - 1].name, s.name) << "byte order within a category";
            }
            EXPECT_GT(s.id, shapes[i - 1].id);
        }
        // Shapes of one category share one name string.
        if (i > 0 && shapes[i - 1].category == s.category) {
            // Compares the addresses and not the text: equal strings in separate allocations would
            // fail.
            EXPECT_EQ(shapes[i - 1].categoryName.get(), s.categoryName.get());
        }
    }
    for (int c = 0; c < 19; ++c)
        EXPECT_EQ(perCategory[c], counts[c]) << "category " << c;
    // These numbers are unused on purpose as far as the table goes; closing the gaps would
    // renumber the rows after them.
    for (int skipped : {21, 36, 109})
        EXPECT_EQ(ids.count(skipped), 0u);
}

// Lookup is byte for byte, including the space at the end of "Saturn 1 ", so tidying a name in the
// table makes Named throw here.
TEST(ShapeCatalogue, KeepsTheNamesExactly)
{
    const auto shapes = MakeShapes();
    EXPECT_NO_THROW(Named(shapes, "Saturn 1 "));
    EXPECT_NO_THROW(Named(shapes, "Air Balloon1"));
    EXPECT_NO_THROW(Named(shapes, "Poker Diamnod 1"));
    EXPECT_NO_THROW(Named(shapes, "Lettering 2 ATSIGN"));
}

// The limits apply to anchors only; handles are free to lie outside them. Each shape needs at
// least one contour, which is why the total cannot be below 344.
TEST(ShapeCatalogue, EveryContourIsARunOfNodeTriplesWithinTheBox)
{
    size_t contours = 0;
    for (const auto& s : MakeShapes()) {
        ASSERT_FALSE(s.bezierCurves->empty()) << s.name;
        EXPECT_LE(s.bezierCurves->size(), 3u) << s.name;
        for (const auto& c : *s.bezierCurves) {
            ++contours;
            EXPECT_TRUE(IsWellFormedBezierContour(c)) << s.name;
            for (const PointI& a : Anchors(c)) {
                EXPECT_GE(a.x, 23) << s.name;
                EXPECT_LE(a.x, 982) << s.name;
                EXPECT_GE(a.y, 32) << s.name;
                EXPECT_LE(a.y, 974) << s.name;
            }
        }
        const SizeI size = s.Size();
        EXPECT_GT(size.width, 0) << s.name;
        EXPECT_GT(size.height, 0) << s.name;
    }
    EXPECT_GE(contours, 344u);
}

// Pins whole rows point by point, so a slip in decoding shows up as a wrong coordinate and not
// merely as an odd size.
TEST(ShapeCatalogue, FixedRowsDecodeToTheirNodes)
{
    const auto shapes = MakeShapes();
    const Shape& triangle = Named(shapes, "Triangle 1");
    EXPECT_EQ(triangle.id, 335);
    ASSERT_EQ(triangle.bezierCurves->size(), 1u);
    const auto& t = (*triangle.bezierCurves)[0];
    ASSERT_EQ(t.first.size(), 9u);
    const PointI corners[3] = {{947, 890}, {497, 110}, {47, 890}};
    for (size_t i = 0; i < 9; ++i) {
        // Both handles lie on their anchor, which makes the sides straight, so i / 3 picks the
        // same corner for all three points of a node.
        EXPECT_EQ(t.first[i], corners[i / 3]);
        EXPECT_EQ(t.second[i], i % 3 == 1 ? T::CornerAnchor : T::Handle);
    }

    const Shape& zero = Named(shapes, "Lettering 1 0");
    EXPECT_EQ(zero.id, 160);
    ASSERT_EQ(zero.bezierCurves->size(), 2u);
    for (const auto& c : *zero.bezierCurves) {
        ASSERT_EQ(c.first.size(), 12u);
        for (size_t i = 0; i < 12; ++i)
            EXPECT_EQ(c.second[i], i % 3 == 1 ? T::SmoothAnchor : T::Handle);
    }
    // The first point of the first contour and the last of the second show that the record was
    // read in step from end to end.
    EXPECT_EQ((*zero.bezierCurves)[0].first[0], (PointI{675, 50}));
    EXPECT_EQ((*zero.bezierCurves)[1].first[11], (PointI{601, 747}));

    // The starting node and direction are part of the data. With y growing downward, the circle
    // runs from the top to the left while the square runs from the top left to the right.
    const auto circle = Anchors((*Named(shapes, "Circle 1").bezierCurves)[0]);
    EXPECT_EQ(circle, (std::vector<PointI>{{500, 50}, {50, 500}, {500, 950}, {950, 500}}));
    const auto square = Anchors((*Named(shapes, "Square 1").bezierCurves)[0]);
    EXPECT_EQ(square, (std::vector<PointI>{{50, 50}, {950, 50}, {950, 950}, {50, 950}}));
}

// The exception type tells the cases apart: a record that ends too early is out_of_range, one that
// starts with 7 and 0 is invalid_argument. A lone zero is valid and gives no contours.
TEST(ShapeCatalogue, DecoderRefusesARecordCutShort)
{
    EXPECT_THROW(Shapes::MakeQorBezierCurves({1, 10, 10, 20}), std::out_of_range);
    EXPECT_THROW(Shapes::MakeQorBezierCurves({7, 0}), std::invalid_argument);
    EXPECT_TRUE(Shapes::MakeQorBezierCurves({0}).empty());
}

// Size is the largest coordinate less the smallest on each axis: the triangle's corners give 947 -
// 47 = 900 and 890 - 110 = 780.
TEST(ShapeSize, MeasuresTheOutlineBox)
{
    const auto shapes = MakeShapes();
    struct Case {
        const char* name;
        SizeI size;
    } cases[] = {
        {"Square 1", {900, 900}},
        {"Circle 1", {900, 900}},
        {"Triangle 1", {900, 780}},
        {"Lettering 1 0", {596, 900}},
        {"Heart 1", {901, 815}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Named(shapes, c.name).Size(), c.size) << c.name;
    // Square rotated by 90 degrees keeps its size.
    EXPECT_EQ(Named(shapes, "Square 1").Size(90), (SizeI{900, 900}));
}

// A shape with no outline at all measures 1 by 1, while an outline that is present but has no
// points measures 0 by 0. In the latter case the fitting methods return no value, as there is no
// extent to scale from.
TEST(ShapeSize, EmptyOutlinesHaveNoExtent)
{
    Shape none;
    EXPECT_EQ(none.Size(), (SizeI{1, 1}));
    Shape empty;
    empty.bezierCurves = QorBezierCurves{};
    EXPECT_EQ(empty.Size(), (SizeI{0, 0}));
    EXPECT_FALSE(empty.GetAdjustedQorBezierCurves(false, 0, 100, 100).has_value());
    Shape emptyContour;
    emptyContour.curves = QorCurves{{{}, {}}};
    EXPECT_EQ(emptyContour.Size(), (SizeI{0, 0}));
    EXPECT_FALSE(emptyContour.GetAdjustedQorCurves(false, 0, 100, 100).has_value());
}

// Only the last contour counts: 10 to 110 and 10 to 60 give 100 by 50. Had either of the others
// been measured, its 5000 or -900 would have stretched the box.
TEST(ShapeSize, SkipsContoursThatAreNotNodeTriples)
{
    Shape s;
    const auto H = T::Handle, A = T::CornerAnchor;
    // Four points, and a contour with a type outside the node kinds: both skipped.
    s.bezierCurves = QorBezierCurves{
        {{{0, 0}, {0, 0}, {0, 0}, {5000, 5000}}, {H, A, H, H}},
        {{{0, 0}, {-900, 0}, {0, 0}}, {H, T(9), H}},
        {{{10, 10}, {10, 10}, {10, 10}, {110, 60}, {110, 60}, {110, 60}}, {H, A, H, H, A, H}},
    };
    EXPECT_EQ(s.Size(), (SizeI{100, 50}));
}

// The scale is the target over the measured size, per axis: 450 / 900 halves 50 to 25 and 950 to
// 475. Nothing is moved back afterwards, so mirroring negates x and leaves the outline left of the
// origin, and a turn of 90 takes (x, y) to (-y, x), as (475, 25) to (-25, 475).
TEST(ShapeAdjust, ScalesMirrorsAndRotatesAboutTheOrigin)
{
    const auto shapes = MakeShapes();
    const Shape& square = Named(shapes, "Square 1");
    struct Case {
        bool mirror;
        int rotation;
        int width, height;
        std::vector<PointI> anchors;
    } cases[] = {
        {false, 0, 450, 450, {{25, 25}, {475, 25}, {475, 475}, {25, 475}}},
        {true, 0, 450, 450, {{-25, 25}, {-475, 25}, {-475, 475}, {-25, 475}}},
        {false, 90, 450, 450, {{-25, 25}, {-25, 475}, {-475, 475}, {-475, 25}}},
        {false, 0, 900, 450, {{50, 25}, {950, 25}, {950, 475}, {50, 475}}},
    };
    for (const auto& c : cases) {
        const auto adjusted = square.GetAdjustedQorBezierCurves(c.mirror, c.rotation, c.width, c.height);
        ASSERT_TRUE(adjusted.has_value());
        ASSERT_EQ(adjusted->size(), 1u);
        const auto& contour = (*adjusted)[0];
        for (size_t i = 0; i < contour.first.size(); ++i)
            EXPECT_EQ(contour.first[i], c.anchors[i / 3]) << c.mirror << " " << c.rotation << " " << i;
        // The point types pass through unchanged, even when mirrored, because each triplet stays a
        // triplet.
        EXPECT_EQ(contour.second, (*square.bezierCurves)[0].second);
    }
    EXPECT_FALSE(square.GetAdjustedQorCurves(false, 0, 450, 450).has_value());
}

// Halving 5 gives 2.5, which becomes 3, and -2.5 becomes -3. Truncation would give 2 and -2, and
// rounding halves upward would give -2 for the negative one.
TEST(ShapeAdjust, RoundsHalvesAwayFromZero)
{
    Shape s;
    const auto H = T::Handle, A = T::CornerAnchor;
    s.bezierCurves = QorBezierCurves{{{{5, 5}, {5, 5}, {5, 5}, {-5, -5}, {-5, -5}, {-5, -5}}, {H, A, H, H, A, H}}};
    // The box is 10 by 10, so a target of 5 by 5 halves every coordinate.
    const auto adjusted = s.GetAdjustedQorBezierCurves(false, 0, 5, 5);
    ASSERT_TRUE(adjusted.has_value());
    EXPECT_EQ((*adjusted)[0].first[0], (PointI{3, 3}));
    EXPECT_EQ((*adjusted)[0].first[3], (PointI{-3, -3}));
}

// The factories fill the flagged curves, not the Bezier ones. Their number 0 is also that of "Bird
// 1" in the table, so the number alone does not identify a shape; the square's missing category
// name sets it apart.
TEST(ShapeFactories, MakeCornerFlagOutlines)
{
    const Shape square = Shape::Square1000x("sq");
    EXPECT_EQ(square.name, "sq");
    EXPECT_EQ(square.id, 0);
    EXPECT_FALSE(square.categoryName);
    EXPECT_FALSE(square.GetAdjustedQorBezierCurves(false, 0, 100, 100).has_value());
    const auto curves = square.GetAdjustedQorCurves(false, 0, 1000, 1000);
    ASSERT_TRUE(curves.has_value());
    ASSERT_EQ(curves->size(), 1u);
    // Five points for four corners, since the outline is closed by repeating its start, and each
    // carries the flag 1.
    EXPECT_EQ((*curves)[0].first.size(), 5u);
    EXPECT_EQ((*curves)[0].second, std::vector<int32_t>(5, 1));
    const Shape triangle = Shape::Triangle("tri");
    EXPECT_EQ((*triangle.curves)[0].first[1], (PointI{700, -1000}));
    EXPECT_GT(triangle.Size().height, 900);
}
