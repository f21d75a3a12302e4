/*
 * Checks how objects are fitted into a 40 by 40 picture and painted there by FitForFilmstrip and
 * DrawToFilmstrip. Drawing takes no context argument, so a test makes a platform context current,
 * draws, and then inspects what that context received. Most of the tests read recorded operations
 * and pick them out by kind and colour; the last one compares real pixels from two ways of
 * stroking the same lines. Fitting can be tested without a context, since it just returns a scale
 * and an empty flag.
 */
#include "VodApp/Drawing/Filmstrip.h"

#include "RecordingContext.h"
#include "VodTestObjects.h"

#include "CanFileManager/DesignObjects1.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware::VodApp;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;
using Kind = QorPlatform::Graphics::DrawOperation::Kind;

namespace {

bool FilmstripColourIs(const QorPlatform::Graphics::Color& c, int r, int g, int b)
{
    // A channel may be off by 0.6 of a step so that halves pass: 70 percent of 255 is 178.5, which
    // still matches 179.
    return std::fabs(c.red * 255 - r) < 0.6 && std::fabs(c.green * 255 - g) < 0.6 && std::fabs(c.blue * 255 - b) < 0.6;
}

size_t FilmstripOps(const std::vector<QorPlatform::Graphics::DrawOperation>& ops, Kind kind, int r, int g, int b)
{
    size_t n = 0;
    for (const auto& op : ops)
        n += op.kind == kind && FilmstripColourIs(op.colour, r, g, b);
    return n;
}

// Puts five stitches at the quarter points from a to b and adds 10 to y for the odd ones. From (0,
// 0) to (100, 0) they are (0, 0), (25, 10), (50, 0), (75, 10) and (100, 0), so a run whose ends
// coincide still has lines to draw.
VodListObj FilmstripRun(PointI a, PointI b)
{
    auto run = std::make_shared<ShapeListObjects::SNormalStitch>(a, b, 60);
    for (int i = 0; i <= 4; ++i)
        run->GetStitchBuffer()->Add(CEmbStitch(PointI{a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4 + i % 2 * 10},
                                               EmbStitchType::Stitch, false, true));
    return VodListObj{0, run, {}};
}

// Operations pile up in rec over repeated Draw calls, so a test that counts exactly needs a new
// picture or an earlier count to compare with.
struct FilmstripPicture {
    QorSoftware::VodApp::Drawing::Testing::RecordingContext rec{40, 40};
    void Draw(const std::vector<const VodListObj*>& entries, bool withEnds)
    {
        // The scope ends with Draw, so a test that calls DrawToFilmstrip directly has to make the
        // context current itself.
        const QorPlatform::Graphics::CurrentContextScope current(rec.platform);
        DrawToFilmstrip(entries, QorPlatform::Graphics::RectF{0, 0, 40, 40}, std::nullopt, 0.25f, withEnds);
    }
};

} // namespace

TEST(Filmstrip, EntriesWithoutObjectsPointsOrStitchesDrawNothing)
{
    const VodListObj none;
    VodListObj bare{0, std::make_shared<VodTest::GroupsObject>(), {}};
    FilmstripPicture picture;
    {
        const QorPlatform::Graphics::CurrentContextScope current(picture.rec.platform);
        DrawToFilmstrip(none, QorPlatform::Graphics::RectF{0, 0, 40, 40}, std::nullopt, 0.25f, true);
    }
    picture.Draw({}, true);
    picture.Draw({&none, &bare}, true);
    const VodListObj run = FilmstripRun({0, 0}, {100, 0});
    picture.Draw({&run}, true); // a 3 x 3 or 0 x 0 rectangle still draws without dividing by zero
    {
        const QorPlatform::Graphics::CurrentContextScope current(picture.rec.platform);
        for (float side : {0.0f, 3.0f})
            DrawToFilmstrip(run, QorPlatform::Graphics::RectF{0, 0, side, side}, std::nullopt, 0.25f, true);
    }
    EXPECT_TRUE(FitForFilmstrip({&none, &bare}, {0, 0, 40, 40}, true).empty);
    // The draws above may have recorded operations already, so the last draw is measured against
    // this count and not against zero.
    size_t before = picture.rec.Ops().size();
    picture.Draw({&none}, false);
    EXPECT_EQ(picture.rec.Ops().size(), before);
}

