#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Stamps.h"
#include "PixelCompare.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include <gtest/gtest.h>

using namespace QorPlatform::Graphics;
using namespace QorPlatform::Graphics::Testing;

namespace {

constexpr int32_t kStampSide = 96;

// Handles as the editors draw them: a rim stroked wide, filled, stroked thin again.
Stamp HandleStamp(BezierPath shape, Color rim, Color fill, Color inner, double size)
{
    Stamp s;
    s.shape = std::move(shape);
    s.steps = {{StampStep::Kind::Stroke, rim, 0.26 * size}, {StampStep::Kind::Fill, fill, 0}, {StampStep::Kind::Stroke, inner, 0.14 * size}};
    return s;
}

std::vector<Stamp> StampLooks(double size)
{
    const double h = size / 2;
    BezierPath hexagon;
    hexagon.MoveToPoint(PointD{0, -h});
    for (PointD v : {PointD{0.87 * h, -0.5 * h}, PointD{0.87 * h, 0.5 * h}, PointD{0, h}, PointD{-0.87 * h, 0.5 * h},
                     PointD{-0.87 * h, -0.5 * h}})
        hexagon.LineToPoint(v);
    hexagon.ClosePath();
    std::vector<Stamp> looks = {
        HandleStamp(BezierPath::WithRect(-h, -h, size, size), Color{1, 1, 1, 1}, Color{0, 0, 0, 1}, Color{0, 0, 0, 1}, size),
        HandleStamp(BezierPath::WithOval(-h, -h, size, size), Color{0, 0, 0, 0.6}, Color{1, 1, 1, 0.6}, Color{1, 1, 1, 0.6},
                    size),
        HandleStamp(hexagon, Color{1, 1, 1, 0.4}, Color{0.83, 0.63, 0.87, 0.4}, Color{0, 0, 0, 0.4}, size),
    };
    Stamp picture;
    picture.picture = NoisePicture(9, 7, 21);
    picture.pictureRect = RectF{-0.6 * size, -0.4 * size, 1.2 * size, 0.8 * size};
    looks.push_back(picture);
    picture.fraction = 0.5;
    looks.push_back(picture);
    return looks;
}

// Places over the surface and past its edges (or `inset` pixels inside them), many
// overlapping, one not a number, one far off and one naming no stamp.
std::vector<StampPlace> StampPlaces(const AffineMatrix& toDevice, size_t stamps, uint32_t seed, double inset = -8)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> across(inset, kStampSide - inset);
    const AffineMatrix toUser = toDevice.Inverted();
    std::vector<StampPlace> places;
    for (int i = 0; i < 400; ++i)
        places.push_back(StampPlace{toUser.Apply(PointD{across(random), across(random)}), uint32_t(random() % stamps)});
    places.push_back(StampPlace{PointD{std::numeric_limits<double>::quiet_NaN(), 3}, 0});
    places.push_back(StampPlace{PointD{1e300, 3}, 1});
    places.push_back(StampPlace{PointD{3, 3}, uint32_t(stamps)});
    return places;
}

struct StampCase {
    const char* name;
    AffineMatrix transform;
    double size;                                     // the stamps' side in user units
    std::function<void(GraphicsContext&)> state; // clip, shadow
    bool composited;                             // drawn by the sprites, else by the plain form
    bool layer = false;                          // inside a transparency layer
    double inset = -8;                           // how far inside the surface places lie
};

const StampCase kStampCases[] = {
    {"zoom 1", AffineMatrix{}, 7, nullptr, true},
    {"zoomed out, moved by part of a pixel", AffineMatrix{0.45, 0, 0, 0.45, 0.3, 0.7}, 15.6, nullptr, true},
    {"zoomed in", AffineMatrix{2.2, 0, 0, 2.2, -3.1, 1.25}, 3.2, nullptr, true},
    {"flipped", AffineMatrix{1.5, 0, 0, -1.5, 0.4, 90.2}, 5, nullptr, true},
    // Turned strokes that reach past the surface lose the joins cairo leaves out there.
    {"turned", AffineMatrix::Rotation(0.5).Then(AffineMatrix::Translation(40.5, 10.25)), 8, nullptr, true, false, 10},
    {"inside a whole-pixel clip", AffineMatrix{}, 7, [](GraphicsContext& c) { c.ClipToRect(RectF{10, 20, 50, 40}); }, true},
    {"inside a clip through pixels", AffineMatrix{}, 7, [](GraphicsContext& c) { c.ClipToRect(RectF{10.5, 20, 50, 40}); },
     false},
    {"with a shadow", AffineMatrix{}, 7, [](GraphicsContext& c) { c.SetShadow(1, -1, 1, Color{0, 0, 0, 0.5}); }, false},
    {"inside a transparency layer", AffineMatrix{}, 7, nullptr, false, true},
    {"larger than a stamp may be", AffineMatrix{}, 300, nullptr, false},
};

// A combined look composited once rounds each channel once where the plain form rounds
// after every step, and overlapping places carry that on: a level or two.
constexpr int kLevelsOffFromStepRounding = 2;

} // namespace

