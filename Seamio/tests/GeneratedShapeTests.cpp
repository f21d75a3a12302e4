// Spirograph and fill-area shapes: their generated lines, their two control
// points, the edits they refuse, and the factory that makes them.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "PatternTestSupport.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Seamio/Services/MathUtil.h"
#include "SeamioTestLibrary.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeFactory.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeFillArea.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeSpiro.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

using CP = ifcSDEmbroideryShape::ControlPoint_T;
using LP = ifcSDEmbroideryShape::LinePoint_T;

namespace {

// Installs a recording error log for the length of one test. Shapes are locals of the test body,
// so they are gone when this destructor runs, and a node count other than zero then means that a
// shape left nodes behind.
class GeneratedShape : public ::testing::Test {
protected:
    GeneratedShape() { gErrorLog = &errors; }
    ~GeneratedShape() override
    {
        // The log is a member and dies with the fixture, so the global pointer must be cleared
        // first.
        gErrorLog = nullptr;
        EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u);
    }
    // Finds the text anywhere in a line, so a caller needs only a distinctive part of the message.
    bool Reported(const std::string& text) const
    {
        for (const std::string& line : errors.lines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    RecordingErrorLog errors;
};

SDE_SPIRO_SETTINGS Spiro(unsigned int stator, unsigned int rotor, unsigned int pen, unsigned int rotations)
{
    SDE_SPIRO_SETTINGS s;
    s.statorRadius = stator;
    s.rotorRadius = rotor;
    s.rotorPenDistance = pen;
    s.rotations = rotations;
    return s;
}

SDE_AREA_FILL_SETTINGS Area(unsigned int width, unsigned int height, unsigned int segment)
{
    SDE_AREA_FILL_SETTINGS s;
    s.width = width;
    s.height = height;
    s.segmentLength = segment;
    return s;
}

// Pins the figure for stator 100, rotor 30 and pen distance 50, from the first point through the
// raw fixed-point ratios to a sum over the whole line.
TEST_F(GeneratedShape, SpirographOfOneTurn)
{
    SDE_EmbroideryShapeSpiro shape(Spiro(100, 30, 50, 1));
    std::list<LP> line;
    shape.GetLine(line);
    // One rotation is drawn with 1300 points; the later tests expect 2600 for two.
    ASSERT_EQ(line.size(), 1300u);
    // The curve starts on the x axis at stator minus rotor plus pen distance: 100 - 30 + 50 = 120.
    EXPECT_EQ(line.front().x, 120);
    EXPECT_EQ(line.front().y, 0);
    for (LP const& p : line) EXPECT_TRUE(p.connected);
    SpiroCurve<VFIXED> const* curve = shape.GetGraph().GetCurrentCurve();
    ASSERT_NE(curve, nullptr);
    // The raw value holds 4096 per unit. (100 - 30) / 30 x 4096 is 9557.3, cut to 9557.
    EXPECT_EQ(curve->rotor->GetSpinRatio().raw(), 9557);
    // Fits an angle of 360 / 1300 degrees per point, raw 1134, times the spin ratio: 1134 x 9557 /
    // 4096 is 2645.9, cut to 2645. Rounding at either stage would change the number.
    EXPECT_EQ(curve->rotor->GetSpinStep().raw(), 2645);
    // A trip-wire over the whole figure.
    long long sum = 0;
    long long i = 1;
    // Multiplying by the position makes the sum depend on the order of the points too, and the
    // factor on x keeps swapped coordinates from cancelling out. The LL suffix keeps the
    // arithmetic wide, as the total does not fit 32 bits.
    for (LP const& p : line) sum += i++ * (p.x * 7919LL + p.y);
    EXPECT_EQ(sum, 34697049371LL);
    std::list<CP> ends;
    shape.GetControlPoints(ends);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends.front().x, 120);
    EXPECT_EQ(ends.back().x, line.back().x);
    EXPECT_EQ(ends.back().y, line.back().y);
    EXPECT_EQ(ends.front().endPoint, 1);
    EXPECT_EQ(ends.back().endPoint, 1);
    CP p;
    // Index 1 is the end of the line. With two control points, index 2 is already out of range and
    // returns 0.
    EXPECT_EQ(shape.GetControlPointAt(1, p), 1);
    EXPECT_EQ(p.x, line.back().x);
    EXPECT_EQ(shape.GetControlPointAt(2, p), 0);
    // Read again: the same figure, made once.
    std::list<LP> again;
    shape.GetLine(again);
    EXPECT_EQ(again.size(), line.size());
    EXPECT_EQ(again.back().x, line.back().x);
    unsigned int length = 0;
    shape.GetLineLength(length);
    EXPECT_GT(length, 0u);
}

// Compares the curve point by point with a Python script that works on raw integers. The cases
// cover small radii, large radii, and a rotor of 799 that almost fills its stator of 800.
TEST_F(GeneratedShape, SpirographMatchesAPortOnRawFixedPoint)
{
    struct Case {
        unsigned int stator, rotor, pen;
    };
    for (Case k : {Case {100, 30, 50}, Case {5000, 1700, 2300}, Case {800, 799, 10}}) {
        SDE_EmbroideryShapeSpiro shape(Spiro(k.stator, k.rotor, k.pen, 1));
        std::list<LP> line;
        shape.GetLine(line);
        std::ostringstream args;
        args << k.stator << ' ' << k.rotor << ' ' << k.pen << " 1";
        // Hands the script this build's own sine values for 0 to 90 degrees, so a difference can
        // come only from the curve arithmetic and not from the table.
        for (short d = 0; d <= 90; ++d) {
            VFIXED s, c;
            SinCosCalculator::GetSinCos(d, &s, &c);
            args << ' ' << s.raw();
        }
        // The script prints the points first, then a labelled spin ratio and a labelled spin step;
        // the reads below rely on that order.
        const QorTest::Python::Result r =
            QorTest::Python::RunFile(SEAMIO_SPIRO_REFERENCE, args.str(), QorTest::Python::Errors::Shown);
        ASSERT_EQ(r.status, 0);
        std::istringstream in(r.output);
        std::size_t same = 0;
        for (LP const& p : line) {
            int x = 0, y = 0;
            in >> x >> y;
            // Counts the matches instead of checking each point, so a wrong curve gives one
            // failure with a number and not a thousand lines. A line with too few points also
            // stays below 1300.
            same += x == p.x && y == p.y;
        }
        EXPECT_EQ(same, 1300u) << k.stator << " " << k.rotor;
        std::string word;
        int ratio = 0, step = 0;
        in >> word >> ratio >> word >> step;
        SpiroCurve<VFIXED> const* curve = shape.GetGraph().GetCurrentCurve();
        EXPECT_EQ(curve->rotor->GetSpinRatio().raw(), ratio);
        EXPECT_EQ(curve->rotor->GetSpinStep().raw(), step);
    }
}

TEST_F(GeneratedShape, SpirographEdgeSettings)
{
    // With no rotations there is no line, yet the shape still reports two control points, the
    // first with x = 0.
    SDE_EmbroideryShapeSpiro none(Spiro(100, 30, 50, 0));
    std::list<LP> line;
    none.GetLine(line);
    EXPECT_TRUE(line.empty());
    std::list<CP> ends;
    none.GetControlPoints(ends);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends.front().x, 0);
    // Starts at a value other than zero, so the check proves that the call wrote its result.
    unsigned int length = 7;
    none.GetLineLength(length);
    EXPECT_EQ(length, 0u);

