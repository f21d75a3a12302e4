/*
 * Checks the text and the drawing of a measurement arrow. The text is compared with the
 * localization library's own function for several formatter values, while the strings table is
 * filled for the duration of the loop. The arrow is drawn into a small pixel buffer with recording
 * switched on, and the recorded operations are then checked by order, bounds, width and opacity.
 */
#include "EmbroideryEditing/Window/MeasurementArrow.h"

#include "Fundamentals/MeasurementText.h"
#include "Fundamentals/TextEncodings.h"
#include "Localization/ProgramStrings.h"

#include <gtest/gtest.h>

namespace QorSoftware::EmbroideryEditing {
namespace {

using namespace QorPlatform::Graphics;

TEST(QorMeasurementGetValueString, PicksUnitAndPrecisionFromTheFormatterBits)
{
    // In these rows bit 0 of type goes with precise and bit 1 with non-metric: 3 is precise and
    // not metric, 0 is metric and not precise.
    struct Case {
        float mm;
        int32_t type;
        bool both;
        bool metric;
        bool precise;
    };
    // With the English texts the program carries, the same texts as the engine's own.
    Localization::SetProgramStringsTable(kMeasurementStringsTable, MeasurementStringsEnglish());
    for (const Case& c : {Case{25.4f, 3, false, false, true}, Case{25.4f, 1, true, true, true},
                          Case{12.0f, 0, false, true, false}, Case{12.0f, 2, true, false, false}}) {
        EXPECT_EQ(Utf8ToUtf16(QorMeasurementGetValueString(c.mm, MmFormatterType(c.type), c.both)),
                  Localization::MeasurementGetValueString(c.mm, c.metric, c.precise, c.both))
            << c.type;
    }
    // Empties the table again, so the English texts do not carry over into other tests.
    Localization::SetProgramStringsTable(kMeasurementStringsTable, {});
    EXPECT_EQ(QorMakeHiFormatter(true), 1);
    EXPECT_EQ(QorMakeHiFormatter(false), 3);
}

TEST(QORMeasurementArrow, DrawsShaftTwiceThenBothHeadsAndATooltipBesideTheEnd)
{
    std::vector<uint32_t> px(300 * 200, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 300, 200, 1.0);
    // Moves the origin to pixel (50, 100), which is why 50 is added to the expected x values.
    ctx->ConcatTransform(AffineMatrix::Translation(50, 100));
    ctx->SetRecording(true);
    QORMeasurementArrow().DrawArrow(*ctx, {0, 0}, {100, 0}, 1.0f, L"10 mm");
    const auto& ops = ctx->Recording();
    ASSERT_GE(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, DrawOperation::Kind::StrokePath);
    EXPECT_DOUBLE_EQ(ops[0].lineWidth, 3);
    EXPECT_DOUBLE_EQ(ops[0].colour.alpha, 0.7);
    // The shaft stops 10 units short of both tips.
    EXPECT_NEAR(ops[0].deviceBounds.x, 50 + 10 - 1.5, 1e-9);
    // The shaft runs from 10 to 90, which is 80 long, and the stroke of width 3 adds 1.5 at each
    // end: 83 in all, starting at 58.5.
    EXPECT_NEAR(ops[0].deviceBounds.width, 80 + 3, 1e-9);
    EXPECT_DOUBLE_EQ(ops[1].lineWidth, 1);
    EXPECT_DOUBLE_EQ(ops[1].colour.alpha, 0.8);
    EXPECT_EQ(ops[2].kind, DrawOperation::Kind::FillPath);
    EXPECT_NEAR(ops[2].deviceBounds.x, 50, 1e-9); // the heads reach both points
    EXPECT_NEAR(ops[2].deviceBounds.width, 100, 1e-9);
    EXPECT_EQ(ops[3].kind, DrawOperation::Kind::StrokePath);
    EXPECT_EQ(ops[4].kind, DrawOperation::Kind::FillPath); // the tooltip box at (120, -30)
    EXPECT_NEAR(ops[4].deviceBounds.x, 50 + 120, 1e-9);
    EXPECT_EQ(ops[5].kind, DrawOperation::Kind::Text);
}

// Equal points give the arrow no direction and a length of zero. Without a text, four operations
// are expected, as many as come before the tooltip in the test above.
TEST(QORMeasurementArrow, EqualPointsAndAZeroScaleDrawWithoutFault)
{
    std::vector<uint32_t> px(50 * 50, 0);
    auto ctx = GraphicsContext::WithPixels(px.data(), 50, 50, 1.0);
    ctx->SetRecording(true);
    QORMeasurementArrow().DrawArrow(*ctx, {20, 20}, {20, 20}, 0.0f);
    EXPECT_EQ(ctx->Recording().size(), 4u);
}

} // namespace
} // namespace QorSoftware::EmbroideryEditing
