// The SVG basic shapes in both curve forms: point counts and corner radii, the
// closing of polygons, style precedence with class rules matched by whole names,
// the attribute errors, and sizes over the coordinate limit refused.
#include "Brushwise/Draw/IO/ObjSVG.h"
#include "Brushwise/Draw/IO/SVGReaderException.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

// The object after reading the attributes of the document's first element.
template <class Obj>
Obj ReadShape(const std::string& xml, const SvgStyleRules& rules = {})
{
    // EXPECT is used here because gtest's ASSERT macros need a function that returns void. A
    // failed creation is therefore recorded, and the null check below keeps the helper from using
    // a missing reader.
    std::unique_ptr<Xml::IXmlReader> reader;
    EXPECT_EQ(Xml::CreateXmlReaderOnBytes(reader, xml.data(), xml.size()), Xml::kXmlReaderOk) << xml;
    Obj obj;
    if (!reader)
        return obj;
    // A new reader stands before the document and has no attributes. This one Read puts it on the
    // first element, so the shape under test must be the root of the XML.
    Xml::XmlNodeType type{};
    reader->Read(&type);
    // Zero means the attributes were taken. An exception is not caught here and passes on to the
    // calling test.
    EXPECT_EQ(obj.ReadObjAttribute(reader.get(), rules), 0);
    return obj;
}

TEST(SvgCurveRecords, CirclesAndEllipsesGiveTheirSampleCountsWithinTheCap)
{
    std::vector<PointF> pts;
    // A radius of zero still gives four samples, all exactly on the centre, so callers get points
    // even for a circle without size.
    MakeCircle(5, 6, 0, 0, 2 * M_PI, pts, 2.5);
    ASSERT_EQ(pts.size(), 4u);
    for (PointF p : pts)
        EXPECT_EQ(p, (PointF{5, 6}));
    pts = {{-1, -1}}; // appended, not cleared
    MakeCircle(0, 0, 10, 0, 2 * M_PI, pts, 2.5);
    // The seed point plus 27 samples make 28. The first sample is thus at index 1, at angle 0,
    // which is the centre plus the radius: (10, 0).
    ASSERT_EQ(pts.size(), 28u);
    EXPECT_EQ(pts[1], (PointF{10, 0}));
    // The last sample is computed at 2π and not copied from the first, so it meets the start only
    // within float rounding.
    EXPECT_NEAR(pts.back().x, 10, 1e-5);
    EXPECT_NEAR(pts.back().y, 0, 1e-5);
    // The number of samples grows with the radius, so huge radii must run into the cap. NaN is
    // tried too because it compares false with every number, and a plain "greater than" test would
    // let it through.
    for (double r : {kSvgCoordinateLimit, 1e12, std::nan("")}) {
        pts.clear();
        MakeCircle(0, 0, r, 0, 2 * M_PI, pts, 2.5);
        // A run of n segments has n + 1 points, hence the one added to the cap.
        EXPECT_LE(pts.size(), std::size_t(kSvgMaxRoundSegments) + 1) << r;
        pts.clear();
        MakeEllipse(0, 0, r, 0, 1, 0, 2 * M_PI, pts, 2.5);
        EXPECT_LE(pts.size(), std::size_t(kSvgMaxRoundSegments) + 1) << r;
    }
}

