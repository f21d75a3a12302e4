/*
 * Checks what a tracker paints by drawing it into a small recording context and comparing the
 * recorded operations, or the resulting pixels, with expected ones. The drawing tests set up a
 * tracker around a 30-unit square and pass it through RecordedDrawing, which makes the context
 * current only while DrawTracker runs. Parts are painted from the end of the parts list to its
 * front, so the first part ends up on top.
 */
#include "VodApp/Utility/TrackerPartManager.h"

#include "TrackerTestSupport.h"

#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QorSoftware::VodApp::Trackers::Testing {

using QorPlatform::Graphics::Color;
using QorPlatform::Graphics::CurrentContextScope;
using QorPlatform::Graphics::DrawOperation;
using QorPlatform::Graphics::GraphicsContext;

namespace {

constexpr int kSide = 64;

// The top-left corner, the origin with its cross and the outline only.
const std::vector<T> kAllButCornerOriginAndMove{T::TopRight,       T::BottomLeft,   T::BottomRight,
                                                T::Rotate,         T::SkewHorizontal, T::SkewVertical,
                                                T::FlipVertical,   T::FlipHorizontal};

struct Op {
    DrawOperation::Kind kind;
    Color colour;
    double width; // strokes only
};

std::vector<DrawOperation> RecordedDrawing(const TrackerPartManager& m, float scale, ETrackerHandleStyle style,
                                           bool dimMove, bool squareHandles, std::vector<uint32_t>* pixels = nullptr)
{
    // Declared before the context, which draws into this memory, so that it is destroyed after it.
    std::vector<uint32_t> local(kSide * kSide, 0);
    std::vector<uint32_t>& buffer = pixels ? *pixels : local;
    // Clears what an earlier drawing left and sizes an empty vector from the caller. It has to
    // come before data(), whose pointer a later resize could invalidate.
    buffer.assign(kSide * kSide, 0);
    const auto ctx = GraphicsContext::WithPixels(buffer.data(), kSide, kSide, 1);
    ctx->SetRecording(true);
    {
        // DrawTracker takes no context and paints into the current one, so the scope has to
        // surround the call.
        CurrentContextScope scope(ctx);
        m.DrawTracker(scale, style, dimMove, squareHandles);
    }
    ctx->Flush();
    return ctx->Recording();
}

} // namespace

TEST(TrackerDrawing, DrawsLastPartFirstWithFillHaloAndLine)
{
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    const Color blue{107 / 255.0, 143 / 255.0, 237 / 255.0, 1}, orange{1, 144 / 255.0, 0, 1};
    using K = DrawOperation::Kind;
    // Expected widths are 1.8 / scale for the white halo and 1 / scale for the black line, so
    // scale 2 gives 0.9 and 0.5. The style picks the fill: blue, orange or white. Dimming lowers
    // the alpha of the two Move strokes alone, to 0.4. The outline takes 2 operations, the origin
    // 3 plus 2 for its cross, the corner 3: 10 in each case.
    struct {
        std::string name;
        float scale;
        ETrackerHandleStyle style;
        bool dimMove;
        std::vector<Op> ops;
    } cases[] = {
        {"resize handles, dimmed outline, scale 2",
         2,
         ETrackerHandleStyle::ResizeHandles,
         true,
         {
             {K::StrokePath, white.WithAlpha(0.4), 0.9}, {K::StrokePath, black.WithAlpha(0.4), 0.5}, // Move
             {K::FillPath, blue, 0}, {K::StrokePath, white, 0.9}, {K::StrokePath, black, 0.5},      // origin
             {K::StrokePath, white, 0.9}, {K::StrokePath, black, 0.5},                               // its cross
             {K::FillPath, blue, 0}, {K::StrokePath, white, 0.9}, {K::StrokePath, black, 0.5},      // corner
         }},
        {"group handles, scale 1",
         1,
         ETrackerHandleStyle::GroupHandles,
         false,
         {
             {K::StrokePath, white, 1.8}, {K::StrokePath, black, 1},
             {K::FillPath, orange, 0}, {K::StrokePath, white, 1.8}, {K::StrokePath, black, 1},
             {K::StrokePath, white, 1.8}, {K::StrokePath, black, 1},
             {K::FillPath, orange, 0}, {K::StrokePath, white, 1.8}, {K::StrokePath, black, 1},
         }},
        {"plain handles, scale 4",
         4,
         ETrackerHandleStyle::PlainHandles,
         false,
         {
             {K::StrokePath, white, 0.45}, {K::StrokePath, black, 0.25},
             {K::FillPath, white, 0}, {K::StrokePath, white, 0.45}, {K::StrokePath, black, 0.25},
             {K::StrokePath, white, 0.45}, {K::StrokePath, black, 0.25},
             {K::FillPath, white, 0}, {K::StrokePath, white, 0.45}, {K::StrokePath, black, 0.25},
         }},
    };
    for (const auto& c : cases) {
        const TrackerPartManager m = TrackerAround({20, 20, 30, 30}, c.scale, kAllButCornerOriginAndMove);
        // The expected operations follow this list backwards, so its order is settled before they
        // are compared.
        ASSERT_EQ(TypesOf(m.parts), (std::vector<T>{T::TopLeft, T::RotateOrigin, T::Move}));
        const std::vector<DrawOperation> ops = RecordedDrawing(m, c.scale, c.style, c.dimMove, true);
        ASSERT_EQ(ops.size(), c.ops.size()) << c.name;
        for (size_t i = 0; i < ops.size(); ++i) {
            const std::string where = c.name + " op " + std::to_string(i);
            EXPECT_EQ(ops[i].kind, c.ops[i].kind) << where;
            EXPECT_NEAR(ops[i].colour.red, c.ops[i].colour.red, 1e-12) << where;
            EXPECT_NEAR(ops[i].colour.green, c.ops[i].colour.green, 1e-12) << where;
            EXPECT_NEAR(ops[i].colour.blue, c.ops[i].colour.blue, 1e-12) << where;
            EXPECT_NEAR(ops[i].colour.alpha, c.ops[i].colour.alpha, 1e-12) << where;
            EXPECT_NEAR(ops[i].lineWidth, c.ops[i].width, 1e-12) << where;
        }
    }
}

