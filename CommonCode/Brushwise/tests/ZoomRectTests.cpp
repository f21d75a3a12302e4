/*
 * Checks which rectangle a zoom request yields and when a document counts as having graphics or
 * visible paint. One helper builds the documents from short tree texts, so an expected box can be
 * read off the points in the text. The zoom test runs a table of trees, and the paint test fills
 * small bitmaps itself.
 */
#include "Brushwise/Application/ZoomRect.h"
#include "DrawTreeBuilder.h"
#include "Graphics/ColourMap32bit.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

// Lines off, so the boxes are the points' own.
std::unique_ptr<IDocument> ZoomDocumentOf(const char* tree)
{
    std::unique_ptr<IDocument> document = MakeDocument();
    document->RootNode().Set(TestSupport::DrawTreeParser(tree).Root());
    for (CNode& n : NodeRange(*document->RootNode().GetAsNode()))
        if (auto* path = dynamic_cast<CPathBase*>(&n))
            path->line.enabled = false;
    return document;
}

} // namespace

TEST(ZoomRect, CanvasSelectionOrDrawingAndTheSmallBoxes)
{
    using R = optional<CommonTypes::RectF>;
    struct Case {
        const char* tree;
        R selectionOrDrawing;
        bool graphics;
    };
    // A drawing 0.01 high yields no box; one of 0.02 by 0.02 does, yet has no graphics. The
    // starred path in the group wins over the larger one outside: (10,10) to (20,30) gives width
    // 10, height 20. A starred path without points falls back to the whole drawing.
    const Case cases[] = {
        {"{ }", nullopt, false},
        {"{ c(0,0 10,0.01) }", nullopt, false},
        {"{ c(0,0 0.02,0.02) }", R{{0, 0, 0.02f, 0.02f}}, false},
        {"{ c(0,0 100,50) G { c*(10,10 20,30) } }", R{{10, 10, 10, 20}}, true},
        {"{ c(0,0 100,50) c*() }", R{{0, 0, 100, 50}}, true},
    };
    for (const Case& c : cases) {
        const auto d = ZoomDocumentOf(c.tree);
        d->Properties().SetDocumentSize({800, 600});
        EXPECT_EQ(GetZoomRect(*d, EZoomType::Canvas), R({-400, -300, 800, 600})) << c.tree;
        const R got = GetZoomRect(*d, EZoomType::SelectionOrDrawing);
        ASSERT_EQ(got.has_value(), c.selectionOrDrawing.has_value()) << c.tree;
        if (got) {
            EXPECT_NEAR(got->left, c.selectionOrDrawing->left, 1e-6) << c.tree;
            EXPECT_NEAR(got->top, c.selectionOrDrawing->top, 1e-6) << c.tree;
            EXPECT_NEAR(got->width, c.selectionOrDrawing->width, 1e-6) << c.tree;
            EXPECT_NEAR(got->height, c.selectionOrDrawing->height, 1e-6) << c.tree;
        }
        EXPECT_EQ(HasGraphics(*d), c.graphics) << c.tree;
        EXPECT_FALSE(GetZoomRect(*d, static_cast<EZoomType>(2))) << c.tree;
    }
}

TEST(ZoomRect, PaintContentNeedsAPixelThatShows)
{
    const auto d = ZoomDocumentOf("{ }");
    EXPECT_FALSE(HasPaintContent(*d));
    auto clear = std::make_shared<Graphics::CColourMap32bit>(4, 3);
    clear->Fill(0x00FFFFFF);
    d->Bitmap().SetBitmap(clear, nullptr, {4, 3});
    EXPECT_FALSE(HasPaintContent(*d));
    auto shown = std::make_shared<Graphics::CColourMap32bit>(4, 3);
    shown->Fill(0x00000000);
    // Index 11 is the last of the 4 x 3 pixels, so the search has to reach the end, and a top byte
    // of 1 is already enough to show.
    shown->GetData()[11] = 0x01000000;
    d->Bitmap().SetBitmap(shown, nullptr, {4, 3});
    EXPECT_TRUE(HasPaintContent(*d));
}
