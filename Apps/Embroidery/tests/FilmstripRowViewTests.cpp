// The filmstrip's row view: the orange frame of a group row, never on a row inside a
// group, and a changed flag marking the row for display.
#include "Apps/Embroidery/Windows/FilmstripTableRowView.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorSoftware::Studio;

namespace {

// Checks a filmstrip row from two sides: what it strokes when drawn into a recording bitmap
// context, and whether changing a flag leaves its window with something to redraw. The first test
// calls DrawRect directly and needs no window; the second puts the row into one and reads its
// dirty rectangles.
class FilmstripRowViewTest : public AppKit::Headless::HeadlessTest {};

TEST_F(FilmstripRowViewTest, OnlyAGroupRowOutsideAGroupIsFramedInOrange)
{
    struct Case {
        bool group, subItem, framed;
    };
    // All four flag combinations. Only a group that is not itself a sub-item has a frame; when
    // both flags are set, the sub-item flag wins.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        auto row = Foundation::Make<FilmstripTableRowView>(Foundation::MakeRect(0, 0, 120, 40));
        row->setIsGroupItem(c.group);
        row->setIsGroupSubItem(c.subItem);
        auto rep = Graphics::BitmapImageRep::Create(120, 40, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
        auto ctx = Graphics::GraphicsContext::WithBitmapImageRep(rep);
        // Recording must be on before DrawRect, since the strokes are read back from it.
        ctx->SetRecording(true);
        row->DrawRect(row->Bounds(), *ctx);
        std::vector<Graphics::DrawOperation> strokes;
        for (const auto& op : ctx->Recording())
            if (op.kind == Graphics::DrawOperation::Kind::StrokePath)
                strokes.push_back(op);
        // Stops the test on a wrong count, so strokes[0] below is reached only when it exists.
        ASSERT_EQ(strokes.size(), c.framed ? 1u : 0u) << c.group << c.subItem;
        if (!c.framed)
            continue;
        EXPECT_EQ(strokes[0].lineWidth, 2);
        EXPECT_EQ(strokes[0].colour.red, 1.0);
        EXPECT_DOUBLE_EQ(strokes[0].colour.green, 155.0 / 255.0);
        EXPECT_DOUBLE_EQ(strokes[0].colour.blue, 55.0 / 255.0);
        EXPECT_EQ(strokes[0].colour.alpha, 1.0);
        // The path 1 point in, widened by half the line on each side.
        EXPECT_NEAR(strokes[0].deviceBounds.x, 0, 1e-9);
        // Inset by 1 the path is 118 wide, and the line of width 2 adds 1 on each side: 120, the
        // full row.
        EXPECT_NEAR(strokes[0].deviceBounds.width, 120, 1e-9);
        EXPECT_NEAR(strokes[0].deviceBounds.height, 40, 1e-9);
    }
}

TEST_F(FilmstripRowViewTest, ChangingEitherFlagMarksTheRowForDisplay)
{
    auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 200, 100));
    auto row = Foundation::Make<FilmstripTableRowView>(Foundation::MakeRect(10, 10, 120, 40));
    window->ContentView()->AddSubview(row);
    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and could not share one list.
    for (auto change : {+[](FilmstripTableRowView& r) { r.setIsGroupItem(true); },
                        +[](FilmstripTableRowView& r) { r.setIsGroupSubItem(true); }}) {
        // Clears the dirty area before each change; otherwise the marks left by the first flag
        // would hide a second one that marks nothing.
        window->DisplayIfNeeded();
        ASSERT_TRUE(window->DirtyRects().empty());
        change(*row);
        EXPECT_FALSE(window->DirtyRects().empty());
    }
}

} // namespace
