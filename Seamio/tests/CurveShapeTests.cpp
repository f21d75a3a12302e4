// Curve shapes: their node, settings, segments, control points and line, the
// edits, copies and the factory; composites laying their children along one.
#include <gtest/gtest.h>

#include <memory>

#include "ColourBlockTestSupport.h"
#include "DesignTestSupport.h"
#include "CurveTestSupport.h"
#include "SeamioTestLibrary.h"
#include "BastingTestSupport.h"
#include "ShapeTestSupport.h"
#include "Seamio/Shapes/SDShape.h"
#include "Seamio/DesignElements/SDE_NormalDesign.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeCurve.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeFactory.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeSegment.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

using namespace colourblocktest;
using CP = ifcSDEmbroideryShape::ControlPoint_T;
using LP = ifcSDEmbroideryShape::LinePoint_T;
using C = Curve<float>;

namespace {

// The booleans become the integer flags of the control point, and the weight is stored as fixed
// point with 4096 to the unit, so 0.5 has the raw value 2048. A point with connected off ends its
// piece.
CP Point(int x, int y, bool sharp = true, bool connected = true, bool closed = false, float weight = 1.0f)
{
    CP p;
    p.x = x;
    p.y = y;
    p.parameter = VFIXED(weight);
    p.endPoint = sharp ? 1 : 0;
    p.connected = connected ? 1 : 0;
    p.closed = closed ? 1 : 0;
    return p;
}

// A straight Bezier piece from (0, 0) to (length, 0).
std::unique_ptr<SDE_EmbroideryShapeCurve> StraightShape(int length, int fragments = 11)
{
    // Only the last point is unconnected, which makes the two points one piece. The caller owns
    // the shape, and its node stays in the registry until the shape is deleted.
    auto shape = std::make_unique<SDE_EmbroideryShapeCurve>();
    shape->SetType(ifcSDEmbroideryShape::SHAPE_TYPE_BEZIER);
    shape->SetLineFragments(fragments);
    shape->SetControlPoints({Point(0, 0, true, true, false, 0), Point(length, 0, true, false, false, 0)});
    return shape;
}

// Every test here must have given back its nodes by the time the fixture is destroyed. Shapes held
// in local variables are gone by then, but clones kept by the registry for replacements are not,
// so a test that registers one has to call TearDown itself.
class CurveShape : public ::testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so the count is taken while
    // the library member still exists.
    ~CurveShape() override { EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u); }
    SeamioTestLibrary library;
};

// The output variables start with values other than the defaults, so a getter that writes nothing
// is caught.
TEST_F(CurveShape, NewShapeHasTheDefaultSettingsAndIsItsOwnNode)
{
    SDE_EmbroideryShapeCurve shape;
    SD_ALIGNMENT_WIDTH width = SD_ALIGNMENT_WIDTH_END;
    SD_ALIGNMENT_HEIGHT height = SD_ALIGNMENT_HEIGHT_TOP;
    int gap = 7;
    shape.GetAlignment(width, height, gap);
    EXPECT_EQ(width, SD_ALIGNMENT_WIDTH_SPREAD);
    EXPECT_EQ(height, SD_ALIGNMENT_HEIGHT_CENTRE);
    EXPECT_EQ(gap, 0);
    SD_ALIGNMENT_SIDE side = SD_ALIGNMENT_SIDE_90;
    shape.GetAlignmentSide(side);
    EXPECT_EQ(side, SD_ALIGNMENT_SIDE_0);
    bool fixed = true;
    short angle = 5;
    shape.GetAlignmentFixAngle(fixed, angle);
    EXPECT_FALSE(fixed);
    EXPECT_EQ(angle, 0);
    unsigned int user = 9;
    shape.GetUserId(user);
    EXPECT_EQ(user, 0u);
    OMString name("x");
    shape.GetName(name);
    EXPECT_TRUE(name == "");
    ifcSDEmbroideryShape::Shape_T type = ifcSDEmbroideryShape::SHAPE_TYPE_GENERATED;
    shape.GetType(type);
    EXPECT_EQ(type, ifcSDEmbroideryShape::SHAPE_TYPE_BSPLINE);
    EXPECT_EQ(shape.GetLineFragments(), 130);
    unsigned int id = 0;
    shape.GetNodeId(id);
    ASSERT_NE(id, 0u);
    // The getter hands out the id as an unsigned int, while the registry looks nodes up by
    // unsigned short, hence the cast here and in the other tests.
    SDE_IfcNode* node = SDE_NodeDB::Instance()->GetNode(static_cast<unsigned short>(id));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetNodeEmbroideryShapeIfc(), &shape);
    // A node answers for its own kind only; asked for another interface it gives null, so callers
    // can find out what an id stands for.
    EXPECT_EQ(node->GetNodeDesignIfc(), nullptr);
    EXPECT_EQ(node->GetNodeColourBlockIfc(), nullptr);
    EXPECT_EQ(node->GetNodeSelectionIfc(), nullptr);
    // With no point at the index the result is 0 and the caller's point is left as it was.
    CP p = Point(3, 3);
    EXPECT_EQ(shape.GetControlPointAt(0, p), 0);
    EXPECT_EQ(p.x, 3);
    // The list starts with an entry to show that GetLine replaces the contents and does not append
    // to them.
    std::list<LP> line = {LP()};
    shape.GetLine(line);
    EXPECT_TRUE(line.empty());
    unsigned int length = 5;
    shape.GetLineLength(length);
    EXPECT_EQ(length, 0u);
}

