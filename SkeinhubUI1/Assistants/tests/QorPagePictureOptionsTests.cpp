/*
 * Drives the picture options page through its setters, its handlers and real mouse drags, and
 * judges it by the pixels of its output image. The page reads an input picture from EffectsModel,
 * applies auto levels, saturation and red eye rectangles, and leaves its result in the model when
 * it is deactivated. That stored result decides what the next activation does: if there is one it
 * is shown again, otherwise the settings start from their defaults. Saturation changes are delayed
 * and merged, while rectangles and Reset act at once. The first fixture works without a window,
 * the second shows the page so that scaling counts too.
 */
#include "SkeinhubUI1/Assistants/Pages/QorPagePictureOptions.h"

#include "SkeinhubUI1/Assistants/tests/PageTestPictures.h"
#include "SkeinhubUI1/Assistants/tests/PageTestScreen.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

using namespace PageTests;
using QorPlatform::Foundation::Make;
using RectI = QorSoftware::CommonTypes::RectI;
using Point = QorPlatform::Foundation::Point;

// Keeps both pictures in plain fields, so that a test can swap the input or clear the output
// between two activations.
class EffectsModel : public QorPictureEffectsModelProtocol {
public:
    std::shared_ptr<Image> pictureEffectsInput() override { return input; }
    std::shared_ptr<Image> pictureEffectsOutput() override { return output; }
    void setPictureEffectsOutput(std::shared_ptr<Image> image) override { output = std::move(image); }
    // The target comes by reference, so the model can change what the image holds but cannot hand
    // back another image object.
    void setPictureEffectsImage(Image& target, const std::shared_ptr<Image>& image) override
    {
        ++replacements;
        ReplaceContent(target, image);
    }
    std::shared_ptr<Image> input, output;
    int replacements = 0;
};

// Sides within the views' own limits, so that view points are picture pixels.
constexpr int32_t kW = 750, kH = 500;
// A red patch (an eye) at 100 ... 139 on a grey picture with a green stripe at the right.
std::unique_ptr<Bitmap> EyePicture()
{
    return MakeBitmap(kW, kH, [](int32_t x, int32_t y) {
        // The upper bounds are exclusive, so the patch is 40 by 40 pixels. The stripe's word is
        // read as 0xAABBGGRR: red 64, green 192, blue 32, a strong colour that the saturation test
        // can see vanish.
        if (x >= 100 && x < 140 && y >= 100 && y < 140)
            return kRed;
        return x >= 650 ? 0xFF20C040u : kGrey;
    });
}

class PictureOptionsTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    PictureOptionsTest()
    {
        // The input has to be in the model before the page is initialised and activated, because
        // activation computes the first result from it.
        model->input = Picture(*EyePicture());
        page->initializePage(nullptr);
        page->activatePage();
    }
    // The source view's picture coordinates of a pixel corner.
    static Point ViewPoint(double x, double y) { return {x - kW / 2.0, kH / 2.0 - y}; }
    std::unique_ptr<Bitmap> Output() { return Pixels(page->outputImage()); }

    std::shared_ptr<EffectsModel> model = std::make_shared<EffectsModel>();
    // Declared after the model because it is built from it, and members are initialised in the
    // order of their declaration.
    std::shared_ptr<QorPagePictureOptions> page = Make<QorPagePictureOptions>(model);
};

TEST_F(PictureOptionsTest, SaturationIsClampedToItsRange)
{
    const struct {
        // INT64_MIN checks that the value is clamped before it is narrowed: its low 32 bits are
        // all zero, so cutting it to 32 bits first would store 0 instead of -10.
        int64_t given, stored;
    } cases[] = {{-15, -10}, {25, 20}, {-10, -10}, {20, 20}, {7, 7}, {INT64_MIN, -10}};
    for (const auto& c : cases) {
        page->setSaturation(c.given);
        EXPECT_EQ(page->saturation(), c.stored) << c.given;
    }
}

