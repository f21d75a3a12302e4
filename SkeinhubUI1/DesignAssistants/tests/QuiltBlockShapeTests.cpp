/*
 * Checks the rules a quilt block shape keeps for its type, sub-type, lengths, angle, outline and
 * preview. A test makes a shape, which loads the remembered settings, changes it through its
 * setters and reads back what the shape made of the values. Order counts: a new type resets the
 * lengths and the angle, so the type is set first. Lengths are in millimetres, while outline
 * points, widths and engine values count 0.1 mm. Settings travel from one shape to the next
 * through the program's defaults, which some tests fill by hand with unusable values.
 */
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QuiltBlockShape.h"
#include "SkeinhubUI1/DesignAssistants/tests/QuiltBlockTestSupport.h"

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Value;

class QuiltBlockShapeTest : public QuiltBlockTest::Fixture {};

TEST_F(QuiltBlockShapeTest, FreshUserGetsTheSquareAtItsDefaults)
{
    auto shape = Make<QuiltBlockShape>();
    EXPECT_EQ(shape->type(), 1u);
    EXPECT_EQ(shape->angle(), 0);
    EXPECT_EQ(shape->lengthA(), 200.0);
    EXPECT_FALSE(shape->isLengthBAvailable());
    EXPECT_EQ(shape->minLengthA(), 10.0);
    EXPECT_EQ(shape->maxLengthA(), 1000.0);
    ASSERT_FALSE(shape->shapePoints().empty());
    // The 200 mm side comes out as 2000 because the outline is measured in 0.1 mm.
    EXPECT_EQ(shape->width(), 2000.0);
    EXPECT_EQ(shape->height(), 2000.0);
    ASSERT_TRUE(shape->previewImage());
    // the outline's box with the 10 mm margin on every side, a point per 0.1 mm
    EXPECT_EQ(shape->previewImage()->Size().width, 2200.0);
}

TEST_F(QuiltBlockShapeTest, SameTypeKeepsLengthsAndAngleNewTypeResetsThem)
{
    auto shape = Make<QuiltBlockShape>();
    shape->setLengthA(123);
    shape->setAngle(30);
    // Choosing the type the shape already has must not count as a change, or pressing the selected
    // shape again would throw away the user's size and angle.
    shape->setType(1);
    EXPECT_EQ(shape->lengthA(), 123.0);
    EXPECT_EQ(shape->angle(), 30);

    shape->setType(2);
    EXPECT_EQ(shape->angle(), 0);
    int a = 0, b = 0;
    // The expected lengths are asked of the engine's own shape instead of being written here. They
    // come in 0.1 mm, and the integer division drops any part of a millimetre, as the shape does.
    QuiltBlockShape::MakeEngineShape(2)->GetDefaults(a, b);
    EXPECT_EQ(shape->lengthA(), double(a / 10));
    EXPECT_EQ(shape->lengthB(), double(b / 10));
    EXPECT_TRUE(shape->isLengthBAvailable());
    ASSERT_EQ(shape->availableSubTypes().size(), 1u);
    EXPECT_EQ(shape->titleForSubType(shape->availableSubTypes()[0]), "Sides");
}

TEST_F(QuiltBlockShapeTest, LengthsFromTheEngineAreWholeMillimetres)
{
    // The remainder is cut off, not rounded: 2505 gives 250 and 99 gives 9, not 10.
    EXPECT_EQ(QBWholeMillimetres(2505), 250);
    EXPECT_EQ(QBWholeMillimetres(2000), 200);
    EXPECT_EQ(QBWholeMillimetres(99), 9);
}

TEST_F(QuiltBlockShapeTest, AnglesAreKeptWithinOneTurn)
{
    auto shape = Make<QuiltBlockShape>();
    // Negative angles count back from a full turn, so -30 becomes 330. Whole turns in either
    // direction end at 0, never at 360.
    const struct { int64_t in, out; } cases[] = {{370, 10}, {-30, 330}, {720, 0}, {359, 359}, {-360, 0}};
    for (const auto& c : cases) {
        shape->setAngle(c.in);
        EXPECT_EQ(shape->angle(), c.out) << c.in;
    }
}

