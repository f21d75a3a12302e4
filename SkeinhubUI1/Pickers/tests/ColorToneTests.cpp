// The colour tone sheet and its model: previews coalesced on the clock, range choice and
// Reset at once, bead colours toned by the model, pictures within their size limit.
#include "SkeinhubUI1/Pickers/ColorTone/ColorTone.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"
#include "StitchAlgorithms/ColourTone/ColourToneQh4.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace QorPlatform;
using namespace PickersTest;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;
using QorSoftware::Qh4::EmbSubDesignType;
using QorSoftware::Qh4::RecreationParams::BeadsElement;
using QorSoftware::Qh4::RecreationParams::CEmbBeadParam;
using Designs = ColorToneModel::Designs;

// Rayon 40 holds darker and lighter reds and blues, so a toned colour can land on another thread.
// Aurora has just a near white and a near black, so whatever is matched there becomes one of those
// two.
const std::vector<RangeSpec> kRanges = {
    {"Rayon 40", false,
     {Thread("Rayon 40", "1", Bgr(0, 0, 0)), Thread("Rayon 40", "2", Bgr(255, 255, 255)),
      Thread("Rayon 40", "3", Bgr(200, 20, 20)), Thread("Rayon 40", "4", Bgr(255, 140, 140)),
      Thread("Rayon 40", "5", Bgr(20, 20, 160)), Thread("Rayon 40", "6", Bgr(120, 120, 255)),
      Thread("Rayon 40", "7", Bgr(110, 0, 0)), Thread("Rayon 40", "8", Bgr(0, 0, 90))}},
    {"Aurora", false, {Thread("Aurora", "A1", Bgr(250, 250, 250)), Thread("Aurora", "A2", Bgr(10, 10, 10))}}};

// A square of stitches per thread, side by side.
std::shared_ptr<CEmbSubDesign> Design(const std::vector<QorSoftware::Qh4::CEmbThread>& threads, int32_t side = 200)
{
    auto d = std::make_shared<CEmbSubDesign>();
    int32_t x = 0;
    for (const auto& t : threads) {
        // The colour stitch sets the square's first corner and starts the thread's block; the four
        // stitches after it run round and close the square.
        d->AddColourStitch(t, PointI{x, 0}, false, true);
        for (const PointI p : {PointI{x + side, 0}, PointI{x + side, side}, PointI{x, side}, PointI{x, 0}})
            d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
        // A gap of 20 keeps the squares apart: with a side of 200 they start at 0, 220, 440 and so
        // on.
        x += side + 20;
    }
    return d;
}

// The stitches use thread 3 in either case. The flag decides whether there are bead colours to
// tone or whether the threads are toned instead.
std::shared_ptr<CEmbSubDesign> BeadDesign(bool withBeadRecord)
{
    auto d = Design({Thread("Rayon 40", "3", Bgr(200, 20, 20))}, 100);
    d->SetType(EmbSubDesignType::Beads);
    if (withBeadRecord) {
        auto beads = std::make_shared<CEmbBeadParam>();
        BeadsElement a, b;
        a.Colour = {192, 32, 32};
        b.Colour = {40, 200, 90};
        beads->elements = {a, b};
        d->SetRecreationParams(beads);
    }
    return d;
}

// The adjusted colour's nearest thread of the range, as the thread lookup finds it.
QorSoftware::Qh4::CEmbThread Expected(uint32_t bgr, const std::string& range, double brightness, double contrast,
                                      double gamma)
{
    // Converts the sheet's values to the scale of the algorithm: brightness 4 becomes 102,
    // contrast 5 becomes 50, and the neutral gamma 10 becomes 1. The result carries red in its
    // lowest byte, so the lookup below takes the bytes from low to high.
    const uint32_t c = QorSoftware::StitchAlgorithmsQh4::AdjustColour(bgr, contrast * 10, brightness * 25.5, gamma / 10);
    QorSoftware::Qh4::CEmbThread t;
    EXPECT_TRUE(QorSoftware::Data::MakeThreadLookupForPlatform()->GetNearestThread(uint8_t(c), uint8_t(c >> 8),
                                                                                   uint8_t(c >> 16), range, t));
    return t;
}

