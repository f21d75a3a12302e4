#pragma once
// A run of stitches given as moves, with the position where it starts: moved
// as a whole through a transform, and asked where it ends. Moves count in
// whole micrometres, rounded as VFIXED rounds to int.
#include <deque>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Services/AffineTransform.h"
#include "Seamio/Services/Coordinate.h"

template <class Container = std::deque<SD_STITCH_UM>>
class SDE_StitchBlock {
public:
    SDE_StitchBlock() = default;
    virtual ~SDE_StitchBlock() = default;

    void SetStartPosition(Coordinate_T<int> const& position) { m_startPosition = position; }
    void GetStartPosition(Coordinate_T<int>& position) const { position = m_startPosition; }
    void SetStitches(Container const& stitches) { m_stitches = stitches; }
    void GetStitches(Container& stitches) const { stitches = m_stitches; }
    void GetEndPosition(Coordinate_T<int>& position)
    {
        updateEndPosition();
        position = m_endPosition;
    }
    // The start as a point, every move as a vector (the translation left out);
    // z becomes 0, the commands stay.
    void ApplyTransform(AffineTransform const& transform)
    {
        transform.TransformPoint(m_startPosition);
        for (SD_STITCH_UM& s : m_stitches) {
            Coordinate_T<int> move(static_cast<int>(s.x), static_cast<int>(s.y));
            transform.TransformVector(move);
            s.x = VFIXED(move.x);
            s.y = VFIXED(move.y);
            s.z = VFIXED(0);
        }
    }

private:
    void updateEndPosition()
    {
        Coordinate_T<int> at = m_startPosition;
        for (SD_STITCH_UM const& s : m_stitches) {
            at.x += static_cast<int>(s.x);
            at.y += static_cast<int>(s.y);
        }
        m_endPosition = at;
    }

    Coordinate_T<int> m_endPosition;
    Coordinate_T<int> m_startPosition;
    Container m_stitches;
};