// The oracle is the plain form, a fill, stroke or picture for every step at every place.
TEST(DrawStamps, DrawsThePixelsOfDrawingEachPlaceOnItsOwn)
{
    for (const StampCase& c : kStampCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> below = PremultipliedNoise(size_t(kStampSide) * kStampSide, 5);
        const std::vector<Stamp> looks = StampLooks(c.size);
        std::vector<uint32_t> expected = below, pixels = below;
        std::vector<StampPlace> places;
        for (bool plain : {true, false}) {
            auto ctx = GraphicsContext::WithPixels(plain ? expected.data() : pixels.data(), kStampSide, kStampSide, 1.0);
            if (c.state)
                c.state(*ctx);
            if (c.layer)
                ctx->BeginTransparencyLayer(0.5);
            ctx->ConcatTransform(c.transform);
            if (places.empty())
                places = StampPlaces(ctx->CurrentTransform(), looks.size(), 9, c.inset);
            if (plain)
                ctx->DrawStampsPlain(looks, places);
            else
                ctx->DrawStamps(looks, places);
            if (c.layer)
                ctx->EndTransparencyLayer();
        }
        const PictureDifference d = Compare(pixels, expected);
        if (c.composited) {
            EXPECT_LE(d.largest, kLevelsOffFromStepRounding);
            EXPECT_LT(d.pixels, pixels.size() / 4);
            EXPECT_GT(Compare(pixels, below).pixels, pixels.size() / 8); // the places were drawn
        } else {
            EXPECT_EQ(d.pixels, 0u) << d.largest;
        }
    }
}

// Opaque looks that never overlap leave no rounding to differ: every pixel is the plain
// form's, and each place's anchor is the device pixel corner nearest to it.
TEST(DrawStamps, PlacesLandOnTheNearestWholeDevicePixel)
{
    Stamp dot;
    dot.shape = BezierPath::WithRect(0, 0, 1, 1);
    dot.steps = {{StampStep::Kind::Fill, Color{1, 0, 0, 1}, 0}};
    const struct {
        PointD at;
        int32_t x, y; // the device pixel filled (y down)
    } cases[] = {{{10.4, 5.2}, 10, 58}, {{10.5, 5.5}, 11, 58}, {{10.6, 5.49}, 11, 58}, {{-0.4, 63.6}, 0, -1}, {{30, 30}, 30, 33}};
    for (const auto& c : cases) {
        std::vector<uint32_t> pixels(64 * 64, 0u), plain = pixels;
        auto ctx = GraphicsContext::WithPixels(pixels.data(), 64, 64, 1.0);
        ctx->DrawStamps({dot}, {StampPlace{c.at, 0}});
        GraphicsContext::WithPixels(plain.data(), 64, 64, 1.0)->DrawStampsPlain({dot}, {StampPlace{c.at, 0}});
        EXPECT_EQ(Compare(pixels, plain).pixels, 0u) << c.at.x << "," << c.at.y;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x)
                ASSERT_EQ(pixels[size_t(y) * 64 + size_t(x)], x == c.x && y == c.y ? 0xFFFF0000u : 0u)
                    << c.at.x << "," << c.at.y << " at " << x << "," << y;
    }
}

// One entry while drawing; read, it is what the plain form records, in its place among
// the other operations. Record-only touches no pixel.
TEST(DrawStamps, RecordingReadsAsThePlainFormsOperations)
{
    const std::vector<Stamp> looks = StampLooks(7);
    const AffineMatrix zoom{0.8, 0, 0, 0.8, 0.3, 0};
    auto record = [&](GraphicsContext& ctx, bool plain, std::vector<StampPlace> places) {
        ctx.FillRect(RectF{1, 1, 5, 5}, Color{0, 0, 1, 1}, CompositingOperation::SourceOver);
        ctx.SaveState();
        ctx.ConcatTransform(zoom);
        plain ? ctx.DrawStampsPlain(looks, places) : ctx.DrawStamps(looks, places);
        ctx.RestoreState();
        BezierPath line;
        line.MoveToPoint(PointD{0, 0});
        line.LineToPoint(PointD{20, 20});
        line.SetLineWidth(2);
        ctx.Stroke(line, Color{1, 0, 0, 1});
        places.resize(7);
        plain ? ctx.DrawStampsPlain(looks, places) : ctx.DrawStamps(looks, places);
    };
    std::vector<uint32_t> a(size_t(kStampSide) * kStampSide, 0u), b = a;
    auto plain = GraphicsContext::WithPixels(a.data(), kStampSide, kStampSide, 1.0);
    auto stamped = GraphicsContext::WithPixels(b.data(), kStampSide, kStampSide, 1.0);
    const std::vector<StampPlace> places = StampPlaces(zoom.Then(plain->CurrentTransform()), looks.size(), 3);
    for (auto& [ctx, onlyRecord] : {std::pair{plain, false}, std::pair{stamped, true}}) {
        onlyRecord ? ctx->SetRecordOnly(true) : ctx->SetRecording(true);
        record(*ctx, ctx == plain, places);
    }
    EXPECT_TRUE(std::all_of(b.begin(), b.end(), [](uint32_t p) { return p == 0; }));
    const auto& want = plain->Recording();
    const auto& got = stamped->Recording();
    ASSERT_EQ(got.size(), want.size());
    EXPECT_GT(want.size(), 800u);
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].lineWidth, want[i].lineWidth) << i;
        EXPECT_EQ(got[i].colour.alpha, want[i].colour.alpha) << i;
        EXPECT_EQ(got[i].colour.red, want[i].colour.red) << i;
        EXPECT_EQ(got[i].deviceBounds.x, want[i].deviceBounds.x) << i;
        EXPECT_EQ(got[i].deviceBounds.y, want[i].deviceBounds.y) << i;
        EXPECT_EQ(got[i].deviceBounds.width, want[i].deviceBounds.width) << i;
    }
    stamped->ClearRecording();
    EXPECT_TRUE(stamped->Recording().empty());
}

