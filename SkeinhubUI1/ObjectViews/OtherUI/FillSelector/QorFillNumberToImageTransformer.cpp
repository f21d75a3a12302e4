/*
 * Turns a fill number into a small picture of the fill's stitches and keeps the result in a
 * process-wide cache. A request goes through the cache first; on a miss the catalogue supplies the
 * points, a one-colour design is made from them, rendered in 3D with a margin, and cropped to the
 * thumbnail. The cache is guarded by one mutex, which is not held while a picture is drawn. A
 * listener on the catalogue drops the user fills' pictures when those fills change.
 */
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"

#include "CanFileManager/FillPatternCatalogue.h"
#include "Fundamentals/OneOrManyDesigns.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/Image.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <map>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::CommonTypes::PointI;

namespace {

std::mutex& CacheLock()
{
    static std::mutex m;
    return m;
}

// The reference is to be used only while CacheLock is held, as each function below does.
std::map<int32_t, std::shared_ptr<Graphics::Image>>& Cache()
{
    static std::map<int32_t, std::shared_ptr<Graphics::Image>> cache;
    return cache;
}

void ListenForBumps()
{
    // Registered on the first read or store, so no picture enters the cache before the listener is
    // there to drop it. Callers do this before taking CacheLock, which the listener takes itself.
    static std::once_flag once;
    std::call_once(once, [] {
        ShapeListObjects::FillPatternCatalogue::SetUserFillsBumpListener(
            "QorFillNumberToImageTransformer", [] { QorFillNumberToImageTransformer::clearUserFillsFromCache(); });
    });
}

std::shared_ptr<Graphics::Image> Empty() { return std::make_shared<Graphics::Image>(Graphics::SizeF{1, 1}); }

} // namespace

std::shared_ptr<Graphics::Image> QorFillNumberToImageTransformer::getFromCache(int32_t pattern)
{
    ListenForBumps();
    std::lock_guard guard(CacheLock());
    const auto it = Cache().find(pattern);
    // Null means a miss. A hit is returned as a shared pointer, so the picture outlives a later
    // clearing of the cache.
    return it == Cache().end() ? nullptr : it->second;
}

void QorFillNumberToImageTransformer::storeInCache(int32_t pattern, std::shared_ptr<Graphics::Image> picture)
{
    ListenForBumps();
    std::lock_guard guard(CacheLock());
    Cache()[pattern] = std::move(picture);
}

void QorFillNumberToImageTransformer::clearCache()
{
    std::lock_guard guard(CacheLock());
    Cache().clear();
}

void QorFillNumberToImageTransformer::clearUserFillsFromCache()
{
    std::lock_guard guard(CacheLock());
    auto& cache = Cache();
    // The map is ordered by number, so one range from the first user number to the end holds all
    // user fills; the pictures of lower numbers stay.
    cache.erase(cache.lower_bound(kFirstUserFill), cache.end());
}

size_t QorFillNumberToImageTransformer::cacheCount()
{
    std::lock_guard guard(CacheLock());
    return Cache().size();
}

std::shared_ptr<Graphics::Image> QorFillNumberToImageTransformer::transformedValue(const Foundation::Value& value)
{
    if (!value.IsNumber())
        return Empty();
    const double d = value.AsDouble();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // Refused values give a 1 by 1 picture, not null.
    if (!(d >= INT32_MIN && d <= INT32_MAX))
        return Empty();
    return pictureForPattern(int32_t(value.AsInteger()));
}

std::shared_ptr<Graphics::Image> QorFillNumberToImageTransformer::pictureForPattern(int32_t pattern)
{
    if (auto hit = getFromCache(pattern))
        return hit;
    std::vector<std::pair<int32_t, int32_t>> points;
    points.reserve(64);
    ShapeListObjects::FillPatternCatalogue::GetStitchesForFillPattern(
        pattern, 4, 0, 200, 200, 800, 800, [&](int32_t x, int32_t y) { points.emplace_back(x, y); }, false);
    auto picture = pictureForPoints(points);
    // A number without stitches has its 1 by 1 picture cached as well, so it is not looked up
    // again. Two threads that miss together both draw, and the later store replaces the earlier.
    storeInCache(pattern, picture);
    return picture;
}

std::unique_ptr<QorSoftware::Qh4::CEmbSubDesign>
MakeFillPreviewDesign(const std::vector<std::pair<int32_t, int32_t>>& points)
{
    using namespace QorSoftware::Qh4;
    auto design = std::make_unique<CEmbSubDesign>();
    if (points.empty())
        return design;
    const CEmbThread thread = MakeEmbThread(255, 173, 47, 40, MaterialType::Rayon, "", "", "");
    // The colour stitch is placed at the first point, and the loop then adds that point again as
    // an ordinary stitch. No points give a design without stitches.
    design->AddColourStitch(thread, PointI{points.front().first, points.front().second}, false, true);
    for (const auto& [x, y] : points)
        design->AddStitch(CEmbStitch(PointI{x, y}, EmbStitchType::Stitch, true, true));
    return design;
}

std::shared_ptr<Graphics::Image>
QorFillNumberToImageTransformer::pictureForPoints(const std::vector<std::pair<int32_t, int32_t>>& points)
{
    if (points.empty())
        return Empty();
    using namespace QorSoftware::Qh4;
    const auto made = MakeFillPreviewDesign(points);
    const CEmbSubDesign& design = *made;
    const auto bounds = GetBounds(design, EGetBounds::Stitches);
    // A pattern of no width or height still gets a finite picture of what it has.
    const int64_t w = std::max<int64_t>(int64_t(bounds.right) - bounds.left, 1);
    // The subtraction is done in 64 bits so that extreme coordinates cannot overflow. Bounds 400
    // wide and 100 high give a height of a quarter of kThumbnailWidth; a flat line gives 0, raised
    // to 1, and a tall, thin pattern stops at four times the width.
    const int64_t h = std::max<int64_t>(int64_t(bounds.bottom) - bounds.top, 0);
    const int64_t g = std::clamp<int64_t>(h * kThumbnailWidth / w, 1, 4 * kThumbnailWidth);
    const auto params = Drawing::EmbStitchDrawingParams::Make3D(Drawing::CutOutFill(), -1, Drawing::NoFlags, {});
    std::vector<uint32_t> pixels;
    // The drawing has 12 extra pixels at the left and right and 8 at the top and bottom, which the
    // crop below removes again.
    const int width = kThumbnailWidth + 24, height = int(g) + 16;
    QorSoftware::Make3dBitmapFromDesigns(COneOrManyDesigns(design), params, width, height, pixels, 0xFF2FADFFu,
                                         nullptr);
    // The crop computes its offsets from width and height, so a buffer of another size would be
    // read out of bounds.
    if (pixels.size() != size_t(width) * size_t(height))
        return Empty();
    std::vector<uint32_t> centre(size_t(kThumbnailWidth) * size_t(g));
    // Row 0 of the result starts at pixel 8 * width + 12 of the drawing, just inside the margin.
    for (int64_t row = 0; row < g; ++row)
        std::copy_n(pixels.begin() + std::ptrdiff_t((row + 8) * width + 12), kThumbnailWidth,
                    centre.begin() + std::ptrdiff_t(row * kThumbnailWidth));
    auto image = std::make_shared<Graphics::Image>();
    if (!QorSoftware::Graphics::NSImageFromABGR(*image, uint32_t(kThumbnailWidth), uint32_t(g), centre.data(), true,
                                                QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                QorSoftware::Graphics::eNSImageNotFlipped))
        return Empty();
    return image;
}
