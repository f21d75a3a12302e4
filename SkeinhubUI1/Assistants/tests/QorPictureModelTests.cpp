/*
 * Follows a picture through QorPictureModel: it is set as the original, brought within size
 * limits, levelled if asked, rotated, and then cut out either by a crop rectangle or by four
 * corners that are straightened. An angle change only requests a rotation, which runs about half a
 * second later unless a newer request or a direct read of the rotated picture overtakes it. The
 * tests therefore move time on with the harness and count the delegate's notices as well as
 * looking at pixels. The fixture switches levelling off so that colours can be compared exactly.
 */
#include "SkeinhubUI1/Assistants/Picture/QorPictureModel.h"

#include "Fundamentals/Simd.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Foundation = QorPlatform::Foundation;
namespace Gfx = QorSoftware::Graphics;
using Bitmap = Gfx::CColourMap32bit;
using Foundation::Value;
using NSImage = QorPlatform::Graphics::Image;
using QorSoftware::CommonTypes::SizeI;

// Words are 0xAABBGGRR, so red sits in the lowest byte and alpha in the highest.
constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;

std::shared_ptr<NSImage> Picture(const Bitmap& b)
{
    auto image = std::make_shared<NSImage>();
    EXPECT_TRUE(Gfx::NSImageFromCM32(*image, b, Gfx::eNSImageColorspace_CalibratedRGB, Gfx::eNSImageNotFlipped));
    return image;
}

// The picture's pixels at its own size.
std::unique_ptr<Bitmap> Pixels(const std::shared_ptr<NSImage>& image)
{
    // Null stands for a missing picture as well as a failed conversion, so callers assert on the
    // result before they dereference it.
    auto b = std::make_unique<Bitmap>();
    if (!image || !Gfx::NSImageToCM32LimitSize(*image, *b, 0, 1 << 20))
        return nullptr;
    return b;
}

// A missing picture gives {-1, -1}, which equals none of the expected sizes, so a comparison fails
// instead of crashing.
SizeI SizeOf(const std::shared_ptr<NSImage>& image)
{
    auto b = Pixels(image);
    return b ? b->GetSize() : SizeI{-1, -1};
}

// Calls the function row by row from the top. Inside this namespace the plain name means this
// helper; the object factory has to be written Foundation::Make.
std::unique_ptr<Bitmap> Make(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& colour)
{
    auto b = std::make_unique<Bitmap>(uint32_t(w), uint32_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            b->GetData()[size_t(y) * w + x] = colour(x, y);
    return b;
}

std::unique_ptr<Bitmap> Solid(int32_t w, int32_t h, uint32_t word)
{
    return Make(w, h, [word](int32_t, int32_t) { return word; });
}

// Opaque: a grey ramp inside a blue frame.
std::unique_ptr<Bitmap> OpaqueFramed()
{
    // The frame is 4 pixels wide and fills the corners, which is what makes blue the background
    // colour in the tests below. The ramp goes by column: x = 250 gives grey 127.
    return Make(500, 500, [](int32_t x, int32_t y) {
        if (x < 4 || y < 4 || x >= 496 || y >= 496)
            return kBlue;
        const uint32_t g = uint32_t(x * 255 / 499);
        return 0xFF000000u | g | g << 8 | g << 16;
    });
}
// Alpha from 0 at the left to 255 at the right, grey.
std::unique_ptr<Bitmap> AlphaRamp()
{
    // Integer division makes columns 0 and 1 fully transparent and only column 499 fully opaque: 1
    // x 255 / 499 is 0 and 498 x 255 / 499 is 254. Over 500 rows that is 1000 transparent and 500
    // opaque pixels.
    return Make(500, 500, [](int32_t x, int32_t) { return uint32_t(x * 255 / 499) << 24 | 0x808080u; });
}
// An opaque red square inside a fully transparent border of 50 pixels.
std::unique_ptr<Bitmap> TransparentBorder()
{
    return Make(500, 500, [](int32_t x, int32_t y) {
        return x < 50 || y < 50 || x >= 450 || y >= 450 ? 0u : kRed;
    });
}

// The three counts add up to the number of pixels, so comparing whole structs leaves no pixel
// unaccounted for.
struct AlphaCounts {
    size_t transparent = 0, partial = 0, opaque = 0;
    friend bool operator==(const AlphaCounts&, const AlphaCounts&) = default;
};
AlphaCounts CountAlpha(const Bitmap& b)
{
    AlphaCounts c;
    const SizeI s = b.GetSize();
    for (size_t i = 0; i < size_t(s.width) * s.height; ++i) {
        const uint32_t a = b.GetData()[i] >> 24;
        (a == 0 ? c.transparent : a == 255 ? c.opaque : c.partial)++;
    }
    return c;
}
uint32_t At(const Bitmap& b, int32_t x, int32_t y) { return b.GetData()[size_t(y) * b.GetSize().width + x]; }

// Records the model's delegate notices.
class PictureDelegate : public Foundation::Object {
    // The notices are registered under their names as strings, so these must match what the model
    // sends; with a misspelt one the counter would stay at zero.
    QOR_OBJECT(PictureDelegate, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<PictureDelegate>& c)
    {
        c.Method("originalImageHasChanged", [](PictureDelegate& d, const Value&) { ++d.originalChanges; })
            .Method("rotatedImageHasChanged", [](PictureDelegate& d, const Value&) { ++d.rotatedChanges; });
    }
    int originalChanges = 0, rotatedChanges = 0;
};

// The harness belongs to the base class, so it exists before the model is made and outlives it.
// Timed requests of the model therefore always find it running.
class PictureModelTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    PictureModelTest()
    {
        model->setDelegate(delegate);
        // Levelling is on by default and would change the colours the tests expect. The second
        // that follows lets anything already requested run out before a test starts counting.
        model->setAutolevels(false);
        harness.Advance(1);
    }
    // A new original, its first rotation done.
    void Choose(const Bitmap& b)
    {
        // One second is longer than the rotation delay, so no request is pending and the counters
        // are at rest when this returns.
        model->setOriginalImage(Picture(b));
        harness.Advance(1);
    }
    std::shared_ptr<QorPictureModel> model = Foundation::Make<QorPictureModel>();
    std::shared_ptr<PictureDelegate> delegate = Foundation::Make<PictureDelegate>();
};

