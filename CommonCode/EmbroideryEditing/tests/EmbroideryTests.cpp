/*
 * Exercises CEmbroidery, which holds its stitches in coordinates centred on zero and keeps
 * position, rotation, scale, flips, size mode and colour substitutions beside them as separate
 * state. A typical test gives the element a small source design, changes that state, and reads the
 * result back as a transform, a rectangle, a finished design or a recreation record. The record is
 * the form in which the state leaves the element and can be loaded into another one. Drawing tests
 * pass a recording context and compare the names, order and transforms of the calls it received.
 * Finishing an element resets its transform, so values to compare are taken before that step.
 */
#include "EmbroideryEditing/DesignElements/ElementDrawing.h"
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;
using Qh4::RecreationParams::CEmbTransformationParam;

namespace {

constexpr float kPi = 3.14159265358979f;

using QorTest::TestDesign;
using QorTest::TestThread;

// The expected numbers below rest on what this element holds: four stitches spanning 200 by 100
// around the position, in one colour block whose thread has serial number 10. At (500, 300) the
// design therefore covers x 400 to 600 and y 250 to 350.
std::shared_ptr<CEmbroidery> Centred(PointF position = {0, 0}) { return QorTest::TestEmbroidery(position); }

// A point maps to (m0*x + m2*y + m4, m1*x + m3*y + m5), so m4 and m5 are the translation. With {0,
// 1, -1, 0, 0, 0}, a quarter turn, (500, 300) goes to (-300, 500). The non-fatal EXPECT form lets
// one failure report all six differences.
void ExpectNear(const AffineTransform& t, const AffineTransform& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(t.m0, expected.m0, tolerance) << what;
    EXPECT_NEAR(t.m1, expected.m1, tolerance) << what;
    EXPECT_NEAR(t.m2, expected.m2, tolerance) << what;
    EXPECT_NEAR(t.m3, expected.m3, tolerance) << what;
    EXPECT_NEAR(t.m4, expected.m4, tolerance) << what;
    EXPECT_NEAR(t.m5, expected.m5, tolerance) << what;
}

// Gives null both when the element has no record and when the record is of another type, so
// callers check the result before they read its fields.
std::shared_ptr<const CEmbTransformationParam> Record(CEmbroidery& e)
{
    return std::dynamic_pointer_cast<const CEmbTransformationParam>(e.GetRecreationParameters());
}

} // namespace

TEST(Embroidery, SourceDesignIsCentredAndTheCallersRecordStaysAsItWas)
{
    // The bounds have odd sums, which pins down the rounding of the centre: (10 + 111) / 2 is 60.5
    // and becomes 60, (20 + 61) / 2 is 40.5 and becomes 40. The centred rectangle is then -50 to
    // 51 by -20 to 21, and adding the position gives back the exact original. Two elements take
    // the same record because a shift made in place by the first would give the second a wrong
    // position.
    auto record = TestDesign({{10, 20}, {111, 61}});
    CEmbroidery first, second;
    first.SetSourceDesign(record);
    second.SetSourceDesign(record);
    for (CEmbroidery* e : {&first, &second}) {
        EXPECT_EQ(e->GetPosition(), (PointF{60, 40}));
        EXPECT_EQ(e->GetUnderlyingDesignRectangle(), (RectI{-50, -20, 51, 21}));
        EXPECT_EQ(e->GetDisplayStitchesRectangle(), (RectI{10, 20, 111, 61}));
    }
    EXPECT_EQ(Qh4::GetBounds(*record, Qh4::EGetBounds::Stitches), (RectI{10, 20, 111, 61}));
    EXPECT_NE(first.GetSourceDesign(), record);

    // Without stitches there is no centre to compute. The position stays at zero and the rectangle
    // comes back inverted, which is how empty bounds are told apart from a real rectangle of zero
    // size.
    CEmbroidery empty;
    empty.SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
    EXPECT_EQ(empty.GetPosition(), (PointF{0, 0}));
    EXPECT_EQ(empty.GetStitchCount(), 0u);
    EXPECT_TRUE(Qh4::IsInvertedRect(empty.GetDisplayStitchesRectangle()));
}

