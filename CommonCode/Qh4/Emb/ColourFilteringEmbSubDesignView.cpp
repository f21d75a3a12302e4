/*
 * Answers colour requests through a filter and remembers each answer by index, and builds the
 * filters that restyle threads. The filters read the wrapped design and change only their own copy
 * of a thread, so the design keeps its colours.
 */
#include "Qh4/Emb/ColourFilteringEmbSubDesignView.h"

namespace QorSoftware::Qh4 {

CEmbThread ColourFilteringEmbSubDesignView::GetColour(size_t index) const
{
    // Held while the filter runs, so two threads cannot compute the same index at once. The mutex
    // is not recursive: a filter must not call back into this view.
    std::lock_guard lock(m_mutex);
    if (index >= m_cache.size())
        m_cache.resize(index + 1);
    auto& slot = m_cache[index];
    if (!slot)
        slot = m_filter(uint64_t(index), Wrapped());
    // Returned by value, because a later resize may move the cached threads.
    return *slot;
}

namespace {

template <class Channel>
CEmbThread MapEveryColour(CEmbThread thread, Channel channel)
{
    for (auto& c : thread.colours) {
        // Each channel result must stay within 255 or it would spill into the next. Lightening
        // maps 0 to 179 and 255 to 255; fading maps 0 to 230.
        const uint32_t r = channel(c.rgb & 0xFF), g = channel((c.rgb >> 8) & 0xFF), b = channel((c.rgb >> 16) & 0xFF);
        c.rgb = r | (g << 8) | (b << 16);
    }
    return thread;
}

CEmbThread WithoutColourEffect(uint64_t index, const IEmbSubDesign& design)
{
    auto thread = design.GetColour(size_t(index));
    thread.colourEffect.reset();
    return thread;
}

} // namespace

ColourFilteringEmbSubDesignView::ColourFilter MakeRemoveColourEffectFilter() { return WithoutColourEffect; }

ColourFilteringEmbSubDesignView::ColourFilter MakeGhost3dColourFilter(bool active)
{
    if (!active)
        return [](uint64_t i, const IEmbSubDesign& d) { return d.GetColour(size_t(i)); };
    return [](uint64_t i, const IEmbSubDesign& d) {
        return MapEveryColour(WithoutColourEffect(i, d), [](uint32_t c) { return GhostLightenChannel(c); });
    };
}

ColourFilteringEmbSubDesignView::ColourFilter MakeGhost2dColourFilter(bool active)
{
    if (active)
        return [](uint64_t i, const IEmbSubDesign& d) {
            return MapEveryColour(d.GetColour(size_t(i)), [](uint32_t) { return 255u; });
        };
    return [](uint64_t i, const IEmbSubDesign& d) {
        return MapEveryColour(d.GetColour(size_t(i)), [](uint32_t c) { return GhostFadeChannel(c); });
    };
}

} // namespace QorSoftware::Qh4
