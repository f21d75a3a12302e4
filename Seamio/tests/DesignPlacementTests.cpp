// Placing designs: translation, rotation, mirroring, scaling with its limits,
// the resize scale, set-ups, the design transform and align windows, and how a
// composite carries its children (and its shape) along about its position.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DesignTestSupport.h"
#include "Platform/Foundation/tests/PythonCheck.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Seamio/DesignElements/SDE_CompositeDesignFactory.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShape.h"

using namespace designtest;

namespace {
// The last two values are the translation: a plain move by (10, 20) gives 1, 0, 0, 1, 10, 20.
// SetTransform takes the same order.
std::vector<float> coefficients(AffineTransform const& t)
{
    std::vector<float> v(6);
    t.GetTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
    return v;
}

// Sends a point of the design's own coordinates through its full transform, placement included.
// The point is changed in place and stays in whole units.
Coordinate_T<int> mapped(ifcSDDesign& design, int x, int y)
{
    AffineTransform t;
    design.GetTransform(t);
    Coordinate_T<int> p(x, y);
    t.TransformPoint(p);
    return p;
}

// A leaf with both kinds of observer writing into one log.
struct Observed {
    Log log;
    LeafDesign design;
    PublicObserver publicObserver{log, "public"};
    InternalObserver internalObserver{log, "internal"};
    Observed()
    {
        design.Attach(&publicObserver);
        design.AttachInternalObserver(&internalObserver);
    }
    // The observers are declared after the design and so are destroyed first. They must be
    // detached here, or the design would announce its deletion to objects that are gone.
    ~Observed()
    {
        design.Detach(&publicObserver);
        design.DetachInternalObserver(&internalObserver);
    }
    // The complete log for a change heard once by the public observer. Both observers write into
    // the same log, so comparing for equality also proves that the internal one heard nothing.
    Log heard(unsigned int flags) { return {{"public", "changed", flags, design.GetNodeId()}}; }
};

// Records what reaches a composite's shape.
class RecordingShape : public SDE_IfcEmbroideryShape {
public:
    // Only a reference to the list is kept, so the list has to outlive the shape and the composite
    // that holds it.
    explicit RecordingShape(std::vector<std::vector<float>>& seen) : m_seen(seen) {}
    // A clone writes into the same list as its source but starts with gap and width 0; those
    // settings are not copied.
    SDE_IfcEmbroideryShape* Clone() const override { return new RecordingShape(m_seen); }
    int Align(bool, std::list<Window_T<float>>&) override { return kAlignInvalid; }
    SDE_IfcEmbroideryShape& operator=(ifcSDEmbroideryShape const&) override { return *this; }
    void SetType(Shape_T) override {}
    // Only the gap and the width are remembered by this shape. The other getters leave their
    // output arguments as the caller set them.
    void GetAlignment(SD_ALIGNMENT_WIDTH&, SD_ALIGNMENT_HEIGHT&, int&) const override {}
    void GetAlignmentFixAngle(bool&, short&) const override {}
    void GetAlignmentGap(int& gap) const override { gap = m_gap; }
    void GetAlignmentHeight(SD_ALIGNMENT_HEIGHT&) const override {}
    void GetAlignmentSide(SD_ALIGNMENT_SIDE&) const override {}
    void GetAlignmentWidth(SD_ALIGNMENT_WIDTH& width) const override { width = m_width; }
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
    void SetAlignmentGap(int gap) override { m_gap = gap; }
    void SetAlignmentHeight(SD_ALIGNMENT_HEIGHT) override {}
    void SetAlignmentSide(SD_ALIGNMENT_SIDE) override {}
    void SetAlignmentWidth(SD_ALIGNMENT_WIDTH width) override { m_width = width; }
    void SetControlPoints(std::list<ControlPoint_T> const&) override {}
    void SetLineFragments(int) override {}
    void SetUserId(unsigned int) override {}
    void Transform(AffineTransform const& t) override { m_seen.push_back(coefficients(t)); }
    int operator==(ifcSDEmbroideryShape const&) const override { return 0; }

private:
    std::vector<std::vector<float>>& m_seen;
    int m_gap = 0;
    SD_ALIGNMENT_WIDTH m_width = static_cast<SD_ALIGNMENT_WIDTH>(0);
};

class DesignPlacement : public ::testing::Test {
protected:
    // Runs after the locals of the test body are destroyed, so a design that is still registered
    // then has leaked, and the test that leaked it fails.
    void TearDown() override { EXPECT_EQ(SDE_NodeDB::Instance()->GetNodes(), 0u); }
};

// A composite at the origin with a leaf child at (10, 0).
struct SmallTree {
    std::unique_ptr<TestComposite> root = std::make_unique<TestComposite>();
    // Declared after root because its initializer needs the mutex of root. Once added, the child
    // belongs to the composite, and no test deletes it.
    LeafDesign* child = new LeafDesign(root->GetSharedMutex());
    SmallTree(int x = 10, int y = 0)
    {
        // Has to come before the child is added. With automatic positioning on, the composite
        // would take over the child's position (10, 0) instead of staying at the origin.
        root->SetAutoPosition(0);
        child->SetPosition(Coordinate_T<int>(x, y));
        root->AddChildDesign(child);
    }
};
} // namespace

