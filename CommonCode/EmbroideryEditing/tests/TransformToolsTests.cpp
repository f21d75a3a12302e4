// The move, rotate, rotation-centre and scale tools: what each drag hands to its element.
#include "EmbroideryEditing/InterfaceTools/TransformTools.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorTest::CRecordingDrawContext;
using QorTest::Editing;

namespace {

const ModifiersFlag kNone;

// Stands in for a design and keeps only the offsets it is handed, in order. The position functions
// do nothing, so the tests depend on Offset alone.
struct Movable : IMovableDesignElement {
    void Offset(float dx, float dy, bool) override { offsets.push_back({dx, dy}); }
    void SetPosition(float, float) override {}
    PointF GetPosition() override { return {}; }
    std::vector<PointF> offsets;
};

// Records what the rotate and rotation-centre tools ask for without turning anything. The centre
// stays where the test put it, so expected angles can be worked out from the pointer positions.
struct Rotatable : IRotatableDesignElement {
    PointF GetRotatePoint() override { return centre; }
    QorSoftware::Maths::AffineTransform GetRotate() const override { return {}; }
    bool CalculateRotation(float angle, PointF* pivot) override
    {
        angles.push_back(angle);
        // Notes whether a pivot came along, not the pointer itself, which need not stay valid
        // after the call.
        pivots.push_back(pivot != nullptr);
        return true;
    }
    // The comma operator counts the call and then answers true.
    bool CalculateRotationEnd() override { return ++ends, true; }
    void SetRotateAngle(float, PointF*) override {}
    void ResetRotationPoint(bool) override {}
    void OffsetRotatePoint(float dx, float dy) override { centreSteps.push_back({dx, dy}); }
    void DrawRotateTracker(IDrawContext&, float zoom) override { drawnAt.push_back(zoom); }
    PointF centre;
    std::vector<float> angles;
    std::vector<bool> pivots;
    std::vector<PointF> centreSteps;
    std::vector<float> drawnAt;
    int ends = 0;
};

// An element over (0, 0)-(100, 50) whose handle drags are recorded on their way in.
struct Scalable : CEmbroidery {
    // The default stitches give the 100 by 50 design most tests use; other stitches let a test
    // build one with no width or height.
    explicit Scalable(std::vector<PointI> stitches = {{0, 0}, {100, 50}})
    {
        SetSourceDesign(QorTest::TestDesign(std::move(stitches)));
    }
    // Records the arguments first and then runs the real operation, so a test can check both what
    // the tool sent and what became of the design. The using declaration below keeps base
    // overloads of the same name visible, which this override would otherwise hide.
    void ScaleOperation(int x, int y, QorSoftware::ExtendedEnum tool, bool proportional, bool fromCentre) override
    {
        calls.push_back({x, y, int(tool.Value()), proportional, fromCentre});
        CEmbroidery::ScaleOperation(x, y, tool, proportional, fromCentre);
    }
    void EndScaleOp() override
    {
        ++ends;
        CEmbroidery::EndScaleOp();
    }
    using CEmbroidery::ScaleOperation;
    // The defaulted comparison lets a test compare the whole vector of calls with a literal list.
    struct Call {
        int x, y, tool;
        bool proportional, fromCentre;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;
    int ends = 0;
};

// Both the handle passed to SetScaleTool and the tool number expected back in the recorded calls.
constexpr int kBottomRight = 30;

// A scale tool on the element's bottom-right handle.
std::unique_ptr<ScaleTool> BottomRightTool(Editing& e, const std::shared_ptr<IBaseElement>& element)
{
    // The tool is given only a raw pointer to the view, so the Editing object has to outlive it.
    // The tests declare Editing first, which makes it go last.
    auto tool = std::make_unique<ScaleTool>(e.view.get());
    tool->SetSelectedDesign(element);
    tool->SetScaleTool(QorSoftware::ExtendedEnum(kBottomRight));
    return tool;
}

} // namespace

// A drag lasts from the press to the first release; a move before it or after it answers false and
// offsets nothing. The steps add up to the whole way: (3, 0), (3, 0) and (0, -4) make (6, -4).
TEST(MoveTool, EachMoveOffsetsByTheStepSinceThePreviousOne)
{
    Editing e;
    auto element = std::make_shared<Movable>();
    MoveTool tool(e.view.get(), element);
    EXPECT_FALSE(tool.OnMouseMove(kNone, {1, 1}));
    // A press answers false although it starts the drag; the moves that follow are what answer
    // true.
    EXPECT_FALSE(tool.OnLButtonDown(kNone, {0, 0}));
    EXPECT_TRUE(tool.OnMouseMove(kNone, {3, 0}));
    EXPECT_TRUE(tool.OnMouseMove(kNone, {6, 0}));
    EXPECT_TRUE(tool.OnMouseMove(kNone, {6, -4}));
    EXPECT_EQ(element->offsets, (std::vector<PointF>{{3, 0}, {3, 0}, {0, -4}}));
    EXPECT_TRUE(tool.OnLButtonUp(kNone, {6, -4}));
    // The first release has already ended the drag, so a second has nothing left to finish.
    EXPECT_FALSE(tool.OnLButtonUp(kNone, {6, -4}));
    EXPECT_FALSE(tool.OnMouseMove(kNone, {9, 9}));
    EXPECT_TRUE(tool.OnRButtonUp(kNone, {0, 0}));
    EXPECT_TRUE(tool.OnSetCursor(kNone, {0, 0}));
    EXPECT_EQ(e.view->cursors, (std::vector<int>{8}));
}

TEST(MoveTool, StepsAcrossTheWholeCoordinateRangeStayFinite)
{
    Editing e;
    auto element = std::make_shared<Movable>();
    MoveTool tool(e.view.get(), element);
    // The step from INT_MIN to INT_MAX is 4294967295, far outside the range of int, so the
    // difference can't be formed in int without overflow.
    tool.OnLButtonDown(kNone, {INT_MIN, INT_MIN});
    tool.OnMouseMove(kNone, {INT_MAX, INT_MAX});
    ASSERT_EQ(element->offsets.size(), 1u);
    EXPECT_TRUE(std::isfinite(element->offsets[0].x));
    // 4294967295 has no exact float; the nearest is 4294967296, which is 2 to the power of 32.
    EXPECT_FLOAT_EQ(element->offsets[0].x, 4294967296.0f);
}

// A null element is accepted at construction and at the press; the move and the release then
// answer false.
TEST(MoveTool, WithoutAnElementNothingMoves)
{
    Editing e;
    MoveTool tool(e.view.get(), nullptr);
    tool.OnLButtonDown(kNone, {0, 0});
    EXPECT_FALSE(tool.OnMouseMove(kNone, {3, 0}));
    EXPECT_FALSE(tool.OnLButtonUp(kNone, {3, 0}));
}

// The tool passes on the change of the pointer's angle about the element's centre, here the
// default (0, 0). The press is at angle 0, (0, 10) at pi / 2, (0, 0) counts as 0 and (-10, 0) is
// at pi, which gives steps of pi / 2, -pi / 2 and pi.
TEST(RotateTool, TurnsByTheAngleStepAboutTheCentre)
{
    Editing e;
    auto element = std::make_shared<Rotatable>();
    RotateTool tool(e.view.get());
    tool.SetSelectedDesign(element);
    EXPECT_FALSE(tool.OnLButtonDown(kNone, {10, 0}));
    EXPECT_TRUE(tool.OnMouseMove(kNone, {0, 10}));
    // Through the centre: atan2 (0, 0) is 0 for that step.
    EXPECT_TRUE(tool.OnMouseMove(kNone, {0, 0}));
    EXPECT_TRUE(tool.OnMouseMove(kNone, {-10, 0}));
    const float half = float(std::numbers::pi / 2);
    ASSERT_EQ(element->angles.size(), 3u);
    EXPECT_FLOAT_EQ(element->angles[0], half);
    EXPECT_FLOAT_EQ(element->angles[1], -half);
    EXPECT_FLOAT_EQ(element->angles[2], float(std::numbers::pi));
    // No step brings a pivot, which leaves the choice of the turning point to the element.
    EXPECT_EQ(element->pivots, (std::vector<bool>{false, false, false}));
    // Moves only turn. The end of the rotation is reported once, by the release, and the second
    // release further down must not report it again.
    EXPECT_EQ(element->ends, 0);
    EXPECT_TRUE(tool.OnLButtonUp(kNone, {-10, 0}));
    EXPECT_EQ(element->ends, 1);
    EXPECT_FALSE(tool.OnLButtonUp(kNone, {-10, 0}));
    EXPECT_EQ(element->ends, 1);
    EXPECT_TRUE(tool.OnSetCursor(kNone, {}));
    EXPECT_EQ(e.view->cursors, (std::vector<int>{9}));
    // Changed after the tool was made, so drawing has to ask the view for its zoom at that moment.
    e.view->zoom = 3.0f;
    CRecordingDrawContext context;
    EXPECT_TRUE(tool.Draw(context));
    EXPECT_EQ(element->drawnAt, (std::vector<float>{3.0f}));
}

// With NAN in the centre the angle is not a number either. Handing it on would spoil the element's
// transform, so the move answers false and CalculateRotation is never called.
TEST(RotateTool, ACentreThatIsNotANumberTurnsNothing)
{
    Editing e;
    auto element = std::make_shared<Rotatable>();
    element->centre = {NAN, 0};
    RotateTool tool(e.view.get());
    tool.SetSelectedDesign(element);
    tool.OnLButtonDown(kNone, {10, 0});
    EXPECT_FALSE(tool.OnMouseMove(kNone, {0, 10}));
    EXPECT_TRUE(element->angles.empty());
}

// Works like the move tool, but on the rotation centre: from (5, 5) to (7, 5) is a step of (2, 0),
// and on to (7, 2) one of (0, -3).
TEST(RotatePointTool, MovesTheCentreStepByStep)
{
    Editing e;
    auto element = std::make_shared<Rotatable>();
    RotatePointTool tool(e.view.get());
    tool.SetSelectedDesign(element);
    EXPECT_FALSE(tool.OnMouseMove(kNone, {1, 1}));
    EXPECT_FALSE(tool.OnLButtonDown(kNone, {5, 5}));
    EXPECT_TRUE(tool.OnMouseMove(kNone, {7, 5}));
    EXPECT_TRUE(tool.OnMouseMove(kNone, {7, 2}));
    EXPECT_EQ(element->centreSteps, (std::vector<PointF>{{2, 0}, {0, -3}}));
    EXPECT_TRUE(tool.OnLButtonUp(kNone, {7, 2}));
    EXPECT_FALSE(tool.OnLButtonUp(kNone, {7, 2}));
    tool.OnSetCursor(kNone, {});
    EXPECT_EQ(e.view->cursors, (std::vector<int>{10}));
    // Not an element of the list: nothing to draw.
    CRecordingDrawContext context;
    EXPECT_FALSE(tool.Draw(context));
}

// Drags of the bottom-right handle of a 100 x 50 design at rest; the fixed point is
// the opposite corner.
TEST(ScaleTool, HandleDragGoldens)
{
    // One drag: a press, one or more moves with the same modifiers, and a release at the last
    // move. Both corners are checked besides the factors, because the factors alone would not show
    // a wrong fixed point.
    struct Case {
        const char* what;
        PointI press;
        std::vector<PointI> moves;
        // "shift" asks for proportional scaling and "option" for scaling from the centre; an empty
        // text means neither.
        const char* modifiers;
        float sx, sy;
        // Where the design's top-left and bottom-right corners are shown afterwards.
        PointF topLeft, bottomRight;
    };
    // Shift at (300, 100) offers factors 3 and 2, and the smaller one serves both axes. A press at
    // (98, 49) is (2, 1) short of the corner, so (198, 99) counts as (200, 100). Two moves to
    // (150, 75) and (200, 100) give 1.5 and then 2, not 1.5 times 2. From the centre (50, 25),
    // pulling the corner to (150, 75) doubles its distance from 50 to 100, and the opposite corner
    // moves out to (-50, -25).
    const Case cases[] = {
        {"double size", {100, 50}, {{200, 100}}, "", 2, 2, {0, 0}, {200, 100}},
        {"across the fixed point keeps the x scale", {100, 50}, {{-10, 50}}, "", 1, 1, {0, 0}, {100, 50}},
        {"proportional: the smaller product wins", {100, 50}, {{300, 100}}, "shift", 2, 2, {0, 0}, {200, 100}},
        {"the grab offset keeps the handle under its first place", {98, 49}, {{198, 99}}, "", 2, 2, {0, 0}, {200, 100}},
        {"each move starts from the element as it is", {100, 50}, {{150, 75}, {200, 100}}, "", 2, 2, {0, 0}, {200, 100}},
        {"from the centre", {100, 50}, {{150, 75}}, "option", 2, 2, {-50, -25}, {150, 75}},
    };
    for (const auto& c : cases) {
        Editing e;
        auto element = std::make_shared<Scalable>();
        auto toolOwner = BottomRightTool(e, element);
        ScaleTool& tool = *toolOwner;
        const std::string mods = c.modifiers;
        ModifiersFlag flags = ModifiersFlag::FromKeys(mods == "shift", mods == "option", false);
        EXPECT_FALSE(tool.OnLButtonDown(flags, c.press)) << c.what;
        for (const auto& p : c.moves)
            EXPECT_TRUE(tool.OnMouseMove(flags, p)) << c.what;
        // The release answers true because at least one move came before it, and only then is the
        // operation ended on the element.
        EXPECT_TRUE(tool.OnLButtonUp(flags, c.moves.back())) << c.what;
        EXPECT_EQ(element->ends, 1) << c.what;
        const auto scale = element->GetScale();
        EXPECT_FLOAT_EQ(scale.m0, c.sx) << c.what;
        EXPECT_FLOAT_EQ(scale.m3, c.sy) << c.what;
        const auto t = element->GetTransform();
        const auto r = element->GetUnderlyingDesignRectangle();
        // The design's rectangle stays unscaled; its corners have to go through the transform to
        // give the places shown.
        const PointF topLeft = t.Apply(PointF{float(r.left), float(r.top)});
        const PointF bottomRight = t.Apply(PointF{float(r.right), float(r.bottom)});
        EXPECT_EQ(topLeft, c.topLeft) << c.what;
        EXPECT_EQ(bottomRight, c.bottomRight) << c.what;
    }
}

// Modifiers are read anew at each move, so pressing or releasing a key in mid-drag takes effect at
// once.
TEST(ScaleTool, ModifiersReachTheElementWithEveryMove)
{
    Editing e;
    auto element = std::make_shared<Scalable>();
    auto toolOwner = BottomRightTool(e, element);
    ScaleTool& tool = *toolOwner;
    // Pressed exactly on the corner, so there is no grab offset and the recorded coordinates equal
    // the pointer positions.
    tool.OnLButtonDown(kNone, {100, 50});
    tool.OnMouseMove(ModifiersFlag::FromKeys(true, true, false), {120, 60});
    tool.OnMouseMove(ModifiersFlag::FromKeys(false, true, false), {130, 70});
    tool.OnMouseMove(kNone, {140, 80});
    EXPECT_EQ(element->calls, (std::vector<Scalable::Call>{{120, 60, kBottomRight, true, true},
                                                           {130, 70, kBottomRight, false, true},
                                                           {140, 80, kBottomRight, false, false}}));
    // Answers true but sets no cursor, unlike the move and rotate tools.
    EXPECT_TRUE(tool.OnSetCursor(kNone, {}));
    EXPECT_TRUE(e.view->cursors.empty());
}

// Press and release without a move between them must not reach the element: no scale call, no end
// call, and a release that answers false.
TEST(ScaleTool, AClickOnAHandleChangesNothing)
{
    Editing e;
    auto element = std::make_shared<Scalable>();
    auto toolOwner = BottomRightTool(e, element);
    ScaleTool& tool = *toolOwner;
    EXPECT_FALSE(tool.OnLButtonDown(kNone, {100, 50}));
    EXPECT_FALSE(tool.OnLButtonUp(kNone, {100, 50}));
    EXPECT_EQ(element->ends, 0);
    EXPECT_TRUE(element->calls.empty());
    EXPECT_FLOAT_EQ(element->GetScale().m0, 1.0f);
    // Without a press the moves do nothing either.
    EXPECT_FALSE(tool.OnMouseMove(kNone, {200, 100}));
}

// An axis without extent gives no distance to divide by, so its factor can't be worked out from
// the pointer. That axis has to stay at 1 and the whole transform finite.
TEST(ScaleTool, ADesignWithoutExtentKeepsItsScale)
{
    struct Case {
        const char* what;
        std::vector<PointI> stitches;
        PointI press;
        PointI move;
    };
    const Case cases[] = {
        {"a single stitch", {{50, 50}}, {50, 50}, {200, 100}},
        {"a horizontal line", {{0, 50}, {100, 50}}, {100, 50}, {200, 300}},
        {"a vertical line", {{50, 0}, {50, 100}}, {50, 100}, {300, 200}},
    };
    for (const auto& c : cases) {
        Editing e;
        auto element = std::make_shared<Scalable>(c.stitches);
        auto toolOwner = BottomRightTool(e, element);
        ScaleTool& tool = *toolOwner;
        tool.OnLButtonDown(kNone, c.press);
        tool.OnMouseMove(kNone, c.move);
        // The same place again with both modifiers, so a missing extent is also tried with
        // proportional scaling and with the centre as the fixed point.
        tool.OnMouseMove(ModifiersFlag::FromKeys(true, true, false), c.move);
        tool.OnLButtonUp(kNone, c.move);
        const auto t = element->GetTransform();
        for (float v : {t.m0, t.m1, t.m2, t.m3, t.m4, t.m5})
            EXPECT_TRUE(std::isfinite(v)) << c.what;
        const auto scale = element->GetScale();
        // Comparing the first and last stitch is enough because no row has more than two. For the
        // single stitch they are the same one, so both axes count as flat.
        const bool flatX = c.stitches.front().x == c.stitches.back().x;
        const bool flatY = c.stitches.front().y == c.stitches.back().y;
        // Only the flat axis is held to 1; the horizontal line may still grow in x.
        if (flatX) {
            EXPECT_FLOAT_EQ(scale.m0, 1.0f) << c.what;
        }
        if (flatY) {
            EXPECT_FLOAT_EQ(scale.m3, 1.0f) << c.what;
        }
    }
}

TEST(ScaleTool, HugePointerPositionsSaturate)
{
    Editing e;
    auto element = std::make_shared<Scalable>();
    auto toolOwner = BottomRightTool(e, element);
    ScaleTool& tool = *toolOwner;
    // Pressing this far from the corner (100, 50) leaves a huge grab offset. Added to INT_MAX at
    // the move it goes past the range of int, so the coordinates handed on have to stop at
    // INT_MAX.
    tool.OnLButtonDown(kNone, {INT_MIN, INT_MIN});
    tool.OnMouseMove(kNone, {INT_MAX, INT_MAX});
    // Just one call, from the move; the press sends nothing to the element.
    ASSERT_EQ(element->calls.size(), 1u);
    EXPECT_EQ(element->calls[0].x, INT_MAX);
    EXPECT_EQ(element->calls[0].y, INT_MAX);
    const auto t = element->GetTransform();
    for (float v : {t.m0, t.m1, t.m2, t.m3, t.m4, t.m5})
        EXPECT_TRUE(std::isfinite(v));
}

// None of the three tools is given a design. Press, move, drawing and release all have to cope
// with that and answer false.
TEST(TransformTools, WithoutAnElementEveryMouseHandlerAnswersFalse)
{
    Editing e;
    RotateTool rotate(e.view.get());
    RotatePointTool centre(e.view.get());
    ScaleTool scale(e.view.get());
    // The element type is spelled out because the three pointers have different types, from which
    // no common list type can be deduced.
    for (Tool* tool : std::initializer_list<Tool*>{&rotate, &centre, &scale}) {
        EXPECT_FALSE(tool->OnLButtonDown(kNone, {0, 0}));
        EXPECT_FALSE(tool->OnMouseMove(kNone, {5, 5}));
        CRecordingDrawContext context;
        EXPECT_FALSE(tool->Draw(context));
    }
    // In a loop of its own, so each release comes after its tool has already had a press and a
    // move.
    for (Tool* tool : std::initializer_list<Tool*>{&rotate, &centre, &scale})
        EXPECT_FALSE(tool->OnLButtonUp(kNone, {5, 5}));
}
