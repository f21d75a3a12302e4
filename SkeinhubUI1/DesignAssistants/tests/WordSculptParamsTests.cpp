/*
 * Checks the parameter model against a controller that writes the calls it receives into a log. A
 * setter is called, and the test then compares the model's own values and the exact order of the
 * logged calls. Tests clear the log after their setup, so that it holds just the calls under test.
 * Some effects, such as rebuilt pictures and resets, arrive through the main queue, which is why
 * the harness is run until idle before they are read. The model holds lengths in mm, while the
 * controller gets width and height in whole tenths of a mm.
 */
#include "SkeinhubUI1/DesignAssistants/WordSculpt/WordSculptParams.h"
#include "SkeinhubUI1/DesignAssistants/tests/WordSculptRecordingController.h"

#include "Fundamentals/TextEncodings.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace QorSoftware::WordSculpt;
using SizeI = QorSoftware::CommonTypes::SizeI;
using WordSculptTest::RecordingController;

// The least an assistant can be: fixed answers and a window that is null unless a test sets one.
// Its mere presence matters for the mirror and angle reset, whereas the stitch options also need
// the window for their sheet.
class Host : public IWordSculptParamsHost {
public:
    std::shared_ptr<QorPlatform::AppKit::Window> window;
    std::shared_ptr<QorPlatform::AppKit::Window> hostWindow() const override { return window; }
    int32_t realsize() const override { return 0; }
    bool isMetric() const override { return true; }
    int lifeCycle() const override { return 0; }
};

class WordSculptParamsTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    WordSculptParamsTest()
    {
        auto controller = std::make_unique<RecordingController>(log);
        // The raw pointer is taken before ownership moves into the model. It stays valid as long
        // as the model lives and must not be deleted here.
        recorder = controller.get();
        model = WordSculptParams::MakeWithController(std::move(controller));
        // Finishes work queued while the model was built, so that it cannot appear later in a log
        // a test has just cleared.
        harness.RunUntilIdle();
    }
    // A shape of the size (0.1 mm) chosen at index 1, the log cleared after.
    void ChooseShapeOfSize(SizeI size)
    {
        // The size has to be in place before the choice, because the model reads it when the shape
        // changes. Choosing the current index again brings no new size, so a test that repeats
        // this call goes back to another shape first if it needs one.
        recorder->shapeSize = size;
        model->setSelectedShapeIndex(1);
        harness.RunUntilIdle();
        log.clear();
    }
    // The controller writes into this vector and is owned by the model. Members are destroyed in
    // reverse order, so log has to stay declared before model to outlive it.
    std::vector<std::string> log;
    RecordingController* recorder = nullptr;
    std::shared_ptr<WordSculptParams> model;
};

TEST_F(WordSculptParamsTest, NewModelHoldsTheDefaultsAndSentEachToTheController)
{
    EXPECT_EQ(model->selectedShapeIndex(), 0);
    EXPECT_FALSE(model->mirror());
    EXPECT_EQ(model->angle(), 0);
    EXPECT_EQ(model->stitchType(), 1);
    EXPECT_TRUE(model->isProportional());
    EXPECT_EQ(model->text(), "one, two, three");
    EXPECT_TRUE(model->uppercaseOnly());
    EXPECT_FALSE(model->useWordsOnlyOnce());
    EXPECT_FLOAT_EQ(model->margin(), 1.0f);
    EXPECT_FLOAT_EQ(model->fontSize(), 12.0f);
    // Taken from the controller instead of being written out, and converted because the controller
    // uses UTF-16 and the model UTF-8.
    const std::string font = QorSoftware::Utf16ToUtf8(recorder->GetRecommendedDefaultFontUUID());
    EXPECT_EQ(model->fontUUID(), font);
    // The model's 0 reaches the controller as "SetFontUsage 1" in the list below, so the two
    // numberings are not the same.
    EXPECT_EQ(model->fontsToUseIsSelectAFont(), 0);
    EXPECT_FALSE(model->canSelectAFont());
    EXPECT_EQ(model->orientation(), 5);
    EXPECT_EQ(model->selectedColorThemeIndex(), 0);
    EXPECT_TRUE(model->imageForProportional());
    EXPECT_TRUE(model->imageForShape());
    EXPECT_TRUE(model->imageForColorTheme());
    EXPECT_EQ(model->titleForColorTheme(), recorder->GetColorThemes().at(0).name);

    // Each default reached the controller; the first shape's own size follows its choice
    // and is sent last, after the defaults of 100 mm.
    for (const std::string& call : std::vector<std::string>{"SetShapeByIndex 0", "SetMirror 0", "SetAngle 0", "SetStitchType 1", "SetText one, two, three",
          "SetUpperCaseOnly 1", "SetUseWordsOnlyOnce 0", "SetMargin 1", "SetFontSize 12", "SetOneFontUUID " + font,
          "SetFontUsage 1", "SetOrientation 5", "SetColorThemeByIndex 0"})
        EXPECT_NE(std::find(log.begin(), log.end(), call), log.end()) << call;
    // Passing false asks for the size without rotation, which fits the default angle of 0.
    const SizeI shape = recorder->GetSizeOfCurrentShape(false);
    // Millimetres become tenths: a width of 100 mm is 1000 for the controller.
    EXPECT_EQ(recorder->GetWidth(), std::lround(model->width() * 10));
    EXPECT_EQ(recorder->GetHeight(), std::lround(model->height() * 10));
    // The proportion of the width follows the shape's.
    EXPECT_NEAR(double(model->height()), double(model->width()) * shape.height / shape.width, 0.1);
}