TEST_F(DesignPlacement, RotationReducesTheAngleAndSkipsWholeTurns)
{
    // Angles are reduced to 0 to 359: 370 gives 10 and -90 gives 270. Whole turns such as -720
    // reduce to 0 and are not announced.
    struct Case {
        short angle;
        int expected;
        bool heard;
    } cases[] = {{370, 10, true}, {-90, 270, true}, {360, 0, false}, {-720, 0, false}, {0, 0, false}};
    for (Case c : cases) {
        Observed o;
        EXPECT_EQ(o.design.Rotate(c.angle), 0);
        EXPECT_EQ(o.design.GetAngle(), c.expected) << c.angle;
        EXPECT_EQ(o.log, c.heard ? o.heard(kAngleChanged) : Log{}) << c.angle;
        // True in the silent cases as well, since the window of a fresh design has not been
        // settled yet. The check after the loop settles it first, so there the rotation is the
        // cause.
        EXPECT_EQ(o.design.recalculateStaticWindow(), true);
    }
    Observed o;
    o.design.setStaticWindowState(false, false);
    o.design.Rotate(10);
    // a turned window cannot be moved, it is measured again
    EXPECT_TRUE(o.design.recalculateStaticWindow());
}

TEST_F(DesignPlacement, MirroringTogglesFlagsFlipsTheTransformAndTurnsTheAngle)
{
    Observed o;
    EXPECT_EQ(o.design.MirrorLength(), 1);
    EXPECT_EQ(o.design.GetSettings().LengthMirrored, 1);
    // Mirroring replaces the angle by 360 minus the angle and does not reduce it: 0 becomes 360,
    // and the second mirroring turns 360 back into 0.
    EXPECT_EQ(o.design.GetAngle(), 360);
    EXPECT_EQ(o.log, o.heard(kLengthMirrorToggled | kAngleChanged));
    // Mirroring the length flips y, mirroring the width flips x.
    EXPECT_EQ(mapped(o.design, 3, 4), Coordinate_T<int>(3, -4));
    o.design.MirrorLength();
    EXPECT_EQ(o.design.GetSettings().LengthMirrored, 0);
    EXPECT_EQ(o.design.GetAngle(), 0);

    o.log.clear();
    EXPECT_EQ(o.design.Mirror(1, 1), 1);
    EXPECT_EQ(o.design.GetSettings().LengthMirrored, 1);
    EXPECT_EQ(o.design.GetSettings().WidthMirrored, 1);
    EXPECT_EQ(o.design.GetAngle(), 0);
    // Both mirrorings travel in one notification. kAngleChanged is among the flags although the
    // angle is 0 before and after.
    EXPECT_EQ(o.log, o.heard(kLengthMirrorToggled | kWidthMirrorToggled | kAngleChanged));
    EXPECT_EQ(mapped(o.design, 3, 4), Coordinate_T<int>(-3, -4));

    o.log.clear();
    EXPECT_EQ(o.design.Mirror(0, 0), 1);
    // Only the value 1 asks for a mirroring; 2 and -1 count as no, and the call still returns 1.
    EXPECT_EQ(o.design.Mirror(2, -1), 1);
    EXPECT_EQ(o.log, Log{});

    // setting a flag mirrors only when it changes
    o.design.SetMirrorLength(1);
    EXPECT_EQ(o.log, Log{});
    // The flag is 1 since Mirror(1, 1), so setting 1 was silent, and setting 0 mirrors back. The
    // two real toggles make up the two entries counted at the end.
    o.design.SetMirrorLength(0);
    EXPECT_EQ(o.design.GetSettings().LengthMirrored, 0);
    o.design.SetMirrorWidth(0);
    EXPECT_EQ(o.design.GetSettings().WidthMirrored, 0);
    EXPECT_EQ(o.log.size(), 2u);
}