TEST_F(QuiltBlockShapeTest, NarrowingBsRangeMovesBToTheNearerLimit)
{
    // the diamond's side limits its width (sub-type 0: side and width, B below 2 A)
    auto shape = Make<QuiltBlockShape>();
    shape->setType(3);
    shape->setSubType(0);
    shape->setLengthA(300);
    // With A at 300 the limit for B is 2 x 300 - 1 = 599. Lowering A to 200 brings it to 2 x 200 -
    // 1 = 399, and B, now above its limit, has to follow without being set again.
    shape->setLengthB(shape->maxLengthB());
    EXPECT_EQ(shape->lengthB(), 599.0);
    shape->setLengthA(200);
    EXPECT_EQ(shape->maxLengthB(), 399.0);
    EXPECT_EQ(shape->lengthB(), 399.0);
}

TEST_F(QuiltBlockShapeTest, SubTypeTitlesFollowTheShape)
{
    auto shape = Make<QuiltBlockShape>();
    // The same sub-type number has a different title under another type, so the type is set before
    // the title is asked for. Numbers the type does not offer, such as 2 for the square, give an
    // empty title.
    const struct { unsigned type; int sub; const char* title; } cases[] = {
        {1, 0, "Side"}, {1, 1, "Diagonal"}, {1, 2, ""},
        {6, 0, "Point to Point"}, {6, 2, "Side to Side"},
        {9, 5, "Diagonal and Size of Cut-out"}, {9, 6, ""},
    };
    for (const auto& c : cases) {
        shape->setType(c.type);
        EXPECT_EQ(shape->titleForSubType(c.sub), c.title) << c.type << "/" << c.sub;
    }
}

TEST_F(QuiltBlockShapeTest, OneLengthShapesHaveNoB)
{
    auto shape = Make<QuiltBlockShape>();
    const struct { unsigned type; bool hasB; } cases[] = {{1, false}, {2, true}, {3, true}, {6, false}, {7, false}, {9, true}};
    // One shape goes through all the types, so a length B left over from type 3 would show up at
    // type 6.
    for (const auto& c : cases) {
        shape->setType(c.type);
        EXPECT_EQ(shape->isLengthBAvailable(), c.hasB) << c.type;
    }
}

TEST_F(QuiltBlockShapeTest, SettingsAreRememberedForTheNextRun)
{
    {
        // The inner scope destroys this shape before the next is made, so the second can get these
        // values only from the stored settings.
        auto shape = Make<QuiltBlockShape>();
        shape->setType(6);
        shape->setSubType(1);
        shape->setLengthA(88);
        shape->setAngle(15);
    }
    auto again = Make<QuiltBlockShape>();
    EXPECT_EQ(again->type(), 6u);
    EXPECT_EQ(again->subType(), 1);
    EXPECT_EQ(again->lengthA(), 88.0);
    EXPECT_EQ(again->angle(), 15);
}