// The angle is wrapped into one turn and rounded to the nearest tenth, so -90 becomes 2700 and
// 45.04 becomes 450. Wrapping has to hold after rounding too: 359.96 rounds to 3600, which is a
// full turn and counts as no rotation, so no record is made.
TEST(Embroidery, AnglesAreRecordedInTenthsOfADegree)
{
    struct Case {
        float degrees;
        int recorded; // -1: no record at all
    };
    const Case cases[] = {{0, -1}, {358.9f, 3589}, {359.5f, 3595}, {359.96f, -1}, {-90, 2700}, {90, 900}, {45.04f, 450}};
    for (const auto& k : cases) {
        auto e = Centred();
        e->SetRotateAngle(k.degrees * kPi / 180.0f, nullptr);
        auto record = Record(*e);
        if (k.recorded < 0) {
            EXPECT_EQ(e->GetRecreationParameters(), nullptr) << k.degrees;
            continue;
        }
        ASSERT_TRUE(record) << k.degrees;
        EXPECT_EQ(record->Rotation, k.recorded) << k.degrees;
    }
}

// An element in its plain state yields a null record, not one filled with defaults. Resize mode is
// a change in itself, even at scale 1, while Rescale is not. Going back to Rescale before the
// colour change leaves the substitution as the sole reason for the second record.
TEST(Embroidery, RecordsOnlyWhatChanged)
{
    auto e = Centred();
    e->SetSizeMode(IResizableDesignElement::Rescale);
    EXPECT_EQ(e->GetRecreationParameters(), nullptr);
    e->SetSizeMode(IResizableDesignElement::Resize);
    auto r = Record(*e);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->IsResize);
    EXPECT_EQ(r->ScaleX, 1.0f);
    EXPECT_EQ(r->Rotation, 0);
    EXPECT_TRUE(r->replacements.empty());

    e->SetSizeMode(IResizableDesignElement::Rescale);
    e->SetColour(0, TestThread(200, 1, 2));
    // TestThread's first argument ends up as the serial number in text form, which is how the
    // tests tell one thread from another.
    EXPECT_EQ(e->GetColour(0).serialNumber, "200");
    r = Record(*e);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->replacements.size(), 1u);
    EXPECT_EQ(r->replacements[0].ColourIndex, 0);
}

// Loading a record replaces the separate parts of the state, not just a combined matrix: rotation,
// scale, position and flip are each read back on their own. Rotation gets a tolerance because it
// passes through sine and cosine, while scale and position are compared exactly. A null record is
// refused with false.
TEST(Embroidery, RecordRestoresTheElement)
{
    auto rec = std::make_shared<CEmbTransformationParam>();
    rec->design = TestDesign({{-10, -10}, {10, 10}});
    rec->Rotation = 900;
    rec->ScaleX = 2;
    rec->ScaleY = 0.5f;
    rec->Translation = {30, 40};
    rec->IsFlipLeftToRight = true;
    rec->replacements = {{1, TestThread(1, 2, 3)}, {1, TestThread(9, 9, 9)}};
    CEmbroidery e;
    EXPECT_FALSE(e.SetRecreationParameters(nullptr));
    ASSERT_TRUE(e.SetRecreationParameters(rec));
    ExpectNear(e.GetRotate(), AffineTransform{0, 1, -1, 0, 0, 0}, 1e-6f, "rotation");
    EXPECT_EQ(e.GetScale(), (AffineTransform{2, 0, 0, 0.5f, 0, 0}));
    EXPECT_EQ(e.GetPosition(), (PointF{30, 40}));
    EXPECT_TRUE(e.IsFlipLeftRight());
    EXPECT_EQ(e.GetColour(1).serialNumber, "1"); // the first replacement of an index stays
    EXPECT_EQ(e.GetSourceDesign(), rec->design);
}

// Takes the state through the whole path: finishing attaches the record to the source design, the
// design is saved to bytes and loaded, and a new element is set up from the loaded record. The
// angle is 359.5 degrees, a whole number of tenths, so rounding to 3595 loses nothing and the
// transforms can be compared closely.
TEST(Embroidery, TransformationRecordSurvivesTheContainer)
{
    auto e = Centred({120, -80});
    e->SetRotateAngle(359.5f * kPi / 180.0f, nullptr);
    e->SetScale(1.5f, 0.75f);
    e->SetFlipTopBottom(true);
    e->SetColour(0, TestThread(7, 8, 9));
    // Has to be read before CreateFinishedElement, which moves the transform into the stitches and
    // leaves the identity behind.
    const AffineTransform before = e->GetTransform();
    e->CreateFinishedElement();

    Qh4::Qh4DesignData design;
    design.subDesigns.push_back(e->GetSourceDesign());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(bool(Qh4::EmbIO::Save(bytes, design, Qh4::EmbIO::OverwriteCountsAndBounds)));
    Qh4::Qh4DesignData back;
    ASSERT_TRUE(bool(Qh4::EmbIO::Load(bytes, back)));
    ASSERT_EQ(back.subDesigns.size(), 1u);
    auto record = back.subDesigns[0]->GetRecreationParams();
    ASSERT_TRUE(record);
    CEmbroidery again;
    ASSERT_TRUE(again.SetRecreationParameters(record));
    EXPECT_EQ(Record(again)->Rotation, 3595);
    ExpectNear(again.GetTransform(), before, 1e-3f, "transform");
    EXPECT_TRUE(again.IsFlipTopBottom());
    EXPECT_EQ(again.GetColour(0).serialNumber, "7");
}

