/*
 * Checks the drawing of a measurement arrow, and that lengths are worded as the localization code
 * words them. The arrow tests draw into a small recording context moved to a known origin, then
 * read the recorded operations by index, so the order of drawing is part of what they hold. A
 * plain arrow gives five operations, and a text adds the tooltip box and the text itself. The
 * scale divides the sizes, which the second drawing test shows with the same arrow at scale 2.
 */
#include "GeometryDrawing/MeasurementArrow.h"

#include "Fundamentals/MeasurementText.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"

#include <gtest/gtest.h>

namespace QorSoftware::EmbroideryEditing {
namespace {

using namespace QorPlatform::Graphics;

TEST(QorMeasurementGetValueString, PicksUnitAndPrecisionFromTheFormatterBits)
{
    struct Case {
        float mm;
        int32_t type;
        bool both;
        bool metric;
        bool precise;
    };
    // With the English texts the program carries, the same texts as the engine's own.
    Localization::SetProgramStringsTable(kMeasurementStringsTable, MeasurementStringsEnglish());
    // The last two flags must agree with the type's bits: 3 is precise (1) plus inches (2), so
    // metric is false and precise is true, while 0 is metric and not precise.
    for (const Case& c : {Case{25.4f, 3, false, false, true}, Case{25.4f, 1, true, true, true},
                          Case{12.0f, 0, false, true, false}, Case{12.0f, 2, true, false, false}}) {
        EXPECT_EQ(Utf8ToUtf16(QorMeasurementGetValueString(c.mm, MmFormatterType(c.type), c.both)),
                  Localization::MeasurementGetValueString(c.mm, c.metric, c.precise, c.both))
            << c.type;
    }
    // Empties the table again, since it is shared by the whole program and would reach later
    // tests.
    Localization::SetProgramStringsTable(kMeasurementStringsTable, {});
    EXPECT_EQ(QorMakeHiFormatter(true), 1);
    EXPECT_EQ(QorMakeHiFormatter(false), 3);
}

TEST(QORMeasurementArrow, DrawsShaftTwiceThenEachHeadAndATooltipBesideTheEnd)
{
    std::vector<uint32_t> px(300 * 200, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 300, 200, 1.0);
    ctx->ConcatTransform(AffineMatrix::Translation(50, 100));
    ctx->SetRecording(true);
    QORMeasurementArrow().DrawArrow(*ctx, {0, 0}, {100, 0}, 1.0f, L"10 mm");
    const auto& ops = ctx->Recording();
    // In order: shaft stroke, thinner shaft stroke, two head fills, an outline stroke, the box
    // fill and the text.
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[0].kind, DrawOperation::Kind::StrokePath);
    EXPECT_DOUBLE_EQ(ops[0].lineWidth, 3);
    EXPECT_DOUBLE_EQ(ops[0].colour.red, 192.0 / 255.0);
    EXPECT_DOUBLE_EQ(ops[0].colour.alpha, 0.7);
    // The shaft stops 10 units short of both tips.
    EXPECT_NEAR(ops[0].deviceBounds.x, 50 + 10 - 1.5, 1e-9);
    // The shaft runs from 10 to 90, which is 80, plus half the line width of 3 at each end.
    EXPECT_NEAR(ops[0].deviceBounds.width, 80 + 3, 1e-9);
    EXPECT_EQ(ops[1].kind, DrawOperation::Kind::StrokePath);
    EXPECT_DOUBLE_EQ(ops[1].lineWidth, 1);
    EXPECT_DOUBLE_EQ(ops[1].colour.red, 25.0 / 255.0);
    EXPECT_DOUBLE_EQ(ops[1].colour.alpha, 0.8);
    // The path only grows: first the head at the end point (x 0 ... 10 after the
    // rotation by pi), filled with the shafts, then the head at the start point.
    EXPECT_EQ(ops[2].kind, DrawOperation::Kind::FillPath);
    EXPECT_NEAR(ops[2].deviceBounds.x, 50 + 10, 1e-9);
    // The shaft's start at 10 up to the tip at 100.
    EXPECT_NEAR(ops[2].deviceBounds.width, 90, 1e-9);
    EXPECT_NEAR(ops[2].deviceBounds.height, 14, 1e-9);
    EXPECT_EQ(ops[3].kind, DrawOperation::Kind::FillPath);
    EXPECT_NEAR(ops[3].deviceBounds.x, 50, 1e-9); // the heads reach both points
    EXPECT_NEAR(ops[3].deviceBounds.width, 100, 1e-9);
    EXPECT_EQ(ops[4].kind, DrawOperation::Kind::StrokePath);
    EXPECT_DOUBLE_EQ(ops[4].colour.alpha, 0.7);
    EXPECT_DOUBLE_EQ(ops[4].lineWidth, 1);
    // The tooltip box at (120, -30), pale yellow, its text inset by 3.
    EXPECT_EQ(ops[5].kind, DrawOperation::Kind::FillPath);
    EXPECT_NEAR(ops[5].deviceBounds.x, 50 + 120, 1e-9);
    // Device rows count down while the drawing's y runs up: y = -30 lies 70 above the bottom of
    // 200 rows, so the box's lower edge is row 130 and the box rises from there.
    EXPECT_NEAR(ops[5].deviceBounds.y + ops[5].deviceBounds.height, 200 - (100 - 30), 1e-9);
    EXPECT_DOUBLE_EQ(ops[5].colour.red, 0.96);
    EXPECT_DOUBLE_EQ(ops[5].colour.blue, 0.8);
    EXPECT_EQ(ops[6].kind, DrawOperation::Kind::Text);
    EXPECT_NEAR(ops[6].deviceBounds.x, 50 + 123, 1e-9);
    // The inset of 3 applies on both sides, hence 6.
    EXPECT_NEAR(ops[6].deviceBounds.width, ops[5].deviceBounds.width - 6, 1e-9);
}

TEST(QORMeasurementArrow, ScaleTwoHalvesWidthsHeadsAndTheBoxOffset)
{
    std::vector<uint32_t> px(300 * 200, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 300, 200, 1.0);
    ctx->ConcatTransform(AffineMatrix::Translation(50, 100));
    ctx->SetRecording(true);
    QORMeasurementArrow().DrawArrow(*ctx, {0, 0}, {100, 0}, 2.0f, L"10 mm");
    const auto& ops = ctx->Recording();
    ASSERT_EQ(ops.size(), 7u);
    // Each size is half of that at scale 1: 3 becomes 1.5, the gap of 10 becomes 5 and the head
    // height of 14 becomes 7.
    EXPECT_DOUBLE_EQ(ops[0].lineWidth, 1.5);
    EXPECT_NEAR(ops[0].deviceBounds.x, 50 + 5 - 0.75, 1e-9);
    EXPECT_DOUBLE_EQ(ops[1].lineWidth, 0.5);
    EXPECT_NEAR(ops[2].deviceBounds.height, 7, 1e-9);
    // The box offset from the end point shrinks from (20, -30) to (10, -15), and the text inset
    // from 3 to 1.5.
    EXPECT_NEAR(ops[5].deviceBounds.x, 50 + 110, 1e-9);
    EXPECT_NEAR(ops[5].deviceBounds.y + ops[5].deviceBounds.height, 200 - (100 - 15), 1e-9);
    EXPECT_NEAR(ops[6].deviceBounds.x, 50 + 111.5, 1e-9);
}

TEST(QORMeasurementArrow, QuadrantsShadowAndTipColourAreTheLooksOwn)
{
    struct Case {
        PointD second;
        int quadrant;
    };
    // Points on an axis are where the choice shows: x = 0 goes with the negative side, y = 0 with
    // the positive side. So (5, 0) gives 0 like (5, 5), and (0, 0) gives 1 like (-5, 5).
    const Case cases[] = {{{5, 5}, 0}, {{5, 0}, 0}, {{5, -5}, 3}, {{0, -5}, 2}, {{-5, -5}, 2},
                          {{-5, 5}, 1}, {{0, 0}, 1}, {{0, 5}, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(QORMeasurementArrow::OppositeQuadrant({0, 0}, c.second), c.quadrant) << c.second.x << "," << c.second.y;
    const auto shadow = QORMeasurementArrow::TipShadowForDrawScale(3);
    EXPECT_EQ(shadow.blurRadius, 4);
    EXPECT_EQ(shadow.offsetX, 2);
    EXPECT_EQ(shadow.offsetY, -2);
    EXPECT_DOUBLE_EQ(shadow.colour.red, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(QORMeasurementArrow::ToolTipColor().red, 0.96);
}

TEST(QORMeasurementArrow, EqualPointsAndAZeroScaleDrawWithoutFault)
{
    std::vector<uint32_t> px(50 * 50, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 50, 50, 1.0);
    ctx->SetRecording(true);
    QORMeasurementArrow().DrawArrow(*ctx, {20, 20}, {20, 20}, 0.0f);
    // No text was passed, so the box and the text are missing from the seven operations. The sizes
    // below are those of scale 1, which a scale of zero falls back to.
    ASSERT_EQ(ctx->Recording().size(), 5u);
    // The shaft runs backwards from 10 to -10 and both heads meet at the point.
    EXPECT_NEAR(ctx->Recording()[0].deviceBounds.x, 10 - 1.5, 1e-9);
    EXPECT_NEAR(ctx->Recording()[3].deviceBounds.x, 10, 1e-9);
    // One head reaches 10 units to each side of x = 20, so together they span 10 to 30.
    EXPECT_NEAR(ctx->Recording()[3].deviceBounds.width, 20, 1e-9);
}

} // namespace
} // namespace QorSoftware::EmbroideryEditing