TEST_F(CurveShape, LineLengthRoundsHalvesAway)
{
    struct Case {
        int length;
        unsigned int rounded;
    };
    // The line is ten times the control points' span, measured in tenths.
    for (Case k : {Case {125, 13}, Case {124, 12}}) {
        auto shape = StraightShape(k.length, 2);
        // Scaling x by 0.1 turns 125 into 12.5 and 124 into 12.4. The first must become 13;
        // rounding halves to the even number would give 12, and so would cutting off the fraction.
        shape->Scale(0.1f, 1.0f, 0.0f, 0.0f);
        unsigned int length = 0;
        shape->GetLineLength(length);
        EXPECT_EQ(length, k.rounded) << k.length;
    }
}

// A part is a flat list of x and y pairs. Three numbers are no such list and add nothing. A part
// that starts where the last one ended does not repeat the shared point, so two points and then
// four give five. Its first and last points are sharp and those between are not.
TEST_F(CurveShape, SegmentsArePartsWithAnchorsAtTheirEnds)
{
    SDE_EmbroideryShapeSegment segment;
    segment.AddPart({1, 2, 3});
    EXPECT_TRUE(segment.GetPoints().empty());
    segment.AddPart({0, 0, 10, 0});
    ASSERT_EQ(segment.GetPoints().size(), 2u);
    segment.AddPart({10, 0, 20, 5, 30, 5, 40, 0});
    std::vector<bool> sharp;
    for (auto const& p : segment.GetPoints()) sharp.push_back(p.sharp);
    EXPECT_EQ(sharp, (std::vector<bool> {true, true, false, false, true}));
}

// Two segments of two points each form separate pieces. The unconnected flag on the second and
// fourth control points keeps the line from running across the space from x = 50 to x = 100.
TEST_F(CurveShape, SegmentsJumpFromOneToTheNext)
{
    SDE_EmbroideryShapeCurve shape;
    shape.SetType(ifcSDEmbroideryShape::SHAPE_TYPE_BEZIER);
    shape.SetLineFragments(5);
    for (int s = 0; s < 2; ++s) {
        ifcSDEmbroideryShapeSegment* segment = shape.CreateSegment();
        segment->AddPart({s * 100, 0, s * 100 + 50, 0});
        // The segment goes back to the shape that created it, and the test does not delete it.
        shape.AddSegment(segment);
    }
    // A null segment is accepted and adds no points, as the count of four below shows.
    shape.AddSegment(nullptr);
    std::list<CP> points;
    shape.GetControlPoints(points);
    ASSERT_EQ(points.size(), 4u);
    std::vector<int> connected;
    for (CP const& p : points) connected.push_back(p.connected);
    EXPECT_EQ(connected, (std::vector<int> {1, 0, 1, 0}));
    std::list<LP> line;
    shape.GetLine(line);
    // The fragment count applies to each piece, so two pieces of five points make ten.
    ASSERT_EQ(line.size(), 10u);
    auto it = line.begin();
    // Index 4 is the last point of the first piece. It carries the break, while the last point of
    // the whole line is marked connected although its control point is not.
    std::advance(it, 4);
    EXPECT_EQ(it->x, 50);
    EXPECT_FALSE(it->connected);
    EXPECT_TRUE(line.back().connected);
    EXPECT_EQ(std::next(it)->x, 100);
}

