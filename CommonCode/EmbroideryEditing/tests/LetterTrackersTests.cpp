/*
 * Exercises the trackers that shape a lettering: the factory and copy functions, a block tracker's
 * copy splitting from its source on the first change, and the handle menu. States are compared
 * whole by writing a tracker to bytes with Store(), so a field lost in a copy shows up without
 * being named. Block() gives the block tests one known starting tracker. The menu is checked in
 * two steps: the full list of operations first, then what single operations do to the tracker and
 * how often they report a change.
 */
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "Fundamentals/BaseArchiver.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::RectI;
using LetterLib::EBlockSide;
using LetterLib::EBlockTrackerType;
using LetterTracker::Operation;

namespace {

// The reference cast throws std::bad_cast for a tracker that does not derive from LLBaseTracker,
// so a FakeTracker cannot be stored this way.
std::vector<uint8_t> Store(const std::shared_ptr<LetterLib::IBaseTracker>& tracker)
{
    MemoryWriteArchiverT<CBaseArchiver> w;
    dynamic_cast<LetterLib::LLBaseTracker&>(*tracker).Serialize(w);
    return w.GetBytes();
}

// Mirroring is switched off before the sides are set, so that each side holds its own settings;
// the mirrored cases further down show a change to one side reaching the other. Both sides get
// equal settings, so a later difference between them comes from the operation under test.
std::shared_ptr<CBlockTracker> Block()
{
    auto t = std::dynamic_pointer_cast<CBlockTracker>(Trackers::getTracker(Trackers::Block));
    t->InitializeTrackerBounds(RectI{-100, -50, 100, 50});
    t->SetIsReflectTopBottom(false);
    t->SetSideInfo(EBlockSide::top, EBlockTrackerType::simpleQorCurve, 4);
    t->SetSideInfo(EBlockSide::bottom, EBlockTrackerType::simpleQorCurve, 4);
    return t;
}

// Implements the interface without deriving from a class the factory makes. That is how the tests
// reach the answers for an unknown tracker: no kind and no copy.
struct FakeTracker : LetterLib::IBaseTracker {
    bool IsTrackerDeprecatedForLp2() const override { return false; }
};

} // namespace

TEST(LetterTrackers, FactoryMakesOneClassPerKind)
{
    // The position in this list is the kind number. It is indexed without a bounds check, so a new
    // kind needs its class added here at the matching place.
    const std::vector<const std::type_info*> classes = {&typeid(CRectangleTracker), &typeid(CCircleTracker),
                                                        &typeid(CBridgeTracker),    &typeid(CSideSlopeTracker),
                                                        &typeid(CWavyLineTracker),  &typeid(CBlockTracker)};
    for (uint32_t kind = 0; kind < Trackers::kTrackerKindCount; ++kind) {
        const auto t = Trackers::getTracker(kind);
        ASSERT_TRUE(t) << kind;
        EXPECT_EQ(typeid(*t), *classes[kind]) << kind;
        EXPECT_EQ(Trackers::KindOf(t.get()), kind);
    }
    // 6 is the first number after the last kind, and 0xFFFFFFFF is what -1 becomes as an unsigned
    // kind. Both give an empty pointer, as do copying nothing and copying an unknown class.
    EXPECT_FALSE(Trackers::getTracker(6));
    EXPECT_FALSE(Trackers::getTracker(0xFFFFFFFF));
    EXPECT_FALSE(Trackers::copyTracker({}));
    EXPECT_FALSE(Trackers::copyTracker(std::make_shared<FakeTracker>()));
    FakeTracker fake;
    EXPECT_FALSE(Trackers::KindOf(&fake));
}

TEST(LetterTrackers, CopyKeepsTheStoredFormByteForByte)
{
    for (uint32_t kind = 0; kind < Trackers::kTrackerKindCount; ++kind) {
        const auto source = Trackers::getTracker(kind);
        auto& base = dynamic_cast<LetterLib::LLBaseTracker&>(*source);
        // Bounds, an uneven scale and a move take the tracker away from its initial state. A copy
        // that merely made a fresh tracker of the same class would then fail the byte comparison.
        // The scaling is ended before the copy is taken.
        base.InitializeTrackerBounds(RectI{-120, -40, 80, 60});
        base.Offset(33, -7);
        base.ScaleOperation(PointF{0, 0}, 1.5f, 0.75f);
        base.ScaleOperationEnd();
        // The pointer form of the cast gives null for a class without rotation, and such a kind
        // goes through the test unturned.
        if (auto* rotate = dynamic_cast<LetterLib::LLRotateTracker*>(source.get()))
            rotate->SetRotation(25);
        const auto copy = Trackers::copyTracker(source);
        ASSERT_TRUE(copy) << kind;
        EXPECT_NE(copy, source);
        EXPECT_EQ(typeid(*copy), typeid(*source)) << kind;
        const auto bytes = Store(source);
        // Two empty stores would also compare equal, so the source must have written something for
        // the next check to mean anything.
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(Store(copy), bytes) << kind;
        // Moving the copy leaves the source where it was.
        const Maths::AffineTransform at = base.GetTranslate();
        // The copy has to carry the placement along with the shape; only then does moving it by
        // (10, 10) show whether the two share that state.
        EXPECT_EQ(dynamic_cast<LetterLib::LLBaseTracker&>(*copy).GetTranslate(), at) << kind;
        dynamic_cast<LetterLib::LLBaseTracker&>(*copy).Offset(10, 10);
        EXPECT_EQ(base.GetTranslate(), at) << kind;
        EXPECT_EQ(Store(source), bytes) << kind;
    }
}

