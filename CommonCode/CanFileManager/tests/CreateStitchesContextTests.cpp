/*
 * These tests check the stitch-creation context, the object stitch buffers it fills, and the scope
 * that sets its area connection. Stitches and threads added to the context go to the object on top
 * of its stack and also into a recent history that outlives the pop of that object. Adding a whole
 * finished object instead replaces or extends that history from the object's own buffer. Saving
 * and restoring state is checked against all of this, so a change to how the history, the stack or
 * the counters are kept will show up in several tests at once.
 */
#include "FakeObjects.h"

#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ShapeListObjects;
using namespace FakeObjects;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// The x coordinate doubles as the stitch's identity: tests add stitches with known x values and
// read them back to see which survived and in what order.
CEmbStitch At(int x, EmbStitchType t = EmbStitchType::Stitch) { return CEmbStitch({x, 0}, t, true, true); }

CEmbThread Named(const std::string& name)
{
    CEmbThread t;
    t.nickName = name;
    return t;
}

// Asks for exactly as many stitches as the context holds, so the result is the whole history,
// oldest first.
std::vector<int> RecentX(const ICreateStitchesContext& c)
{
    std::vector<CEmbStitch> out(c.GetStitchesCount());
    c.GetRecentStitches(out.size(), out.data());
    std::vector<int> xs;
    for (const auto& s : out)
        xs.push_back(s.pt.x);
    return xs;
}

std::vector<std::string> RecentColours(const ICreateStitchesContext& c)
{
    std::vector<CEmbThread> out(c.GetColoursCount());
    c.GetRecentColours(out.size(), out.data());
    std::vector<std::string> names;
    for (const auto& t : out)
        names.push_back(t.nickName);
    return names;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty context at
// scale 1 and no felting needle length.
struct Context : ::testing::Test {
    std::unique_ptr<ICreateStitchesContext> c = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
};

} // namespace

TEST_F(Context, NewContextState)
{
    // The two scales differ so that swapping x and y would fail the checks below.
    auto d = ICreateStitchesContext::MakeDefault(2.0, 0.5, 12);
    EXPECT_EQ(d->GetSx(), 2.0);
    EXPECT_EQ(d->GetSy(), 0.5);
    ASSERT_TRUE(d->GetFeltingNeedleLength());
    EXPECT_EQ(*d->GetFeltingNeedleLength(), 12);
    EXPECT_FALSE(c->GetFeltingNeedleLength());
    EXPECT_EQ(d->GetStitchesCount(), 0u);
    EXPECT_FALSE(d->GetIsInFeltingBlock());
    EXPECT_EQ(d->GetAreaDivivirion(), ECreateStitchesDivivirion::None);
    EXPECT_EQ(d->GetDib(), nullptr);
    ASSERT_NE(d->GetStitchManagerContext(), nullptr);
    auto* record = d->GetStitchManagerContext();
    EXPECT_EQ(record->patternPhase, 0);
    EXPECT_EQ(record->patternPositionCount, 0);
    EXPECT_EQ(record->patternPositions[CStitchManagerContext::kPatternPositions - 1], 0);
    EXPECT_EQ(record->shortLengthIndex, 0);
    record->patternPhase = 3;
    record->patternPositionCount = 2;
    // Entry 199 lies far beyond the count of 2 set above, so a reset that cleared just the counted
    // entries would leave the 7 behind.
    record->patternPositions[199] = 7;
    record->shortLengthIndex = 2;
    // The record pointer is taken once and read again after the reset, so the reset has to clear
    // the record in place and not put a new one in its stead.
    d->ResetStitchManagerContext();
    EXPECT_EQ(record->patternPhase, 0);
    EXPECT_EQ(record->patternPositionCount, 0);
    EXPECT_EQ(record->patternPositions[199], 0);
    EXPECT_EQ(record->shortLengthIndex, 0);
}