// Index -1 stands for the last point. Other negative indices and those past the end return 0; a
// point that is found returns 1.
TEST_F(CurveShape, ControlPointsByIndexAndBack)
{
    SDE_EmbroideryShapeCurve shape;
    shape.SetControlPoints({Point(0, 0), Point(100, 0, false), Point(100, 100, true, false, false, 0.5f)});
    CP p;
    ASSERT_EQ(shape.GetControlPointAt(-1, p), 1);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);
    EXPECT_EQ(p.connected, 0);
    EXPECT_EQ(p.parameter.raw(), 2048);
    EXPECT_EQ(shape.GetControlPointAt(-2, p), 0);
    EXPECT_EQ(shape.GetControlPointAt(3, p), 0);
    ASSERT_EQ(shape.GetControlPointAt(1, p), 1);
    EXPECT_EQ(p.endPoint, 0);
}

// The line is worked out again when the fragment count changes or the shape moves, so a later
// GetLine shows the new state. Setting the count it already has leaves the line at the same 130
// points.
TEST_F(CurveShape, FragmentsAndRecentreMarkTheLine)
{
    SDE_EmbroideryShapeCurve shape;
    shape.SetControlPoints({Point(0, 0), Point(100, 0, false), Point(100, 100, true, false)});
    std::list<LP> line;
    shape.GetLine(line);
    EXPECT_EQ(line.size(), 130u);
    shape.SetLineFragments(130);
    shape.GetLine(line);
    EXPECT_EQ(line.size(), 130u);
    shape.SetLineFragments(131);
    shape.GetLine(line);
    EXPECT_EQ(line.size(), 131u);
    shape.Recentre();
    std::list<CP> points;
    shape.GetControlPoints(points);
    std::vector<std::pair<int, int>> got;
    for (CP const& p : points) got.emplace_back(p.x, p.y);
    // The centre is the mean of the control points and not the middle of their bounding box: (0 +
    // 100 + 100) / 3 = 66.67 and (0 + 0 + 100) / 3 = 33.33. Subtracted and rounded, this gives -67
    // and 33 in x, -33 and 67 in y; the box would have given 50 for both.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>> {{-67, -33}, {33, -33}, {33, 67}}));
    shape.GetLine(line);
    EXPECT_EQ(line.front().x, -67);
}

// Assigning or cloning carries over the control points and user id but not the node, since two
// shapes under one id could not both be found in the registry.
TEST_F(CurveShape, CopiesAreNodesOfTheirOwn)
{
    SDE_EmbroideryShapeCurve a;
    SDE_EmbroideryShapeCurve b;
    a.SetControlPoints({Point(0, 0), Point(10, 0)});
    b.SetControlPoints({Point(0, 0), Point(50, 50)});
    // The control points differ and the shapes still count as equal, so equality must not be used
    // to tell whether the geometry matches; a different user id does make them unequal.
    EXPECT_EQ(a == b, 1);
    b.SetUserId(4);
    EXPECT_EQ(a == b, 0);
    a = b;
    unsigned int ida = 0, idb = 0;
    a.GetNodeId(ida);
    b.GetNodeId(idb);
    EXPECT_NE(ida, idb);
    // After the assignment each id must still lead to its own object, not to the source of the
    // copy.
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(static_cast<unsigned short>(ida))->GetNodeEmbroideryShapeIfc(), &a);
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNode(static_cast<unsigned short>(idb))->GetNodeEmbroideryShapeIfc(), &b);
    CP p;
    a.GetControlPointAt(1, p);
    EXPECT_EQ(p.x, 50);

    b.SetLineFragments(50);
    std::unique_ptr<SDE_EmbroideryShapeCurve> clone(b.Clone());
    ASSERT_NE(clone, nullptr);
    // The clone has the default fragment count and not the 50 set on its source, and the
    // comparison below still finds the two equal.
    EXPECT_EQ(clone->GetLineFragments(), 130);
    unsigned int idc = 0;
    clone->GetNodeId(idc);
    EXPECT_NE(idc, idb);
    EXPECT_EQ(*clone == b, 1);
    // Deleting the clone must take away exactly one node, its own, and leave the source
    // registered.
    const unsigned int before = SDE_NodeDB::Instance()->GetNodes();
    clone.reset();
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), before - 1);
    EXPECT_NE(SDE_NodeDB::Instance()->GetNode(static_cast<unsigned short>(idb)), nullptr);
}