TEST_F(QuiltBlockShapeTest, DamagedDefaultsFallBackToPossibleBlocks)
{
    const struct {
        Value type, sub, angle, a;
        unsigned wantType;
        int64_t wantAngle;
        double wantA;
    } cases[] = {
        {Value(int64_t(12)), Value(int64_t(0)), Value("ten"), Value(1e12), 1, 0, 1000},
        {Value(int64_t(-1)), Value(int64_t(7)), Value(std::nan("")), Value(-5.0), 1, 0, 10},
        {Value("hex"), Value(int64_t(99)), Value(1e30), Value(std::numeric_limits<double>::infinity()), 1, 0, 200},
        {Value(int64_t(6)), Value(int64_t(42)), Value(int64_t(370)), Value(50.0), 6, 10, 50},
    };
    for (const auto& c : cases) {
        // Length B is removed as well, though no row sets it, so that nothing stored by the
        // previous round's shape carries over.
        for (const char* key : {QuiltBlockShape::kShapeKey, QuiltBlockShape::kSubTypeKey, QuiltBlockShape::kAngleKey,
                                QuiltBlockShape::kLengthAKey, QuiltBlockShape::kLengthBKey})
            Defaults().RemoveValue(key);
        Defaults().SetObject(QuiltBlockShape::kShapeKey, c.type);
        Defaults().SetObject(QuiltBlockShape::kSubTypeKey, c.sub);
        Defaults().SetObject(QuiltBlockShape::kAngleKey, c.angle);
        Defaults().SetObject(QuiltBlockShape::kLengthAKey, c.a);
        auto shape = std::make_shared<QuiltBlockShape>();
        EXPECT_EQ(shape->type(), c.wantType);
        const auto offered = shape->availableSubTypes();
        // Which sub-type replaces an unknown one is left open; it has to be one the type offers.
        EXPECT_NE(std::find(offered.begin(), offered.end(), shape->subType()), offered.end());
        EXPECT_GE(shape->angle(), 0);
        EXPECT_LT(shape->angle(), 360);
        // A wanted angle of 0 means that just the range from 0 to 359 is checked, as for the
        // stored 1e30.
        if (c.wantAngle != 0) {
            EXPECT_EQ(shape->angle(), c.wantAngle);
        }
        EXPECT_EQ(shape->lengthA(), c.wantA);
        EXPECT_FALSE(shape->shapePoints().empty());
        shape.reset();
    }
}

TEST_F(QuiltBlockShapeTest, NilAngleBecomesZeroOtherNilsAreIgnored)
{
    auto shape = Make<QuiltBlockShape>();
    shape->setAngle(40);
    shape->setLengthA(150);
    shape->SetValueForKey(Value(), "lengthA");
    shape->SetValueForKey(Value(), "angle");
    EXPECT_EQ(shape->lengthA(), 150.0);
    // Time moves on before the angle is read, so that a zero set through the run loop has arrived.
    // The ignored length is read straight away.
    harness.Advance(0.01);
    EXPECT_EQ(shape->angle(), 0);
}

TEST_F(QuiltBlockShapeTest, DelayedPreviewWaitsHalfASecondAndLockSuppressesIt)
{
    auto shape = Make<QuiltBlockShape>();
    auto before = shape->previewImage();
    shape->updatePreviewWithDelay(true);
    // 0.4 s is short of the half second, and 0.2 s more makes 0.6 s. The image objects are
    // compared, not their pixels, so a redraw shows even though the shape has not changed.
    harness.Advance(0.4);
    EXPECT_EQ(shape->previewImage(), before);
    harness.Advance(0.2);
    EXPECT_NE(shape->previewImage(), before);

    before = shape->previewImage();
    shape->lockUpdatePreview();
    shape->setAngle(45);
    EXPECT_EQ(shape->previewImage(), before);
    shape->unlockUpdatePreview();
    EXPECT_TRUE(shape->canUpdatePreview());
    // the preview is not made up when the lock ends
    EXPECT_EQ(shape->previewImage(), before);
}

TEST_F(QuiltBlockShapeTest, RotationWidensTheOutlineBox)
{
    auto shape = Make<QuiltBlockShape>();
    shape->setAngle(45);
    // A square turned by 45 degrees is as wide as its diagonal, 2000 x 1.4142 = 2828 in 0.1 mm;
    // the tolerance of 3 covers points rounded to whole units.
    EXPECT_NEAR(shape->width(), 2000 * std::sqrt(2.0), 3);
    const auto points = shape->shapePoints();
    int minX = INT32_MAX, minY = INT32_MAX;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
    }
    // After turning, the outline is moved so that its smallest x and y are 100, which keeps the 10
    // mm margin at any angle tested here.
    EXPECT_EQ(minX, 100);
    EXPECT_EQ(minY, 100);
}

} // namespace