TEST_F(WordSculptParamsTest, ChoosingAShapeSizesItAsItIsOrFittedIntoTheHoop)
{
    // The hoop and the shape are in tenths of a mm, the expected width and height in mm.
    struct Case {
        std::optional<SizeI> hoop;
        SizeI shape;
        float width, height;
    };
    // Fitting uses one factor for both sides, set by the tighter one. A shape of 1000 x 2000 in a
    // hoop of 1500 x 1000 could grow by 1.5 in width but must shrink by 0.5 in height, so 0.5
    // applies and gives 50 x 100 mm. Without a hoop, 2000 x 1000 is taken as it is.
    for (const Case& c : {Case{{}, {2000, 1000}, 200.0f, 100.0f}, Case{SizeI{1000, 1000}, {2000, 1000}, 100.0f, 50.0f},
                          Case{SizeI{1500, 1000}, {1000, 2000}, 50.0f, 100.0f},
                          // a shape without width or height keeps the size as it is, unfitted
                          Case{SizeI{1000, 1000}, {0, 1000}, 0.0f, 100.0f}}) {
        // Going back to shape 0 makes the following choice of shape 1 a real change; otherwise the
        // new size would be ignored. The hoop is set before that choice, since the choice does the
        // fitting.
        model->setSelectedShapeIndex(0);
        model->setHoopSize(c.hoop);
        ChooseShapeOfSize(c.shape);
        EXPECT_FLOAT_EQ(model->width(), c.width) << c.shape.width << " x " << c.shape.height;
        EXPECT_FLOAT_EQ(model->height(), c.height) << c.shape.width << " x " << c.shape.height;
    }
}

TEST_F(WordSculptParamsTest, ProportionalSizingFollowsTheShapeAndTheControllerGetsBothDimensions)
{
    ChooseShapeOfSize({2000, 1000});
    // The shape is twice as wide as high, so a width of 50 gives a height of 25. Both dimensions
    // are sent although one was set.
    model->setWidth(50.0f);
    EXPECT_FLOAT_EQ(model->height(), 25.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"SetWidth 500", "SetHeight 250"}));

    log.clear();
    // Setting the height works the ratio the other way, 40 x 2 = 80. The width is still sent
    // first.
    model->setHeight(40.0f);
    EXPECT_FLOAT_EQ(model->width(), 80.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"SetWidth 800", "SetHeight 400"}));

    log.clear();
    // The switch itself causes no controller call. The height of 40 from the step before now
    // stays, and is sent again along with the new width.
    model->setIsProportional(false);
    model->setWidth(50.0f);
    EXPECT_FLOAT_EQ(model->height(), 40.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"SetWidth 500", "SetHeight 400"}));
}

TEST_F(WordSculptParamsTest, ProportionalSizingOfAShapeWithoutAreaKeepsTheOtherDimension)
{
    // With a zero on either side there is no ratio to follow, so each setter has to leave the
    // other dimension alone.
    for (SizeI shape : {SizeI{0, 1000}, SizeI{1000, 0}}) {
        ChooseShapeOfSize(shape);
        model->setHeight(40.0f);
        model->setWidth(60.0f);
        EXPECT_FLOAT_EQ(model->width(), 60.0f);
        EXPECT_FLOAT_EQ(model->height(), 40.0f);
    }
}