// A shape of another kind is neither equal nor assigned.
TEST_F(CurveShape, ShapesOfAnotherKindAreRefused)
{
    SDE_EmbroideryShapeCurve a;
    a.SetControlPoints({Point(0, 0), Point(10, 0)});
    // This stub fills in the interface with empty bodies, so it passes as a shape by reference
    // without being a curve shape.
    struct Foreign : ifcSDEmbroideryShape {
        ifcSDEmbroideryShape* Clone() const override { return nullptr; }
        void GetAlignment(SD_ALIGNMENT_WIDTH&, SD_ALIGNMENT_HEIGHT&, int&) const override {}
        void GetAlignmentFixAngle(bool&, short&) const override {}
        void GetAlignmentGap(int&) const override {}
        void GetAlignmentHeight(SD_ALIGNMENT_HEIGHT&) const override {}
        void GetAlignmentSide(SD_ALIGNMENT_SIDE&) const override {}
        void GetAlignmentWidth(SD_ALIGNMENT_WIDTH&) const override {}
        int GetControlPointAt(int, ControlPoint_T&) const override { return 0; }
        void GetControlPoints(std::list<ControlPoint_T>&) const override {}
        void GetLine(std::list<LinePoint_T>&) const override {}
        void GetLineLength(unsigned int&) const override {}
        void GetName(OMString&) const override {}
        void GetNodeId(unsigned int&) const override {}
        void GetType(Shape_T&) const override {}
        void GetUserId(unsigned int&) const override {}
        void SetAlignment(SD_ALIGNMENT_WIDTH, SD_ALIGNMENT_HEIGHT, int) override {}
        void SetAlignmentFixAngle(bool, short) override {}
        void SetAlignmentGap(int) override {}
        void SetAlignmentHeight(SD_ALIGNMENT_HEIGHT) override {}
        void SetAlignmentSide(SD_ALIGNMENT_SIDE) override {}
        void SetAlignmentWidth(SD_ALIGNMENT_WIDTH) override {}
        void SetControlPoints(std::list<ControlPoint_T> const&) override {}
        void SetLineFragments(int) override {}
        void SetUserId(unsigned int) override {}
        void Transform(AffineTransform const&) override {}
        int operator==(ifcSDEmbroideryShape const&) const override { return 0; }
    } foreign;
    a = foreign;
    // Called by name on the curve shape, this runs that class's own comparison and not the stub's,
    // which returns 0 for anything.
    EXPECT_EQ(a.operator==(foreign), 0);
    CP p;
    ASSERT_EQ(a.GetControlPointAt(1, p), 1);
    // The second point is still at x = 10, so the refused assignment left the geometry alone.
    EXPECT_EQ(p.x, 10);
}

// The settings kept on the shape have to reach the curve as its own alignment values. From the
// end, three windows of 10 with two gaps of 5 take up 40 of the 100, so the first centre is 60 + 5
// = 65; start and spread both put it at 5.
TEST_F(CurveShape, AlignmentSettingsMapOntoTheCurve)
{
    struct Case {
        SD_ALIGNMENT_WIDTH width;
        SD_ALIGNMENT_HEIGHT height;
        int status;
        float x0;
        float y0;
    };
    const Case cases[] = {
        {SD_ALIGNMENT_WIDTH_START, SD_ALIGNMENT_HEIGHT_CENTRE, 0, 5, 0},
        {SD_ALIGNMENT_WIDTH_END, SD_ALIGNMENT_HEIGHT_BOTTOM, 0, 65, 2},
        {SD_ALIGNMENT_WIDTH_SPREAD, SD_ALIGNMENT_HEIGHT_TOP, 0, 5, -2},
        {SD_ALIGNMENT_WIDTH_NONE, SD_ALIGNMENT_HEIGHT_CENTRE, SDE_IfcEmbroideryShape::kAlignUnsupported, -1, -1},
    };
    for (Case const& k : cases) {
        auto shape = StraightShape(100);
        shape->SetAlignment(k.width, k.height, 5);
        std::list<Window_T<float>> row(3);
        for (auto& w : row) {
            w.Width = 10;
            w.Height = 4;
            // With the unsupported width setting the windows must keep this -1, which shows that
            // nothing was moved before the refusal.
            w.CentreX = w.CentreY = -1;
        }
        EXPECT_EQ(shape->Align(false, row), k.status);
        EXPECT_NEAR(row.front().CentreX, k.x0, 1e-3);
        EXPECT_NEAR(row.front().CentreY, k.y0, 1e-3);
    }
}