TEST_F(DesignPlacement, MirrorAndScaleAreRecordedAboutThePositionForTheStoredWindow)
{
    LeafDesign design;
    design.SetPosition(Coordinate_T<int>(100, 0));
    // Marks the window as settled. A fresh design would be measured again in any case, and the
    // last check of this test could not succeed.
    design.setStaticWindowState(false, false);
    design.MirrorWidth();
    design.Scale(2.0f, 1.0f);
    // the pending change maps the old window: translated, then mirrored and scaled about x = 100
    Coordinate_T<int> p(10, 5);
    design.pendingTransform().TransformPoint(p);
    // Step by step for x: 10 is translated to 110, mirrored about 100 to 90, then scaled by 2
    // about 100 to 80. The y value stays 5 because the position has y 0 and neither step acts on
    // y.
    EXPECT_EQ(p, Coordinate_T<int>(100 - 2 * (110 - 100), 5));
    // False means that the recorded change is enough to bring the old window up to date, without
    // measuring it again.
    EXPECT_FALSE(design.recalculateStaticWindow());
}

TEST_F(DesignPlacement, ScalingKeepsTheTotalScaleAndIgnoresTinySteps)
{
    Observed o;
    // A factor this close to 1 counts as no change: it returns 0 like a real scaling but sends
    // nothing.
    EXPECT_EQ(o.design.Scale(1.0000005f, 1.0f), 0);
    EXPECT_EQ(o.log, Log{});
    EXPECT_EQ(o.design.Scale(2.0f, 2.0f), 0);
    EXPECT_FLOAT_EQ(o.design.GetSettings().ScaleX, 2.0f);
    EXPECT_FLOAT_EQ(o.design.GetSettings().ScaleY, 2.0f);
    EXPECT_EQ(o.log, o.heard(kScaleChanged));
    // a rotated element keeps its total scale along its own axes
    o.design.Rotate(30);
    o.design.Scale(1.5f, 1.0f);
    // The element's x axis lies at 30 degrees. Its cosine part is scaled by 2 * 1.5 = 3 and its
    // sine part by 2 * 1 = 2; the squares 0.75 and 0.25 weigh them, which gives about 2.78 rather
    // than 3.
    EXPECT_NEAR(o.design.GetSettings().ScaleX, std::sqrt(3.0f * 3.0f * 0.75f + 2.0f * 2.0f * 0.25f), 1e-4);
}

TEST_F(DesignPlacement, ScaleLimitsBoundTheTotalScale)
{
    struct Case {
        float before;
        float sx, sy;
        // The result 0 means allowed and 4 means out of range. The total scale counts, not the
        // step: 1.2 * 1.01 = 1.212 is refused while 1.2 * 0.9 = 1.08 is allowed.
        unsigned char expected;
    } cases[] = {
        {1.0f, 1.25f, 1.0f, 4}, {1.0f, 1.2f, 1.0f, 0}, {1.0f, 0.8f, 0.8f, 0}, {1.0f, 0.79f, 1.0f, 4},
        {1.2f, 1.01f, 1.01f, 4}, {1.2f, 0.9f, 0.9f, 0},
    };
    for (Case c : cases) {
        LeafDesign design;
        // Scale itself does not apply the limits; a caller that wants them has to ask CheckScale
        // first.
        design.Scale(c.before, c.before);
        const SD_DESIGN_SETTING before = design.GetSettings();
        EXPECT_EQ(design.CheckScale(c.sx, c.sy), c.expected) << c.before << " " << c.sx << " " << c.sy;
        // CheckScale only answers the question and leaves the settings as they were.
        EXPECT_FLOAT_EQ(design.GetSettings().ScaleX, before.ScaleX);
    }
    // a composite asks its children; its own scale plays no part
    SmallTree tree;
    tree.child->Scale(1.2f, 1.2f);
    // The child would reach 1.2 * 1.1 = 1.32. The composite's own scale is 1, so judged by that
    // alone the step would pass.
    EXPECT_EQ(tree.root->CheckScale(1.1f, 1.0f), 4);
    EXPECT_EQ(tree.root->CheckScale(0.9f, 1.0f), 0);
    TestComposite empty;
    empty.Scale(1.2f, 1.2f);
    // Its own total would be 1.2 * 1.2 = 1.44, but with no child to object the answer is 0.
    EXPECT_EQ(empty.CheckScale(1.2f, 1.2f), 0);
}

TEST_F(DesignPlacement, ScalingToASizeUsesTheStaticWindowExtent)
{
    LeafDesign design;
    design.computed.StaticWindow = Rect_T<int>(0, 0, 100, 50);
    // The factors are the wanted size over the window's extent: 110 / 100 and 55 / 50 both give
    // 1.1. A width of 200 gives 2 and is refused with 4.
    EXPECT_EQ(design.CheckScaleToSize(110, 55), 0);
    EXPECT_EQ(design.CheckScaleToSize(200, 50), 4);
    EXPECT_EQ(design.ScaleToSize(110, 55), 0);
    EXPECT_FLOAT_EQ(design.GetSettings().ScaleX, 1.1f);
    EXPECT_FLOAT_EQ(design.GetSettings().ScaleY, 1.1f);
    // nothing to scale, or nothing asked for
    EXPECT_EQ(design.ScaleToSize(0, 10), 13);
    // The window of this design has no extent, so no factor can be formed from it. The answer is
    // 13, the same as for a wanted size of 0.
    LeafDesign flat;
    EXPECT_EQ(flat.CheckScaleToSize(10, 10), 13);
}