TEST_F(WordSculptParamsTest, LengthsReachTheControllerRoundedHalfAwayFromZero)
{
    // Keeps setWidth from recomputing the height.
    model->setIsProportional(false);
    log.clear();
    // 33.37 mm is 333.7 tenths and becomes 334. Margin and font size are rounded as they are,
    // without the factor of ten: 2.5 gives 3 and 12.5 gives 13, where rounding halves to even
    // would give 2 and 12.
    model->setWidth(33.37f);
    model->setMargin(2.5f);
    model->setFontSize(12.4f);
    model->setFontSize(12.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"SetWidth 334", "SetHeight " + std::to_string(std::lround(model->height() * 10)),
                                             "SetMargin 3", "SetFontSize 12", "SetFontSize 13"}));
}

TEST_F(WordSculptParamsTest, TheCurrentStitchTypeIsNeitherSentAgainNorSwitchedOff)
{
    int notices = 0;
    // Counts the change notices for the radio button of type 1; the token is held until the test
    // ends.
    auto token = QorPlatform::Foundation::Observe(model, "isStitchType1", 0, [&](const auto&) { ++notices; });
    log.clear();
    model->setStitchType(1);
    model->setIsStitchType(1, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(notices, 0);

    // Switching the radio button off keeps the type and makes the control read it again.
    model->setIsStitchType(1, false);
    EXPECT_EQ(model->stitchType(), 1);
    EXPECT_EQ(notices, 0);
    harness.Advance(0.02);
    harness.RunUntilIdle();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(log.empty());

    // Going from type 1 to 3 also changes the state of button 1, hence the second notice, this
    // time without waiting. The controller gets a single call.
    model->setIsStitchType(3, true);
    EXPECT_EQ(model->stitchType(), 3);
    EXPECT_TRUE(model->isStitchType(3));
    EXPECT_EQ(log, (std::vector<std::string>{"SetStitchType 3"}));
    EXPECT_EQ(notices, 2);
}

TEST_F(WordSculptParamsTest, ANewShapeResetsMirrorAndAngleOnlyWhenItChangesWithAnAssistant)
{
    auto host = std::make_shared<Host>();
    // The host has no window, and none is needed here: being attached is enough for the reset.
    model->setWordSculpt(host);
    ChooseShapeOfSize({2000, 1000});
    model->setMirror(true);
    model->setAngle(30);
    model->setWidth(70.0f);
    // Kept for comparing image objects: the same pointer later means that the picture was not
    // rebuilt.
    const auto picture = model->imageForShape();

    // The same shape again: nothing rebuilt, nothing reset, no new size.
    model->setSelectedShapeIndex(1);
    harness.RunUntilIdle();
    EXPECT_EQ(model->imageForShape(), picture);
    EXPECT_TRUE(model->mirror());
    EXPECT_EQ(model->angle(), 30);
    EXPECT_FLOAT_EQ(model->width(), 70.0f);

    // Another shape: mirror and angle reset on the main queue after the picture.
    model->setSelectedShapeIndex(2);
    // Before the queue runs, the old mirror setting is still there. Code that reads it right after
    // choosing a shape sees the previous value.
    EXPECT_TRUE(model->mirror());
    harness.RunUntilIdle();
    EXPECT_NE(model->imageForShape(), picture);
    EXPECT_FALSE(model->mirror());
    EXPECT_EQ(model->angle(), 0);
}

TEST_F(WordSculptParamsTest, TheAngleAsksForTheRotatedSizeOnlyWhenNotZero)
{
    log.clear();
    // The angle is sent before the size is asked for, so the answer belongs to the new angle. The
    // logged argument is 1 for the rotated size at 30 degrees and 0 for the plain size at 0.
    model->setAngle(30);
    model->setAngle(0);
    EXPECT_EQ(log, (std::vector<std::string>{"SetAngle 30", "GetSizeOfCurrentShape 1", "SetAngle 0",
                                             "GetSizeOfCurrentShape 0"}));
}

TEST_F(WordSculptParamsTest, TheShapeSizeFollowsTheAngleAsTheShapeIsRotated)
{
    const SizeI upright = *model->sizeOfRotatedSelectedShape();
    // If width and height were equal, a quarter turn could not be told from no turn at all.
    ASSERT_NE(upright.width, upright.height);
    model->setAngle(90);
    const SizeI turned = *model->sizeOfRotatedSelectedShape();
    // A quarter turn swaps the sides; the tolerance of 2 units, or 0.2 mm, allows for rounding.
    EXPECT_NEAR(turned.width, upright.height, 2);
    EXPECT_NEAR(turned.height, upright.width, 2);
    // Width and height stay until the user or a shape choice sets them.
    const float width = model->width();
    model->setAngle(30);
    EXPECT_FLOAT_EQ(model->width(), width);
}

TEST_F(WordSculptParamsTest, FontUUIDsAreForwardedOnlyWhenTheyNameAFont)
{
    // Switched to a chosen font first and the log cleared afterwards, so that this change does not
    // count as a forwarded UUID.
    model->setFontsToUseIsSelectAFont(1);
    EXPECT_TRUE(model->canSelectAFont());
    log.clear();
    // Besides the empty and the wordy string, these are near misses: 31 hex digits, and 32
    // characters of which the last is not a hex digit. The model keeps each text as entered, but
    // the controller hears of none.
    for (const char* uuid : {"", "not a uuid", "d1fdd49f71d14790975df307ab549e1", "d1fdd49f71d14790975df307ab549e1g"}) {
        model->setFontUUID(uuid);
        EXPECT_EQ(model->fontUUID(), uuid);
    }
    EXPECT_TRUE(log.empty());
    // Exactly 32 hex digits pass, in lower and upper case alike, and the text is sent unchanged.
    model->setFontUUID("0123456789abcdef0123456789ABCDEF");
    EXPECT_EQ(log, (std::vector<std::string>{"SetOneFontUUID 0123456789abcdef0123456789ABCDEF"}));
}

TEST_F(WordSculptParamsTest, TextsReachTheControllerWithoutLoss)
{
    // The UTF-16 side is written out by hand and not converted, so the expectation does not depend
    // on the conversion being tested. U+1F9F5, for example, has to arrive as the pair D83E DDF5.
    struct Case {
        std::string utf8;
        std::wstring utf16;
    };
    // Characters beyond the basic plane arrive as surrogate pairs.
    for (const Case& c : {Case{"", L""}, Case{"     ", L"     "},
                          Case{"  Gr\u00FC\u00DFe \u65E5\u672C \u0645\u0631\u062D\u0628\u0627 \U0001F9F5  ",
                               L"  Gr\u00FC\u00DFe \u65E5\u672C \u0645\u0631\u062D\u0628\u0627 \xD83E\xDDF5  "},
                          Case{std::string(100000, 'w'), std::wstring(100000, L'w')}}) {
        // Leading, trailing and lone spaces must survive, and the text of 100000 characters must
        // not be cut.
        model->setText(c.utf8);
        EXPECT_EQ(model->text(), c.utf8);
        EXPECT_EQ(recorder->lastText, c.utf16);
    }
}

TEST_F(WordSculptParamsTest, AColourThemeOutsideTheListShowsTheEmptySwatch)
{
    const auto themes = recorder->GetColorThemes();
    // One past the end, below zero, and then a valid index, which shows that the model recovers
    // from the two bad ones.
    for (int index : {int(themes.size()), -1, 1}) {
        model->setSelectedColorThemeIndex(index);
        harness.RunUntilIdle();
        const bool inside = index >= 0 && index < int(themes.size());
        EXPECT_EQ(model->titleForColorTheme(), inside ? themes[std::size_t(index)].name : "???");
        ASSERT_TRUE(model->imageForColorTheme());
        EXPECT_EQ(model->imageForColorTheme()->Size().width, 90);
        EXPECT_EQ(model->imageForColorTheme()->Size().height, 22);
    }
}

TEST_F(WordSculptParamsTest, StitchOptionsWithoutAnAssistantShowNothingAndKeepTheSettings)
{
    model->setStitchType(0);
    log.clear();
    // No host has been attached, so there is no window for a sheet. The log is cleared after each
    // setStitchType, because changing the type is itself a logged call.
    model->optionsAction(nullptr);
    model->setStitchType(1);
    log.clear();
    model->optionsAction(nullptr);
    harness.RunUntilIdle();
    EXPECT_TRUE(log.empty());
}

// The swatch drawn into 90 x 22 pixels over a transparent ground, ARGB.
std::vector<uint32_t> DrawSwatch(const ColorTheme& theme)
{
    // The buffer is zeroed, so whatever the swatch leaves undrawn reads as 0, fully transparent.
    std::vector<uint32_t> pixels(90 * 22, 0);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 90, 22, 1.0);
    context->DrawImage(*MakeColorThemeImage(theme), {0, 0, 90, 22}, QorPlatform::Graphics::CompositingOperation::SourceOver, 1);
    context->Flush();
    return pixels;
}