// At 0.1 the 370 units take 37 of the 40 pixels and the 30 units of margin take the other 3. The
// height needs just 10 pixels, so the width decides the scale.
TEST(Filmstrip, AWideObjectIsFittedAtATenthWithAThirtyUnitDotMarginAndCentred)
{
    VodTest::GroupSpec outline;
    outline.name = "outline";
    outline.points = {{0, 0}, {370, 100}};
    VodListObj entry{0, std::make_shared<VodTest::GroupsObject>(std::vector<VodTest::GroupSpec>{outline}), {}};
    const FilmstripFit fit = FitForFilmstrip({&entry}, {0, 0, 40, 40}, false);
    ASSERT_FALSE(fit.empty);
    EXPECT_FLOAT_EQ(fit.u, 0.1f);
    EXPECT_EQ(FilmstripDotMargin(fit.u), 30);
    // A 1 x 1 object counts as 2 x 2.
    VodTest::GroupSpec dot = outline;
    dot.points = {{5, 5}, {6, 6}};
    VodListObj small{0, std::make_shared<VodTest::GroupsObject>(std::vector<VodTest::GroupSpec>{dot}), {}};
    // Two units at 18.5 are again 37 pixels, so the same 3 pixels stay free at a very different
    // scale.
    EXPECT_FLOAT_EQ(FitForFilmstrip({&small}, {0, 0, 40, 40}, false).u, 18.5f);

    const VodListObj run = FilmstripRun({0, 0}, {370, 100});
    // The run has the outline's extent: its shifted stitches lie at y 35 and 85, inside 0 to 100.
    EXPECT_FLOAT_EQ(FitForFilmstrip({&run}, {0, 0, 40, 40}, false).u, 0.1f);
    FilmstripPicture picture;
    picture.Draw({&run}, false);
    // With an empty recording the loop below would pass without checking anything.
    ASSERT_FALSE(picture.rec.Ops().empty());
    for (const auto& op : picture.rec.Ops())
        if (op.kind == Kind::StrokePath && op.colour.alpha == 1) { // the stitch lines, not the half-transparent dots
            EXPECT_NEAR(op.deviceBounds.x + op.deviceBounds.width / 2, 20, 1);
            EXPECT_NEAR(op.deviceBounds.y + op.deviceBounds.height / 2, 20, 1);
            EXPECT_LE(op.deviceBounds.width, 40);
        }
}

TEST(Filmstrip, AGroupAfterAColourChangeIsStitchedInSeventyPercentOfItsThread)
{
    VodListObj change{0, std::make_shared<ShapeListObjects::SColourStitch>(PointI{0, 0}, VodTest::Thread(255)), {}};
    const VodListObj run = FilmstripRun({0, 0}, {100, 50});
    FilmstripPicture picture;
    // The order of entries matters: the change has to come before the run whose stitches it
    // colours.
    picture.Draw({&change, &run}, false);
    EXPECT_GE(FilmstripOps(picture.rec.Ops(), Kind::StrokePath, 179, 0, 0), 1u);
    // Without a colour change the stitches are grey.
    FilmstripPicture grey;
    grey.Draw({&run}, false);
    EXPECT_EQ(FilmstripOps(grey.rec.Ops(), Kind::StrokePath, 179, 0, 0), 0u);
    EXPECT_GE(FilmstripOps(grey.rec.Ops(), Kind::StrokePath, 76, 76, 76), 1u);
}