TEST_F(Context, NullOrMissingCurrentObjectTakesNothing)
{
    c->Add(At(1)); // empty stack
    c->PushCurrentObject(nullptr);
    c->Add(At(2));
    c->Add(Named("a"));
    // What is dropped for want of an object must stay out of the history too, not just out of the
    // object's count.
    EXPECT_EQ(c->StitchesInCurrentObject(), 0u);
    EXPECT_EQ(c->GetStitchesCount(), 0u);
    EXPECT_EQ(c->GetColoursCount(), 0u);
    c->PopCurrentObject();
    c->PopCurrentObject(); // on an empty stack: nothing
}

TEST_F(Context, StitchesGoToTheTopObjectAndAreCounted)
{
    PairStitch a, b;
    c->PushCurrentObject(&a);
    c->Add(At(1));
    c->PushCurrentObject(&b);
    c->Add(At(2));
    c->Add(At(3));
    c->Add(Named("b"));
    EXPECT_EQ(c->StitchesInCurrentObject(), 2u);
    c->PopCurrentObject();
    EXPECT_EQ(c->StitchesInCurrentObject(), 1u);
    // With a null target the buffer copies nothing and answers how many entries it would give,
    // here limited to 99.
    EXPECT_EQ(a.GetStitchBuffer()->GetStitches(nullptr, 99), 1u);
    EXPECT_EQ(b.GetStitchBuffer()->GetStitches(nullptr, 99), 2u);
    EXPECT_EQ(b.GetStitchBuffer()->GetColours(nullptr, 99), 1u);
    EXPECT_EQ(RecentX(*c), (std::vector<int>{1, 2, 3}));
}

TEST_F(Context, RecentWindowKeepsTheNewestMillion)
{
    PairStitch a;
    c->PushCurrentObject(&a);
    // One more than the 1048576 stitches the window holds, so exactly one stitch, the one at x 0,
    // has to fall out.
    const int total = 1048577;
    for (int i = 0; i < total; ++i)
        c->Add(At(i));
    EXPECT_EQ(c->GetStitchesCount(), 1048576u);
    CEmbStitch first[1];
    // The oldest live stitch is the second one added.
    std::vector<CEmbStitch> all(c->GetStitchesCount());
    c->GetRecentStitches(all.size(), all.data());
    EXPECT_EQ(all.front().pt.x, 1);
    EXPECT_EQ(all.back().pt.x, total - 1);
    EXPECT_EQ(c->GetRecentStitches(1, first), 1u);
    EXPECT_EQ(first[0].pt.x, total - 1);
    // The object's own count is not bound by the window and still includes the stitch that the
    // history has dropped.
    EXPECT_EQ(c->StitchesInCurrentObject(), uint32_t(total));
}

TEST_F(Context, AddingAnObjectContinuesTheHistoryWithItsLast256)
{
    PairStitch current, cached;
    c->PushCurrentObject(&current);
    // These run from 0 down to -299, so any of them left in the history would stand out from the
    // expected 744 to 999.
    for (int i = 0; i < 300; ++i)
        c->Add(At(-i));
    c->PopCurrentObject();
    {
        auto b = cached.GetStitchBuffer();
        for (int i = 0; i < 1000; ++i)
            b->Add(At(i));
    }
    c->Add(cached);
    std::vector<int> expected;
    // The last 256 of 1000 stitches begin at index 1000 - 256 = 744.
    for (int i = 744; i < 1000; ++i)
        expected.push_back(i);
    EXPECT_EQ(RecentX(*c), expected);
    EXPECT_EQ(cached.GetStitchBuffer()->GetStitches(nullptr, 2000), 1000u);

    PairStitch emptyObject;
    c->PushCurrentObject(&current);
    for (int i = 0; i < 100; ++i)
        c->Add(At(5000 + i));
    c->PopCurrentObject();
    // An empty object brings no stitches but still trims. The history holds 744 to 999 and then
    // 5000 to 5099, 356 in all; cutting it to 256 drops the oldest 100, so it starts at 844.
    c->Add(emptyObject);
    EXPECT_EQ(c->GetStitchesCount(), 256u);
    EXPECT_EQ(RecentX(*c).front(), 744 + 100);
}

