// The group gallery under the desktop backend on Qt's offscreen platform: the window's
// grab equals the headless snapshot pixel for pixel.
#include "SkeinhubUI1/Viewers/GroupGalleryView.h"

#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "SkeinhubUI1/Core/tests/DesktopGrab.h"

#include <gtest/gtest.h>

#include <memory>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Value;

namespace {

// An item that fills its square with a colour of its own.
class SwatchView : public AppKit::View {
public:
    using View::View;
    // The dirty rectangle is ignored: a partial redraw paints the whole square again, so the
    // pixels do not depend on how the redraw was split up.
    void DrawRect(const AppKit::Rect&, QorPlatform::Graphics::GraphicsContext& ctx) override
    {
        const AppKit::Rect b = Bounds();
        ctx.FillRect(QorPlatform::Graphics::RectF{b.origin.x, b.origin.y, b.size.width, b.size.height},
                     QorPlatform::Graphics::Color{0.2, 0.4, 0.7, 1}, QorPlatform::Graphics::CompositingOperation::SourceOver);
    }
};

// The gallery with two small groups in a window of its own size. The test's factory makes a new
// scene on each call, so no state passes from one to the next.
struct GroupGalleryScene {
    GroupGalleryScene()
    {
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 240, 200));
        gallery = QorGroupGalleryView::initWithFrame(Foundation::MakeRect(0, 0, 240, 200));
        gallery->setItemPrototype([] {
            auto item = Foundation::Make<AppKit::CollectionViewItem>();
            item->SetView(Foundation::Make<SwatchView>(Foundation::MakeRect(0, 0, 30, 30)));
            return item;
        });
        window->ContentView()->AddSubview(gallery);
        gallery->setContent({QorGroupGallerySectionModel::WithItems("Flowers", {Value("a"), Value("b"), Value("c")}),
                             QorGroupGallerySectionModel::WithItems("Letters", {Value("d"), Value("e")})});
        // "e" is the second item of the second group, so the selection has to pass over the first
        // group. The content is set before this, as the match is looked for among its items.
        gallery->selectAndScrollToMatchingItem([](const Value& v) { return v.AsString() == "e"; });
        window->MakeKeyAndOrderFront();
    }
    // The cells have measured their grids and the selection scroll has run.
    bool Settled() const
    {
        // A scroll still to come would move the picture after it was taken.
        if (gallery->HasPendingSelectionScroll())
            return false;
        // Each group must have a cell with no refresh waiting and a height. A height of 0 means
        // not yet measured, since a measured cell is at least as high as its name field.
        for (const auto& group : gallery->arrangedGroups())
            if (auto cell = group->cachedCell(); !cell || cell->HasPendingRefresh() || cell->maxCellHeight() == 0)
                return false;
        return true;
    }
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<QorGroupGalleryView> gallery;
};

} // namespace

TEST(GroupGalleryViewDesktop, TheOffscreenGrabEqualsTheHeadlessSnapshot)
{
    // The scene is ready for comparison once Settled() returns true, not merely once it is built.
    EXPECT_TRUE(QorTest::GrabEqualsHeadlessSnapshot<GroupGalleryScene>(
        "groupgallery", [] { return std::make_unique<GroupGalleryScene>(); },
        [](GroupGalleryScene& scene) { return scene.Settled(); }));
}