TEST_F(PictureOptionsTest, SaturationChangesWithinTheDelayGiveOneRefreshWithTheLastValue)
{
    // Activation in the fixture may already have refreshed, so the test compares with this count
    // rather than with zero.
    const auto before = page->refreshCount();
    page->setSaturation(5);
    harness.Advance(0.05);
    page->setSaturation(12);
    harness.Advance(0.05);
    page->setSaturation(-10);
    // The changes come at 0, 0.05 and 0.1 s, and the clock now stands at 0.25 s. That is 0.25 s
    // after the first change but only 0.15 s after the last, so a delay that did not start anew
    // with each change would show up here.
    harness.Advance(0.15);
    EXPECT_EQ(page->refreshCount(), before) << "nothing before 0.2 s after the last change";
    // Now 0.25 s have passed since the last change, and the single refresh has happened.
    harness.Advance(0.1);
    EXPECT_EQ(page->refreshCount(), before + 1);
    // A further second without a change shows that the delay does not repeat.
    harness.Advance(1);
    EXPECT_EQ(page->refreshCount(), before + 1);
    // -10 takes all colour away: the green stripe is grey.
    auto out = Output();
    ASSERT_TRUE(out);
    const uint32_t stripe = At(*out, 700, 200);
    // Grey means equal channels. The tolerance of 2 leaves room for rounding, against a difference
    // of 128 between red and green in the input.
    EXPECT_NEAR(Red(stripe), Green(stripe), 2);
    EXPECT_NEAR(Blue(stripe), Green(stripe), 2);
}

TEST_F(PictureOptionsTest, ARedEyeRectangleIsNormalisedWhicheverWayItIsDrawn)
{
    page->setRedEyeRemoval(true);
    // Taken after red eye removal is switched on, so that only the refresh caused by the rectangle
    // is counted.
    const auto before = page->refreshCount();
    // ViewPoint puts the origin at the picture's centre with y upwards: (150, 150) becomes (-225,
    // 100) and (90, 90) becomes (-285, 160). The page has to turn this back into pixels and sort
    // the edges.
    page->updateRedEyeWithTopLeftPoint(ViewPoint(150, 150), ViewPoint(90, 90)); // lower right to upper left
    EXPECT_EQ(page->refreshCount(), before + 1) << "at once, not delayed";
    ASSERT_EQ(page->redEyeRemovalRects().size(), 1u);
    EXPECT_EQ(page->redEyeRemovalRects()[0], (RectI{90, 90, 150, 150}));
    auto backwards = Output();

    // Clears the first rectangle, so that index 0 below is the one drawn the other way.
    page->onResetPressed(nullptr);
    page->updateRedEyeWithTopLeftPoint(ViewPoint(90, 90), ViewPoint(150, 150));
    EXPECT_EQ(page->redEyeRemovalRects()[0], (RectI{90, 90, 150, 150}));
    auto forwards = Output();
    ASSERT_TRUE(backwards && forwards);
    EXPECT_LT(Red(At(*forwards, 120, 120)), 128) << "the red eye is darkened";
    EXPECT_EQ(0, std::memcmp(backwards->GetData(), forwards->GetData(), size_t(kW) * kH * 4));
    EXPECT_EQ(At(*forwards, 300, 300), At(*Output(), 300, 300));
}

TEST_F(PictureOptionsTest, RectanglesOfNoSizeOrOutsideThePictureChangeNothing)
{
    // Auto levels are off before the plain picture is taken, so only the strokes could make the
    // two pictures differ.
    page->setAutolevels(false);
    page->onChangeAutoLevels(nullptr);
    auto plain = Output();
    page->setRedEyeRemoval(true);
    // The strokes are a single point, one that starts outside the picture and one that ends
    // outside it. The last two would cover part of the eye if they were cut to the picture's
    // edges, so they must be dropped as a whole.
    const std::pair<Point, Point> strokes[] = {{ViewPoint(120, 120), ViewPoint(120, 120)},
                                               {ViewPoint(-50, -50), ViewPoint(120, 120)},
                                               {ViewPoint(100, 100), ViewPoint(9000, 9000)}};
    for (const auto& [a, b] : strokes)
        page->updateRedEyeWithTopLeftPoint(a, b);
    auto out = Output();
    ASSERT_TRUE(plain && out);
    EXPECT_EQ(0, std::memcmp(plain->GetData(), out->GetData(), size_t(kW) * kH * 4));
}