// Reuse depends on comparing the state the design was built for with the present state, not on
// whether a setter ran. Scale goes from 2 to 3 and back with no design requested in between, so
// the same pointer is returned. A flip alters the state and gives another design.
TEST(Embroidery, SizedDesignIsReusedUntilTheStateDiffers)
{
    auto e = Centred();
    e->SetSizeMode(IResizableDesignElement::Rescale);
    e->SetScale(2, 2);
    const auto first = e->GetCachedDesign();
    e->SetScale(3, 3);
    e->SetScale(2, 2);
    const auto again = e->GetCachedDesign();
    EXPECT_EQ(again, first);
    EXPECT_EQ(Qh4::GetBounds(*again, Qh4::EGetBounds::Stitches), (RectI{-200, -100, 200, 100}));
    e->SetFlipLeftRight(true);
    EXPECT_NE(e->GetCachedDesign(), again);
    e->SetScale(1, 1);
    e->SetSizeMode(IResizableDesignElement::Resize);
    EXPECT_EQ(e->GetCachedDesign()->GetStitchCount(), 4u); // no resize at scale 1
}

// The argument picks the axis and does not switch the mirror on or off. With x from 0 to 10, true
// maps x to 10 - x, so (10, 30) becomes (0, 30). The following call with false adds a top to
// bottom mirror, y to 30 - y, and the first mirror stays, which gives (0, 0).
TEST(Embroidery, MirrorsAboutTheDesignsOwnCentre)
{
    CEmbroidery e;
    e.SetSourceDesign(TestDesign({{0, 0}, {10, 0}, {10, 30}}));
    e.FlipLeftToRight(true);
    const auto d = e.GetTemporaryFinishedDesign();
    EXPECT_EQ(d->GetStitchAt(0).pt, (PointI{10, 0}));
    EXPECT_EQ(d->GetStitchAt(2).pt, (PointI{0, 30}));
    e.FlipLeftToRight(false);
    EXPECT_EQ(e.GetTemporaryFinishedDesign()->GetStitchAt(2).pt, (PointI{0, 0}));
}

// A shallow clone points at the same source design as the original, so sorting must give the clone
// a design of its own before writing threads into it. The original then still has thread 10 in its
// source and 99 as a substitution. In the clone the substitution has become part of the design, so
// nothing is left to record.
TEST(Embroidery, ColourSortBakesTheSubstitutionsAndLeavesAShallowCloneAlone)
{
    auto e = Centred();
    e->SetColour(0, TestThread(99, 0, 0));
    // Clone returns an owning pointer to a base type. Its ownership is released and taken up at
    // once by a pointer of the concrete type, so the object still has exactly one owner.
    auto clone = std::unique_ptr<CEmbroidery>(static_cast<CEmbroidery*>(e->Clone(false).release()));
    EXPECT_EQ(clone->GetSourceDesign(), e->GetSourceDesign());
    EXPECT_NE(clone->UniqueID(), e->UniqueID());
    ASSERT_TRUE(clone->ColorSort());
    EXPECT_EQ(clone->GetSourceDesign()->GetColour(0).serialNumber, "99");
    EXPECT_EQ(e->GetSourceDesign()->GetColour(0).serialNumber, "10");
    EXPECT_EQ(e->GetColour(0).serialNumber, "99");
    EXPECT_EQ(clone->GetRecreationParameters(), nullptr);

    auto deep = e->Clone(true);
    EXPECT_NE(dynamic_cast<CEmbroidery&>(*deep).GetSourceDesign(), e->GetSourceDesign());
}

TEST(Embroidery, ColourIndicesPastTheLastBlock)
{
    auto e = Centred();
    EXPECT_EQ(e->GetColourCount(), 1u);
    // Accepts either a thread without colours or some other thread, but an index past the end must
    // not fall back to the thread of block 0.
    EXPECT_TRUE(e->GetColour(5).colours.empty() || e->GetColour(5).serialNumber != "10");
    // A substitution for a block that does not exist is tolerated and must not add a colour to the
    // finished design.
    e->SetColour(7, TestThread(1, 1, 1));
    EXPECT_EQ(e->GetTemporaryFinishedDesign()->GetColourCount(), 1u);
    EXPECT_FALSE(e->DesignColourHighLightOn(*std::make_unique<QorTest::CRecordingDrawContext>(), 3));
}

