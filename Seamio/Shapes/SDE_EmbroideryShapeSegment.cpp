/*
 * Joins coordinate lists into one run of points, sharp at both ends and where parts meet.
 */
#include "Seamio/Shapes/SDE_EmbroideryShapeSegment.h"

void SDE_EmbroideryShapeSegment::AddPart(std::list<int> const& coordinates)
{
    // Fewer than two pairs make no piece, so the part is ignored.
    if (coordinates.size() < 4) return;
    auto it = coordinates.begin();
    if (!m_points.empty()) std::advance(it, 2);
    while (it != coordinates.end()) {
        const int x = *it++;
        if (it == coordinates.end()) break;
        const int y = *it++;
        m_points.push_back({x, y, false});
    }
    // The previous part's end was marked sharp earlier and stays so, which makes the joint a
    // corner.
    m_points.front().sharp = true;
    m_points.back().sharp = true;
}