TEST(WordSculptColorThemeImage, StripsShowTheThemeColoursInsideABlackAndWhiteFrame)
{
    ColorTheme theme;
    theme.colors = {0x0000FF, 0x00FF00}; // 0x00BBGGRR: red, green
    const auto pixels = DrawSwatch(theme);
    // Pixels lie row by row, so (24, 11) is entry 11 * 90 + 24 = 1014.
    auto at = [&](int x, int y) { return pixels[std::size_t(y * 90 + x)]; };
    EXPECT_EQ(at(0, 11), 0u);           // outside the frame
    EXPECT_EQ(at(1, 11), 0xFF000000u);  // the black edge
    EXPECT_EQ(at(2, 11), 0xFFFFFFFFu);  // the white edge
    // The strips fill the 84 points from x = 3 to 87. Two colours get 42 each, so x = 24 and x =
    // 66 are their centres. The byte order changes on the way: 0x0000FF in the theme is red and
    // reads back as 0xFFFF0000.
    EXPECT_EQ(at(24, 11), 0xFFFF0000u); // first strip
    EXPECT_EQ(at(66, 11), 0xFF00FF00u); // second strip
}

TEST(WordSculptColorThemeImage, AnEmptyThemeShowsFiveGreyStripsCrossedByWhiteLines)
{
    const auto pixels = DrawSwatch(ColorTheme{});
    auto at = [&](int x, int y) { return pixels[std::size_t(y * 90 + x)]; };
    // Strips of 16.8 points from x = 3; their diagonals cross at each strip's centre.
    for (int k = 0; k < 5; ++k) {
        // At half height both diagonals are near the middle of the strip, so three pixels from its
        // left edge the plain grey shows.
        const int left = int(3 + k * 16.8);
        EXPECT_EQ(at(left + 3, 11), 0xFFC0C0C0u) << k;
        // For k = 0 the centre is 3 + 8.4 = 11.4, so pixel 11 is read. It is checked for being
        // lighter than the grey and not for pure white, since a thin slanted line may cover a
        // pixel only partly.
        EXPECT_GT(at(int(3 + (k + 0.5) * 16.8), 11) & 0xFF, 0xC0u) << k;
    }
}

