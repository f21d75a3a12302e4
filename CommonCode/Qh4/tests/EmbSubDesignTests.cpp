/*
 * Pins down the behaviour of the stitch container CEmbSubDesign: editing by index, range errors,
 * threads, texts, visiting, readers and cloning. The helper designs give stitches x values equal
 * to their starting positions, so a list of x values shows which stitch went where. Several tests
 * run one edit twice, on the class and through a call qualified with IEmbSubDesign::, which skips
 * virtual dispatch and runs the interface's own body; both must agree. Failures are compared by
 * the literal text of std::out_of_range. The tests build their own designs and share no state, so
 * they can run in any order.
 */
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/IO/RecreationParameters.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointI;

namespace {
// The two trailing flags are selected and visible, both on. Tests that need an unselected or
// hidden stitch must build it themselves.
CEmbStitch S(int x, EmbStitchType t = EmbStitchType::Stitch) { return CEmbStitch(PointI{x, 0}, t, true, true); }

// Reads through the interface only, so it works for any implementation and keeps the stored order.
std::vector<int> Xs(const IEmbSubDesign& d)
{
    std::vector<int> xs;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i)
        xs.push_back(d.GetStitchAt(i).pt.x);
    return xs;
}

// The four stitches have x values 0 to 3, so index and x agree until the first edit.
CEmbSubDesign FourStitches()
{
    CEmbSubDesign d;
    for (int x = 0; x < 4; ++x)
        d.AddStitch(S(x));
    return d;
}

// Only std::out_of_range is turned into text. Another exception type passes through and fails the
// calling test, and a call that does not throw yields a text that matches none of the expected
// messages.
template <class Fn>
std::string MessageOf(Fn&& fn)
{
    try {
        fn();
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return "no exception";
}

// The smallest concrete record the tests can attach to a design. Clone must build the derived
// type, since a copy made as the base would lose it.
struct TestRecord : libQh4::RecreationParameters {
    std::unique_ptr<RecreationParameters> Clone() const override { return std::make_unique<TestRecord>(*this); }
};
} // namespace

TEST(EmbSubDesign, NewSubDesignIsEmpty)
{
    const CEmbSubDesign d;
    EXPECT_EQ(d.GetType(), EmbSubDesignType::Embroidery);
    EXPECT_EQ(d.GetHoopSide(), EmbHoopSide::First);
    EXPECT_EQ(d.GetGroupId(), "");
    EXPECT_EQ(d.GetStitchCount(), 0u);
    EXPECT_EQ(d.GetColourCount(), 0u);
    EXPECT_TRUE(d.EnumerateTextTypes().empty());
    EXPECT_FALSE(d.GetRecreationParams());
}

TEST(EmbSubDesign, AddColourStitchAppendsStitchAndThread)
{
    CEmbSubDesign d;
    d.AddColourStitch(MakeSoldierBlue(), PointI{3, 4}, false, true);
    // Leaving out the last two arguments makes the stitch selected and visible, which the check on
    // stitch 1 relies on.
    d.AddColourStitch(MakeEmbThread(1, 2, 3, 40, MaterialType::Poly, "M", "1", ""), PointI{5, 6});
    ASSERT_EQ(d.GetStitchCount(), 2u);
    ASSERT_EQ(d.GetColourCount(), 2u);
    EXPECT_EQ(d.GetStitchAt(0).stitchType, EmbStitchType::ColourChange);
    EXPECT_FALSE(d.GetStitchAt(0).selected);
    EXPECT_TRUE(d.GetStitchAt(1).selected && d.GetStitchAt(1).visible);
    EXPECT_EQ(d.GetColour(0).nickName, "Soldier Blue");
    EXPECT_EQ(d.GetColour(1).manufacturerName, "M");
}

