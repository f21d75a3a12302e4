/*
 * Checks which part of a selection frame a point hits and what is drawn for that frame. The first
 * tests feed hand-made frames to the static functions of CVodElementBase, where the result depends
 * on the arguments alone. The later ones go through embroideries and groups, whose hit test also
 * depends on earlier drawing: handles left out by the last DrawTracker can't be hit, so a test has
 * to draw before it asks. A recording context keeps the drawing calls in order, with their points,
 * rectangles and numbers. One test draws through a stored function after its element has been
 * released.
 */
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"

#include "EmbroideryEditing/tests/support/SelectionGroup.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;
using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {

using QorTest::SelectionGroup;

using Info = CVodElementBase::GetTrackerPointsImplInfo;

// Input for one hit test. The rectangle and the rotation centre are the same for each frame, so
// rows differ only in the transform and in whether the handles are hidden.
Info Frame(AffineTransform f, bool hidden = false)
{
    Info info;
    info.elementTransform = f;
    // Given in the frame's own coordinates; elementTransform places it. Under the quarter turn the
    // corner (-100, -50) is therefore found at (50, -100).
    info.trackerRectangle = RectI{-100, -50, 100, 50};
    info.handlesHidden = hidden;
    info.rotationCentre = PointF{10, 10};
    return info;
}

// Turns the answer into a plain number, so that the table can list values and a failure prints
// them readably.
uint32_t Hit(PointI p, float zoom, bool testHandles, const Info& info)
{
    return uint32_t(CVodElementBase::GetTrackerPointsImpl(p, zoom, testHandles, info).As<eEditingTools>());
}


} // namespace

// Expected values worked out by hand in float32: rectangle (-100, -50, 100, 50),
// rotation centre (10, 10); a quarter turn maps (x, y) to (-y, x).
TEST(TrackerGeometry, HitTestTable)
{
    const AffineTransform identity;
    // With the entries in the order m0 to m5, x becomes m0 * x + m2 * y + m4 and y becomes m1 * x
    // + m3 * y + m5. This one gives (-y, x); the next adds 100 to x.
    const AffineTransform quarter{0, 1, -1, 0, 0, 0};
    const AffineTransform moved{1, 0, 0, 1, 100, 0};
    // The hit areas are half open: the centre at (10, 10) covers x from 2 up to but not including
    // 18, so 2 hits it and 18 falls through to the body. Handles win over the body where they
    // overlap: (95, 45) lies inside the frame yet answers 30.
    struct Case {
        const char* what;
        PointI point;
        // Handles keep their size on screen, so in design units they shrink as the zoom grows: 8
        // to each side at zoom 1, 4 at zoom 2. A point 7 units inside the corner still hits at
        // zoom 1, while one 5 units inside is already the body at zoom 2.
        float zoom;
        bool testHandles;
        Info info;
        // 0 is no hit, 1 the body, 2 and 3 the top and left edges, 4 the rotate handle, 5 the
        // rotation centre, and 28 to 31 the corners clockwise from the top left.
        uint32_t tool;
    } cases[] = {
        {"top-left square, zoom 1 (16 wide)", {-93, -43}, 1, true, Frame(identity), 28},
        {"just outside the top-left square", {-109, -50}, 1, true, Frame(identity), 0},
        {"top-right", {100, -50}, 1, true, Frame(identity), 29},
        {"bottom-right", {95, 45}, 1, true, Frame(identity), 30},
        {"bottom-left", {-100, 50}, 1, true, Frame(identity), 31},
        {"rotate handle at (100, 0)", {105, 0}, 1, true, Frame(identity), 4},
        {"rotate handle hidden, outside the frame", {105, 0}, 1, true, Frame(identity, true), 0},
        {"rotation centre from its left bound", {2, 10}, 1, true, Frame(identity), 5},
        {"right bound of the centre is open", {18, 10}, 1, true, Frame(identity), 1},
        {"centre hidden: body", {2, 10}, 1, true, Frame(identity, true), 1},
        {"top edge handle", {0, -55}, 1, true, Frame(identity), 2},
        {"left edge handle", {-105, 0}, 1, true, Frame(identity), 3},
        {"handles not tested: body", {-97, -47}, 1, false, Frame(identity), 1},
        {"handles not tested: outside", {105, 0}, 1, false, Frame(identity), 0},
        {"zoom 2: 4 units from the corner", {-97, -47}, 2, true, Frame(identity), 28},
        {"zoom 2: 5 units from the corner", {-95, -45}, 2, true, Frame(identity), 1},
        {"turned frame: top-left at (50, -100)", {50, -100}, 1, true, Frame(quarter), 28},
        {"turned frame: rotate handle at (0, 100)", {0, 104}, 1, true, Frame(quarter), 4},
        {"turned frame: outside", {90, 0}, 1, true, Frame(quarter), 0},
        {"moved frame: the old corner misses", {-100, -50}, 1, true, Frame(moved), 0},
        {"moved frame: top-left at (0, -50)", {0, -50}, 1, true, Frame(moved), 28},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hit(c.point, c.zoom, c.testHandles, c.info), c.tool) << c.what;
}

