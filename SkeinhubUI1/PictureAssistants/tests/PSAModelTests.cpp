/*
 * Drives PSAModel through its setters, its key-value bindings and the pictures handed to it, then
 * reads back options, sizes, threads and the finished design. Tests that need a design give the
 * model a picture as the picture effects output, ask for the design size preview, set threads or
 * angle, and then call finalDesign(). Delayed generation is stepped by advancing the harness
 * clock, and generationCount() tells one run from two. The fixture's model suits single checks,
 * while tables whose cases must not influence each other build a new model for each case.
 */
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"

#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"
#include "Databases/ThreadLookup.h"
#include "ThreadLookup/ThreadLookup.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"
#include "StitchList/SimpleDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace {

using namespace ImageToDesignTest;
using namespace PictureAssistantTest;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::Value;
using Image = QorPlatform::Graphics::Image;

constexpr const char* kChart = "Robison-Anton Rayon 40";
constexpr const char* kSecondChart = "Second Chart 40";

class PSAModelTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    // Member initialisers run before this body, so the home folder, the thread database and the
    // model already exist when the lookup is installed.
    PSAModelTest() { QorSoftware::Data::InstallThreadLookup(); }
    ~PSAModelTest() override
    {
        // Members outlive the destructor body, so without this reset the fixture's model would
        // still be held while the lookup factory is being cleared below.
        model.reset();
        QorSoftware::Data::SetThreadLookupFactory({});
    }
    // The photo as the picture options page hands it on.
    void GivePicture(const Bitmap& picture)
    {
        model->setPictureEffectsOutput(ImageOf(picture));
        // ASSERT_NE returns from this helper only: on a null preview the failure is recorded, but
        // the calling test carries on.
        ASSERT_NE(model->designSizePreviewImage(), nullptr);
    }

    // Declared first, so it is built before the model and destroyed after it. The model makes its
    // picture folder under this path when constructed.
    TestHome testHome{"psa-model"};
    // A reference into testHome, so it has to stay below that member.
    const std::filesystem::path& home = testHome.path;
    // Both charts are built from the same colours, so a test can tell them apart only by name.
    PickersTest::ThreadDbFixture db{{{kChart, false, ChartThreads(kChart, SevenColours())},
                                    {kSecondChart, false, ChartThreads(kSecondChart, SevenColours())}}};
    std::shared_ptr<PSAModel> model = Make<PSAModel>(PSAModel::Size{100, 100});
};

TEST_F(PSAModelTest, NewModelHoldsTheDefaultsAndMakesThePicturesFolder)
{
    EXPECT_EQ(model->type(), 1u);
    EXPECT_EQ(model->stitchDensity(), 1u);
    EXPECT_EQ(model->colorTileWidth(), 3.0);
    EXPECT_EQ(model->linearScanDepth(), 2);
    EXPECT_EQ(model->linearAngle(), 0);
    EXPECT_FALSE(model->enchanceDetail());
    ASSERT_NE(model->linearThreadColor(), nullptr);
    const auto thread = model->linearThreadColor()->embThread();
    EXPECT_EQ(thread.nickName, "Soldier Blue");
    EXPECT_EQ(thread.serialNumber, "2527");
    // Reading the results before any generation gives zero, empty text and null. The generation
    // count of 0 at the end shows that none of these getters starts one, unlike finalDesign().
    EXPECT_EQ(model->finalDesignStitchCount(), 0u);
    EXPECT_EQ(model->finalDesignWidthStr(), "");
    EXPECT_EQ(model->finalDesignPreview(), nullptr);
    EXPECT_EQ(model->imageToDesignHelper()->mode(), ImageToDesignHelper::kPhotoStitch);
    EXPECT_FALSE(model->pictureModel()->autolevels());
    EXPECT_TRUE(model->pictureModel()->hideAutolevels());
    EXPECT_EQ(model->pictureModel()->transparencyBehaviourInRotateCopy(), 1u);
    EXPECT_EQ(model->pictureModel()->defaultPath(), home.string() + "/Skeinhub/");
    EXPECT_TRUE(std::filesystem::is_directory(home / "Skeinhub"));
    EXPECT_EQ(model->generationCount(), 0u);
}

