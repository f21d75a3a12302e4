/*
 * Pins down how an element built from VOD file bytes keeps its objects, makes stitches from them
 * and survives copying. The bytes arrive directly or inside a recreation record and become a state
 * of objects, transforms, flips, texts and thread choices. GetCachedDesign makes stitches from
 * that state and reuses them until scale, flips or threads change; position and rotation leave
 * them alone. Copies share one state object until a change gives the writer its own, so several
 * tests compare state addresses instead of values.
 */
#include "EmbroideryEditing/DesignElements/VodElementBase.h"

#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;
using Qh4::RecreationParams::CEmbVodSubDesignParam;

namespace {

constexpr float kPi = 3.14159265358979f;

// EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed load is
// therefore reported, but the test goes on with the element as it is.
CVodElementBase Loaded(std::vector<uint8_t> bytes = QorTest::TwoColourVod())
{
    CVodElementBase base;
    EXPECT_TRUE(base.InitializeFromVodFileBytes(std::move(bytes)));
    return base;
}

std::shared_ptr<CEmbVodSubDesignParam> RecordOf(std::vector<uint8_t> bytes)
{
    auto record = std::make_shared<CEmbVodSubDesignParam>();
    record->StitchAttributesData = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return record;
}

std::string CodeOf(const Qh4::CEmbThread& thread) { return thread.serialNumber; }

} // namespace

TEST(VodElementBase, LoadsObjectsTextsAndColours)
{
    CVodElementBase base = Loaded();
    const auto& s = base.State();
    ASSERT_TRUE(s.shapeList);
    EXPECT_EQ(s.shapeList->size(), 4u);
    EXPECT_EQ(s.notes, "notes");
    EXPECT_EQ(s.settings, "settings");
    EXPECT_EQ(base.GetColourCount(), 2u);
    EXPECT_EQ(CodeOf(base.GetColour(0)), "10");
    EXPECT_EQ(CodeOf(base.GetColour(1)), "11");
    // Slot 9 lies past the two colours and has no thread chosen, so GetColour falls back to a
    // fixed blue thread instead of failing.
    EXPECT_EQ(CodeOf(base.GetColour(9)), CodeOf(Qh4::MakeSoldierBlue()));
    const auto design = base.GetCachedDesign();
    ASSERT_TRUE(design);
    EXPECT_EQ(design->GetColourCount(), 2u);
    EXPECT_EQ(Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches), (RectI{0, 0, 200, 100}));
}

TEST(VodElementBase, BrokenBytesAreRefusedAndChangeNothing)
{
    std::vector<uint8_t> good = QorTest::TwoColourVod();
    std::vector<uint8_t> brokenChunk = {'%', 'C', 'A', 'N', 1, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {'%', 'C', 'A', 'N'},
        brokenChunk,
        std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)),
        {'n', 'o', 't', ' ', 'v', 'o', 'd'},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        CVodElementBase base;
        // The address is kept, not a copy, so the test also notices a refused load that swaps in a
        // new state with equal values.
        const CVodElementBase::GeneralState* before = &base.State();
        EXPECT_FALSE(base.InitializeFromVodFileBytes(cases[i])) << i;
        EXPECT_EQ(&base.State(), before) << i;
        EXPECT_FALSE(base.VodFileBytes()) << i;
        EXPECT_FALSE(base.GetCachedDesign()) << i;
        EXPECT_EQ(base.GetColourCount(), 0u) << i;
        EXPECT_EQ(base.SetRecreationParameters(RecordOf(cases[i])), false) << i;
        EXPECT_FALSE(base.State().shapeList) << i;
    }
}