TEST_F(DesignPlacement, MovesThatChangeNothingSendNothing)
{
    Observed o;
    EXPECT_EQ(o.design.Translate(0, 0), 0);
    o.design.SetPosition(Coordinate_T<int>(0, 0));
    EXPECT_EQ(o.log, Log{});
    o.design.SetPosition(Coordinate_T<int>(7, -3));
    EXPECT_EQ(o.design.GetPosition(), Coordinate_T<int>(7, -3));
    // a move reaches the public observers only
    EXPECT_EQ(o.log, o.heard(kPositionChanged));
    // The first argument is the one a leaf stores. It differs from 1 by less than the tolerance,
    // so nothing is sent, whatever the second argument is.
    o.design.SetResizeScale(1.0000005f, 2.0f);
    EXPECT_EQ(o.log.size(), 1u);
    o.design.SetResizeScale(0.5f, 2.0f);
    EXPECT_FLOAT_EQ(o.design.GetResizeScale(), 0.5f);
    // The earlier move is still in the log, so only the newest entry is compared.
    EXPECT_EQ(o.log.back(), o.heard(kResizeScaleChanged).back());
    EXPECT_TRUE(o.design.recalculateStaticWindow());
}

TEST_F(DesignPlacement, DesignTransformRotatesAboutTheOriginThenPlaces)
{
    LeafDesign design;
    design.SetPosition(Coordinate_T<int>(100, 50));
    design.Rotate(90);
    // Rotating (10, 0) by 90 degrees about the origin gives (0, 10), and adding the position gives
    // (100, 60). The position was set before the rotation, yet it is not turned.
    EXPECT_EQ(mapped(design, 10, 0), Coordinate_T<int>(100, 60));
}

TEST_F(DesignPlacement, SetUpIsTakenOverWholeAndResetSendsOneNotification)
{
    Observed o;
    SD_DESIGN_SETTING s;
    s.Position = Coordinate_T<int>(5, 6);
    s.Angle = 45;
    s.ScaleX = 3.0f; // taken as given, not derived from the transform
    AffineTransform t;
    // The transform is turned by 10 degrees while the setting says 45. The mismatch shows that
    // neither is computed from the other.
    t.Rotate(10);
    o.design.SetSetUp(s, t);
    EXPECT_EQ(o.design.GetSettings().Angle, 45);
    EXPECT_FLOAT_EQ(o.design.GetSettings().ScaleX, 3.0f);
    EXPECT_EQ(o.design.GetPosition(), Coordinate_T<int>(5, 6));
    EXPECT_EQ(o.log, o.heard(kEverythingChanged));

    o.log.clear();
    EXPECT_EQ(o.design.ResetSetUp(), 0);
    EXPECT_EQ(o.design.GetPosition(), Coordinate_T<int>(0, 0));
    EXPECT_EQ(o.design.GetAngle(), 0);
    EXPECT_FLOAT_EQ(o.design.GetSettings().ScaleX, 1.0f);
    EXPECT_TRUE(o.design.setUpTransform().IsIdentity());
    EXPECT_TRUE(o.design.setUpTransform().GetUseQuickTransform());
    const unsigned int all = kEverythingChanged | kSetUpReset;
    // A reset reaches both kinds of observer and the internal one first, whereas SetSetUp above
    // was heard by the public observer only.
    EXPECT_EQ(o.log, (Log{{"internal", "changed", all, o.design.GetNodeId()}, {"public", "changed", all, o.design.GetNodeId()}}));
}

namespace {
// Lets a test choose the side that the shape contributes to the align window.
class SideDesign : public LeafDesign {
public:
    SD_ALIGNMENT_SIDE side = SD_ALIGNMENT_SIDE_0;
    SD_ALIGNMENT_SIDE getShapeAlignmentSide() const override { return side; }
};
} // namespace

