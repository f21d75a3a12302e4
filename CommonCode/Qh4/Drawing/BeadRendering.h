#pragma once
// Bead decorations drawn from their coloured bead pictures into a premultiplied pixel
// block and composited into a picture, with one process-wide cache of bead pictures.
#include "Fundamentals/Optional.h"
#include "Graphics/QorResources/BeadInfo.h"
#include "Qh4/Drawing/AppliqueRendering.h"
#include "Qh4/Drawing/DD3DRenderer.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {
class CEmbBeadParam;
}

namespace QorSoftware::Qh4 {

// Bead pictures by (type id, size, colour), least recently used first.
class CBeadsCache {
public:
    struct Key {
        std::string typeId;
        uint32_t size = 0;
        uint32_t colour = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    // Moves a hit to the most recent end. The caller holds Mutex().
    std::shared_ptr<QorResources::CBead2D> Find(const Key& key);
    void Insert(Key key, std::shared_ptr<QorResources::CBead2D> picture);
    size_t Cull(size_t keep);
    size_t Count() const { return m_count; }
    std::mutex& Mutex() { return m_mutex; }

private:
    std::list<std::pair<Key, std::shared_ptr<QorResources::CBead2D>>> m_entries;
    size_t m_count = 0;
    std::mutex m_mutex;
};

CBeadsCache& BeadImageCache();
// Removes least recently used entries down to `keep`; the number left.
size_t CullBeadImageCache(size_t keep);
// The end of a run of bead drawing: keeps 50 entries.
void EndDrawBeads();

// The bead type's picture at that size in that colour (0x00BBGGRR) from the bead
// resources below "BeadsSystemRootFolder"; empty when there is none.
std::shared_ptr<QorResources::CBead2D> GetBeadImage(const std::string& typeId, uint32_t size, uint32_t colour,
                                                    const std::string& language);

namespace Graphics {
// All beads, or the one (element index, bead index) chosen, as a pixel block.
bool MakeImageOfBeadsDrawing(const RecreationParams::CEmbBeadParam& beads, const BitmapFromDesignTransform& transform,
                             std::vector<uint32_t>& pixels, LTRB& rect, optional<std::pair<int32_t, int32_t>> chosen);
} // namespace Graphics

template <class Renderer>
void RenderBeadsT(Renderer& renderer, const BitmapFromDesignTransform& transform,
                  const RecreationParams::CEmbBeadParam& beads)
{
    std::vector<uint32_t> block;
    LTRB r;
    if (Graphics::MakeImageOfBeadsDrawing(beads, transform, block, r, {}))
        CompositeBlock(renderer, block, r);
}

void RenderBeads(Drawing::DibPmaRenderer& renderer, const BitmapFromDesignTransform& transform,
                 const RecreationParams::CEmbBeadParam& beads);

} // namespace QorSoftware::Qh4
