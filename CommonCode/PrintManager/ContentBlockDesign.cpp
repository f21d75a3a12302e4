/*
 * Holds copies of up to five lists of designs for a content block and draws them, with a frame
 * and, on a hoop, corner marks and a centre cross for each hoop part. SetDesignOnHoop stores the
 * hoop part data, turns size and centre into a rectangle and goes on to SetDesigns, which clones
 * and if asked mirrors the designs. Input rectangles have y running down; the block rectangle and
 * all frame drawing have y running up.
 */
#include "PrintManager/ContentBlockDesign.h"

#include "Maths/AffineTransform.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <cstdlib>

namespace QorSoftware::PrintManager::PrintModule {

using Maths::RoundHalfAwayFromZero;

void CContentBlockDesign::SetDesignOnHoop(const DesignList& designs, const DesignList& more1, const DesignList& more2,
                                          const DesignList& more3, const DesignList& more4, SizeI hoopSize,
                                          PointI hoopCentre, bool showHoopParts, const std::vector<RectI>& hoopPartRects,
                                          const std::vector<uint32_t>& hoopPartColours, FlipType flip)
{
    m_onHoop = true;
    m_showHoopParts = showHoopParts;
    m_hoopPartRects = hoopPartRects;
    m_hoopPartColours = hoopPartColours;
    // Halving truncates, but the right and bottom edges are made by adding the full size, so an
    // odd size is kept. A 1300 x 1800 hoop centred on (0,0) gives left -650, top -900, right 650,
    // bottom 900.
    const int left = hoopCentre.x - hoopSize.width / 2, top = hoopCentre.y - hoopSize.height / 2;
    SetDesigns(designs, more1, more2, more3, more4, RectI{left, top, left + hoopSize.width, top + hoopSize.height},
               flip);
}

// Replaces all five lists. The caller's designs stay untouched because cloning comes before
// mirroring, and null entries are dropped, so positions in m_designs can differ from those in the
// input. A flip value other than the two tested leaves the caption as it was.
void CContentBlockDesign::SetDesigns(const DesignList& designs, const DesignList& more1, const DesignList& more2,
                                     const DesignList& more3, const DesignList& more4, const RectI& area, FlipType flip)
{
    if (flip == FlipType::Flipped)
        m_captionBelow = ReadString("IDS_DESIGN_FLIPPED");
    else if (flip == FlipType::NotFlipped)
        m_captionBelow = ReadString("IDS_DESIGN_NOT_FLIPPED");
    const DesignList* inputs[5] = {&designs, &more1, &more2, &more3, &more4};
    const int cx = int((int64_t(area.left) + area.right) / 2);
    // Maps x to 2 * cx - x, which turns the area onto itself: for an area from 100 to 500, cx is
    // 300 and x = 100 goes to 500. A mirror about 0 would throw the designs out of the block.
    const Maths::AffineTransform mirror{-1.0f, 0.0f, 0.0f, 1.0f, float(2.0 * cx), 0.0f};
    for (int i = 0; i < 5; ++i) {
        DesignList copies;
        for (const auto& d : *inputs[i]) {
            if (!d)
                continue;
            std::shared_ptr<Qh4::IEmbSubDesign> copy(d->Clone());
            if (flip == FlipType::Flipped)
                Qh4::StitchAlgorithms::Transform(*copy, mirror);
            copies.push_back(std::move(copy));
        }
        m_designs[i] = std::move(copies);
    }
    // Negating top and bottom changes from y down to y up: top -900 and bottom 900 become 900 and
    // -900, so top is again the upper edge.
    SetBlockRectangle(RectI{area.left, -area.top, area.right, -area.bottom});
}

void CContentBlockDesign::PrintPartUsingTrueCoordinates(CDC& dc, RectI visible)
{
    // Drawn list by list in the order they were given, so later designs lie over earlier ones.
    for (const auto& list : m_designs)
        for (const auto& d : list)
            dc.PrintDesign(d.get(), visible, EPrintDesign::Realistic3D, TakeOrientationFlag());
}

void CContentBlockDesign::PrintFrame(CDC& dc)
{
    dc.StrokeRectangle(m_outerRect, Pen{1.0f, 0});
    dc.StrokeRectangle(m_innerRect, Pen{1.0f, 0});
    if (m_onHoop && m_showHoopParts) {
        dc.SaveDC();
        // The clip is a little larger than the inner rectangle, by 3 units at left and top and 5
        // at right and bottom, which leaves room for the thick marks of a part that ends on the
        // edge. The save and restore around it confine the clip to the marks.
        dc.IntersectClipRect(
            RectI{m_innerRect.left - 3, m_innerRect.top + 3, m_innerRect.right + 5, m_innerRect.bottom - 5});
        DrawMultipartHoopCorners(dc, PointI{int((int64_t(m_innerRect.left) + m_innerRect.right) / 2),
                                            int((int64_t(m_innerRect.top) + m_innerRect.bottom) / 2)});
        dc.RestoreDC(-1);
    }
}

void CContentBlockDesign::DrawMultipartHoopCorners(CDC& dc, PointI centre)
{
    const size_t n = m_hoopPartColours.size();
    // The rectangles come in two runs of n, the second one for a rotated block. With n = 2, a
    // rotated block uses entries 2 and 3.
    const size_t first = m_rotated ? n : 0;
    for (size_t i = 0; i < n; ++i) {
        // A list shorter than the colours has no marks for the missing parts.
        if (first + i >= m_hoopPartRects.size())
            break;
        RectI r = m_hoopPartRects[first + i];
        // The rectangles are relative to the hoop centre, so scaling must come before the shift to
        // the page. At scale 0.5 with centre.x = 1000, left = -600 becomes -300 and then 700.
        if (m_scale != 1.0)
            r = RectI{RoundHalfAwayFromZero(r.left * m_scale), RoundHalfAwayFromZero(r.top * m_scale),
                      RoundHalfAwayFromZero(r.right * m_scale), RoundHalfAwayFromZero(r.bottom * m_scale)};
        r = RectI{r.left + centre.x, r.top + centre.y, r.right + centre.x, r.bottom + centre.y};
        // DrawHoopCorners draws its arms down from top and up from bottom, so top has to be the
        // larger value.
        if (r.bottom > r.top)
            std::swap(r.bottom, r.top);
        // Two parts take their colours in list order; any other number takes them from the end, so
        // with three parts rectangle 0 gets colour 2.
        const uint32_t colour = n == 2 ? m_hoopPartColours[i] : m_hoopPartColours[n - 1 - i];
        DrawHoopCorners(dc, r, colour, true);
    }
}

void CContentBlockDesign::DrawHoopCorners(CDC& dc, RectI& r, uint32_t colour, bool thick)
{
    int mark = 40, cross = 400;
    if (m_scale != 1.0) {
        mark = RoundHalfAwayFromZero(40 * m_scale);
        cross = RoundHalfAwayFromZero(400 * m_scale);
    }
    dc.SaveDC();
    const unsigned w = unsigned(std::abs(int64_t(r.right) - r.left)), h = unsigned(std::abs(int64_t(r.top) - r.bottom));
    // An arm is at most a third of either side, so the arms along one edge never meet. A part 90
    // wide and 600 high at scale 1 gets min(40, 30, 200) = 30.
    const int len = int(std::min<int64_t>({int64_t(mark), int64_t(w / 3), int64_t(h / 3)}));
    const Pen pen{thick ? 3.0f : 1.0f, colour};
    const auto line = [&](int x1, int y1, int x2, int y2) { dc.DrawLine(x1, y1, x2, y2, pen, PenStyle::Solid); };
    line(r.left, r.top, r.left + len, r.top);
    line(r.left, r.top, r.left, r.top - len);
    line(r.right, r.top, r.right - len, r.top);
    line(r.right, r.top, r.right, r.top - len);
    line(r.right, r.bottom, r.right, r.bottom + len);
    line(r.right, r.bottom, r.right - len, r.bottom);
    line(r.left, r.bottom, r.left + len, r.bottom);
    line(r.left, r.bottom, r.left, r.bottom + len);
    // The cross marks the centre of this part, in a thin pen of colour 0 whatever the part's
    // colour. Its length depends only on the scale, 200 units each way at scale 1, so on a small
    // part it can reach past the corners.
    const int cx = int((int64_t(r.left) + r.right) / 2), cy = int((int64_t(r.top) + r.bottom) / 2);
    const int half = cross / 2;
    dc.DrawLine(cx, cy - half, cx, cy + half, Pen{1.0f, 0}, PenStyle::Solid);
    dc.DrawLine(cx - half, cy, cx + half, cy, Pen{1.0f, 0}, PenStyle::Solid);
    dc.RestoreDC(-1);
}

} // namespace QorSoftware::PrintManager::PrintModule
