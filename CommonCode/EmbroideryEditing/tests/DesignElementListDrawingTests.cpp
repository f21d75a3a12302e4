/*
 * Checks how the design list draws its entries, both at once and through a step that is made now
 * and run later. Leaves that write to a shared log show which entries were reached and in what
 * order, while a recording context keeps the drawing calls with their rectangles. An entry that
 * cannot draw gets an outline in place of its picture, stays in the list and does not hold up
 * those after it. A deferred step must hold all it needs itself, since the list may have changed
 * before it runs.
 */
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"
#include "Maths/AffineTransformOps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::RectI;
using Maths::AffineTransform;
using QorTest::TestEmbroidery;

namespace {

// A leaf that writes its name into a shared log when it draws, directly or later.
class CDrawLeaf : public QorTest::CTestLeaf {
public:
    CDrawLeaf(std::string name, std::shared_ptr<std::vector<std::string>> log, bool draws = true, bool hasStep = true)
        : CTestLeaf(std::move(name)), log(std::move(log)), draws(draws), hasStep(hasStep)
    {
    }
    bool Draw(IDrawContext&) override
    {
        // Logged before the result is returned, so an entry that fails to draw still shows that it
        // was asked.
        log->push_back("draw " + name);
        return draws;
    }
    void DrawOverViewDesign(IDrawContext&) override { log->push_back("overview " + name); }
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext&) override
    {
        BaseElementDrawFunction step;
        step.rectangle = rect;
        // Without hasStep the returned draw function stays empty. The lambda copies the log
        // pointer and the name instead of holding the leaf, so it can run after the leaf is gone.
        if (hasStep)
            step.draw = [log = log, name = name](IDrawContext&, const AffineTransform& m) {
                log->push_back("step " + name + " " + std::to_string(int(m.m4)));
            };
        return step;
    }

    std::shared_ptr<std::vector<std::string>> log;
    bool draws;
    bool hasStep;
};

using Log = std::vector<std::string>;

} // namespace

TEST(DesignListDrawing, EntryThatCannotDrawIsOutlinedAndKept)
{
    auto log = std::make_shared<Log>();
    CDesignElementList list;
    auto first = std::make_shared<CDrawLeaf>("A", log);
    auto failing = std::make_shared<CDrawLeaf>("B", log, false);
    // Given by its edges. The outline is recorded as position and size, so it is expected at -10,
    // -20 with a width of 30 + 10 = 40 and a height of 40 + 20 = 60.
    failing->rect = RectI{-10, -20, 30, 40};
    auto third = std::make_shared<CDrawLeaf>("C", log);
    list.Add(first);
    list.Add(failing);
    list.Add(third);
    QorTest::CRecordingDrawContext dc;
    list.DrawDesign(dc);
    // Nothing is lost and the entries after the failing one are drawn in the same pass.
    EXPECT_EQ(*log, (Log{"draw A", "draw B", "draw C"}));
    ASSERT_EQ(list.DesignCount(), 3u);
    EXPECT_EQ(list.CShDesignAt(1), failing);
    ASSERT_EQ(dc.Names(), (std::vector<std::string>{"DrawRectangleTrackerLine"}));
    EXPECT_EQ(dc.calls[0].rect, (CommonTypes::RectF{-10, -20, 40, 60}));
    EXPECT_EQ(dc.calls[0].transforms[0], AffineTransform{});

    // Without a rectangle there is nothing to outline.
    failing->rect = RectI{};
    dc.calls.clear();
    list.DrawDesign(dc);
    EXPECT_TRUE(dc.calls.empty());
}