TEST_F(PSAModelTest, DensityIsReadAndWrittenThroughTheSlotOfTheType)
{
    struct Case {
        // Only type 4 looks at the tile stitch type: 1 reads a slot that starts at 4, while 2 and
        // even 7 read the fill slot, which starts at 2. The other types read 1 whatever the tile
        // stitch type is.
        uint64_t type, tileStitchType, expected;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {5, 1, 1}, {4, 1, 4}, {4, 2, 2}, {4, 7, 2}};
    for (const auto& c : cases) {
        model->setType(c.type);
        model->setColorTileStitchType(c.tileStitchType);
        EXPECT_EQ(model->stitchDensity(), c.expected) << c.type << "/" << c.tileStitchType;
    }
    // Type 4 with fill tiles writes only the fill slot.
    model->setType(4);
    model->setColorTileStitchType(2);
    // The 6 goes to the slot that type 4 and tile stitch type 2 select at this moment. Switching
    // the tile stitch type to 1 must therefore still show that slot's own 4.
    model->setStitchDensity(6);
    EXPECT_EQ(model->stitchDensity(), 6u);
    model->setColorTileStitchType(1);
    EXPECT_EQ(model->stitchDensity(), 4u);
    model->lockUpdatePreview();
    model->setColorTileStitchType(2); // no generation while locked
    model->unlockUpdatePreview();
    model->setType(1);
    EXPECT_EQ(model->stitchDensity(), 1u);
}

TEST_F(PSAModelTest, ChoosingATypeResetsOptionsButTheShadeRangeAndDropsThePictures)
{
    // Each option gets a value other than its default, so a reset can be seen: the angle has to
    // return from 45 to 0 and the tile width from 5.5 to 3.0.
    model->setLinearShadeRange(-7);
    model->setLinearAngle(45);
    model->setColorTileWidth(5.5);
    model->setEnchanceDetail(true);
    model->setRemoveBackgroundOutput(ImageOf(*Flat(20, 10, 0xFF0000FFu)));
    model->setPictureEffectsOutput(ImageOf(*Flat(20, 10, 0xFF0000FFu)));
    const struct {
        uint64_t type;
        // Types 2 and 3 carry their own number over as the helper's colour option; 1, 4 and 5
        // share option 1.
        int colourOption;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 1}};
    for (const auto& c : cases) {
        model->setType(c.type);
        EXPECT_EQ(model->imageToDesignHelper()->colorOption(), c.colourOption) << c.type;
    }
    // Read once, after all five choices. The shade range is the one option here that keeps its
    // value through them.
    EXPECT_EQ(model->linearShadeRange(), -7);
    EXPECT_EQ(model->linearAngle(), 0);
    EXPECT_EQ(model->colorTileWidth(), 3.0);
    EXPECT_FALSE(model->enchanceDetail());
    EXPECT_EQ(model->removeBackgroundOutput(), nullptr);
    EXPECT_EQ(model->pictureEffectsOutput(), nullptr);
}