TEST_F(CurveShape, FactoryMakesEmptyCurveShapesOfTheirOwnNodes)
{
    SDE_EmbroideryShapeFactory factory;
    // Constructing the factory is enough to make it the instance that others get.
    ASSERT_EQ(ifcSDEmbroideryShapeFactory::Instance(), &factory);
    // Create hands over ownership, so both shapes and their nodes go when the pointers do, before
    // the fixture counts.
    std::unique_ptr<SDE_IfcEmbroideryShape> a(factory.Create());
    std::unique_ptr<SDE_IfcEmbroideryShape> b(factory.Create());
    ifcSDEmbroideryShape::Shape_T type {};
    a->GetType(type);
    EXPECT_EQ(type, ifcSDEmbroideryShape::SHAPE_TYPE_BSPLINE);
    std::list<LP> line;
    a->GetLine(line);
    EXPECT_TRUE(line.empty());
    unsigned int ida = 0, idb = 0;
    a->GetNodeId(ida);
    b->GetNodeId(idb);
    EXPECT_NE(ida, idb);
}

// The composite's shape goldens over a real curve shape.
TEST_F(CurveShape, CompositesLayTheirChildrenAlongARealShape)
{
    struct Case {
        int length;
        int sufficient;
        float lastCentre;
    };
    // Each child is 100 steps of 10, thus 1000 wide, and with a gap of 500 the centres are 1500
    // apart: 500, 2000 and 3500. The three need 4000 in all, so on a curve of 1500 the last one
    // ends up on the end point and the shape is reported as insufficient.
    for (Case k : {Case {10000, 1, 500 + 2 * 1500}, Case {1500, 0, 1500}}) {
        auto root = std::make_unique<designtest::TestComposite>();
        root->SetAutoPosition(0);
        auto shape = StraightShape(k.length);
        shape->SetAlignmentWidth(SD_ALIGNMENT_WIDTH_START);
        shape->SetAlignmentGap(500);
        // The composite takes over the pointer, which is why it is released here; the shape's node
        // goes when the composite does, at the end of each case.
        root->takeShape(shape.release());
        std::vector<SDE_NormalDesign*> children;
        for (int i = 0; i < 3; ++i) {
            auto* child = new SDE_NormalDesign(root->GetSharedMutex());
            ifcSDColourBlock* block = child->CreateColourBlock();
            block->AddStitchData(Chunk(Steps(100, 10, 0)), SD_STITCH_DATA_DESIGN);
            child->AddColourBlock(block);
            child->Recentre();
            root->AddChildDesign(child);
            // These pointers are kept just for reading the result; the children were handed to the
            // composite.
            children.push_back(child);
        }
        root->AlignToShape();
        EXPECT_EQ(root->IsShapeSizeSufficient(), k.sufficient) << k.length;
        Window_T<float> w;
        children.back()->GetAlignWindow(w, SD_ALIGNMENT_SIDE_0);
        EXPECT_NEAR(w.CentreX, k.lastCentre, 1.0) << k.length;
        EXPECT_NEAR(w.CentreY, 0, 1.0) << k.length;
    }
}

} // namespace

