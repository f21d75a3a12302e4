// The quick-create model over small pictures made here: the size box, the trace and
// border methods, the debounced black-and-white picture, the border design with its
// statistics, the remembered defaults and pictures that are hardly pictures at all.
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "Databases/ThreadLookup.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "GeometryDrawing/MeasurementFormat.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Graphics/tests/LibraryEncoders.h"
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadCollections.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDbFixture.h"
#include "ThreadLookup/ThreadLookup.h"

#include <gtest/gtest.h>


#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace {

using namespace ImageToDesignTest;
using namespace PictureAssistantTest;
using QorPlatform::Foundation::Value;
using QorSoftware::CZadurUvoduzHelper;
using QorSoftware::CommonTypes::SizeI;
using Image = QorPlatform::Graphics::Image;

constexpr const char* kChart = "Robison-Anton Rayon 40";
constexpr const char* kSecondChart = "Second Chart 40";

// The picture as a PNG of 16 bits a sample with alpha.
std::vector<uint8_t> Png16(const Bitmap& picture)
{
    const auto size = picture.GetSize();
    return QorTest::LibraryPng(uint32_t(size.width), uint32_t(size.height), 16, PNG_COLOR_TYPE_RGBA,
                               [&](uint32_t y, uint8_t* row) {
                                   for (int32_t x = 0; x < size.width; ++x) {
                                       // The cast to size_t comes before the multiplication, so
                                       // the index of a large picture is not computed in 32 bits.
                                       const uint32_t w = picture.GetData()[size_t(y) * size.width + x];
                                       // Words are 0xAABBGGRR; each sample twice, big-endian.
                                       for (int c = 0; c < 4; ++c)
                                           row[size_t(x) * 8 + c * 2] = row[size_t(x) * 8 + c * 2 + 1] =
                                               uint8_t(w >> (8 * c));
                                   }
                               });
}

// The picture in ink, black as full key, the rest no ink.
std::vector<uint8_t> CmykJpeg(const Bitmap& picture)
{
    const auto size = picture.GetSize();
    return QorTest::LibraryJpeg(uint32_t(size.width), uint32_t(size.height), {JCS_CMYK, {}, false, false, 0},
                                [&](uint32_t y, uint8_t* row) {
                                    for (int32_t x = 0; x < size.width; ++x) {
                                        // Only the lowest byte, the red sample, decides between
                                        // black and not black. That is enough for black-and-white
                                        // pictures; a strong blue with little red would also come
                                        // out as key.
                                        const bool black = (picture.GetData()[size_t(y) * size.width + x] & 0xFF) < 128;
                                        // Inverted inks: 255 is none.
                                        row[size_t(x) * 4 + 0] = row[size_t(x) * 4 + 1] = row[size_t(x) * 4 + 2] = 255;
                                        row[size_t(x) * 4 + 3] = black ? 0 : 255;
                                    }
                                });
}

class QCAModelTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    // The members below are initialised before this body runs, so the model already exists when
    // the lookup is installed. The test bodies start after both.
    QCAModelTest() { QorSoftware::Data::InstallThreadLookup(); }
    ~QCAModelTest() override
    {
        // The model is released first, while the lookup factory, the thread database and the
        // test's home folder are still there. Left to member destruction, it would go only after
        // the factory had been taken away.
        model.reset();
        QorSoftware::Data::SetThreadLookupFactory({});
    }
    // A picture handed over as the caller of the given-picture mode does.
    std::shared_ptr<QCAModel> WithPicture(const Bitmap& picture, uint64_t type = QCAModel::kBorder,
                                          QCAModel::Size box = {100, 100})
    {
        // Box and type are set before the picture, so they are in place when it arrives. Options
        // that a new picture returns to their defaults, such as the threshold and the area
        // sensitivity, have to be set by the test on the returned model.
        auto m = QCAModel::Create(QCAModel::kModeGivenPicture);
        m->setInitialOutputDesignSize(box);
        m->setType(type);
        m->pictureModel()->setOriginalImage(ImageOf(picture));
        return m;
    }

    TestHome testHome{"qca-model"};
    // Bound to the member above, so the declaration order of these two matters.
    const std::filesystem::path& home = testHome.path;
    // Both charts hold the same seven colours and differ by name. The first is the one expected
    // when a remembered chart name matches nothing; the second lets a test tell a remembered
    // choice from that fallback.
    PickersTest::ThreadDbFixture db{{{kChart, false, ChartThreads(kChart, SevenColours())},
                                    {kSecondChart, false, ChartThreads(kSecondChart, SevenColours())}}};
    // Declared last, so the home folder and the thread database are set up before the model is
    // created. It is in normal mode and gets no picture; tests that need one make their own model
    // through WithPicture.
    std::shared_ptr<QCAModel> model = QCAModel::Create();
};