TEST(Filmstrip, StartAndEndDotsAndTheHalfDiscOfAnObjectEndingWhereItStarts)
{
    // Ends that lie apart give a green and a red dot with a ring each. Ends that coincide still
    // give one fill of each colour, but they share a single ring.
    const struct {
        PointI a, b;
        size_t greenFills, redFills, rings;
    } cases[] = {{{0, 0}, {100, 40}, 1, 1, 2}, {{30, 30}, {30, 30}, 1, 1, 1}};
    for (const auto& c : cases) {
        const VodListObj run = FilmstripRun(c.a, c.b);
        FilmstripPicture picture;
        picture.Draw({&run}, true);
        const auto& ops = picture.rec.Ops();
        EXPECT_EQ(FilmstripOps(ops, Kind::FillPath, 80, 205, 70), c.greenFills);
        EXPECT_EQ(FilmstripOps(ops, Kind::FillPath, 245, 100, 100), c.redFills);
        EXPECT_EQ(FilmstripOps(ops, Kind::StrokePath, 128, 128, 128), c.rings);
    }
    EXPECT_TRUE(FilmstripColourIs(DrawColours::StartGreen(), 80, 205, 70));
    EXPECT_TRUE(FilmstripColourIs(DrawColours::StartRed(), 245, 100, 100));
    EXPECT_TRUE(FilmstripColourIs(DrawColours::LastHandleInCurveFill(), 255, 255, 0));
    EXPECT_TRUE(FilmstripColourIs(DrawColours::ResizeBlue(), 107, 143, 237));
    // Equal addresses show that the call returns one lasting object and not a new colour each
    // time.
    EXPECT_EQ(&DrawColours::StartGreen(), &DrawColours::StartGreen());
}

// The strip's stitches go through the platform's thin-line raster, also under the
// strip's white halo; the general stroke (forced by a clip off the pixel grid) is the
// oracle: the same pixels within the raster's stated tolerance (a fifth of the ink).
TEST(Filmstrip, StitchLinesUnderTheStripsHaloMatchTheGeneralStroke)
{
    auto run = std::make_shared<ShapeListObjects::SNormalStitch>(PointI{0, 0}, PointI{300, 200}, 60);
    // Neither 31 and 300 nor 17 and 200 share a factor, so no x repeats within the 200 stitches
    // and each y from 0 to 199 comes once. The lines therefore cross the picture in many
    // directions.
    for (int i = 0; i < 200; ++i)
        run->GetStitchBuffer()->Add(CEmbStitch(PointI{(i * 31) % 300, (i * 17) % 200}, EmbStitchType::Stitch, false, true));
    const VodListObj entry{0, run, {}};
    std::vector<uint32_t> pixels[2];
    // The flag doubles as the index: pixels[0] holds the thin-line raster, pixels[1] the general
    // stroke.
    for (const bool general : {false, true}) {
        auto& px = pixels[general];
        // The ground is 0x60 in each colour channel, so darker lines and the white halo both show
        // up as a distance from it.
        px.assign(40 * 40, 0xFF606060u);
        auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(px.data(), 40, 40, 1.0);
        ASSERT_TRUE(context);
        if (general)
            context->ClipToRect(QorPlatform::Graphics::RectF{0.5, 0.5, 39, 39});
        context->SetShadow(0, 0, 1.5, QorPlatform::Graphics::Color{1, 1, 1, 1});
        const QorPlatform::Graphics::CurrentContextScope current(context);
        DrawToFilmstrip(entry, QorPlatform::Graphics::RectF{0, 0, 40, 40}, std::nullopt, 0.25f, true);
        context->Flush();
    }
    double ink = 0, difference = 0;
    // The outermost pixels are left out because the clip from 0.5 to 39.5 covers them just by
    // half. The shifts 0, 8 and 16 leave out the top byte.
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 39; ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = int((pixels[1][size_t(y * 40 + x)] >> shift) & 0xFF);
                const int b = int((pixels[0][size_t(y * 40 + x)] >> shift) & 0xFF);
                ink += std::abs(a - 0x60);
                difference += std::abs(a - b);
            }
    EXPECT_GT(ink, 0);
    EXPECT_LT(difference, 0.2 * ink);
}
