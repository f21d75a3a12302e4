// The drawing target's recorder, the entered-size stretch and the outline text parser,
// checked through a target that writes every call as a line.
#include "Hoops/Graphics.h"
#include "Hoops/XamlParsePathData.h"
#include "Hoops/tests/LogTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Drawing;
using CommonTypes::PointF;
using CommonTypes::RectF;
using QorTest::LogTarget;

namespace {

// All lines pass through one parser and one target, in order, and the result is every call joined
// into one text. The sizes come in pairs, from and to, width before height. A stretch is set as
// soon as either nominal size is non-zero, so a zero nominal width beside a real height still
// reaches the parser.
std::string Parsed(const std::vector<std::string>& lines, int fromW = 0, int toW = 0, int fromH = 0, int toH = 0)
{
    LogTarget target;
    CXamlParsePathData parser(target);
    if (fromW || fromH)
        parser.SetTransformHoop(fromW, toW, fromH, toH);
    for (const auto& line : lines)
        parser.Parse(line);
    return target.Joined();
}

} // namespace

TEST(HoopGraphics, RecordingReplaysCopiesOfItsCallsInOrder)
{
    auto recording = MakeIGraphicsCacher();
    LogTarget empty;
    Draw(*recording, empty);
    EXPECT_TRUE(empty.calls.empty());

    std::vector<PointF> points = {{1, 2}, {3, 4}};
    Hoops::FRect target{0, 0, 10, 20};
    recording->SetTransform({-1, -1, 1, 1}, &target, true);
    recording->SetTransform({-1, -1, 1, 1}, nullptr, false);
    recording->PushTransform();
    recording->AddLines(points.data(), 2);
    recording->AddBeziers(points.data(), 1);
    recording->SetSpecialBrush(IGraphics::SpecialBrush::Overlap);
    recording->AddEllipse({1, 2, 3, 4});
    recording->RenderPath();
    recording->PopTransform();
    // The sources change after recording and before replay. Had the recording kept the pointers,
    // the lines would replay as 99,99 3,4 and the target rectangle would end at 99 instead of 10.
    points[0] = {99, 99};
    target.right = 99;

    LogTarget a, b;
    Draw(*recording, a);
    // The second replay must give the same calls as the first, so drawing may not use the
    // recording up.
    Draw(*recording, b);
    const std::vector<std::string> expected = {"SetTransform -1,-1,1,1 0,0,10,20 rotate",
                                               "SetTransform -1,-1,1,1 null",
                                               "Push",
                                               "Lines 1,2 3,4",
                                               "Beziers 1,2",
                                               "Overlap brush",
                                               "Ellipse 1,2,3,4",
                                               "Render",
                                               "Pop"};
    EXPECT_EQ(a.calls, expected);
    EXPECT_EQ(b.calls, expected);
    LogTarget notARecording;
    // A target that is no recording has nothing to replay, even though a has logged nine calls by
    // now.
    Draw(a, notARecording);
    EXPECT_TRUE(notARecording.calls.empty());
}

TEST(HoopGraphics, EnteredSizeStretchKeepsTheOutsideUnscaled)
{
    const Private::TransformHoop t(100, 140);
    // The expected values fit a nominal half size of 50: 30 lies inside and scales by 140/100 to
    // 42, while 60 lies outside and moves by half the growth, (140 - 100) / 2 = 20, to 80. Both
    // rules give 70 at 50, so the outline does not tear there. Negative values mirror this.
    EXPECT_FLOAT_EQ(t.T(30), 42);
    EXPECT_FLOAT_EQ(t.T(60), 80);
    EXPECT_FLOAT_EQ(t.T(-60), -80);
    EXPECT_FLOAT_EQ(t.T(0), 0);
    const Private::TransformHoop zero(0, 140); // no nominal size: nothing is stretched
    EXPECT_FLOAT_EQ(zero.T(60), 60);
    EXPECT_FLOAT_EQ(zero.T(-7), -7);

    float xs[] = {30, 60}, ys[] = {-60, 10};
    // Both axes are changed in place, each with its own pair of sizes. Height shrinks from 100 to
    // 50, so -60 moves by 25 to -35 and 10 halves to 5.
    CXamlParsePathData::TransformCoordinates(100, 140, 100, 50, xs, ys, 2);
    EXPECT_FLOAT_EQ(xs[0], 42);
    EXPECT_FLOAT_EQ(xs[1], 80);
    EXPECT_FLOAT_EQ(ys[0], -35);
    EXPECT_FLOAT_EQ(ys[1], 5);
    // A count of zero leaves the arrays alone; another pass over xs[0] would have made it 58.8.
    CXamlParsePathData::TransformCoordinates(100, 140, 100, 50, xs, ys, 0);
    EXPECT_FLOAT_EQ(xs[0], 42);
}