// Uses its own harness instead of the fixture, whose constructor already changes autolevels and
// the delegate. Most values are read through their keys, which checks the names that bound
// controls use too.
TEST(PictureModelDefaults, AfterInit)
{
    QorPlatform::AppKit::Headless::Harness harness;
    auto m = Foundation::Make<QorPictureModel>();
    EXPECT_EQ(m->ValueForKey("perspectiveScale").AsInteger(), 100);
    EXPECT_TRUE(m->ValueForKey("rectangularSelection").AsBool());
    EXPECT_TRUE(m->ValueForKey("autolevels").AsBool());
    EXPECT_FALSE(m->ValueForKey("forceBackgroundColorToWhiteIfTransparent").AsBool());
    EXPECT_FALSE(m->ValueForKey("hideAutolevels").AsBool());
    EXPECT_EQ(m->ValueForKey("transparencyBehaviourInRotateCopy").AsInteger(), 0);
    EXPECT_EQ(m->ValueForKey("angleX10").AsInteger(), 0);
    EXPECT_EQ(m->RotateRequestCount(), 0u);
    EXPECT_EQ(m->RotateDoneCount(), 0u);
    EXPECT_FALSE(m->optFixedProportion().has_value());
    EXPECT_EQ(m->perspectiveInfo().widthHeightScale, 0.0f);
    EXPECT_EQ(m->originalImage(), nullptr);
    EXPECT_EQ(m->rotatedImage(), nullptr);
    EXPECT_EQ(m->croppedOrPerspectiveImage(), nullptr);
}