TEST_F(Context, AddingAnObjectBringsTheColoursOfItsColourChanges)
{
    PairStitch cached;
    {
        auto b = cached.GetStitchBuffer();
        b->Add(Named("old"));
        b->Add(Named("x"));
        b->Add(Named("y"));
        for (int i = 0; i < 3; ++i) {
            b->Add(At(i, EmbStitchType::ColourChange));
            b->Add(At(i));
        }
    }
    c->Add(cached);
    EXPECT_EQ(RecentColours(*c), (std::vector<std::string>{"old", "x", "y"}));

    PairStitch fewer;
    {
        auto b = fewer.GetStitchBuffer();
        b->Add(Named("p"));
        b->Add(Named("q"));
        // Three colour changes but two threads: the number of colours taken is limited by what the
        // buffer holds.
        for (int i = 0; i < 3; ++i)
            b->Add(At(i, EmbStitchType::ColourChange));
    }
    auto d = ICreateStitchesContext::MakeDefault(1, 1, {});
    d->Add(fewer);
    EXPECT_EQ(RecentColours(*d), (std::vector<std::string>{"p", "q"}));
}

TEST_F(Context, FeltingBlockFollowsColourChanges)
{
    FakeColourChange felting;
    auto effect = std::make_shared<QorSoftware::Qh4::CE_FeltingNeedle>();
    felting.thread.colourEffect = effect;
    FakeColourChange ordinary;
    PairStitch other;

    c->SetFeltingNeedleState(felting);
    EXPECT_TRUE(c->GetIsInFeltingBlock());
    // An object that is no colour change leaves the felting state as it was.
    c->SetFeltingNeedleState(other);
    EXPECT_TRUE(c->GetIsInFeltingBlock());
    c->Add(other); // goes through the same state change
    EXPECT_TRUE(c->GetIsInFeltingBlock());
    c->Add(ordinary);
    EXPECT_FALSE(c->GetIsInFeltingBlock());
    c->SetIsInFeltingBlock(true);
    c->SetFeltingNeedleState(ordinary);
    EXPECT_FALSE(c->GetIsInFeltingBlock());
}

TEST_F(Context, PopStateRestoresEverythingButTheAreaConnection)
{
    PairStitch a, b;
    c->PushCurrentObject(&a);
    auto stop = At(1, EmbStitchType::Stop);
    // The attached data is polymorphic, so the restored stitch must carry a StopData with its
    // text, not just its position and type.
    stop.stitchData = std::make_unique<QorSoftware::Qh4::StopData>("card");
    c->Add(stop);
    c->Add(Named("a"));
    c->PushState();

    c->PushCurrentObject(&b);
    c->Add(At(2));
    c->Add(Named("b"));
    c->SetIsInFeltingBlock(true);
    c->SetSx(3.0);
    // Asking for five when two are held empties the history, so PopState has to bring back the
    // first stitch and not merely drop the later one.
    c->PopRecentStitches(5);
    c->SetAreaDivivirion(ECreateStitchesDivivirion::CloseStitchingLines);
    c->PopState();

    EXPECT_EQ(RecentX(*c), (std::vector<int>{1}));
    EXPECT_EQ(RecentColours(*c), (std::vector<std::string>{"a"}));
    EXPECT_FALSE(c->GetIsInFeltingBlock());
    EXPECT_EQ(c->GetSx(), 1.0);
    // The top of the stack is object a again, with the one stitch it had when the state was saved.
    EXPECT_EQ(c->StitchesInCurrentObject(), 1u);
    EXPECT_EQ(c->GetAreaDivivirion(), ECreateStitchesDivivirion::CloseStitchingLines);
    CEmbStitch restored;
    c->GetRecentStitches(1, &restored);
    auto* data = dynamic_cast<const QorSoftware::Qh4::StopData*>(restored.GetEmbStitchData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text, "card");
    c->PopState(); // none saved: nothing
    EXPECT_EQ(c->GetStitchesCount(), 1u);
}