TEST(HoopGraphics, OutlineLinesBecomeDrawingCalls)
{
    // Colours are padded with F on the left to eight digits, so F00 becomes FFFFFF00, and digits
    // past the eighth are dropped. Line and curve calls begin with the current point, 0,0 when no
    // M came first. Relative points count from the point before them, control points included:
    // from 1,1 the curve c 1,0 1,1 0,1 passes 2,1 and 3,2 to 3,3, and m 5 5 then starts at 8,8.
    const struct {
        const char* line;
        const char* calls;
    } cases[] = {
        {"Stroke:#FF0000FF", "Pen on; Pen FF0000FF; Width 1"},
        {"Stroke:#FF0000FF,3", "Pen on; Pen FF0000FF; Width 3"},
        {"Stroke:#FF404040,2.5", "Pen on; Pen FF404040; Width 2.5"},
        {"Stroke:null", "Pen off"},
        {"Stroke:", ""},
        {"Stroke:red", ""},
        {"Fill:null", "Brush off"},
        {"Fill:#", "Brush on; Brush FFFFFFFF"},
        {"Fill:#FFC8C8C8", "Brush on; Brush FFC8C8C8"},
        {"Fill:#F00", "Brush on; Brush FFFFFF00"},
        {"Fill:#112233", "Brush on; Brush FF112233"},
        {"Fill:#G1", "Brush on; Brush FFFFFFFF"},
        {"Fill:#123456789", "Brush on; Brush 12345678"},
        {"Path:M 0,0 L 10,0 10,10 Z", "Start 0,0; Lines 0,0 10,0 10,10; Close; Render; Reset"},
        {"Path:M 10,10 l 5,0 0,5", "Start 10,10; Lines 10,10 15,10 15,15; Render; Reset"},
        {"Path:M 0,0 20,20", "Start 0,0; Render; Reset"},
        {"Path:F1 M0 0 L1 1", "NonZero; Start 0,0; Lines 0,0 1,1; Render; Reset"},
        {"Path:F0 L1 1", "EvenOdd; Lines 0,0 1,1; Render; Reset"},
        {"Path:M 1,1 C 2,2 3,3 4,4 5,5", "Start 1,1; Beziers 1,1 2,2 3,3 4,4 5,5; Render; Reset"},
        {"Path:M 1,1 c 1,0 1,1 0,1 m 5 5", "Start 1,1; Beziers 1,1 2,1 3,2 3,3; Start 8,8; Render; Reset"},
        {"Path:M 10-5 7", "Start 10,7; Render; Reset"},
        {"Path:M .5 1e1", "Start 5,10; Render; Reset"},
        {"Path:L 1", "Render; Reset"},
        {"Rect:1,2,3", ""},
        {"Rect:-50,-60,100,120", "Rect -50,-60,100,120; Render; Reset"},
        {"Ellipse:0,0,10,20", "Ellipse 0,0,10,20; Render; Reset"},
        {"Brush:#FF000000", ""},
        {"Stroke#FF", ""},
        {"stroke:#FF000000", ""},
        {"", ""},
    };
    // Each row gets a new parser and target, so no pen, brush or current point carries over from
    // the row before.
    for (const auto& c : cases)
        EXPECT_EQ(Parsed({c.line}), c.calls) << c.line;
    // Forty digits keep their first 32 characters; no crash on odd numbers.
    EXPECT_EQ(Parsed({"Path:M 1234567890123456789012345678901234567890 1"}), "Start 1.23457e+31,1; Render; Reset");
}

TEST(HoopGraphics, EnteredSizeHoopsStretchEveryCoordinate)
{
    EXPECT_EQ(Parsed({"Path:M 60,60"}, 100, 140, 100, 100), "Start 80,60; Render; Reset");
    // The four numbers are edges, each stretched by itself: -60 moves to -80, 10 halves to 5, 30
    // scales to 42 and -60 moves to -35.
    EXPECT_EQ(Parsed({"Rect:-60,10,30,-60"}, 100, 140, 100, 50), "Rect -80,5,42,-35; Render; Reset");
    EXPECT_EQ(Parsed({"Path:M 60,60 L 0,0"}, 0, 140, 100, 100), "Start 60,60; Lines 60,60 0,0; Render; Reset");
}