// A picture at its own size on whole pixels is copied into its stamp, so compositing it
// is cairo's compositing word for word: over noise, overlapping, clipped at the edges,
// blended four pixels at a time and one at a time.
TEST(DrawStamps, PicturesOnWholePixelsCompositeAsCairoDoes)
{
    Stamp picture;
    picture.picture = NoisePicture(23, 11, 4);
    picture.pictureRect = RectF{-11, -5, 23, 11};
    const std::vector<uint32_t> below = PremultipliedNoise(size_t(kStampSide) * kStampSide, 8);
    std::vector<uint32_t> expected = below, pixels = below;
    std::mt19937 random(2);
    std::vector<StampPlace> places;
    for (int i = 0; i < 300; ++i)
        places.push_back(StampPlace{PointD{double(random() % 110) - 7, double(random() % 110) - 7}, 0});
    GraphicsContext::WithPixels(expected.data(), kStampSide, kStampSide, 1.0)->DrawStampsPlain({picture}, places);
    GraphicsContext::WithPixels(pixels.data(), kStampSide, kStampSide, 1.0)->DrawStamps({picture}, places);
    const PictureDifference d = Compare(pixels, expected);
    EXPECT_EQ(d.pixels, 0u) << d.largest;
    EXPECT_GT(Compare(pixels, below).pixels, pixels.size() / 2);
}

// Pictures with opaque bodies (copied rows) and translucent rims (blended rows) under
// thousands of overlapping places: every word stays cairo's, inside whole-pixel clips at
// any offset and across the edges.
TEST(DrawStamps, CoveredPlacesLeaveTheSamePixels)
{
    // A block (opaque inside, translucent rim, clear corners) and a ring with a clear hole.
    auto makePicture = [](int32_t side, bool ring, uint32_t seed) {
        std::vector<uint32_t> words = PremultipliedNoise(size_t(side) * size_t(side), seed);
        const double c = (side - 1) / 2.0;
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                const double r = std::hypot(x - c, y - c);
                uint32_t& w = words[size_t(y) * size_t(side) + size_t(x)];
                if (r > c + 0.5 || (ring && r < c / 3))
                    w = 0;
                else if (r < c - 1.5)
                    w |= 0xFF000000u;
            }
        auto rep = BitmapImageRep::Create(side, side, 8, 4, true, false, ColorSpaceName::SRGB, 0, 0, 0);
        rep->FromPremultipliedARGB32(words.data(), side);
        auto image = std::make_shared<Image>(SizeF{double(side), double(side)});
        image->AddRepresentation(rep);
        Stamp s;
        s.picture = image;
        s.pictureRect = RectF{-double(side / 2), -double(side / 2), double(side), double(side)};
        return s;
    };
    const std::vector<Stamp> looks = {makePicture(20, false, 3), makePicture(15, true, 4), makePicture(9, false, 5)};
    std::mt19937 random(7);
    std::vector<StampPlace> places;
    for (int i = 0; i < 3000; ++i)
        places.push_back(StampPlace{PointD{double(random() % 120) - 12, double(random() % 120) - 12}, uint32_t(i % 3)});
    // The same places again: every pixel many layers deep.
    places.insert(places.end(), places.begin(), places.begin() + 1000);
    const std::function<void(GraphicsContext&)> clips[] = {
        nullptr,
        [](GraphicsContext& c) { c.ClipToRect(RectF{3, 5, 70, 80}); },
        [](GraphicsContext& c) { c.ClipToRect(RectF{61, 0, 9, 96}); },
    };
    for (size_t k = 0; k < std::size(clips); ++k) {
        SCOPED_TRACE(k);
        const std::vector<uint32_t> below = PremultipliedNoise(size_t(kStampSide) * kStampSide, 8);
        std::vector<uint32_t> expected = below, pixels = below;
        for (bool plain : {true, false}) {
            auto ctx = GraphicsContext::WithPixels(plain ? expected.data() : pixels.data(), kStampSide, kStampSide, 1.0);
            if (clips[k])
                clips[k](*ctx);
            plain ? ctx->DrawStampsPlain(looks, places) : ctx->DrawStamps(looks, places);
        }
        const PictureDifference d = Compare(pixels, expected);
        EXPECT_EQ(d.pixels, 0u) << d.largest;
        EXPECT_GT(Compare(pixels, below).pixels, 500u);
    }
}