TEST(LetterTrackers, BlockCopyChangesOnItsOwn)
{
    const auto source = Block();
    const auto before = Store(source);
    const auto copy = std::dynamic_pointer_cast<CBlockTracker>(Trackers::copyTracker(source));
    ASSERT_TRUE(copy);
    // Addresses are compared, not contents, so calling Impl() must not itself separate the two
    // trackers.
    EXPECT_EQ(&copy->Impl(), &source->Impl()); // shared until changed
    copy->SetSideInfo(EBlockSide::top, EBlockTrackerType::arch, 4);
    copy->AddPoints(EBlockSide::bottom, 3);
    // The source must give the same bytes after two kinds of change to the copy: a new side type
    // and added points. Either one writing into the shared state would show here.
    EXPECT_EQ(Store(source), before);
    EXPECT_NE(Store(copy), before);
    EXPECT_EQ(source->GetSideInfo(EBlockSide::top).type, EBlockTrackerType::simpleQorCurve);
}

TEST(LetterTrackers, FontMenuHandleKeepsFourteenPixelsLeftOfTheTopLine)
{
    const auto t = Block();
    const auto first = t->PointsOnSide(EBlockSide::top).front();
    // The distance is constant on screen, so in design units it shrinks as the zoom grows: 14 /
    // 0.5 = 28 units, 14 / 2 = 7 and 14 / 7 = 2. The height does not depend on the zoom.
    for (float zoom : {0.5f, 1.0f, 2.0f, 7.0f}) {
        const auto handle = t->GetFontMenuHandle(zoom);
        ASSERT_TRUE(handle) << zoom;
        EXPECT_FLOAT_EQ(handle->x, float(first.x) - 14.0f / zoom) << zoom;
        EXPECT_FLOAT_EQ(handle->y, float(first.y)) << zoom;
    }
}

TEST(LetterTrackers, BlockHandleMenuInOrder)
{
    const auto t = Block();
    // The top, the bottom and the constraint get different settings, so that the marked entry of
    // each group in the list below can be told apart.
    t->SetSideInfo(EBlockSide::top, EBlockTrackerType::simpleQorCurve, 4);
    t->SetSideInfo(EBlockSide::bottom, EBlockTrackerType::arch, 4);
    t->SetConstraints({LetterLib::EBlockConstraint::perspective, false});
    const uint32_t I = Operation::Item, S = Operation::Separator;
    const uint32_t top = Operation::TopLine, bottom = Operation::BottomLine, all = Operation::WholeTracker;
    // The first flag marks the current setting: 4 for the curve on top, 3 for the arch at the
    // bottom, 11 for the perspective constraint. The second flag is clear on separators and
    // submenu marks, and on bottom entries 5 to 7 while that side is an arch. The top entries
    // stand directly in the menu, the bottom ones between a submenu start and end. Equality covers
    // the order as well, so moving an entry breaks the test.
    const std::vector<Operation> expected = {
        {I, top, 0, false, true},       {I, top, 1, false, true},       {I, top, 2, false, true},
        {I, top, 3, false, true},       {I, top, 4, true, true},        {I, top, 5, false, true},
        {I, top, 6, false, true},       {I, top, 7, false, true},       {S, all, 0, false, false},
        {I, all, 8, false, true},       {Operation::SubmenuStart, bottom, 0, false, false},
        {I, bottom, 0, false, true},    {I, bottom, 1, false, true},    {I, bottom, 2, false, true},
        {I, bottom, 3, true, true},     {I, bottom, 4, false, true},    {I, bottom, 5, false, false},
        {I, bottom, 6, false, false},   {I, bottom, 7, false, false},   {Operation::SubmenuEnd, bottom, 0, false, false},
        {S, all, 0, false, false},      {I, all, 9, false, true},       {I, all, 10, false, true},
        {I, all, 11, true, true},       {I, all, 12, false, true},      {I, all, 13, false, true},
        {S, all, 0, false, false},      {I, all, 14, false, true},
    };
    EXPECT_EQ(LetterTracker::OperationsOf(*t), expected);
}

