// The picture rotate sheet and its preview: the angle wrapped and clamped from every
// control, the picture handed in, the preview's geometry and what it draws.
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORRotateAssistant.h"
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORRotateView.h"

#include "SkeinhubUI1/PictureAssistants/tests/CanvasSheetGoldens.h"
#include "SkeinhubUI1/PictureAssistants/tests/HelpListener.h"

#include "Graphics/ColourMap32bit.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Rect;
using QorSoftware::Graphics::CColourMap32bit;

constexpr uint32_t kRedPicture = 0xFF0000FF; // picture words are ABGR
// Drawn pixels are read as ARGB while the picture words are ABGR, so red is 0xFFFF0000 here. A
// picture drawn without exchanging red and blue would come out blue, 0xFF0000FF, and fail the
// probes.
constexpr uint32_t kRedPixel = 0xFFFF0000, kWhitePixel = 0xFFFFFFFF;

using PictureAssistantTest::HelpListener;

std::unique_ptr<CColourMap32bit> Picture(uint32_t width, uint32_t height, uint32_t word = kRedPicture)
{
    auto picture = std::make_unique<CColourMap32bit>(width, height);
    picture->Fill(word);
    return picture;
}

// The view drawn alone into pixels; rows from the top.
struct Drawn {
    int32_t width, height;
    std::vector<uint32_t> pixels;
    // The rows are stored from the top but yUp counts from the bottom, as the view does: with a
    // height of 200, yUp 30 is row 200 - 1 - 30 = 169. Fractions are dropped, and both coordinates
    // must lie inside the bounds.
    uint32_t At(double x, double yUp) const
    {
        return pixels[size_t(height - 1 - int32_t(yUp)) * size_t(width) + size_t(x)];
    }
};

Drawn Draw(QORRotateView& view)
{
    const auto b = view.Bounds();
    Drawn d{int32_t(b.size.width), int32_t(b.size.height), {}};
    d.pixels.assign(size_t(d.width) * size_t(d.height), 0);
    // At scale 1 a view unit is one pixel, which At relies on. The context draws straight into the
    // vector, so the vector must not change size while the context is in use, and the flush has to
    // come before the pixels are read.
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(d.pixels.data(), d.width, d.height, 1);
    view.DrawRect(b, *context);
    context->Flush();
    return d;
}

class RotateAssistantTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    RotateAssistantTest()
    {
        document = Make<Window>(MakeRect(40, 40, 900, 700));
        document->MakeKeyAndOrderFront();
    }
    void Open(QORRotateAssistant& sheet)
    {
        sheet.SetNextResponder(listener);
        document->BeginSheet(sheet.GetWindow(), [this](long code) { codes.push_back(code); });
        harness.RunUntilIdle();
    }

    std::shared_ptr<Window> document;
    std::shared_ptr<HelpListener> listener = Make<HelpListener>();
    std::vector<long> codes;
};

TEST_F(RotateAssistantTest, AnglesWrapIntoOneTurn)
{
    // The result runs from 0 to 360 with both ends possible: positive multiples of 360 give 360,
    // while 0 and -360 give 0. INT32_MAX is 127 past a multiple of 360. INT32_MIN leaves -128, and
    // 360 more makes 232; it has no positive counterpart, so negating it first would overflow.
    const struct { int in, out; } cases[] = {{400, 40},  {-90, 270}, {360, 360}, {-1, 359},   {-360, 0},
                                             {361, 1},   {720, 360}, {0, 0},     {-721, 359}, {INT32_MAX, 127}, {INT32_MIN, 232}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapRotationDegrees(c.in), c.out) << c.in;
}