TEST_F(PictureModelTest, AngleIsBroughtIntoOneTurn)
{
    // Tenths of a degree, stored as 0 to 3599. The remainder of a negative number is negative in
    // C++, so it needs a turn added: -7201 leaves -1, which becomes 3599, and INT32_MIN leaves
    // -848, which becomes 2752. The last angle does not fit 32 bits, so it has to be reduced
    // before it is narrowed.
    const struct {
        int64_t angle;
        int32_t stored;
    } cases[] = {
        {-10, 3590}, {3600, 0}, {3610, 10}, {0, 0}, {3599, 3599}, {-3600, 0}, {-3610, 3590}, {-7201, 3599},
        {int64_t(INT32_MIN), 2752}, {int64_t(INT32_MAX), 847}, {7'200'000'001, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        model->setAngleX10(c.angle);
        EXPECT_EQ(model->angleX10(), c.stored);
    }
    // From a bound control: numbers of any kind, NaN and huge values.
    const struct {
        Value value;
        int32_t stored;
    } bound[] = {
        {Value(-10.0), 3590},
        {Value(3610.7), 10},
        {Value(std::numeric_limits<double>::quiet_NaN()), 0},
        {Value(std::numeric_limits<double>::infinity()), 0},
        {Value(1e300), 0},
        {Value("3605"), 5},
    };
    for (const auto& c : bound) {
        SCOPED_TRACE(c.value.AsString());
        // Starting from 123 shows that an expected 0 was really stored and is not left over from
        // the case before.
        model->setAngleX10(123);
        model->SetValueForKey(c.value, "angleX10");
        EXPECT_EQ(model->ValueForKey("angleX10").AsInteger(), c.stored);
    }
}

// With changes at 0, 0.2 and 0.4 seconds the requests come due at 0.5, 0.7 and 0.9. The first
// check is at 0.85, after two of them, and the second at 0.95, after the last. The two counters
// decide which request still counts: one that finds a newer request made does nothing.
TEST_F(PictureModelTest, ThreeAngleChangesWithinHalfASecondRotateOnceForTheLast)
{
    Choose(*OpaqueFramed());
    int observed = 0;
    auto token = Foundation::Observe(model, "rotatedImage", 0, [&](const Foundation::ObservedChange&) { ++observed; });
    const int before = delegate->rotatedChanges;
    model->setAngleX10(300);
    harness.Advance(0.2);
    model->setAngleX10(600);
    harness.Advance(0.2);
    model->setAngleX10(900);
    harness.Advance(0.45); // the first two requests have come due and found themselves superseded
    EXPECT_EQ(delegate->rotatedChanges, before);
    EXPECT_EQ(observed, 0);
    harness.Advance(0.1);
    EXPECT_EQ(delegate->rotatedChanges, before + 1);
    EXPECT_EQ(observed, 1);
    EXPECT_EQ(model->RotateDoneCount(), model->RotateRequestCount());
    // 90 degrees of a square keeps its size; the frame is still blue at the corners.
    auto rotated = Pixels(model->rotatedImage());
    ASSERT_TRUE(rotated);
    EXPECT_EQ(rotated->GetSize(), (SizeI{500, 500}));
    // Waits on well past every due time, so a late second rotation would show up here.
    harness.Advance(2);
    EXPECT_EQ(delegate->rotatedChanges, before + 1);
}

TEST_F(PictureModelTest, ReadingTheRotatedPictureRotatesAtOnceAndSupersedesThePendingRequest)
{
    Choose(*OpaqueFramed());
    const int before = delegate->rotatedChanges;
    model->setAngleX10(450);
    // The read cannot return a picture for the old angle, so it rotates on the spot and brings the
    // done counter level with the requests. The timed request then has nothing left to do, which
    // the second after it confirms.
    const SizeI rotated = SizeOf(model->rotatedImage());
    EXPECT_EQ(delegate->rotatedChanges, before + 1);
    EXPECT_EQ(model->RotateDoneCount(), model->RotateRequestCount());
    EXPECT_EQ(rotated, (SizeI{707, 707})); // 500 x sqrt(2)
    harness.Advance(1);
    EXPECT_EQ(delegate->rotatedChanges, before + 1);
}

// At zero the pixels must come through unchanged, without any resampling. For a tenth of a degree
// the side becomes 500 x (cos 0.1 + sin 0.1), about 500.87, which rounds to 501.
TEST_F(PictureModelTest, AngleZeroIsNoRotationAnd3599IsATenthOfADegree)
{
    Choose(*OpaqueFramed());
    model->setAngleX10(0);
    auto same = Pixels(model->rotatedImage());
    ASSERT_TRUE(same);
    auto source = OpaqueFramed();
    EXPECT_EQ(same->GetSize(), source->GetSize());
    EXPECT_TRUE(std::equal(same->GetData(), same->GetData() + 500 * 500, source->GetData()));
    model->setAngleX10(3599);
    EXPECT_EQ(SizeOf(model->rotatedImage()), (SizeI{501, 501}));
}

TEST_F(PictureModelTest, UncoveredCornersTakeTheBackgroundColour)
{
    // Opaque background: filled opaque with it.
    Choose(*OpaqueFramed());
    model->setAngleX10(450);
    auto opaque = Pixels(model->rotatedImage());
    ASSERT_TRUE(opaque);
    EXPECT_EQ(At(*opaque, 0, 0), kBlue);
    EXPECT_EQ(CountAlpha(*opaque).transparent, 0u);
    // Transparent background: the corners stay transparent.
    Choose(*TransparentBorder());
    // After 45 degrees the picture is 707 wide, so (353, 353) is its middle and lies inside the
    // red square, while (0, 0) is a corner the turned picture does not reach.
    model->setAngleX10(450);
    auto clear = Pixels(model->rotatedImage());
    ASSERT_TRUE(clear);
    EXPECT_EQ(At(*clear, 0, 0) >> 24, 0u);
    EXPECT_EQ(At(*clear, 353, 353), kRed);
    // Forced to white: filled white.
    model->setForceBackgroundColorToWhiteIfTransparent(true);
    // The angle moves on by one step so that the next read needs a new rotation. No transparent
    // pixel may be left after it, so the picture's own border has to turn white along with the
    // corners.
    model->setAngleX10(451);
    auto white = Pixels(model->rotatedImage());
    ASSERT_TRUE(white);
    EXPECT_EQ(At(*white, 0, 0), kWhite);
    EXPECT_EQ(CountAlpha(*white).transparent, 0u);
}

TEST_F(PictureModelTest, CopyTreatedByTheTransparencyBehaviour)
{
    struct Source {
        const char* name;
        std::unique_ptr<Bitmap> (*make)();
    };
    // The cases refer to these three objects by reference, which lets the loop recognise a source
    // by its address.
    const Source opaque{"opaque", OpaqueFramed}, ramp{"alpha ramp", AlphaRamp}, border{"transparent border", TransparentBorder};
    const auto rampSource = AlphaRamp();
    size_t rampZero = 0, rampLow = 0;
    // Counted from the source instead of written down: alpha 0 covers 2 columns, 1000 pixels, and
    // alpha up to 127 covers columns 0 to 250, 125500 pixels. The border area is 250000 - 160000 =
    // 90000.
    for (size_t i = 0; i < 500 * 500; ++i) {
        rampZero += (rampSource->GetData()[i] >> 24) == 0;
        rampLow += (rampSource->GetData()[i] >> 24) <= 127;
    }
    const size_t all = 500 * 500, borderArea = all - 400 * 400;
    // Behaviour 0 makes everything opaque, 1 keeps only full transparency, 2 splits alpha into two
    // levels with 127 still on the transparent side, and 3 leaves alpha alone. Forcing white
    // overrides behaviour 2 when the background is transparent, as it is in the ramp and in the
    // border picture.
    const struct {
        const Source& source;
        uint32_t behaviour;
        bool forceWhite;
        AlphaCounts expected;
    } cases[] = {
        {opaque, 0, false, {0, 0, all}},
        {opaque, 1, false, {0, 0, all}},
        {opaque, 2, false, {0, 0, all}},
        {ramp, 0, false, {0, 0, all}},                                // all blended over white
        {ramp, 1, false, {rampZero, 0, all - rampZero}},              // fully transparent ones stay
        {ramp, 2, false, {rampLow, 0, all - rampLow}},                // two levels at 127
        {ramp, 2, true, {0, 0, all}},                                 // white background: as 0
        {ramp, 3, false, {rampZero, all - rampZero - 500, 500}},      // unchanged
        {border, 0, false, {0, 0, all}},
        {border, 1, false, {borderArea, 0, all - borderArea}},
        {border, 2, false, {borderArea, 0, all - borderArea}},        // already two-level
        {border, 2, true, {0, 0, all}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source.name) + " behaviour " + std::to_string(c.behaviour) +
                     (c.forceWhite ? " forced white" : ""));
        // Both settings are made before the picture is chosen, so the rotation that Choose waits
        // for already uses them.
        model->setTransparencyBehaviourInRotateCopy(c.behaviour);
        model->setForceBackgroundColorToWhiteIfTransparent(c.forceWhite);
        Choose(*c.source.make());
        auto copy = Pixels(model->rotatedImage());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetSize(), (SizeI{500, 500}));
        EXPECT_EQ(CountAlpha(*copy), c.expected);
        if (c.behaviour == 0 && &c.source == &border) {
            EXPECT_EQ(At(*copy, 0, 0), kWhite); // over white, the background being transparent
        }
    }
}