// Lengths come out at ten units per millimetre, so x='1mm' y='2mm' puts the corner of the
// rectangle at (10, 20), and a radius of 5mm is expected as 50.
TEST(SvgShapes, RectangleCornerRadiiFollowTheRadiusRules)
{
    const struct {
        const char* attributes;
        // The expected radii in units. A radius that is absent, or an rx of 0, takes the value of
        // the other. In the 10mm by 40mm row ry first copies rx, giving 200 for both, and then
        // each is cut to half its side: rx to 50, while ry stays at 200. Cutting before copying
        // would give 50 for both.
        float rxc, ryc;
    } rows[] = {
        {"width='100mm' height='100mm' rx='5mm'", 50, 50},
        {"width='100mm' height='100mm' ry='5mm'", 50, 50},
        {"width='100mm' height='100mm' rx='0' ry='5mm'", 50, 50},
        {"width='10mm' height='40mm' rx='20mm'", 50, 200},
        {"width='100mm' height='100mm' rx='3mm' ry='7mm'", 30, 70},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.attributes);
        auto rect = ReadShape<RectObjSVG>(std::string("<rect x='1mm' y='2mm' ") + row.attributes + "/>");
        const auto bezier = rect.ExtractTransformedQorBezierCurveData();
        // Bezier points come in triples of handle, anchor, handle. Four corners with two anchors
        // each, plus the first anchor again to close, make 9 triples or 27 points. Anchors are
        // therefore at indices 1, 4, 7 and so on.
        ASSERT_EQ(bezier->points.size(), 27u);
        // The first anchor is the left end of the top-left arc, the second its top end.
        EXPECT_NEAR(bezier->points[1].y - 20, row.ryc, 1e-3);
        EXPECT_NEAR(bezier->points[4].x - 10, row.rxc, 1e-3);
        // The last anchor is the middle of the last triple, one before the final point. It must
        // equal the first exactly, since it is a repeat and not a new calculation.
        EXPECT_EQ(bezier->points[1], bezier->points.end()[-2]);
        const auto cardinal = rect.ExtractTransformedCardinalCurveData();
        // The cardinal form starts elsewhere than the Bezier form: at the top end of the top-left
        // arc, which is x = 10 + rx on the top edge y = 20.
        EXPECT_NEAR(cardinal->points[0].x - 10, row.rxc, 1e-3);
        EXPECT_NEAR(cardinal->points[0].y, 20, 1e-3);
        EXPECT_EQ(cardinal->points.front(), cardinal->points.back());
    }
}

TEST(SvgShapes, OutlinesHaveThePointCountsOfTheirForm)
{
    const struct {
        const char* xml;
        // The two forms count differently. A sharp rectangle has 5 cardinal points, its first
        // corner repeated, and 5 Bezier triples, so 15. With zero width and an rx the cardinal
        // form falls back to 5 points while the Bezier form keeps the 27 of a rounded one. An
        // ellipse with rx='0' has no cardinal points but still 15 Bezier points. A number without
        // a partner is dropped from a point list, and a polygon that already ends on its first
        // point gets no second closing point.
        std::size_t cardinal, bezier;
    } rows[] = {
        {"<rect x='1' y='2' width='3' height='4'/>", 5, 15},
        {"<rect x='1' y='2'/>", 5, 15},
        {"<rect width='100mm' height='100mm' ry='1mm'/>", 40, 27},
        {"<rect width='0' height='10mm' rx='1mm'/>", 5, 27},
        {"<circle cx='0' cy='0' r='10mm'/>", 253, 15},
        {"<circle r='0.5mm'/>", 14, 15},
        {"<circle cx='3' cy='4'/>", 4, 15},
        {"<ellipse rx='20mm' ry='5mm'/>", 127, 15},
        {"<ellipse rx='0' ry='5mm'/>", 0, 15},
        {"<line x1='0' y1='0' x2='10' y2='10'/>", 2, 6},
        {"<polyline points='1,2 3'/>", 1, 3},
        {"<polyline points=' , ,, '/>", 0, 0},
        {"<polyline points='7'/>", 0, 0},
        {"<polygon points='0,0 10,0 10,10'/>", 4, 12},
        {"<polygon points='0,0 10,0 10,10 0,0'/>", 4, 12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.xml);
        const std::string xml = row.xml;
        std::unique_ptr<CObjSVG> obj;
        // rfind with position 0 can match only at the start of the string, so "<line" does not
        // match inside "<polyline". The object is kept through the base class so that one set of
        // checks serves all the shapes.
        if (xml.rfind("<rect", 0) == 0)
            obj = std::make_unique<RectObjSVG>(ReadShape<RectObjSVG>(xml));
        else if (xml.rfind("<circle", 0) == 0)
            obj = std::make_unique<CircleObjSVG>(ReadShape<CircleObjSVG>(xml));
        else if (xml.rfind("<ellipse", 0) == 0)
            obj = std::make_unique<EllipseObjSVG>(ReadShape<EllipseObjSVG>(xml));
        else if (xml.rfind("<line", 0) == 0)
            obj = std::make_unique<LineObjSVG>(ReadShape<LineObjSVG>(xml));
        else if (xml.rfind("<polyline", 0) == 0)
            obj = std::make_unique<PolylineObjSVG>(ReadShape<PolylineObjSVG>(xml));
        else
            obj = std::make_unique<PolygonObjSVG>(ReadShape<PolygonObjSVG>(xml));
        const auto cardinal = obj->ExtractTransformedCardinalCurveData();
        EXPECT_EQ(cardinal->points.size(), row.cardinal);
        // There must be one state for each point in both forms, because the two lists are read
        // side by side by index.
        EXPECT_EQ(cardinal->states.size(), row.cardinal);
        const auto bezier = obj->ExtractTransformedQorBezierCurveData();
        EXPECT_EQ(bezier->points.size(), row.bezier);
        EXPECT_EQ(bezier->states.size(), row.bezier);
        // An extraction leaves the object as it was.
        EXPECT_EQ(obj->ExtractTransformedCardinalCurveData()->points, cardinal->points);
    }
}