TEST(LetterTrackers, LetteringOffersTheMenuOnlyForABlockEnvelope)
{
    auto l = CLettering::CreateElement();
    l->SetLetterEnvelope({22, true, 0});
    // 28 is the length of the full list in the preceding test, with separators and submenu marks
    // counted.
    EXPECT_EQ(l->GetTrackerOperations().size(), 28u);
    l->SetLetterEnvelope({0, false, 0});
    EXPECT_TRUE(l->GetTrackerOperations().empty());
}

TEST(LetterTrackers, OperationsChangeTheBlockTracker)
{
    struct Case {
        const char* what;
        bool mirrored;
        Operation op;
        uint32_t topAdded, bottomAdded;
    };
    // With mirroring on, points added to one side appear on both: adding 3 to the bottom gives 3
    // and 3, against 0 and 3 without it. The whole tracker names no side, so no points are added,
    // yet the command still returns true and reports one change.
    const Case points[] = {
        {"add 3 to bottom, mirrored", true, {0, Operation::BottomLine, Operation::Add3Points}, 3, 3},
        {"add 3 to bottom", false, {0, Operation::BottomLine, Operation::Add3Points}, 0, 3},
        {"add 1 to top", false, {0, Operation::TopLine, Operation::AddPoint}, 1, 0},
        {"add 1 to top, mirrored", true, {0, Operation::TopLine, Operation::AddPoint}, 1, 1},
        {"add to the whole tracker", false, {0, Operation::WholeTracker, Operation::AddPoint}, 0, 0},
    };
    for (const Case& c : points) {
        const auto t = Block();
        t->SetIsReflectTopBottom(c.mirrored);
        // The counts are read after mirroring is set, so an effect of the switch itself is not
        // taken for added points.
        const uint32_t top = t->GetSideInfo(EBlockSide::top).count, bottom = t->GetSideInfo(EBlockSide::bottom).count;
        int changed = 0;
        EXPECT_TRUE(LaunchCommand_FontMenuHandleInfo(*t, c.op, [&] { ++changed; })) << c.what;
        EXPECT_EQ(changed, 1) << c.what;
        EXPECT_EQ(t->GetSideInfo(EBlockSide::top).count, top + c.topAdded) << c.what;
        EXPECT_EQ(t->GetSideInfo(EBlockSide::bottom).count, bottom + c.bottomAdded) << c.what;
    }

    const auto t = Block();
    int changed = 0;
    const auto count = [&] { ++changed; };
    EXPECT_TRUE(LaunchCommand_FontMenuHandleInfo(*t, {0, Operation::BottomLine, Operation::Diamond}, count));
    EXPECT_EQ(t->GetSideInfo(EBlockSide::bottom).type, EBlockTrackerType::diamond);
    // A side type applied to the whole tracker leaves the top as it was, but counts as handled and
    // runs the callback.
    EXPECT_TRUE(LaunchCommand_FontMenuHandleInfo(*t, {0, Operation::WholeTracker, Operation::Arch}, count));
    EXPECT_EQ(t->GetSideInfo(EBlockSide::top).type, EBlockTrackerType::simpleQorCurve);
    const bool mirrored = t->IsReflectTopBottom();
    // This command is a toggle, as is the even distribution below, so the test compares with the
    // value read just before it.
    EXPECT_TRUE(LaunchCommand_FontMenuHandleInfo(*t, {0, Operation::WholeTracker, Operation::MatchTopAndBottom}, count));
    EXPECT_NE(t->IsReflectTopBottom(), mirrored);
    EXPECT_TRUE(LaunchCommand_FontMenuHandleInfo(*t, {0, Operation::WholeTracker, Operation::ConstraintItalic}, count));
    EXPECT_EQ(t->GetConstraints().kind, LetterLib::EBlockConstraint::italic);
    const bool even = t->GetConstraints().evenDistribution;
    EXPECT_TRUE(
        LaunchCommand_FontMenuHandleInfo(*t, {0, Operation::WholeTracker, Operation::ForceEvenDistribution}, count));
    EXPECT_NE(t->GetConstraints().evenDistribution, even);
    // One call each for diamond, arch, match, italic and even distribution.
    EXPECT_EQ(changed, 5);
    // 15 is one past 14, the last command in the menu. It is refused, and the callback must not
    // run, so the count stays at 5.
    EXPECT_FALSE(LaunchCommand_FontMenuHandleInfo(*t, {0, Operation::WholeTracker, 15}, count));
    EXPECT_EQ(changed, 5);
}