TEST(VodElementBase, OnlyScaleAndFlipsRestitch)
{
    CVodElementBase base = Loaded();
    // The counter is static and other tests raise it too, so only differences from this starting
    // value mean anything. The first GetCachedDesign accounts for the one generation allowed
    // before the scale changes.
    const uint64_t start = CVodElementBase::StitchGenerationCount();
    const auto first = base.GetCachedDesign();
    EXPECT_EQ(base.GetCachedDesign(), first);
    PointF origin{0, 0};
    EXPECT_TRUE(base.CalculateRotation(kPi / 3, &origin));
    base.MutatedGeneralState().translationTransform.m4 = 55;
    base.MutatedGeneralState().selected = true;
    EXPECT_EQ(base.GetCachedDesign(), first);
    EXPECT_EQ(CVodElementBase::StitchGenerationCount(), start + 1);

    // Even a factor of 1.0001 must give new stitches. If such a step were taken for no change,
    // many small drags could add up while the old stitches stayed in use.
    base.ScaleOperation(PointF{0, 0}, 1.0001f, 1.0001f);
    const auto scaled = base.GetCachedDesign();
    EXPECT_NE(scaled, first);
    EXPECT_EQ(CVodElementBase::StitchGenerationCount(), start + 2);

    base.MutatedGeneralState().flipLeftRight = true;
    EXPECT_NE(base.GetCachedDesign(), scaled);
    EXPECT_EQ(CVodElementBase::StitchGenerationCount(), start + 3);
}

TEST(VodElementBase, ScaleAndFlipsShapeTheStitches)
{
    CVodElementBase base = Loaded();
    // Factors 2 and 0.5 turn the 200 by 100 bounds into 400 by 50. They are built into the
    // stitches themselves, unlike position and rotation.
    base.MutatedGeneralState().scaleTransform = AffineTransform{2, 0, 0, 0.5f, 0, 0};
    EXPECT_EQ(Qh4::GetBounds(*base.GetCachedDesign(), Qh4::EGetBounds::Stitches), (RectI{0, 0, 400, 50}));

    // Mirrored about their own bounds: the stitch that began at (0, 0) begins at (400, 50).
    base.MutatedGeneralState().flipLeftRight = true;
    base.MutatedGeneralState().flipTopBottom = true;
    // Mirroring leaves the bounds as they were, so only the stitch points can show that the flips
    // took place: x goes from 0 to 400 - 0, y from 0 to 50 - 0.
    const auto flipped = base.GetCachedDesign();
    EXPECT_EQ(Qh4::GetBounds(*flipped, Qh4::EGetBounds::Stitches), (RectI{0, 0, 400, 50}));
    std::vector<PointI> points;
    Qh4::StitchAlgorithms::VisitAllStitches(*flipped, [&](const Qh4::CEmbStitch& st, unsigned, unsigned) {
        points.push_back(st.pt);
    });
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), (PointI{400, 50}));
}

TEST(VodElementBase, UnusableScaleFactorsGiveNoStitches)
{
    // Flips have flags of their own, so a negative factor is as unusable as zero, NaN or infinity.
    // The design is then null, which callers must check before they dereference it.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        CVodElementBase base = Loaded();
        base.MutatedGeneralState().scaleTransform = AffineTransform{bad, 0, 0, 1, 0, 0};
        EXPECT_FALSE(base.GetCachedDesign()) << bad;
        EXPECT_FALSE(base.GetTemporaryFinishedDesign()) << bad;
        // A NaN key never matches, so it is tried again, still without a crash.
        EXPECT_FALSE(base.GetCachedDesign()) << bad;
    }
    CVodElementBase base = Loaded();
    // Bad factors never reach the state, so the scale stays the identity. The overload with a
    // rectangle still returns true for factor 0, so its result does not tell whether the scale
    // changed.
    base.ScaleOperation(PointF{0, 0}, 0.0f, 0.0f);
    base.ScaleOperation(PointF{0, 0}, std::numeric_limits<float>::quiet_NaN(), 1.0f);
    EXPECT_TRUE(base.ScaleOperation(0.0f, RectI{0, 0, 200, 100}));
    EXPECT_EQ(base.State().scaleTransform, AffineTransform{});
}

TEST(VodElementBase, SnapshotsKeepWhatTheyCaptured)
{
    CVodElementBase base = Loaded();
    const auto cached = base.GetCachedDesign();
    // Copying takes over the state object itself. The first change to base then has to give base a
    // state of its own; writing in place would alter the snapshot too.
    const CVodElementBase snapshot = base;
    EXPECT_EQ(&snapshot.State(), &base.State());

    base.SetColour(1, QorTest::TestThread(99, 0, 0), nullptr);
    base.ScaleOperation(PointF{0, 0}, 2.0f, 2.0f);
    base.MutatedGeneralState().notes = "changed";

    EXPECT_NE(&snapshot.State(), &base.State());
    EXPECT_TRUE(snapshot.State().threadReplacements.empty());
    EXPECT_EQ(snapshot.State().scaleTransform, AffineTransform{});
    EXPECT_EQ(snapshot.State().notes, "notes");
    EXPECT_EQ(CodeOf(snapshot.GetColour(1)), "11");
    EXPECT_EQ(snapshot.GetCachedDesignConst(), cached);
    EXPECT_EQ(CodeOf(base.GetColour(1)), "99");
    EXPECT_EQ(base.State().scaleTransform, (AffineTransform{2, 0, 0, 2, 0, 0}));
    // The objects themselves are never changed by a thread choice.
    EXPECT_EQ(base.State().shapeList, snapshot.State().shapeList);
}

