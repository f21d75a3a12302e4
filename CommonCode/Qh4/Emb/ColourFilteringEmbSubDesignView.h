#pragma once
// A read-only view of a sub-design whose thread colours come from a filter, asked once
// per colour index and kept: the realistic renderer asks for colours from its band
// threads, so the kept colours sit behind a mutex. The filters below give the plain
// threads and the pale ghost colours of the stitch editor.
#include "Qh4/Emb/EmbSubDesignAdapterView.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace QorSoftware::Qh4 {

class ColourFilteringEmbSubDesignView : public EmbSubDesignAdapterView {
public:
    using ColourFilter = std::function<CEmbThread(uint64_t index, const IEmbSubDesign& design)>;

    ColourFilteringEmbSubDesignView(const IEmbSubDesign& design, ColourFilter filter)
        : EmbSubDesignAdapterView(design), m_filter(std::move(filter))
    {
    }
    // An empty filter throws std::bad_function_call.
    CEmbThread GetColour(size_t index) const override;

private:
    ColourFilter m_filter;
    mutable std::vector<std::optional<CEmbThread>> m_cache;
    mutable std::mutex m_mutex;
};

// The design's thread without its colour effect (foam, cording and the like drawn plain).
ColourFilteringEmbSubDesignView::ColourFilter MakeRemoveColourEffectFilter();
// The ghosts' colours: for the active design lightened (realistic) or white (flat); for
// the other designs their own (realistic) or faded towards white (flat).
ColourFilteringEmbSubDesignView::ColourFilter MakeGhost3dColourFilter(bool active);
ColourFilteringEmbSubDesignView::ColourFilter MakeGhost2dColourFilter(bool active);

// One channel of 0x00BBGGRR: (76c + 45900) >> 8, and 255 - (255 - c) / 10.
constexpr uint32_t GhostLightenChannel(uint32_t c) { return (76 * c + 45900) >> 8; }
constexpr uint32_t GhostFadeChannel(uint32_t c) { return 255 - (255 - c) / 10; }

} // namespace QorSoftware::Qh4
