#include "Apps/Modify/Tools/Drawing/CacheMap.h"

#include "Apps/Modify/Doc/DesignList.h"

namespace Modify {

CacheMap cacheForVisibleView;
CacheMap cacheForDesign;

CacheMap::Item* CacheMap::find(uint32_t uid)
{
    const auto it = m_items.find(uid);
    return it == m_items.end() ? nullptr : &it->second;
}

void ClearCacheItem(CacheMap& cache, const CModifyDesign& design) { cache.erase(design.uid); }

} // namespace Modify
