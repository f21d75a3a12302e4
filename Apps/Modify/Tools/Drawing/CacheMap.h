#pragma once
// The drawing caches of design pictures shared by all documents: pictures of the
// visible part of each entry, and of whole designs, kept under the entry's uid. They hold
// nothing yet: the cached drawing fills them; until then designs are drawn directly.
#include "Platform/Graphics/Image.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Modify {

class CModifyDesign;

class CacheMap {
public:
    struct Item {
        uint32_t drawState = 0;
        std::shared_ptr<QorPlatform::Graphics::Image> picture;
    };
    void clear() { m_items.clear(); }
    bool empty() const { return m_items.empty(); }
    void erase(uint32_t uid) { m_items.erase(uid); }
    Item* find(uint32_t uid);

private:
    std::map<uint32_t, Item> m_items;
};

extern CacheMap cacheForVisibleView;
extern CacheMap cacheForDesign;

// Drops the entry's pictures from the cache.
void ClearCacheItem(CacheMap& cache, const CModifyDesign& design);

} // namespace Modify
