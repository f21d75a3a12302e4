// Sending selected paths to paint: what can be sent, the picture's size, edges and
// order, the floating selection's scale and translation, and the sends that must change
// nothing (no curves, a box too large, a paste that gives no layers).
#include "Brushwise/Application/SendToPaint.h"

#include "Brushwise/Draw/PathBase.h"
#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

namespace SendToPaintTests {

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;
using Painter::ELayerType;

std::shared_ptr<CQorCurvePath> Filled(std::vector<PointF> outline, std::uint32_t colour, bool selected = true)
{
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    outline.push_back(outline.front());
    const std::vector<int> corners(outline.size(), 1);
    path->AddCurve(outline.data(), corners.data(), outline.size());
    path->fill.kind = 1;
    path->fill.color = colour;
    path->line.enabled = false;
    if (selected)
        path->AddFlags(kDrawNodeSelected);
    return path;
}
std::vector<PointF> Box(float l, float t, float r, float b) { return {{l, t}, {r, t}, {r, b}, {l, b}}; }

class SendToPaintTest : public ::testing::Test {
protected:
    SendToPaintTest() : document(MakeDocument())
    {
        document->RootNode().Set(std::make_unique<CRoot>());
        previous = Painter::PasteSelectionSlot().Get();
        // The paint side's paste: the picture as a floating selection at (5, 7).
        Painter::PasteSelectionSlot().Set([this](Painter::Layers in, const Graphics::CColourMap32bit& picture,
                                                 Localization::LocalizableString name) {
            ++pastes;
            undoName = name;
            Painter::LayersResult r;
            if (pasteNothing)
                return r;
            Painter::Layer floating;
            floating.x = 5;
            floating.y = 7;
            floating.width = picture.GetSize().width;
            floating.height = picture.GetSize().height;
            in[ELayerType::FloatingSelection] = floating;
            r.layers = in;
            return r;
        });
    }
    ~SendToPaintTest() override { Painter::PasteSelectionSlot().Set(previous); }
    CRoot& Root() { return *document->RootNode().Get(); }
    std::size_t Children() { return Root().ChildCount(); }

    std::unique_ptr<IDocument> document;
    Painter::PasteSelectionFn previous;
    int pastes = 0;
    bool pasteNothing = false;
    Localization::LocalizableString undoName;
};

} // namespace SendToPaintTests

using namespace SendToPaintTests;

TEST_F(SendToPaintTest, OnlySelectedPathsAreSentAndGroupsOnlyThroughThem)
{
    auto group = std::make_shared<CGroup>();
    group->ChildAdd(Filled(Box(0, 0, 10, 10), 0xFFFF0000u, false));
    group->AddFlags(kDrawNodeSelected);
    Root().ChildAdd(group);
    Painter::Layers layers;
    EXPECT_FALSE(CanSendToPaint(*document));
    EXPECT_FALSE(SendToPaint(*document, layers, true, {1000, 1000}, nullptr));
    EXPECT_EQ(pastes, 0);
}

TEST_F(SendToPaintTest, ThePictureIsTheTruncatedBoxWithHardEdgesAndLaterPathsOnTop)
{
    // 10.5 x 20.7 units: a 10 x 20 picture. A red square under a blue one.
    Root().ChildAdd(Filled(Box(-3, -4, 7.5f, 16.7f), 0xFFFF0000u));
    Root().ChildAdd(Filled(Box(1, 1, 5, 5), 0xFF0000FFu));
    ASSERT_TRUE(CanSendToPaint(*document));
    Painter::Layers layers;
    std::unique_ptr<Graphics::CColourMap32bit> picture;
    ASSERT_TRUE(SendToPaint(*document, layers, false, {1000, 1000}, &picture));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetSize().width, 10);
    EXPECT_EQ(picture->GetSize().height, 20);
    EXPECT_EQ(undoName.key, "undo.send_to_paint");
    EXPECT_EQ(undoName.english, "Send To Paint");
    const std::size_t n = std::size_t(10) * 20;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t alpha = picture->GetData()[i] >> 24;
        EXPECT_TRUE(alpha == 0 || alpha == 255) << i;
    }
    // The box's corner (-3, -4) is the picture's: the blue square covers (4..8, 5..9).
    const std::uint32_t inside = picture->GetData()[std::size_t(7) * 10 + 6];
    const std::uint32_t redOnly = picture->GetData()[std::size_t(15) * 10 + 2];
    EXPECT_NE(inside, redOnly);
    EXPECT_EQ(inside >> 24, 255u);
    // The sent paths have left the drawing.
    EXPECT_EQ(Children(), 0u);
}