// Names the thread of each colour block as range and number, such as "Rayon 40 3", so a whole
// design can be compared in one line.
std::vector<std::string> Codes(const QorSoftware::Qh4::IEmbSubDesign& d)
{
    std::vector<std::string> codes;
    for (size_t i = 0; i < d.GetColourCount(); ++i)
        codes.push_back(d.GetColour(i).manufacturerName + " " + d.GetColour(i).serialNumber);
    return codes;
}

class ColorToneSheet : public AppKit::Headless::HeadlessTest {
protected:
    // The database member is constructed before this body runs, so it is in place when the lookup
    // is installed.
    ColorToneSheet() : db(kRanges) { QorSoftware::Data::InstallThreadLookup(); }
    // The body runs before the members are destroyed, so the lookup factory is cleared while the
    // database still exists.
    ~ColorToneSheet() override { QorSoftware::Data::SetThreadLookupFactory({}); }

    // The previews the model posts.
    QorPlatform::Foundation::ObservationToken CountPreviews(const std::shared_ptr<ColorToneModel>& model, int& count)
    {
        // The counter is captured by reference and must outlive the observation.
        return Foundation::Observe(model, "imagePreview", 0, [&count](const auto&) { ++count; });
    }
    // The sliders carry the name of their model value as identifier. The result is null if the
    // view found is no slider.
    std::shared_ptr<AppKit::Slider> SliderOf(ColorTone& wc, const std::string& key)
    {
        return std::dynamic_pointer_cast<AppKit::Slider>(harness.ViewWithIdentifier(*wc.GetWindow(), key));
    }
    ThreadDbFixture db;
};