// The circle has its centre at (10, 20) and a radius of 10 units. Its cardinal form starts on the
// right at angle 0, which is (20, 20), while its Bezier form starts on the left at (0, 20) and
// goes by way of the top.
TEST(SvgShapes, RoundOutlinesStartAtTheirFirstPointAndClose)
{
    auto circle = ReadShape<CircleObjSVG>("<circle cx='1mm' cy='2mm' r='1mm'/>");
    const auto c = circle.ExtractTransformedCardinalCurveData();
    EXPECT_EQ(c->points.front(), (PointF{20, 20}));
    EXPECT_NEAR(c->points.back().x, 20, 1e-4);
    // In the cardinal form the state is 1 at both ends of the outline and 0 at the point after the
    // start.
    EXPECT_EQ(c->states.front(), 1);
    EXPECT_EQ(c->states[1], 0);
    EXPECT_EQ(c->states.back(), 1);
    const auto b = circle.ExtractTransformedQorBezierCurveData();
    // 0.5522848 is the usual handle length for a quarter circle drawn as a cubic, as a fraction of
    // the radius: here 5.52 units. With y pointing down, the handle before the left anchor lies
    // below it at y = 25.52 and the one after it above at 14.48, so the path climbs to the top
    // anchor at (10, 10).
    const std::vector<PointF> expected = {{0, 20 + 10 * 0.5522848f}, {0, 20}, {0, 20 - 10 * 0.5522848f},
                                          {10 - 10 * 0.5522848f, 10}, {10, 10}, {10 + 10 * 0.5522848f, 10}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(b->points[i].x, expected[i].x, 1e-4) << i;
        EXPECT_NEAR(b->points[i].y, expected[i].y, 1e-4) << i;
    }
    // Five triples make 15 points, and index 13 is the anchor of the last one, which repeats the
    // first anchor to close the circle.
    EXPECT_EQ(b->points[1], b->points[13]);
    for (std::size_t i = 0; i < b->states.size(); ++i)
        EXPECT_EQ(b->states[i], i % 3 == 1 ? SmoothAnchor : ControlPoint);
}

TEST(SvgShapes, StylePrecedenceDefaultsAndTransform)
{
    // The style attribute wins over the fill attribute whichever comes first in the file. The
    // second read swaps the two to show that file order does not decide.
    auto rect = ReadShape<RectObjSVG>("<rect fill='blue' style='fill:red' width='1' height='1'/>");
    // Colours have alpha in the top byte, followed by red, green and blue, so this is opaque red.
    // A paint of "none" becomes 0 as a whole, alpha included.
    EXPECT_EQ(rect.ExtractTransformedCardinalCurveData()->fillColour, 0xFFFF0000u);
    rect = ReadShape<RectObjSVG>("<rect style='fill:red' fill='blue' width='1' height='1'/>");
    EXPECT_EQ(rect.style.fill, L"red");
    rect = ReadShape<RectObjSVG>("<rect fill='none' id='r1' width='1' height='1'/>");
    const auto none = rect.ExtractTransformedCardinalCurveData();
    EXPECT_EQ(none->fillColour, 0u);
    EXPECT_EQ(none->lineColour, 0u); // the default "none" stroke
    // The transform nearest the point applies first: x2 is 10 units, scaled to 20, then moved by
    // one inch or 254 units to 274. The other order would give 528.
    auto line = ReadShape<LineObjSVG>("<line x2='1mm' transform='translate(1in) scale(2)'/>");
    EXPECT_EQ(line.style.strokeWidth, L"4mm");
    // A line keeps an empty stroke where a rectangle defaults to "none", and the empty stroke is
    // drawn in opaque black. Without this a plain line would be invisible.
    EXPECT_EQ(line.style.stroke, L"");
    const auto l = line.ExtractTransformedCardinalCurveData();
    // The width stays at 4mm, or 40 units, although the transform scales by two: the scale acts on
    // the points and not on the line width.
    EXPECT_FLOAT_EQ(l->lineWidth, 40);
    EXPECT_EQ(l->lineColour, 0xFF000000u);
    EXPECT_EQ(l->points[1], (PointF{254 + 20, 0}));
    auto polyline = ReadShape<PolylineObjSVG>("<polyline points='0 0 1 1'/>");
    EXPECT_EQ(polyline.style.fill, L"none");
    EXPECT_EQ(polyline.style.strokeWidth, L"4mm");
}

