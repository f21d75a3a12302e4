/*
 * Checks two wrappers around an embroidery design. The adapter view forwards reads to the wrapped
 * design and answers writes and cloning with an exception that names the operation. The colour
 * filtering view passes a thread through a filter when its colour is asked for, leaves the design
 * itself unchanged, and keeps the result per index, so that many threads asking at once cause a
 * single filter run.
 */
#include "Qh4/Emb/ColourFilteringEmbSubDesignView.h"
#include "Qh4/Emb/EmbSubDesignAdapterView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace QorSoftware::Qh4;
using QorSoftware::CommonTypes::PointI;

namespace {

// Holds two stitches but one colour: the first call adds the thread together with the stitch at
// 1,2, and the second adds a stitch to that thread. The tests below rely on these counts and
// positions.
CEmbSubDesign Sample()
{
    CEmbSubDesign d;
    d.SetType(EmbSubDesignType::AlignmentLast);
    d.SetHoopSide(EmbHoopSide::Second);
    d.SetGroupId("group");
    d.AddColourStitch(MakeSoldierBlue(), PointI{1, 2}, true, true);
    d.AddStitch(CEmbStitch(PointI{3, 4}, EmbStitchType::Trim, true, false));
    d.SetDesignText(EmbTextType::Notes, std::string("a note"));
    return d;
}

} // namespace