TEST_F(PSAModelTest, DesignSizeIsClampedAndKeptInTheRatio)
{
    // 1200 / 800 gives the ratio 1.5 that all the expected sizes below are worked out from.
    GivePicture(*Flat(1200, 800, 0xFF808080u));
    EXPECT_DOUBLE_EQ(model->aspectRatio(), 1.5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool width;
        // The typed side is clamped to 10..1000 first, the other side is derived from the clamped
        // value and then clamped too. Height 5 becomes 10, so the width is 10 * 1.5 = 15, not 7.5
        // raised to 10. Width 5 becomes 10, whose height 6.67 is raised to 10, which is where the
        // ratio is lost. Not-a-number counts as the lower limit.
        double value, expectedWidth, expectedHeight;
    } cases[] = {// each side is clamped on its own, so a clamped side breaks the ratio
                 {true, 5, 10, 10},        {true, 2000, 1000, 1000 / 1.5}, {true, 150, 150, 100},
                 {false, 100, 150, 100},   {false, 1e9, 1000, 1000},       {true, -3, 10, 10},
                 {true, nan, 10, 10},      {false, 5, 15, 10}};
    for (const auto& c : cases) {
        if (c.width)
            model->setOutputDesignWidth(c.value);
        else
            model->setOutputDesignHeight(c.value);
        EXPECT_NEAR(model->outputDesignWidth(), c.expectedWidth, 1e-9) << c.value;
        EXPECT_NEAR(model->outputDesignHeight(), c.expectedHeight, 1e-9) << c.value;
        // The helper must hold the same size as the model after each change, not the value that
        // was typed.
        EXPECT_NEAR(model->imageToDesignHelper()->outputSize().width, c.expectedWidth, 1e-9);
    }
    // Through bindings as a person's typing reaches it.
    model->SetValueForKey(Value(2000.0), "outputDesignWidth");
    EXPECT_EQ(model->outputDesignWidth(), 1000);
}