    // A rotor radius of 0 would be a divisor in the spin ratio. The shape logs it and does not
    // turn: both rotations, 2600 points, stay at the pen distance (40, 0).
    SDE_EmbroideryShapeSpiro still(Spiro(100, 0, 40, 2));
    still.GetLine(line);
    EXPECT_TRUE(Reported("radius <= 0"));
    ASSERT_EQ(line.size(), 2600u);
    for (LP const& p : line) {
        EXPECT_EQ(p.x, 40);
        EXPECT_EQ(p.y, 0);
    }

    // Turns are bounded: no line of billions of points.
    SDE_EmbroideryShapeSpiro many(Spiro(100, 30, 50, 4000000));
    many.GetLine(line);
    // The list still held the 2600 points of the previous shape, so this also shows that GetLine()
    // replaces the contents and does not append.
    EXPECT_TRUE(line.empty());
    EXPECT_TRUE(Reported("too many rotations"));
}

// Runs the whole edit interface against both generated shapes. An edit must log its own name with
// "not supported", return a null or refusing result where it has one, and leave the line as it
// was.
TEST_F(GeneratedShape, EditsAreNotSupported)
{
    SDE_EmbroideryShapeSpiro spiro(Spiro(100, 30, 50, 1));
    SDE_EmbroideryShapeFillArea area(Area(1000, 1000, 100));
    for (SDE_EmbroideryShapeGenerated* shape : {static_cast<SDE_EmbroideryShapeGenerated*>(&spiro),
                                                static_cast<SDE_EmbroideryShapeGenerated*>(&area)}) {
        std::list<LP> before;
        shape->GetLine(before);
        // Drops the messages of the previous shape; otherwise the second round could pass on the
        // log of the first.
        errors.lines.clear();
        shape->Scale(2, 2, 0, 0);
        shape->Rotate(90, 0, 0);
        shape->Translate(5, 5);
        shape->Mirror(1, 0, 0, 0);
        shape->Recentre();
        shape->SetLineFragments(10);
        shape->SetControlPoints({});
        AffineTransform identity;
        shape->Transform(identity);
        AffineTransform turn;
        turn.Rotate(90);
        shape->Transform(turn);
        EXPECT_EQ(shape->Clone(), nullptr);
        EXPECT_EQ(shape->CreateSegment(), nullptr);
        EXPECT_EQ(shape->GetCurve(), nullptr);
        std::list<Window_T<float>> windows(1);
        EXPECT_EQ(shape->Align(false, windows), SDE_IfcEmbroideryShape::kAlignInvalid);
        // Called by name because the operator is one of the refused operations: it returns 0 even
        // for the shape compared with itself.
        EXPECT_EQ(shape->operator==(*shape), 0);
        ifcSDEmbroideryShape::Shape_T type {};
        shape->GetType(type);
        EXPECT_EQ(type, ifcSDEmbroideryShape::SHAPE_TYPE_GENERATED);
        for (const char* name : {"Scale", "Rotate", "Translate", "Mirror", "Recentre", "SetLineFragments",
                                 "SetControlPoints", "Transform", "Clone", "CreateSegment", "GetCurve", "Align",
                                 "operator=="}) {
            // The parentheses are part of the searched text, so a name matches only as a complete
            // function name at its end.
            EXPECT_TRUE(Reported(std::string(name) + "() not supported")) << name;
        }
        // The identity transform is no edit.
        int transforms = 0;
        for (const std::string& l : errors.lines) transforms += l.find("Transform()") != std::string::npos;
        // Two Transform() calls were made, but only the quarter turn may be logged.
        EXPECT_EQ(transforms, 1);
        std::list<LP> after;
        shape->GetLine(after);
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.back().x, before.back().x);
    }
}