TEST_F(DesignPlacement, AlignWindowFollowsTheSidesAndTheWidthMirror)
{
    struct Case {
        SD_ALIGNMENT_SIDE shapeSide, side;
        int angle, widthMirrored;
        float width, height;
        short expectedAngle;
    } cases[] = {
        {SD_ALIGNMENT_SIDE_0, SD_ALIGNMENT_SIDE_0, 30, 0, 40, 20, 30},
        {SD_ALIGNMENT_SIDE_0, SD_ALIGNMENT_SIDE_90, 30, 0, 20, 40, 120},
        {SD_ALIGNMENT_SIDE_270, SD_ALIGNMENT_SIDE_90, 30, 0, 40, 20, 30}, // sides add modulo 4
        {SD_ALIGNMENT_SIDE_0, SD_ALIGNMENT_SIDE_180, 200, 0, 40, 20, 20},
        {SD_ALIGNMENT_SIDE_0, SD_ALIGNMENT_SIDE_0, 180, 1, 40, 20, 360}, // 360 stays
        {SD_ALIGNMENT_SIDE_0, SD_ALIGNMENT_SIDE_270, 0, 0, 20, 40, 270},
    };
    for (Case c : cases) {
        SideDesign design;
        design.side = c.shapeSide;
        SD_DESIGN_SETTING s;
        s.Angle = c.angle;
        s.WidthMirrored = c.widthMirrored;
        design.SetSetUp(s, AffineTransform());
        // The exact centre of this window is (-1.5, 20.5). The negative half tells truncation,
        // which gives -1, from rounding down, which would give -2.
        design.computed.BoundaryWindow = Rect_T<int>(-3, 10, 0, 31);
        // The size is set apart from the boundary window, whose extent is 3 x 21, so the checks
        // show that width and height come from here and only the centre comes from the window.
        SizeOf(design.computed) = Coordinate_T<int>(40, 20);
        Window_T<float> w;
        // A marker: GetAlignWindow fills in angle, size and centre but has to leave the caller's
        // flags alone.
        w.Flags = 7;
        design.GetAlignWindow(w, c.side);
        EXPECT_EQ(w.Angle, c.expectedAngle) << c.angle << " " << c.side;
        EXPECT_FLOAT_EQ(w.Width, c.width);
        EXPECT_FLOAT_EQ(w.Height, c.height);
        // halves truncated toward zero
        EXPECT_FLOAT_EQ(w.CentreX, -1.0f);
        EXPECT_FLOAT_EQ(w.CentreY, 20.0f);
        EXPECT_EQ(w.Flags, 7);
    }
}

TEST_F(DesignPlacement, SettingAnAlignWindowMovesThenTurnsInOneNotification)
{
    Observed o;
    o.design.computed.BoundaryWindow = Rect_T<int>(0, 0, 10, 10);
    Window_T<float> target;
    target.CentreX = 105.9f;
    target.CentreY = -44.5f;
    target.Angle = 30;
    o.design.SetAlignWindow(target, SD_ALIGNMENT_SIDE_0);
    // The boundary window is centred on (5, 5), so the move is 105.9 - 5 and -44.5 - 5. Fractions
    // are dropped toward zero, giving 100 and -49.
    EXPECT_EQ(o.design.GetPosition(), Coordinate_T<int>(100, -49));
    EXPECT_EQ(o.design.GetAngle(), 30);
    EXPECT_EQ(o.log.size(), 2u); // one for each kind of observer
    // The move and the turn arrive together, and kEverythingChanged is added, as at the end of a
    // hold-back on a design with dirty properties.
    EXPECT_EQ(o.log.back().flags, kPositionChanged | kAngleChanged | kEverythingChanged);
}

TEST_F(DesignPlacement, CompositeCarriesItsChildrenAboutItsPosition)
{
    {
        SmallTree tree;
        tree.root->Rotate(90);
        // The composite is at the origin, so a quarter turn takes the child from (10, 0) to (0,
        // 10). The child's own angle turns too, otherwise it would keep its old direction on the
        // new place.
        EXPECT_EQ(tree.child->GetPosition(), Coordinate_T<int>(0, 10));
        EXPECT_EQ(tree.child->GetAngle(), 90);
        EXPECT_EQ(tree.root->GetAngle(), 90);
    }
    {
        SmallTree tree;
        tree.root->Scale(2.0f, 2.0f);
        EXPECT_EQ(tree.child->GetPosition(), Coordinate_T<int>(20, 0));
        EXPECT_FLOAT_EQ(tree.child->GetSettings().ScaleX, 2.0f);
    }
    {
        SmallTree tree;
        EXPECT_EQ(tree.root->Mirror(0, 1), 1);
        EXPECT_EQ(tree.child->GetPosition(), Coordinate_T<int>(-10, 0));
        EXPECT_EQ(tree.child->GetSettings().WidthMirrored, 1);
        EXPECT_EQ(tree.root->GetSettings().WidthMirrored, 1);
        // Mirroring about neither axis must not reach the child, whose flag stays 1.
        EXPECT_EQ(tree.root->Mirror(0, 0), 1);
        EXPECT_EQ(tree.child->GetSettings().WidthMirrored, 1);
    }
    {
        SmallTree tree;
        tree.root->Translate(5, -5);
        EXPECT_EQ(tree.child->GetPosition(), Coordinate_T<int>(15, -5));
        EXPECT_EQ(tree.root->GetPosition(), Coordinate_T<int>(5, -5));
        // SetPosition is absolute, but the children are carried by the difference, here (-5, 5),
        // so the child returns from (15, -5) to (10, 0).
        tree.root->SetPosition(Coordinate_T<int>(0, 0));
        EXPECT_EQ(tree.child->GetPosition(), Coordinate_T<int>(10, 0));
    }
}

