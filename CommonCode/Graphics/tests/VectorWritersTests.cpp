/*
 * Checks the text that the SVG, SVG curve and DXF writers put out, and how VectorShape reorders
 * its outlines. A writer test builds shapes from literal points, writes them to a memory stream
 * and compares the bytes, or a telling piece of them, with the expected text. Coordinates go in as
 * tenths of a millimetre, so 254 of them make an inch, and the expected numbers come from
 * multiplying by the scale of the chosen unit. Where xmllint or ezdxf is installed, an outside
 * reader has to accept the result as well.
 */
#include "Graphics/Vectors/DxfWriter.h"
#include "Graphics/Vectors/SvgCurveWriter.h"
#include "Graphics/Vectors/SvgWriter.h"
#include "Graphics/Vectors/VectorShape.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace QorSoftware;
using namespace QorSoftware::Graphics;
using Archivers::MemoryStreamRW;

namespace {

// Takes the bytes as they are, without looking for a terminator, so an exact comparison also
// notices a surplus or lacking byte at the end.
std::string Text(const MemoryStreamRW& stream)
{
    return std::string(stream.GetBytes().begin(), stream.GetBytes().end());
}

// Grey 128 is 0x80, hence the fill:#808080 in the expected texts. The stroke stays at its default,
// which comes out as stroke:none.
VectorRenderParameters GreyFill()
{
    VectorRenderParameters p;
    p.hasFill = true;
    p.fillColour = ARGB{255, 128, 128, 128};
    return p;
}

// Leaves curves and renderParameters unset, so the SVG writer falls back on the parameters passed
// to the call.
VectorShape Shape(std::vector<std::vector<PointF>> outlines)
{
    VectorShape s;
    s.polygons = std::move(outlines);
    return s;
}

// Without a dpi the optional stays empty and the unit's own scale applies. Several tests pass the
// bare number 1, which gives millimetres.
VectorWriteUnits Units(uint32_t unit, optional<float> dpi = {})
{
    VectorWriteUnits u;
    u.unit = unit;
    u.dpi = dpi;
    return u;
}

// A stream that refuses everything after its first few bytes.
class ShortStream final : public IArchiverStream {
public:
    std::size_t Read(void*, std::size_t) override { return 0; }
    // The limit holds per call and nothing is remembered: 5 bytes are taken whole, while 20 bytes
    // report 8. A writer can notice the refusal only by comparing the returned count with the one
    // it asked for.
    std::size_t Write(const void*, std::size_t count) override { return count > 8 ? 8 : count; }
    std::uint64_t GetPos() override { return 0; }
    void SetPos(std::uint64_t) override {}
    bool Flush() override { return false; }
    std::uint64_t GetSize() override { return 0; }
    bool IsEOF() override { return true; }
};

// xmllint, when installed, must accept the document as well-formed XML.
void ExpectWellFormedXml(const std::string& document)
{
    // Without the tool the check passes silently, so the text comparisons in the tests have to
    // stand on their own.
    if (!QorTest::HaveTool("xmllint"))
        return;
    const QorTest::TempFolder folder("vector_writer");
    const auto path = folder.file("drawing.svg");
    // The temporary ofstream is destroyed at the end of this statement, which flushes and closes
    // the file before xmllint opens it.
    std::ofstream(path, std::ios::binary) << document;
    EXPECT_EQ(std::system(("xmllint --noout '" + path.string() + "'").c_str()), 0) << document;
}

} // namespace