TEST(TrackerDrawing, RoundStyleDrawsOnlyTheCornersRound)
{
    const TrackerPartManager m = TrackerAround({20, 20, 30, 30}, 1, kAllButCornerOriginAndMove);
    // The corner's square reaches (15.5, 15.5), 6.4 units from its centre: inside the
    // square's fill, on the circle's outline.
    auto pixelAt = [](const std::vector<uint32_t>& px, int x, int y) { return px[size_t((kSide - 1 - y) * kSide + x)]; };
    // The resize fill 107, 143, 237 as bytes 6B, 8F, ED after an opaque alpha of FF. pixelAt turns
    // the rows over because y = 0 is the buffer's last row: y = 15 reads row 48.
    const uint32_t blue = 0xFF6B8FED;
    std::vector<uint32_t> square, round;
    RecordedDrawing(m, 1, ETrackerHandleStyle::ResizeHandles, false, true, &square);
    RecordedDrawing(m, 1, ETrackerHandleStyle::ResizeHandles, false, false, &round);
    EXPECT_EQ(pixelAt(square, 15, 15), blue);
    EXPECT_NE(pixelAt(round, 15, 15), blue);
    // This pixel's centre lies 2.1 units from the corner's, well within the radius of 6, so both
    // forms fill it.
    EXPECT_EQ(pixelAt(square, 18, 18), blue);
    EXPECT_EQ(pixelAt(round, 18, 18), blue);
    // The origin has no round form: its circle is drawn either way.
    EXPECT_EQ(pixelAt(square, 37, 37), blue);
    EXPECT_EQ(pixelAt(round, 37, 37), blue);
}

TEST(TrackerDrawing, NothingWithoutAContextOrAUsableScale)
{
    const TrackerPartManager m = TrackerAround({20, 20, 30, 30}, 1);
    // Passes by returning at all: with no context there is no recording to compare.
    m.DrawTracker(1, ETrackerHandleStyle::PlainHandles, false, true); // no current context
    for (float scale : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_TRUE(RecordedDrawing(m, scale, ETrackerHandleStyle::PlainHandles, false, true).empty()) << scale;
}

TEST(TrackerDrawing, HandleColoursAreMadeOnce)
{
    // Equal addresses show that repeated calls hand out the same object instead of building a new
    // colour.
    EXPECT_EQ(&resizeBlue(), &resizeBlue());
    EXPECT_EQ(&groupOrange(), &groupOrange());
    EXPECT_DOUBLE_EQ(resizeBlue().green, 143 / 255.0);
    EXPECT_DOUBLE_EQ(groupOrange().red, 1);
    EXPECT_DOUBLE_EQ(groupOrange().alpha, 1);
}

} // namespace QorSoftware::VodApp::Trackers::Testing