TEST_F(Context, RecentQueriesAndPops)
{
    PairStitch a;
    c->PushCurrentObject(&a);
    for (int i = 0; i < 3; ++i)
        c->Add(At(i));
    for (const char* n : {"a", "b", "c", "d"})
        c->Add(Named(n));
    CEmbStitch out[5];
    EXPECT_EQ(c->GetRecentStitches(5, out), 3u);
    EXPECT_EQ(out[2].pt.x, 2);
    // A null target is accepted when no stitches are asked for.
    EXPECT_EQ(c->GetRecentStitches(0, nullptr), 0u);
    CEmbThread two[2];
    EXPECT_EQ(c->GetRecentColours(2, two), 2u);
    // Of a, b, c and d the newest two are c and d, and they are handed out oldest first.
    EXPECT_EQ(two[0].nickName, "c");
    c->PopRecentStitches(1);
    EXPECT_EQ(RecentX(*c), (std::vector<int>{0, 1}));
    c->PopRecentColours(10);
    EXPECT_EQ(c->GetColoursCount(), 0u);
}

TEST(StitchBuffer, DefaultBufferCopiesTheNewestEntries)
{
    auto b = IMyObjectStitchBuffer::MakeDefault();
    EXPECT_EQ(b->BeginStitch(), nullptr);
    EXPECT_EQ(b->EndStitch(), nullptr);
    for (int i = 1; i <= 5; ++i)
        b->Add(At(i));
    CEmbStitch two[2];
    EXPECT_EQ(b->GetStitches(two, 2), 2u);
    EXPECT_EQ(two[0].pt.x, 4);
    EXPECT_EQ(two[1].pt.x, 5);
    EXPECT_EQ(b->GetStitches(nullptr, 100), 5u);
    EXPECT_EQ(b->EndStitch() - b->BeginStitch(), 5);

    auto other = IMyObjectStitchBuffer::MakeDefault();
    other->Add(Named("t"));
    other->Add(*b);
    // The source grows while it is being copied, so the append must not rely on pointers or an end
    // taken from storage that may move. Five stitches become ten and one colour becomes two.
    other->Add(*other); // itself: doubles
    EXPECT_EQ(other->GetStitches(nullptr, 100), 10u);
    const auto colours = other->GetColourBuffer();
    EXPECT_EQ(colours.second - colours.first, 2);
    b->Clear();
    EXPECT_EQ(b->GetStitches(nullptr, 100), 0u);
}

TEST(StitchBuffer, ObjectStitchesThroughTheContextScaled)
{
    PairStitch s({10, -5}, {3, 7}, 60);
    // A leftover stitch from an earlier run; the count of 2 below shows that CreateStitches clears
    // the buffer before it fills it.
    s.GetStitchBuffer()->Add(At(999));
    auto c = ICreateStitchesContext::MakeDefault(1.5, 0.5, {});
    s.CreateStitches(*c);
    EXPECT_FALSE(s.IsDirty());
    auto b = s.GetStitchBuffer();
    ASSERT_EQ(b->GetStitches(nullptr, 9), 2u);
    // Scaling 10 and -5 by 1.5 and 0.5 gives 15 and -2.5, and halves round away from zero, hence
    // -3. The second point goes from 4.5 and 3.5 to 5 and 4.
    EXPECT_EQ(b->BeginStitch()[0].pt, (PointI{15, -3}));
    EXPECT_EQ(b->BeginStitch()[1].pt, (PointI{5, 4}));
    EXPECT_EQ(c->GetStitchesCount(), 2u);
}

TEST(CreateStitchesContext, AreaConnectionScopeRestoresThePreviousValue)
{
    auto c = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    // The starting value differs from the default None, so a scope that merely reset to the
    // default would fail at the end.
    c->SetAreaDivivirion(ECreateStitchesDivivirion::Connected);
    try {
        auto outer = MakeAreaDivivirionScope(*c, ECreateStitchesDivivirion::CloseStitchingLines);
        EXPECT_EQ(c->GetAreaDivivirion(), ECreateStitchesDivivirion::CloseStitchingLines);
        {
            auto inner = MakeAreaDivivirionScope(*c, ECreateStitchesDivivirion::None);
            EXPECT_EQ(c->GetAreaDivivirion(), ECreateStitchesDivivirion::None);
        }
        EXPECT_EQ(c->GetAreaDivivirion(), ECreateStitchesDivivirion::CloseStitchingLines);
        // Unwinding destroys the outer scope, which must put back Connected even though the block
        // never reaches its end.
        throw std::runtime_error("stitching failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(c->GetAreaDivivirion(), ECreateStitchesDivivirion::Connected);
}
