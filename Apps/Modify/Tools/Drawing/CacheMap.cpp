#include "Apps/Modify/Tools/Drawing/CacheMap.h"

#include "Apps/Modify/Doc/DesignList.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <atomic>
#include <cmath>

namespace Modify {

using namespace QorPlatform;
using Foundation::Rect;
using Graphics::AffineMatrix;
using Graphics::BitmapImageRep;
using Graphics::GraphicsContext;

namespace {
// Made before the maps and gone after them.
std::recursive_mutex g_cacheLock;
} // namespace

CacheMap cacheForVisibleView(MakeCache_VisibleView);
CacheMap cacheForDesign(MakeCache_Design);

namespace {

std::atomic<uint64_t> g_picturesMade{0};

// Destroyed before the two maps (reverse order of definition): entries going after the
// maps at exit find them gone and leave them alone.
std::atomic<bool> g_cachesLive{false};
struct CachesLiveGuard {
    CachesLiveGuard() { g_cachesLive = true; }
    ~CachesLiveGuard()
    {
        ClearDrawingCaches();
        g_cachesLive = false;
    }
} g_cachesLiveGuard;

// A transparent bitmap of the size and a context drawing into it; none for a size that
// is not positive or over the platform's picture limit, or a failed allocation.
std::shared_ptr<BitmapImageRep> MakeCacheBitmap(double wide, double high)
{
    if (!(wide >= 1 && high >= 1) || wide > double(INT32_MAX) || high > double(INT32_MAX) ||
        wide * high > double(BitmapImageRep::MaxPixels()))
        return nullptr;
    // In the drawing target's layout: drawn into in place and drawn from without a converted copy.
    return BitmapImageRep::Create(int32_t(wide), int32_t(high), 8, 4, true, false, Graphics::ColorSpaceName::SRGB,
                                  Graphics::kBitmapFormatDrawingTarget, 0, 32);
}

// Draws into the bitmap under the transform, with the copy's context pointed at it and
// made current for drawers that use the current context.
bool RenderInto(const std::shared_ptr<BitmapImageRep>& bitmap, const AffineMatrix& first, double scale,
                const AffineMatrix& last, CModifyDesign& design, DrawingParams copy, CacheMap::Drawer drawer)
{
    auto context = GraphicsContext::WithBitmapImageRep(bitmap);
    if (!context)
        return false;
    {
        Graphics::CurrentContextScope current(context);
        context->SaveState();
        context->ConcatTransform(first);
        context->ConcatTransform(AffineMatrix::Scaling(scale, scale));
        context->ConcatTransform(last);
        copy.context = context.get();
        copy.useCache = false;
        drawer(design, copy);
        context->RestoreState();
    }
    context->Flush();
    ++g_picturesMade;
    return true;
}

} // namespace

std::recursive_mutex& CacheLock() { return g_cacheLock; }

bool CacheMap::contains(const CModifyDesign& design, Rect& rect, std::shared_ptr<BitmapImageRep>& out) const
{
    const auto it = entries.find(CacheKey{&design, design.designDrawState, {}});
    if (it == entries.end() || !it->second)
        return false;
    rect = it->second->rect;
    out = it->second->bitmap;
    return true;
}

bool CacheMap::contains(const CModifyDesign& design) const
{
    Rect rect;
    std::shared_ptr<BitmapImageRep> bitmap;
    return contains(design, rect, bitmap);
}

void ClearCacheItem(CacheMap& cache, const CModifyDesign&,
                    const std::function<bool(const CacheKey&, const CacheValue&)>& predicate)
{
    std::lock_guard lock(CacheLock());
    for (auto it = cache.entries.begin(); it != cache.entries.end();) {
        const auto next = std::next(it);
        if (it->second && predicate(it->first, *it->second))
            cache.entries.erase(it);
        it = next;
    }
}

void ClearCacheItem(CacheMap& cache, const CModifyDesign& design)
{
    ClearCacheItem(cache, design, [&design](const CacheKey& k, const CacheValue&) { return k.design == &design; });
}

void ClearCacheItemIfRectsDiffer(CacheMap& cache, const CModifyDesign& design, const NSRect_ViewDevice& rects)
{
    ClearCacheItem(cache, design, [&](const CacheKey& k, const CacheValue&) {
        return k.design == &design && !(k.rects == rects);
    });
}

float CacheResolution(const DrawingParams& params) { return params.isActive ? 1.0f : 0.5f; }

namespace {

// The visible view's picture: the whole device rectangle, or (crop) only the whole
// pixels of it the design's bounds and drawn things cover, on the same pixel grid.
void MakeVisibleViewPicture(CacheMap& cache, CModifyDesign& design, const DrawingParams& p, CacheMap::Drawer drawer,
                            bool crop)
{
    std::lock_guard lock(CacheLock());
    ClearCacheItem(cache, design);
    const CacheKey key{&design, design.designDrawState, p.viewDevice};
    const double f = CacheResolution(p);
    const Rect view = p.viewDevice.viewRect;
    if (!(view.size.width > 0 && view.size.height > 0) || !std::isfinite(view.size.width) ||
        !std::isfinite(view.size.height) || !std::isfinite(view.origin.x) || !std::isfinite(view.origin.y))
        return;
    const double w = std::trunc(p.viewDevice.deviceRect.size.width * f),
                 h = std::trunc(p.viewDevice.deviceRect.size.height * f);
    if (!(w >= 1 && h >= 1) || w * h > double(BitmapImageRep::MaxPixels()))
        return;
    const double s = w / view.size.width;
    const double cx = view.origin.x + view.size.width / 2, cy = view.origin.y + view.size.height / 2;
    // Pixel box [x0, x1) x [y0, y1) in the full picture's drawing space.
    double x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (crop && design.HasSubDesign()) {
        const auto b =
            QorSoftware::Qh4::GetBounds(*design.zudizoRuzodeDesign->subDesign, QorSoftware::Qh4::EGetBounds::Stitches);
        const int32_t m = SizeOfBiggestDrawThing(std::min(float(s), p.scale));
        if (b.left <= b.right && b.top <= b.bottom && m < kLargestDrawThing && std::isfinite(s) && s > 0) {
            // Two transparent pixels past the drawn things: a resampled draw of the picture
            // reads the same neighbours at its edges as it would in the full picture.
            x0 = std::max(0.0, std::floor((double(b.left) - m - cx) * s + w / 2) - 2);
            y0 = std::max(0.0, std::floor((double(b.top) - m - cy) * s + h / 2) - 2);
            x1 = std::min(w, std::ceil((double(b.right) + m - cx) * s + w / 2) + 2);
            y1 = std::min(h, std::ceil((double(b.bottom) + m - cy) * s + h / 2) + 2);
            if (!(x0 < x1 && y0 < y1)) {
                // Wholly outside the view: nothing to draw, and nothing to make again.
                cache.entries[key] = std::make_shared<CacheValue>(CacheValue{nullptr, view});
                return;
            }
        }
    }
    auto bitmap = MakeCacheBitmap(x1 - x0, y1 - y0);
    if (!bitmap)
        return;
    DrawingParams copy = p;
    copy.clipRect = Rect{{view.origin.x - 100, view.origin.y - 100}, {view.size.width + 200, view.size.height + 200}};
    if (!RenderInto(bitmap, AffineMatrix::Translation(w / 2 - x0, h / 2 - y0), s, AffineMatrix::Translation(-cx, -cy),
                    design, copy, drawer))
        return;
    const Rect rect = crop ? Rect{{view.origin.x + x0 / s, view.origin.y + y0 / s}, {(x1 - x0) / s, (y1 - y0) / s}} : view;
    cache.entries[key] = std::make_shared<CacheValue>(CacheValue{std::move(bitmap), rect});
}

} // namespace

void MakeCache_VisibleView(CacheMap& cache, CModifyDesign& design, const DrawingParams& p, CacheMap::Drawer drawer)
{
    MakeVisibleViewPicture(cache, design, p, drawer, true);
}

void MakeCache_VisibleViewPlain(CacheMap& cache, CModifyDesign& design, const DrawingParams& p, CacheMap::Drawer drawer)
{
    MakeVisibleViewPicture(cache, design, p, drawer, false);
}

void MakeCache_Design(CacheMap& cache, CModifyDesign& design, const DrawingParams& p, CacheMap::Drawer drawer)
{
    std::lock_guard lock(CacheLock());
    ClearCacheItem(cache, design);
    const CacheKey key{&design, design.designDrawState, {}};
    if (!design.HasSubDesign())
        return;
    const auto b = QorSoftware::Qh4::GetBounds(*design.zudizoRuzodeDesign->subDesign, QorSoftware::Qh4::EGetBounds::Stitches);
    if (b.right < b.left || b.bottom < b.top)
        return;
    const float f = CacheResolution(p);
    DrawingParams copy = p;
    copy.scale = p.scale * f;
    const int32_t m = SizeOfBiggestDrawThing(copy.scale);
    if (m >= kLargestDrawThing)
        return;
    const int64_t M = (int64_t(m) + 1) / 2 * 2;
    auto bitmap = MakeCacheBitmap(std::trunc(double(int64_t(b.right) - b.left + M) * f),
                                  std::trunc(double(int64_t(b.bottom) - b.top + M) * f));
    if (!bitmap)
        return;
    const double w = bitmap->PixelsWide(), h = bitmap->PixelsHigh();
    const float cx = float(b.left + int64_t(b.right)) * 0.5f, cy = float(b.top + int64_t(b.bottom)) * 0.5f;
    copy.clipRect = Rect{{-100000, -100000}, {200000, 200000}};
    if (!RenderInto(bitmap, AffineMatrix::Translation(w / 2, h / 2), f, AffineMatrix::Translation(-cx, -cy), design,
                    copy, drawer))
        return;
    const double rw = w / f, rh = h / f;
    cache.entries[key] = std::make_shared<CacheValue>(CacheValue{std::move(bitmap), Rect{{cx - rw / 2, cy - rh / 2}, {rw, rh}}});
}

uint64_t CachePicturesMade() { return g_picturesMade.load(); }

void ForgetCachedPictures(const CModifyDesign* design)
{
    if (!design || !g_cachesLive)
        return;
    std::lock_guard lock(CacheLock());
    for (CacheMap* cache : {&cacheForVisibleView, &cacheForDesign})
        ClearCacheItem(*cache, *design);
}

void ClearDrawingCaches()
{
    std::lock_guard lock(CacheLock());
    cacheForVisibleView.clear();
    cacheForDesign.clear();
}

} // namespace Modify