TEST_F(ColorToneSheet, ThreeQuickMovesComputeOncePresetsComputeAtOnceAndOKHandsBackTheToning)
{
    const auto red = Thread("Rayon 40", "3", Bgr(200, 20, 20)), blue = Thread("Rayon 40", "5", Bgr(20, 20, 160));
    // The first design is toned by its threads, the second by its bead colours, so a single OK
    // covers both ways.
    const Designs designs = {Design({red, blue}), BeadDesign(true)};
    auto parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 900, 600));
    parent->MakeKeyAndOrderFront();
    auto wc = Foundation::Make<ColorTone>(&designs);
    long code = -1;
    parent->BeginSheet(wc->GetWindow(), [&code](long c) { code = c; });
    int previews = 0;
    auto counting = CountPreviews(wc->model(), previews);

    // The pop-up: the threads' own ranges, a line, then every range with its place as tag.
    auto popup = wc->popupThreadManufacturers.lock();
    ASSERT_TRUE(popup);
    const auto& items = popup->GetMenu()->Items();
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0]->Title(), "Original Threads");
    EXPECT_TRUE(items[1]->IsSeparatorItem());
    EXPECT_EQ(popup->IndexOfSelectedItem(), 0);
    EXPECT_EQ(wc->ctrlHelpBtn.lock()->Identifier(), "ColorTone");
    EXPECT_EQ(wc->ctrlSource.lock()->ZoomBuddyIdentifier(), "ColorToneZoomBuddy");
    EXPECT_TRUE(wc->ctrlPreview.lock()->photoInput());

    // Three moves within half a second: one preview, half a second after the last.
    auto brightness = SliderOf(*wc, "brightness");
    // The moves come at 0, 0.1 and 0.2 s. At 0.65 s nothing has been computed, although the first
    // move alone would have been due at 0.5; the last is due at 0.7, and by 0.75 there is one
    // preview.
    for (const double v : {2.0, 3.0, 4.0}) {
        brightness->SetObjectValueFromUser(Foundation::Value(v));
        harness.Advance(0.1);
    }
    harness.Advance(0.35);
    EXPECT_EQ(previews, 0);
    harness.Advance(0.1);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(wc->model()->brightness(), 4.0f);
    // The same value again starts nothing.
    brightness->SetObjectValueFromUser(Foundation::Value(4.0));
    EXPECT_FALSE(wc->model()->hasPendingPreview());
    // The reference is read again after the range choice and after Reset, so the toned copy must
    // be changed in place and not replaced by a new design.
    const auto& toned = *wc->colorToneDesigns()[0];
    EXPECT_EQ(toned.GetColour(0).serialNumber, Expected(red.colours[0].rgb, "Rayon 40", 4, 0, 10).serialNumber);

    // A range: computed at once, every thread from that range.
    harness.AnswerContextMenu("Aurora");
    harness.Click(popup);
    EXPECT_EQ(previews, 2);
    // Brightness 4 still applies after the change of range. The expected threads are worked out
    // from the original colours, so toning does not pile up on the result before.
    EXPECT_EQ(Codes(toned), (std::vector<std::string>{
                                "Aurora " + Expected(red.colours[0].rgb, "Aurora", 4, 0, 10).serialNumber,
                                "Aurora " + Expected(blue.colours[0].rgb, "Aurora", 4, 0, 10).serialNumber}));

    // Reset: neutral values and the threads' own ranges, at once.
    harness.Click(harness.ControlWithTitle(*wc->GetWindow(), "Reset"));
    EXPECT_EQ(previews, 3);
    EXPECT_FALSE(wc->model()->hasPendingPreview());
    EXPECT_EQ(wc->brightness(), 0.0f);
    EXPECT_EQ(brightness->DoubleValue(), 0.0);
    // Gamma's neutral value is 10, not 0, as it is divided by ten for the algorithm.
    EXPECT_EQ(wc->model()->gamma(), 10);
    EXPECT_TRUE(wc->model()->usingOriginalThread);
    EXPECT_EQ(popup->IndexOfSelectedItem(), 0);
    EXPECT_EQ(Codes(toned), (std::vector<std::string>{"Rayon 40 3", "Rayon 40 5"}));

    SliderOf(*wc, "contrast")->SetObjectValueFromUser(Foundation::Value(5.0));
    harness.Advance(0.6);
    EXPECT_EQ(previews, 4);

    // A snapshot of the sheet that pngcheck accepts, beside its recording.
    const std::string png = harness.ConfigFolder() + "/ColorTone.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(*wc->GetWindow(), png));
    std::ofstream(harness.ConfigFolder() + "/ColorTone.txt") << harness.RecordingText(*wc->GetWindow());
    // The check is skipped on a machine without the tool; writing the snapshot is tested either
    // way.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck -q '" + png + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }

    harness.Click(harness.ControlWithTitle(*wc->GetWindow(), "OK"));
    EXPECT_EQ(code, 1);
    const auto result = wc->colorToneDesigns();
    ASSERT_EQ(result.size(), 2u);
    // Only contrast 5 is left in the expected colours, since Reset took brightness back to 0 and
    // the threads to their own range.
    EXPECT_EQ(Codes(*result[0]), (std::vector<std::string>{
                                     "Rayon 40 " + Expected(red.colours[0].rgb, "Rayon 40", 0, 5, 10).serialNumber,
                                     "Rayon 40 " + Expected(blue.colours[0].rgb, "Rayon 40", 0, 5, 10).serialNumber}));
    // The bead colours through the same enhancement; the bead design's blocks untouched.
    const auto beads = std::dynamic_pointer_cast<const CEmbBeadParam>(result[1]->GetRecreationParams());
    ASSERT_TRUE(beads);
    ASSERT_EQ(beads->elements.size(), 2u);
    // Contrast 5 is 50 on the algorithm's scale, with brightness 0 and gamma 1. Bead colours take
    // this result as it is, without a search for the nearest thread.
    const uint32_t want = QorSoftware::StitchAlgorithmsQh4::AdjustColour(Bgr(192, 32, 32), 50, 0, 1);
    EXPECT_EQ(beads->elements[0].Colour, (QorSoftware::libQh4::Qh4Rgb{uint8_t(want), uint8_t(want >> 8), uint8_t(want >> 16)}));
    EXPECT_NE(beads->elements[0].Colour, (QorSoftware::libQh4::Qh4Rgb{192, 32, 32}));
    EXPECT_EQ(Codes(*result[1]), (std::vector<std::string>{"Rayon 40 3"}));
    // The caller's designs are as they were.
    EXPECT_EQ(Codes(*designs[0]), (std::vector<std::string>{"Rayon 40 3", "Rayon 40 5"}));
    EXPECT_EQ(std::dynamic_pointer_cast<const CEmbBeadParam>(designs[1]->GetRecreationParams())->elements[0].Colour,
              (QorSoftware::libQh4::Qh4Rgb{192, 32, 32}));
}