TEST_F(PictureOptionsTest, ResetClearsTheRectanglesButKeepsTheSettings)
{
    page->setAutolevels(false);
    page->setRedEyeRemoval(true);
    page->setSaturation(4);
    page->updateRedEyeWithTopLeftPoint(ViewPoint(90, 90), ViewPoint(150, 150));
    // Reset makes the picture anew at once: the output is read below without moving the clock.
    page->onResetPressed(nullptr);
    EXPECT_TRUE(page->redEyeRemovalRects().empty());
    EXPECT_FALSE(page->autolevels());
    EXPECT_TRUE(page->redEyeRemoval());
    EXPECT_EQ(page->saturation(), 4);
    auto out = Output();
    ASSERT_TRUE(out);
    EXPECT_GT(Red(At(*out, 120, 120)), 200) << "the eye is red again";
}

TEST_F(PictureOptionsTest, ReturningShowsTheStoredResultWithTheSettingsOfTheLastVisit)
{
    page->setSaturation(-10);
    // Longer than the 0.2 s delay, so the result with saturation -10 exists before the page is
    // left.
    harness.Advance(0.3);
    // Leaving the page is what puts the result into the model.
    page->deactivatePage();
    ASSERT_TRUE(model->output);
    const auto refreshes = page->refreshCount();
    page->activatePage();
    EXPECT_EQ(page->refreshCount(), refreshes) << "not recomputed";
    EXPECT_EQ(page->saturation(), -10);
    auto shown = Output(), stored = Pixels(model->output);
    ASSERT_TRUE(shown && stored);
    EXPECT_EQ(0, std::memcmp(shown->GetData(), stored->GetData(), size_t(kW) * kH * 4));
    // The pixels are equal but the objects differ, so later changes to the preview do not reach
    // the stored result.
    EXPECT_NE(page->outputImage(), model->output) << "a copy of the stored result";
}

TEST_F(PictureOptionsTest, FirstVisitStartsFromTheDefaults)
{
    page->setAutolevels(false);
    page->setRedEyeRemoval(true);
    page->setSaturation(9);
    page->updateRedEyeWithTopLeftPoint(ViewPoint(90, 90), ViewPoint(150, 150));
    // With no stored result the next activation counts as a first visit and drops the settings
    // made above.
    model->output = nullptr;
    page->activatePage();
    EXPECT_TRUE(page->autolevels());
    EXPECT_FALSE(page->redEyeRemoval());
    EXPECT_EQ(page->saturation(), 0);
    EXPECT_TRUE(page->redEyeRemovalRects().empty());
}

TEST_F(PictureOptionsTest, AnInputThatCannotBeConvertedGivesNoResult)
{
    // An image without any content has no pixels to work on, so createImage returns null.
    model->input = std::make_shared<NSImage>();
    EXPECT_EQ(page->createImage(), nullptr);
    const auto shown = page->outputImage();
    page->onResetPressed(nullptr);
    EXPECT_EQ(page->outputImage(), shown) << "the preview keeps what it showed";
}

TEST_F(PictureOptionsTest, TheSavedFormatFollowsTheNamesEndingInAnyCase)
{
    QorTest::TempFolder folder("qor-picture-options");
    const struct {
        const char* name;
        // The first bytes of the file are compared, because they show which format was really
        // written whatever the name says.
        std::vector<uint8_t> magic; // empty: nothing written, an alert instead
    } cases[] = {{"Photo.JPG", {0xFF, 0xD8, 0xFF}},
                 {"photo.jpeg", {0xFF, 0xD8, 0xFF}},
                 {"Photo.Png", {0x89, 'P', 'N', 'G'}},
                 {"photo.TIF", {'I', 'I', 42, 0}},
                 {"photo", {}}};
    for (const auto& c : cases) {
        const auto path = folder.file(c.name).string();
        std::vector<std::string> alerts;
        // Answers are used in the order they are queued: this one for the save panel, the next for
        // the alert. Both lambdas hold references to locals of this round, so they must have run
        // before the round ends.
        harness.AnswerModal([&](QorPlatform::AppKit::ModalRequest& r) -> long {
            if (!r.panel)
                return 0;
            r.panel->SetURLs({path});
            return QorPlatform::AppKit::kModalResponseOK;
        });
        // Only the name without an ending leads to an alert, so only then is a second answer
        // queued.
        if (c.magic.empty())
            harness.AnswerModal([&](QorPlatform::AppKit::ModalRequest& r) -> long {
                alerts.push_back(r.alert ? r.alert->MessageText() : "?");
                return 1000;
            });
        page->savePicture(nullptr);
        harness.RunUntilIdle();
        // No answer left over means that the panel did appear and, for the name without an ending,
        // the alert as well.
        EXPECT_EQ(harness.PendingAnswers(), 0u) << c.name;
        if (c.magic.empty()) {
            EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
            ASSERT_EQ(alerts.size(), 1u) << c.name;
            EXPECT_NE(alerts[0].find("photo"), std::string::npos) << alerts[0];
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Checked first because std::equal reads as many bytes from the file's contents as the
        // magic has.
        ASSERT_GE(bytes.size(), c.magic.size()) << c.name;
        EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin())) << c.name;
    }
}

} // namespace

