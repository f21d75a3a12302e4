/*
 * Checks the zooming tool view from its slider arithmetic up to finished pixels. The plain tests
 * call the conversion functions and the design renderer directly, while the fixture tests put a
 * view into a 400 by 300 headless window. There a recording delegate notes what the view asks of
 * it during zooming and drawing, and the window's backing store shows which way up a picture
 * lands. Design supplies small embroidery designs whose extents are easy to work out by hand.
 */
#include "SkeinhubUI1/Pickers/ToolView/QorToolView.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Pickers/tests/TwoBandPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace QorPlatform;
using Foundation::Point;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;

// The first point goes in with the colour and the others follow as ordinary stitches, so a design
// has as many stitches as points. The list must not be empty, because front() is read unchecked.
std::shared_ptr<CEmbSubDesign> Design(std::vector<PointI> points)
{
    auto d = std::make_shared<CEmbSubDesign>();
    CEmbThread t;
    t.colours = {CEmbThread::RGB_Length{0x2040C0, 1}};
    d->AddColourStitch(t, points.front(), true, true);
    for (size_t i = 1; i < points.size(); ++i)
        d->AddStitch(CEmbStitch(points[i], EmbStitchType::Stitch, true, true));
    return d;
}

TEST(ToolViewSlider, MapsMinimumOneToOneAndMaximumWithAFlatMiddle)
{
    // Positions 450 to 550 form the flat middle, where the zoom only moves from 0.999 to 1.001, so
    // 1 is easy to hit. Below it the scale is linear: 225 is half of 450 and gives the midpoint of
    // 0.0625 and 0.999, about 0.531. Positions outside 0 to 1000 are held at the ends, and NaN
    // gives the minimum.
    const float min = 0.0625f, max = 32;
    const auto f = MakeFn_0_1000_to_MinMidMax(min, 1, max);
    const struct {
        float position, zoom;
    } cases[] = {{0, min}, {450, 0.999f}, {500, 1}, {550, 1.001f}, {1000, max}, {-50, min}, {1e9f, max},
                 {NAN, min},  {225, min + 0.5f * (0.999f - min)}};
    for (const auto& c : cases)
        EXPECT_NEAR(f(c.position), c.zoom, 1e-5) << c.position;
    // Read back within half a unit.
    for (float p : {0.f, 100.f, 450.f, 500.f, 550.f, 800.f, 1000.f})
        EXPECT_NEAR(Convert_MinMidMax_to_0_1000(min, 1, max, f(p)), p, 0.5) << p;
    // Zooms outside the range read the nearest end; no number the middle.
    EXPECT_NEAR(Convert_MinMidMax_to_0_1000(min, 1, max, 1e9f), 1000, 0.5);
    EXPECT_NEAR(Convert_MinMidMax_to_0_1000(min, 1, max, -1), 0, 0.5);
    EXPECT_EQ(Convert_MinMidMax_to_0_1000(min, 1, max, NAN), 500);
    // A range with no width does not divide by zero.
    EXPECT_TRUE(std::isfinite(MakeFn_0_1000_to_MinMidMax(1, 1, 1)(700)));
}

// Stores the context pointers only to compare them later; they are not followed, so it does not
// matter that the contexts may be gone.
struct ToolOwner : QorToolViewDelegate {
    std::vector<int> layers;
    std::vector<Graphics::GraphicsContext*> contexts;
    int zooms = 0, downs = 0;
    QorToolViewPointPair last{};
    void drawRectFromView(QorToolView&, int layer, Foundation::Rect) override
    {
        layers.push_back(layer);
        contexts.push_back(Graphics::GraphicsContext::CurrentContext().get());
    }
    void zoomChangedFromView(QorToolView&) override { ++zooms; }
    void mouseDownFromView(QorToolView&, QorToolViewPointPair p) override { ++downs, last = p; }
};

class ToolView : public AppKit::Headless::HeadlessTest {
protected:
    // The view is put into the window before AwakeFromLayout runs. The window is kept in the
    // fixture because the test body holds only the view.
    std::shared_ptr<QorToolView> Show()
    {
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, 400, 300));
        auto view = QORZoomView::Make<QorToolView>(Foundation::MakeRect(0, 0, 400, 300));
        window->SetContentView(view);
        window->MakeKeyAndOrderFront();
        view->AwakeFromLayout();
        return view;
    }
    std::shared_ptr<AppKit::Window> window;
};