TEST_F(ColorToneSheet, ABeadDesignWithoutBeadsIsTonedByItsThreadsAndCancelEndsWithZero)
{
    const Designs designs = {BeadDesign(false)};
    auto parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 900, 600));
    parent->MakeKeyAndOrderFront();
    auto wc = Foundation::Make<ColorTone>(&designs);
    long code = -1;
    parent->BeginSheet(wc->GetWindow(), [&code](long c) { code = c; });
    SliderOf(*wc, "brightness")->SetObjectValueFromUser(Foundation::Value(-6.0));
    harness.Advance(0.6);
    // Brightness -6 becomes -153 on the algorithm's scale.
    const std::string expected = Expected(Bgr(200, 20, 20), "Rayon 40", -6, 0, 10).serialNumber;
    // Guards the test itself: if the nearest thread were still 3, the comparison below would pass
    // even with no toning at all.
    EXPECT_NE(expected, "3");
    // What the preview shows is what the copy holds.
    EXPECT_EQ(Codes(*wc->colorToneDesigns()[0]), (std::vector<std::string>{"Rayon 40 " + expected}));
    harness.Click(harness.ControlWithTitle(*wc->GetWindow(), "Cancel"));
    EXPECT_EQ(code, 0);
}

// The zoom field zooms the originals (the preview follows as their buddy), and a zoom of
// the view comes back into the field.
TEST_F(ColorToneSheet, TheZoomFieldAndTheViewsKeepInStep)
{
    const Designs designs = {Design({Thread("Rayon 40", "3", Bgr(200, 20, 20))}, 400)};
    auto wc = Foundation::Make<ColorTone>(&designs);
    auto window = wc->GetWindow();
    window->MakeKeyAndOrderFront();
    auto source = wc->ctrlSource.lock(), preview = wc->ctrlPreview.lock();
    ASSERT_TRUE(source && preview);
    wc->setZoomPercentage(200);
    // The zoom depends on the view's geometry, so percentages are compared within half a point.
    // The two views must agree far more closely, as one follows the other.
    EXPECT_NEAR(source->CurrentPercentOfRealSize(), 200, 0.5);
    EXPECT_NEAR(preview->CurrentZoom(), source->CurrentZoom(), 1e-4);
    // Halving the view's zoom takes 200 percent to 100, and the field's value must follow without
    // being set.
    source->ZoomBy(0.5f, false);
    EXPECT_NEAR(wc->zoomPercentage(), source->CurrentPercentOfRealSize(), 1e-3);
    EXPECT_NEAR(wc->zoomPercentage(), 100, 0.5);
}