TEST(SvgShapes, ClassesTakeTheRulesOfTheirWholeNames)
{
    // The names are chosen to trip a search by substring: ".st1" is the beginning of ".st10". The
    // selector ".x, .c" must be split at its comma, and "rect.st1" must not take part, or class
    // st1 would come out as #123456.
    const SvgStyleRules rules = {
        {L".st1", L"fill:#ff0000"}, {L".st10", L"fill:#0000ff"}, {L".a", L"fill:#00ff00"},
        {L".b", L"stroke:#ffffff"}, {L".x, .c", L"stroke:#808080;"}, {L"rect.st1", L"fill:#123456"},
    };
    const struct {
        const char* classes;
        const wchar_t* fill;
        const wchar_t* stroke;
    } rows[] = {
        {"st1", L"#ff0000", L"none"},
        {"st10", L"#0000ff", L"none"},
        {"a b", L"#00ff00", L"#ffffff"},
        {"c", L"black", L"#808080"},
        {"st", L"black", L"none"},
        {"", L"black", L"none"},
    };
    // The properties of several classes add up: "a b" takes its fill from one rule and its stroke
    // from the other. What no rule sets keeps the default of black fill and no stroke, as for
    // "st", which matches nothing although two rule names start with it.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.classes);
        auto rect = ReadShape<RectObjSVG>(std::string("<rect class='") + row.classes + "'/>", rules);
        EXPECT_EQ(rect.style.fill, row.fill);
        EXPECT_EQ(rect.style.stroke, row.stroke);
    }
    // Ten thousand names against ten thousand rules.
    SvgStyleRules many;
    std::string names;
    for (int i = 0; i < 10000; ++i) {
        // Each class sets the same property to its own number, so the result tells which rule came
        // last: 9999, from the last name in the list. Comparing each name with each rule would
        // take a hundred million steps.
        many[L".n" + std::to_wstring(i)] = L"stroke-width:" + std::to_wstring(i);
        names += "n" + std::to_string(i) + " ";
    }
    auto big = ReadShape<RectObjSVG>("<rect class='" + names + "'/>", many);
    EXPECT_EQ(big.style.strokeWidth, L"9999");
}

// Gives the attributes it holds, values absent where asked.
struct ListReader final : Xml::IXmlReader {
    // The list is filled by the test. A nullopt value in it stands for an attribute that has a
    // name but no value, which parsed XML cannot provide.
    std::vector<Xml::Attribute> attributes;
    std::size_t at = 0;
    // True once MoveToFirstAttribute has found something. Until then GetAttribute gives nothing
    // and MoveToNextAttribute does not advance.
    bool mode = false;
    // The comma expression resets the position and then returns the new mode, so an empty list
    // answers false.
    bool MoveToFirstAttribute() override { return (at = 0, mode = !attributes.empty()); }
    optional<Xml::ElementName> GetElementName() override { return Xml::ElementName{"", "rect"}; }
    bool IsDefault() override { return false; }
    optional<std::vector<Xml::Attribute>> GetXmlDeclarationAttributes() override { return nullopt; }
    optional<Xml::Attribute> GetAttribute() override
    {
        if (mode && at < attributes.size())
            return attributes[at];
        return nullopt;
    }
    optional<std::string> GetValue() override { return nullopt; }
    // After the last attribute the position equals the size of the list, and GetAttribute then
    // gives nullopt.
    bool MoveToNextAttribute() override { return mode && ++at < attributes.size(); }
    bool MoveToElement() override { return true; }
    std::int32_t Read(Xml::XmlNodeType*) override { return Xml::kXmlReaderNoMoreNodes; }
    bool IsEmptyElement() override { return true; }
};