namespace {

// The registry keeps a clone of what is registered and gives out a further clone on each request.
// The original may therefore be deleted straight away, and each caller owns what it receives.
TEST_F(CurveShape, ReplacementShapesAreClonesOfTheRegistrysOwn)
{
    SDE_NodeDB* db = SDE_NodeDB::Instance();
    EXPECT_EQ(db->GetReplacementEmbroideryShapeClone(7), nullptr);
    const unsigned int before = db->GetNodes();
    {
        auto shape = StraightShape(100);
        shape->SetUserId(7);
        unsigned int id = 0;
        shape->GetNodeId(id);
        // The id must belong to a live shape at this point, because the clone is made from the
        // node found under it.
        db->SetEmbroideryShapeReplacement(7, static_cast<unsigned short>(id));
        // Its owner still deletes the shape it registered.
    }
    std::unique_ptr<SDE_IfcEmbroideryShape> a(db->GetReplacementEmbroideryShapeClone(7));
    std::unique_ptr<SDE_IfcEmbroideryShape> b(db->GetReplacementEmbroideryShapeClone(7));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Two requests give two objects, so changing or deleting one cannot affect the other.
    EXPECT_NE(a.get(), b.get());
    unsigned int length = 0;
    a->GetLineLength(length);
    EXPECT_EQ(length, 100u);
    // A design's id or an unregistered id change nothing.
    auto root = std::make_unique<designtest::TestComposite>();
    // The previous replacement survives both calls, as the clone fetched next still has length
    // 100.
    db->SetEmbroideryShapeReplacement(7, root->GetNodeId());
    db->SetEmbroideryShapeReplacement(7, 65000);
    std::unique_ptr<SDE_IfcEmbroideryShape> c(db->GetReplacementEmbroideryShapeClone(7));
    c->GetLineLength(length);
    EXPECT_EQ(length, 100u);
    // A second shape for the id replaces the first, which leaves the registry.
    const unsigned int withFirst = db->GetNodes();
    {
        auto other = StraightShape(50);
        unsigned int id = 0;
        other->GetNodeId(id);
        db->SetEmbroideryShapeReplacement(7, static_cast<unsigned short>(id));
    }
    // The count is unchanged because the new clone came in as the old one left, and the local
    // shape took its own node with it. The clones already handed out are alive at both counts.
    EXPECT_EQ(db->GetNodes(), withFirst);
    std::unique_ptr<SDE_IfcEmbroideryShape> d(db->GetReplacementEmbroideryShapeClone(7));
    d->GetLineLength(length);
    EXPECT_EQ(length, 50u);
    a.reset();
    b.reset();
    c.reset();
    d.reset();
    root.reset();
    // With all local objects gone, one node more than at the start remains: the registry's clone
    // for id 7.
    EXPECT_EQ(db->GetNodes(), before + 1);
    // The library's tear-down takes the registry's own clones with it.
    SDE_NodeDB::TearDown();
    // The instance is asked for again after the tear-down and not reached through the earlier
    // pointer. Without the tear-down the remaining clone would also fail the fixture's count.
    EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u);
}

// Reading without a shape returns 13 and resets the user id in the record. Writing without a shape
// or a replacement returns 0 and stores nothing, so a return of 0 from SetShape does not prove
// that a shape is there; the second read shows that it is not.
TEST_F(CurveShape, CompositeShapeRecordsCarryTheCurveAndTheReplacement)
{
    auto root = std::make_unique<designtest::TestComposite>();
    SD_SHAPE record;
    record.UserId = 9;
    EXPECT_EQ(root->GetShape(record), 13);
    EXPECT_EQ(record.UserId, 0u);
    // No shape and no replacement: nothing stored, but 0.
    record.UserId = 3;
    EXPECT_EQ(root->SetShape(record), 0);
    EXPECT_EQ(root->GetShape(record), 13);

    // The composite needs a shape of its own before a record can be stored; the record's curve and
    // user id then take the place of those it had.
    root->takeShape(StraightShape(100).release());
    SD_SHAPE line;
    line.UserId = 4;
    line.Curve.SetControlPointVector({curvetest::Cp(0, 0, 1), curvetest::Cp(300, 0, 1)},
                                     Curve<float>::CURVE_CALCULATION_BEZIER);
    EXPECT_EQ(root->SetShape(line), 0);
    SD_SHAPE out;
    EXPECT_EQ(root->GetShape(out), 0);
    EXPECT_EQ(out.UserId, 4u);
    Curve<float>::ControlPoints cps;
    out.Curve.GetControlPointVector(cps);
    ASSERT_EQ(cps.size(), 2u);
    EXPECT_EQ(cps[1].x, 300.0f);

    // A registered replacement for the user id is taken instead, with the full user id.
    {
        auto replacement = StraightShape(70);
        unsigned int id = 0;
        replacement->GetNodeId(id);
        SDE_NodeDB::Instance()->SetEmbroideryShapeReplacement(5, static_cast<unsigned short>(id));
    }
    SD_SHAPE five;
    // The low 16 bits of 0x10005 are 5, which finds the replacement registered under 5, yet the
    // user id read back is the whole number.
    five.UserId = 0x10005;
    EXPECT_EQ(root->SetShape(five), 0);
    EXPECT_EQ(root->GetShape(out), 0);
    EXPECT_EQ(out.UserId, 0x10005u);
    out.Curve.GetControlPointVector(cps);
    ASSERT_EQ(cps.size(), 2u);
    EXPECT_EQ(cps[1].x, 70.0f);
    C::Coordinates coords;
    EXPECT_EQ(out.Curve.GetCurveCoordinates(coords), 0);
    // The curve in the record comes back already computed, with 200 points and not the 11 that the
    // helper set on the replacement.
    EXPECT_EQ(coords.size(), 200u);
    // The pointer form consults it too.
    auto given = StraightShape(10);
    given->SetUserId(5);
    // The replacement wins over the shape passed in: its length is 10, but 70 is read back. The
    // test still owns that shape and deletes it below.
    EXPECT_EQ(root->SetShape(given.get()), 0);
    root->GetShape(out);
    out.Curve.GetControlPointVector(cps);
    EXPECT_EQ(cps[1].x, 70.0f);
    // The composite and the given shape go first, while the registry that holds their nodes still
    // exists; the tear-down then removes the clone kept for id 5.
    root.reset();
    given.reset();
    SDE_NodeDB::TearDown();
}

} // namespace