TEST_F(PictureModelTest, BackgroundColourIsFoundDerivedAndForcedToWhite)
{
    // Forcing white touches only backgrounds that are not fully opaque: the blue frame stays blue,
    // while half transparent green becomes white just as a fully transparent border does.
    const struct {
        const char* name;
        std::unique_ptr<Bitmap> picture;
        bool forceWhite;
        uint32_t expected;
    } cases[] = {
        {"blue frame", OpaqueFramed(), false, kBlue},
        {"blue frame forced", OpaqueFramed(), true, kBlue},
        {"transparent border", TransparentBorder(), false, 0u},
        {"transparent border forced", TransparentBorder(), true, kWhite},
        {"half transparent green forced", Solid(500, 500, 0x8000FF00u), true, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setForceBackgroundColorToWhiteIfTransparent(c.forceWhite);
        Choose(*c.picture);
        EXPECT_EQ(model->backgroundColor().abgr_u32le, c.expected);
        // The key gives the word as an unsigned number: blue, 0xFFFF0000, reads as 4294901760 and
        // not as a negative value.
        EXPECT_EQ(model->ValueForKey("backgroundColor").AsInteger(), int64_t(c.expected));
    }
    // The stored colour is never read back.
    model->setBackgroundColor(QorPictureModelABGR{kGreen});
    EXPECT_EQ(model->backgroundColor().abgr_u32le, kWhite);
}

// Angle, scale and crop rectangle describe one picture and go back to their defaults with a new
// one. The corners and the fixed proportion stay as they were, so they are checked against the
// values set before.
TEST_F(PictureModelTest, NewOriginalResetsAngleScaleAndCropButKeepsCornersAndProportion)
{
    Choose(*OpaqueFramed());
    QorRotateCropPerspectiveInformation info;
    info.pts = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
    info.imageSize = {10, 10};
    model->setPerspectiveInfo(info);
    model->setOptFixedProportion(eQorPictureModelFixedProportion_7x5);
    model->setAngleX10(100);
    model->setPerspectiveScale(150);
    model->setCropRect(Foundation::MakeRect(1, 2, 3, 4));
    int observedOriginal = 0;
    auto token = Foundation::Observe(model, "originalImage", 0, [&](const Foundation::ObservedChange&) { ++observedOriginal; });
    // Taken after all the setters, so the one expected step comes from the new original alone.
    const int before = delegate->originalChanges;
    Choose(*AlphaRamp());
    EXPECT_EQ(delegate->originalChanges, before + 1);
    EXPECT_EQ(observedOriginal, 1);
    EXPECT_EQ(model->angleX10(), 0);
    EXPECT_EQ(model->perspectiveScale(), 100);
    EXPECT_EQ(model->cropRect(), Foundation::Rect{});
    EXPECT_EQ(model->perspectiveInfo().pts[3].x, 7);
    EXPECT_EQ(model->optFixedProportion(), QorSoftware::optional<EQorPictureModelFixedProportion>(
                                               eQorPictureModelFixedProportion_7x5));
}

TEST_F(PictureModelTest, AutolevelsChooseTheOriginalAndAnnounceIt)
{
    // A dull picture that levelling stretches.
    auto dull = Make(500, 500, [](int32_t x, int32_t) {
        const uint32_t g = 100 + uint32_t(x * 50 / 499);
        return 0xFF000000u | g | g << 8 | g << 16;
    });
    Choose(*dull);
    int observed = 0;
    // With the prior option an observer is called before the change as well as after it, which
    // makes two calls for one switch.
    auto token = Foundation::Observe(model, "originalImage", Foundation::kObservePrior,
                                     [&](const Foundation::ObservedChange&) { ++observed; });
    auto plain = Pixels(model->originalImage());
    ASSERT_TRUE(plain);
    EXPECT_EQ(At(*plain, 0, 0) & 0xFF, 100u);
    model->setAutolevels(true);
    EXPECT_EQ(observed, 2); // before and after
    auto levelled = Pixels(model->originalImage());
    ASSERT_TRUE(levelled);
    EXPECT_LT(At(*levelled, 0, 0) & 0xFF, 100u);
    EXPECT_GT(At(*levelled, 499, 0) & 0xFF, 150u);
    // The rotation follows: its source is now the levelled bitmap.
    auto rotated = Pixels(model->rotatedImage());
    ASSERT_TRUE(rotated);
    EXPECT_EQ(At(*rotated, 0, 0), At(*levelled, 0, 0));
}

TEST_F(PictureModelTest, PicturesOfEverySizeAreLimitedOrRefused)
{
    // Changes only the size in points and leaves the pixels alone. Resolution is pixels over
    // points, so NaN points give NaN and zero points give infinity.
    auto bitmapPicture = [](int32_t w, int32_t h, QorPlatform::Graphics::SizeF points) {
        auto image = Picture(*Solid(w, h, kRed));
        image->Representations().front()->SetSize(points);
        image->SetSize(points);
        return image;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Small pictures are enlarged to a shorter side of 500, but the longer side may not pass 1500,
    // and that limit wins: 2 x 100 would need a factor of 250, gets 15 and ends at 30 x 1500. For
    // 1 x 3000 the factor is 0.5, which leaves half a pixel of width. Where there are pixels, they
    // count and the size in points does not.
    const struct {
        const char* name;
        std::shared_ptr<NSImage> picture;
        SizeI expected; // {0, 0}: refused
    } cases[] = {
        {"0 x 800 without pixels", std::make_shared<NSImage>(QorPlatform::Graphics::SizeF{0, 800}), {0, 0}},
        {"800 x 0 without pixels", std::make_shared<NSImage>(QorPlatform::Graphics::SizeF{800, 0}), {0, 0}},
        {"1 x 1", Picture(*Solid(1, 1, kRed)), {500, 500}},
        {"1 x 3000", Picture(*Solid(1, 3000, kRed)), {0, 0}}, // under a pixel wide once within 1500
        {"2 x 100", Picture(*Solid(2, 100, kRed)), {30, 1500}},
        {"4000 x 2000", Picture(*Solid(4000, 2000, kRed)), {1500, 750}},
        {"65535 x 65535 points, no pixels", std::make_shared<NSImage>(QorPlatform::Graphics::SizeF{65535, 65535}), {1500, 1500}},
        {"10 x 10 pixels at NaN dpi", bitmapPicture(10, 10, {nan, nan}), {500, 500}},
        {"10 x 10 pixels at infinite dpi", bitmapPicture(10, 10, {0, 0}), {500, 500}},
        {"no pixels, NaN size", std::make_shared<NSImage>(QorPlatform::Graphics::SizeF{nan, nan}), {0, 0}},
        {"no pixels, infinite size", std::make_shared<NSImage>(QorPlatform::Graphics::SizeF{inf, inf}), {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(*OpaqueFramed()); // a good picture first: a refused one must not keep its rotation
        model->setOriginalImage(c.picture);
        harness.Advance(1);
        // A refused picture can still be read back as the original while levelling is off, but
        // nothing is derived from it: the rotated picture and both kinds of cut-out are null.
        if (c.expected == SizeI{0, 0}) {
            // The levelled original is an empty picture; the plain one is the picture as chosen.
            model->setAutolevels(true);
            const auto levelled = model->originalImage();
            EXPECT_TRUE(!levelled || levelled->Representations().empty());
            model->setAutolevels(false);
            EXPECT_EQ(model->originalImage(), c.picture);
            EXPECT_EQ(model->rotatedImage(), nullptr);
            EXPECT_EQ(model->croppedOrPerspectiveImage(), nullptr);
            model->setRectangularSelection(false);
            EXPECT_EQ(model->croppedOrPerspectiveImage(), nullptr);
            // Back to the rectangle, because the model is shared by all cases and the next one
            // expects that kind of cut-out.
            model->setRectangularSelection(true);
        } else {
            EXPECT_EQ(SizeOf(model->rotatedImage()), c.expected);
            EXPECT_EQ(SizeOf(model->croppedOrPerspectiveImage()), c.expected);
        }
    }
    // A file whose header claims 65535 x 65535 pixels is refused by the reader: no picture.
    const uint8_t header[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                              0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(NSImage::WithData(header, sizeof header), nullptr);
}

TEST_F(PictureModelTest, RectangularCutOutOfTheCropRectangleFromTheLowerLeft)
{
    // Quadrants: red top left, green top right, blue bottom left, white bottom right.
    Choose(*Make(600, 600, [](int32_t x, int32_t y) {
        return y < 300 ? (x < 300 ? kRed : kGreen) : (x < 300 ? kBlue : kWhite);
    }));
    // The rectangle's y counts upwards while rows count down: y 300 to 400 in a picture 600 high
    // is rows 200 to 299, which are still red. A rectangle that leaves nothing after clamping
    // gives the whole picture, not an empty one.
    const struct {
        Foundation::Rect crop;
        SizeI size;
        uint32_t colour; // at the middle
    } cases[] = {
        {Foundation::Rect{}, {600, 600}, kWhite},                       // zero rectangle: all of it
        {Foundation::MakeRect(0, 0, 300, 300), {300, 300}, kBlue},      // origin at the lower left
        {Foundation::MakeRect(300, 300, 300, 300), {300, 300}, kGreen},
        {Foundation::MakeRect(0, 300, 200, 100), {200, 100}, kRed},
        {Foundation::MakeRect(-100, -100, 400, 400), {300, 300}, kBlue}, // clamped into the picture
        {Foundation::MakeRect(700, 700, 50, 50), {600, 600}, kWhite},    // outside: nothing, so all
        {Foundation::MakeRect(300, 300, -100, -100), {600, 600}, kWhite}, // inverted: all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crop.origin.x << "," << c.crop.origin.y << " " << c.crop.size.width
                                        << " x " << c.crop.size.height);
        model->setCropRect(c.crop);
        auto cut = Pixels(model->croppedOrPerspectiveImage());
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->GetSize(), c.size);
        const SizeI s = cut->GetSize();
        // The white cases all return the whole picture, whose middle is the point where the four
        // quadrants meet. One pixel further right and down is clearly inside the white one.
        EXPECT_EQ(At(*cut, s.width / 2 + (c.colour == kWhite ? 1 : 0), s.height / 2 + (c.colour == kWhite ? 1 : 0)),
                  c.colour);
    }
}

// A positive scale widens by 1 + s and a negative one lengthens by 1 + |s|: 0.25 makes 600 into
// 750, and -0.5 makes 500 into 750. Past 1 in either direction the rectangle is stretched by the
// limit of 2, but the perspective cut-out is not stretched at all. NaN stretches neither.
TEST_F(PictureModelTest, WidthHeightScaleStretchesClampedInTheRectangleIgnoredBeyondInThePerspective)
{
    Choose(*Solid(600, 500, kRed));
    QorRotateCropPerspectiveInformation info;
    // The corners enclose the whole picture in a frame of its own size, so both kinds of cut-out
    // start from 600 x 500 and differ only in how they treat the scale.
    info.pts = {{{0, 0}, {600, 0}, {600, 500}, {0, 500}}};
    info.imageSize = {600, 500};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float scale;
        SizeI rectangular, perspective;
    } cases[] = {
        {0, {600, 500}, {600, 500}},
        {-0.5f, {600, 750}, {600, 750}},
        {1, {1200, 500}, {1200, 500}},
        {0.25f, {750, 500}, {750, 500}},
        {3, {1200, 500}, {600, 500}},
        {-3, {600, 1000}, {600, 500}},
        {nan, {600, 500}, {600, 500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        info.widthHeightScale = c.scale;
        model->setPerspectiveInfo(info);
        model->setRectangularSelection(true);
        EXPECT_EQ(SizeOf(model->croppedOrPerspectiveImage()), c.rectangular);
        model->setRectangularSelection(false);
        EXPECT_EQ(SizeOf(model->croppedOrPerspectiveImage()), c.perspective);
    }
}

TEST_F(PictureModelTest, FixedProportionCutsTheLargestCentredRectangle)
{
    Choose(*Solid(1000, 1000, kRed));
    QorRotateCropPerspectiveInformation info;
    info.pts = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    info.imageSize = {10, 10};
    model->setPerspectiveInfo(info);
    using P = QorSoftware::optional<EQorPictureModelFixedProportion>;
    // 7 to 5 in a square of 1000 keeps the full width and cuts the height to 1000 x 5 / 7 = 714; 5
    // to 7 does the same to the width. No proportion and an unknown one both cut nothing.
    const struct {
        P proportion;
        SizeI size;
    } cases[] = {
        {P(), {1000, 1000}},
        {P(eQorPictureModelFixedProportion_1x1), {1000, 1000}},
        {P(eQorPictureModelFixedProportion_7x5), {1000, 714}},
        {P(eQorPictureModelFixedProportion_5x7), {714, 1000}},
        {P(EQorPictureModelFixedProportion(7)), {1000, 1000}}, // unknown: all of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proportion ? int(*c.proportion) : -1);
        model->setOptFixedProportion(c.proportion);
        // The proportion is passed directly to the rectangular cut-out, while the perspective one
        // takes it from the model, so both ways are checked for the same size.
        EXPECT_EQ(SizeOf(model->makeCroppedImageWithWidthHeightScale(QorSoftware::nullopt, c.proportion)), c.size);
        EXPECT_EQ(SizeOf(model->_perspectiveImage()), c.size);
    }
}

TEST_F(PictureModelTest, PerspectiveCutOutStraightensTheCorners)
{
    // A red quadrilateral on white; the corners mark it, so the result is red throughout.
    auto picture = Make(800, 600, [](int32_t x, int32_t y) {
        // The shape widens downwards: its left edge goes from 200 at row 100 to 101 at row 499,
        // and its right edge from 600 to 699.
        const bool inside = y >= 100 && y < 500 && x >= 200 - (y - 100) / 4 && x < 600 + (y - 100) / 4;
        return inside ? kRed : kWhite;
    });
    Choose(*picture);
    QorRotateCropPerspectiveInformation info;
    // Given in a quarter-size frame: scaled to the picture.
    info.pts = {{{52, 27}, {148, 27}, {171, 123}, {29, 123}}};
    info.imageSize = {200, 150};
    model->setPerspectiveInfo(info);
    model->setRectangularSelection(false);
    auto cut = Pixels(model->croppedOrPerspectiveImage());
    ASSERT_TRUE(cut);
    const SizeI s = cut->GetSize();
    EXPECT_GT(s.width, 300);
    EXPECT_GT(s.height, 300);
    EXPECT_EQ(At(*cut, s.width / 2, s.height / 2), kRed);
    EXPECT_EQ(At(*cut, 2, 2), kRed);
    EXPECT_EQ(At(*cut, s.width - 3, s.height - 3), kRed);
}

// The cut-out straightened by the vector kernels against one made entirely by the plain
// forms, from a turned picture with see-through pixels (where the premultiplied copy
// and the blend matter), for corners inside, on the border and stretched sideways.
TEST_F(PictureModelTest, PerspectiveCutOutOfTheVectorKernelsEqualsThePlainOne)
{
    auto picture = Make(640, 520, [](int32_t x, int32_t y) {
        // About one pixel in seven gets an alpha that varies with its place; the others are
        // opaque. The colour channels change from pixel to pixel, so a sample taken from the wrong
        // neighbour shows as a difference.
        const uint32_t alpha = (x + 2 * y) % 7 == 0 ? uint32_t(x * 3 + y) % 256 : 255u;
        return alpha << 24 | uint32_t((x * 7) & 0xFF) | uint32_t((y * 5) & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF) << 16;
    });
    using P = Foundation::Point;
    const struct {
        const char* name;
        std::array<P, 4> pts;
        float widthHeightScale;
    } cases[] = {
        {"tilted inside", {P{60, 70}, P{590, 40}, P{610, 480}, P{30, 500}}, 0},
        {"the whole picture", {P{0, 0}, P{640, 0}, P{640, 520}, P{0, 520}}, 0},
        {"narrow and stretched", {P{200, 10}, P{330, 60}, P{300, 510}, P{180, 470}}, 0.6f},
        {"wide and lengthened", {P{10, 200}, P{630, 180}, P{600, 330}, P{40, 300}}, -0.4f},
    };
    // Relies on rectangular selection being off already in the model it is given, otherwise the
    // corners would not be used.
    auto cutOut = [&](QorPictureModel& m, const std::array<P, 4>& pts, float scale) {
        QorRotateCropPerspectiveInformation info;
        info.pts = pts;
        info.imageSize = {640, 520};
        info.widthHeightScale = scale;
        m.setPerspectiveInfo(info);
        return Pixels(m.croppedOrPerspectiveImage());
    };
    // Unturned, the see-through pixels are kept; turned, the picture is flattened and
    // only the corners' blend remains to compare.
    for (const int64_t angle : {0, 125}) {
        auto plainModel = Foundation::Make<QorPictureModel>();
        {
            // The plain kernels are in force as long as this object lives, so the braces mark
            // exactly the work that is done with them.
            QorSoftware::Simd::PlainKernels scalar;
            plainModel->setAutolevels(false);
            plainModel->setTransparencyBehaviourInRotateCopy(3); // the alpha kept
            plainModel->setOriginalImage(Picture(*picture));
            plainModel->setAngleX10(angle);
            plainModel->setRectangularSelection(false);
            // The rotation must happen inside the braces. Left to its timer, it would run during
            // the second that Choose waits below, with the vector kernels, and the comparison
            // would mean nothing.
            plainModel->rotatedImage();
        }
        model->setTransparencyBehaviourInRotateCopy(3);
        Choose(*picture);
        model->setAngleX10(angle);
        model->setRectangularSelection(false);
        // The pixels are only worth comparing if both models start from rotated pictures of the
        // same size.
        ASSERT_EQ(SizeOf(model->rotatedImage()), SizeOf(plainModel->rotatedImage()));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << angle);
            const auto quick = cutOut(*model, c.pts, c.widthHeightScale);
            std::unique_ptr<Bitmap> plain;
            {
                // Needed again here, because only the cut-out of the plain model may use the plain
                // kernels; the quick one above has to run without them.
                QorSoftware::Simd::PlainKernels scalar;
                plain = cutOut(*plainModel, c.pts, c.widthHeightScale);
            }
            ASSERT_TRUE(quick && plain);
            if (angle == 0) {
                // Makes sure that the unturned comparison really includes see-through pixels.
                EXPECT_GT(CountAlpha(*quick).partial, 1000u);
            }
            ASSERT_EQ(quick->GetSize(), plain->GetSize());
            const size_t n = size_t(plain->GetSize().width) * size_t(plain->GetSize().height);
            EXPECT_EQ(std::vector<uint32_t>(quick->GetData(), quick->GetData() + n),
                      std::vector<uint32_t>(plain->GetData(), plain->GetData() + n));
        }
    }
}

TEST_F(PictureModelTest, DegenerateCutOutsFallBackToTheRotatedPicture)
{
    // 700 x 500 is within the size limits, so the picture is not scaled and the fallback can be
    // told by its size.
    Choose(*Solid(700, 500, kRed));
    using Corners = std::array<Foundation::Point, 4>;
    // None of these corners span a convex area that could be straightened. The crossing case lists
    // the corners of a proper rectangle in the wrong order, so two of its sides intersect. The one
    // outside the picture collapses when clamped, as all four y values become 0. In the last two
    // the corners are good, but the frame gives no factor to scale them by.
    const struct {
        const char* name;
        Corners corners;
        Foundation::Size frame;
    } cases[] = {
        {"collinear", Corners{{{0, 0}, {100, 100}, {200, 200}, {300, 300}}}, {700, 500}},
        {"three on a line", Corners{{{0, 0}, {350, 0}, {700, 0}, {0, 500}}}, {700, 500}},
        {"crossing", Corners{{{0, 0}, {700, 0}, {0, 500}, {700, 500}}}, {700, 500}},
        {"concave", Corners{{{0, 0}, {700, 0}, {100, 100}, {0, 500}}}, {700, 500}},
        {"all at one point", Corners{{{50, 50}, {50, 50}, {50, 50}, {50, 50}}}, {700, 500}},
        {"outside, clamped onto one edge", Corners{{{-10, -10}, {900, -20}, {900, -5}, {-10, -1}}}, {700, 500}},
        {"zero frame", Corners{{{0, 0}, {700, 0}, {700, 500}, {0, 500}}}, {0, 0}},
        {"NaN frame", Corners{{{0, 0}, {700, 0}, {700, 500}, {0, 500}}},
         {std::numeric_limits<double>::quiet_NaN(), 500}},
    };
    model->setRectangularSelection(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QorRotateCropPerspectiveInformation info;
        info.pts = c.corners;
        info.imageSize = c.frame;
        model->setPerspectiveInfo(info);
        EXPECT_EQ(SizeOf(model->croppedOrPerspectiveImage()), (SizeI{700, 500}));
    }
}

TEST_F(PictureModelTest, CutOutsFollowEveryNewRotation)
{
    Choose(*OpaqueFramed());
    QorRotateCropPerspectiveInformation info;
    // A frame of 1 x 1 makes the corners fractions of the picture, so they enclose all of it at
    // any size and need not be set again after a turn.
    info.pts = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    info.imageSize = {1, 1};
    model->setPerspectiveInfo(info);
    // At 30 degrees a side is 500 x (0.866 + 0.5) = 683. Each step asks for both kinds of cut-out,
    // so one kept from the previous angle would show by its size.
    const struct {
        int64_t angle;
        SizeI size;
    } steps[] = {{0, {500, 500}}, {450, {707, 707}}, {900, {500, 500}}, {300, {683, 683}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.angle);
        model->setAngleX10(step.angle);
        model->setRectangularSelection(true);
        EXPECT_EQ(SizeOf(model->croppedOrPerspectiveImage()), step.size);
        model->setRectangularSelection(false);
        EXPECT_EQ(SizeOf(model->croppedOrPerspectiveImage()), step.size);
    }
}

TEST_F(PictureModelTest, NilFromABoundControlResetsTheAngleOnTheMainQueue)
{
    model->setAngleX10(450);
    // Nil has no number to store. The reset to 0 is put off to the main queue, so the old angle is
    // still there straight after the call and goes once the queue has run.
    model->SetValueForKey(Value(), "angleX10");
    EXPECT_EQ(model->angleX10(), 450);
    harness.RunUntilIdle();
    EXPECT_EQ(model->angleX10(), 0);
    // Other number keys ignore nil.
    EXPECT_NO_THROW(model->SetValueForKey(Value(), "perspectiveScale"));
    EXPECT_NO_THROW(model->SetValueForKey(Value(), "transparencyBehaviourInRotateCopy"));
    harness.RunUntilIdle();
    EXPECT_EQ(model->perspectiveScale(), 100);
}

TEST_F(PictureModelTest, CropAndCornersTellTheDelegateWithoutRotating)
{
    Choose(*OpaqueFramed());
    const uint32_t requests = model->RotateRequestCount();
    const int before = delegate->rotatedChanges;
    model->setCropRect(Foundation::MakeRect(0, 0, 10, 10));
    model->setPerspectiveInfo({});
    // One notice for each setter: the delegate's rotated-image notice also reports that the
    // cut-out has changed. The request counter stays put, because neither setting affects the
    // rotation itself.
    EXPECT_EQ(delegate->rotatedChanges, before + 2);
    EXPECT_EQ(model->RotateRequestCount(), requests);
}

TEST_F(PictureModelTest, PendingRotationKeepsTheModelAliveUntilItRuns)
{
    std::weak_ptr<QorPictureModel> weak = model;
    // Set directly and not through Choose, which would wait until the request had run.
    model->setOriginalImage(Picture(*OpaqueFramed()));
    // This was the last reference outside the pending request, which holds the model until it has
    // run. The weak pointer shows both that it survives till then and that it is released
    // afterwards.
    model.reset();
    EXPECT_FALSE(weak.expired());
    harness.Advance(1);
    EXPECT_TRUE(weak.expired());
}

} // namespace