TEST(TrackerGeometry, HitPointsAndColours)
{
    const RectI r{-100, -50, 100, 50};
    // Each corner handle answers with its own corner of the rectangle passed in, without any
    // transform.
    EXPECT_EQ(CVodElementBase::GetHitPointImpl(ExtendedEnum(eEditingTools::TopLeftHandle), r), (PointI{-100, -50}));
    EXPECT_EQ(CVodElementBase::GetHitPointImpl(ExtendedEnum(eEditingTools::TopRightHandle), r), (PointI{100, -50}));
    EXPECT_EQ(CVodElementBase::GetHitPointImpl(ExtendedEnum(eEditingTools::BottomRightHandle), r), (PointI{100, 50}));
    EXPECT_EQ(CVodElementBase::GetHitPointImpl(ExtendedEnum(eEditingTools::BottomLeftHandle), r), (PointI{-100, 50}));
    EXPECT_EQ(CVodElementBase::GetHitPointImpl(ExtendedEnum(eEditingTools::RotateHandle), r), (PointI{0, 0}));
    EXPECT_EQ(CVodElementBase::TrackerKindOf(CVodElementBase::RotateColourResize), 1);
    EXPECT_EQ(CVodElementBase::TrackerKindOf(CVodElementBase::RotateColourRescale), 0);
    EXPECT_EQ(CVodElementBase::TrackerKindOf(CVodElementBase::RotateColourObjects), 5);
    // A number cast to the enumeration instead of a named colour; it must give kind 0, like
    // RotateColourRescale.
    EXPECT_EQ(CVodElementBase::TrackerKindOf(CVodElementBase::ERotateDrawColour(7)), 0);
}

TEST(TrackerGeometry, RotateTrackerDrawsFrameHandleAndCentre)
{
    QorTest::CRecordingDrawContext dc;
    // Doubles both axes and then shifts x by 10, so a mapped point is easy to tell from an
    // unmapped one.
    const AffineTransform f{2, 0, 0, 2, 10, 0};
    CVodElementBase::DrawRotateTracker(dc, 1.5f, CVodElementBase::RotateColourObjects, RectI{-100, -51, 100, 50}, f,
                                       PointF{3, 4});
    // Stops the test when a call is missing or out of order, because the lines below index into
    // calls.
    ASSERT_EQ(dc.Names(), (std::vector<std::string>{"DrawRectangleTrackerLine", "DrawCircleCenteredOnPoint",
                                                    "DrawCircleAndCrossCenteredOnPoint"}));
    // RectF holds position and size, RectI two corners: from -100 to 100 is a width of 200, from
    // -51 to 50 a height of 101. The rectangle is passed unmapped, with the transform beside it.
    EXPECT_EQ(dc.calls[0].rect, (RectF{-100, -51, 200, 101}));
    EXPECT_EQ(dc.calls[0].transforms[0], f);
    EXPECT_EQ(dc.calls[0].numbers, (std::vector<float>{1.5f, 1.0f}));
    // The handle's middle is a float one: (100, -0.5) maps to (210, -1).
    EXPECT_EQ(dc.calls[1].point, (PointF{210, -1}));
    EXPECT_EQ(dc.calls[1].numbers, (std::vector<float>{1.5f, 5.5f}));
    // The centre is drawn exactly where the caller put it. Sent through the transform, (3, 4)
    // would have become (16, 8).
    EXPECT_EQ(dc.calls[2].point, (PointF{3, 4}));
    EXPECT_EQ(dc.calls[2].numbers, (std::vector<float>{1.5f, 6.5f}));
}