// The basting goldens, checked again over real curve shapes: straight Bezier
// pieces between the corners give the stitches the test shape of straight
// segments gives, a line point every millimetre against 130 a piece.
namespace {

// Both shapes go through the same helper with the same settings, so a difference in the stitches
// can come only from the lines they supply. The outlines have one, two and three straight pieces,
// one of them with negative coordinates.
TEST_F(CurveShape, BastingAlongARealShapeMatchesTheTestShape)
{
    const SDE_BastingHelper::Configuration_T c = bastingtest::Basting();
    const std::vector<std::vector<std::pair<int, int>>> outlines = {
        {{0, 0}, {40000, 0}},
        {{0, 0}, {30000, 0}, {30000, 20000}},
        {{-5000, 0}, {20000, 0}, {20000, 20000}, {-5000, 20000}},
    };
    for (auto const& outline : outlines) {
        std::vector<shapetest::ControlPoint> test;
        std::list<CP> real;
        for (auto [x, y] : outline) {
            test.push_back(shapetest::Point(x, y));
            // Sharp, connected points make each stretch between two corners a piece of its own, so
            // the corners stay exact and are not rounded by the curve.
            real.push_back(Point(x, y, true, true, false, 0));
        }
        // The loop marks all points connected; clearing the last one ends the outline there.
        real.back().connected = 0;
        // A line point every millimetre on both.
        shapetest::PolylineShape polyline(test, 1000);
        SDE_EmbroideryShapeCurve shape;
        shape.SetType(ifcSDEmbroideryShape::SHAPE_TYPE_BEZIER);
        shape.SetControlPoints(real);
        std::list<LP> line;
        shape.GetLine(line);
        // An empty line would leave nothing to baste, so the case stops here before the stitches
        // are compared.
        ASSERT_FALSE(line.empty());
        SDE_BastingHelper::StitchList a, b;
        ASSERT_TRUE(SDE_BastingHelper::Instance()->createBastingStitchListFromShape(&polyline, c, a));
        ASSERT_TRUE(SDE_BastingHelper::Instance()->createBastingStitchListFromShape(&shape, c, b));
        // The loop below advances through b without testing for its end, so unequal sizes must
        // stop the test first.
        ASSERT_EQ(a.size(), b.size()) << outline.size();
        auto s = b.begin();
        for (SD_STITCH_UM const& t : a) {
            EXPECT_EQ(t.command, s->command);
            // Within 3 um: the two lines have their points at other spacings.
            EXPECT_NEAR(t.x.raw(), s->x.raw(), 3 * 4096) << outline.size();
            EXPECT_NEAR(t.y.raw(), s->y.raw(), 3 * 4096) << outline.size();
            ++s;
        }
    }
}

} // namespace
