// The picture pages' drawings through the paint-and-draw engine: a PNG kept inside its
// drawing, an SVG file centred on the origin with its size and grid, empty drawings,
// unreadable bytes refused, and the rendered picture within its side.
#include "SkeinhubUI1/Integration/DrawingPictures/DrawingPictures.h"

#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/ColourMap32bit.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "SkeinhubUI1/Assistants/tests/PageTestPictures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace QorSoftware;
using Bytes = std::vector<uint8_t>;

Brushwise::LoadPFFFResult Read(const Bytes& bwd)
{
    Archivers::BufferStreamRO in(bwd.data(), bwd.size());
    return Brushwise::LoadPFFF(in, {});
}

class DrawingPicturesTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder.path().string() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::shared_ptr<IDrawingPictures> drawings = Integration::MakeDrawingPictures();
    QorTest::TempFolder folder{"qor-drawing-pictures"};
};

} // namespace

TEST_F(DrawingPicturesTest, APngBecomesADrawingHoldingItAndRendersBack)
{
    const auto png = PageTests::PngBytes(*PageTests::MakeBitmap(60, 40, [](int32_t, int32_t) { return PageTests::kRed; }));
    ASSERT_FALSE(png.empty());
    const Bytes bwd = drawings->BwdFromPng(png, {60, 40});
    ASSERT_FALSE(bwd.empty());
    const auto read = Read(bwd);
    ASSERT_FALSE(read.error);
    ASSERT_TRUE(read.backgroundFileBytes);
    EXPECT_EQ(*read.backgroundFileBytes, png);
    EXPECT_TRUE(drawings->LoadBwdBytes(bwd));
    const auto picture = drawings->BwdToPicture(bwd, {60, 40}, 500);
    ASSERT_TRUE(picture);
    EXPECT_LE(std::max(picture->GetSize().width, picture->GetSize().height), 500u);
    EXPECT_GT(picture->GetSize().width, 0u);
    EXPECT_TRUE(drawings->BwdFromPng({}, {60, 40}).empty());
}

TEST_F(DrawingPicturesTest, AnSvgFileIsCentredOnTheOriginWithItsSizeAndTheGrid)
{
    // A 40 x 20 mm rectangle whose centre lies at (30, 20) mm.
    const std::string path = Write("box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="100mm" viewBox="0 0 100 100">)"
                                              R"(<rect x="10" y="10" width="40" height="20" fill="red"/></svg>)");
    const auto bwd = drawings->BwdFromSvgFile(path);
    ASSERT_TRUE(bwd);
    ASSERT_FALSE(bwd->empty());
    const auto read = Read(*bwd);
    ASSERT_FALSE(read.error);
    ASSERT_TRUE(read.root);
    const auto box = Brushwise::GetBBoxRecurse(*read.root, true, Maths::CMatrix3x3::Identity());
    EXPECT_NEAR(box.left + box.width / 2, 0, 1);
    EXPECT_NEAR(box.top + box.height / 2, 0, 1);
    ASSERT_TRUE(read.documentSize);
    EXPECT_EQ(read.documentSize->width, int32_t(box.width));
    EXPECT_EQ(read.documentSize->height, int32_t(box.height));
    EXPECT_NEAR(box.width, 400, 4);
    EXPECT_EQ(read.showGrid, optional<bool>(true));
    EXPECT_EQ(read.gridSize, optional<float>(Integration::kSvgDrawingGridSize));
    EXPECT_EQ(read.gridDivisions, optional<Brushwise::IProperties::GridDivisions>(0));
    EXPECT_TRUE(drawings->LoadBwdBytes(*bwd));
    EXPECT_TRUE(drawings->BwdToPicture(*bwd, {1000, 1000}, 300));

    // An SVG without graphics is a drawing without content; unreadable files are refused.
    const auto nothing = drawings->BwdFromSvgFile(Write("empty.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"));
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->empty());
    for (const auto& bad : {Write("broken.svg", "<"), Write("text.svg", "plain words"), folder.path().string() + "/none.svg"})
        EXPECT_FALSE(drawings->BwdFromSvgFile(bad)) << bad;
}

TEST_F(DrawingPicturesTest, EmptyDrawingsReadAndBytesThatAreNoDrawingAreRefused)
{
    const Bytes empty = drawings->EmptyBwd({1000, 1000});
    ASSERT_FALSE(empty.empty());
    EXPECT_TRUE(drawings->LoadBwdBytes(empty));
    const auto read = Read(empty);
    ASSERT_FALSE(read.error);
    ASSERT_TRUE(read.documentSize);
    EXPECT_EQ(read.documentSize->width, 1000);
    for (const Bytes& bad : {Bytes{}, Bytes{'j', 'u', 'n', 'k'}, Bytes(empty.begin(), empty.begin() + empty.size() / 2)}) {
        EXPECT_FALSE(drawings->LoadBwdBytes(bad)) << bad.size();
        EXPECT_FALSE(drawings->BwdToPicture(bad, {1000, 1000}, 300)) << bad.size();
    }
    EXPECT_FALSE(drawings->BwdToPicture(empty, {1000, 1000}, 0));
}