TEST(EmbSubDesign, InsertByIndexVectorsBothVersions)
{
    const std::vector<CEmbStitch> abc = {S(100), S(101), S(102)};
    struct Case {
        std::vector<unsigned> indices;
        std::vector<int> expected;
    };
    // Indices refer to the list before the insertion. With {1, 1, 3}, stitches 100 and 101 go
    // before old stitch 1 in their given order and 102 before old stitch 3. A descending list, or
    // one whose length differs from the number of stitches, changes nothing and raises no error.
    // Index 4 equals the size and appends.
    const Case cases[] = {
        {{1, 1, 3}, {0, 100, 101, 1, 2, 102, 3}},
        {{1, 0, 3}, {0, 1, 2, 3}},
        {{1, 1}, {0, 1, 2, 3}},
        {{0, 4, 4}, {100, 0, 1, 2, 3, 101, 102}},
    };
    for (const auto& c : cases) {
        CEmbSubDesign single = FourStitches();
        single.InsertStitchesAt(abc, c.indices);
        EXPECT_EQ(Xs(single), c.expected);
        CEmbSubDesign generic = FourStitches();
        generic.IEmbSubDesign::InsertStitchesAt(abc, c.indices);
        EXPECT_EQ(Xs(generic), c.expected);
    }
}

// The design's own index-vector edits work in place; the interface's forms (one stitch
// run at a time) are the plain reference. Stops carry their text, which must travel
// with its stitch.
TEST(EmbSubDesign, InPlaceIndexEditsMatchTheOneAtATimeForms)
{
    // Turns a design into comparable strings, x alone or "x:text" for a stop with data. An edit
    // that moved a stitch but left its text behind would therefore show as a difference.
    auto text = [](const IEmbSubDesign& d) {
        std::vector<std::string> out;
        for (unsigned i = 0; i < d.GetStitchCount(); ++i) {
            // The named copy keeps the stitch data alive while stop points into it. The cast gives
            // null for a stitch without data or with data of another kind, and then only x is
            // written.
            const CEmbStitch s = d.GetStitchAt(i);
            const auto* stop = dynamic_cast<const StopData*>(s.GetEmbStitchData());
            out.push_back(std::to_string(s.pt.x) + (stop ? ":" + stop->text : ""));
        }
        return out;
    };
    auto withStop = [](int x) {
        CEmbStitch s = S(x, EmbStitchType::Stop);
        s.stitchData = std::make_unique<StopData>("stop " + std::to_string(x));
        return s;
    };
    // The fixed seed makes all runs replay the same 200 rounds, so a round number in a failure
    // message is enough to reproduce it. The unsigned arithmetic wraps at 32 bits by design, and
    // the shift drops the low bits, which repeat after short periods in such a generator.
    uint32_t state = 7;
    auto next = [&](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int round = 0; round < 200; ++round) {
        CEmbSubDesign start;
        // Sizes run from 0 to 11, so empty designs occur in the range too. In that case next(size
        // + 1) can only give index 0.
        const uint32_t size = next(12);
        for (uint32_t i = 0; i < size; ++i)
            start.AddStitch(i % 3 == 0 ? withStop(int(i)) : S(int(i)));
        std::vector<CEmbStitch> added;
        std::vector<unsigned> at;
        const uint32_t count = 1 + next(5);
        for (uint32_t i = 0; i < count; ++i) {
            added.push_back(i % 2 ? withStop(100 + int(i)) : S(100 + int(i)));
            at.push_back(next(size + 1)); // the interface's form refuses indices past the end
        }
        // Insertion ignores a descending list, so without sorting many rounds would compare two
        // unchanged designs. Equal indices stay in and exercise runs of several stitches at one
        // place.
        std::sort(at.begin(), at.end());
        CEmbSubDesign fast = start, plain = start;
        fast.InsertStitchesAt(added, at);
        plain.IEmbSubDesign::InsertStitchesAt(added, at);
        ASSERT_EQ(text(fast), text(plain)) << "insertion, round " << round;

        // The rising loop collects about a third of the positions without repeats, which is the
        // strictly ascending form that removal requires. The list may also be empty.
        std::vector<unsigned> gone;
        for (unsigned i = 0; i < fast.GetStitchCount(); ++i)
            if (next(3) == 0)
                gone.push_back(i);
        // Both removals start from the same inserted design, so a difference here comes from
        // removal alone.
        CEmbSubDesign fastRemoved = fast, plainRemoved = fast;
        fastRemoved.RemoveStitchesAt(gone);
        plainRemoved.IEmbSubDesign::RemoveStitchesAt(gone);
        ASSERT_EQ(text(fastRemoved), text(plainRemoved)) << "removal, round " << round;
    }
}