TEST(VodElementBase, ThreadChoiceReachesTheStitchesAndTheCallback)
{
    CVodElementBase base = Loaded();
    const auto before = base.GetCachedDesign();
    int calls = 0;
    base.SetColour(0, QorTest::TestThread(77, 0, 0), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    const auto after = base.GetCachedDesign();
    ASSERT_TRUE(after);
    EXPECT_NE(after, before);
    EXPECT_EQ(CodeOf(after->GetColour(0)), "77");
    base.RefreshVodNoTransformDesign();
    ASSERT_TRUE(base.GetVodNoTransformDesign(false));
    EXPECT_EQ(CodeOf(base.GetVodNoTransformDesign(false)->GetColour(0)), "77");
}

TEST(VodElementBase, RecordAngles)
{
    // Records store the angle in tenths of a degree. 359.96 degrees is 3599.6 tenths, which rounds
    // to 3600 and wraps to 0; 359.04 gives 3590.4 and rounds to 3590; -90 becomes 270, stored as
    // 2700.
    struct Case {
        double degrees;
        uint16_t stored;
    } cases[] = {{359.5, 3595}, {359.96, 0}, {359.04, 3590}, {-90, 2700}, {45, 450}, {0, 0}};
    for (const Case& c : cases) {
        CVodElementBase base = Loaded();
        const double radians = c.degrees * 3.14159265358979323846 / 180.0;
        base.MutatedGeneralState().rotationTransform =
            AffineTransform{float(std::cos(radians)), float(std::sin(radians)), float(-std::sin(radians)),
                            float(std::cos(radians)), 0, 0};
        const auto record = base.GetRecreationParameters();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Rotation, c.stored) << c.degrees;
        // Comparing the pointers shows that the record shares the file bytes with the element and
        // makes no copy of them.
        EXPECT_EQ(record->StitchAttributesData, base.VodFileBytes());
    }
    CVodElementBase empty;
    EXPECT_FALSE(empty.GetRecreationParameters());
}

TEST(VodElementBase, TakesARecord)
{
    auto record = RecordOf(QorTest::TwoColourVod());
    record->Rotation = 900;
    record->Translation = {30, -40};
    record->ScaleWidth = 2;
    record->ScaleHeight = 3;
    record->IsFlipTopBottom = true;
    record->Notes = "n";
    record->Settings = "s";
    // Slot 3 comes twice and the first entry wins, so 50 is kept and 51 dropped. Slot -1 ends up
    // under key 65535, its value as an unsigned 16-bit number. Three entries thus leave two
    // replacements.
    record->replacements.push_back({3, QorTest::TestThread(50, 0, 0)});
    record->replacements.push_back({3, QorTest::TestThread(51, 0, 0)});
    record->replacements.push_back({-1, QorTest::TestThread(52, 0, 0)});
    CVodElementBase base;
    ASSERT_TRUE(base.SetRecreationParameters(record));
    const auto& s = base.State();
    EXPECT_EQ(base.VodFileBytes(), record->StitchAttributesData);
    EXPECT_EQ(s.translationTransform, (AffineTransform{1, 0, 0, 1, 30, -40}));
    EXPECT_NEAR(s.rotationTransform.m1, 1.0f, 1e-6);
    EXPECT_EQ(s.scaleTransform, (AffineTransform{2, 0, 0, 3, 0, 0}));
    EXPECT_TRUE(s.flipTopBottom);
    EXPECT_FALSE(s.flipLeftRight);
    EXPECT_EQ(s.notes, "n");
    ASSERT_EQ(s.threadReplacements.size(), 2u);
    EXPECT_EQ(CodeOf(s.threadReplacements.at(3)), "50");
    EXPECT_EQ(CodeOf(s.threadReplacements.at(65535)), "52");
    EXPECT_EQ(base.GetRotationAngle(), 90.0f);

    // Another record type, or one without bytes, is refused.
    CVodElementBase other;
    // A refusal must leave the element as new: the checks below would catch a translation or
    // objects taken over before the record was found unusable.
    EXPECT_FALSE(other.SetRecreationParameters(std::make_shared<Qh4::RecreationParams::CEmbTransformationParam>()));
    EXPECT_FALSE(other.SetRecreationParameters(std::make_shared<CEmbVodSubDesignParam>()));
    EXPECT_FALSE(other.SetRecreationParameters(nullptr));
    EXPECT_FALSE(other.State().shapeList);
    EXPECT_EQ(other.State().translationTransform, AffineTransform{});
}