TEST(TrackerGeometry, EmbroideryLeavesOutTheHandlesTheContextHid)
{
    // The test design is 200 by 100 units about the origin, so its right edge lies at x = 100 and
    // (105, 0) falls on the rotate handle.
    auto e = QorTest::TestEmbroidery({0, 0});
    QorTest::CRecordingDrawContext dc;
    e->Draw(dc);
    e->DrawTracker(dc, 1);
    EXPECT_EQ(e->GetTrackerPoints(PointI{105, 0}, 1, true).As<eEditingTools>(), eEditingTools::RotateHandle);
    // The flag alone changes nothing for the element; the tracker has to be drawn again before the
    // hit test follows it.
    dc.hideHandles = true;
    e->DrawTracker(dc, 1);
    EXPECT_EQ(e->GetTrackerPoints(PointI{105, 0}, 1, true).As<eEditingTools>(), eEditingTools::Nothing);
    // Hiding takes away the rotate handle but not the corners, and the body still answers as well.
    EXPECT_EQ(e->GetTrackerPoints(PointI{100, 50}, 1, true).As<eEditingTools>(), eEditingTools::BottomRightHandle);
    EXPECT_EQ(e->GetTrackerPoints(PointI{20, 20}, 1, true).As<eEditingTools>(), eEditingTools::TrackerBody);

    // A fresh recorder, so that its calls start at index 0 and count only the rotate tracker.
    QorTest::CRecordingDrawContext rotate;
    e->DrawRotateTracker(rotate, 1);
    ASSERT_EQ(rotate.calls.size(), 3u);
    EXPECT_EQ(rotate.calls[1].point, (PointF{100, 0}));
}

TEST(TrackerGeometry, GroupHandlesAlwaysAndTheBodyOnlyWithASelectedMember)
{
    SelectionGroup g;
    auto leaf = std::make_shared<QorTest::CTestLeaf>();
    leaf->rect = RectI{0, 0, 100, 50};
    g.Add(leaf);
    // zoom 2: a handle is 8 units wide.
    EXPECT_EQ(g.GetTrackerPoints(PointI{3, 3}, 2, true).As<eEditingTools>(), eEditingTools::TopLeftHandle);
    // At zoom 2 the centre's area around (50, 25) begins at y = 21, so y = 20 just misses it. No
    // member is selected, hence no body either.
    EXPECT_EQ(g.GetTrackerPoints(PointI{50, 20}, 2, true).As<eEditingTools>(), eEditingTools::Nothing);
    EXPECT_EQ(g.GetTrackerPoints(PointI{100, 25}, 2, true).As<eEditingTools>(), eEditingTools::RotateHandle);
    EXPECT_EQ(g.GetTrackerPoints(PointI{50, 25}, 2, true).As<eEditingTools>(), eEditingTools::RotationPoint);
    // No edge handles on a group: the top-edge spot is the body.
    leaf->selected = true;
    EXPECT_EQ(g.GetTrackerPoints(PointI{50, 2}, 2, true).As<eEditingTools>(), eEditingTools::TrackerBody);
    // The same point that gave Nothing above; only the leaf's selected flag has changed.
    EXPECT_EQ(g.GetTrackerPoints(PointI{50, 20}, 2, true).As<eEditingTools>(), eEditingTools::TrackerBody);
    EXPECT_EQ(g.GetTrackerPoints(PointI{150, 20}, 2, true).As<eEditingTools>(), eEditingTools::Nothing);

    // No pivot is passed, and the turn goes about the group's centre (50, 25): the corner (0, 0)
    // lies at (-50, -25) from it, turns to (25, -50) and ends at (75, -25).
    g.CalculateRotation(3.14159265f / 2, nullptr);
    // Hit points are given in the frame's unturned coordinates, so the top-right corner stays
    // (100, 0) after the turn.
    EXPECT_EQ(g.GetHitPoint(ExtendedEnum(eEditingTools::TopRightHandle)), (PointI{100, 0}));
    // The turned frame's top-left corner lies at (75, -25).
    EXPECT_EQ(g.GetTrackerPoints(PointI{75, -25}, 1, true).As<eEditingTools>(), eEditingTools::TopLeftHandle);

    QorTest::CRecordingDrawContext dc;
    g.DrawRotateTracker(dc, 1);
    ASSERT_EQ(dc.calls.size(), 3u);
    EXPECT_EQ(dc.calls[0].rect, (RectF{0, 0, 100, 50}));
    EXPECT_EQ(dc.calls[2].point, g.GetRotatePoint());
}