TEST_F(QCAModelTest, NewModelHoldsTheDefaults)
{
    EXPECT_EQ(model->mode(), QCAModel::kModeNormal);
    EXPECT_EQ(QCAModel::Create(QCAModel::kModeGivenPicture)->mode(), QCAModel::kModeGivenPicture);
    EXPECT_EQ(model->type(), 1u);
    EXPECT_EQ(model->monochromeThreshold(), 127u);
    EXPECT_EQ(model->areaSensivity(), 2u);
    EXPECT_EQ(model->outlineExpandTimes(), 1u);
    EXPECT_FALSE(model->findOutline());
    EXPECT_TRUE(model->borderHasApplique());
    EXPECT_EQ(model->borderAppliqueMethod(), 0u);
    EXPECT_EQ(model->imageRatio(), 1.0);
    ASSERT_NE(model->singleThreadColor(), nullptr);
    EXPECT_EQ(model->singleThreadColor()->embThread().nickName, "Soldier Blue");
    EXPECT_EQ(model->designStitchCount(), 0);
    EXPECT_EQ(model->designWidthStr(), "");
    EXPECT_EQ(model->imageForPreview(), nullptr);
    const auto& pictures = *model->pictureModel();
    EXPECT_FALSE(pictures.forceBackgroundColorToWhiteIfTransparent());
    EXPECT_EQ(pictures.transparencyBehaviourInRotateCopy(), 2u);
    EXPECT_FALSE(pictures.autolevels());
    EXPECT_TRUE(pictures.hideAutolevels());
    EXPECT_EQ(pictures.delegate(), model);
    EXPECT_EQ(model->imageToDesignHelper()->mode(), ImageToDesignHelper::kQuickCreate);
    EXPECT_EQ(model->ValueForKey("pictureOptionsColorCount").AsInteger(), -1);
    EXPECT_EQ(model->ValueForKey("pictureOptionsBlackLines").AsInteger(), 1);
    EXPECT_EQ(model->ValueForKey("designFabricType").AsInteger(), 1);
    // With nothing remembered, the pictures folder lies inside the test's home, has a trailing
    // slash and has already been made on disk by the time the model exists.
    EXPECT_EQ(pictures.defaultPath(), home.string() + "/Skeinhub/");
    EXPECT_TRUE(std::filesystem::is_directory(home / "Skeinhub"));
}