TEST_F(SendToPaintTest, TheFloatingSelectionIsScaledToThePaintCanvas)
{
    Root().ChildAdd(Filled(Box(-50, -20, 50, 20), 0xFF00FF00u));
    Painter::Layers layers;
    Painter::Layer background;
    background.width = 2000;
    background.height = 1500;
    layers[ELayerType::Background] = background;
    ASSERT_TRUE(SendToPaint(*document, layers, true, {1000, 1000}, nullptr));
    ASSERT_TRUE(layers[ELayerType::FloatingSelection]);
    const auto& floating = *layers[ELayerType::FloatingSelection];
    ASSERT_TRUE(floating.transform);
    const Painter::TransformStack& t = *floating.transform;
    // The larger of 2000 / 1000 and 1500 / 1000.
    EXPECT_FLOAT_EQ(t.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(t.scaleY, 2.0f);
    EXPECT_FLOAT_EQ(t.translationX, 1000 + -50 * 2.0f);
    EXPECT_FLOAT_EQ(t.translationY, 750 + -20 * 2.0f);
    EXPECT_FLOAT_EQ(t.pivotX, (floating.width - 1) * 0.5f + 5);
    EXPECT_FLOAT_EQ(t.pivotY, (floating.height - 1) * 0.5f + 7);
    EXPECT_FLOAT_EQ(t.further, 1e-8f);
    EXPECT_EQ(t.flipHorizontal, 0);

    // A canvas of 0 x 0: the scale falls back to 1.
    Root().ChildAdd(Filled(Box(0, 0, 10, 10), 0xFF00FF00u));
    ASSERT_TRUE(SendToPaint(*document, layers, true, {0, 0}, nullptr));
    EXPECT_FLOAT_EQ(layers[ELayerType::FloatingSelection]->transform->scaleX, 1.0f);
}

TEST_F(SendToPaintTest, SendsThatCannotPaintChangeNothing)
{
    Painter::Layers layers;
    Painter::Layer background;
    background.width = 10;
    layers[ELayerType::Background] = background;
    // A selected path without curves.
    auto empty = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    empty->AddFlags(kDrawNodeSelected);
    Root().ChildAdd(empty);
    EXPECT_FALSE(SendToPaint(*document, layers, true, {1000, 1000}, nullptr));
    Root().ChildRemove(0u);
    // A box of a million units each way.
    Root().ChildAdd(Filled(Box(0, 0, 1e6f, 1e6f), 0xFF00FF00u));
    EXPECT_FALSE(SendToPaint(*document, layers, true, {1000, 1000}, nullptr));
    Root().ChildRemove(0u);
    // A paste that gives no layers: the path stays and the layers too.
    Root().ChildAdd(Filled(Box(0, 0, 10, 10), 0xFF00FF00u));
    pasteNothing = true;
    EXPECT_FALSE(SendToPaint(*document, layers, true, {1000, 1000}, nullptr));
    EXPECT_EQ(Children(), 1u);
    EXPECT_FALSE(layers[ELayerType::FloatingSelection]);
    EXPECT_EQ(layers[ELayerType::Background]->width, 10);
    EXPECT_EQ(pastes, 1);
}