TEST(EmbSubDesign, InsertBeyondEnd)
{
    CEmbSubDesign d = FourStitches();
    d.AddStitch(S(4));
    const CEmbStitch extra = S(7);
    // The form with a pointer and a count refuses index 7 in a design of five stitches, and the
    // next check shows that it throws before changing anything.
    EXPECT_EQ(MessageOf([&] { d.InsertStitchesAt(&extra, 1, 7); }), "Trying to insert beyond end of design.");
    EXPECT_EQ(d.GetStitchCount(), 5u);
    // The class's index-vector form is more lenient: an index past the end appends. The stitch
    // with x 7 lands at position 5, not 7.
    d.InsertStitchesAt(std::vector<CEmbStitch>{extra}, std::vector<unsigned>{7});
    EXPECT_EQ(Xs(d), (std::vector<int>{0, 1, 2, 3, 4, 7}));
}

TEST(EmbSubDesign, RemoveByIndexVectorsBothVersions)
{
    // Four lists that remove nothing: a repeated index, a descending pair, an index equal to the
    // size, and an empty list. No error is raised, and one design can serve both versions because
    // the first call must leave it as it was.
    const std::vector<std::vector<unsigned>> ignored = {{0, 0}, {2, 1}, {4}, {}};
    for (const auto& indices : ignored) {
        CEmbSubDesign d = FourStitches();
        d.RemoveStitchesAt(indices);
        EXPECT_EQ(d.GetStitchCount(), 4u);
        d.IEmbSubDesign::RemoveStitchesAt(indices);
        EXPECT_EQ(d.GetStitchCount(), 4u);
    }
    // Indices mean positions before the removal. Taking out 0 shifts the old stitch 3 to position
    // 2, so a version that applied the list to the shifted design would miss it.
    CEmbSubDesign a = FourStitches(), b = FourStitches();
    a.RemoveStitchesAt(std::vector<unsigned>{0, 3});
    b.IEmbSubDesign::RemoveStitchesAt(std::vector<unsigned>{0, 3});
    EXPECT_EQ(Xs(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(Xs(b), (std::vector<int>{1, 2}));
}

TEST(EmbSubDesign, RangeErrorsCarryFixedMessages)
{
    CEmbSubDesign d = FourStitches();
    // The arguments are a start and a count: two stitches from 3 would need index 4, but the last
    // one is 3.
    EXPECT_EQ(MessageOf([&] { d.RemoveStitchesAt(3u, 2u); }), "Trying to delete beyond end of design.");
    EXPECT_EQ(MessageOf([&] { d.GetStitchAt(4); }), "Trying to retrieve beyond end of design.");
    EXPECT_EQ(MessageOf([&] { d.SetStitchAt(S(0), 4); }), "Trying to access beyond end of design.");
    // This message spells out the index and the number of threads, here 0 and 0, and leaves the
    // upper bound as the unevaluated text (0-1).
    EXPECT_EQ(MessageOf([&] { d.GetColour(0); }),
              "Tried to access non-existent thread colour - (index size_t(0) of [0 .. (0-1)])");
    EXPECT_EQ(MessageOf([&] { d.SetColour(0, CEmbThread()); }), "Tried to SetColour(..) with non-existent index.");
    EXPECT_EQ(MessageOf([&] { d.GetDesignText(EmbTextType::Notes, {}); }), "Tried to access non-existent text type.");
    EXPECT_EQ(MessageOf([] { CEmbSubDesign().PopLastStitch(); }), "Cannot pop - stitches = {}");
    d.RemoveStitchesAt(4u, 0u); // nothing, no error
    EXPECT_EQ(d.GetStitchCount(), 4u);
}

TEST(EmbSubDesign, PopLastStitchDropsThreadOfColourChange)
{
    // The list is colour change, stitch, colour change. The first pop takes the second thread
    // along with its stitch; the second pop removes an ordinary stitch, so the thread count stays
    // at 1.
    CEmbSubDesign d;
    d.AddColourStitch(CEmbThread(), PointI{});
    d.AddStitch(S(1));
    d.AddColourStitch(CEmbThread(), PointI{});
    d.PopLastStitch();
    EXPECT_EQ(d.GetColourCount(), 1u);
    d.PopLastStitch();
    EXPECT_EQ(d.GetColourCount(), 1u);

    CEmbSubDesign broken; // colour change without a thread
    broken.AddStitch(S(0, EmbStitchType::ColourChange));
    // The pop has to check that a thread exists before dropping one, or it would remove from an
    // empty list here.
    broken.PopLastStitch();
    EXPECT_EQ(broken.GetStitchCount(), 0u);
    EXPECT_EQ(broken.GetColourCount(), 0u);
}

TEST(EmbSubDesign, DesignTextsAndLineBreaks)
{
    CEmbSubDesign d;
    // An empty optional means "no text": it creates no entry, and further down it deletes an
    // existing one. An empty string would be a different thing, a text that is present.
    d.SetDesignText(EmbTextType::Notes, {});
    EXPECT_FALSE(d.HasTextType(EmbTextType::Notes));
    d.SetDesignText(EmbTextType::Notes, std::string("a\r\nb"));
    // The pair \r\n counts as one line break and comes back as the text passed in. Without an
    // argument the break is returned as the line separator U+2028, three bytes in UTF-8. That
    // expected literal is split before b because b would otherwise be read as part of the hex
    // escape.
    EXPECT_EQ(d.GetDesignText(EmbTextType::Notes, std::wstring(L"\n")), "a\nb");
    EXPECT_EQ(d.GetDesignText(EmbTextType::Notes, {}), "a\xE2\x80\xA8" "b");
    EXPECT_TRUE(d.HasTextType(EmbTextType::Notes));
    EXPECT_EQ(d.EnumerateTextTypes(), std::set<EmbTextType>{EmbTextType::Notes});
    d.SetDesignText(EmbTextType::Notes, {});
    EXPECT_FALSE(d.HasTextType(EmbTextType::Notes));
}

TEST(EmbSubDesign, VisitsCarryColourIndexBothWays)
{
    CEmbSubDesign d;
    d.AddStitch(S(0));
    d.AddColourStitch(CEmbThread(), PointI{1, 0});
    d.AddStitch(S(2));
    d.AddColourStitch(CEmbThread(), PointI{3, 0});
    d.AddStitch(S(4));
    std::vector<unsigned> forward, backward, indices;
    // The colour index is that of the thread in force at the stitch. A colour change already
    // counts for its new thread, so stitches 1 and 2 report 0, and 3 and 4 report 1.
    d.VisitStitches([&](const CEmbStitch&, unsigned, unsigned c) {
        forward.push_back(c);
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    d.VisitStitchesR([&](const CEmbStitch&, unsigned i, unsigned c) {
        backward.push_back(c);
        indices.push_back(i);
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    // Stitches before the first colour change have no thread and report the largest 32-bit value.
    // Callers must test for it before using the index to look up a colour.
    const unsigned none = 0xFFFFFFFFu;
    EXPECT_EQ(forward, (std::vector<unsigned>{none, 0, 0, 1, 1}));
    EXPECT_EQ(backward, (std::vector<unsigned>{1, 1, 0, 0, none}));
    EXPECT_EQ(indices, (std::vector<unsigned>{4, 3, 2, 1, 0}));

    int calls = 0;
    d.VisitStitches([&](const CEmbStitch&, unsigned, unsigned) {
        ++calls;
        return IEmbSubDesign::VisitContinuation::Stop;
    });
    EXPECT_EQ(calls, 1);

    // The stitch comes by reference and the design keeps the new value. Going backwards, index 0
    // is reached last, so checking it shows the pass ran to the end.
    d.MutateStitchesR([](CEmbStitch& s, unsigned, unsigned) {
        s.pt.y = 9;
        return MutateDidChange::Changed;
    });
    EXPECT_EQ(d.GetStitchAt(0).pt.y, 9);
    // An empty std::function throws when it is called, not when it is passed. The error therefore
    // needs at least one stitch, and the next line does not fail.
    EXPECT_THROW(d.MutateStitches(IEmbSubDesign::MutateFn{}), std::bad_function_call);
    CEmbSubDesign().VisitStitches(IEmbSubDesign::VisitFn{}); // empty: nothing called
}

TEST(EmbSubDesign, ReadersReadAndOnlyMutableOnesWrite)
{
    CEmbSubDesign d = FourStitches();
    auto reader = d.GetStitchReader();
    int n = 0;
    // The counter advances together with the reader, so n is both the expected x and, afterwards,
    // the number of items seen.
    for (reader->First(); !reader->IsDone(); reader->Next(), ++n)
        EXPECT_EQ(reader->GetCurrentItem().pt.x, n);
    EXPECT_EQ(n, 4);
    reader->Next(); // stays at the end
    EXPECT_EQ(MessageOf([&] { reader->GetCurrentItem(); }),
              "Cannot user IIterator::GetCurrentItem() - past end of array.");
    EXPECT_EQ(MessageOf([&] { reader->SetCurrentItem(S(0)); }),
              "Cannot user IIterator::SetCurrentItem() - past end of array.");
    reader->First();
    // The write goes through to the design itself; the reader does not work on a copy.
    reader->SetCurrentItem(S(50));
    EXPECT_EQ(d.GetStitchAt(0).pt.x, 50);

    // The const overload still hands out a reader with SetCurrentItem, so the refusal comes at run
    // time. The message differs from the one for a reader past the end.
    const CEmbSubDesign& cd = d;
    auto constReader = cd.GetStitchReader();
    EXPECT_EQ(MessageOf([&] { constReader->SetCurrentItem(S(0)); }),
              "Cannot call IIterator::SetCurrentItem() for const reader.");
    EXPECT_TRUE(CEmbSubDesign().GetStitchReader()->IsDone());
}

TEST(EmbSubDesign, CloneCopiesStitchDataAndSharesRecord)
{
    CEmbSubDesign d;
    CEmbStitch stop = S(1, EmbStitchType::Stop);
    stop.stitchData = std::make_unique<StopData>("cut here");
    d.AddStitch(stop);
    d.SetRecreationParams(std::make_shared<TestRecord>());
    const auto copy = d.Clone();
    // Stitch data is compared by address and by text: a different object with the same content.
    // The recreation record is compared as a pointer and must be the same object, so a change made
    // through one design's record is seen by the other.
    const auto* original = d.stitches[0].GetEmbStitchData();
    const auto copied = copy->GetStitchAt(0);
    ASSERT_TRUE(copied.GetEmbStitchData());
    EXPECT_NE(copied.GetEmbStitchData(), original);
    EXPECT_EQ(static_cast<const StopData*>(copied.GetEmbStitchData())->text, "cut here");
    EXPECT_EQ(copy->GetRecreationParams(), d.GetRecreationParams());
}

// Setting a null record turns a ribbon back into plain embroidery, since its type went with the
// record. An alignment type does not depend on a record and stays.
TEST(EmbSubDesign, NullRecordResetsDecorationTypesOnly)
{
    CEmbSubDesign ribbon;
    ribbon.SetType(EmbSubDesignType::Ribbon);
    ribbon.SetRecreationParams(nullptr);
    EXPECT_EQ(ribbon.GetType(), EmbSubDesignType::Embroidery);
    CEmbSubDesign alignment;
    alignment.SetType(EmbSubDesignType::AlignmentFirst);
    alignment.SetRecreationParams(nullptr);
    EXPECT_EQ(alignment.GetType(), EmbSubDesignType::AlignmentFirst);
}

// Empty and single-element lists count as ascending, and equal neighbours do not. Removal lists
// must meet this, while insertion lists may repeat an index.
TEST(EmbSubDesign, StrictlyAscending)
{
    EXPECT_TRUE(is_strictly_ascending({}));
    EXPECT_TRUE(is_strictly_ascending({5}));
    EXPECT_TRUE(is_strictly_ascending({1, 2, 9}));
    EXPECT_FALSE(is_strictly_ascending({1, 1}));
    EXPECT_FALSE(is_strictly_ascending({2, 1}));
}