TEST(EmbSubDesignAdapterView, ReadsPassThroughToTheWrappedDesign)
{
    const CEmbSubDesign d = Sample();
    const EmbSubDesignAdapterView view(d);
    EXPECT_EQ(view.GetType(), EmbSubDesignType::AlignmentLast);
    EXPECT_EQ(view.GetHoopSide(), EmbHoopSide::Second);
    EXPECT_EQ(view.GetGroupId(), "group");
    EXPECT_EQ(view.GetStitchCount(), 2u);
    EXPECT_EQ(view.GetColourCount(), 1u);
    EXPECT_EQ(view.GetColour(0).colours, d.GetColour(0).colours);
    EXPECT_EQ(view.GetStitchAt(1).pt, (PointI{3, 4}));
    EXPECT_EQ(view.EnumerateTextTypes(), d.EnumerateTextTypes());
    EXPECT_EQ(view.GetDesignText(EmbTextType::Notes, {}), "a note");
    EXPECT_TRUE(view.HasTextType(EmbTextType::Notes));
    EXPECT_EQ(view.GetRecreationParams(), d.GetRecreationParams());
    // Three ways of walking the stitches are compared: forward, reverse and through a reader. Two
    // different positions are enough to reveal a wrong order.
    std::vector<PointI> forward, backward, read;
    view.VisitStitches([&](const CEmbStitch& s, unsigned, unsigned) {
        forward.push_back(s.pt);
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    view.VisitStitchesR([&](const CEmbStitch& s, unsigned, unsigned) {
        backward.push_back(s.pt);
        return IEmbSubDesign::VisitContinuation::Continue;
    });
    auto reader = view.GetStitchReader();
    // The reader is moved to the start with First, and IsDone is tested before an item is read.
    for (reader->First(); !reader->IsDone(); reader->Next())
        read.push_back(reader->GetCurrentItem().pt);
    EXPECT_EQ(forward, (std::vector<PointI>{{1, 2}, {3, 4}}));
    EXPECT_EQ(backward, (std::vector<PointI>{{3, 4}, {1, 2}}));
    EXPECT_EQ(read, forward);
}

TEST(EmbSubDesignAdapterView, WritesAndCloneThrowWithTheOperationsName)
{
    CEmbSubDesign d = Sample();
    EmbSubDesignAdapterView view(d);
    // Overloads share one message, so InsertStitchesAt and RemoveStitchesAt appear twice with the
    // same name. A new write operation on the view needs its own row here.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"SetType", [&] { view.SetType(EmbSubDesignType::Embroidery); }},
        {"SetHoopSide", [&] { view.SetHoopSide(EmbHoopSide::First); }},
        {"SetGroupId", [&] { view.SetGroupId("x"); }},
        {"ClearOtherData", [&] { view.ClearOtherData(); }},
        {"ClearStitchesAndColours", [&] { view.ClearStitchesAndColours(); }},
        {"AddColourStitch", [&] { view.AddColourStitch(MakeSoldierBlue(), PointI{}, true, true); }},
        {"AddStitch", [&] { view.AddStitch(CEmbStitch()); }},
        {"InsertStitchesAt", [&] { view.InsertStitchesAt(nullptr, 0, 0); }},
        {"InsertStitchesAt", [&] { view.InsertStitchesAt(std::vector<CEmbStitch>{}, std::vector<unsigned>{}); }},
        {"RemoveStitchesAt", [&] { view.RemoveStitchesAt(0, 1); }},
        {"RemoveStitchesAt", [&] { view.RemoveStitchesAt(std::vector<unsigned>{0}); }},
        {"SetStitchAt", [&] { view.SetStitchAt(CEmbStitch(), 0); }},
        {"PopLastStitch", [&] { view.PopLastStitch(); }},
        {"SetColourCount", [&] { view.SetColourCount(0); }},
        {"SetDesignText", [&] { view.SetDesignText(EmbTextType::Notes, {}); }},
        {"SetColour", [&] { view.SetColour(0, MakeSoldierBlue()); }},
        {"MutateStitches", [&] { view.MutateStitches({}); }},
        {"MutateStitchesR", [&] { view.MutateStitchesR({}); }},
        {"Clone", [&] { (void)view.Clone(); }},
        {"SetRecreationParams", [&] { view.SetRecreationParams(nullptr); }},
    };
    for (const auto& [name, write] : writes) {
        try {
            write();
            // This failure is not fatal, so the remaining operations are still tried. An exception
            // of another type is not caught below and ends the test as a failure.
            ADD_FAILURE() << name << " did not throw";
        } catch (const EmbSubDesignAdapterView::NotImplemented& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Not implemented - ") + name);
        }
    }
    // The design is untouched.
    EXPECT_EQ(d.GetStitchCount(), 2u);
    EXPECT_EQ(d.GetType(), EmbSubDesignType::AlignmentLast);
}

TEST(EmbSubDesignAdapterView, NotImplementedNamesTheOperationOrIsTheBarePrefix)
{
    // NotImplementedFn2 returns the exception object, while NotImplementedFn throws it. A null
    // name must give the bare prefix.
    EXPECT_STREQ(EmbSubDesignAdapterView::NotImplementedFn2("AddStitch").what(), "Not implemented - AddStitch");
    EXPECT_STREQ(EmbSubDesignAdapterView::NotImplementedFn2(nullptr).what(), "Not implemented - ");
    EXPECT_THROW(EmbSubDesignAdapterView::NotImplementedFn("x"), std::runtime_error);
}

TEST(ColourFilteringEmbSubDesignView, GhostChannelFormulas)
{
    struct Case {
        uint32_t in, lightened, faded;
    };
    // The results fit a move towards 255, by 70 percent for lighten and 90 percent for fade,
    // rounded up. For 128 that is 128 + 0.7 * 127 = 216.9, so 217, and 128 + 0.9 * 127 = 242.3, so
    // 243, where rounding to nearest would give 242. White stays white.
    for (const Case& c : {Case{0, 179, 230}, Case{128, 217, 243}, Case{255, 255, 255}}) {
        EXPECT_EQ(GhostLightenChannel(c.in), c.lightened) << c.in;
        EXPECT_EQ(GhostFadeChannel(c.in), c.faded) << c.in;
    }
}

TEST(ColourFilteringEmbSubDesignView, FiltersMapEveryColourOfTheThreadAndClearTheTopByte)
{
    CEmbSubDesign d;
    auto thread = MakeSoldierBlue();
    thread.colours = {{0xFF008000u, 1}, {0x00FF0000u, 2}}; // a stray top byte, green 128 / blue 255
    d.AddColourStitch(thread, PointI{0, 0}, true, true);
    struct Case {
        const char* name;
        ColourFilteringEmbSubDesignView::ColourFilter filter;
        uint32_t first, second;
    };
    // In the first row B3 is 179 and D9 is 217, the lightened values of 0 and 128. In the last, E6
    // is 230 and F3 is 243, the faded ones. The second row returns the colours as they are,
    // including the top byte, while the other three clear it.
    const Case cases[] = {
        {"3d active", MakeGhost3dColourFilter(true), 0x00B3D9B3u, 0x00FFB3B3u},
        {"3d other", MakeGhost3dColourFilter(false), 0xFF008000u, 0x00FF0000u},
        {"2d active", MakeGhost2dColourFilter(true), 0x00FFFFFFu, 0x00FFFFFFu},
        {"2d other", MakeGhost2dColourFilter(false), 0x00E6F3E6u, 0x00FFE6E6u},
    };
    for (const auto& c : cases) {
        const ColourFilteringEmbSubDesignView view(d, c.filter);
        const auto got = view.GetColour(0);
        ASSERT_EQ(got.colours.size(), 2u) << c.name;
        EXPECT_EQ(got.colours[0].rgb, c.first) << c.name;
        EXPECT_EQ(got.colours[1].rgb, c.second) << c.name;
        // The filter may change the colour, but the length stored beside it must survive.
        EXPECT_EQ(got.colours[1].length, 2u) << c.name;
    }
    EXPECT_EQ(d.GetColour(0).colours[0].rgb, 0xFF008000u); // the design keeps its own
}

TEST(ColourFilteringEmbSubDesignView, TheFilterRunsOncePerIndexFromManyThreads)
{
    CEmbSubDesign d;
    for (int i = 0; i < 4; ++i)
        d.AddColourStitch(MakeSoldierBlue(), PointI{i, i}, true, true);
    std::atomic<int> calls[4] = {};
    // The filter reads from the inner design it is handed, and counts its runs per index.
    const ColourFilteringEmbSubDesignView view(d, [&](uint64_t i, const IEmbSubDesign& inner) {
        calls[i].fetch_add(1);
        // Yielding inside the filter gives other threads a chance to ask for the same index while
        // the first run is still in progress.
        std::this_thread::yield();
        return inner.GetColour(size_t(i));
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&view] {
            // Testing before the decrement visits 3, 2, 1, 0 and stops without relying on a
            // negative value, which size_t cannot hold.
            for (size_t i = 4; i-- > 0;)
                (void)view.GetColour(i);
        });
    // All threads must finish before the counters are read. By then 8 * 4 = 32 requests have been
    // made, against four expected filter runs.
    for (auto& t : threads)
        t.join();
    for (const auto& c : calls)
        EXPECT_EQ(c.load(), 1);
    // An empty filter is accepted on construction; the exception comes when a colour is first
    // asked for.
    const ColourFilteringEmbSubDesignView empty(d, {});
    EXPECT_THROW((void)empty.GetColour(0), std::bad_function_call);
}
