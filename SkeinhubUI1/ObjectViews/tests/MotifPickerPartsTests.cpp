// The motif picker's groups (whole ranges of 500 ids) and the thumbnail holder: made
// once on the background queue, stored on the main queue, never for a holder done with.
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifGroups.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifSizeLock.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/QorCachedImage.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/SerialQueue.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// These tests cover the parts the picker is built from, mostly without a window: the table that
// sorts category ids into groups, the size pair coupled by a proportion lock, and the holder that
// fetches a thumbnail in the background. A holder hands its work to a shared serial queue and
// takes the result on the main queue. The tests therefore drain the first and then run the second,
// and look at the state in between.
TEST(MotifGroups, EveryCategoryIdOfARangeFallsIntoItsGroup)
{
    const auto& table = MotifGroupTable();
    // Each range runs from its base to base + 499, so 499 belongs to 0 and 500 to the next group.
    // The ids from 1500 to 4999 lie between the ranges and have no group.
    const struct {
        int category;
        int expectedBase; // -1: no group
    } cases[] = {{0, 0},       {498, 0},       {499, 0},     {500, 500},   {999, 500}, {1000, 1000},
                 {1499, 1000}, {1500, -1},     {4999, -1},   {5000, 5000}, {5499, 5000}, {5500, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        int found = -1;
        for (const auto& g : table)
            if (MotifGroupHolds(g, c.category))
                found = g.baseId;
        EXPECT_EQ(found, c.expectedBase);
    }
}

TEST(MotifGroups, MyMotifsIsListedOnlyWithAUserCategoryAndAloneWhenManaging)
{
    auto bases = [](const std::vector<MotifGroup>& groups) {
        std::vector<int> b;
        for (const auto& g : groups)
            b.push_back(g.baseId);
        return b;
    };
    // The first three groups are listed even without any category; the user group needs at least
    // one id from 5000 to 5499.
    EXPECT_EQ(bases(MotifGroupsToList(false, {1, 498, 600})), (std::vector<int>{0, 500, 1000}));
    EXPECT_EQ(bases(MotifGroupsToList(false, {1, 5499})), (std::vector<int>{0, 500, 1000, 5000}));
    EXPECT_EQ(bases(MotifGroupsToList(false, {})), (std::vector<int>{0, 500, 1000}));
    EXPECT_EQ(bases(MotifGroupsToList(true, {})), (std::vector<int>{5000}));
    EXPECT_EQ(MotifGroupsToList(true, {5000}).front().title, "My Motifs");

    const auto listed = MotifGroupsToList(false, {5000});
    // The result is a position in the list, not a base id: 999 lies in the second group, so 1. An
    // id without a group, such as 3000, falls back to the first entry.
    EXPECT_EQ(BestMotifGroupIndex(listed, 999), 1u);
    EXPECT_EQ(BestMotifGroupIndex(listed, 5499), 3u);
    EXPECT_EQ(BestMotifGroupIndex(listed, 3000), 0u);
    EXPECT_EQ(BestMotifGroupIndex(listed, -1), 0u);
}

TEST(MotifSizeLock, TheProportionLockCouplesWithinTheLimits)
{
    // The ratio is height divided by width. At 0.005 a typed height of 9 would ask for a width of
    // 1800, so the width stays at 8, while a typed width of 10 gives 0.05, raised to the minimum
    // height of 1.
    const struct {
        const char* what;
        bool locked;
        float ratio;
        bool typeWidth;
        float typed, expectedWidth, expectedHeight;
    } cases[] = {
        {"width sets height", true, 0.5f, true, 10, 10, 5},
        {"height sets width", true, 0.5f, false, 3, 6, 3},
        {"height clamped to its maximum", true, 2.0f, true, 10, 10, 12},
        {"width clamped to its minimum", true, 2.0f, false, 1.5f, 1, 1.5f},
        {"ratio 0 couples nothing", true, 0.0f, true, 7, 7, 4},
        {"ratio 0.005: a typed height changes no width", true, 0.005f, false, 9, 8, 9},
        {"ratio 0.005: a typed width still sets the height", true, 0.005f, true, 10, 10, 1},
        {"ratio 1e30: height at its maximum", true, 1e30f, true, 2, 2, 12},
        {"ratio 1e30: width at its minimum", true, 1e30f, false, 5, 1, 5},
        {"unlocked: nothing coupled", false, 0.5f, true, 10, 10, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MotifSizeLock size;
        // Starting unlocked lets 8 and 4 be set without one changing the other. Unlocked setters
        // store their own ratio, so the case's ratio must be assigned after them.
        size.locked = false;
        size.SetWidth(8);
        size.SetHeight(4);
        size.locked = c.locked;
        size.ratio = c.ratio;
        if (c.typeWidth)
            size.SetWidth(c.typed);
        else
            size.SetHeight(c.typed);
        EXPECT_FLOAT_EQ(size.width, c.expectedWidth);
        EXPECT_FLOAT_EQ(size.height, c.expectedHeight);
    }
    // Unlocked changes store the ratio the lock then keeps.
    MotifSizeLock size;
    size.locked = false;
    size.SetWidth(4);
    size.SetHeight(6);
    EXPECT_FLOAT_EQ(*size.ratio, 1.5f);
    // A width as small as 0.01 gives no usable ratio, and -1 is stored instead of 5 / 0.01 = 500.
    size.SetRatioFrom(0.01f, 5);
    EXPECT_FLOAT_EQ(*size.ratio, -1.0f);
}

class CountingMaker : public QorCachedImageMake {
public:
    std::shared_ptr<QorPlatform::Graphics::Image> make(QorCachedImage&) override
    {
        ++made;
        return std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{45, 24});
    }
    // The count is atomic because the background queue raises it while the test's thread reads it.
    std::atomic<int> made{0};
};

class CachedImage : public QorPlatform::AppKit::Headless::HeadlessTest {};

TEST_F(CachedImage, MadeOnceInTheBackgroundAndStoredOnTheMainQueue)
{
    auto maker = std::make_shared<CountingMaker>();
    auto cached = QorPlatform::Foundation::Make<QorCachedImage>(maker);
    int changes = 0;
    auto token = QorPlatform::Foundation::Observe(cached, "image", 0,
                                                  [&](const auto&...) { ++changes; });
    EXPECT_EQ(cached->image(), nullptr);
    EXPECT_EQ(cached->image(), nullptr); // asked twice, made once
    QorCachedImage::Queue().Drain();
    EXPECT_EQ(maker->made, 1);
    // The picture exists by now, but storing it waits for the main queue, so the holder is still
    // in the making state.
    EXPECT_EQ(cached->state(), QorCachedImage::kMaking);
    harness.RunUntilIdle();
    EXPECT_EQ(cached->state(), QorCachedImage::kReady);
    ASSERT_NE(cached->image(), nullptr);
    EXPECT_EQ(changes, 1);
    QorCachedImage::Queue().Drain();
    EXPECT_EQ(maker->made, 1);
}

TEST_F(CachedImage, HoldersDoneWithOrGoneAreNotDrawnOrStored)
{
    auto maker = std::make_shared<CountingMaker>();
    auto doneWith = QorPlatform::Foundation::Make<QorCachedImage>(maker);
    doneWith->setState(QorCachedImage::kDoneWith);
    EXPECT_EQ(doneWith->image(), nullptr);

    auto gone = QorPlatform::Foundation::Make<QorCachedImage>(maker);
    // The queue is kept busy so that the holder goes before its turn.
    std::atomic<bool> release{false};
    // The queue runs one job at a time, so this job holds back the holder's request until the
    // holder is gone. The waiting request must not keep the holder alive, or the picture would
    // still be made.
    QorCachedImage::Queue().Async([&] {
        while (!release)
            std::this_thread::yield();
    });
    gone->image();
    gone.reset();
    release = true;
    QorCachedImage::Queue().Drain();
    harness.RunUntilIdle();
    EXPECT_EQ(maker->made, 0);

    // Done with after the making but before the main queue's turn: not stored.
    auto late = QorPlatform::Foundation::Make<QorCachedImage>(maker);
    late->image();
    QorCachedImage::Queue().Drain();
    // The picture has already been made, so the count rises to 1, but the storing step finds the
    // holder done with and drops it.
    late->setState(QorCachedImage::kDoneWith);
    harness.RunUntilIdle();
    EXPECT_EQ(late->image(), nullptr);
    EXPECT_EQ(maker->made, 1);

    // Without a maker: ready, no picture.
    auto orphan = QorPlatform::Foundation::Make<QorCachedImage>();
    orphan->image();
    QorCachedImage::Queue().Drain();
    harness.RunUntilIdle();
    EXPECT_EQ(orphan->state(), QorCachedImage::kReady);
    EXPECT_EQ(orphan->image(), nullptr);
}

} // namespace
