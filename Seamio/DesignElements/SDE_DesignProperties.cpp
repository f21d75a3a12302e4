#include "Seamio/DesignElements/SDE_DesignProperties.h"

#include <algorithm>

#include "Seamio/Services/AffineTransform.h"

namespace {
void setCorners(SD_DESIGN_BOUNDARY& boundary, Rect_T<int> const& w)
{
    boundary.corner[0] = Coordinate_T<int>(w.x1, w.y1);
    boundary.corner[1] = Coordinate_T<int>(w.x1, w.y2);
    boundary.corner[2] = Coordinate_T<int>(w.x2, w.y2);
    boundary.corner[3] = Coordinate_T<int>(w.x2, w.y1);
}

void unite(Rect_T<int>& into, Rect_T<int> const& other)
{
    into.x1 = std::min(into.x1, other.x1);
    into.x2 = std::max(into.x2, other.x2);
    into.y1 = std::min(into.y1, other.y1);
    into.y2 = std::max(into.y2, other.y2);
}
} // namespace

Rect_T<int> WindowAround(SD_DESIGN_BOUNDARY const& boundary)
{
    Coordinate_T<int> const& first = boundary.corner[0];
    Rect_T<int> w(first.x, first.y, first.x, first.y);
    for (Coordinate_T<int> const& c : boundary.corner) {
        w.x1 = std::min(w.x1, c.x);
        w.x2 = std::max(w.x2, c.x);
        w.y1 = std::min(w.y1, c.y);
        w.y2 = std::max(w.y2, c.y);
    }
    return w;
}

bool UniteWindow(Rect_T<int>& into, bool hasContent, Rect_T<int> const& other)
{
    if (IsEmptyWindow(other)) return false;
    if (hasContent)
        unite(into, other);
    else
        into = other;
    return true;
}

SDE_DesignProperties::SDE_DesignProperties()
{
    // Spelled out: the record's users may not rely on its own defaults.
    m_properties.flags = 0;
    m_properties.NumberOfStitches = 0;
    m_properties.NumberOfStitchesInBasting = 0;
    m_properties.NumberOfColourBlocks = 0;
    m_properties.NumberOfComposites = 0;
    m_properties.NumberOfNormals = 0;
    m_properties.NumberOfTexts = 0;
    m_properties.NumberOfPatterns = 0;
    m_properties.NumberOfPatternsButtonHole = 0;
    m_properties.NumberOfPatternsSequence = 0;
    m_properties.TheoreticalThreadLength = 0;
    m_properties.MaxTreeDepth = 0;
}

void SDE_DesignProperties::MergeProperties(SD_DESIGN_PROPERTIES const& other)
{
    SD_DESIGN_PROPERTIES& p = m_properties;
    unite(p.BoundaryWindow, other.BoundaryWindow);
    SizeOf(p).x = std::max(SizeOf(p).x, SizeOf(other).x);
    SizeOf(p).y = std::max(SizeOf(p).y, SizeOf(other).y);
    setCorners(p.boundary, p.BoundaryWindow);
    const bool ownWindow = p.NumberOfStitches != 0;
    const bool otherWindow = other.NumberOfStitches != 0;
    if (ownWindow == otherWindow) {
        unite(p.StaticWindow, other.StaticWindow);
        p.flags = p.flags & other.flags & kStaticWindowValid;
    } else if (otherWindow) {
        p.StaticWindow = other.StaticWindow;
        p.flags = other.flags & kStaticWindowValid;
    } else {
        p.flags &= kStaticWindowValid;
    }
    EndPositionOf(p) = EndPositionOf(other);
    p.NumberOfStitches += other.NumberOfStitches;
    p.NumberOfStitchesInBasting += other.NumberOfStitchesInBasting;
    p.NumberOfColourBlocks += other.NumberOfColourBlocks;
    p.NumberOfComposites += other.NumberOfComposites;
    p.NumberOfNormals += other.NumberOfNormals;
    p.NumberOfTexts += other.NumberOfTexts;
    p.NumberOfPatterns += other.NumberOfPatterns;
    p.NumberOfPatternsButtonHole += other.NumberOfPatternsButtonHole;
    p.NumberOfPatternsSequence += other.NumberOfPatternsSequence;
    p.TheoreticalThreadLength += other.TheoreticalThreadLength;
    p.MaxTreeDepth = std::max(p.MaxTreeDepth, other.MaxTreeDepth);
}

void SDE_DesignProperties::ApplyTransform(AffineTransform& transform)
{
    SD_DESIGN_PROPERTIES& p = m_properties;
    for (Coordinate_T<int>& corner : p.boundary.corner) transform.TransformPoint(corner);
    p.BoundaryWindow = WindowAround(p.boundary);
}