TEST(VodElementBase, PermissiveCast)
{
    std::shared_ptr<const libQh4::RecreationParameters> vod = std::make_shared<CEmbVodSubDesignParam>();
    std::shared_ptr<const libQh4::RecreationParameters> other =
        std::make_shared<Qh4::RecreationParams::CEmbTransformationParam>();
    EXPECT_EQ(PermissiveDynamicCast<const CEmbVodSubDesignParam>(vod).get(), vod.get());
    EXPECT_FALSE(PermissiveDynamicCast<const CEmbVodSubDesignParam>(other));
    EXPECT_FALSE(PermissiveDynamicCast<const CEmbVodSubDesignParam>(std::shared_ptr<const libQh4::RecreationParameters>()));
    // This is the type name under the Itanium C++ ABI, as GCC and Clang spell it. Renaming the
    // class or moving it to another namespace changes the string and fails the test.
    EXPECT_STREQ(typeid(CEmbVodSubDesignParam).name(), "N11QorSoftware3Qh416RecreationParams21CEmbVodSubDesignParamE");
}

TEST(VodElementBase, ColourObjectAloneGivesOneStitch)
{
    CVodElementBase base = Loaded(QorTest::ColourOnlyVod(PointI{12, -7}));
    const auto design = base.GetCachedDesign();
    ASSERT_TRUE(design);
    EXPECT_EQ(design->GetColourCount(), 1u);
    EXPECT_GE(design->GetStitchCount(), 1u);
    EXPECT_EQ(CodeOf(design->GetColour(0)), "12");
    // Left equals right and top equals bottom because the stitches all lie on the object's point.
    EXPECT_EQ(Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches), (RectI{12, -7, 12, -7}));
}

TEST(VodElementBase, FinishingBakesThePlacementAndKeepsTexts)
{
    CVodElementBase base = Loaded();
    {
        auto& s = base.MutatedGeneralState();
        s.translationTransform = AffineTransform{1, 0, 0, 1, 1000, 0};
        s.groupId = "g";
        s.hoopSide = Qh4::EmbHoopSide::Second;
    }
    const size_t stitches = base.GetCachedDesign()->GetStitchCount();
    const auto temporary = base.GetTemporaryFinishedDesign();
    ASSERT_TRUE(temporary);
    EXPECT_EQ(Qh4::GetBounds(*temporary, Qh4::EGetBounds::Stitches), (RectI{1000, 0, 1200, 100}));
    EXPECT_EQ(temporary->GetGroupId(), "g");
    EXPECT_EQ(temporary->GetDesignText(Qh4::EmbTextType::Notes, {}), "notes");

    // The returned value is empty because the result is in base itself: a source design of
    // stitches replaces the objects. Hoop side and notes stay in the state, the group id is
    // cleared, and the source design carries a record with the file bytes.
    EXPECT_TRUE(base.CreateFinishedElement().Empty());
    const auto& s = base.State();
    EXPECT_FALSE(s.shapeList);
    EXPECT_TRUE(s.groupId.empty());
    EXPECT_EQ(s.hoopSide, Qh4::EmbHoopSide::Second);
    EXPECT_EQ(s.notes, "notes");
    const auto source = base.GetSourceDesign();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetStitchCount(), stitches);
    const auto record = std::dynamic_pointer_cast<const CEmbVodSubDesignParam>(source->GetRecreationParams());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->StitchAttributesData, base.VodFileBytes());
}