// A quarter turn swaps the extents, so 200 by 100 is shown as 100 wide and 200 high around (500,
// 300). Finishing must leave that rectangle where it is although the transform becomes the
// identity. The rotation and translation that were baked in stay readable from the record on the
// source design.
TEST(Embroidery, FinishingBakesTheStateIntoTheStitches)
{
    auto e = Centred({500, 300});
    e->SetRotateAngle(kPi / 2, nullptr);
    const RectI shown = e->GetDisplayStitchesRectangle();
    e->CreateFinishedElement();
    EXPECT_EQ(e->GetTransform(), AffineTransform{});
    EXPECT_EQ(e->GetDisplayStitchesRectangle(), shown);
    auto carried = std::dynamic_pointer_cast<const CEmbTransformationParam>(e->GetSourceDesign()->GetRecreationParams());
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->Rotation, 900);
    EXPECT_EQ(carried->Translation, (libQh4::Qh4PointF{500, 300}));
}

TEST(Embroidery, NotesAndSettingsTravelThroughTheSourceDesign)
{
    auto d = TestDesign({{0, 0}, {5, 5}});
    // The text is set before the design is handed over because the element works on its own copy.
    // The bytes are UTF-8 and come back as one wide character, so the element converts between the
    // two encodings.
    d->SetDesignText(Qh4::EmbTextType::Notes, std::string("caf\xc3\xa9"));
    CEmbroidery e;
    e.SetSourceDesign(d);
    e.SetupNotesAndSettings();
    EXPECT_EQ(e.GetDesignNotes(), L"caf\u00e9");
    EXPECT_EQ(e.GetDesignSettings(), L"");
    // A setting changed on the element reaches the source design through CreateNotesForSaving, the
    // reverse of SetupNotesAndSettings, which reads the texts in.
    e.SetDesignSettings(L"s");
    e.CreateNotesForSaving();
    EXPECT_EQ(e.GetSourceDesign()->GetDesignText(Qh4::EmbTextType::Settings, {}), "s");

    CEmbroidery other;
    other.SetSourceDesign(TestDesign({{50, 50}, {60, 60}}));
    // Two stitches join the two already present, and the notes of the receiving element survive
    // the merge.
    e.MergeInDesign(other, true);
    EXPECT_EQ(e.GetSourceDesign()->GetStitchCount(), 4u);
    EXPECT_EQ(e.GetDesignNotes(), L"caf\u00e9");
}

// Transforms.

TEST(EmbroideryTransforms, SetRotateAngleTurnsByTheDifference)
{
    // The angle given is absolute, but the position is moved by turning it around the pivot
    // through the difference from the current angle. For 90 and then 180 about the origin, (500,
    // 300) goes to (-300, 500) and then to (-500, -300). Turning by the full 180 the second time
    // would end at (300, -500). Repeating an angle is a difference of zero and moves nothing.
    struct Case {
        const char* what;
        float first, second; // degrees; NaN: no second turn
        PointF pivot;
        AffineTransform expected;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"quarter about the position", 90, none, {500, 300}, {0, 1, -1, 0, 500, 300}},
        {"quarter about the origin", 90, none, {0, 0}, {0, 1, -1, 0, -300, 500}},
        {"back to zero", 90, 0, {0, 0}, {1, 0, 0, 1, 500, 300}},
        {"turned twice", 90, 180, {0, 0}, {-1, 0, 0, -1, -500, -300}},
        {"the same angle twice", 90, 90, {0, 0}, {0, 1, -1, 0, -300, 500}},
    };
    for (const auto& k : cases) {
        auto e = Centred({500, 300});
        PointF pivot = k.pivot;
        e->SetRotateAngle(k.first * kPi / 180, &pivot);
        // NaN marks the missing second turn and needs isnan, since NaN compares unequal even to
        // itself. Zero cannot serve as the marker because it is a real second angle here.
        if (!std::isnan(k.second))
            e->SetRotateAngle(k.second * kPi / 180, &pivot);
        ExpectNear(e->GetRotate(), AffineTransform{k.expected.m0, k.expected.m1, k.expected.m2, k.expected.m3, 0, 0},
                   1e-6f, k.what);
        EXPECT_NEAR(e->GetPosition().x, k.expected.m4, 1e-3) << k.what;
        EXPECT_NEAR(e->GetPosition().y, k.expected.m5, 1e-3) << k.what;
    }
}