TEST_F(QCAModelTest, PictureProportionsFitTheInitialBox)
{
    // The picture is scaled by the smaller of the two side ratios. 200 x 50 in a 100 x 100 box
    // takes min(100/200, 100/50) = 0.5 and gives 100 x 25; 200 x 100 in 300 x 100 is limited by
    // the height, takes 1 and gives 200 x 100, leaving part of the box unused.
    struct Case {
        uint32_t w, h;
        QCAModel::Size box;
        double width, height;
    } cases[] = {
        {200, 50, {100, 100}, 100, 25},
        {50, 200, {100, 100}, 25, 100},
        {100, 100, {100, 100}, 100, 100},
        {200, 100, {300, 100}, 200, 100},
    };
    for (const auto& c : cases) {
        auto m = WithPicture(*Flat(c.w, c.h, kBlack), QCAModel::kBorder, c.box);
        ASSERT_NE(m->designSizePreviewImage(), nullptr) << c.w << "x" << c.h;
        EXPECT_NEAR(m->outputDesignWidth(), c.width, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(m->outputDesignHeight(), c.height, 1e-9) << c.w << "x" << c.h;
        // The ratio is width over height kept to three decimals. The four cases give 4, 0.25, 1
        // and 2, which doubles hold exactly, so an exact comparison is sound.
        EXPECT_EQ(m->imageRatio(), std::round(double(c.w) / c.h * 1000) / 1000);
        // Both helpers are told the size: millimetres and whole tenths.
        EXPECT_EQ(m->imageToDesignHelper()->outputSize().width, m->outputDesignWidth());
        // This helper counts in tenths of a millimetre: 25 mm must arrive as 250.
        EXPECT_EQ(m->zadurUvoduzHelper().GetOutputSize(),
                  (SizeI{int32_t(c.width * 10), int32_t(c.height * 10)}));
    }
}

TEST_F(QCAModelTest, StretchOfThePerspectiveInformationShapesTheDesignSizePicture)
{
    // The picture's own ratio is 2. The expected values fit a stretch of 1 + s for a positive
    // scale s, with s held at 1: 0.5 gives 2 x 1.5 = 3, and 2.0 gives 2 x 2 = 4 rather than 6. A
    // negative scale divides instead: -0.5 gives 2 / 1.5 = 1.333. Without a rectangular selection
    // the scale has no effect.
    struct Case {
        bool rectangular;
        float scale;
        double ratio;
    } cases[] = {
        {true, 0.0005f, 2.0}, {true, -0.5f, 1.333}, {true, 2.0f, 4.0}, {true, 0.5f, 3.0},
        {false, 2.0f, 2.0},   {false, 0.0f, 2.0},
    };
    for (const auto& c : cases) {
        auto m = QCAModel::Create();
        m->setInitialOutputDesignSize({100, 100});
        m->setType(QCAModel::kBorder);
        auto& pictures = *m->pictureModel();
        pictures.setOriginalImage(ImageOf(*Frame(200, 100)));
        const auto rotated = pictures.rotatedImage();
        ASSERT_NE(rotated, nullptr);
        const auto size = rotated->Size();
        // Crop and corner points both cover the whole rotated picture, so the scale is the only
        // thing that can move the ratio away from 2.
        pictures.setCropRect(QorPlatform::Foundation::MakeRect(0, 0, size.width, size.height));
        pictures.setRectangularSelection(c.rectangular);
        QorRotateCropPerspectiveInformation info;
        info.imageSize = {size.width, size.height};
        info.pts = {QorPlatform::Foundation::Point{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
        info.widthHeightScale = c.scale;
        pictures.setPerspectiveInfo(info);
        ASSERT_NE(m->designSizePreviewImage(), nullptr) << c.rectangular << " " << c.scale;
        // The tolerance covers rounding to three decimals and also lets the tiny scale pass either
        // way: 0.0005 may be ignored, giving 2, or applied, giving 2.001.
        EXPECT_NEAR(m->imageRatio(), c.ratio, 0.0015) << c.rectangular << " " << c.scale;
    }
}

TEST_F(QCAModelTest, WidthAndHeightStayInTheBoxWhateverIsWritten)
{
    auto m = WithPicture(*Flat(100, 100, kBlack));
    ASSERT_NE(m->designSizePreviewImage(), nullptr);
    // Each side is held between 10 and 1000 mm. Not-a-number has to end at the lower limit, which
    // a plain clamp would not do because comparisons with it are false; infinity ends at the upper
    // one.
    struct Case {
        const char* key;
        Value written;
        double stored;
    } cases[] = {
        {"outputDesignWidth", Value(5.0), 10},
        {"outputDesignWidth", Value(2000.0), 1000},
        {"outputDesignWidth", Value(-3.0), 10},
        {"outputDesignWidth", Value(std::numeric_limits<double>::quiet_NaN()), 10},
        {"outputDesignHeight", Value(1e9), 1000},
        {"outputDesignHeight", Value(std::numeric_limits<double>::infinity()), 1000},
        {"outputDesignHeight", Value(55.5), 55.5},
    };
    // The cases run one after another on the same model. The last leaves both sides at 55.5, which
    // the check for nil below relies on, so a case added at the end changes that expected value.
    for (const auto& c : cases) {
        m->SetValueForKey(c.written, c.key);
        EXPECT_EQ(m->ValueForKey(c.key).AsDouble(), c.stored) << c.key << " " << c.written.AsString();
        // Square picture: the other side follows.
        EXPECT_EQ(m->outputDesignWidth(), m->outputDesignHeight());
    }
    // Nil changes nothing.
    m->SetValueForKey(Value(), "outputDesignWidth");
    EXPECT_EQ(m->outputDesignWidth(), 55.5);
}

TEST_F(QCAModelTest, VeryWidePictureKeepsTheHeightAtTheSmallestSide)
{
    auto m = WithPicture(*Flat(1000, 5, kBlack), QCAModel::kBorder, {1000, 1000});
    ASSERT_NE(m->designSizePreviewImage(), nullptr);
    // The picture is brought within the working limits first, so the ratio is near 200.
    EXPECT_GT(m->imageRatio(), 150);
    m->setOutputDesignWidth(1000);
    EXPECT_EQ(m->outputDesignWidth(), 1000);
    EXPECT_EQ(m->outputDesignHeight(), 10);
}

TEST_F(QCAModelTest, EngineSizeIsCutAndCorrectionSizeRounded)
{
    auto m = WithPicture(*Flat(100, 100, kBlack));
    ASSERT_NE(m->designSizePreviewImage(), nullptr);
    // Both sizes are in tenths of a millimetre. 123.46 mm is 1234.6 tenths: the engine gets 1234
    // and the correction 1235. At 10.05 mm the value is 100.5, where the half goes up to 101 for
    // the correction and is dropped for the engine.
    struct Case {
        double mm;
        int32_t engine, correction;
    } cases[] = {{123.46, 1234, 1235}, {123.44, 1234, 1234}, {10.05, 100, 101}, {1000, 10000, 10000}};
    for (const auto& c : cases) {
        m->setOutputDesignWidth(c.mm);
        EXPECT_EQ(m->zadurUvoduzHelper().GetOutputSize(), (SizeI{c.engine, c.engine})) << c.mm;
        EXPECT_EQ(m->correctionSize(), (SizeI{c.correction, c.correction})) << c.mm;
    }
    // The initial box reaches the quick-create helper cut toward zero as well.
    m->setInitialOutputDesignSize({123.46, 50.09});
    // The picture is square, yet the helper receives 1234 x 500: the box is handed over as given
    // and is not fitted to the picture's proportions at this point.
    EXPECT_EQ(m->zadurUvoduzHelper().GetOutputSize(), (SizeI{1234, 500}));
}

TEST_F(QCAModelTest, MethodsChooseStitchObjectAndHelperKind)
{
    using O = ShapeListObjects::ObjectTypes;
    // The stitch object and the helper's line kind are chosen separately and must agree. Trace
    // methods 1 and 2 share the double stitch object and differ only in the kind, so checking the
    // object alone would not tell them apart.
    struct Case {
        uint64_t type, method;
        O object;
        int32_t kind;
    } cases[] = {
        {2, 1, O::DoubleStitch, CZadurUvoduzHelper::DoubleLine},
        {2, 2, O::DoubleStitch, CZadurUvoduzHelper::SecondTrace},
        {2, 3, O::SatinLine, CZadurUvoduzHelper::SatinLine},
        {3, 1, O::SatinLine, CZadurUvoduzHelper::SatinLine},
        {3, 2, O::RunningStitch, CZadurUvoduzHelper::RunningLine},
        {3, 3, O::DoubleStitch, CZadurUvoduzHelper::DoubleLine},
        {3, 4, O::TripleStitch, CZadurUvoduzHelper::TripleLine},
        {3, 5, O::MotifLine, CZadurUvoduzHelper::MotifLine},
    };
    for (const auto& c : cases) {
        model->setType(c.type);
        // The method is written by key, as a binding would do it. The type is set first because it
        // decides which of the two methods the stitch parameters follow.
        model->SetValueForKey(Value(int64_t(c.method)), c.type == 2 ? "traceMethod" : "borderMethod");
        ASSERT_NE(model->stitchParameters(), nullptr);
        EXPECT_EQ(model->stitchParameters()->ObjectName(), c.object) << c.type << "/" << c.method;
        EXPECT_EQ(c.type == 2 ? model->quickTraceStitchType() : model->quickBorderStitchType(), c.kind)
            << c.type << "/" << c.method;
    }
    // Lines are 2 mm; the satin of methods 1 and 3 is 2 mm wide, density 4, with underlay.
    model->setBorderMethod(2);
    // The table ended with type 3, so the border method is the one that counts here. The casts are
    // unchecked and hold because the table has already shown that border method 2 gives a running
    // stitch and method 1 a satin line. Lengths are in tenths of a millimetre, 20 being 2 mm.
    EXPECT_EQ(std::static_pointer_cast<ShapeListObjects::SRunningStitch>(model->stitchParameters())->stitchLength, 20u);
    model->setBorderMethod(1);
    const auto satin = std::static_pointer_cast<ShapeListObjects::SSatinLine>(model->stitchParameters());
    EXPECT_EQ(satin->width, 20u);
    EXPECT_EQ(satin->density, 4u);
    EXPECT_TRUE(satin->underlay);
    // An unknown method keeps the object and asks for the satin line (border) or double line (trace).
    model->setBorderMethod(3);
    const auto kept = model->stitchParameters();
    model->setBorderMethod(6);
    // The comparison is of pointers: the unknown method must leave the very same object in place,
    // not make an equal one.
    EXPECT_EQ(model->stitchParameters(), kept);
    EXPECT_EQ(model->quickBorderStitchType(), CZadurUvoduzHelper::SatinLine);
    model->setType(2);
    model->setTraceMethod(9);
    EXPECT_EQ(model->quickTraceStitchType(), CZadurUvoduzHelper::DoubleLine);
}

TEST_F(QCAModelTest, AreaSensitivityReachesTheHelperOneLower)
{
    // Settings 1 to 3 reach the helper as 0 to 2. Values outside that range, here 0 and 7, are
    // handed over as 1, the same as for the default setting of 2.
    const std::pair<uint64_t, int32_t> cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 2}, {7, 1}};
    for (const auto& [given, handed] : cases) {
        model->SetValueForKey(Value(int64_t(given)), "areaSensivity");
        EXPECT_EQ(model->zadurUvoduzAreaSensivity(), handed) << given;
    }
}

TEST_F(QCAModelTest, ThresholdChangesWithinHalfASecondBuildOnceWithTheLast)
{
    // A grey of 150 between the two thresholds: black at 200, white at 100.
    auto grey = Flat(120, 60, 0xFF969696u);
    // The grey turns black when it lies below the threshold: 150 is below 200 but not below 100.
    // Waits of 0.2 s fall inside the half second and merge with the next change; 0.6 s lets the
    // build run. So 100, then 200 after 0.6 s, gives two builds and a black end result.
    struct Case {
        std::vector<std::pair<uint64_t, double>> changes; // threshold, then seconds until the next
        uint64_t builds;
        uint32_t pixel;
    } cases[] = {
        {{{200, 0.2}, {100, 0.6}}, 1, kWhite},
        {{{100, 0.2}, {200, 0.6}}, 1, kBlack},
        {{{100, 0.6}, {200, 0.6}}, 2, kBlack},
        // Only the low byte is the threshold: 456 is 200, 356 is 100.
        {{{456, 0.6}}, 1, kBlack},
        {{{356, 0.6}}, 1, kWhite},
    };
    for (const auto& c : cases) {
        auto m = WithPicture(*grey);
        ASSERT_NE(m->thresholdedImage(), nullptr);
        // Counted after the first black-and-white picture has been made, so that the difference
        // below holds only the builds caused by the threshold changes.
        const uint64_t before = m->thresholdRebuildCount();
        for (const auto& [threshold, wait] : c.changes) {
            m->SetValueForKey(Value(int64_t(threshold)), "monochromeThreshold");
            EXPECT_TRUE(m->hasPendingThreshold());
            harness.Advance(wait);
        }
        EXPECT_FALSE(m->hasPendingThreshold());
        EXPECT_EQ(m->thresholdRebuildCount() - before, c.builds);
        const auto pixels = PixelsOf(*m->thresholdedImage());
        ASSERT_NE(pixels, nullptr);
        // The picture is one flat colour, so its first pixel stands for the whole. Alpha is forced
        // to opaque to compare the colour alone.
        EXPECT_EQ(pixels->GetData()[0] | 0xFF000000u, c.pixel);
    }
}

TEST_F(QCAModelTest, LockedPreviewIgnoresThresholdRebuilds)
{
    auto m = WithPicture(*Flat(60, 60, 0xFF969696u));
    ASSERT_NE(m->thresholdedImage(), nullptr);
    const uint64_t before = m->thresholdRebuildCount();
    m->lockUpdatePreview();
    m->setMonochromeThreshold(10);
    // A change made under the lock is not put off until later: nothing is pending while locked,
    // and the full second after unlocking, twice the delay, must bring no build either.
    EXPECT_FALSE(m->hasPendingThreshold());
    m->unlockUpdatePreview();
    harness.Advance(1);
    EXPECT_EQ(m->thresholdRebuildCount(), before);
}

TEST_F(QCAModelTest, BorderOfATwoColourPictureHasItsStatistics)
{
    auto m = WithPicture(*Frame(200, 100));
    m->setBorderHasApplique(false);
    ASSERT_NE(m->designSizePreviewImage(), nullptr);
    ASSERT_NE(m->thresholdedImage(), nullptr);
    const auto design = m->designForPreview();
    ASSERT_NE(design, nullptr);
    EXPECT_GT(design->GetStitchCount(), 20u);
    EXPECT_EQ(m->designStitchCount(), int64_t(design->GetStitchCount()));
    EXPECT_EQ(m->designColorCount(), int64_t(design->GetColourCount()));
    EXPECT_NE(m->imageForPreview(), nullptr);
    using namespace QorSoftware::EmbroideryEditing;
    const auto bounds = QorSoftware::Qh4::GetBounds(*design, QorSoftware::Qh4::EGetBounds::Stitches);
    // Bounds are in tenths of a millimetre, so a span of 1000 is 100 mm. Only stitches are
    // measured, and the model's texts must come from that same width.
    const float w = float(bounds.right - bounds.left) / 10.0f;
    EXPECT_EQ(m->designWidthStr(), QorMeasurementGetValueString(w, MmFormatterType(1), false));
    EXPECT_EQ(m->designWidthTooltipStr(), QorMeasurementGetValueString(w, MmFormatterType(3), false));
    EXPECT_NE(m->designWidthStr().find("mm"), std::string::npos);
    // Without a list the same design is answered; with one it is built again and the list filled.
    EXPECT_EQ(m->designForPreview(), design);
    ShapeListObjects::CShapeList list;
    // Passing a list forces a new build even though a design is held, and the new design replaces
    // the held one, as the later call without a list shows.
    const auto listed = m->designForPreview(&list, true);
    ASSERT_NE(listed, nullptr);
    EXPECT_NE(listed, design);
    EXPECT_GT(list.size(), 0u);
    EXPECT_EQ(m->designForPreview(), listed);
    // Any setting drops the design and its preview.
    m->setSingleThreadColor(nullptr);
    // The preview picture is checked before the design is asked for again, because building a
    // design is what gives the model a preview picture.
    EXPECT_EQ(m->imageForPreview(), nullptr);
    EXPECT_NE(m->designForPreview(), listed);
}

TEST_F(QCAModelTest, FailedBuildGivesNoDesignAndEmptyStatistics)
{
    auto m = WithPicture(*Frame(200, 100));
    m->setBorderHasApplique(false);
    ASSERT_NE(m->thresholdedImage(), nullptr);
    ASSERT_NE(m->designForPreview(), nullptr);
    ASSERT_GT(m->designStitchCount(), 0);
    // Border method 6 keeps the running line but asks for a satin line: nothing can be made,
    // and the design of the running line must not stand in for it.
    m->setBorderMethod(2);
    // Builds the running line design first, so that there is a recent result which the failing
    // build could wrongly hand out.
    ASSERT_NE(m->designForPreview(), nullptr);
    m->setBorderMethod(6);
    EXPECT_EQ(m->designForPreview(), nullptr);
    EXPECT_EQ(m->designStitchCount(), 0);
    EXPECT_EQ(m->designColorCount(), 0);
    EXPECT_EQ(m->designWidthStr(), "");
    EXPECT_EQ(m->designHeightTooltipStr(), "");
    EXPECT_EQ(m->imageForPreview(), nullptr);
    // After a failed build the list is empty; it does not hold a null design.
    EXPECT_TRUE(m->designsForPreview().empty());
}

TEST_F(QCAModelTest, TracePicturesFollowTheOutlineSettings)
{
    auto m = WithPicture(*Frame(200, 100), QCAModel::kTrace);
    const auto plain = m->outlinedImage();
    ASSERT_NE(plain, nullptr);
    int notices = 0;
    auto token = QorPlatform::Foundation::Observe(m, "outlinedImage", QorPlatform::Foundation::kObserveNew,
                                                  [&](const QorPlatform::Foundation::ObservedChange&) { ++notices; });
    m->setFindOutline(true);
    EXPECT_GE(notices, 1);
    const auto outlined = m->outlinedImage();
    ASSERT_NE(outlined, nullptr);
    EXPECT_NE(outlined, plain);
    // An absurd count must still end in a picture. That the call returns at all is part of what is
    // tested.
    m->SetValueForKey(Value(int64_t(1000000000)), "outlineExpandTimes");
    EXPECT_NE(m->outlinedImage(), nullptr);
    ASSERT_NE(m->thresholdedImage(), nullptr);
    EXPECT_NE(m->quickTraceImage(), nullptr);
}

TEST_F(QCAModelTest, OddPicturesKeepTheDesignInTheBox)
{
    // Shapes at the limits of what can be scaled. Fitted by ratio alone, 1 x 20000 in a 100 mm box
    // would be 0.005 mm wide, so the limits on the sides have to take over.
    struct Case {
        const char* name;
        std::unique_ptr<Bitmap> picture;
    };
    Case cases[] = {
        {"1 x 1", Flat(1, 1, kBlack)},
        {"1 x 20000", Flat(1, 20000, kBlack)},
        {"20000 x 1", Flat(20000, 1, kBlack)},
        {"fully transparent", Flat(50, 50, 0x00000000u)},
        {"grey with alpha", Flat(40, 30, 0x80808080u)},
    };
    for (const auto& c : cases) {
        for (uint64_t type : {QCAModel::kTrace, QCAModel::kBorder}) {
            auto m = WithPicture(*c.picture, type);
            m->setBorderHasApplique(false);
            // The results are deliberately not checked: such pictures may give none. The calls run
            // the picture steps before the size is changed.
            m->designSizePreviewImage();
            m->thresholdedImage();
            m->setOutputDesignWidth(1e9);
            EXPECT_LE(m->outputDesignWidth(), 1000) << c.name;
            EXPECT_LE(m->outputDesignHeight(), 1000) << c.name;
            EXPECT_GE(m->outputDesignHeight(), 10) << c.name;
            // No design is an accepted outcome here. If there is one, its stitches must stay
            // within 10000 tenths, the largest side of 1000 mm.
            if (const auto design = m->designForPreview()) {
                const auto b = QorSoftware::Qh4::GetBounds(*design, QorSoftware::Qh4::EGetBounds::Stitches);
                EXPECT_LE(b.right - b.left, 10000) << c.name;
                EXPECT_LE(b.bottom - b.top, 10000) << c.name;
            }
        }
    }
}

TEST_F(QCAModelTest, PicturesOfOtherDepthsAndInksGiveABorderInTheBox)
{
    const auto frame = Frame(200, 100);
    const std::pair<const char*, std::vector<uint8_t>> files[] = {{"16-bit PNG", Png16(*frame)},
                                                                  {"CMYK JPEG", CmykJpeg(*frame)}};
    for (const auto& [name, bytes] : files) {
        // The encoded bytes are decoded as a file would be, which WithPicture cannot do since it
        // starts from a bitmap. The setup below therefore repeats its steps in the same order.
        auto picture = Image::WithData(bytes.data(), bytes.size());
        ASSERT_NE(picture, nullptr) << name;
        auto m = QCAModel::Create(QCAModel::kModeGivenPicture);
        m->setInitialOutputDesignSize({100, 100});
        m->setType(QCAModel::kBorder);
        m->pictureModel()->setOriginalImage(picture);
        m->setBorderHasApplique(false);
        ASSERT_NE(m->designSizePreviewImage(), nullptr) << name;
        EXPECT_EQ(m->outputDesignWidth(), 100) << name;
        EXPECT_EQ(m->outputDesignHeight(), 50) << name;
        ASSERT_NE(m->thresholdedImage(), nullptr) << name;
        const auto design = m->designForPreview();
        ASSERT_NE(design, nullptr) << name;
        EXPECT_GT(design->GetStitchCount(), 20u) << name;
        const auto b = QorSoftware::Qh4::GetBounds(*design, QorSoftware::Qh4::EGetBounds::Stitches);
        EXPECT_LE(b.right - b.left, 1000) << name;
    }
}

TEST_F(QCAModelTest, HelperPropertiesAreAnnouncedOnTheModel)
{
    const std::pair<const char*, const char*> keys[] = {{"pictureOptionsBlackLines", "pictureOptionsBlackLines"},
                                                        {"removeBackground", "pictureOptionsRemoveBackground"},
                                                        {"fabricType", "designFabricType"},
                                                        {"colorCount", "pictureOptionsColorCount"}};
    // The helper and the model use different names for most of these properties. The value 2
    // differs from the model's defaults of 1, 1 and -1 for black lines, fabric and colour count,
    // so it is a real change, and it must be announced exactly once under the model's name.
    for (const auto& [helperKey, modelKey] : keys) {
        int notices = 0;
        auto token = QorPlatform::Foundation::Observe(model, modelKey, QorPlatform::Foundation::kObserveNew,
                                                      [&](const QorPlatform::Foundation::ObservedChange&) { ++notices; });
        model->imageToDesignHelper()->SetValueForKey(Value(int64_t(2)), helperKey);
        EXPECT_EQ(notices, 1) << modelKey;
        EXPECT_EQ(model->ValueForKey(modelKey).AsInteger(), 2) << modelKey;
    }
    // Written on the model, set on the helper.
    model->SetValueForKey(Value(int64_t(0)), "designFabricType");
    EXPECT_EQ(model->imageToDesignHelper()->fabricType(), 0);
    // The background colour, as red, green, blue and alpha.
    int colourNotices = 0;
    auto colourToken = QorPlatform::Foundation::Observe(
        model, "pictureOptionsBackgroundColor", QorPlatform::Foundation::kObserveNew,
        [&](const QorPlatform::Foundation::ObservedChange&) { ++colourNotices; });
    model->SetValueForKey(Value(QorPlatform::Foundation::ValueArray{Value(1.0), Value(0.0), Value(0.0), Value(1.0)}),
                          "pictureOptionsBackgroundColor");
    EXPECT_GE(colourNotices, 1);
    EXPECT_EQ(model->imageToDesignHelper()->backgroundColor().red, 1.0);
    EXPECT_EQ(model->imageToDesignHelper()->backgroundColor().green, 0.0);
}

TEST_F(QCAModelTest, RemembersFolderAndManufacturer)
{
    auto app = QorPlatform::AppKit::Application::Shared();
    // A domain of its own keeps the stored values apart from other defaults. It is set before the
    // defaults object is asked for.
    app->SetDefaultsDomain("com.skeinhub.dirozarida1.qcatest");
    auto* defaults = app->Defaults();
    ASSERT_NE(defaults, nullptr);
    // A stored name is taken up only if a chart of that name exists; otherwise the first chart of
    // the database is chosen.
    struct Case {
        const char* stored;
        const char* chosen;
    } cases[] = {{kSecondChart, kSecondChart}, {"No Such Chart", kChart}, {"", kChart}};
    for (const auto& c : cases) {
        defaults->SetObject(QCAModel::kManufacturerKey, Value(std::string(c.stored)));
        defaults->SetObject(QCAModel::kPicturesFolderKey, Value(std::string("/tmp/qca-pictures/")));
        auto m = QCAModel::Create();
        ASSERT_NE(m->imageToDesignHelper()->defaultManufacturer(), nullptr);
        EXPECT_EQ(m->imageToDesignHelper()->defaultManufacturer()->description(), c.chosen) << c.stored;
        EXPECT_EQ(m->pictureModel()->defaultPath(), "/tmp/qca-pictures/");
        m->pictureModel()->setDefaultPath("/tmp/elsewhere/");
        // The model is destroyed before the defaults are read back, so whatever it stores on its
        // way out is included. For an unknown name the fallback chart has then replaced the stored
        // one.
        m.reset();
        EXPECT_EQ(defaults->StringForKey(QCAModel::kPicturesFolderKey), "/tmp/elsewhere/");
        EXPECT_EQ(defaults->StringForKey(QCAModel::kManufacturerKey), c.chosen);
    }
}

TEST_F(QCAModelTest, NewOriginalResetsTheOptionsAndRotationDropsThePictures)
{
    auto m = WithPicture(*Frame(200, 100));
    // The values differ from the defaults of 127 and 2, so the reset shows. The appliqué method,
    // also changed here, is the one that must survive the new picture.
    m->setMonochromeThreshold(40);
    m->setAreaSensivity(3);
    m->setBorderAppliqueMethod(2);
    ASSERT_NE(m->thresholdedImage(), nullptr);
    m->pictureModel()->setOriginalImage(ImageOf(*Frame(100, 100)));
    m->pictureModel()->rotatedImage();
    EXPECT_EQ(m->monochromeThreshold(), 127u);
    EXPECT_EQ(m->areaSensivity(), 2u);
    EXPECT_EQ(m->borderAppliqueMethod(), 2u);
    // The design-size picture is made anew, with the new proportions.
    ASSERT_NE(m->designSizePreviewImage(), nullptr);
    // The first picture had a ratio of 2; a design-size picture left over from it would still show
    // that value.
    EXPECT_EQ(m->imageRatio(), 1.0);
}

} // namespace