TEST(VectorShape, BiggestAreaMovesLastWithItsCurve)
{
    // Squares of area 4, 25 and 9.
    auto square = [](float a) { return std::vector<PointF>{{0, 0}, {a, 0}, {a, a}, {0, a}}; };
    VectorShape s;
    // The x of an outline's second point is its side length, so it tells which square ended up
    // where. The curve's point carries the same number to show that both lists move together.
    s.push_back(square(2), {{{2, 2}}, {1}});
    s.push_back(square(5), {{{5, 5}}, {1}});
    s.push_back(square(3), {{{3, 3}}, {1}});
    s.MakeBiggestAreaLast();
    ASSERT_EQ(s.polygons.size(), 3u);
    EXPECT_EQ(s.polygons[0][1].x, 2);
    EXPECT_EQ(s.polygons[1][1].x, 3);
    EXPECT_EQ(s.polygons[2][1].x, 5);
    ASSERT_TRUE(s.curves.has_value());
    EXPECT_EQ((*s.curves)[2].first[0].x, 5);

    // Equal areas: the first of them is moved; a line never beats an area.
    auto shifted = square(4);
    for (PointF& p : shifted)
        p.x += 10;
    // Both squares have area 16. The line between them spans 100 by 100 but encloses nothing, so
    // its size must not count.
    VectorShape equal = Shape({square(4), {{0, 0}, {100, 100}}, shifted});
    equal.MakeBiggestAreaLast();
    // The outlines behind the moved one close up in order: line, shifted square, first square.
    // Swapping the first with the last would put the shifted square in front instead.
    EXPECT_EQ(equal.polygons[0].size(), 2u);
    EXPECT_EQ(equal.polygons[1][0].x, 10);
    EXPECT_EQ(equal.polygons[2][0].x, 0);

    VectorShape empty;
    empty.MakeBiggestAreaLast();
    EXPECT_TRUE(empty.polygons.empty());

    // Uneven lists: one outline, two curve entries; curve entry 0 moves behind 1.
    VectorShape uneven = Shape({square(1)});
    uneven.curves = std::vector<VectorCurve>{{{{1, 1}}, {0}}, {{{2, 2}}, {0}}};
    uneven.MakeBiggestAreaLast();
    EXPECT_EQ((*uneven.curves)[0].first[0].x, 2);
    EXPECT_EQ((*uneven.curves)[1].first[0].x, 1);

    VectorShape assigned = Shape({square(1), square(2)});
    // The shape had no curve list until now, so push_back starts one holding just the new entry.
    // That leaves one curve beside three outlines: an index into one list need not fit the other.
    assigned.push_back(square(3), {{}, {}});
    EXPECT_EQ(assigned.curves->size(), 1u);
    EXPECT_EQ(assigned.polygons.size(), 3u);
}

