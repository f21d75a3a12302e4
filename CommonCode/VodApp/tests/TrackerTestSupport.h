/*
 * Builds managers through the real SetupTrackerParts and reads their parts lists back in list
 * order, so that tests can compare types, look up single parts and check their bounds.
 */
#pragma once
// A tracker set up around a rectangle, and the names of its parts, for the tracker tests.
#include "VodApp/Utility/TrackerPartManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace QorSoftware::VodApp::Trackers::Testing {

using T = TrackerPartType;

inline TrackerPartManager TrackerAround(RectF rect, float viewScale, const std::vector<T>& exclude = {},
                                        const TrackerPartManager::Ops& ops = {})
{
    TrackerPartManager m;
    // Set before setup, which uses the angle and skew when it builds the parts.
    m.ops = ops;
    m.SetupTrackerParts(exclude, false, viewScale, [&](RectF& r) {
        r = rect;
        return true;
    });
    return m;
}

inline std::vector<T> TypesOf(const TrackerParts& parts)
{
    std::vector<T> types;
    for (const TrackerPartPtr& p : parts)
        types.push_back(p->type);
    return types;
}

// Null when the part was excluded or crowded out. Otherwise the pointer is borrowed from m's list,
// so m must outlive it.
inline const TrackerPart* PartOf(const TrackerPartManager& m, T type)
{
    for (const TrackerPartPtr& p : m.parts)
        if (p->type == type)
            return p.get();
    return nullptr;
}

inline bool PartsAreFinite(const TrackerParts& parts)
{
    for (const TrackerPartPtr& p : parts)
        if (!std::isfinite(p->bounds.x) || !std::isfinite(p->bounds.y) || !std::isfinite(p->bounds.width) ||
            !std::isfinite(p->bounds.height))
            return false;
    return true;
}

// Listed in the order in which setup builds the parts, so it serves both as an expected result and
// as an exclusion of everything.
const std::vector<T> kAllHandles{T::TopLeft,        T::TopRight,     T::BottomLeft,     T::BottomRight,
                                 T::Rotate,         T::RotateOrigin, T::SkewHorizontal, T::SkewVertical,
                                 T::FlipVertical,   T::FlipHorizontal, T::Move};

} // namespace QorSoftware::VodApp::Trackers::Testing
