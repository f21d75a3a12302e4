/*
 * Checks that a picture drawn through a DevicePictureCache gives the pixels a plain DrawImage
 * gives over the same ground, and that the cache resamples when it must and not otherwise.
 * CaseContext turns a described state into a context over a buffer the test owns. Two buffers of
 * equal contents are drawn, one with DrawImage as the oracle and one through the cache, and then
 * compared. Equal pixels cannot tell a reused copy from a fresh one, so Resamplings() is counted
 * as well.
 */
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/DevicePictureCache.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "PixelCompare.h"

#include <cmath>
#include <optional>
#include <random>

#include <gtest/gtest.h>

using namespace QorPlatform::Graphics;
using namespace QorPlatform::Graphics::Testing;

namespace {

// An aggregate, so the tables fill it in declaration order and may leave out the last field. With
// exact set, not one pixel may differ; without it, a small difference on few pixels passes.
struct PictureCase {
    const char* name;
    AffineMatrix transform;
    RectF rect;
    ImageInterpolation interpolation;
    std::optional<RectF> clip; // user space
    // Smooth sampling of a picture grown or turned rounds the edge pixels' coverage once
    // more through the resampled copy: a level or two on a few of them.
    bool exact = true;
};
constexpr int kLevelsOffAtSmoothEdges = 2;

// Width and height of the test surface, where a point is a pixel at scale 1.0. The limits on
// differing pixels below are shares of its 96 x 96 = 9216 pixels.
constexpr int32_t kSide = 96;

// The context state of a case: transform, sampling and clip.
std::shared_ptr<GraphicsContext> CaseContext(std::vector<uint32_t>& pixels, const PictureCase& c)
{
    auto ctx = GraphicsContext::WithPixels(pixels.data(), kSide, kSide, 1.0);
    ctx->SetImageInterpolation(c.interpolation);
    // The clip goes in before the transform, so whole numbers in it lie on pixel edges whatever
    // the case's transform. Set after a scale of 0.6 and an offset of 5.5, a clip at x 10 would
    // begin at 11.5, in the middle of a pixel.
    if (c.clip)
        ctx->ClipToRect(*c.clip);
    ctx->ConcatTransform(c.transform);
    return ctx;
}

const PictureCase kPictureCases[] = {
    // A canvas at 100 %: flipped, shrunk about 3.3 times, moved by part of a pixel.
    {"shrunk and flipped", AffineMatrix{0.384615, 0, 0, -0.384615, 48.3, 47.6}, {-110.7, -100.2, 190.4, 230.9},
     ImageInterpolation::Default, std::nullopt},
    {"grown", AffineMatrix{2.5, 0, 0, 2.5, 3.25, 1.5}, {1.1, 2.7, 30.3, 25.1}, ImageInterpolation::High, std::nullopt,
     false},
    {"nearest", AffineMatrix{0.7, 0, 0, 0.7, 0.4, 0.9}, {3.3, 4.1, 100, 90}, ImageInterpolation::None, std::nullopt},
    {"turned", AffineMatrix::Rotation(0.5).Then(AffineMatrix::Translation(40.5, 10.25)), {0.3, 0.6, 50, 40},
     ImageInterpolation::Default, std::nullopt, false},
    {"partly off the surface", AffineMatrix{1.3, 0, 0, 1.3, -20.6, 30.1}, {0, 0, 90, 80}, ImageInterpolation::Default,
     std::nullopt},
    {"inside a whole-pixel clip", AffineMatrix{0.6, 0, 0, 0.6, 5.5, 5.5}, {0.5, 0.5, 120, 120},
     ImageInterpolation::Default, RectF{10, 20, 50, 40}},
    // Not a whole-pixel clip: drawn as ever.
    {"inside a clip through pixels", AffineMatrix{0.6, 0, 0, 0.6, 5.5, 5.5}, {0.5, 0.5, 120, 120},
     ImageInterpolation::Default, RectF{10.5, 20.25, 50, 40}},
};

} // namespace

// The oracle: DrawImage over the same pixels below, for the first draw (resampled) and a
// second (composited from the cache), each case's picture in its own cache.
TEST(DevicePictureCache, DrawsThePixelsDrawImageDrawsAndResamplesOnce)
{
    const auto picture = NoisePicture(251, 233, 7);
    for (const PictureCase& c : kPictureCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> below = PremultipliedNoise(size_t(kSide) * kSide, 11);
        std::vector<uint32_t> expected = below;
        CaseContext(expected, c)->DrawImage(*picture, c.rect, CompositingOperation::SourceOver, 1.0);
        DevicePictureCache cache;
        for (int draw = 0; draw < 2; ++draw) {
            // Both rounds start from the untouched ground: a second draw over the first one's
            // result would blend twice and could not match.
            std::vector<uint32_t> pixels = below;
            CaseContext(pixels, c)->DrawImage(*picture, c.rect, cache);
            const PictureDifference d = Compare(pixels, expected);
            if (c.exact) {
                EXPECT_EQ(d.pixels, 0u) << "draw " << draw << " largest " << d.largest;
            } else {
                EXPECT_LE(d.largest, kLevelsOffAtSmoothEdges) << "draw " << draw;
                EXPECT_LT(d.pixels, pixels.size() / 100) << "draw " << draw;
            }
        }
        // One resampling serves both rounds where the cache is used. Looking at x is enough for
        // the clips in the table: 10 equals its floor, so 1 is expected, while 10.5 does not, so 0
        // is. A clip with a fraction in y alone would need more than this check.
        const bool cached = !c.clip || c.clip->x == std::floor(c.clip->x);
        EXPECT_EQ(cache.Resamplings(), cached ? 1u : 0u);
    }
}