// A plain group with no selected member passes the question on: (20, 20) lies on the embroidery
// inside it, (300, 20) beyond it.
TEST(TrackerGeometry, GroupBodyAsksTheMembersWhenNoneIsSelected)
{
    CGroupElement g("g", nullptr);
    g.Add(QorTest::TestEmbroidery({0, 0}));
    QorTest::CRecordingDrawContext dc;
    g.Draw(dc);
    EXPECT_EQ(g.GetTrackerPoints(PointI{20, 20}, 1, true).As<eEditingTools>(), eEditingTools::TrackerBody);
    EXPECT_EQ(g.GetTrackerPoints(PointI{300, 20}, 1, true).As<eEditingTools>(), eEditingTools::Nothing);
}

// The deferred drawing of an element without an image must survive the list that
// held it: undo replaces the whole list.
TEST(TrackerGeometry, DeferredDrawingOutlivesTheList)
{
    auto list = std::make_unique<CDesignElementList>();
    list->Add(std::shared_ptr<IBaseElement>(QorTest::TestEmbroidery({40, 0})));
    std::shared_ptr<IBaseElement> element;
    list->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
        element = e;
        return false;
    });
    ASSERT_TRUE(element);
    QorTest::CRecordingDrawContext dc;
    // The returned function has to keep alive whatever it needs, since both owners of the element
    // are about to let go.
    const BaseElementDrawFunction step = element->MakeDrawDesignFn(dc);
    // Without this the test's own reference would keep the element alive and the next line would
    // prove nothing.
    element.reset();
    list = list->CloneDesigns(true, false);
    ASSERT_TRUE(step.draw);
    // A different context from the one the function was made with, so the call must end up in the
    // context given at drawing time.
    QorTest::CRecordingDrawContext later;
    step.draw(later, AffineTransform{});
    ASSERT_EQ(later.calls.size(), 1u);
    // The design's own shift of 40 has to come back even though its element was released, here
    // combined with an identity transform.
    EXPECT_EQ(later.calls[0].transforms[0], (AffineTransform{1, 0, 0, 1, 40, 0}));
}

// Corner shape and rotate handle follow separate rules: the shape depends on the place in the
// hoop, the handle on the length of the short side on screen. That length is 100 * scale * zoom,
// so 0.3 gives 30 and keeps the handle, while 0.29 gives 29 and a zoom of 0.25 gives 25, and both
// lose it.
TEST(TrackerGeometry, CornerShapesAndTheRotateHandleOnScreen)
{
    struct Case {
        const char* what;
        float scale;
        float zoom;
        IBaseElement::EInHoop inHoop;
        const char* corners;
        bool rotateHandle;
    } cases[] = {
        // The test design is 200 by 100 units.
        {"large, inside", 1, 1, IBaseElement::InHoop, "square", true},
        {"large, outside", 1, 1, IBaseElement::OutsideHoop, "circle", true},
        {"short side just 30 on screen", 0.3f, 1, IBaseElement::InHoop, "square", true},
        {"short side 29 on screen", 0.29f, 1, IBaseElement::InHoop, "square", false},
        {"zoomed out", 1, 0.25f, IBaseElement::OutsideAttachmentArea, "circle", false},
    };
    for (const Case& c : cases) {
        auto e = QorTest::TestEmbroidery({0, 0});
        e->SetScale(c.scale, c.scale);
        e->SetInHoop(c.inHoop);
        QorTest::CRecordingDrawContext dc;
        e->Draw(dc);
        e->DrawTracker(dc, c.zoom);
        // Draw records calls of its own first, so the tracker is looked for at the end of the
        // list.
        ASSERT_EQ(dc.calls.back().name, "DrawRectTrackers") << c.what;
        EXPECT_EQ(dc.calls.back().corners, c.corners) << c.what;
        EXPECT_EQ(dc.calls.back().rotateHandle, c.rotateHandle) << c.what;
        // The hit test leaves out what was not drawn.
        const PointI handle{int32_t(100 * c.scale + 2), 0};
        // Compares two truth values, so a row without the handle also fails if the hit test still
        // finds it there. The point lies 2 units right of the scaled edge, at x = 32 for a scale
        // of 0.3.
        EXPECT_EQ(e->GetTrackerPoints(handle, c.zoom, true).As<eEditingTools>() == eEditingTools::RotateHandle,
                  c.rotateHandle)
            << c.what;
    }
}