TEST_F(DesignPlacement, CompositeRotationIsOneNotificationForItsObservers)
{
    SmallTree tree;
    Log log;
    PublicObserver observer{log, "root"};
    PublicObserver childObserver{log, "child"};
    tree.root->Attach(&observer);
    tree.child->Attach(&childObserver);
    tree.root->Rotate(90);
    // Rotating changes the child as well, and a child's change normally climbs to its parent. The
    // root's observer still hears once, after the child's observer.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].who, "child");
    EXPECT_EQ(log[1].who, "root");
    EXPECT_EQ(log[1].nodeId, tree.root->GetNodeId());
    tree.root->Detach(&observer);
    // The child is deleted along with the root, after both observers are gone, so its observer has
    // to be detached as well.
    tree.child->Detach(&childObserver);
}

TEST_F(DesignPlacement, ResizeScaleMovesTheLayoutButKeepsTheScales)
{
    SmallTree tree(100, 0);
    auto* inner = new TestComposite(tree.root->GetSharedMutex());
    // Keeps inner from taking the grandchild's position when that is added, so it stays at the
    // origin until it is moved on purpose.
    inner->SetAutoPosition(0);
    auto* grandchild = new LeafDesign(tree.root->GetSharedMutex());
    grandchild->SetPosition(Coordinate_T<int>(0, 40));
    inner->AddChildDesign(grandchild);
    inner->SetPosition(Coordinate_T<int>(0, 20)); // the grandchild moves along to (0, 60)
    tree.root->AddChildDesign(inner);

    tree.root->SetResizeScale(0.5f, 1.0f);
    // With a second argument of 1 nothing moves, although the first is 0.5: for a composite the
    // second argument is the factor applied to the layout.
    EXPECT_EQ(tree.child->GetPosition(), Coordinate_T<int>(100, 0));
    tree.root->SetResizeScale(0.5f, 0.5f);
    EXPECT_EQ(tree.child->GetPosition(), Coordinate_T<int>(50, 0));
    EXPECT_EQ(inner->GetPosition(), Coordinate_T<int>(0, 10));
    // Scaled once, not once for each level: inner goes from y 20 to 10, and the grandchild's
    // offset of 40 from it becomes 20, so it ends at 30.
    EXPECT_EQ(grandchild->GetPosition(), Coordinate_T<int>(0, 30));
    // A composite does not store the first argument, while a leaf would now answer 0.5. It is not
    // handed down to the children either.
    EXPECT_FLOAT_EQ(tree.root->GetResizeScale(), 1.0f);
    EXPECT_FLOAT_EQ(tree.child->GetResizeScale(), 1.0f);
    EXPECT_FLOAT_EQ(inner->GetResizeScale(), 1.0f);
}

TEST_F(DesignPlacement, CompositeShapeMovesWithTheComposite)
{
    // Declared before the tree, so it is still there when the shape that refers to it is
    // destroyed.
    std::vector<std::vector<float>> seen;
    SmallTree tree;
    // The composite takes ownership of the shape; nothing here deletes it.
    tree.root->takeShape(new RecordingShape(seen));
    tree.root->SetPosition(Coordinate_T<int>(10, 20)); // child now at (20, 20)
    tree.root->Rotate(90);
    tree.root->Scale(2.0f, 1.0f);
    tree.root->Mirror(1, 0);
    // One transform for each of the four steps, in the order of the calls.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::vector<float>{1, 0, 0, 1, 10, 20}));
    // each step about the composite's position
    for (std::size_t i = 1; i < seen.size(); ++i) {
        AffineTransform t;
        t.SetTransform(seen[i][0], seen[i][1], seen[i][2], seen[i][3], seen[i][4], seen[i][5]);
        Coordinate_T<int> centre(10, 20);
        // A rotation, scaling or mirroring about a point leaves that point where it is, so the
        // position must map to itself. A step about the origin would move it.
        t.TransformPoint(centre);
        EXPECT_EQ(centre, Coordinate_T<int>(10, 20)) << i;
    }
    // the shape's settings answer through the composite; a copy has its own shape
    EXPECT_EQ(tree.root->SetShapeGap(7), 0);
    int gap = 0;
    EXPECT_EQ(tree.root->GetShapeGap(gap), 0);
    EXPECT_EQ(gap, 7);
    std::unique_ptr<ifcSDDesign> copy(tree.root->Clone());
    // The clone must have a shape of its own, since each composite owns the one it holds.
    EXPECT_NE(static_cast<SDE_CompositeDesign*>(SDE_Design::FromInterface(copy.get()))->getItsSDE_IfcEmbroideryShape(), nullptr);
    TestComposite bare;
    // Without a shape both calls answer 13 instead of 0.
    EXPECT_EQ(bare.GetShapeGap(gap), 13);
    EXPECT_EQ(bare.SetShapeGap(1), 13);
}

