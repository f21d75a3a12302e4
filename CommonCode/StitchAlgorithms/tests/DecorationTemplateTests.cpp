/*
 * Checks how a bead decoration is prepared for export: beads are divided into colour groups, a
 * marker outline is built around a single bead, and a polyline is wrapped as a shape. Marker tests
 * pair a JSON description, which gives the layout shape and the rendering size for each bead size,
 * with a bead whose size picks the entry. A description that cannot be used yields an empty
 * optional.
 */
#include "Fundamentals/Json/JsonParser.h"
#include "StitchAlgorithms/ExportDecorationTemplate/DecorationTemplate.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithmsQh4;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::Qh4::RecreationParams::BeadsElement;
using QorSoftware::Qh4::RecreationParams::CEmbBeadParam;

namespace {

// The default size 3 matches the key "3" in the descriptions below. Rotation counts tenths of a
// degree, so 900 is a right angle.
BeadsElement Bead(uint8_t r, uint8_t g, uint8_t b, float x = 0, float y = 0, uint16_t size = 3,
                  uint16_t rotation = 0)
{
    BeadsElement e;
    e.ElemType = 0;
    e.PtIndividual = {x, y};
    e.Size = size;
    e.Colour = {r, g, b};
    e.Rotation = rotation;
    return e;
}

Json::CShNode Description(const std::string& shape, const std::string& sizes)
{
    // `sizes` goes in as raw JSON, so the caller must pass a complete value, while `shape` is put
    // in quotes here.
    return Json::Parse("{\"layoutShape\":\"" + shape + "\",\"availableBeads2d\":" + sizes + "}");
}

void ExpectNear(PointF a, PointF b)
{
    // Marker points are computed in float, so they are compared within a thousandth of a unit and
    // not exactly.
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

} // namespace

TEST(DecorationColourGroups, DarkerColoursFirstAndEachColourOnce)
{
    auto beads = std::make_shared<CEmbBeadParam>();
    // The x of each bead records its place in the input, which lets the checks tell apart the two
    // beads of equal colour.
    beads->elements = {Bead(0, 0, 40, 1), Bead(10, 10, 10, 2), Bead(30, 0, 0, 3), Bead(10, 10, 10, 4),
                       Bead(0, 30, 0, 5)};
    const auto groups = DivideDecorationIntoColourGroups(beads);
    // Keys (sum, red, green): (30,0,30), (30,10,10), (30,30,0), (40,0,0).
    ASSERT_EQ(groups.size(), 4u);
    // Three colours share the sum 30, so red decides: 0, then 10, then 30. The blue bead has the
    // sum 40 and comes last although it was first in the input.
    EXPECT_EQ(groups[0][0].Colour, (libQh4::Qh4Rgb{0, 30, 0}));
    ASSERT_EQ(groups[1].size(), 2u);
    EXPECT_EQ(groups[1][0].PtIndividual.x, 2.0f); // equal colours keep their order
    EXPECT_EQ(groups[1][1].PtIndividual.x, 4.0f);
    EXPECT_EQ(groups[2][0].Colour, (libQh4::Qh4Rgb{30, 0, 0}));
    EXPECT_EQ(groups[3][0].Colour, (libQh4::Qh4Rgb{0, 0, 40}));
    // The record's own list is left sorted.
    EXPECT_EQ(beads->elements[0].Colour, (libQh4::Qh4Rgb{0, 30, 0}));
    EXPECT_TRUE(DivideDecorationIntoColourGroups(nullptr).empty());
}

TEST(DecorationMarkers, RectanglesAndEllipsesAroundTheBead)
{
    const auto sizes = std::string("{\"3\":{\"renderingSizeX\":20,\"renderingSizeY\":10}}");
    const auto rectangle = MakeDecorationMarker(Description("square", sizes), Bead(0, 0, 0, 100, 50));
    ASSERT_TRUE(rectangle.has_value());
    ASSERT_EQ(rectangle->polygons.size(), 1u);
    // Six points describe the rectangle. The first is (100 - 12, 50 - 7) = (88, 43), and the
    // opposite corner (112, 57) is at index 3.
    const auto& r = rectangle->polygons[0];
    ASSERT_EQ(r.size(), 6u);
    ExpectNear(r[0], {88, 43}); // half sizes 12 and 7: 0.2 mm beyond the bead
    ExpectNear(r[2], {112, 43});
    ExpectNear(r[3], {112, 57});
    ASSERT_TRUE(rectangle->curves.has_value());
    EXPECT_EQ((*rectangle->curves)[0].second, std::vector<int32_t>(6, 1));

    const auto ellipse = MakeDecorationMarker(Description("ellipse", sizes), Bead(0, 0, 0, 100, 50));
    ASSERT_TRUE(ellipse.has_value());
    // Point 0 lies at the right-hand end and point 5 a quarter turn further, which fits 20 equal
    // steps around the ellipse and one more point to close it.
    EXPECT_EQ(ellipse->polygons[0].size(), 21u);
    ExpectNear(ellipse->polygons[0][0], {112, 50});
    ExpectNear(ellipse->polygons[0][5], {100, 57});
    const auto& curve = (*ellipse->curves)[0];
    EXPECT_EQ(curve.first.size(), 11u);
    EXPECT_EQ(curve.second, std::vector<int32_t>(11, 0));

    // Rotation 900 turns the marker by a right angle about the bead.
    const auto turned = MakeDecorationMarker(Description("ellipse", sizes), Bead(0, 0, 0, 100, 50, 3, 900));
    ASSERT_TRUE(turned.has_value());
    // Unturned, the first point is 12 to the right of the bead. A right angle moves that offset to
    // 12 in y, giving (100, 62), and the curve has to turn together with the polygon.
    ExpectNear(turned->polygons[0][0], {100, 62});
    ExpectNear((*turned->curves)[0].first[0], {100, 62});
}

TEST(DecorationMarkers, UnreadableDescriptionsGiveNoMarker)
{
    // All of these are well-formed JSON. Each has one member absent, of the wrong type or for
    // another bead size, so the refusal comes from reading the description and not from parsing
    // it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"availableBeads2d\":{\"3\":{\"renderingSizeX\":20,\"renderingSizeY\":10}}}", "no layout shape"},
        {"{\"layoutShape\":\"ellipse\"}", "no sizes"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":{\"4\":{\"renderingSizeX\":20,\"renderingSizeY\":10}}}",
         "not this size"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":{\"3\":{\"renderingSizeX\":20}}}", "no height"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":{\"3\":{\"renderingSizeX\":\"wide\",\"renderingSizeY\":1}}}",
         "text for a number"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":{\"3\":{\"renderingSizeX\":{},\"renderingSizeY\":1}}}",
         "object for a number"},
        {"{\"layoutShape\":\"ellipse\",\"availableBeads2d\":[1,2]}", "list of sizes"},
    };
    for (const auto& [json, why] : cases)
        EXPECT_FALSE(MakeDecorationMarker(Json::Parse(json), Bead(0, 0, 0)).has_value()) << why;
    // A default-constructed node, with no document behind it, has to be refused in the same way.
    EXPECT_FALSE(MakeDecorationMarker(Json::CShNode(), Bead(0, 0, 0)).has_value());
}

TEST(DecorationMarkers, FrameShapesHoldOnePolylineOnly)
{
    // The frame repeats its first point at the end, and all four points must come through
    // unchanged. Curves and render parameters stay unset.
    const std::vector<PointF> frame = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    const auto shape = Graphics::VectorShape::FromSinglePolyline(frame);
    ASSERT_EQ(shape.polygons.size(), 1u);
    EXPECT_EQ(shape.polygons[0], frame);
    EXPECT_FALSE(shape.curves.has_value());
    EXPECT_FALSE(shape.renderParameters.has_value());
}