// Expected values from the rotation and scale arithmetic worked out by hand.
TEST(VodElementBase, TransformArithmetic)
{
    CVodElementBase base = Loaded();
    base.MutatedGeneralState().translationTransform = AffineTransform{1, 0, 0, 1, 100, 0};
    PointF origin{0, 0};
    // A turn of 1e-9 is too small to count and returns false. The quarter turn that follows
    // carries the position from (100, 0) to (0, 100), since a positive angle takes x towards y.
    EXPECT_FALSE(base.CalculateRotation(1e-9f, &origin));
    EXPECT_TRUE(base.CalculateRotation(kPi / 2, &origin));
    EXPECT_NEAR(base.State().translationTransform.m4, 0, 1e-4);
    EXPECT_NEAR(base.State().translationTransform.m5, 100, 1e-4);
    EXPECT_NEAR(base.GetRotationAngle(), 90, 1e-4);

    // Scaling by (2, 1) about the origin: a quarter-turned element grows along its y.
    base.MutatedGeneralState().translationTransform = AffineTransform{1, 0, 0, 1, 10, 10};
    // After the quarter turn the element's own y axis lies along the outer x axis, so the factor 2
    // lands in m3 and m0 stays 1. The position is scaled in outer coordinates: (10, 10) becomes
    // (20, 10).
    base.ScaleOperation(PointF{0, 0}, 2, 1);
    EXPECT_NEAR(base.State().scaleTransform.m0, 1, 1e-6);
    EXPECT_NEAR(base.State().scaleTransform.m3, 2, 1e-6);
    EXPECT_EQ(base.State().translationTransform.m4, 20);
    EXPECT_EQ(base.State().translationTransform.m5, 10);

    CVodElementBase straight = Loaded();
    straight.MutatedGeneralState().translationTransform = AffineTransform{1, 0, 0, 1, 10, 10};
    straight.ScaleOperation(PointF{0, 0}, 2, 1);
    EXPECT_EQ(straight.State().scaleTransform, (AffineTransform{2, 0, 0, 1, 0, 0}));
    EXPECT_EQ(straight.State().translationTransform.m4, 20);

    // The transform applies scale, rotation, translation in this order.
    const AffineTransform f = base.GetTransform();
    // Scaling by (1, 2) takes (1, 1) to (1, 2), the quarter turn makes it (-2, 1), and the
    // translation (20, 10) gives (18, 11). Turning before scaling would give (19, 12).
    const PointF p = f.Apply(PointF{1, 1});
    EXPECT_NEAR(p.x, 20 - 2, 1e-4);
    EXPECT_NEAR(p.y, 10 + 1, 1e-4);

    // A corner drag with a tool that is no corner changes nothing.
    const auto* state = &straight.State();
    straight.ScaleOperation(500, 500, ExtendedEnum(eEditingTools::RotateHandle), false, false, RectI{0, 0, 200, 100});
    EXPECT_EQ(&straight.State(), state);
    // Dragging the bottom-right corner from (210, 110) to (410, 110) doubles x.
    straight.MutatedGeneralState().scaleTransform = AffineTransform{};
    straight.MutatedGeneralState().translationTransform = AffineTransform{1, 0, 0, 1, 10, 10};
    // The box starts at x = 10 and is 200 wide, so a right edge at 410 makes it 400 wide, a factor
    // of 2. The corner's y stays at 110, so m3 stays 1, and the opposite corner does not move.
    straight.ScaleOperation(410, 110, ExtendedEnum(eEditingTools::BottomRightHandle), false, false, RectI{0, 0, 200, 100});
    EXPECT_NEAR(straight.State().scaleTransform.m0, 2, 1e-5);
    EXPECT_NEAR(straight.State().scaleTransform.m3, 1, 1e-5);
    EXPECT_NEAR(straight.State().translationTransform.m4, 10, 1e-4);
}

TEST(VodElementBase, RotationAngleEdges)
{
    // The result differs from the angle in a record: 359.5 degrees reads as 0 here but is stored
    // as 3595 there. An element without objects is enough, since the angle comes from the matrix.
    struct Case {
        double degrees;
        float expected;
    } cases[] = {{359.5, 0.0f}, {-90, 270.0f}, {30, 30.0f}};
    for (const Case& c : cases) {
        CVodElementBase base;
        const double radians = c.degrees * 3.14159265358979323846 / 180.0;
        base.MutatedGeneralState().rotationTransform =
            AffineTransform{float(std::cos(radians)), float(std::sin(radians)), float(-std::sin(radians)),
                            float(std::cos(radians)), 0, 0};
        EXPECT_NEAR(base.GetRotationAngle(), c.expected, 1e-3) << c.degrees;
    }
}

