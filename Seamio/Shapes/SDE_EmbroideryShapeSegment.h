#pragma once
// The segment a curve shape hands out and takes back.
#include <list>

#include "Seamio/Interfaces/ifcSDEmbroideryShapeSegment.h"

struct SDE_EmbroideryShapeCP_T {
    int x = 0;
    int y = 0;
    bool sharp = false;
};

class SDE_EmbroideryShapeSegment : public ifcSDEmbroideryShapeSegment {
public:
    // Pairs x, y; a later part's first pair is the point the previous part
    // ended on and is skipped; a lone last value has no partner and is dropped.
    void AddPart(std::list<int> const& coordinates) override;
    void SetClosed(bool closed) override { m_closed = closed; }

    bool IsClosed() const { return m_closed; }
    std::list<SDE_EmbroideryShapeCP_T> const& GetPoints() const { return m_points; }

private:
    bool m_closed = false;
    std::list<SDE_EmbroideryShapeCP_T> m_points;
};