TEST_F(WordSculptParamsTest, CancellingTheStitchOptionsSendsTheUnchangedSettingsBack)
{
    auto host = std::make_shared<Host>();
    // The options open as a sheet, so this host needs a real window on screen.
    host->window = QorPlatform::Foundation::Make<QorPlatform::AppKit::Window>(QorPlatform::Foundation::MakeRect(50, 50, 800, 700));
    host->window->MakeKeyAndOrderFront();
    model->setWordSculpt(host);
    // Satin is the default type 1, so these are the properties the sheet will show.
    const auto before = recorder->GetStitchProperties(EStitchType::Satin);
    ASSERT_TRUE(before);
    log.clear();
    model->optionsAction(nullptr);
    auto sheet = host->window->AttachedSheet();
    ASSERT_TRUE(sheet);
    // The button is looked up by its title within the sheet, so a renamed button would break this
    // step.
    harness.Click(harness.ControlWithTitle(*sheet, "Cancel"));
    harness.RunUntilIdle();
    EXPECT_EQ(host->window->AttachedSheet(), nullptr);
    // Cancelling is not silent: the settings go back to the controller in exactly one call for
    // type 1, and the name compared below has to be the one from before.
    EXPECT_EQ(log, (std::vector<std::string>{"SetStitchProperties 1"}));
    const auto after = recorder->GetStitchProperties(EStitchType::Satin);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->ObjectName(), before->ObjectName());
}

} // namespace