TEST(VodElementBase, LargeObjectListsAndSlotsPastTheColours)
{
    // 100,000 colour objects: every one is a slot.
    ShapeListObjects::CShapeList list;
    // The objects all use the same thread, so the count of 100,000 shows that slots go by object
    // and not by distinct thread.
    for (int i = 0; i < 100000; ++i)
        list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(
            std::make_unique<ShapeListObjects::SColourStitch>(PointI{i % 100, i / 100}, QorTest::TestThread(1, 0, 0))));
    CVodElementBase large = Loaded(QorTest::VodBytesOf(list));
    EXPECT_EQ(large.State().shapeList->size(), 100000u);
    EXPECT_EQ(large.GetColourCount(), 100000u);

    // A thread chosen for a slot that no object has changes no stitch.
    CVodElementBase base = Loaded();
    const auto before = base.GetCachedDesign();
    base.SetColour(1000, QorTest::TestThread(80, 0, 0), nullptr);
    const auto after = base.GetCachedDesign();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->GetStitchCount(), before->GetStitchCount());
    EXPECT_EQ(CodeOf(after->GetColour(0)), "10");
    EXPECT_EQ(CodeOf(after->GetColour(1)), "11");
    EXPECT_EQ(CodeOf(base.GetColour(1000)), "80");
    EXPECT_EQ(base.GetColourCount(), 2u);
}

// A stitcher that makes nothing of a lone colour object still leaves one colour and
// one stitch at the object's point; the parameters are the standard ones.
TEST(VodElementBase, ColourObjectAloneWithAStitcherThatMakesNothing)
{
    // Records the parameters it gets and leaves the design it is given untouched, which forces the
    // element to supply the colour and the stitch itself.
    struct Silent : ShapeListObjects::IShapeListStitchPass {
        void CreateStitchesFinal(const ShapeListObjects::CShapeList&, const ShapeListObjects::CreateStitchesParams& p,
                                 Qh4::IEmbSubDesign&) override
        {
            params = p;
            ++calls;
        }
        ShapeListObjects::CreateStitchesParams params;
        int calls = 0;
    } silent;
    // The registered pointer refers to a local object, so it must be taken out again before this
    // function ends.
    ShapeListObjects::SetShapeListStitchPass(&silent);
    CVodElementBase base = Loaded(QorTest::ColourOnlyVod(PointI{12, -7}));
    const auto design = base.GetCachedDesign();
    // This comes before the first ASSERT because a failed ASSERT returns from the test at once and
    // would leave a pointer to a dead object registered.
    ShapeListObjects::SetShapeListStitchPass(nullptr);
    ASSERT_TRUE(design);
    EXPECT_EQ(silent.calls, 1);
    EXPECT_TRUE(silent.params.autoTies);
    EXPECT_EQ(silent.params.minGap.distance, 10);
    EXPECT_TRUE(silent.params.removeRedundantColours);
    EXPECT_EQ(silent.params.feltingNeedleLength, ShapeListObjects::DefaultFeltingNeedleLength());
    EXPECT_EQ(silent.params.progress, nullptr);
    EXPECT_EQ(silent.params.scale.sx, 1.0f);
    EXPECT_EQ(silent.params.scale.sy, 1.0f);
    EXPECT_EQ(design->GetColourCount(), 1u);
    EXPECT_EQ(CodeOf(design->GetColour(0)), "12");
    std::vector<PointI> points;
    Qh4::StitchAlgorithms::VisitAllStitches(*design, [&](const Qh4::CEmbStitch& st, unsigned, unsigned) {
        points.push_back(st.pt);
    });
    // The expected vector repeats the point once per counted stitch, so the check holds for
    // whatever number was made. Zero stitches would match an empty vector, hence the check that
    // follows.
    EXPECT_EQ(points, (std::vector<PointI>(design->GetStitchCount(), PointI{12, -7})));
    EXPECT_FALSE(points.empty());
}