TEST_F(RotateAssistantTest, EveryControlShowsTheCheckedAngleAndThePreviewTurns)
{
    auto sheet = Make<QORRotateAssistant>();
    auto picture = Picture(40, 20);
    sheet->setPaintImage(picture.get());
    Open(*sheet);
    auto slider = sheet->m_rotateSlider.lock();
    auto field = sheet->m_rotateTextBox.lock();
    auto stepper = sheet->m_rotateStepper.lock();
    auto view = sheet->m_paintView.lock();
    ASSERT_TRUE(slider && field && stepper && view);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->Size().width, 40);

    // typed (361 is one degree), from the slider, from the stepper
    harness.Click(field, 3);
    // No Return follows, so the angle is checked while typing, and the field itself is rewritten
    // from 361 to 1.
    harness.Type("361");
    EXPECT_EQ(sheet->getRotation(), 1);
    EXPECT_EQ(field->DisplayedText(), "1");
    EXPECT_EQ(view->rotation(), 1);
    harness.Type("\t");
    slider->SetIntegerValue(90);
    sheet->sliderAction(slider);
    EXPECT_EQ(field->DisplayedText(), "90");
    EXPECT_EQ(stepper->IntegerValue(), 90);
    EXPECT_EQ(view->rotation(), 90);
    // The step starts from the 90 that the slider action wrote into the stepper, so 91 shows that
    // the controls are kept equal. Unlike the slider above, Step sends its action itself.
    stepper->Step(true);
    EXPECT_EQ(sheet->getRotation(), 91);
    EXPECT_EQ(field->DisplayedText(), "91");

    // The slider's range bounds the wrapped angle.
    slider->SetMaxValue(359.7);
    // 360 is already within one turn, so it is the slider's maximum that bounds it: 359.7 loses
    // its fraction and gives 359. The call also stores the angle and turns the preview, as the
    // checks below show for -90, which wraps to 270.
    EXPECT_EQ(sheet->checkValue(360, slider.get(), field.get(), stepper.get()), 359);
    EXPECT_EQ(sheet->checkValue(-90, slider.get(), field.get(), stepper.get()), 270);
    EXPECT_EQ(sheet->getRotation(), 270);
    EXPECT_EQ(view->rotation(), 270);

    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "m_OKButton"));
    EXPECT_EQ(codes, std::vector<long>{1});
    EXPECT_EQ(sheet->getRotation(), 270);
}

TEST_F(RotateAssistantTest, CancelHelpAndMissingPictures)
{
    auto sheet = Make<QORRotateAssistant>();
    CColourMap32bit empty;
    // No picture and a picture without pixels are treated alike: both leave the sheet without an
    // image, and it must still open.
    const CColourMap32bit* pictures[] = {nullptr, &empty};
    for (const auto* p : pictures) {
        sheet->setPaintImage(p);
        EXPECT_FALSE(sheet->image());
    }
    Open(*sheet);
    harness.Click(sheet->m_helpButton.lock());
    EXPECT_EQ(listener->asked, std::vector<std::string>{"RotateImage_Help"});
    // Only the white ground and the frame: the middle stays white.
    auto view = sheet->m_paintView.lock();
    const auto d = Draw(*view);
    EXPECT_EQ(d.At(d.width / 2, d.height / 2), kWhitePixel);
    harness.Click(harness.ViewWithIdentifier(*sheet->GetWindow(), "m_cancelButton"));
    EXPECT_EQ(codes, std::vector<long>{0});
}