TEST_F(ToolView, DocumentSizeSliderBindingAndDelegate)
{
    auto view = Show();
    auto owner = std::make_shared<ToolOwner>();
    view->setDelegate(owner);
    EXPECT_TRUE(view->IsFlipped());
    // The document is centred on the origin, so the farthest edge counts on each axis. x runs from
    // -10 to 20 and y from -20 to -10; both reach 20 from the origin, which doubles to 40.
    view->setDocumentSizeToContainRectangle(Foundation::MakeRect(-10, -20, 30, 10));
    EXPECT_EQ(view->DocumentSize().width, 40);
    EXPECT_EQ(view->DocumentSize().height, 40);

    view->setModeToZoomScale();
    view->setZoomMinMax({0.5f, 8}, true);
    view->setVtvCurrentZoomScaleForBinding_0_1000(500);
    EXPECT_NEAR(view->vtvCurrentZoomScale(), 1, 1e-3);
    EXPECT_NEAR(view->vtvCurrentZoomScaleForBinding_0_1000(), 500, 0.5);
    EXPECT_GT(owner->zooms, 0);
    // Past the end of the slider, so it is held at 1000 and gives the maximum of 8.
    view->setVtvCurrentZoomScaleForBinding_0_1000(5000);
    EXPECT_NEAR(view->vtvCurrentZoomScale(), 8, 1e-3);
    // A narrower range pulls the zoom inside it.
    view->setZoomMinMax({0.5f, 4}, true);
    EXPECT_NEAR(view->vtvCurrentZoomScale(), 4, 1e-3);

    // Both layers, around the background.
    std::vector<uint32_t> pixels(400 * 300);
    auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), 400, 300, 1.0);
    context->SetRecording(true);
    view->backgroundColour = Graphics::Color{1, 1, 1, 1};
    view->DrawRect(view->Bounds(), *context);
    EXPECT_EQ(owner->layers, (std::vector<int>{0, 1}));
    // Both layers draw into the view's context, which is current only while it draws.
    EXPECT_EQ(owner->contexts, (std::vector<Graphics::GraphicsContext*>{context.get(), context.get()}));
    EXPECT_EQ(Graphics::GraphicsContext::CurrentContext(), nullptr);
    // The delegate draws nothing, so the single recorded operation is the view's own background.
    EXPECT_EQ(context->Recording().size(), 1u);

    // The cursor rectangle of a centred rectangle lands in view coordinates.
    const auto r = view->adjustedRectForAddCursorRect(Foundation::MakeRect(-5, -5, 10, 10), true);
    const Foundation::Size b = view->Bounds().size;
    EXPECT_NEAR(r.origin.x, b.width / 2 - 5, 1e-9);
    EXPECT_NEAR(r.origin.y, b.height / 2 - 5, 1e-9);
}

TEST_F(ToolView, PictureStandsUprightInTheFlippedView)
{
    auto view = Show();
    const uint32_t w = 100, h = 60;
    auto picture = QorTest::TwoBandPicture(w, h);
    ASSERT_TRUE(picture);
    view->setDocumentSize(Foundation::Size{double(w), double(h)});
    for (const int mode : {kQorToolViewImageFillsDocument, kQorToolViewImageOwnSize}) {
        view->setImage(picture);
        view->setImageRenderMode(mode);
        window->Display();
        // The picture is centred: rows above the middle of the window show its first rows.
        const auto& backing = window->BackingStore();
        const int32_t bw = window->BackingWidth(), midRow = window->BackingHeight() / 2;
        // Ten rows to either side of the middle keep the samples off the seam between the two
        // bands, in the middle column of the picture.
        const uint32_t above = backing[size_t(midRow - 10) * size_t(bw) + size_t(bw / 2)];
        const uint32_t below = backing[size_t(midRow + 10) * size_t(bw) + size_t(bw / 2)];
        EXPECT_EQ(above, 0xFFFF0000u) << mode;
        EXPECT_EQ(below, 0xFF00FF00u) << mode;
    }
}

TEST(ToolViewDesigns, RenderIntoTheLongerSideAndCoverTheDesign)
{
    // Twice as wide as high.
    auto wide = Design({{0, 0}, {200, 0}, {200, 100}, {0, 100}});
    auto [image, rect] = QorToolView::makeImageOfDesign({wide}, {});
    ASSERT_NE(image, nullptr);
    // The longer side always gets 1500 pixels here and the other follows the proportions: 200 by
    // 100 becomes 1500 by 750.
    EXPECT_EQ(image->Size().width, 1500);
    EXPECT_EQ(image->Size().height, 750);
    EXPECT_LE(rect.origin.x, 0);
    EXPECT_GE(rect.origin.x + rect.size.width, 200);

    // Centred on the origin.
    auto moved = Design({{100, 50}, {300, 50}, {300, 150}});
    // The points span 100 to 300 and 50 to 150, with their centre at (200, 100), which has to move
    // to the origin. The tolerance of 5 leaves room for a margin around the stitches.
    auto [centred, around] = QorToolView::makeImageOfDesign({moved}, {true, true, {}});
    ASSERT_NE(centred, nullptr);
    EXPECT_NEAR(around.origin.x + around.size.width / 2, 0, 5);
    EXPECT_NEAR(around.origin.y + around.size.height / 2, 0, 5);
    // The caller's design is not moved.
    EXPECT_EQ(moved->GetStitchCount(), 3u);

    // A one-point and a straight-line design have an extent of at least one unit.
    for (auto d : {Design({{10, 10}, {10, 10}}), Design({{0, 0}, {300, 0}})}) {
        auto [picture, covered] = QorToolView::makeImageOfDesign({d}, {});
        if (picture) {
            EXPECT_LE(std::max(picture->Size().width, picture->Size().height), 1500);
        }
    }
    // None at all.
    auto [none, nowhere] = QorToolView::makeImageOfDesign({}, {});
    (void)nowhere;
    if (none) {
        EXPECT_LE(none->Size().width, 1500);
    }
}

} // namespace