// Every change of what the pixels depend on resamples; a cache that missed one would
// draw the old picture and fail against DrawImage.
TEST(DevicePictureCache, ResamplesWhenTransformRectangleSamplingOrPictureChange)
{
    const auto first = NoisePicture(120, 100, 3), second = NoisePicture(120, 100, 4);
    struct Step {
        const char* name;
        const Image* picture;
        AffineMatrix transform;
        RectF rect;
        ImageInterpolation interpolation;
    };
    const AffineMatrix base{0.5, 0, 0, 0.5, 10.3, 12.6};
    // One cache serves all the steps, so a step has to differ from the one before it: the count is
    // expected to rise by one each time, to 7 at the end. An equal step put in between would break
    // that. Moving by a whole pixel counts as a change too.
    const Step steps[] = {
        {"first", first.get(), base, {1, 2, 120, 100}, ImageInterpolation::Default},
        {"scrolled a whole pixel", first.get(), base.Then(AffineMatrix::Translation(1, 0)), {1, 2, 120, 100},
         ImageInterpolation::Default},
        {"scrolled part of a pixel", first.get(), base.Then(AffineMatrix::Translation(0.5, 0)), {1, 2, 120, 100},
         ImageInterpolation::Default},
        {"zoomed", first.get(), base.Then(AffineMatrix::Scaling(1.25, 1.25)), {1, 2, 120, 100},
         ImageInterpolation::Default},
        {"moved rectangle", first.get(), base, {1.5, 2, 120, 100}, ImageInterpolation::Default},
        {"nearest", first.get(), base, {1.5, 2, 120, 100}, ImageInterpolation::None},
        {"other picture", second.get(), base, {1.5, 2, 120, 100}, ImageInterpolation::None},
    };
    DevicePictureCache cache;
    uint64_t resamplings = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const PictureCase c{s.name, s.transform, s.rect, s.interpolation, std::nullopt};
        std::vector<uint32_t> expected(size_t(kSide) * kSide, 0xFF204060u), pixels = expected;
        CaseContext(expected, c)->DrawImage(*s.picture, s.rect, CompositingOperation::SourceOver, 1.0);
        CaseContext(pixels, c)->DrawImage(*s.picture, s.rect, cache);
        const PictureDifference d = Compare(pixels, expected);
        EXPECT_LE(d.largest, kLevelsOffAtSmoothEdges);
        EXPECT_LT(d.pixels, pixels.size() / 50);
        EXPECT_EQ(cache.Resamplings(), ++resamplings);
    }
    cache.Clear();
    EXPECT_EQ(cache.CachedWidth(), 0);
}

TEST(DevicePictureCache, IsRecordedAsAPictureAndRecordOnlyDrawsNothing)
{
    const auto picture = NoisePicture(40, 30, 5);
    std::vector<uint32_t> plainPixels(size_t(kSide) * kSide, 0u), pixels = plainPixels;
    auto plain = GraphicsContext::WithPixels(plainPixels.data(), kSide, kSide, 1.0);
    auto cached = GraphicsContext::WithPixels(pixels.data(), kSide, kSide, 1.0);
    plain->SetRecording(true);
    cached->SetRecording(true);
    DevicePictureCache cache;
    // The plain context supplies the bounds to expect. The fraction in x would show up a rounding
    // done on one of the two ways and not on the other.
    plain->DrawImage(*picture, RectF{3.5, 4, 40, 30}, CompositingOperation::SourceOver, 1.0);
    cached->DrawImage(*picture, RectF{3.5, 4, 40, 30}, cache);
    ASSERT_EQ(cached->Recording().size(), 1u);
    EXPECT_EQ(DrawOperationName(cached->Recording()[0].kind), "image");
    EXPECT_EQ(cached->Recording()[0].deviceBounds.x, plain->Recording()[0].deviceBounds.x);
    EXPECT_EQ(cached->Recording()[0].deviceBounds.height, plain->Recording()[0].deviceBounds.height);

    std::vector<uint32_t> untouched(size_t(kSide) * kSide, 0u);
    auto recordOnly = GraphicsContext::WithPixels(untouched.data(), kSide, kSide, 1.0);
    // Starts the recording by itself, without SetRecording. The operation must be kept while the
    // cache stays unfilled, since no pixels are wanted.
    recordOnly->SetRecordOnly(true);
    DevicePictureCache unused;
    recordOnly->DrawImage(*picture, RectF{3.5, 4, 40, 30}, unused);
    EXPECT_EQ(recordOnly->Recording().size(), 1u);
    EXPECT_EQ(unused.Resamplings(), 0u);
    EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](uint32_t p) { return p == 0; }));
}