// CalculateRotation takes a relative turn, unlike SetRotateAngle, and so adds up: 0.1 twice equals
// 0.2 once, for the position around the pivot as well. A turn too small to matter returns false
// and leaves the accumulated angle alone.
TEST(EmbroideryTransforms, RotationInStepsEqualsOneTurn)
{
    auto a = Centred({100, 100});
    auto b = Centred({100, 100});
    PointF pivot{0, 0};
    EXPECT_TRUE(a->CalculateRotation(0.1f, &pivot));
    EXPECT_TRUE(a->CalculateRotation(0.1f, &pivot));
    EXPECT_TRUE(b->CalculateRotation(0.2f, &pivot));
    ExpectNear(a->GetTransform(), b->GetTransform(), 1e-4f, "steps");
    EXPECT_FALSE(a->CalculateRotation(1e-9f, nullptr));
    EXPECT_NEAR(a->GetRotationRadians(), 0.2f, 1e-6);
}

// Once offset to (15, 25), the rotation point no longer moves with the element. Setting an angle
// with a null pivot puts it back on the position, even when the angle stays at 0.
TEST(EmbroideryTransforms, RotationPointFollowsUnlessMovedByHand)
{
    auto e = Centred({10, 20});
    EXPECT_EQ(e->GetRotatePoint(), (PointF{10, 20}));
    e->OffsetRotatePoint(5, 5);
    e->SetPosition(100, 100);
    EXPECT_EQ(e->GetRotatePoint(), (PointF{15, 25}));
    e->SetRotateAngle(0, nullptr);
    EXPECT_EQ(e->GetRotatePoint(), (PointF{100, 100}));
}

TEST(EmbroideryTransforms, SelectingCentresTheRotationPointOnTheDesignAsItIsNow)
{
    auto e = QorTest::TestEmbroidery({10, 20});
    e->SetSelected(true);
    EXPECT_EQ(e->GetRotatePoint(), (PointF{10, 20}));
    // The same source design grown in place.
    e->MergeInDesign(*TestDesign({{300, 0}, {500, 100}}), false);
    e->SetSelected(true);
    // Merged stitches count in the element's own coordinates. The design then spans -100 to 500 by
    // -50 to 100, whose centre (200, 25) plus the position (10, 20) gives (210, 45). A centre kept
    // from before the merge would still give (10, 20).
    EXPECT_EQ(e->GetRotatePoint(), (PointF{210, 45}));
    // Another design.
    e->SetSourceDesign(TestDesign({{0, 0}, {40, 60}}));
    e->SetSelected(false);
    EXPECT_EQ(e->GetRotatePoint(), (PointF{20, 30}));
}

// The factors 1.5 and 0.5 apply along the world axes, while scale is stored along the element's
// axes, turned by 30 degrees. Squared cosine and sine, 0.75 and 0.25, weight them: x gets 0.75 *
// 1.5 + 0.25 * 0.5 = 1.25 and y gets 0.75, so 2 becomes 2.5 and 3 becomes 2.25. The position
// scales directly about (120, 70): 120 - 20 * 1.5 = 90 and 70 - 20 * 0.5 = 60.
TEST(EmbroideryTransforms, WorldCentreScaleProjectsOnTheElementsAxes)
{
    auto e = Centred({100, 50});
    e->SetScale(2, 3);
    PointF origin{100, 50};
    e->SetRotateAngle(30 * kPi / 180, &origin);
    e->ScaleOperation(PointF{120, 70}, 1.5f, 0.5f);
    EXPECT_NEAR(e->GetScale().m0, 2.5f, 1e-5);
    EXPECT_NEAR(e->GetScale().m3, 2.25f, 1e-5);
    EXPECT_NEAR(e->GetPosition().x, 90, 1e-4);
    EXPECT_NEAR(e->GetPosition().y, 60, 1e-4);
}