TEST(ColorToneModelPictures, AreMadeWithinTheLimitAndTheSourceOnce)
{
    // A plain TEST has no fixture to supply the harness, and the clock must exist before a model
    // schedules a preview.
    AppKit::Headless::Harness harness;
    // No designs: an empty 100 x 100 picture and no preview.
    const Designs none;
    auto empty = Foundation::Make<ColorToneModel>(&none);
    EXPECT_EQ(empty->imageSource()->Size().width, 100);
    EXPECT_EQ(empty->imageSource()->Size().height, 100);
    EXPECT_FALSE(empty->imagePreview());
    EXPECT_TRUE(empty->colorToneDesigns().empty());

    // The picture is 100 wider than the design, and its larger side is capped at 2000 pixels. Side
    // 200 gives 300, 1900 just reaches the cap, and 10000 keeps a size of 10100 points drawn in
    // 2000 pixels.
    const struct {
        int32_t side;
        int32_t pixels; // the larger side of the picture
    } cases[] = {{200, 300}, {1900, 2000}, {10000, 2000}};
    for (const auto& c : cases) {
        const Designs designs = {Design({Thread("Rayon 40", "3", Bgr(200, 20, 20))}, c.side)};
        auto model = Foundation::Make<ColorToneModel>(&designs);
        const auto source = model->imageSource();
        ASSERT_TRUE(source);
        EXPECT_EQ(source->Size().width, c.side + 100) << c.side;
        const auto* rep = source->BestRepresentation();
        ASSERT_TRUE(rep);
        EXPECT_EQ(std::max(rep->PixelsWide(), rep->PixelsHigh()), c.pixels) << c.side;
        model->setGamma(14);
        harness.Advance(0.6);
        // Compares the pointers: a change of tone makes a new preview but must leave the source
        // picture as it was, not render it again.
        EXPECT_EQ(model->imageSource(), source);
        ASSERT_TRUE(model->imagePreview());
        EXPECT_LE(model->imagePreview()->BestRepresentation()->PixelsWide(), ColorToneModel::kMaximumPictureSide);
    }

    // A design without stitches and one spanning almost the whole coordinate range (not
    // rendered: an empty picture of its size).
    auto far = std::make_shared<CEmbSubDesign>();
    // Both corners fit in 32 bits, but the 4,000,000,000 between them does not. The width has to
    // be computed in a wider type to come out as 4000000100 with the margin of 100.
    far->AddColourStitch(Thread("Rayon 40", "3", Bgr(200, 20, 20)), PointI{-2000000000, -2000000000}, false, true);
    far->AddStitch(CEmbStitch(PointI{2000000000, 2000000000}, EmbStitchType::Stitch, true, true));
    const struct {
        std::shared_ptr<CEmbSubDesign> design;
        double pointsWide;
    } odd[] = {{std::make_shared<CEmbSubDesign>(), 100}, {far, 4000000100.0}};
    for (const auto& c : odd) {
        const Designs designs = {c.design};
        auto model = Foundation::Make<ColorToneModel>(&designs);
        EXPECT_EQ(model->imageSource()->Size().width, c.pointsWide);
        for (const auto& picture : {model->imageSource(), model->imagePreview()}) {
            ASSERT_TRUE(picture);
            // The picture that was not rendered may have no representation, so the pixel limits
            // are checked where there is one.
            if (const auto* rep = picture->BestRepresentation()) {
                EXPECT_LE(rep->PixelsWide(), ColorToneModel::kMaximumPictureSide);
                EXPECT_LE(rep->PixelsHigh(), ColorToneModel::kMaximumPictureSide);
            }
        }
    }
}

TEST(ColorToneWithoutDatabase, OffersOnlyTheThreadsOwnRanges)
{
    AppKit::Headless::Harness harness;
    // Stands for a machine without a thread database; the lookup is not installed here, unlike in
    // the sheet's fixture.
    ThreadDbFixture noDb({}, false);
    const Designs designs = {Design({Thread("Rayon 40", "3", Bgr(200, 20, 20))})};
    auto wc = Foundation::Make<ColorTone>(&designs);
    ASSERT_TRUE(wc->GetWindow());
    auto popup = wc->popupThreadManufacturers.lock();
    ASSERT_TRUE(popup);
    // At least the entry for the original threads must be there, otherwise the loop below could
    // pass on an empty menu.
    EXPECT_GE(popup->NumberOfItems(), 1u);
    for (const auto& item : popup->GetMenu()->Items()) {
        EXPECT_TRUE(item->IsSeparatorItem() || item->Title() == "Original Threads") << item->Title();
    }
    // Toning still runs; without a lookup the threads stay.
    wc->model()->setContrast(3);
    harness.Advance(0.6);
    EXPECT_EQ(Codes(*wc->colorToneDesigns()[0]), (std::vector<std::string>{"Rayon 40 3"}));
}

} // namespace