TEST(SvgShapes, AttributesWithoutValuesAndBadTransformsFailTheElement)
{
    const struct {
        const char* name;
        const char* message;
    } rows[] = {
        {"transform", "Couldn't read svg transform - there is no value for the transform attribute."},
        {"style", "Couldn't read svg style - there is no value for the style attribute."},
        {"class", "Couldn't read svg class - there is no value for the class attribute."},
        {"id", "Couldn't read svg attribute - there is no value for the attribute."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ListReader reader;
        // The width without a value comes first, yet the transform, style and class rows expect
        // the message of their own attribute, so the missing width value must not be reported
        // ahead of theirs.
        reader.attributes = {{{"", "width"}, nullopt}, {{"", row.name}, nullopt}};
        RectObjSVG rect;
        try {
            rect.ReadObjAttribute(&reader, {});
            // ADD_FAILURE does not leave the test, so the remaining rows still run when one of
            // them fails to throw.
            ADD_FAILURE() << "no exception";
        } catch (const SVGReaderException& e) {
            EXPECT_EQ(e.where, "CObjSVG::ReadObjAttribute()");
            EXPECT_EQ(e.message, row.message);
        }
    }
    ListReader reader;
    // The first transform is good and the second lacks its angle. One bad entry fails the whole
    // attribute, and with an XmlReaderException instead of the SVGReaderException used for missing
    // values.
    reader.attributes = {{{"", "transform"}, std::string("scale(2) rotate()")}};
    RectObjSVG rect;
    try {
        rect.ReadObjAttribute(&reader, {});
        ADD_FAILURE() << "no exception";
    } catch (const Xml::XmlReaderException& e) {
        EXPECT_EQ(e.message, "Failed in ReadObjAttribute - couldn't parse transform attr");
        EXPECT_EQ(e.code, Xml::kXmlReaderFailed);
    }
}

TEST(SvgShapes, SizesOverTheLimitOrUnreadableFailTheExtraction)
{
    // These sizes are kept as text while reading, so ReadShape succeeds and the failure comes only
    // when an outline is asked for. 1e39 is beyond the range of a float, whose largest value is
    // about 3.4e38, and 200000mm is 2000000 units.
    for (const char* xml : {"<rect width='10000000mm' height='1'/>", "<circle r='1e39'/>", "<rect x='auto'/>",
                            "<ellipse rx='200000mm'/>"}) {
        SCOPED_TRACE(xml);
        auto rect = std::string(xml).rfind("<rect", 0) == 0 ? std::unique_ptr<CObjSVG>(new RectObjSVG(ReadShape<RectObjSVG>(xml)))
                    : std::string(xml).rfind("<circle", 0) == 0
                        ? std::unique_ptr<CObjSVG>(new CircleObjSVG(ReadShape<CircleObjSVG>(xml)))
                        : std::unique_ptr<CObjSVG>(new EllipseObjSVG(ReadShape<EllipseObjSVG>(xml)));
        EXPECT_THROW(rect->ExtractTransformedCardinalCurveData(), SVGReaderException);
        EXPECT_THROW(rect->ExtractTransformedQorBezierCurveData(), SVGReaderException);
    }
    // Points are read at once; a negative size goes through the formulas.
    std::unique_ptr<Xml::IXmlReader> reader;
    const std::string bad = "<polygon points='0,0 1e39,0'/>";
    ASSERT_EQ(Xml::CreateXmlReaderOnBytes(reader, bad.data(), bad.size()), Xml::kXmlReaderOk);
    reader->Read(nullptr);
    PolygonObjSVG polygon;
    // Unlike the sizes above, the coordinates of a point list are converted during reading, so the
    // throw is expected here and not from an extraction.
    EXPECT_THROW(polygon.ReadObjAttribute(reader.get(), {}), SVGReaderException);
    auto negative = ReadShape<RectObjSVG>("<rect width='-10' height='-10'/>");
    EXPECT_EQ(negative.ExtractTransformedCardinalCurveData()->points.size(), 5u);
    std::string million = "<polyline points='";
    // An odd count of numbers: 1000001 values make 500000 points, and the last value is dropped
    // for want of a y.
    for (int i = 0; i < 1000001; ++i)
        million += "1 ";
    million += "'/>";
    auto big = ReadShape<PolylineObjSVG>(million);
    EXPECT_EQ(big.points.size(), 500000u);
}

} // namespace