TEST_F(RotateAssistantTest, FitAndExpandRectangles)
{
    // The first rectangle is scaled to fit the second and centred in it, measured from the
    // second's own corner. 200 by 100 in 140 by 140 scales by 0.7 to 140 by 70, at y (140 - 70) /
    // 2 = 35, and the origin 30, 30 is not added. An empty rectangle gives an empty one.
    const struct { Rect a, b, expect; } fits[] = {
        {MakeRect(0, 0, 200, 100), MakeRect(30, 30, 140, 140), MakeRect(0, 35, 140, 70)},
        {MakeRect(0, 0, 100, 300), MakeRect(0, 0, 200, 200), MakeRect(66.5, 0, 67, 200)}, // 66.67 rounded up
        {MakeRect(0, 0, 0, 0), MakeRect(0, 0, 200, 200), Rect{}},
        {MakeRect(0, 0, 30000, 30000), MakeRect(0, 0, 100, 50), MakeRect(25, 0, 50, 50)},
    };
    for (const auto& f : fits)
        EXPECT_EQ(QORRotateView::fitRect(f.a, f.b), f.expect) << f.a.size.width << "x" << f.a.size.height;

    // A quarter turn about the origin of a 40 x 20 rectangle at (10, 0) puts its corners
    // in (-20, 10) to (0, 50); the box also reaches the unturned centre (30, 10).
    const auto turn = QorPlatform::Graphics::AffineMatrix::Rotation(std::numbers::pi / 2);
    const auto r = QORRotateView::expandRect(MakeRect(10, 0, 40, 20), turn);
    EXPECT_NEAR(r.origin.x, -20, 1e-9);
    EXPECT_NEAR(r.origin.y, 10, 1e-9);
    EXPECT_NEAR(r.size.width, 50, 1e-9);
    EXPECT_NEAR(r.size.height, 40, 1e-9);
    // Turned about its own centre, a square's box is exactly its turned corners.
    const auto aboutCentre = QorPlatform::Graphics::AffineMatrix::Translation(-5, -5)
                                 .Then(QorPlatform::Graphics::AffineMatrix::Rotation(std::numbers::pi / 4))
                                 .Then(QorPlatform::Graphics::AffineMatrix::Translation(5, 5));
    const auto diamond = QORRotateView::expandRect(MakeRect(0, 0, 10, 10), aboutCentre);
    EXPECT_NEAR(diamond.size.width, 10 * std::numbers::sqrt2, 1e-9);
    EXPECT_NEAR(diamond.origin.x, 5 - 5 * std::numbers::sqrt2, 1e-9);
    // The box starts at the centre: corners all on one side still reach it.
    const auto moved = QORRotateView::expandRect(MakeRect(0, 0, 10, 10), QorPlatform::Graphics::AffineMatrix::Translation(100, 0));
    // The centre is (5, 5) and the moved corners span x 100 to 110, so the box runs from 5 to 110,
    // a width of 105.
    EXPECT_EQ(moved, MakeRect(5, 0, 105, 10));
}

TEST_F(RotateAssistantTest, PreviewDrawsThePictureTurnedOverTheCheckerboard)
{
    auto view = Make<QORRotateView>(MakeRect(0, 0, 200, 200));
    auto picture = Picture(200, 100);
    auto sheet = Make<QORRotateAssistant>();
    sheet->setPaintImage(picture.get());
    // The sheet serves here to turn the colour map into an image; the view under test stands
    // alone, in no window.
    view->setImage(sheet->image());
    // Unturned the picture fills (30, 65) to (170, 135); a quarter turn about (92, 92)
    // makes it (65, 14) to (135, 154).
    const struct {
        int rotation;
        double x, y;
        uint32_t pixel;
    } probes[] = {
        {0, 100, 100, kRedPixel}, {0, 40, 100, kRedPixel}, {0, 100, 30, kWhitePixel}, {0, 100, 150, kWhitePixel},
        {90, 100, 30, kRedPixel}, {90, 100, 150, kRedPixel}, {90, 100, 100, kRedPixel},
    };
    // The turn is clockwise with y up: the corner (30, 65), 62 left of and 27 below (92, 92),
    // lands 27 left of and 62 above it at (65, 154). The points (100, 30) and (100, 150) therefore
    // change from white to red.
    for (const auto& p : probes) {
        view->setRotation(p.rotation);
        const auto d = Draw(*view);
        EXPECT_EQ(d.At(p.x, p.y), p.pixel) << p.rotation << " at " << p.x << "," << p.y;
    }
    // Turned, the corners of the square around the picture show the checkerboard, not white.
    view->setRotation(45);
    const auto d = Draw(*view);
    int checker = 0;
    // One pixel that is neither ground nor picture is enough, so the test does not depend on the
    // checkerboard's colours or on where its squares fall.
    for (int x = 20; x < 60; ++x)
        checker += d.At(x, 40) != kWhitePixel && d.At(x, 40) != kRedPixel;
    EXPECT_GT(checker, 0);
}

TEST_F(RotateAssistantTest, SheetMatchesItsGolden)
{
    auto sheet = Make<QORRotateAssistant>();
    auto picture = Picture(300, 200);
    sheet->setPaintImage(picture.get());
    Open(*sheet);
    auto slider = sheet->m_rotateSlider.lock();
    slider->SetIntegerValue(30);
    sheet->sliderAction(slider);
    CanvasSheetTest::ExpectGolden(harness, *sheet->GetWindow(), "RotatePictureAt30.png");
    sheet->cancelAction(nullptr);
}

} // namespace