TEST(SvgNumbers, ThreeDecimalsSixSignificantDigits)
{
    struct Case {
        float v, scale;
        const char* text;
    };
    // Trailing zeros are dropped, so 33 / 254 = 0.1299 gives 0.13, and a small negative that
    // rounds to zero loses its sign. 1234.5678 is cut to six significant digits, but a number with
    // seven digits before the point is expected in full, not with an exponent. Its .875 is the
    // float nearest to 1234567.8.
    const Case cases[] = {
        {125, 0.1f, "12.5"},          {1234, 0.1f, "123.4"},        {1000, 72.0f / 254.0f, "283.465"},
        {33, 1.0f / 254.0f, "0.13"}, {1234.5678f, 1, "1234.57"},    {12345678, 0.1f, "1234567.875"},
        {-0.0004f, 1, "0"},           {-12.5f, 1, "-12.5"},          {0.0005f, 1, "0.001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatFormat3dp(c.v, c.scale), c.text) << c.v;
}

TEST(SvgNumbers, StyleText)
{
    // A full fill opacity is written with six decimals, whereas a full stroke opacity, tested
    // below, is a bare 1.
    EXPECT_EQ(ToSvgStyleString(GreyFill(), 0.1f), "fill:#808080; fill-opacity:1.000000; stroke:none; ");
    VectorRenderParameters p;
    p.hasStroke = true;
    p.strokeColour = ARGB{128, 0xAB, 0x0C, 0xFF};
    p.strokeWidth = 5;
    // Alpha 128 / 255 gives 0.501961 and the width 5 * 0.1 gives 0.5. The scale applies to the
    // stroke width only, and without a fill no fill-opacity is written.
    EXPECT_EQ(ToSvgStyleString(p, 0.1f),
              "fill:none; stroke:#AB0CFF; stroke-opacity:0.501961; stroke-width:0.500000; stroke-linejoin:round; ");
    p.strokeColour.alpha = 255;
    EXPECT_NE(ToSvgStyleString(p, 1.0f).find("stroke-opacity:1; stroke-width:5.000000; "), std::string::npos);
}

TEST(SvgWriter, DocumentOfOneClosedOutline)
{
    MemoryStreamRW stream;
    // The last point repeats the first exactly, which is what earns the z. The bounds are x 10 to
    // 30 and y 20 to 40, so at 0.1 mm per unit the view box starts at 1,2 and measures 2 by 2.
    const VectorShape shape = Shape({{{10, 20}, {30, 20}, {10, 40}, {10, 20}}});
    ASSERT_TRUE(WriteSVG(shape, stream, Units(VectorWriteUnits::Millimetres), GreyFill(), {}));
    const std::string expected =
        "<?xml version=\"1.0\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"2.000000mm\" height=\"2.000000mm\" "
        "viewBox=\"1.000000 2.000000 2.000000 2.000000\">\n"
        "<g>\n"
        "<path d=\" M1,2 L3,2 1,4 1,2  z  \" style=\"fill:#808080; fill-opacity:1.000000; stroke:none; "
        "fill-rule:evenodd; \" />\n"
        "</g>\n"
        "</svg>\n";
    EXPECT_EQ(Text(stream), expected);
    ExpectWellFormedXml(Text(stream));
}

TEST(SvgWriter, ShapesOutlinesStylesAndUnits)
{
    // The first outline ends 0.001 away from its start. The path text rounds that to 0,0, so only
    // a test on the unrounded points can tell that it is not closed.
    VectorShape a = Shape({{{0, 0}, {100, 0}, {100, 100}, {0, 0.001f}}, {{20, 20}, {40, 20}, {40, 40}, {20, 20}}});
    VectorShape b = Shape({{{500, 500}}});
    VectorRenderParameters own;
    own.hasStroke = true;
    own.strokeColour = ARGB{255, 255, 0, 0};
    own.strokeWidth = 10;
    b.renderParameters = own;
    MemoryStreamRW stream;
    ASSERT_TRUE(WriteSVG({a, b}, stream, Units(VectorWriteUnits::Points), GreyFill(), {}));
    const std::string doc = Text(stream);
    // Both outlines of a in one path; only the exactly closed one gets z; b has its own style.
    EXPECT_NE(doc.find("<path d=\" M0,0 L28.346,0 28.346,28.346 0,0 M5.669,5.669 L11.339,5.669 11.339,11.339 "
                       "5.669,5.669  z  \" style=\"fill:#808080;"),
              std::string::npos)
        << doc;
    // In points the scale is 72 / 254 = 0.283465, so the single point 500 lands at 141.732 and the
    // stroke width 10 becomes 2.834646. A lone point leaves just an M with no L behind it.
    EXPECT_NE(doc.find("<path d=\" M141.732,141.732  \" style=\"fill:none; stroke:#FF0000; stroke-opacity:1; "
                       "stroke-width:2.834646; stroke-linejoin:round; fill-rule:evenodd; \" />"),
              std::string::npos)
        << doc;
    // The page covers all shapes together: a starts at 0 and b lies at 500, so the width is 500 *
    // 72 / 254. Sizes keep six decimals, unlike the three of the path numbers.
    EXPECT_NE(doc.find("width=\"141.732285pt\""), std::string::npos) << doc;
    EXPECT_EQ(doc.find("<g style"), std::string::npos);
    ExpectWellFormedXml(doc);

    // Pixels: the numbers of points without a suffix; a dpi sets the scale.
    MemoryStreamRW pixels, dpi;
    WriteSVG(b, pixels, Units(VectorWriteUnits::Pixels), GreyFill(), {});
    // With a dpi the scale is dpi / 254 in place of 72 / 254: 500 * 300 / 254 = 590.551.
    WriteSVG(b, dpi, Units(VectorWriteUnits::Pixels, 300.0f), GreyFill(), {});
    EXPECT_NE(Text(pixels).find("M141.732,141.732"), std::string::npos);
    EXPECT_NE(Text(pixels).find("width=\"0.000000\""), std::string::npos);
    EXPECT_NE(Text(dpi).find("M590.551,590.551"), std::string::npos);

    // A view rectangle is used as given, times the scale.
    MemoryStreamRW view;
    // The rectangle is x, y, width and height. Divided by 254 it gives -1, 0, 10 and 2 inches,
    // although the only point of b lies within it at a quite different place.
    WriteSVG(b, view, Units(VectorWriteUnits::Inches), GreyFill(), RectF{-254, 0, 2540, 508});
    EXPECT_NE(Text(view).find("width=\"10.000000in\" height=\"2.000000in\" viewBox=\"-1.000000 0.000000 "
                              "10.000000 2.000000\""),
              std::string::npos)
        << Text(view);
}

TEST(SvgWriter, NoPointsGiveAValidEmptyDocument)
{
    MemoryStreamRW none, blank;
    ASSERT_TRUE(WriteSVG(std::vector<VectorShape>{}, none, Units(1), GreyFill(), {}));
    EXPECT_EQ(Text(none), "<?xml version=\"1.0\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"0.000000mm\" "
                          "height=\"0.000000mm\" viewBox=\"0.000000 0.000000 0.000000 0.000000\">\n"
                          "<g>\n</g>\n</svg>\n");
    // A shape without outlines still gets its path element with empty data, while an empty list of
    // shapes, above, leaves the group empty.
    ASSERT_TRUE(WriteSVG(VectorShape{}, blank, Units(1), GreyFill(), {}));
    EXPECT_NE(Text(blank).find("<path d=\"  \" style="), std::string::npos);
    ExpectWellFormedXml(Text(blank));
}

TEST(SvgWriter, NumbersIgnoreTheProcessLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because later setlocale calls may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = old ? old : "C";
    // A setlocale call that fails leaves the locale unchanged, so skipping here needs no
    // restoring.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    MemoryStreamRW stream;
    WriteSVG(Shape({{{125, 5}, {1234, 7}}}), stream, Units(1), GreyFill(), {});
    // The locale belongs to the whole process, so it is put back right after the write, before any
    // check or later test formats a number.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_NE(Text(stream).find("M12.5,0.5 L123.4,0.7"), std::string::npos) << Text(stream);
    // (1234 - 125) * 0.1 is 110.9; the trailing 2 is float rounding shown by six decimals. A
    // decimal comma would break both this text and the path, where commas separate x from y.
    EXPECT_NE(Text(stream).find("width=\"110.900002mm\""), std::string::npos) << Text(stream);
}

TEST(SvgWriter, RefusedWritesAreReported)
{
    ShortStream stream;
    EXPECT_FALSE(WriteSVG(Shape({{{0, 0}, {1, 1}}}), stream, Units(1), GreyFill(), {}));
    PathNodeData path;
    // A path without segments and, below, an empty DXF drawing still have fixed text to write, so
    // the refusal has to show even without any geometry.
    EXPECT_FALSE(WriteCurveDataToSVG({path}, stream, Units(1), GreyFill(), {}));
    EXPECT_FALSE(WriteDXF({}, stream, Units(1)));
}

TEST(SvgCurveWriter, ExtremesOfACubic)
{
    auto sorted = [](std::vector<float> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // The result holds both end values plus the value at each interior extreme. Here the curve is
    // 300t(1 - t), which peaks at t = 0.5 with 75. Sorting keeps the check independent of the
    // order of the values.
    EXPECT_EQ(sorted(collectOneDimensionSignificantPoints(0, 100, 100, 0)), (std::vector<float>{0, 0, 75}));
    // The derivative is zero only at t = 0 and t = 1, and these ends are already in the list, so
    // nothing is added.
    EXPECT_EQ(collectOneDimensionSignificantPoints(0, 0, 100, 100), (std::vector<float>{0, 100}));
    // Linear derivative (A = 0): one interior extreme.
    EXPECT_EQ(collectOneDimensionSignificantPoints(0, 30, 30, 0).size(), 3u);
    // A double root at t = 0.5 is appended twice.
    const auto twice = collectOneDimensionSignificantPoints(0, 1, -1, 0);
    EXPECT_EQ(twice.size(), 4u);
}

TEST(SvgCurveWriter, CurvesKeepTheirControlPointsAndExactBounds)
{
    PathNodeData path;
    path.subPaths = {{{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true}}};
    MemoryStreamRW stream;
    ASSERT_TRUE(WriteCurveDataToSVG({path}, stream, Units(1), GreyFill(), {}));
    const std::string doc = Text(stream);
    // The control points reach x = 100 but the curve only 75, and the page follows the curve. With
    // a margin of 10 units on every side the width is 75 + 20 = 95 units or 9.5 mm, and the height
    // 100 + 20 = 120 units or 12 mm.
    EXPECT_NE(doc.find("width=\"9.500000mm\" height=\"12.000000mm\" viewBox=\"-1.000000 -1.000000 9.500000 "
                       "12.000000\""),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<path d=\" M0,0 C10,0 10,10 0,10  \" style=\"fill:#808080;"), std::string::npos) << doc;
    ExpectWellFormedXml(doc);

    // Closed by two curves: Z; 0.001 off: no Z. A gap is bridged by L, a touching join is not.
    auto closed = [](float endX) {
        PathNodeData p;
        p.subPaths = {{{{{0, 0}, {50, -20}, {100, -20}, {100, 0}}, true},
                       {{{100, 0}, {100, 50}, {50, 50}, {endX, 0}}, true},
                       {{{200, 0}, {300, 0}}, false}}};
        // Drops the straight segment again, leaving the two curves, so that endX decides whether
        // the path returns to its start at 0,0.
        p.subPaths[0].pop_back();
        return p;
    };
    MemoryStreamRW z, noZ, gap;
    // A given view rectangle is only scaled and gets no margin: 10 units become exactly 1 mm.
    WriteCurveDataToSVG({closed(0)}, z, Units(1), GreyFill(), RectF{0, 0, 10, 10});
    WriteCurveDataToSVG({closed(0.001f)}, noZ, Units(1), GreyFill(), {});
    EXPECT_NE(Text(z).find("C10,5 5,5 0,0 Z  \""), std::string::npos) << Text(z);
    EXPECT_NE(Text(z).find("viewBox=\"0.000000 0.000000 1.000000 1.000000\""), std::string::npos);
    EXPECT_EQ(Text(noZ).find("Z"), std::string::npos);
    // The second curve starts at 100,0 where the first one ends, so no line may be written between
    // them.
    EXPECT_EQ(Text(z).find("L10,0"), std::string::npos);

    PathNodeData lines;
    lines.subPaths = {{{{{0, 0}, {10, 0}}, false}, {{{20, 0}, {30, 0}}, false}}};
    WriteCurveDataToSVG({lines}, gap, Units(VectorWriteUnits::Inches), GreyFill(), {});
    // At 1 / 254 per unit the points 0, 10, 20 and 30 become 0, 0.039, 0.079 and 0.118. The third
    // number is the bridge over the gap from 10 to 20.
    EXPECT_NE(Text(gap).find("M0,0 L0.039,0 L0.079,0 L0.118,0 "), std::string::npos) << Text(gap);
    // 1 mm margin in inches.
    EXPECT_NE(Text(gap).find("viewBox=\"-0.039370 -0.039370 0.196850 0.078740\""), std::string::npos) << Text(gap);

    MemoryStreamRW empty;
    WriteCurveDataToSVG({}, empty, Units(1), GreyFill(), {});
    // Empty bounds lie at the origin, and the margin of 1 mm on both sides makes the page 2 by 2.
    EXPECT_NE(Text(empty).find("viewBox=\"-1.000000 -1.000000 2.000000 2.000000\""), std::string::npos);
    ExpectWellFormedXml(Text(empty));
}

TEST(DxfWriter, HeaderTablesAndPolylines)
{
    MemoryStreamRW stream;
    // The second outline is empty on purpose: it still produces a POLYLINE with its SEQEND, just
    // without vertices.
    VectorShape shape = Shape({{{125, 250}, {375, 0}}, {}});
    shape.renderParameters = GreyFill();
    ASSERT_TRUE(WriteDXF({shape}, stream, Units(VectorWriteUnits::Millimetres)));
    // DXF text alternates a group code line with a value line. The y axis is turned over, so y =
    // 250 becomes -25 and supplies the lower extent, and y = 0 prints as -0.000000. The grey fill
    // of the shape leaves no trace in the output.
    const std::string expected = "999\nDXF created by QorSoftware > GraphicsLib(mm)\n"
                                 "0\nSECTION\n2\nHEADER\n"
                                 "9\n$EXTMIN\n10\n12.500000\n20\n-25.000000\n"
                                 "9\n$EXTMAX\n10\n37.500000\n20\n-0.000000\n"
                                 "9\n$PDSIZE\n40\n0.000000\n"
                                 "0\nENDSEC\n"
                                 "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n  1\n"
                                 "0\nLAYER\n2\n0\n70\n  0\n62\n  7\n6\nCONTINUOUS\n"
                                 "0\nENDTAB\n0\nENDSEC\n"
                                 "0\nSECTION\n2\nENTITIES\n"
                                 "0\nPOLYLINE\n8\n0\n66\n1\n"
                                 "0\nVERTEX\n8\n0\n10\n12.500000\n20\n-25.000000\n30\n0.000000\n"
                                 "0\nVERTEX\n8\n0\n10\n37.500000\n20\n-0.000000\n30\n0.000000\n"
                                 "0\nSEQEND\n8\n0\n"
                                 "0\nPOLYLINE\n8\n0\n66\n1\n"
                                 "0\nSEQEND\n8\n0\n"
                                 "0\nENDSEC\n0\nEOF\n";
    EXPECT_EQ(Text(stream), expected);
}

TEST(DxfWriter, AnIndependentReaderAcceptsTheDrawing)
{
    if (!QorTest::Python::HaveModules({"ezdxf"}))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    MemoryStreamRW stream;
    ASSERT_TRUE(WriteDXF({Shape({{{0, 0}, {100, 0}, {100, 50}, {0, 0}}, {{10, 10}, {20, 20}}})}, stream, Units(1)));
    const QorTest::TempFolder folder("dxf_writer");
    const auto path = folder.file("drawing.dxf");
    std::ofstream(path, std::ios::binary) << Text(stream);
    // Two polylines; the first has 4 vertices, its third at (10, -5) mm.
    const std::string script =
        "import ezdxf,sys\n"
        "doc=ezdxf.readfile(sys.argv[1])\n"
        "p=[e for e in doc.modelspace() if e.dxftype()=='POLYLINE']\n"
        "v=[x.dxf.location for x in p[0].vertices]\n"
        "ok=len(p)==2 and len(v)==4 and abs(v[2][0]-10)<1e-6 and abs(v[2][1]+5)<1e-6\n"
        "sys.exit(0 if ok else 1)\n";
    // The script reports through its exit status. The third point 100,50 must come back as 10,-5
    // after scaling and turning y over.
    const auto run = QorTest::Python::RunText(script, "'" + path.string() + "'");
    EXPECT_TRUE(run.ok()) << run.output;
}

TEST(DxfWriter, UnitsAndEmptyDrawings)
{
    const VectorShape shape = Shape({{{125, 0}, {254, 0}}});
    MemoryStreamRW inches, points, pixels, empty;
    WriteDXF({shape}, inches, Units(VectorWriteUnits::Inches));
    WriteDXF({shape}, points, Units(VectorWriteUnits::Points));
    WriteDXF({shape}, pixels, Units(VectorWriteUnits::Pixels));
    EXPECT_NE(Text(inches).find("GraphicsLib(inches)\n"), std::string::npos);
    EXPECT_NE(Text(inches).find("10\n0.492126\n"), std::string::npos);
    EXPECT_NE(Text(points).find("GraphicsLib(pt)\n"), std::string::npos);
    EXPECT_NE(Text(points).find("10\n72.000000\n"), std::string::npos);
    // Unlike the SVG writer, which gives pixels the numbers of points, DXF falls back to
    // millimetres for them: 254 becomes 25.4.
    EXPECT_NE(Text(pixels).find("GraphicsLib(mm)\n"), std::string::npos);
    EXPECT_NE(Text(pixels).find("10\n25.400000\n"), std::string::npos);

    // No points: every section is still there and the extents are the origin's.
    ASSERT_TRUE(WriteDXF({}, empty, Units(1)));
    const std::string doc = Text(empty);
    // The minus before the zero shows that the y axis is turned over here as well.
    EXPECT_NE(doc.find("$EXTMIN\n10\n0.000000\n20\n-0.000000\n9\n$EXTMAX\n10\n0.000000\n20\n-0.000000\n"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("2\nENTITIES\n0\nENDSEC\n0\nEOF\n"), std::string::npos);
}
