// Fill pattern thumbnails: 200 pixels wide at the pattern's aspect ratio, finite for a
// pattern of no width, within bounds for huge ones; the cache drops the user's fills
// whenever their database is bumped, since their numbers are places in ID order.
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

namespace {

using Points = std::vector<std::pair<int32_t, int32_t>>;

TEST(FillThumbnails, SizeFollowsThePatternsAspectRatio)
{
    // The height is 200 times the pattern's height over its width, held between 1 and 800. 400 by
    // 200 gives 100. A million by 3000 gives 0.6 and is raised to 1, while a pattern of no width
    // but some height takes the upper limit instead of dividing by zero.
    const struct {
        const char* name;
        Points points;
        double width, height;
    } cases[] = {
        {"twice as wide as high", {{0, 0}, {400, 0}, {400, 200}, {0, 200}}, 200, 100},
        {"square", {{10, 10}, {60, 60}}, 200, 200},
        {"no height", {{0, 5}, {300, 5}}, 200, 1},
        {"no width", {{7, 0}, {7, 300}}, 200, 800},
        {"a single point", {{3, 3}}, 200, 1},
        {"a million units across", {{0, 0}, {1000000, 0}, {1000000, 3000}}, 200, 1},
        {"a million units high", {{0, 0}, {10, 1000000}}, 200, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = QorFillNumberToImageTransformer::pictureForPoints(c.points);
        ASSERT_TRUE(image);
        EXPECT_DOUBLE_EQ(image->Size().width, c.width);
        EXPECT_DOUBLE_EQ(image->Size().height, c.height);
    }
    // With no points at all the picture is 1 wide and not 200.
    EXPECT_DOUBLE_EQ(QorFillNumberToImageTransformer::pictureForPoints({})->Size().width, 1);
}

TEST(FillThumbnails, NonNumbersGiveAnEmptyPictureNotCached)
{
    // The cache is shared by the whole process, so entries from other tests have to go before it
    // is counted.
    QorFillNumberToImageTransformer::clearCache();
    // The string "12" is not read as a number, and 1e12 does not fit a 32-bit pattern number. Both
    // are treated like nil.
    for (const auto& v : {QorPlatform::Foundation::Value(), QorPlatform::Foundation::Value(std::string("12")),
                          QorPlatform::Foundation::Value(1e12)}) {
        const auto image = QorFillNumberToImageTransformer::transformedValue(v);
        ASSERT_TRUE(image);
        EXPECT_DOUBLE_EQ(image->Size().width, 1);
        EXPECT_DOUBLE_EQ(image->Size().height, 1);
    }
    EXPECT_EQ(QorFillNumberToImageTransformer::cacheCount(), 0u);
}

TEST(FillThumbnails, BumpingTheUserFillsDropsOnlyTheirPictures)
{
    QorFillNumberToImageTransformer::clearCache();
    // Two separate images are used so that the pointer comparisons show which one a lookup
    // returned.
    const auto a = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{200, 10});
    const auto b = std::make_shared<QorPlatform::Graphics::Image>(QorPlatform::Graphics::SizeF{200, 20});
    QorFillNumberToImageTransformer::storeInCache(3, a);
    // 500 and 501 lie on either side of the border: 500 must keep its picture after the bump, and
    // 501, the first user fill, must lose it.
    QorFillNumberToImageTransformer::storeInCache(500, a);
    QorFillNumberToImageTransformer::storeInCache(501, b);
    QorFillNumberToImageTransformer::storeInCache(512, b);
    EXPECT_EQ(QorFillNumberToImageTransformer::getFromCache(501), b);
    // The test does not touch the cache here; the bump alone has to make it drop the user
    // pictures.
    ShapeListObjects::FillPatternCatalogue::BumpUserFillsDB();
    EXPECT_EQ(QorFillNumberToImageTransformer::getFromCache(3), a);
    EXPECT_EQ(QorFillNumberToImageTransformer::getFromCache(500), a);
    EXPECT_FALSE(QorFillNumberToImageTransformer::getFromCache(501));
    EXPECT_FALSE(QorFillNumberToImageTransformer::getFromCache(512));
    QorFillNumberToImageTransformer::clearCache();
    EXPECT_EQ(QorFillNumberToImageTransformer::cacheCount(), 0u);
}

TEST(FillThumbnails, APatternsPictureIsMadeOnceAndCached)
{
    QorFillNumberToImageTransformer::clearCache();
    // The cache is empty at this point, so this call has to draw the picture for pattern 7.
    const auto first = QorFillNumberToImageTransformer::transformedValue(QorPlatform::Foundation::Value(int64_t(7)));
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->Size().width, 200);
    // Equal pointers show that the second call, through another function, took the cached image
    // and did not draw a new one.
    EXPECT_EQ(QorFillNumberToImageTransformer::pictureForPattern(7), first);
    // Leaves the shared cache empty for whichever test runs next.
    QorFillNumberToImageTransformer::clearCache();
}

} // namespace