TEST(EmbroideryTransforms, HandleDrags)
{
    // The corner opposite the handle is the anchor. Dragging the bottom right to (650, 360) from
    // anchor (400, 250) gives 250 / 200 = 1.25 and 110 / 100 = 1.1, with the new centre halfway
    // between. Proportional dragging uses the smaller factor for both axes. From the centre, half
    // sizes count: 150 / 100 and 60 / 50. A pointer at x 399 lies beyond the anchor, so that axis
    // keeps its scale while y still shrinks to 10 / 100.
    struct Case {
        const char* what;
        PointI pointer;
        eEditingTools tool;
        bool proportional, fromCentre;
        float sx, sy;
        PointF position;
    };
    const Case cases[] = {
        {"bottom right", {650, 360}, eEditingTools::BottomRightHandle, false, false, 1.25f, 1.1f, {525, 305}},
        {"proportional", {650, 360}, eEditingTools::BottomRightHandle, true, false, 1.1f, 1.1f, {510, 305}},
        {"from the centre", {650, 360}, eEditingTools::BottomRightHandle, false, true, 1.5f, 1.2f, {500, 300}},
        {"onto the anchor's line", {399, 260}, eEditingTools::BottomRightHandle, false, false, 1.0f, 0.1f, {500, 255}},
        {"top left", {350, 200}, eEditingTools::TopLeftHandle, false, false, 1.25f, 1.5f, {475, 275}},
        {"not a corner", {650, 360}, eEditingTools::RotateHandle, false, false, 1, 1, {500, 300}},
    };
    for (const auto& k : cases) {
        auto e = Centred({500, 300});
        e->ScaleOperation(k.pointer.x, k.pointer.y, ExtendedEnum(k.tool), k.proportional, k.fromCentre);
        e->EndScaleOp();
        EXPECT_FLOAT_EQ(e->GetScale().m0, k.sx) << k.what;
        EXPECT_FLOAT_EQ(e->GetScale().m3, k.sy) << k.what;
        EXPECT_FLOAT_EQ(e->GetPosition().x, k.position.x) << k.what;
        EXPECT_FLOAT_EQ(e->GetPosition().y, k.position.y) << k.what;
    }
}

// On a turned element the pointer offset must be measured along the element's own axes. The check
// is geometric: local corner (100, 50) lands under the pointer and the opposite corner stays put.
// The anchor is therefore read before the drag changes the transform.
TEST(EmbroideryTransforms, RotatedHandleDragPutsTheCornerUnderThePointer)
{
    auto e = Centred({500, 300});
    e->SetRotateAngle(30 * kPi / 180, nullptr);
    const PointF anchor = e->GetTransform().Apply(PointF{-100, -50});
    e->ScaleOperation(700, 420, ExtendedEnum(eEditingTools::BottomRightHandle), false, false);
    const PointF corner = e->GetTransform().Apply(PointF{100, 50});
    const PointF anchorAfter = e->GetTransform().Apply(PointF{-100, -50});
    EXPECT_NEAR(corner.x, 700, 1e-2);
    EXPECT_NEAR(corner.y, 420, 1e-2);
    EXPECT_NEAR(anchorAfter.x, anchor.x, 1e-3);
    EXPECT_NEAR(anchorAfter.y, anchor.y, 1e-3);
}

TEST(EmbroideryTransforms, UniformFactorKeepsTheDesignCentre)
{
    auto e = Centred({500, 300});
    e->SetRotateAngle(kPi / 3, nullptr);
    EXPECT_TRUE(e->ScaleOperation(2.0f));
    EXPECT_EQ(e->GetScale(), (AffineTransform{2, 0, 0, 2, 0, 0}));
    EXPECT_NEAR(e->GetPosition().x, 500, 1e-3);
    EXPECT_NEAR(e->GetPosition().y, 300, 1e-3);
}

// An unusable factor is rejected as a whole, with no clamping or partial use. SetScale(f, 1) has a
// valid second value, yet y must stay at 1.5. The value 1e30 is finite and still refused, so
// testing for finite numbers alone is not enough.
TEST(EmbroideryTransforms, BadNumbersChangeNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float factors[] = {0.0f, -1.0f, nan, 1e30f, std::numeric_limits<float>::infinity()};
    for (float f : factors) {
        auto e = Centred({500, 300});
        e->SetScale(1.5f, 1.5f);
        const AffineTransform before = e->GetTransform();
        e->ScaleOperation(f);
        e->ScaleOperation(PointF{0, 0}, f, f);
        e->SetScale(f, 1);
        EXPECT_EQ(e->GetTransform(), before) << f;
    }
    for (float angle : {nan, std::numeric_limits<float>::infinity()}) {
        auto e = Centred({500, 300});
        EXPECT_FALSE(e->CalculateRotation(angle, nullptr));
        e->SetRotateAngle(angle, nullptr);
        EXPECT_EQ(e->GetTransform(), (AffineTransform{1, 0, 0, 1, 500, 300}));
    }
    // Huge but finite angles are accepted. Neighbouring floats near 1e9 lie 64 apart, so the
    // resulting direction has no useful meaning, and the test asks just for a finite matrix and an
    // unmoved position.
    for (float angle : {1e9f, -1e9f}) {
        auto e = Centred({500, 300});
        e->SetRotateAngle(angle, nullptr);
        EXPECT_TRUE(std::isfinite(e->GetTransform().m0));
        EXPECT_NEAR(e->GetPosition().x, 500, 1e-2);
    }
    // A design of one stitch has no size to drag.
    CEmbroidery single;
    single.SetSourceDesign(TestDesign({{7, 7}}));
    single.ScaleOperation(100, 100, ExtendedEnum(eEditingTools::BottomRightHandle), true, false);
    // Width and height are both 0, so a factor of new size over old size would divide by zero. The
    // drag must leave the scale at the identity.
    EXPECT_EQ(single.GetScale(), AffineTransform{});
    EXPECT_EQ(single.GetPosition(), (PointF{7, 7}));
}