// The composite's rotation, scaling and mirroring of its children agree with
// an independent computation of the step about the composite's position
// applied after each child's design transform.
TEST_F(DesignPlacement, CompositeStepsAgreeWithAMatrixComputation)
{
    // An empty module list asks only whether Python itself can be run. A missing numpy does not
    // skip the test, it only prints a note.
    if (!QorTest::Python::HaveModules({}))
        GTEST_SKIP() << "no python3";
    if (!QorTest::Python::HaveModules({"numpy"}))
        std::cerr << "numpy is missing: the reference computes in plain python\n";
    const QorTest::TempFolder folder("seamio_placement");
    const std::string input = folder.file("steps.txt").string();
    // The fixed seed makes the rounds repeat from run to run, so a failure can be looked at again.
    std::mt19937 random(7);
    struct Result {
        Coordinate_T<int> position;
        std::vector<float> transform;
    };
    std::vector<Result> ours;
    {
        // The stream sits in a block of its own, so that the file is flushed and closed before the
        // reference script reads it.
        std::ofstream file(input);
        // Keeps the decimal separator a point whatever the global locale is; the reader of the
        // results below does the same.
        file.imbue(std::locale::classic());
        // Nine significant digits are enough to give back any float exactly, so the script starts
        // from the same values as the code under test.
        file.precision(9);
        const char* ops[] = {"rotate", "scale", "mirror"};
        for (int round = 0; round < 60; ++round) {
            TestComposite root;
            root.SetAutoPosition(0);
            auto* child = new LeafDesign(root.GetSharedMutex());
            // The remainder is converted to int before 10000 is taken off; in unsigned arithmetic
            // the negative half of the range -10000 to 10000 would wrap around.
            child->SetPosition(Coordinate_T<int>(static_cast<int>(random() % 20001) - 10000, static_cast<int>(random() % 20001) - 10000));
            child->Rotate(static_cast<short>(random() % 360));
            child->Scale(0.8f + static_cast<float>(random() % 40) / 100.0f, 0.8f + static_cast<float>(random() % 40) / 100.0f);
            if (random() % 2) child->MirrorWidth();
            root.AddChildDesign(child);
            // Moves the composite off the origin after the child was added, so the child comes
            // along and a step taken about the wrong centre shows. The child's state is read only
            // after this.
            root.SetPosition(Coordinate_T<int>(static_cast<int>(random() % 20001) - 10000, static_cast<int>(random() % 20001) - 10000));
            const Coordinate_T<int> c = child->GetPosition();
            AffineTransform before;
            child->GetTransform(before);
            const std::vector<float> b = coefficients(before);
            const char* op = ops[round % 3];
            float u = 0, v = 0;
            if (round % 3 == 0) {
                // Gives whole degrees from -359 to 359, so negative turns are covered too.
                u = static_cast<float>(static_cast<int>(random() % 719) - 359);
                root.Rotate(static_cast<short>(u));
            } else if (round % 3 == 1) {
                u = 0.8f + static_cast<float>(random() % 41) / 100.0f;
                v = 0.8f + static_cast<float>(random() % 41) / 100.0f;
                root.Scale(u, v);
            } else {
                u = static_cast<float>(random() % 2);
                // If the first flag is 0 the second is forced to 1, so every mirror round mirrors
                // at least one axis.
                v = u == 1 ? static_cast<float>(random() % 2) : 1.0f;
                root.Mirror(static_cast<int>(u), static_cast<int>(v));
            }
            const Coordinate_T<int> p = root.GetPosition();
            // One line for each round: the step, its centre, its two parameters, then the child's
            // position and six coefficients from before the step.
            file << op << ' ' << p.x << ' ' << p.y << ' ' << u << ' ' << v << ' ' << c.x << ' ' << c.y;
            for (float value : b) file << ' ' << value;
            file << '\n';
            AffineTransform after;
            child->GetTransform(after);
            // Kept in the order of the lines written, since the results are matched to the rounds
            // by their place alone.
            ours.push_back({child->GetPosition(), coefficients(after)});
        }
    }
    const QorTest::Python::Result reference =
        QorTest::Python::RunFile(SEAMIO_PLACEMENT_REFERENCE, "'" + input + "'", QorTest::Python::Errors::Shown);
    // Without a successful run there is no output worth comparing, so the test stops here.
    ASSERT_EQ(reference.status, 0);
    std::istringstream lines(reference.output);
    lines.imbue(std::locale::classic());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        double expected[8] = {};
        // Eight numbers for each round, the position and then the six coefficients. Stopping at a
        // short or unreadable line keeps zeros from being compared as results.
        for (double& e : expected) ASSERT_TRUE(lines >> e) << "line " << i;
        // positions are whole micrometres: within rounding of the exact point
        EXPECT_NEAR(ours[i].position.x, expected[0], 0.51) << "line " << i;
        EXPECT_NEAR(ours[i].position.y, expected[1], 0.51) << "line " << i;
        // The linear part is not rounded to whole units and so gets a tight tolerance; the
        // translation follows the rounded position and gets the wider one. The offset 2 skips the
        // position.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(ours[i].transform[k], expected[2 + k], 2e-5) << "line " << i << " " << k;
        for (int k = 4; k < 6; ++k) EXPECT_NEAR(ours[i].transform[k], expected[2 + k], 0.51) << "line " << i << " " << k;
    }
}