TEST(DesignListDrawing, EmbroideryWithoutAPictureIsOutlinedUntilOneIsMade)
{
    // Top-level entries, and members of a group, which draws them itself.
    for (const std::string group : {"", "g"}) {
        CDesignElementList list;
        auto a = TestEmbroidery({0, 0});
        auto b = TestEmbroidery({500, 0});
        a->SetGroupID(group);
        b->SetGroupID(group);
        list.Add(a);
        list.Add(b);
        QorTest::CRecordingDrawContext dc;
        // Making the picture fails here, so each embroidery tries once and then falls back to its
        // outline.
        dc.failBitmaps = true;
        list.DrawDesign(dc);
        EXPECT_EQ(dc.Names(), (std::vector<std::string>{"GenerateDesignBitmap", "DrawRectangleTrackerLine",
                                                        "GenerateDesignBitmap", "DrawRectangleTrackerLine"}))
            << group;
        // The design reaches 100 to either side of its centre and 50 up and down. Centred at x =
        // 500 its outline starts at 500 - 100 = 400.
        EXPECT_EQ(dc.calls[1].rect, (CommonTypes::RectF{-100, -50, 200, 100})) << group;
        EXPECT_EQ(dc.calls[3].rect, (CommonTypes::RectF{400, -50, 200, 100})) << group;
        EXPECT_EQ(list.NbOfDesigns(true), 2u);

        // A failed attempt is not remembered: the next pass tries again and, with the picture
        // made, draws no outline.
        dc.failBitmaps = false;
        dc.calls.clear();
        list.DrawDesign(dc);
        EXPECT_EQ(dc.Names(), (std::vector<std::string>{"GenerateDesignBitmap", "DrawDesignBitmap",
                                                        "GenerateDesignBitmap", "DrawDesignBitmap"}))
            << group;
    }
}

TEST(DesignListDrawing, OverviewReachesEveryTopLevelEntry)
{
    auto log = std::make_shared<Log>();
    CDesignElementList list;
    list.Add(std::make_shared<CDrawLeaf>("A", log));
    list.Add(std::make_shared<CDrawLeaf>("B", log, false));
    QorTest::CRecordingDrawContext dc;
    list.DrawOverViewDesigns(dc);
    EXPECT_EQ(*log, (Log{"overview A", "overview B"}));
}

TEST(DesignListDrawing, DeferredStepOfAnEmptyList)
{
    CDesignElementList list;
    QorTest::CRecordingDrawContext dc;
    const BaseElementDrawFunction step = list.MakeDrawDesignFn(dc);
    // An empty list still returns a function that can be called, so callers need no check of their
    // own.
    ASSERT_TRUE(step.draw);
    step.draw(dc, AffineTransform{});
    EXPECT_TRUE(dc.calls.empty());
    EXPECT_EQ(step.rectangle, RectI{});
}

TEST(DesignListDrawing, DeferredStepRunsTheEntriesStepsInOrderAfterTheListChanged)
{
    auto log = std::make_shared<Log>();
    CDesignElementList list;
    list.Add(std::make_shared<CDrawLeaf>("A", log));
    list.Add(std::make_shared<CDrawLeaf>("B", log, true, false));
    list.Add(std::make_shared<CDrawLeaf>("C", log));
    QorTest::CRecordingDrawContext dc;
    const BaseElementDrawFunction step = list.MakeDrawDesignFn(dc);
    // Emptying the list between making and running the step shows that the step does not read the
    // list again. B offers no draw function and has to be skipped, as calling an empty
    // std::function throws.
    list.DeleteAll();
    // The 7 is the x translation, which the leaves log as m4; its appearance in both lines shows
    // that the transform reaches each step.
    step.draw(dc, AffineTransform{1, 0, 0, 1, 7, 0});
    EXPECT_EQ(*log, (Log{"step A 7", "step C 7"}));
}

TEST(DesignListDrawing, DeferredStepCoversTheDesignsWithStitches)
{
    CDesignElementList list;
    auto empty = std::make_shared<CEmbroidery>();
    empty->SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
    list.Add(empty);
    list.Add(TestEmbroidery({1000, 1000}, {0}));
    // Centred at (-1000, 0), this design gives the left edge -1100 and the top -50; the one at
    // (1000, 1000) gives the right edge 1100 and the bottom 1050.
    auto grouped = TestEmbroidery({-1000, 0});
    grouped->SetGroupID("g");
    list.Add(grouped);
    QorTest::CRecordingDrawContext dc;
    const BaseElementDrawFunction step = list.MakeDrawDesignFn(dc);
    // The empty design first does not drag the rectangle to the origin.
    EXPECT_EQ(step.rectangle, (RectI{-1100, -50, 1100, 1050}));
    EXPECT_EQ(step.rectangle, list.GetDisplayStitchesRectangle(false));

    // Drops anything recorded while the step was being made, so that only the calls of the run
    // itself are counted.
    dc.calls.clear();
    step.draw(dc, AffineTransform{});
    std::vector<size_t> drawn;
    for (const auto& c : dc.calls)
        if (c.name == "DrawDesignBitmap")
            drawn.push_back(c.stitches);
    // Every entry's own step runs, the empty design's too.
    EXPECT_EQ(drawn, (std::vector<size_t>{0, 4, 4}));
}