// Drawing and menu.

TEST(EmbroideryDrawing, RendersOnceAndAgainAfterAScaleChange)
{
    QorTest::CRecordingDrawContext dc;
    auto e = Centred({500, 300});
    EXPECT_TRUE(e->Draw(dc));
    EXPECT_TRUE(e->Draw(dc));
    e->SetPosition(10, 10);
    EXPECT_TRUE(e->Draw(dc));
    e->SetScale(2, 2);
    EXPECT_TRUE(e->Draw(dc));
    // The bitmap depends on scale but not on position: a repeated draw and a move reuse it, and
    // the scale change renders it again. The render transform at index 4 holds the scale without
    // the position, which is applied when the bitmap is drawn, as at index 3.
    EXPECT_EQ(dc.Names(), (std::vector<std::string>{"GenerateDesignBitmap", "DrawDesignBitmap", "DrawDesignBitmap",
                                                    "DrawDesignBitmap", "GenerateDesignBitmap", "DrawDesignBitmap"}));
    EXPECT_EQ(dc.calls[3].transforms[0], (AffineTransform{1, 0, 0, 1, 10, 10}));
    EXPECT_EQ(dc.calls[4].transforms[0], (AffineTransform{2, 0, 0, 2, 0, 0}));

    e->DrawTracker(dc, 2.0f);
    const auto& tracker = dc.calls.back();
    EXPECT_EQ(tracker.name, "DrawRectTrackers");
    // The rectangle is given as left, top, width and height in unscaled design coordinates, so it
    // stays 200 by 100 although the scale is now 2. The hit point below uses the same coordinates.
    EXPECT_EQ(tracker.rect, (CommonTypes::RectF{-100, -50, 200, 100}));
    EXPECT_EQ(tracker.kind, e->GetSizeMode() == IResizableDesignElement::Resize ? 1 : 0);
    EXPECT_EQ(e->GetHitPoint(ExtendedEnum(eEditingTools::BottomRightHandle)), (PointI{100, 50}));
}

// Three calls lead to two render attempts, so a failure is not remembered as a finished bitmap and
// a later call tries again. The deferred step signals failure through an empty function and a
// default rectangle, which callers must test before they invoke it.
TEST(EmbroideryDrawing, FailedRenderDrawsNothing)
{
    QorTest::CRecordingDrawContext dc;
    dc.failBitmaps = true;
    auto e = Centred();
    EXPECT_FALSE(e->Draw(dc));
    const auto step = e->MakeDrawDesignFn(dc);
    EXPECT_FALSE(step.draw);
    EXPECT_EQ(step.rectangle, RectI{});
    e->DrawTracker(dc, 1);
    EXPECT_EQ(dc.Names(), (std::vector<std::string>{"GenerateDesignBitmap", "GenerateDesignBitmap"}));
}

// The step captures the position at creation, so moving the element to (900, 900) has no effect on
// it. The transform passed when it runs is combined with the captured one: (100, 0) shifted by 7
// in y gives (100, 7). The target context is also passed then and can differ from the one used to
// make the step.
TEST(EmbroideryDrawing, DeferredStepKeepsThePlaceItWasMadeAt)
{
    QorTest::CRecordingDrawContext dc;
    auto e = Centred({100, 0});
    e->Draw(dc);
    const auto step = e->MakeDrawDesignFn(dc);
    ASSERT_TRUE(step.draw);
    EXPECT_EQ(step.rectangle, (RectI{0, -50, 200, 50}));
    e->SetPosition(900, 900);
    QorTest::CRecordingDrawContext later;
    step.draw(later, AffineTransform{1, 0, 0, 1, 0, 7});
    ASSERT_EQ(later.calls.size(), 1u);
    EXPECT_EQ(later.calls[0].transforms[0], (AffineTransform{1, 0, 0, 1, 100, 7}));
}