namespace {

// The page in a window, so that both views fit their pictures and zoom together as the
// user sees them.
class PictureOptionsOnScreenTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    using Window = QorPlatform::AppKit::Window;
    using Rect = QorPlatform::Foundation::Rect;

    void Show(const std::shared_ptr<NSImage>& input)
    {
        model->input = input;
        page->initializePage(nullptr);
        window = Make<Window>(QorPlatform::Foundation::MakeRect(0, 0, 760, 460));
        // The view gets its place and size in the window before activation, so that the pictures
        // are fitted to the size the user sees.
        window->SetContentView(page->GetView());
        window->MakeKeyAndOrderFront();
        page->activatePage();
        harness.RunUntilIdle();
    }
    std::unique_ptr<Bitmap> Output() { return Pixels(page->outputImage()); }

    std::shared_ptr<EffectsModel> model = std::make_shared<EffectsModel>();
    std::shared_ptr<QorPagePictureOptions> page = Make<QorPagePictureOptions>(model);
    std::shared_ptr<Window> window;
};

// Words 0xAABBGGRR in the picture, 0xAARRGGBB in the window.
constexpr uint32_t kFace = 0xFF30A050u;
// Tells the test picture from the window around it. The face colour has red 80, green 160 and blue
// 48 and passes the first test, since 160 is above 120 and 88. The eyes pass the second. Greys
// have equal channels and pass neither.
bool OfFacePicture(uint32_t argb)
{
    const int r = int((argb >> 16) & 0xFF), g = int((argb >> 8) & 0xFF), b = int(argb & 0xFF);
    return (g > r + 40 && g > b + 40) || (r > g + 100 && r > b + 100);
}

