// The motif picker's groups (whole ranges of 500 ids) and the thumbnail holder: made
// once on the background queue, stored on the main queue, never for a holder done with.
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifGroups.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/QorCachedImage.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/SerialQueue.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(MotifGroups, EveryCategoryIdOfARangeFallsIntoItsGroup)
{
    const auto& table = MotifGroupTable();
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
    EXPECT_EQ(bases(MotifGroupsToList(false, {1, 498, 600})), (std::vector<int>{0, 500, 1000}));
    EXPECT_EQ(bases(MotifGroupsToList(false, {1, 5499})), (std::vector<int>{0, 500, 1000, 5000}));
    EXPECT_EQ(bases(MotifGroupsToList(false, {})), (std::vector<int>{0, 500, 1000}));
    EXPECT_EQ(bases(MotifGroupsToList(true, {})), (std::vector<int>{5000}));
    EXPECT_EQ(MotifGroupsToList(true, {5000}).front().title, "My Motifs");

    const auto listed = MotifGroupsToList(false, {5000});
    EXPECT_EQ(BestMotifGroupIndex(listed, 999), 1u);
    EXPECT_EQ(BestMotifGroupIndex(listed, 5499), 3u);
    EXPECT_EQ(BestMotifGroupIndex(listed, 3000), 0u);
    EXPECT_EQ(BestMotifGroupIndex(listed, -1), 0u);
}

class CountingMaker : public QorCachedImageMake {
public:
    std::shared_ptr<QorPlatform::Graphics::Image> make(QorCachedImage&) override
    {
        ++made;
        return std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{45, 24});
    }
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