TEST_F(GeneratedShape, FillAreaWithAShortDiagonalStaysTwoPoints)
{
    SDE_EmbroideryShapeFillArea shape(Area(1000, 1000, 400));
    std::list<LP> line;
    shape.GetLine(line);
    // The ends lie one segment length in from the corners: 400 and 1000 - 400 = 600. The diagonal
    // between them is shorter than one segment of 400, so no points are put in between.
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line.front().x, 400);
    EXPECT_EQ(line.front().y, 400);
    EXPECT_EQ(line.back().x, 600);
    EXPECT_EQ(line.back().y, 600);
    unsigned int length = 0;
    shape.GetLineLength(length);
    // The diagonal of a 200 x 200 square is 282.8, rounded to 283.
    EXPECT_EQ(length, 283u);
}

// Two shapes with equal settings must give the same line, so the meander may not depend on a
// random state that carries over from one shape to the next.
TEST_F(GeneratedShape, FillAreaMeandersWithinTheMarginAndRepeats)
{
    SDE_EmbroideryShapeFillArea a(Area(1000, 1000, 20));
    SDE_EmbroideryShapeFillArea b(Area(1000, 1000, 20));
    std::list<LP> la, lb;
    a.GetLine(la);
    b.GetLine(lb);
    ASSERT_GT(la.size(), 199u);
    // Must hold before the loop, which advances through the second list without checking for its
    // end.
    ASSERT_EQ(la.size(), lb.size());
    auto q = lb.begin();
    for (LP const& p : la) {
        EXPECT_EQ(p.x, q->x);
        EXPECT_EQ(p.y, q++->y);
    }
    // Inset by one segment length on both sides: 20 and 1000 - 20 = 980.
    EXPECT_EQ(la.front().x, 20);
    EXPECT_EQ(la.back().x, 980);
    // Only the inner points are tested here. They may wander closer to the edge than the two ends,
    // but not beyond 10, which is half a segment.
    for (auto p = std::next(la.begin()); p != std::prev(la.end()); ++p) {
        EXPECT_GE(p->x, 10);
        EXPECT_LE(p->x, 990);
        EXPECT_GE(p->y, 10);
        EXPECT_LE(p->y, 990);
    }
    std::list<CP> ends;
    a.GetControlPoints(ends);
    EXPECT_EQ(ends.front().x, 20);
    EXPECT_EQ(ends.back().x, 980);
}

TEST_F(GeneratedShape, FactoryMakesEveryKind)
{
    SDE_EmbroideryShapeFactory factory;
    std::unique_ptr<SDE_IfcEmbroideryShape> spiro(factory.Create(Spiro(100, 30, 50, 2)));
    std::unique_ptr<SDE_IfcEmbroideryShape> area(factory.Create(Area(500, 500, 50)));
    std::unique_ptr<SDE_IfcEmbroideryShape> curve(factory.Create());
    ifcSDEmbroideryShape::Shape_T type {};
    spiro->GetType(type);
    EXPECT_EQ(type, ifcSDEmbroideryShape::SHAPE_TYPE_GENERATED);
    area->GetType(type);
    EXPECT_EQ(type, ifcSDEmbroideryShape::SHAPE_TYPE_GENERATED);
    std::list<LP> line;
    spiro->GetLine(line);
    // 2 rotations x 1300 points, which shows that the settings reached the shape through the
    // factory.
    EXPECT_EQ(line.size(), 2600u);
    unsigned int a = 0, b = 0, c = 0;
    spiro->GetNodeId(a);
    area->GetNodeId(b);
    curve->GetNodeId(c);
    // Shapes alive at the same time have distinct node ids, and the spirograph's id is not 0.
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, 0u);
}

} // namespace
