#pragma once
// The pictures of design entries shared by all documents: of the visible part of the
// view at device resolution, valid while the visible rectangles stay, and of whole
// designs, valid across scrolling and zooming. An entry belongs to the design entry
// and its draw state when it was made; a raised draw state hides it and the next make
// replaces it. An entry's pictures go with the entry itself, so an address used again
// never finds another design's picture. Everything runs under one recursive lock.
#include "Apps/Modify/Tools/Drawing/StitchDrawing.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace Modify {

class CModifyDesign;

struct CacheKey {
    const CModifyDesign* design = nullptr; // identity only
    uint32_t drawState = 0;
    NSRect_ViewDevice rects; // not compared
    friend bool operator<(const CacheKey& a, const CacheKey& b)
    {
        if (a.design != b.design)
            return std::less<const CModifyDesign*>()(a.design, b.design);
        return a.drawState < b.drawState;
    }
};

struct CacheValue {
    std::shared_ptr<QorPlatform::Graphics::BitmapImageRep> bitmap; // none: nothing to draw
    QorPlatform::Foundation::Rect rect; // design units, where the bitmap is drawn
};

class CacheMap {
public:
    using Drawer = void (*)(CModifyDesign&, const DrawingParams&);
    using Maker = void (*)(CacheMap&, CModifyDesign&, const DrawingParams&, Drawer);

    explicit CacheMap(Maker m) : maker(m) {}

    // The entry of the design's current draw state.
    bool contains(const CModifyDesign& design, QorPlatform::Foundation::Rect& rect,
                  std::shared_ptr<QorPlatform::Graphics::BitmapImageRep>& out) const;
    bool contains(const CModifyDesign& design) const;
    void clear() { entries.clear(); }
    bool empty() const { return entries.empty(); }

    std::map<CacheKey, std::shared_ptr<CacheValue>> entries;
    Maker maker;
};

extern CacheMap cacheForVisibleView;
extern CacheMap cacheForDesign;

std::recursive_mutex& CacheLock();

// Erases, under the lock, every entry for which the predicate holds.
void ClearCacheItem(CacheMap& cache, const CModifyDesign& design,
                    const std::function<bool(const CacheKey&, const CacheValue&)>& predicate);
// Every entry of the design, whatever its draw state.
void ClearCacheItem(CacheMap& cache, const CModifyDesign& design);
void ClearCacheItemIfRectsDiffer(CacheMap& cache, const CModifyDesign& design, const NSRect_ViewDevice& rects);

// 1 for the active design, 0.5 for the others.
float CacheResolution(const DrawingParams& params);
// Only the whole device pixels the design covers (its bounds widened by the biggest drawn
// thing), on the grid of the full view's picture; a design wholly outside the view gets an
// entry without a bitmap (nothing drawn).
void MakeCache_VisibleView(CacheMap& cache, CModifyDesign& design, const DrawingParams& params,
                           CacheMap::Drawer drawer);
// The full view's picture (the check of the cropped one: the same pixels drawn).
void MakeCache_VisibleViewPlain(CacheMap& cache, CModifyDesign& design, const DrawingParams& params,
                                CacheMap::Drawer drawer);
void MakeCache_Design(CacheMap& cache, CModifyDesign& design, const DrawingParams& params, CacheMap::Drawer drawer);
// The pictures the makers have rendered in this process.
uint64_t CachePicturesMade();

// Called as a design entry goes: its pictures leave both caches.
void ForgetCachedPictures(const CModifyDesign* design);
// Empties both caches (before the program's engine statics go at exit).
void ClearDrawingCaches();

} // namespace Modify