TEST_F(PictureOptionsOnScreenTest, ARectangleDrawnOverTheShownPictureCorrectsThePixelsUnderItAtEverySize)
{
    // Upright, wide and square pictures, from small ones to ones larger than the views, so that
    // the way from view points to pixels is tested at different scales.
    const struct {
        int32_t w, h;
    } sizes[] = {{120, 90}, {90, 120}, {400, 260}, {500, 500}, {500, 800}, {760, 500}, {2400, 1600}, {1600, 2400}, {1800, 400}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        // For 120 by 90 the eye is 9 and the margin 4 pixels. The first eye then starts at (24,
        // 22) and the second at (78, 54), far enough apart that a rectangle round the first does
        // not touch the second.
        const int32_t side = std::min(s.w, s.h), eye = std::max(3, side / 10), margin = std::max(3, side / 20);
        // Two eyes; the rectangle is drawn round the first only.
        const RectI eyes[] = {{s.w / 5, s.h / 4, s.w / 5 + eye, s.h / 4 + eye},
                              {s.w * 13 / 20, s.h * 3 / 5, s.w * 13 / 20 + eye, s.h * 3 / 5 + eye}};
        // Right and bottom are exclusive, so an eye has exactly eye times eye pixels, which the
        // count at the end relies on.
        const auto inEye = [&](const RectI& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
        const auto input = MakeBitmap(s.w, s.h, [&](int32_t x, int32_t y) {
            return inEye(eyes[0], x, y) || inEye(eyes[1], x, y) ? kRed : kFace;
        });
        page = Make<QorPagePictureOptions>(model);
        // Without a stored result the new page computes its picture from this round's input.
        model->output = nullptr;
        Show(Picture(*input));
        // The settings follow Show because a first visit resets them to the defaults. The handler
        // then refreshes the picture, so that the one taken before the drag has auto levels off.
        page->setAutolevels(false);
        page->setRedEyeRemoval(true);
        page->onChangeAutoLevels(nullptr);
        const auto before = Output();
        ASSERT_TRUE(before);
        ASSERT_EQ(before->GetSize().width, s.w);

        // The whole picture shows, undistorted.
        auto source = page->ctrlSource.lock();
        const Rect shown = ShownPicture(*window, *source, OfFacePicture);
        ASSERT_GT(shown.size.width, 0);
        // The ratio of the sides on screen divided by that of the picture. Shown at 240 by 180, a
        // picture of 120 by 90 gives 240 / 180 * 90 / 120 = 1. The tolerance allows for edges
        // rounded to whole pixels.
        EXPECT_NEAR(shown.size.width / shown.size.height * s.h / s.w, 1, 0.03);
        // A picture pixel corner to the source view's own points, through what shows.
        const auto at = [&](double px, double py) { return ShownPicturePoint(*source, shown, s.w, s.h, px, py); };
        // Red pixels the preview shows: both eyes before, the second alone after.
        const auto redInPreview = [&] {
            // One box is put round all the red and its area stands for the amount. For 120 by 90,
            // in picture pixels, it is 63 by 41 with both eyes and 9 by 9 with the second alone.
            const Rect box = ShownPicture(*window, *page->ctrlPreview.lock(), [](uint32_t argb) {
                const int r = int((argb >> 16) & 0xFF), g = int((argb >> 8) & 0xFF), b = int(argb & 0xFF);
                return r > g + 100 && r > b + 100;
            });
            return box.size.width * box.size.height;
        };
        const double redBefore = redInPreview();
        // From lower right to upper left round the first eye.
        harness.MouseDownAt(source, at(eyes[0].right + margin, eyes[0].bottom + margin));
        // The button is released a margin beyond this point, so that rounding between view points
        // and pixels cannot cut off an edge of the eye.
        harness.MouseDragTo(source, at(eyes[0].left, eyes[0].top));
        harness.MouseUpAt(source, at(eyes[0].left - margin, eyes[0].top - margin));
        ASSERT_EQ(page->redEyeRemovalRects().size(), 1u);
        const auto after = Output();
        ASSERT_TRUE(after);
        ASSERT_EQ(after->GetSize().width, s.w);
        // The correction softens its mask, which reaches two pixels round the eye.
        const RectI near{eyes[0].left - 2, eyes[0].top - 2, eyes[0].right + 2, eyes[0].bottom + 2};
        // Changed pixels in the ring of two round the eye go into neither count.
        int64_t changedInEye = 0, changedElsewhere = 0;
        for (int32_t y = 0; y < s.h; ++y)
            for (int32_t x = 0; x < s.w; ++x) {
                if (At(*before, x, y) == At(*after, x, y))
                    continue;
                if (inEye(eyes[0], x, y))
                    ++changedInEye;
                else if (!inEye(near, x, y))
                    ++changedElsewhere;
            }
        // Each pixel of the eye must have changed, for example 81 with an eye of 9. A rectangle
        // placed a little off would leave some as they were.
        EXPECT_EQ(changedInEye, int64_t(eye) * eye) << page->redEyeRemovalRects()[0];
        // The second eye belongs to this count, so it must be untouched although it is just as
        // red.
        EXPECT_EQ(changedElsewhere, 0) << page->redEyeRemovalRects()[0];
        const double redAfter = redInPreview();
        EXPECT_GT(redAfter, 0) << "the second eye is still red";
        EXPECT_LT(redAfter, redBefore) << "the preview shows the corrected eye";
        // Closed so that the window of this size is gone before the next round shows its own.
        window->Close();
    }
}

} // namespace
