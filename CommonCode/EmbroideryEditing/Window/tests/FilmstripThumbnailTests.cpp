#include "EmbroideryEditing/Window/FilmstripThumbnail.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/Filmstrip/FilmstripDesignReader.h"
#include "EmbroideryEditing/Window/DrawContext.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {
namespace {

using Item = IFilmstripDesignReader::Item;

bool Covered(const Graphics::CColourMap32bit& p, int32_t x, int32_t y)
{
    return p.GetData()[size_t(y) * size_t(p.GetSize().width) + size_t(x)] > 0x00FFFFFFu;
}

// The rows of a list holding one design whose stitches run down the left side and
// along the top of a 200 x 100 rectangle: an L on its head.
struct OneDesign {
    CDesignElementList list;
    std::vector<Item> rows;
    OneDesign()
    {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(QorTest::TestDesign({{0, 100}, {0, 50}, {0, 0}, {100, 0}, {200, 0}}));
        list.Add(e);
        CDrawContext reading(nullptr, 1.0f);
        rows = MakeFilmstripDesignReader(&list)->ReadSubdesignsAndGroups(reading);
    }
};

TEST(FilmstripThumbnail, DesignIsDrawnWhereItsStitchesAre)
{
    OneDesign d;
    ASSERT_EQ(d.rows.size(), 1u);
    ASSERT_TRUE(d.rows[0].drawing.draw);
    auto picture = MakeFilmstripThumbnail(d.rows[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->premultiplied);
    const auto size = picture->GetSize();
    // Cropped to the design and its two rings, within the strip's picture grown by them.
    ASSERT_GT(size.width, 4);
    ASSERT_GT(size.height, 4);
    EXPECT_LE(size.width, kFilmstripThumbnailSize.width + 4);
    EXPECT_LE(size.height, kFilmstripThumbnailSize.height + 4);
    // Wider than high, as the design.
    EXPECT_GT(size.width, size.height);

    // Stitches along the top and down the left; the far corner and the middle are empty.
    const int32_t w = size.width, h = size.height;
    EXPECT_TRUE(Covered(*picture, w / 2, 3) || Covered(*picture, w / 2, 4) || Covered(*picture, w / 2, 5));
    EXPECT_TRUE(Covered(*picture, 3, h / 2) || Covered(*picture, 4, h / 2) || Covered(*picture, 5, h / 2));
    EXPECT_FALSE(Covered(*picture, w - 1, h - 1));
    EXPECT_FALSE(Covered(*picture, w / 2, h / 2));
    EXPECT_FALSE(Covered(*picture, 3 * w / 4, 3 * h / 4));
    // The outermost pixels are the outer ring or empty; the grey ring is there.
    const uint32_t* px = picture->GetData();
    bool grey = false;
    for (int32_t i = 0; i < w * h; ++i)
        grey = grey || px[i] == 0xFF808080u;
    EXPECT_TRUE(grey);
    for (int32_t x = 0; x < w; ++x) {
        EXPECT_TRUE(px[x] == 0u || px[x] == 0x80808080u) << x;
        EXPECT_TRUE(px[size_t(h - 1) * w + x] == 0u || px[size_t(h - 1) * w + x] == 0x80808080u) << x;
    }
}

TEST(FilmstripThumbnail, GroupRowShowsAllItsDesigns)
{
    CDesignElementList list;
    for (int32_t x : {0, 400}) {
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(QorTest::TestDesign({{x, 0}, {x + 50, 0}, {x + 100, 0}, {x + 100, 100}}));
        e->SetGroupID("g");
        list.Add(e);
    }
    CDrawContext reading(nullptr, 1.0f);
    const auto rows = MakeFilmstripDesignReader(&list)->ReadSubdesignsAndGroups(reading);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(rows[0].IsGroup());
    auto group = MakeFilmstripThumbnail(rows[0]);
    auto single = MakeFilmstripThumbnail(rows[1]);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(single, nullptr);
    // Two designs side by side, far apart: wide, with an empty gap in the middle.
    const auto size = group->GetSize();
    EXPECT_GT(size.width, 2 * size.height);
    for (int32_t y = 0; y < size.height; ++y)
        EXPECT_FALSE(Covered(*group, size.width / 2, y)) << y;
}

TEST(FilmstripThumbnail, RowWithoutDrawingGivesNone)
{
    Item group;
    EXPECT_EQ(MakeFilmstripThumbnail(group), nullptr);
}

TEST(FilmstripThumbnail, SizesThatCannotBeEdgedOrDrawnAreRefused)
{
    OneDesign d;
    ASSERT_EQ(d.rows.size(), 1u);
    // Empty; a picture (the design's 206 x 106 fitted) padded past the edge's limit.
    const CommonTypes::SizeI sizes[] = {{0, 0}, {0, 76}, {140, 0}, {-5, 10}, {8000, 8000}, {100000, 100000}};
    for (const auto& size : sizes) {
        std::vector<std::string> log;
        QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
        EXPECT_EQ(MakeFilmstripThumbnail(d.rows[0], size), nullptr) << size.width << " x " << size.height;
        QorPlatform::Foundation::SetLogSinkForTesting({});
        EXPECT_EQ(log.size(), 1u) << size.width << " x " << size.height;
    }
}

TEST(FilmstripThumbnail, SmallTargetStillGivesAPicture)
{
    OneDesign d;
    auto picture = MakeFilmstripThumbnail(d.rows[0], {8, 4});
    ASSERT_NE(picture, nullptr);
    EXPECT_LE(picture->GetSize().width, 12);
    EXPECT_LE(picture->GetSize().height, 8);
}

} // namespace
} // namespace QorSoftware::EmbroideryEditing
