// The background move tool through the design view: moving the picture, turning it by
// its tilt handle, the edge of the 16-bit centre, cursors, drawing and menu.
#include "EmbroideryEditing/InterfaceTools/BackgroundMoveTool.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using Cursor = CEmbroideryViewBase::cursorType;

namespace {

constexpr int kBackgroundMoveTool = 14;

struct Background : QorTest::Editing {
    explicit Background(PointI centre = {100, -100}, bool withPicture = true)
    {
        if (withPicture) {
            auto record = std::make_shared<libQh4::Background>();
            record->ImageFormat = 1;
            record->ImageData = {1, 2, 3};
            // The record stores its centre as 16-bit numbers, so a starting centre has to lie
            // between -32768 and 32767.
            record->ImageOffset = {int16_t(centre.x), int16_t(centre.y)};
            record->Alpha = 255;
            document->SetBackground(record);
        }
        // Only the id is passed, so the view itself creates the tool for it.
        view->SetCurrentTool(kBackgroundMoveTool);
    }
    PointI Centre() const { return document->Background().BackgroundCenter(); }
    float Rotation() const { return document->Background().BackgroundRotation(); }
    // The tilt handle's knob at rotation r (zoom 1).
    static std::string At(PointI p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
};

} // namespace

TEST(BackgroundMoveTool, ADragMovesThePictureWithoutAnUndoStep)
{
    Background b;
    ASSERT_TRUE(dynamic_cast<BackgroundMoveTool*>(b.view->GetCurrentTool().get()));
    b.Run({"move 0 0", "down 0 0", "move 10 5", "move 30 20", "up 30 20"});
    // The shift is the distance from the press to the last move: (100, -100) + (30, 20) = (130,
    // -80). The move in between is not added a second time.
    EXPECT_EQ(b.Centre(), (PointI{130, -80}));
    EXPECT_TRUE(b.document->undoNames.empty());
    EXPECT_EQ(b.view->GetCurrentToolID(), kBackgroundMoveTool) << "the release keeps the tool";
    EXPECT_EQ(b.view->cursors, std::vector<int>{int(Cursor::eCursorMove)});
}

TEST(BackgroundMoveTool, TheTiltHandleTurnsThePictureByQuadrant)
{
    // The knob lies 30 units right of the centre at rotation 0 and zoom 1.
    struct Case {
        PointI pointer;
        float degrees;
    } cases[] = {{{110, -100}, 0}, {{100, -90}, 90}, {{90, -100}, 180}, {{100, -110}, 270}};
    for (const auto& c : cases) {
        Background b;
        // Pressing on the knob turns the picture instead of moving it. Angles grow from the right
        // towards larger y, so a pointer 10 units below the centre gives 90. The release at (0, 0)
        // does not change the angle.
        b.Run({"move 130 -100", "down 130 -100", "move " + Background::At(c.pointer), "up 0 0"});
        EXPECT_FLOAT_EQ(b.Rotation(), c.degrees) << c.degrees;
        EXPECT_EQ(b.Centre(), (PointI{100, -100})) << "turning does not move it";
        EXPECT_EQ(b.view->cursors.front(), int(Cursor::eCursorRotate));
    }
    EXPECT_FLOAT_EQ(BackgroundMoveTool::RotationTowards({0, 0}, {1000, -9}), 0.0f) << "359.5 turns back to 0";
    EXPECT_FLOAT_EQ(BackgroundMoveTool::RotationTowards({0, 0}, {1000, -17}), 0.0f) << "359.03 as well";
    // Angles just short of a full turn go back to 0, and this one is kept. The limit therefore
    // lies between 358.51 and 359.03 degrees.
    EXPECT_NEAR(BackgroundMoveTool::RotationTowards({0, 0}, {1000, -26}), 358.51f, 0.01f);
}

TEST(BackgroundMoveTool, TheCentreStopsAtTheEdgeOfItsRange)
{
    // A drag past the 16-bit range leaves the picture at the edge instead of wrapping it
    // to the far side of the hoop.
    Background b({32000, -32000});
    // 32000 + 5000 is already past 32767, so both moves end at the edge.
    b.Run({"down 0 0", "move 5000 -5000", "move 70000 -70000", "up 0 0"});
    EXPECT_EQ(b.Centre(), (PointI{32767, -32768}));
    b.Run({"down 0 0", "move -100 100", "up 0 0"});
    // The next drag starts from the stored edge, 32767 - 100 = 32667. The distance dragged beyond
    // the edge is forgotten.
    EXPECT_EQ(b.Centre(), (PointI{32667, -32668}));
}

TEST(BackgroundMoveTool, WithoutAPictureNothingMovesButMovesAnswerTrue)
{
    Background b({0, 0}, false);
    b.Run({"down 30 0"});
    // During a drag the move counts as handled even though there is no picture to shift, and no
    // background record may be created by it.
    EXPECT_TRUE(b.view->GetCurrentTool()->OnMouseMove({}, {40, 10}));
    EXPECT_FALSE(b.document->HasBackground());
    EXPECT_EQ(b.ToolDrawing(), std::vector<std::string>{});
}

TEST(BackgroundMoveTool, DrawsTheHandleAndFinishesFromTheMenuOrARightClick)
{
    Background b;
    QorTest::CRecordingDrawContext context;
    b.view->GetCurrentTool()->Draw(context);
    ASSERT_EQ(context.calls.size(), 1u);
    EXPECT_EQ(context.calls[0].name, "DrawTiltingHandler");
    EXPECT_FLOAT_EQ(context.calls[0].point.x, 100);

    optional<ContextMenuCommand> chosen;
    EXPECT_TRUE(b.ChooseMenuItem(L"Finish moving and rotating background", chosen));
    EXPECT_NE(b.view->GetCurrentToolID(), kBackgroundMoveTool);

    // The menu entry ended the tool, so it is chosen again before the right click is tried.
    b.view->SetCurrentTool(kBackgroundMoveTool);
    b.Run({"rup 0 0"});
    EXPECT_NE(b.view->GetCurrentToolID(), kBackgroundMoveTool);
}