TEST_F(PSAModelTest, FirstDesignSizeFitsTheInitialBox)
{
    struct Case {
        uint32_t w, h;
        // The ratio is rounded to three decimals before use: 800 / 1200 becomes 0.667, so a height
        // of 100 gives a width of 66.7 and not 66.67. The longer side fills the box: 400 x 100
        // gives 100 x 25.
        double ratio, width, height;
    } cases[] = {{1200, 800, 1.5, 100, 100 / 1.5}, {800, 1200, 0.667, 66.7, 100}, {400, 100, 4, 100, 25},
                 {100, 400, 0.25, 25, 100}};
    for (const auto& c : cases) {
        // A new model for each case, because it is the first picture that gets fitted into the box
        // passed to the constructor.
        auto m = Make<PSAModel>(PSAModel::Size{100, 100});
        m->setPictureEffectsOutput(ImageOf(*Flat(c.w, c.h, 0xFF808080u)));
        ASSERT_NE(m->designSizePreviewImage(), nullptr);
        EXPECT_DOUBLE_EQ(m->aspectRatio(), c.ratio) << c.w << "x" << c.h;
        EXPECT_NEAR(m->outputDesignWidth(), c.width, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(m->outputDesignHeight(), c.height, 1e-9) << c.w << "x" << c.h;
    }
    // 1 x 20,000 pixels: the ratio rounds to 0; both sides stay in the box.
    auto sliver = Make<PSAModel>(PSAModel::Size{100, 100});
    sliver->setPictureEffectsOutput(ImageOf(*Flat(1, 20000, 0xFF808080u)));
    if (sliver->designSizePreviewImage()) {
        // 10 and 1000 are the limits of a single side, the same ones the clamping test runs into.
        EXPECT_GE(sliver->outputDesignWidth(), 10);
        EXPECT_LE(sliver->outputDesignHeight(), 1000);
    }
}

// Pictures pass from the original through rotation, background removal and picture effects to the
// thread colours and the size preview. A change at one stage must clear what was made from it
// further down, or a later page would work on an outdated picture.
TEST_F(PSAModelTest, PictureChainDropsWhatLiesDownstream)
{
    const auto picture = ImageOf(*Flat(40, 20, 0xFF0000FFu));
    GivePicture(*Flat(40, 20, 0xFF0000FFu));
    const auto preview = model->designSizePreviewImage();
    EXPECT_EQ(model->designSizePreviewImage(), preview); // cached
    model->setThreadColorsImage(picture);
    // A new effects output makes both the thread colour picture and the cached preview stale, so
    // both have to go.
    model->setPictureEffectsOutput(picture);
    EXPECT_EQ(model->threadColorsImage(), nullptr);
    EXPECT_NE(model->designSizePreviewImage(), preview);
    // The background removal's output becomes the input of picture effects, and the effects output
    // made from the earlier input is dropped.
    model->setRemoveBackgroundOutput(picture);
    EXPECT_EQ(model->pictureEffectsInput(), picture);
    EXPECT_EQ(model->pictureEffectsOutput(), nullptr);
    model->setPictureEffectsOutput(picture);
    // Rotation lies above both steps, so both of their outputs are cleared.
    model->rotatedImageHasChanged();
    EXPECT_EQ(model->removeBackgroundOutput(), nullptr);
    EXPECT_EQ(model->pictureEffectsOutput(), nullptr);
    model->setLinearAngle(30);
    // A new original goes further than a rotation: the options start again too, so the angle of 30
    // is back at 0.
    model->originalImageHasChanged();
    EXPECT_EQ(model->linearAngle(), 0);
}

TEST_F(PSAModelTest, EraseBackgroundClearsARectangleCentredOnEachPoint)
{
    Image picture = *ImageOf(*Flat(20, 10, 0xFF0000FFu));
    // A 4 x 2 rectangle around (5, 5) covers columns 3 to 6 and heights 4 to 6 from the bottom,
    // which are rows 4 and 5 from the top in a picture 10 high. The one around (19, 0) is cut off
    // at the edges, and the one around (-100, -100) misses the picture and must change nothing.
    model->eraseBackground(picture, {{5, 5}, {19, 0}, {-100, -100}}, {4, 2});
    const auto pixels = PixelsOf(picture);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(pixels->GetSize().width, 20u);
    // Alpha is the top byte of a pixel word, so 0 means erased and 255 untouched. Rows count from
    // the top here, and the 20 is the width asserted just above.
    auto at = [&](int x, int y) { return pixels->GetData()[size_t(y) * 20 + x] >> 24; };
    EXPECT_EQ(at(3, 4), 0u);
    EXPECT_EQ(at(6, 5), 0u);
    EXPECT_EQ(at(7, 5), 255u);
    EXPECT_EQ(at(2, 4), 255u);
    EXPECT_EQ(at(5, 6), 255u);
    // Points count from the lower left: (19, 0) is at the bottom right.
    EXPECT_EQ(at(18, 9), 0u);
    EXPECT_EQ(at(18, 0), 255u);
    EXPECT_EQ(at(0, 0), 255u);
    // Replacing: a picture's pixels go in, nothing else does.
    Image target = *ImageOf(*Flat(20, 10, 0xFF0000FFu));
    // A null picture must leave the target's pixels as they were.
    model->setRemoveBackgroundImage(target, nullptr);
    EXPECT_EQ(PixelsOf(target)->GetData()[0], 0xFF0000FFu);
    model->setPictureEffectsImage(target, ImageOf(*Flat(20, 10, 0xFF00FF00u)));
    EXPECT_EQ(PixelsOf(target)->GetData()[0], 0xFF00FF00u);
}

TEST_F(PSAModelTest, NilThroughBindingsFallsBackOnTheMainQueue)
{
    // Each value set here differs from what nil is expected to leave, apart from the ones that nil
    // must not touch.
    model->setType(5);
    model->setStitchDensity(5);
    model->setLinearAngle(40);
    model->setLinearScanDepth(4);
    model->setEnchanceDetail(true);
    model->setOutputDesignWidth(120);
    const double height = model->outputDesignHeight();
    // An empty Value is what a binding delivers for a cleared field. The keys differ in their
    // answer: density, angle and scan depth fall back, while the sizes, the tile width and the
    // detail switch keep what they had.
    for (const char* key : {"stitchDensity", "linearAngle", "linearScanDepth", "enchanceDetail", "outputDesignWidth",
                            "outputDesignHeight", "colorTileWidth"})
        model->SetValueForKey(Value(), key);
    // The fallbacks are set in a later pass of the main queue, so reading before this call could
    // still find the old values.
    harness.RunUntilIdle();
    EXPECT_EQ(model->outputDesignWidth(), 120);
    EXPECT_EQ(model->outputDesignHeight(), height);
    EXPECT_EQ(model->colorTileWidth(), 3.0);
    EXPECT_EQ(model->stitchDensity(), 1u);
    EXPECT_EQ(model->linearAngle(), 0);
    // Nil gives 1 here, which is not the 2 a new model starts with.
    EXPECT_EQ(model->linearScanDepth(), 1);
    EXPECT_TRUE(model->enchanceDetail());
}

TEST_F(PSAModelTest, DelayedChangesWithinHalfASecondGenerateOnce)
{
    struct Case {
        // With 0.2 and 0.49 the second change comes before the first one's half second is over, so
        // one generation covers both. At 0.6 the first has already run and the second adds
        // another.
        double gap;
        uint64_t generations;
    } cases[] = {{0.2, 1}, {0.49, 1}, {0.6, 2}};
    for (const auto& c : cases) {
        // No picture is given, and the count still rises: it counts attempts, whether or not a
        // design comes out.
        auto m = Make<PSAModel>(PSAModel::Size{100, 100});
        m->setLinearAngle(10);
        harness.Advance(c.gap);
        m->setLinearAngle(20);
        // Longer than the half second, so the wait of the second change is over before the count
        // is read.
        harness.Advance(0.6);
        EXPECT_EQ(m->generationCount(), c.generations) << c.gap;
        EXPECT_FALSE(m->hasPendingPreview());
    }
    // Choices generate at once; nothing while locked.
    auto m = Make<PSAModel>(PSAModel::Size{100, 100});
    // No clock advance follows, so the count of 1 shows that this setter does not wait.
    m->setLinearEffect(3);
    EXPECT_EQ(m->generationCount(), 1u);
    m->lockUpdatePreview();
    m->setLinearEffect(2);
    m->setLinearAngle(3);
    // A full second passes, so a delayed generation that had slipped past the lock would show up
    // in the count.
    harness.Advance(1);
    EXPECT_EQ(m->generationCount(), 1u);
    m->unlockUpdatePreview();
}

TEST_F(PSAModelTest, WithoutAPictureThereIsNoDesign)
{
    // With no design held, asking for one starts a generation; it finds no picture and the answer
    // is null.
    EXPECT_EQ(model->finalDesign(), nullptr);
    EXPECT_EQ(model->generationCount(), 1u);
    EXPECT_EQ(model->finalDesignStitchCount(), 0u);
    EXPECT_EQ(model->finalDesignHeightStr(), "");
    model->lockUpdatePreview();
    // Under the lock the same request returns null without another attempt.
    EXPECT_EQ(model->finalDesign(), nullptr);
    EXPECT_EQ(model->generationCount(), 1u);
    model->unlockUpdatePreview();
}

TEST_F(PSAModelTest, EachTypeGeneratesADesignOfTheChosenSize)
{
    // 700 x 500 in a box of 70 gives a design of 70 x 50.
    const auto picture = Stripes(SevenColours(), 700, 500, 20);
    for (uint64_t type : {1u, 2u, 3u, 4u, 5u}) {
        auto m = Make<PSAModel>(PSAModel::Size{70, 70});
        m->setType(type);
        m->setPictureEffectsOutput(ImageOf(*picture));
        ASSERT_NE(m->designSizePreviewImage(), nullptr);
        // Fills the thread list and the thread colour picture, and comes before the design is
        // asked for.
        m->resetThreads();
        EXPECT_FALSE(m->threadList().empty()) << type;
        EXPECT_NE(m->threadColorsImage(), nullptr) << type;
        const auto design = m->finalDesign();
        ASSERT_NE(design, nullptr) << type;
        EXPECT_EQ(m->finalDesignStitchCount(), design->GetStitchCount());
        EXPECT_EQ(m->finalDesignColorCount(), design->GetColourCount());
        EXPECT_NE(m->finalDesignPreview(), nullptr);
        const auto r = design->GetDesignRectangle();
        // Design coordinates count ten to each unit of the chosen size, so 70 becomes 700; the
        // extra 10 leaves one unit of slack.
        EXPECT_LE(r.right - r.left, 700 + 10) << type;
        EXPECT_NE(m->finalDesignWidthStr(), "");
        EXPECT_NE(m->finalDesignWidthTooltip(), m->finalDesignWidthStr());
        // Type 5 sews with the single linear thread, so seven picture colours still end in one
        // design colour.
        if (type == 5) {
            EXPECT_EQ(design->GetColourCount(), 1u);
        }
        // A design size change drops the design and its preview.
        m->setOutputDesignWidth(50);
        EXPECT_EQ(m->finalDesignPreview(), nullptr);
    }
}

// A negative scan angle is the same direction as the angle plus a turn.
TEST_F(PSAModelTest, NegativeLinearAngleScansInTheSameDirection)
{
    const auto picture = Gradient(300, 300);
    std::vector<uint64_t> stitches;
    for (int64_t angle : {-45, 315, 45}) {
        auto m = Make<PSAModel>(PSAModel::Size{50, 50});
        m->setType(5);
        m->setPictureEffectsOutput(ImageOf(*picture));
        ASSERT_NE(m->designSizePreviewImage(), nullptr);
        // An angle change is delayed, so the clock has to pass half a second for its generation to
        // run before the design is requested.
        m->setLinearAngle(angle);
        harness.Advance(0.6);
        const auto design = m->finalDesign();
        ASSERT_NE(design, nullptr) << angle;
        const auto r = design->GetDesignRectangle();
        EXPECT_LE(r.right - r.left, 500 + 10) << angle;
        stitches.push_back(design->GetStitchCount());
    }
    // -45 and 315 lie a full turn apart and must give equal counts. The run at 45 takes part in
    // the size check only.
    EXPECT_EQ(stitches[0], stitches[1]);
}

TEST_F(PSAModelTest, ThreadListChangesOfTheHelperAreAnnouncedOnTheModel)
{
    GivePicture(*Stripes(SevenColours(), 700, 500));
    int notices = 0;
    auto token = QorPlatform::Foundation::Observe(model, "threadList", QorPlatform::Foundation::kObserveNew,
                                                 [&](const QorPlatform::Foundation::ObservedChange&) { ++notices; });
    model->resetThreads();
    EXPECT_GT(notices, 0);
    const size_t automatic = model->threadList().size();
    // More than two automatic threads are needed, or the reduction to 2 below would prove nothing.
    EXPECT_GT(automatic, 2u);
    model->resetThreadsToNbOfColors(2);
    EXPECT_EQ(model->threadList().size(), 2u);
    model->updateThreadColorImage();
    EXPECT_NE(model->threadColorsImage(), nullptr);
}

// Odd pictures: a design or none, never a crash and never a size outside the box.
TEST_F(PSAModelTest, OddPicturesStayInTheBox)
{
    struct Case {
        uint32_t w, h, word;
        // 200 x 100 fits as 100 x 50. The 1 x 20000 picture keeps the full height of 100 while its
        // width is raised to the lower limit of 10.
        double width, height;
    } cases[] = {{1, 1, 0xFF0000FFu, 100, 100},      // one pixel
                 {200, 100, 0x00000000u, 100, 50},   // fully transparent
                 {1, 20000, 0xFF808080u, 10, 100},   // the ratio rounds to 0.001
                 {200, 100, 0x80808080u, 100, 50}};  // grey with alpha
    for (const auto& c : cases)
        for (uint64_t type : {1u, 4u, 5u}) {
            auto m = Make<PSAModel>(PSAModel::Size{100, 100});
            m->setType(type);
            m->setPictureEffectsOutput(ImageOf(*Flat(c.w, c.h, c.word)));
            ASSERT_NE(m->designSizePreviewImage(), nullptr);
            EXPECT_DOUBLE_EQ(m->outputDesignWidth(), c.width) << c.w << "x" << c.h;
            EXPECT_DOUBLE_EQ(m->outputDesignHeight(), c.height) << c.w << "x" << c.h;
            m->resetThreads();
            const auto design = m->finalDesign();
            // No design is an accepted outcome for these pictures, but then the stitch count has
            // to read 0 as well.
            if (!design) {
                EXPECT_EQ(m->finalDesignStitchCount(), 0u);
                continue;
            }
            EXPECT_EQ(m->finalDesignStitchCount(), design->GetStitchCount());
            const auto r = design->GetDesignRectangle();
            EXPECT_LE(r.right - r.left, 1000 + 10) << c.w << "x" << c.h << " type " << type;
            EXPECT_LE(r.bottom - r.top, 1000 + 10) << c.w << "x" << c.h << " type " << type;
        }
}

// The generator's answer replaced by a design without stitches.
class StitchlessModel : public PSAModel {
public:
    using PSAModel::PSAModel;

protected:
    // Answers with an empty design instead of null, so the model itself has to notice that there
    // is nothing to sew.
    std::shared_ptr<QorSoftware::IDesign> generateDesign() override
    {
        return std::make_shared<QorSoftware::CSimpleDesign>();
    }
};

TEST_F(PSAModelTest, ADesignWithoutStitchesIsNoResult)
{
    auto m = std::make_shared<StitchlessModel>(PSAModel::Size{100, 100});
    m->setType(5);
    // This setter generates at once and accounts for the single generation counted below; choosing
    // the type before it adds none.
    m->setLinearEffect(2);
    EXPECT_EQ(m->generationCount(), 1u);
    EXPECT_EQ(m->finalDesignStitchCount(), 0u);
    EXPECT_EQ(m->finalDesignColorCount(), 0u);
    EXPECT_EQ(m->finalDesignWidthStr(), "");
    EXPECT_EQ(m->finalDesignHeightTooltip(), "");
    EXPECT_EQ(m->finalDesignPreview(), nullptr);
    // Held, so no new generation, and still handed to nobody.
    EXPECT_EQ(m->finalDesign(), nullptr);
    EXPECT_EQ(m->generationCount(), 1u);
}

TEST_F(PSAModelTest, PicturesFolderAndManufacturerAreRememberedInTheDefaults)
{
    auto app = QorPlatform::AppKit::Application::Shared();
    // A defaults domain of its own keeps the stored folder and manufacturer apart from other
    // settings.
    app->SetDefaultsDomain("com.skeinhub.dirozarida1.psatest");
    auto* defaults = app->Defaults();
    ASSERT_NE(defaults, nullptr);
    const std::string folder = (home / "Photos/").string();
    struct Case {
        const char* stored;
        // A stored name is used only if the thread database has such a chart; otherwise the model
        // ends up with kChart.
        const char* expected;
    } cases[] = {{kSecondChart, kSecondChart}, {"No Such Chart", kChart}, {"", kChart}};
    for (const auto& c : cases) {
        defaults->SetObject(PSAModel::kPicturesFolderKey, Value(folder));
        defaults->SetObject(PSAModel::kManufacturerKey, *c.stored ? Value(c.stored) : Value());
        auto m = Make<PSAModel>(PSAModel::Size{100, 100});
        EXPECT_EQ(m->pictureModel()->defaultPath(), folder);
        ASSERT_NE(m->imageToDesignHelper()->defaultManufacturer(), nullptr) << c.stored;
        EXPECT_EQ(m->imageToDesignHelper()->defaultManufacturer()->description(), c.expected) << c.stored;
        m->pictureModel()->setDefaultPath(home.string() + "/Elsewhere/");
        // The model is released before the defaults are read, so whatever is found there must have
        // been stored by the end of its life.
        m.reset();
        EXPECT_EQ(defaults->StringForKey(PSAModel::kPicturesFolderKey), home.string() + "/Elsewhere/");
        // The chart actually used is what gets stored, so an unknown name is replaced by kChart
        // and does not come back next time.
        EXPECT_EQ(defaults->StringForKey(PSAModel::kManufacturerKey), c.expected) << c.stored;
    }
    // Both keys are emptied so that a model built later in this process does not pick up values
    // from the last case.
    defaults->SetObject(PSAModel::kPicturesFolderKey, Value());
    defaults->SetObject(PSAModel::kManufacturerKey, Value());
}

} // namespace