TEST(EmbroideryDrawing, ContextMenuEntries)
{
    // The overrides are stubs, because the test reads just the entries the element adds. The flag
    // passed to BuildContextMenu selects between the entries for a single element and the one for
    // several.
    struct Builder : CContextMenuBuilder {
        std::wstring GetNameForMyObjectType(unsigned) override { return {}; }
        bool LaunchCommand(CEmbroideryViewBase*, int32_t, optional<ContextMenuCommand>&) override { return false; }
    };
    Builder alone, several;
    auto e = Centred();
    EXPECT_TRUE(e->BuildContextMenu(alone, false));
    EXPECT_TRUE(e->BuildContextMenu(several, true));
    ASSERT_EQ(alone.TopMostItems().size(), 2u);
    EXPECT_EQ(alone.TopMostItems()[0].text, L"Properties");
    EXPECT_EQ(alone.TopMostItems()[1].text, L"Edit in Stitch Editor");
    ASSERT_EQ(several.TopMostItems().size(), 1u);
    EXPECT_EQ(several.TopMostItems()[0].text, L"Combine Selected");
    // Combining concerns several elements, so a single element offers the entry but reports the
    // command as not handled.
    EXPECT_FALSE(e->LaunchCommand(nullptr, ContextMenuCommand::CombineSelected, nullptr));
}

TEST(EmbroideryDrawing, ColourHighlightRendersWithTheHighlightThread)
{
    QorTest::CRecordingDrawContext dc;
    auto e = Centred();
    EXPECT_TRUE(e->DesignColourHighLightOn(dc, 0));
    EXPECT_TRUE(e->IsHighLightOn());
    // The highlight thread is used for rendering and is not stored as a substitution, so the block
    // still reports its own thread while the highlight is on.
    EXPECT_EQ(e->GetColour(0).serialNumber, "10");
    EXPECT_EQ(dc.Names(), std::vector<std::string>{"GenerateDesignBitmap"});
    EXPECT_TRUE(e->DesignColourHighLightOff());
    EXPECT_FALSE(e->IsHighLightOn());
}

TEST(EmbroideryDrawing, HighlightColourIsLightBlueNearAmberElseAmber)
{
    // Colours 0x00BBGGRR; the weighted distance to amber in integer terms, < 240 is near.
    const struct { uint32_t rgb, highlight; } cases[] = {
        {0x0000BAFF, 0x00FF9B64}, // amber itself
        {0x000043FF, 0x00FF9B64}, // distance 238
        {0x000042FF, 0x0000BAFF}, // distance exactly 240: not near
        {0x00000000, 0x0000BAFF}, // black
        {0x00FF9B64, 0x0000BAFF}, // the light blue itself
    };
    for (const auto& c : cases) {
        Qh4::CEmbThread thread;
        thread.colours = {Qh4::CEmbThread::RGB_Length{c.rgb, 1}};
        const Qh4::CEmbThread h = HighlightThread(thread);
        ASSERT_EQ(h.colours.size(), 1u);
        EXPECT_EQ(h.colours[0].rgb, c.highlight) << std::hex << c.rgb;
    }
    // A felting needle keeps its thread colour; its effect takes the highlight.
    Qh4::CEmbThread felted;
    felted.colours = {Qh4::CEmbThread::RGB_Length{0x0000BAFF, 1}};
    felted.colourEffect = std::make_shared<Qh4::CE_FeltingNeedle>();
    const Qh4::CEmbThread h = HighlightThread(felted);
    EXPECT_EQ(h.colours[0].rgb, 0x0000BAFFu);
    ASSERT_TRUE(h.colourEffect);
    ASSERT_EQ(h.colourEffect->Type(), Qh4::ColourEffectType::FeltingNeedle);
    // The thread is amber itself, so the effect takes the light blue. The type assertion above
    // must come first, since the static cast does no check of its own.
    EXPECT_EQ(static_cast<const Qh4::CE_FeltingNeedle&>(*h.colourEffect).colour, 0x00FF9B64u);
}

TEST(Embroidery, ResizeModeRegeneratesAtTheNewSize)
{
    // Makes 41 points from x -100 to 100 in steps of 5, alternating between y -40 and 40, so the
    // design is 200 by 80 and should become 400 by 160. Resizing generates new stitches instead of
    // stretching the old ones, so the bounds get a tolerance of 20 and the stitch count is only
    // required to be above zero.
    std::vector<PointI> zigzag;
    for (int i = 0; i <= 40; ++i)
        zigzag.push_back(PointI{i * 5 - 100, (i % 2) ? 40 : -40});
    CEmbroidery e;
    e.SetSourceDesign(TestDesign(zigzag));
    e.SetSizeMode(IResizableDesignElement::Resize);
    e.SetScale(2, 2);
    const RectI b = e.GetRealSizeDesignRectangle();
    EXPECT_NEAR(b.right - b.left, 400, 20);
    EXPECT_NEAR(b.bottom - b.top, 160, 20);
    EXPECT_GT(e.GetStitchCount(), 0u);
    EXPECT_EQ(e.GetSizeMode(), IResizableDesignElement::Resize);
    EXPECT_TRUE(Record(e)->IsResize);
}