TEST_F(DesignPlacement, FactoryMakesEmptyCompositesThatShareTheModelMutex)
{
    SDE_CompositeDesignFactory factory;
    std::unique_ptr<ifcSDDesignCreate> a(factory.Create());
    std::unique_ptr<ifcSDDesignCreate> b(factory.Create());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->GetCompositeDesignIfc(), nullptr);
    // The count includes the composite itself, so a tree without children has 1.
    EXPECT_EQ(a->GetCompositeDesignIfc()->GetNumInTree(), 1u);
    EXPECT_NE(a->GetNodeId(), b->GetNodeId());
    // Compares addresses: both designs must hold the very same mutex object, not two equal ones.
    EXPECT_EQ(SDE_Design::FromInterface(a.get())->GetSharedMutex().get(), SDE_Factory::m_theSharedMutex.get());
    EXPECT_EQ(SDE_Design::FromInterface(b.get())->GetSharedMutex().get(), SDE_Factory::m_theSharedMutex.get());
    EXPECT_EQ(ifcSDCompositeDesignFactory::Instance(), &factory);
}

TEST_F(DesignPlacement, AutoPositionTakesTheOneChildsPositionOrTheCentreOfAll)
{
    TestComposite root;
    auto* first = new LeafDesign(root.GetSharedMutex());
    first->SetPosition(Coordinate_T<int>(30, 40));
    first->computed.BoundaryWindow = Rect_T<int>(0, 0, 10, 10);
    root.AddChildDesign(first);
    // Automatic positioning is on without being asked for. With a single child the composite takes
    // that child's position and ignores the centre of its window, which is (5, 5).
    EXPECT_EQ(root.GetPosition(), Coordinate_T<int>(30, 40));
    EXPECT_EQ(first->GetPosition(), Coordinate_T<int>(30, 40)); // nothing moved
    auto* second = new LeafDesign(root.GetSharedMutex());
    second->computed.BoundaryWindow = Rect_T<int>(-5, 20, 3, 31);
    root.InsertNewDesigns({second});
    // The two windows together span x from -5 to 10 and y from 0 to 31. Half of each extent is
    // taken in whole numbers, 7 and 15, and added to the lower edge.
    EXPECT_EQ(root.GetPosition(), Coordinate_T<int>(2, 15)); // -5 + 15 / 2, 0 + 31 / 2
    // Detaching gives the child back to the caller, who has to delete it.
    delete root.DetachChildDesign(first->GetNodeId());
    // One child is left, so the rule for a single child applies again and the position is taken
    // from it, not from the centre of its window.
    EXPECT_EQ(root.GetPosition(), Coordinate_T<int>(0, 0)); // the other one's position
    delete root.DetachChildDesign(second->GetNodeId());
    EXPECT_EQ(root.GetPosition(), Coordinate_T<int>(0, 0));

    root.SetAutoPosition(0);
    // With automatic positioning off, the position given here has to survive the arrival of a
    // child at (1, 1).
    root.SetPosition(Coordinate_T<int>(9, 9));
    auto* third = new LeafDesign(root.GetSharedMutex());
    third->SetPosition(Coordinate_T<int>(1, 1));
    root.AddChildDesign(third);
    EXPECT_EQ(root.GetPosition(), Coordinate_T<int>(9, 9));
}
